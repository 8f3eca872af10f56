// The VEXT command generator: the bytes and the write boundaries of every
// command, the refusals that write nothing, and the replies it parses.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "languages/vext/CommandMethordVEXT.h"
#include "printer/Printer.h"
#include "support/FakeConnection.h"
#include "support/LogCapture.h"
#include "util/ExceptionSDK.h"
#include "vext_support.h"

using namespace ORLN;
using lpsdk_test::FakeConnection;
using lpsdk_test::LogCapture;
using vext_test::bytes;
using vext_test::chars;
using vext_test::codeOf;
using vext_test::fileList;
using vext_test::statusReply;
using vext_test::Writes;

namespace {

class VextGenerator : public ::testing::Test {
  protected:
    FakeConnection connection{LPSDK_PORT_FILE};
    Printer printer{&connection};
    CommandMethordVEXT gen{&printer};

    void SetUp() override {
        connection.setReadTimeout(50);
        gen.setReplyLoopLimit(200);
    }
};

struct WriteCase {
    const char* what;
    std::function<int(CommandMethordVEXT&)> call;
    Writes expected;
    int result;
};

void expectWrites(FakeConnection& connection, CommandMethordVEXT& gen,
                  const std::vector<WriteCase>& cases) {
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        connection.clearWritten();
        EXPECT_EQ(c.call(gen), c.result);
        EXPECT_EQ(connection.writes(), c.expected);
    }
}

TEST_F(VextGenerator, ComposesEachElementInItsWrites) {
    static const char kNulText[] = {'A', '\0', 'B'};
    const std::vector<WriteCase> cases = {
        {"label size",
         [](CommandMethordVEXT& g) { return g.setLabelSize(400, 240); },
         {"SIZE 400 dot,240 dot\r\n"},
         0},
        {"text: horizontal size before vertical, five writes",
         [](CommandMethordVEXT& g) {
             return g.printText(10, 20, chars("3"), chars("ABC"), 3, ROTATED_90, 2, 1, 1);
         },
         {"TEXT 10,20,\"3\",90,1,2,0,", "\"", "ABC", "\"", "\r\n"},
         0},
        {"text carries NUL bytes with its length",
         [](CommandMethordVEXT& g) {
             return g.printText(0, 0, chars("1"), const_cast<char*>(kNulText), 3, ROTATED_0, 1, 1,
                                0);
         },
         {"TEXT 0,0,\"1\",0,1,1,0,", "\"", std::string(kNulText, 3), "\"", "\r\n"},
         0},
        {"empty text: no empty write",
         [](CommandMethordVEXT& g) {
             return g.printText(0, 0, chars("1"), chars(""), 0, ROTATED_0, 1, 1, 0);
         },
         {"TEXT 0,0,\"1\",0,1,1,0,", "\"", "\"", "\r\n"},
         0},
        {"rotation written as the degrees given",
         [](CommandMethordVEXT& g) {
             return g.printText(1, 2, chars("2"), chars("x"), 1, static_cast<ROTATED>(45), 3, 4, 0);
         },
         {"TEXT 1,2,\"2\",45,4,3,0,", "\"", "x", "\"", "\r\n"},
         0},
        {"barcode type 7: height and hri before the rotation",
         [](CommandMethordVEXT& g) {
             return g.printBarcode1D(5, 6, BARCODE_I2OF5, ROTATED_0, bytes("123"), 3, 50, 1, 2, 4);
         },
         {"BARCODE 5,6,\"25C\",50,1,0,2,4,", "\"", "123", "\"", "\r\n"},
         0},
        {"barcode code 128 rotated",
         [](CommandMethordVEXT& g) {
             return g.printBarcode1D(0, 0, BARCODE_CODE128, ROTATED_270, bytes("AB"), 2, 9, 0, 1,
                                     3);
         },
         {"BARCODE 0,0,\"128\",9,0,270,1,3,", "\"", "AB", "\"", "\r\n"},
         0},
        {"box: the second corner is computed",
         [](CommandMethordVEXT& g) { return g.PrintRectangle(10, 20, 100, 50, 3); },
         {"BOX 10,20,110,70,3\r\n"},
         0},
        {"ellipse",
         [](CommandMethordVEXT& g) { return g.PrintEllipse(1, 2, 30, 40, 5); },
         {"ELLIPSE 1,2,30,40,5\r\n"},
         0},
        {"line",
         [](CommandMethordVEXT& g) { return g.PrintLine(100, 50, 10, 60, 3); },
         {"DIAGONAL 100,50,10,60,3\r\n"},
         0},
        {"triangle: one write of three lines",
         [](CommandMethordVEXT& g) { return g.PrintTriangle(0, 0, 10, 0, 0, 10, 1); },
         {"DIAGONAL 0,0,10,0,1\r\nDIAGONAL 0,0,0,10,1\r\nDIAGONAL 10,0,0,10,1\r\n"},
         0},
        {"image: header, then the bits exactly, no line end",
         [](CommandMethordVEXT& g) {
             static char bits[] = {'\xff', '\x00', '\x81', '\x0d'};
             return g.PrintImage(7, 8, 2, 2, bits);
         },
         {"BITMAP 7,8,2,2,1,", std::string("\xff\x00\x81\x0d", 4)},
         0},
        {"pdf417: fixed 9999s, module width before height",
         [](CommandMethordVEXT& g) {
             return g.printBarcodePDF417(20, 30, ROTATED_0, bytes("PDF"), 3, 5, 10, 3, 20, 4);
         },
         {"PDF417 20,30,9999,9999,0,E5,W3,H10,R20,C4,", "\"", "PDF", "\"", "\r\n"},
         0},
        {"qr: ecc letter, fixed A, rotation, model",
         [](CommandMethordVEXT& g) {
             return g.printBarcodeQRCODE(300, 20, ROTATED_180, bytes("hello"), 5, 'Q', 4, 2);
         },
         {"QRCODE 300,20,Q,4,A,180,M2,", "\"", "hello", "\"", "\r\n"},
         0},
        {"data matrix 0x0: no comma before the quote",
         [](CommandMethordVEXT& g) {
             return g.printBarcodeDMATRIX(0, 0, ROTATED_0, bytes("DM"), 2, 0, 0, 4);
         },
         {"DMATRIX 0,0,0,0,X4,R0,0,0", "\"", "DM", "\"", "\r\n"},
         0},
        {"data matrix 8x18, module 40",
         [](CommandMethordVEXT& g) {
             return g.printBarcodeDMATRIX(1, 2, ROTATED_90, bytes("D"), 1, 8, 18, 40);
         },
         {"DMATRIX 1,2,0,0,X40,R90,8,18", "\"", "D", "\"", "\r\n"},
         0},
        {"stored PCX",
         [](CommandMethordVEXT& g) { return g.printStoredImage(1, 2, "E:LOGO.PCX"); },
         {"PUTPCX 1,2,\"E:LOGO.PCX\"\r\n"},
         0},
        {"stored BMP",
         [](CommandMethordVEXT& g) { return g.printStoredImage(3, 4, "LOGO.BMP"); },
         {"PUTBMP 3,4,\"LOGO.BMP\"\r\n"},
         0},
        {"PCX tested first, anywhere in the name",
         [](CommandMethordVEXT& g) { return g.printStoredImage(0, 0, "A.BMP.PCX"); },
         {"PUTPCX 0,0,\"A.BMP.PCX\"\r\n"},
         0},
        {"clear buffer",
         [](CommandMethordVEXT& g) { return g.clearPrintBuffer(); },
         {"CLS\r\n"},
         0},
        {"code page default",
         [](CommandMethordVEXT& g) { return g.selectPrinterCodepage(-65281); },
         {"CODEPAGE 850\r\n"},
         0},
        {"code page 850",
         [](CommandMethordVEXT& g) { return g.selectPrinterCodepage(-65285); },
         {"CODEPAGE 850\r\n"},
         0},
        {"code page UTF-8",
         [](CommandMethordVEXT& g) { return g.selectPrinterCodepage(-65282); },
         {"CODEPAGE UTF-8\r\n"},
         0},
        {"code page 1250",
         [](CommandMethordVEXT& g) { return g.selectPrinterCodepage(-65286); },
         {"CODEPAGE 1250\r\n"},
         0},
        {"code page 1255",
         [](CommandMethordVEXT& g) { return g.selectPrinterCodepage(-65291); },
         {"CODEPAGE 1255\r\n"},
         0},
        {"code page 437 of the caller's own",
         [](CommandMethordVEXT& g) { return g.selectPrinterCodepage(437); },
         {},
         2},
        {"further selector",
         [](CommandMethordVEXT& g) { return g.selectPrinterCodepage(-65284); },
         {},
         2},
        {"reserved selector",
         [](CommandMethordVEXT& g) { return g.selectPrinterCodepage(-65292); },
         {},
         2},
        {"end format", [](CommandMethordVEXT& g) { return g.endFormat(); }, {}, 2},
        {"english font",
         [](CommandMethordVEXT& g) { return g.SetEnglishFont(chars("A"), 1); },
         {},
         2},
        {"columns", [](CommandMethordVEXT& g) { return g.setColumn(3); }, {}, 0},
    };
    expectWrites(connection, gen, cases);
}

TEST_F(VextGenerator, ControlsAndSetsThePrinter) {
    CLOCK clock{12, 31, 2026, 23, 59, 58};  // month, day, year, ...
    const std::vector<WriteCase> cases = {
        {"print 1 label, no copies",
         [](CommandMethordVEXT& g) { return g.print(1, 0); },
         {"PRINT 1\r\n"},
         0},
        {"print 2 labels, 3 copies",
         [](CommandMethordVEXT& g) { return g.print(2, 3); },
         {"PRINT 2,3\r\n"},
         0},
        {"print 0 labels writes nothing",
         [](CommandMethordVEXT& g) { return g.print(0, 1); },
         {},
         3},
        {"feed", [](CommandMethordVEXT& g) { return g.feedLabel(); }, {"\x1b!F\r\n"}, 0},
        {"cut", [](CommandMethordVEXT& g) { return g.cut(); }, {"CUT\r\n"}, 0},
        {"calibrate", [](CommandMethordVEXT& g) { return g.calibrate(); }, {"AUTODETECT\r\n"}, 0},
        {"reboot", [](CommandMethordVEXT& g) { return g.reboot(); }, {"\x1b!C\r\n"}, 0},
        {"self-check page",
         [](CommandMethordVEXT& g) { return g.printSelfCheckingPage(); },
         {"SELFTEST\r\n"},
         0},
        {"configuration is the same page",
         [](CommandMethordVEXT& g) { return g.printConfiguration(); },
         {"SELFTEST\r\n"},
         0},
        {"stop print writes nothing", [](CommandMethordVEXT& g) { return g.StopPrint(); }, {}, 0},
        {"restore defaults",
         [](CommandMethordVEXT& g) { return g.restoreDefaults(); },
         {"INITIALPRINTER\r\n"},
         0},
        {"delete a name in quotes",
         [](CommandMethordVEXT& g) { return g.deleteFile(chars("LOGO")); },
         {"KILL \"LOGO\"\r\n"},
         0},
        {"delete a flash name bare",
         [](CommandMethordVEXT& g) { return g.deleteFile(chars("F,\"LOGO.PCX\"")); },
         {"KILL F,\"LOGO.PCX\"\r\n"},
         0},
        {"format flash: one write of both lines",
         [](CommandMethordVEXT& g) { return g.formatFlash(); },
         {"KILL \"*\"\r\nKILL F,\"*\"\r\n"},
         0},
        {"clock in year, month, day order",
         [clock](CommandMethordVEXT& g) { return g.setClock(clock); },
         {"@YEAR = \"2026\"\r\n@MONTH = \"12\"\r\n@DATE = \"31\"\r\n@HOUR = \"23\"\r\n@MINUTE = "
          "\"59\"\r\n@SECOND = \"58\"\r\n"},
         0},
        {"speed unchanged",
         [](CommandMethordVEXT& g) { return g.setPrintSpeed(6); },
         {"SPEED 6\r\n"},
         0},
        {"density unchanged",
         [](CommandMethordVEXT& g) { return g.setDensity(15); },
         {"DENSITY 15\r\n"},
         0},
        {"gap",
         [](CommandMethordVEXT& g) { return g.setPaperMode(PAPER_MODE_GAP); },
         {"GAP 2 mm,0\r\n"},
         0},
        {"continuous",
         [](CommandMethordVEXT& g) { return g.setPaperMode(PAPER_MODE_CONTINUOUS); },
         {"GAP 0,0\r\n"},
         0},
        {"black mark",
         [](CommandMethordVEXT& g) { return g.setPaperMode(PAPER_MODE_BLACK_MARK); },
         {"BLINE 2 mm,0\r\n"},
         0},
        {"negative tear offset",
         [](CommandMethordVEXT& g) { return g.setTearOffset(-12); },
         {"OFFSET -12 dot\r\n"},
         0},
        {"tear off",
         [](CommandMethordVEXT& g) { return g.setPrintMode(PRINT_MODE_TEAR_OFF); },
         {"SET TEAR ON\r\n"},
         0},
        {"peel off",
         [](CommandMethordVEXT& g) { return g.setPrintMode(PRINT_MODE_PEEL_OFF); },
         {"SET PEEL ON\r\n"},
         0},
        {"rewind",
         [](CommandMethordVEXT& g) { return g.setPrintMode(PRINT_MODE_REWIND); },
         {"SET TEAR OFF\r\n"},
         0},
        {"cutter",
         [](CommandMethordVEXT& g) { return g.setPrintMode(PRINT_MODE_CUTTER); },
         {"SET CUTTER BATCH\r\n"},
         0},
        {"direct thermal",
         [](CommandMethordVEXT& g) { return g.setPrintMethod(PRINT_METHOD_DIRECT_THERMAL); },
         {"SET RIBBON OFF\r\n"},
         0},
        {"thermal transfer",
         [](CommandMethordVEXT& g) { return g.setPrintMethod(PRINT_METHOD_THERMAL_TRANSFER); },
         {"SET RIBBON ON\r\n"},
         0},
        {"print para: mode, then method as a second write",
         [](CommandMethordVEXT& g) {
             return g.setPrintPara(PRINT_MODE_CUTTER, PRINT_METHOD_THERMAL_TRANSFER);
         },
         {"SET CUTTER BATCH\r\n", "SET RIBBON ON\r\n"},
         0},
        {"print para with the method left unchanged",
         [](CommandMethordVEXT& g) {
             return g.setPrintPara(PRINT_MODE_PEEL_OFF, static_cast<PrintMethod>(0));
         },
         {"SET PEEL ON\r\n"},
         0},
        {"normal direction",
         [](CommandMethordVEXT& g) { return g.setPrintDirection(PRINT_DIRECTION_NORMAL); },
         {"DIRECTION 0\r\n"},
         0},
        {"inverted direction",
         [](CommandMethordVEXT& g) { return g.setPrintDirection(PRINT_DIRECTION_INVERTED); },
         {"DIRECTION 1\r\n"},
         0},
        {"reference",
         [](CommandMethordVEXT& g) { return g.setReference(8, 9); },
         {"REFERENCE 8,9\r\n"},
         0},
        {"sensor mode",
         [](CommandMethordVEXT& g) { return g.setSensorMode(SENSOR_MODE_GAP); },
         {},
         2},
        {"label offset", [](CommandMethordVEXT& g) { return g.setLabelOffset(1, 2); }, {}, 2},
        {"counter", [](CommandMethordVEXT& g) { return g.StartingCounter(true); }, {}, 2},
        {"rfid", [](CommandMethordVEXT& g) { return g.rfidRetriesNum(3); }, {}, 2},
    };
    expectWrites(connection, gen, cases);
}

// A value without a command in the language is refused on every transport,
// before anything is written (the file trace would otherwise report success).
TEST_F(VextGenerator, RefusesSettingValuesOutsideTheTable) {
    struct Case {
        const char* what;
        std::function<void(CommandMethordVEXT&)> call;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"paper mode 4", [](CommandMethordVEXT& g) { g.setPaperMode(static_cast<PaperMode>(4)); },
         "CommandMethordVEXT::setPaperMode value 4 has no command in this language"},
        {"print mode 0", [](CommandMethordVEXT& g) { g.setPrintMode(static_cast<PrintMode>(0)); },
         "CommandMethordVEXT::setPrintMode value 0 has no command in this language"},
        {"print method 3",
         [](CommandMethordVEXT& g) { g.setPrintMethod(static_cast<PrintMethod>(3)); },
         "CommandMethordVEXT::setPrintMethod value 3 has no command in this language"},
        {"direction -1",
         [](CommandMethordVEXT& g) { g.setPrintDirection(static_cast<PrintDirection>(-1)); },
         "CommandMethordVEXT::setPrintDirection value -1 has no command in this language"},
        {"print para: the method half is checked before the mode is written",
         [](CommandMethordVEXT& g) {
             g.setPrintPara(PRINT_MODE_TEAR_OFF, static_cast<PrintMethod>(7));
         },
         "CommandMethordVEXT::setPrintPara print method value 7 has no command in this language"},
        {"print para: mode half",
         [](CommandMethordVEXT& g) {
             g.setPrintPara(static_cast<PrintMode>(9), PRINT_METHOD_DIRECT_THERMAL);
         },
         "CommandMethordVEXT::setPrintPara print mode value 9 has no command in this language"},
    };
    for (unsigned portType : {LPSDK_PORT_FILE, LPSDK_PORT_NET}) {
        FakeConnection port(portType);
        Printer onPort(&port);
        CommandMethordVEXT g(&onPort);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " on port type " + std::to_string(portType));
            LogCapture log;
            EXPECT_EQ(codeOf([&] { c.call(g); }), INVALID_PARAMETER);
            EXPECT_TRUE(log.contains(ORLN::log::SEV_ERROR, c.message)) << log.dump();
            EXPECT_TRUE(port.writes().empty());
        }
    }
}

// Caller data never ends its field: the quote byte, CR, LF and the two
// immediate-command prefixes are refused with code 2 and nothing is written.
TEST_F(VextGenerator, RefusesCallerDataThatWouldEndItsField) {
    const std::vector<std::string> hostile = {
        "a\"b", "a\rb", "a\nb", std::string("a\x1b!Sb"), "a~!Fb",
    };
    using Element = std::function<void(CommandMethordVEXT&, const std::string&)>;
    const std::vector<std::pair<const char*, Element>> elements = {
        {"text",
         [](CommandMethordVEXT& g, const std::string& s) {
             g.printText(0, 0, chars("1"), const_cast<char*>(s.data()),
                         static_cast<unsigned>(s.size()), ROTATED_0, 1, 1, 0);
         }},
        {"font name",
         [](CommandMethordVEXT& g, const std::string& s) {
             g.printText(0, 0, const_cast<char*>(s.c_str()), chars("x"), 1, ROTATED_0, 1, 1, 0);
         }},
        {"barcode",
         [](CommandMethordVEXT& g, const std::string& s) {
             g.printBarcode1D(0, 0, 1, 0, bytes(s.data()), static_cast<unsigned>(s.size()), 10, 0,
                              1, 2);
         }},
        {"pdf417",
         [](CommandMethordVEXT& g, const std::string& s) {
             g.printBarcodePDF417(0, 0, 0, bytes(s.data()), static_cast<unsigned>(s.size()), 1, 1,
                                  1, 1, 1);
         }},
        {"qr",
         [](CommandMethordVEXT& g, const std::string& s) {
             g.printBarcodeQRCODE(0, 0, 0, bytes(s.data()), static_cast<unsigned>(s.size()), 'M', 3,
                                  2);
         }},
        {"data matrix",
         [](CommandMethordVEXT& g, const std::string& s) {
             g.printBarcodeDMATRIX(0, 0, 0, bytes(s.data()), static_cast<unsigned>(s.size()), 0, 0,
                                   3);
         }},
        {"stored image name",
         [](CommandMethordVEXT& g, const std::string& s) {
             g.printStoredImage(0, 0, (s + ".BMP").c_str());
         }},
        {"deleted name",
         [](CommandMethordVEXT& g, const std::string& s) {
             std::string name = s;
             g.deleteFile(&name[0]);
         }},
    };
    for (const auto& element : elements) {
        for (const std::string& s : hostile) {
            // The bare flash form of deleteFile brings its own quotes.
            if (std::string(element.first) == "deleted name" && s == "a\"b") continue;
            SCOPED_TRACE(std::string(element.first) + " holding " + s);
            connection.clearWritten();
            LogCapture log;
            EXPECT_EQ(codeOf([&] { element.second(gen, s); }), INVALID_PARAMETER);
            EXPECT_TRUE(log.contains(ORLN::log::SEV_ERROR, "which would end its field"))
                << log.dump();
            EXPECT_TRUE(connection.writes().empty());
        }
    }
    // A flash name carries its quotes, but not a line end.
    EXPECT_EQ(codeOf([&] { gen.deleteFile(chars("F,\"A\"\r\nCLS")); }), INVALID_PARAMETER);
    EXPECT_TRUE(connection.writes().empty());
}

TEST_F(VextGenerator, RefusesElementsItCannotWrite) {
    struct Case {
        const char* what;
        std::function<void(CommandMethordVEXT&)> call;
        int code;
    };
    const std::vector<Case> cases = {
        {"data matrix module 41",
         [](CommandMethordVEXT& g) { g.printBarcodeDMATRIX(0, 0, 0, bytes("D"), 1, 0, 0, 41); },
         INVALID_PARAMETER},
        {"data matrix module 0",
         [](CommandMethordVEXT& g) { g.printBarcodeDMATRIX(0, 0, 0, bytes("D"), 1, 0, 0, 0); },
         INVALID_PARAMETER},
        {"data matrix 10 x 12",
         [](CommandMethordVEXT& g) { g.printBarcodeDMATRIX(0, 0, 0, bytes("D"), 1, 10, 12, 4); },
         INVALID_PARAMETER},
        {"barcode type 10",
         [](CommandMethordVEXT& g) { g.printBarcode1D(5, 6, 10, 0, bytes("123"), 3, 50, 1, 2, 4); },
         REQUEST_NOT_SUPPORTED},
        {"barcode type 0",
         [](CommandMethordVEXT& g) { g.printBarcode1D(5, 6, 0, 0, bytes("123"), 3, 50, 1, 2, 4); },
         REQUEST_NOT_SUPPORTED},
        {"barcode without content",
         [](CommandMethordVEXT& g) { g.printBarcode1D(0, 0, 1, 0, bytes(""), 0, 10, 0, 1, 2); },
         INVALID_PARAMETER},
        {"qr with a negative length",
         [](CommandMethordVEXT& g) {
             g.printBarcodeQRCODE(0, 0, 0, bytes("abc"), static_cast<unsigned>(-1), 'M', 3, 2);
         },
         INVALID_PARAMETER},
        {"pdf417 without content",
         [](CommandMethordVEXT& g) { g.printBarcodePDF417(0, 0, 0, nullptr, 4, 1, 1, 1, 1, 1); },
         INVALID_PARAMETER},
        {"image without bits", [](CommandMethordVEXT& g) { g.PrintImage(0, 0, 2, 2, nullptr); },
         INVALID_PARAMETER},
        {"image of no rows",
         [](CommandMethordVEXT& g) {
             char bits[1] = {0};
             g.PrintImage(0, 0, 1, 0, bits);
         },
         INVALID_PARAMETER},
        {"image beyond one write",
         [](CommandMethordVEXT& g) {
             char bits[1] = {0};
             g.PrintImage(0, 0, 65536, 65536, bits);
         },
         INVALID_PARAMETER},
        {"stored image without PCX or BMP",
         [](CommandMethordVEXT& g) { g.printStoredImage(0, 0, "LOGO.bmp"); }, INVALID_PARAMETER},
        {"font name too long for the line",
         [](CommandMethordVEXT& g) {
             std::string font(300, 'F');
             g.printText(0, 0, &font[0], chars("x"), 1, ROTATED_0, 1, 1, 0);
         },
         INVALID_PARAMETER},
        {"maxicode", [](CommandMethordVEXT& g) { g.printBarcodeMAXICODE(0, 0, bytes("M"), 1, 2); },
         REQUEST_NOT_SUPPORTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_EQ(codeOf([&] { c.call(gen); }), c.code);
        EXPECT_FALSE(log.dump().empty());
        EXPECT_TRUE(connection.writes().empty());
    }
    // A 259-character name still fits its line.
    std::string name(259, 'N');
    EXPECT_EQ(gen.deleteFile(&name[0]), COMMAND_SUCCESS);
    EXPECT_EQ(connection.written(), "KILL \"" + name + "\"\r\n");
}

// ---- Downloads -------------------------------------------------------------------------

std::string pcxFile(size_t size) {
    std::string file(size, '\0');
    file[0] = 0x0A;
    file[3] = 1;
    file[65] = 1;
    file[127] = '\r';
    return file;
}

TEST_F(VextGenerator, StoresFilesAfterTheirHeader) {
    std::string pcx = pcxFile(130);
    EXPECT_EQ(gen.downloadPCX(bytes(pcx.data()), 130, chars("E:/LOGO")), COMMAND_SUCCESS);
    EXPECT_EQ(connection.writes(), (Writes{"~DYE:LOGO,B,X,130,,", pcx}));

    connection.clearWritten();
    std::string font("\0\1font", 6);
    EXPECT_EQ(gen.downloadTTF(bytes(font.data()), 6, chars("R:\\ARIAL8")), COMMAND_SUCCESS);
    EXPECT_EQ(connection.writes(), (Writes{"~DYR:ARIAL8,b,T,6,,", font}));
}

TEST_F(VextGenerator, RefusesDownloadsWithNothingWritten) {
    std::string pcx = pcxFile(130);
    std::string notPcx = pcx;
    notPcx[3] = 8;  // eight bits per pixel
    struct Case {
        const char* what;
        std::string data;
        unsigned length;
        const char* path;
        int result;
    };
    const std::vector<Case> cases = {
        {"not 1 bit per pixel", notPcx, 130, "E:/LOGO", COMMAND_INVALID_VALUE},
        {"shorter than a PCX header", pcx.substr(0, 70), 70, "E:/LOGO", COMMAND_INVALID_VALUE},
        {"no length", pcx, 0, "E:/LOGO", COMMAND_INVALID_VALUE},
        {"no separator after the drive", pcx, 130, "E:LOGO", 3},
        {"drive in lower case", pcx, 130, "e:/LOGO", COMMAND_INVALID_VALUE},
        {"drive C", pcx, 130, "C:/LOGO", COMMAND_INVALID_VALUE},
        {"name of 9 characters", pcx, 130, "E:/LOGO12345", COMMAND_INVALID_VALUE},
        {"comma ends the header field", pcx, 130, "E:/A,B", COMMAND_INVALID_VALUE},
        {"line end in the name", pcx, 130, "E:/A\r\nB", COMMAND_INVALID_VALUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(gen.downloadPCX(bytes(c.data.data()), c.length, chars(c.path)), c.result);
        EXPECT_TRUE(connection.writes().empty());
    }
    EXPECT_EQ(gen.downloadTTF(nullptr, 4, chars("E:/FONT")), COMMAND_INVALID_VALUE);
    EXPECT_TRUE(connection.writes().empty());
}

// ---- Queries -------------------------------------------------------------------------

TEST_F(VextGenerator, ReadsTheStatusReply) {
    struct Case {
        const char* what;
        std::string reply;
        // paused, busy, ready, buffer full, cutter, too hot, head open, ribbon out, paper out
        std::vector<int> flags;
    };
    const std::vector<Case> cases = {
        {"ready", statusReply("@@@@"), {0, 0, 1, 0, 0, 0, 0, 0, 0}},
        {"paused, buffer full, cutter error, head open",
         statusReply("`HH`"),
         {1, 0, 0, 1, 1, 0, 1, 0, 0}},
        {"busy, head too hot, ribbon out", statusReply("P@AH"), {0, 1, 0, 0, 0, 1, 0, 1, 0}},
        {"paper out", statusReply("@@@A"), {0, 0, 1, 0, 0, 0, 0, 0, 1}},
        {"unknown bytes set nothing", statusReply("xyz\x01"), {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connection.clearWritten();
        connection.answer(c.reply);
        PrinterStatus status;
        std::memset(&status, 0x7F, sizeof status);
        gen.getPrinterStatus(&status);
        EXPECT_EQ(connection.writes(), (Writes{"\x1b!S\r\n"}));
        std::vector<int> flags = {status.is_paused,         status.is_printer_busy,
                                  status.is_ready_to_print, status.is_receive_buffer_full,
                                  status.is_cutter_error,   status.is_head_too_hot,
                                  status.is_head_opened,    status.is_ribbon_out,
                                  status.is_paper_out};
        EXPECT_EQ(flags, c.flags);
        // The whole record is zeroed first, size included.
        EXPECT_EQ(status.size, 0);
        EXPECT_EQ(status.is_paper_near_out + status.is_ribbon_near_out + status.has_other_error +
                      status.reserved,
                  0);
    }
}

TEST_F(VextGenerator, RefusesAStatusReplyOfAnyOtherFormWithoutTouchingTheRecord) {
    const std::vector<std::string> replies = {
        "\x02@@@@\x04",              // byte 5 not ETX
        "\x01@@@@\x03",              // byte 0 not STX
        "\x02@@@\x03",               // five bytes
        "\x02@@@@\x03\x02",          // seven bytes
        "\x02@@@@\x03\x02@@@@\x03",  // two replies in one read
        std::string("\x02@\0@@\x03", 6).substr(0, 3),
    };
    for (const std::string& reply : replies) {
        SCOPED_TRACE(reply);
        connection.answer(reply);
        PrinterStatus status;
        std::memset(&status, 0, sizeof status);
        status.size = 56;
        status.is_paper_out = 1;
        PrinterStatus before = status;
        LogCapture log;
        EXPECT_EQ(codeOf([&] { gen.getPrinterStatus(&status); }), INVALID_DATA);
        EXPECT_EQ(std::memcmp(&status, &before, sizeof status), 0);
        EXPECT_TRUE(log.contains(ORLN::log::SEV_ERROR, "is not a status reply")) << log.dump();
    }
    // No reply at all.
    PrinterStatus status{};
    EXPECT_EQ(codeOf([&] { gen.getPrinterStatus(&status); }), COMMUNICATION_ERROR);
}

TEST_F(VextGenerator, ListsStoredImagesAndFontsByExtension) {
    const std::string list = fileList({"A.BMP", "B.TTF", "C.PCX", "a.bmp", "D.GRF.OLD", "E.FNT"});
    tagFileNameANSII names[kFilesDataMaxNames];
    unsigned count = 0, bytesOut = 0;

    connection.answer(list);
    EXPECT_EQ(gen.getImageFileName(names, &count, &bytesOut), COMMAND_SUCCESS);
    EXPECT_EQ(connection.writes(), (Writes{"~!F\r\n"}));
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(bytesOut, 3u * 260u);
    EXPECT_STREQ(names[0].fileName, "A.BMP");
    EXPECT_STREQ(names[1].fileName, "C.PCX");
    EXPECT_STREQ(names[2].fileName, "D.GRF.OLD");  // anywhere in the name

    connection.answer(list);
    EXPECT_EQ(gen.getFontFileName(names, &count, &bytesOut), COMMAND_SUCCESS);
    ASSERT_EQ(count, 2u);
    EXPECT_STREQ(names[0].fileName, "B.TTF");
    EXPECT_STREQ(names[1].fileName, "E.FNT");

    // Sizing only: no array, no count.
    connection.answer(list);
    bytesOut = 0;
    EXPECT_EQ(gen.getImageFileName(nullptr, nullptr, &bytesOut), COMMAND_SUCCESS);
    EXPECT_EQ(bytesOut, 3u * 260u);
}

TEST_F(VextGenerator, ReadsMemoryAndTexts) {
    unsigned flash = 1, dram = 1;
    connection.answer("DRAM:512\rFLASH:2048\r");
    EXPECT_EQ(gen.getRemainingMemory(&flash, &dram), COMMAND_SUCCESS);
    EXPECT_EQ(connection.writes(), (Writes{"~!A\r\n"}));
    EXPECT_EQ(flash, 2048u * 1024u);
    EXPECT_EQ(dram, 512u * 1024u);

    char text[CommandMethordVEXT::kPrinterNameSize];
    struct Case {
        const char* request;
        std::function<char*(char*)> get;
        unsigned capacity;
    };
    const std::vector<Case> cases = {
        {"~WN00@ini,r,PrinterName~\r\n", [this](char* b) { return gen.getPrinterName(b); }, 260},
        {"~WN01@version~\r\n", [this](char* b) { return gen.getFirmwareVersion(b); }, 128},
        {"~WN00@ini,r,Serial0~\r\n", [this](char* b) { return gen.getSerialNumber(b); }, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        connection.clearWritten();
        connection.answer("V1\r\n");
        EXPECT_STREQ(c.get(text), "V1\r\n");  // unchanged
        EXPECT_EQ(connection.writes(), (Writes{c.request}));
        // A long reply is cut to the capacity of the buffer.
        connection.answer(std::string(1000, 'x'));
        std::memset(text, 'z', sizeof text);
        c.get(text);
        EXPECT_EQ(std::strlen(text), c.capacity - 1);
        // No reply: code 3.
        EXPECT_EQ(codeOf([&] { c.get(text); }), COMMUNICATION_ERROR);
    }
    char version[16];
    EXPECT_EQ(gen.getSDKVersion(version), COMMAND_SUCCESS);
    EXPECT_STREQ(version, "FV1.000.00");
    EXPECT_EQ(gen.getPrinterLanguage(), LANGUAGE_VEXT);
}

TEST_F(VextGenerator, DecodesTheSharedRegisters) {
    struct Case {
        const char* request;
        const char* reply;
        std::function<int(CommandMethordVEXT&)> get;
        int expected;
    };
    const std::vector<Case> cases = {
        {"~WN00@eep,r,0x0f,0,15~\r\n", "00007F",
         [](CommandMethordVEXT& g) { return g.getPrintSpeed(); }, 50},
        {"~WN00@eep,r,0x01,0,7~\r\n", "000085",
         [](CommandMethordVEXT& g) { return g.getTearOffset(); }, -5},
        {"~WN00@eep,r,0x01,0,7~\r\n", "000005",
         [](CommandMethordVEXT& g) { return g.getTearOffset(); }, 5},
        {"~WN00@eep,r,0x01,8,15~\r\n", "000083",
         [](CommandMethordVEXT& g) { return g.getPrintVerticalOffset(); }, -3},
        {"~WN00@eep,r,0x0C,0,15~\r\n", "000010",
         [](CommandMethordVEXT& g) { return g.getprintHorizontalOffset(); }, -16},
        {"~WN00@eep,r,0x18,0,7~\r\n", "00000C",
         [](CommandMethordVEXT& g) { return g.getResolution(); }, 304},
        {"~WN00@eep,r,1C,0,2~\r\n", "000001",
         [](CommandMethordVEXT& g) { return static_cast<int>(g.getPaperMode()); },
         PAPER_MODE_BLACK_MARK},
        {"~WN00@eep,r,0x1C,4,7~\r\n", "000003",
         [](CommandMethordVEXT& g) { return static_cast<int>(g.getPrintMode()); },
         PRINT_MODE_CUTTER},
        {"~WN00@eep,r,0x0D,0,1~\r\n", "000001",
         [](CommandMethordVEXT& g) { return static_cast<int>(g.getPrintMethod()); },
         PRINT_METHOD_THERMAL_TRANSFER},
        {"~WN00@eep,r,0x48,0,1~\r\n", "000000",
         [](CommandMethordVEXT& g) { return static_cast<int>(g.getPrintDirection()); },
         PRINT_DIRECTION_NORMAL},
        {"~WN00@eep,r,0x2B,0,2~\r\n", "000000",
         [](CommandMethordVEXT& g) { return static_cast<int>(g.getSensorMode()); },
         SENSOR_MODE_BLACK_MARK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        connection.clearWritten();
        connection.answer(c.reply);
        EXPECT_EQ(c.get(gen), c.expected);
        EXPECT_EQ(connection.written(), c.request);
    }
    connection.answer("000007");
    EXPECT_EQ(codeOf([&] { gen.getPaperMode(); }), INVALID_DATA);
}

// The writes of one element stay together while another thread polls the
// status on the same printer.
TEST_F(VextGenerator, KeepsTheWritesOfOneElementTogether) {
    connection.respondWith([](const std::string& written) {
        std::this_thread::yield();  // widens the gap between two writes
        return written == "\x1b!S\r\n" ? statusReply("@@@@") : std::string();
    });
    std::atomic<bool> done{false};
    std::atomic<int> polls{0};
    std::atomic<int> composed{0};
    auto waitForChange = [&done](const std::atomic<int>& counter, int seen) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done && counter == seen && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        return counter != seen;
    };
    // The two threads take turns: a poll starts as soon as an element has
    // been written, while the next one is being written, so that without the
    // lock its request lands inside an element.
    std::thread poller([&] {
        while (!done) {
            PrinterStatus status{};
            gen.getPrinterStatus(&status);
            ++polls;
            waitForChange(composed, composed.load());
        }
    });
    for (int burst = 0; burst < 20; ++burst) {
        int seen = polls;
        for (int i = 0; i < 5; ++i, ++composed)
            gen.printText(1, 2, chars("3"), chars("ABC"), 3, ROTATED_0, 1, 1, 0);
        if (!waitForChange(polls, seen)) {
            ADD_FAILURE() << "the status poll made no progress";
            break;
        }
    }
    done = true;
    poller.join();
    const Writes element = {"TEXT 1,2,\"3\",0,1,1,0,", "\"", "ABC", "\"", "\r\n"};
    Writes writes = connection.writes();
    size_t elements = 0;
    for (size_t i = 0; i < writes.size();) {
        if (writes[i] == "\x1b!S\r\n") {
            ++i;
            continue;
        }
        ASSERT_LE(i + element.size(), writes.size());
        EXPECT_EQ(Writes(writes.begin() + static_cast<long>(i),
                         writes.begin() + static_cast<long>(i + element.size())),
                  element)
            << "at write " << i;
        i += element.size();
        ++elements;
    }
    EXPECT_EQ(elements, static_cast<size_t>(composed.load()));
}

}  // namespace
