// The VEXA facades: argument checks and their defaults, the column layout,
// caller data that would end its field, the settings and control facades, and
// the image, PCX and format downloads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "languages/vexa/LabelEditVEXA.h"
#include "printer/ImageAndFont.h"
#include "printer/LabelEdit.h"
#include "printer/LabelFormat.h"
#include "printer/PrinterConfigure.h"
#include "printer/PrinterControl.h"
#include "support/LogCapture.h"
#include "vexa_support.h"
#include "vexz_support.h"

using namespace ORLN;
using vexa_test::VexaPrinter;
using vexz_test::bytes;
using vexz_test::chars;
using vexz_test::codeOf;

namespace {

// Drives the printer facades against a recording connection and compares two results for each row:
// the code the call ends with and the exact bytes sent. Here 0 stands for a call that went
// through, 2 for a refused argument and 11 for a request the language does not offer. The tables
// go through expectFacades, while the tests with state, generated names or files build their own
// VexaPrinter. Settings live in the printer and change what later calls send, so tests that look
// at one command first clear what earlier ones wrote.
struct FacadeCase {
    const char* what;
    std::function<void(Printer&)> call;
    int code;
    std::string expected;
};

// Each row gets a new VexaPrinter, so a print mode, column or tear position set by one row cannot
// change the bytes of the next. Rows must therefore do their own setup inside the call.
void expectFacades(const std::vector<FacadeCase>& cases, unsigned port = LPSDK_PORT_FILE) {
    for (const FacadeCase& c : cases) {
        VexaPrinter p(port);
        // The call has to run before the connection is read. codeOf turns the outcome into a
        // number, so a refused call does not end the loop and the remaining rows still run.
        EXPECT_EQ(codeOf([&] { c.call(*p.printer); }), c.code) << c.what;
        // The bytes are compared after a refusal too. An empty expected string thus proves that
        // the arguments were checked before the first write, not halfway through a command.
        EXPECT_EQ(p.connection.written(), c.expected) << c.what;
    }
}

// Fetches the facade again on each use and hands it out as a reference, so the result may be used
// only while the printer it came from is alive.
LabelEdit& edit(Printer& p) {
    return *p.getLabelEdit();
}

// Limits follow the width of the fields: positions and sizes have four digits, so 10000 is
// refused. Some values are replaced instead of refused, such as a line thickness of 1000, which
// does not fit three digits and becomes 1. A stored image name loses its drive and an upper-case
// .BMP, and what remains must have one to eight characters: A:LOGO.bmp keeps all of LOGO.bmp,
// while A:.BMP leaves nothing.
TEST(VexaLabelEdit, ChecksDefaultsAndRecords) {
    expectFacades({
        {"label size 0 x 0 is accepted", [](Printer& p) { edit(p).setLabelSize(0, 0); }, 0,
         SOH "D\r\n" STX "N\r\n" STX "Kw0000\r\n" STX "c0000\r\n" STX "L\r\nA2\r\n"},
        {"label width 10000", [](Printer& p) { edit(p).setLabelSize(10000, 10); }, 2, ""},
        {"label height 10000", [](Printer& p) { edit(p).setLabelSize(10, 10000); }, 2, ""},
        {"text passes hsize as the width",
         [](Printer& p) {
             // The record reads 2 for the rotation, 2 for the font, 3 and 4 for the sizes, 000,
             // then 0020 and 0050. The vertical position 20 comes before the horizontal 50. The
             // facade takes the width first, unlike the generator, whose printText takes the
             // height first, so the two must be swapped on the way.
             edit(p).printText(50, 20, chars("2"), chars("Hi"), 2, ROTATED_90, 3, 4, 0);
         },
         0, "223400000200050Hi\r\n"},
        {"text font null",
         [](Printer& p) { edit(p).printText(0, 0, nullptr, chars("x"), 1, ROTATED_0, 1, 1, 0); }, 2,
         ""},
        {"text empty",
         [](Printer& p) { edit(p).printText(0, 0, chars("1"), chars(""), 0, ROTATED_0, 1, 1, 0); },
         2, ""},
        {"text length negative",
         [](Printer& p) {
             // Converting -1 to unsigned gives the largest unsigned value, which is what a caller
             // with a negative length ends up passing. It must be refused before it is used to
             // read the one-character text.
             edit(p).printText(0, 0, chars("1"), chars("x"), static_cast<unsigned>(-1), ROTATED_0,
                               1, 1, 0);
         },
         2, ""},
        {"text x 10000",
         [](Printer& p) {
             edit(p).printText(10000, 0, chars("1"), chars("x"), 1, ROTATED_0, 1, 1, 0);
         },
         2, ""},
        {"text font of two characters",
         [](Printer& p) {
             // A font is named by one digit or by three characters, such as 2 or A08. Two
             // characters fit neither form of the record, and the next row shows that a single
             // letter does not count as a digit.
             edit(p).printText(0, 0, chars("AB"), chars("x"), 1, ROTATED_0, 1, 1, 0);
         },
         2, ""},
        {"text font of one letter",
         [](Printer& p) { edit(p).printText(0, 0, chars("A"), chars("x"), 1, ROTATED_0, 1, 1, 0); },
         2, ""},
        {"barcode null content",
         [](Printer& p) {
             // The length is 1 here, so the null pointer alone has to cause the refusal. The next
             // row covers the opposite case, a valid pointer to no content.
             edit(p).printBarcode1D(0, 0, BARCODE_CODE128, ROTATED_0, nullptr, 1, 10, 0, 2, 3);
         },
         2, ""},
        {"barcode empty content",
         [](Printer& p) {
             edit(p).printBarcode1D(0, 0, BARCODE_CODE128, ROTATED_0, bytes(""), 0, 10, 0, 2, 3);
         },
         2, ""},
        {"barcode height 1000",
         [](Printer& p) {
             // The height has three digits in the barcode record, so 999 is the largest value that
             // would fit and 1000 would push the position fields out of place.
             edit(p).printBarcode1D(0, 0, BARCODE_CODE128, ROTATED_0, bytes("1"), 1, 1000, 0, 2, 3);
         },
         2, ""},
        {"barcode narrow 0",
         [](Printer& p) {
             edit(p).printBarcode1D(0, 0, BARCODE_CODE128, ROTATED_0, bytes("1"), 1, 10, 0, 0, 3);
         },
         2, ""},
        {"barcode wide 25",
         [](Printer& p) {
             edit(p).printBarcode1D(0, 0, BARCODE_CODE128, ROTATED_0, bytes("1"), 1, 10, 0, 2, 25);
         },
         2, ""},
        {"barcode type 10",
         [](Printer& p) {
             // The cast builds a value one past BARCODE_UPCE, the last type. The expected code is
             // 11 and not 2, because an unknown type counts as an unsupported request rather than
             // a bad argument.
             edit(p).printBarcode1D(0, 0, static_cast<BARCODETYPE>(10), ROTATED_0, bytes("1"), 1,
                                    10, 0, 2, 3);
         },
         11, ""},
        {"stored image B:LOGO.BMP places LOGO",
         [](Printer& p) { edit(p).printStoredImage(10, 20, chars("B:LOGO.BMP")); }, 0,
         "1Y1100000200010LOGO\r\n"},
        {"stored image of nine characters",
         [](Printer& p) { edit(p).printStoredImage(0, 0, chars("A:NINECHARS.BMP")); }, 2, ""},
        {"stored image lower-case extension stays part of the name",
         [](Printer& p) { edit(p).printStoredImage(0, 0, chars("A:LOGO.bmp")); }, 0,
         "1Y1100000000000LOGO.bmp\r\n"},
        {"stored image nothing left",
         [](Printer& p) { edit(p).printStoredImage(0, 0, chars("A:.BMP")); }, 2, ""},
        {"rectangle thickness 10000 becomes 1",
         [](Printer& p) { edit(p).printRectangle(1, 2, 30, 40, 10000); }, 0,
         "1X1100000020001b0030004000010001\r\n"},
        {"rectangle width 10000", [](Printer& p) { edit(p).printRectangle(1, 2, 10000, 40, 1); }, 2,
         ""},
        {"line thickness 1000 (more than its three digits) becomes 1",
         [](Printer& p) { edit(p).printLine(1, 2, 3, 4, 1000); }, 0,
         "1X1100100020001P0010001000400030002"
         "0001\r\n"},
        {"line end y 10000", [](Printer& p) { edit(p).printLine(1, 2, 3, 10000, 1); }, 2, ""},
        {"pdf417 module height 30 becomes 2",
         [](Printer& p) {
             // Three rules meet in one record: the security level 9 becomes 0, the module width 3
             // is kept and the height 30 becomes 2, giving 32 after the z. The last two arguments
             // are in range and are written as 03 and 30.
             edit(p).printBarcodePDF417(0, 0, ROTATED_0, bytes("P"), 1, 9, 3, 30, 3, 30);
         },
         0, "1z3200000000000F0000330P\r\n"},
        {"pdf417 length 0 takes the text",
         [](Printer& p) {
             // A length of 0 means that the text is measured up to its terminator, so all three
             // characters of PDF are sent. With an empty text there is nothing to measure, and the
             // next row expects a refusal.
             edit(p).printBarcodePDF417(0, 0, ROTATED_0, bytes("PDF"), 0, 1, 2, 2, 0, 0);
         },
         0, "1z2200000000000F1000000PDF\r\n"},
        {"pdf417 empty",
         [](Printer& p) {
             edit(p).printBarcodePDF417(0, 0, ROTATED_0, bytes(""), 0, 1, 2, 2, 0, 0);
         },
         2, ""},
        {"qr empty content",
         [](Printer& p) { edit(p).printBarcodeQR(0, 0, ROTATED_0, bytes(""), 0, 'M', 4, 2); }, 2,
         ""},
        {"qr lower-case letter becomes M",
         [](Printer& p) { edit(p).printBarcodeQR(0, 0, ROTATED_0, bytes("ab"), 0, 'm', 4, 2); }, 0,
         "1v00000000000000420"
         "0005MA,ab\r\n"},
        {"qr x 10000",
         [](Printer& p) { edit(p).printBarcodeQR(10000, 0, ROTATED_0, bytes("ab"), 2, 'M', 4, 2); },
         2, ""},
        {"maxicode length 0 takes the text",
         [](Printer& p) { edit(p).printBarcodeMaxiCode(3, 4, bytes("MAXI"), 0, 2); }, 0,
         "1u0000000040003MAXI\r\n"},
        {"maxicode null", [](Printer& p) { edit(p).printBarcodeMaxiCode(3, 4, nullptr, 1, 2); }, 2,
         ""},
        {"english font A08, offset -5",
         [](Printer& p) { edit(p).SetEnglishFontName(chars("A08"), -5); }, 0,
         "#A9A08\r\n#B-005\r\n"},
        {"english font offset 1000",
         [](Printer& p) { edit(p).SetEnglishFontName(chars("A08"), 1000); }, 2, ""},
        {"english font of two characters is refused, not a silent success",
         [](Printer& p) { edit(p).SetEnglishFontName(chars("AB"), 0); }, 2, ""},
        {"ellipse", [](Printer& p) { edit(p).printEllipse(1, 2, 3, 4, 5); }, 11, ""},
        {"data matrix",
         [](Printer& p) {
             // The facade refuses this call although the generator can write a data matrix record,
             // so a caller of the facade gets code 11 and no bytes.
             edit(p).printBarcodeDataMatrix(0, 0, ROTATED_0, bytes("x"), 1, 0, 0, 1);
         },
         11, ""},
        {"code page", [](Printer& p) { edit(p).selectPrinterCodepage(-65282); }, 11, ""},
        {"end format", [](Printer& p) { edit(p).endFormat(); }, 11, ""},
        {"pure image",
         [](Printer& p) {
             // printImagePure is called through the VEXA class, hence the cast. A static_cast
             // makes no check at run time and is valid only because VexaPrinter supplies a printer
             // of this language.
             static_cast<LabelEditVEXA&>(edit(p)).printImagePure(0, 0, chars("IMG"));
         },
         11, ""},
        {"image outside the four-digit area",
         [](Printer& p) {
             // The bitmap is a real one-byte image of one row, which leaves the horizontal
             // position 10000 as the only reason for a refusal.
             unsigned char bits[1] = {0x80};
             edit(p).printImageData(10000, 0, 1, 1, bits);
         },
         2, ""},
    });
}

// With columns set, one call writes a record for each column. The copies differ only in their
// horizontal positions, and both copies of one element are written before the next element starts.
TEST(VexaLabelEdit, ColumnsRepeatEveryElement) {
    VexaPrinter p;
    LabelEdit& e = edit(*p.printer);
    // Columns are set before the label size because setLabelSize writes the total width, which
    // depends on them. Setting the columns sends nothing by itself.
    e.setColumn(2, 20);
    // The width sent is 2 columns of 400 plus the gap of 20, hence Kw0820. The height is not
    // multiplied and stays 0100.
    e.setLabelSize(400, 100);
    // The second column starts at 400 + 20 = 420, so the text at 10 is repeated at 430, with the
    // same vertical position 5.
    e.printText(10, 5, chars("1"), chars("A"), 1, ROTATED_0, 1, 1, 0);
    // Both ends of a line move by the same 420: 10 to 20 becomes 430 to 440. Moving only the start
    // would stretch the copy back into the first column.
    e.printLine(10, 0, 20, 0, 1);
    EXPECT_EQ(p.connection.written(), SOH "D\r\n" STX "N\r\n" STX "Kw0820\r\n" STX "c0100\r\n" STX
                                          "L\r\nA2\r\n"
                                          "111100000050010A\r\n"
                                          "111100000050430A\r\n"
                                          "1X1100100000010P0010001000000200000"
                                          "0010\r\n"
                                          "1X1100100000430P0010001000004400000"
                                          "0430\r\n");
}

// Caller data must never end its field: the language has no escape for a line
// end or a command prefix, so each is refused before anything is written.
TEST(VexaLabelEdit, DataThatWouldEndItsFieldIsRefused) {
    // The two literals with hexadecimal escapes are split before the B, because B is a hexadecimal
    // digit and would otherwise be read as part of the escape. Each string has three characters
    // with the hostile byte in the middle.
    const std::vector<std::string> hostile = {"A\rB", "A\nB",
                                              "A\x01"
                                              "B",
                                              "A\x02"
                                              "B"};
    for (const std::string& bad : hostile) {
        // A copy is made because the calls take pointers to non-const characters, while the list
        // is const.
        std::string data = bad;
        unsigned n = static_cast<unsigned>(data.size());
        unsigned char* content = reinterpret_cast<unsigned char*>(&data[0]);
        // Three characters is a length that the font check accepts, so the refusal has to come
        // from the byte inside the name.
        std::string font3 = bad;  // three characters
        // Drive, length and extension are all valid here. The stored image row skips the first two
        // characters and passes the name without its drive, and the download row passes it whole.
        std::string image = "A:" + bad + ".BMP";
        std::string pcx = "R:\\" + bad;
        // The lambdas hold references to the strings of this iteration, so the list is built
        // inside the loop and must not outlive it. Apart from the hostile byte, the arguments are
        // meant to be acceptable; a second fault would hide a lost check.
        const std::vector<std::pair<const char*, std::function<void(Printer&)>>> calls = {
            {"text",
             [&](Printer& p) {
                 edit(p).printText(0, 0, chars("1"), &data[0], n, ROTATED_0, 1, 1, 0);
             }},
            {"font name",
             [&](Printer& p) {
                 edit(p).printText(0, 0, &font3[0], chars("x"), 1, ROTATED_0, 1, 1, 0);
             }},
            {"barcode",
             [&](Printer& p) {
                 edit(p).printBarcode1D(0, 0, BARCODE_CODE39, ROTATED_0, content, n, 10, 0, 2, 3);
             }},
            {"pdf417",
             [&](Printer& p) {
                 edit(p).printBarcodePDF417(0, 0, ROTATED_0, content, n, 1, 2, 2, 3, 3);
             }},
            {"qr",
             [&](Printer& p) { edit(p).printBarcodeQR(0, 0, ROTATED_0, content, n, 'M', 4, 2); }},
            {"maxicode", [&](Printer& p) { edit(p).printBarcodeMaxiCode(0, 0, content, n, 2); }},
            {"stored image", [&](Printer& p) { edit(p).printStoredImage(0, 0, &image[0] + 2); }},
            {"english font", [&](Printer& p) { edit(p).SetEnglishFontName(&font3[0], 0); }},
            {"delete", [&](Printer& p) { p.getPrinterConfigure()->deleteFile(&data[0]); }},
            {"bmp download name",
             [&](Printer& p) { p.getCommandMethord()->downloadBMP(bytes("BM"), 2, &image[0]); }},
            {"pcx download name",
             [&](Printer& p) {
                 // A header of 128 bytes with the PCX signature, one bit per pixel and one colour
                 // plane is accepted by the download, as the table in VexaDownloads shows. That
                 // leaves the name as the cause of the refusal.
                 std::string header(128, '\0');
                 header[0] = 0x0A;
                 header[3] = 1;
                 header[65] = 1;
                 p.getCommandMethord()->downloadPCX(reinterpret_cast<unsigned char*>(&header[0]),
                                                    128, &pcx[0]);
             }},
        };
        for (const auto& call : calls) {
            VexaPrinter p;
            EXPECT_EQ(codeOf([&] { call.second(*p.printer); }), INVALID_PARAMETER)
                << call.first << " with byte " << static_cast<int>(bad[1]);
            // Checking the bytes matters most for calls that send several commands, such as
            // deleteFile: a name refused after the first of them would already have reached the
            // printer.
            EXPECT_EQ(p.connection.written(), "") << call.first;
        }
    }
}

// The second argument of print leaves no mark in the bytes; only the label count appears, as Q0999
// or Q0003. A print mode other than tear-off or rewind sends f000 whatever position is given, as
// the row with mode 4 and position 7 shows.
TEST(VexaControlAndConfigure, ChecksRefusalsAndCommands) {
    expectFacades({
        {"print 0 labels", [](Printer& p) { p.getPrinterControl()->print(0, 1); }, 2, ""},
        {"print 1000 labels", [](Printer& p) { p.getPrinterControl()->print(1000, 1); }, 2, ""},
        {"print 999 labels", [](Printer& p) { p.getPrinterControl()->print(999, 1); }, 0,
         "Q0999\r\nE\r\n" STX "JP000\r\n" STX "H\r\n"},
        {"self check", [](Printer& p) { p.getPrinterControl()->SelfCheck(); }, 11, ""},
        {"cut", [](Printer& p) { p.getPrinterControl()->cut(); }, 0, STX "o\r\n"},
        {"continue", [](Printer& p) { p.getPrinterControl()->ContinuePrint(); }, 0, ""},
        {"speed 1", [](Printer& p) { p.getPrinterConfigure()->setPrintSpeed(1); }, 2, ""},
        {"speed 11", [](Printer& p) { p.getPrinterConfigure()->setPrintSpeed(11); }, 2, ""},
        {"speed 2", [](Printer& p) { p.getPrinterConfigure()->setPrintSpeed(2); }, 0,
         STX "L\r\nPD\r\nX\r\n"},
        {"print para 1, 2, 40",
         [](Printer& p) {
             // Mode and method travel together in one j2 command, and the tear position follows in
             // commands of its own, 40 being written as f040.
             p.getPrinterConfigure()->setPrintPara(PRINT_MODE_TEAR_OFF,
                                                   PRINT_METHOD_THERMAL_TRANSFER, 40);
         },
         0, STX "j2b0b0\r\n" STX "N\r\n" STX "f040\r\n"},
        {"print para with a tear position of 1000",
         [](Printer& p) {
             // The position is checked only after the mode and method have been sent, so this
             // refusal leaves one command on the connection. A caller who gets code 2 here cannot
             // assume that nothing has changed.
             p.getPrinterConfigure()->setPrintPara(PRINT_MODE_TEAR_OFF,
                                                   PRINT_METHOD_THERMAL_TRANSFER, 1000);
         },
         2, STX "j2b0b0\r\n"},
        {"print mode 4 with position 7",
         [](Printer& p) { p.getPrinterConfigure()->setPrintMode(PRINT_MODE_CUTTER, 7); }, 0,
         STX "j23000\r\n" STX "f000\r\n"},
        {"density 45", [](Printer& p) { p.getPrinterConfigure()->setDensity(45); }, 0,
         STX "L\r\nH30\r\nX\r\n"},
        {"tear offset", [](Printer& p) { p.getPrinterConfigure()->setTearOffset(3); }, 11, ""},
        {"label offset", [](Printer& p) { p.getPrinterConfigure()->setLabelOffset(1, 2); }, 11, ""},
        {"counter", [](Printer& p) { p.getPrinterConfigure()->StartingCounter(true); }, 11, ""},
        {"stop counting", [](Printer& p) { p.getPrinterConfigure()->StopCounting(); }, 11, ""},
        {"bind sends nothing", [](Printer& p) { p.getPrinterConfigure()->bindPrinter(nullptr); }, 0,
         ""},
        {"delete with an empty name",
         [](Printer& p) { p.getPrinterConfigure()->deleteFile(chars("")); }, 2, ""},
    });

    // The print mode set through the facade decides what print sends.
    VexaPrinter p;
    p.printer->getPrinterConfigure()->setPrintMode(PRINT_MODE_PEEL_OFF, 12);
    // Drops the bytes of the settings so that the last comparison sees only what print sends. The
    // print mode itself is kept in the printer.
    p.connection.clearWritten();
    p.printer->getPrinterControl()->print(3, 5);
    // In peel-off mode the JP command is left out, so the position 12 set above does not appear.
    // The row with 999 labels, on a new printer, does contain JP000.
    EXPECT_EQ(p.connection.written(), "Q0003\r\nE\r\n" STX "H\r\n");
}

std::string tempFile(const std::string& tag, const std::string& content) {
    // The process number keeps test programs running at the same time apart, and the tag separates
    // the files of one process.
    std::string path = "/tmp/lpsdk_vexa_" + tag + "_" + std::to_string(getpid());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before its path is returned. Binary mode keeps the bytes unchanged.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

TEST(VexaDownloads, BmpPcxFontAndFormat) {
    std::string png(LPSDK_TEST_DATA_DIR "/printer/pattern_10x3.png");
    {
        VexaPrinter p;
        p.printer->getImageFont()->downloadImage(png.c_str(), "A:LOGO.BMP");
        std::string sent = p.connection.written();
        // In IAB the A is the memory taken from the drive and the B marks a BMP; the PCX downloads
        // below have P in that place. The name is sent without drive and extension.
        const std::string head = SOH "D\r\n" STX "IABLOGO\r";
        // This check must stop the test on failure: the substr calls below need the two signature
        // bytes and the four closing bytes, and a short string would make sent.size() - 4 wrap
        // around.
        ASSERT_GT(sent.size(), head.size() + 5);
        EXPECT_EQ(sent.substr(0, head.size()), head);
        // The source is a PNG, so the BMP signature here shows that the image was converted before
        // it was sent.
        EXPECT_EQ(sent.substr(head.size(), 2), "BM");
        EXPECT_EQ(sent.substr(sent.size() - 4), STX "H\r\n");
        // Header, image and closing command leave in a single write, so nothing else can be sent
        // between them.
        EXPECT_EQ(p.connection.writes().size(), 1u);
    }
    // Downloading is stricter about names than printing a stored image: the lower-case extension
    // that printStoredImage keeps as part of the name is refused here, and so is a name without a
    // drive.
    for (const char* refused : {"C:LOGO.BMP", "A:LOGO.bmp", "A:.BMP", "A:NINECHARS.BMP", "LOGO"}) {
        VexaPrinter p;
        EXPECT_EQ(codeOf([&] { p.printer->getImageFont()->downloadImage(png.c_str(), refused); }),
                  INVALID_PARAMETER)
            << refused;
        EXPECT_EQ(p.connection.written(), "") << refused;
    }

    std::string header(128, '\0');
    // The signature byte 0x0A is also a line feed. It is legal in the file contents, which are
    // sent unchanged; only names are refused for such a byte.
    header[0] = 0x0A;
    header[3] = 1;
    header[65] = 1;
    std::string pcx = tempFile("pcx", header);
    std::string colour = header;
    // Byte 65 of a PCX header is the number of colour planes. Changing it alone makes the file
    // unacceptable, with code 2, since a single plane is expected.
    colour[65] = 3;
    std::string colourPcx = tempFile("colour", colour);
    // The drive letter selects the printer memory, R giving A and E giving B, and either slash may
    // follow it. An empty path ends with 6, the code of a file problem, and not with the 2 of a
    // refused name.
    const struct {
        const char* what;
        std::string path;
        const char* name;
        int code;
        std::string expected;
    } cases[] = {
        {"drive R stores in memory A", pcx, "R:\\LOGO", 0,
         SOH "D\r\n" STX "IAPLOGO\r" + header + STX "H\r\n"},
        {"drive E stores in memory B", pcx, "E:/LOGO", 0,
         SOH "D\r\n" STX "IBPLOGO\r" + header + STX "H\r\n"},
        {"drive A", pcx, "A:\\LOGO", 2, ""},
        {"no separator", pcx, "R:LOGO", 2, ""},
        {"nine characters", pcx, "R:\\NINECHARS", 2, ""},
        {"four colour planes", colourPcx, "R:\\LOGO", 2, ""},
        {"empty path", "", "R:\\LOGO", 6, ""},
        {"empty name", pcx, "", 2, ""},
    };
    for (const auto& c : cases) {
        VexaPrinter p;
        // downloadPCX takes non-const pointers, hence the copies. For the rows with an empty
        // string, &path[0] or &name[0] points at the terminator, so the call receives an empty
        // text and not a null pointer.
        std::string path = c.path;
        std::string name = c.name;
        EXPECT_EQ(codeOf([&] { p.printer->getImageFont()->downloadPCX(&path[0], &name[0]); }),
                  c.code)
            << c.what;
        EXPECT_EQ(p.connection.written(), c.expected) << c.what;
    }
    std::remove(pcx.c_str());
    std::remove(colourPcx.c_str());

    // The three unsupported requests share one printer, so the single comparison at the end shows
    // that none of them wrote anything.
    VexaPrinter p;
    EXPECT_EQ(codeOf([&] { p.printer->getImageFont()->downloadTTF(chars("/f.ttf"), chars("F")); }),
              REQUEST_NOT_SUPPORTED);
    EXPECT_EQ(codeOf([&] { p.printer->getLabelFormat()->downloadFormat(chars("x")); }),
              REQUEST_NOT_SUPPORTED);
    // The braces set the members to zero, so the call gets a valid pointer to one empty field and
    // a matching count of 1.
    tagFormatKeyValue field{};
    EXPECT_EQ(
        codeOf([&] { p.printer->getLabelFormat()->printStoredFormat(chars("F"), &field, 1); }),
        REQUEST_NOT_SUPPORTED);
    EXPECT_EQ(p.connection.written(), "");
}

}  // namespace
