// The VEXC facades: argument checks with their messages, the operations the
// language refuses, stored formats and PCX downloads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "vexc_support.h"

using namespace ORLN;
using lpsdk_test::LogCapture;
using ORLN::log::SEV_ERROR;
using vexc_test::bytes;
using vexc_test::chars;
using vexc_test::codeOf;
using vexc_test::VexcPrinter;

namespace {

using VexcFacades = VexcPrinter;

// Each case breaks one argument and keeps the others plausible, so the logged message shows which
// check fired. All of them must end in code 2 before a command is produced.
TEST_F(VexcFacades, RefusesLabelArgumentsWithTheirMessages) {
    struct Case {
        const char* what;
        std::function<void(LabelEdit&)> call;
        // Compared with the trailing space and, for the label size, with the rejected value
        // included; rewording a message in the facade means changing it here too.
        const char* message;
    };
    const Case cases[] = {
        {"width 1", [](LabelEdit& e) { e.setLabelSize(1, 10); },
         "LabelEditVEXC::setLabelSize width param invalid 1 "},
        {"width 10000", [](LabelEdit& e) { e.setLabelSize(10000, 10); },
         "LabelEditVEXC::setLabelSize width param invalid 10000 "},
        {"height 0", [](LabelEdit& e) { e.setLabelSize(10, 0); },
         "LabelEditVEXC::setLabelSize height param invalid 0 "},
        {"empty font",
         [](LabelEdit& e) { e.printText(0, 0, chars(""), chars("A"), 1, ROTATED_0, 0, 0, 0); },
         "LabelEditVEXC::printText font_name is invalid "},
        {"empty text",
         [](LabelEdit& e) { e.printText(0, 0, chars("4"), chars(""), 0, ROTATED_0, 0, 0, 0); },
         "LabelEditVEXC::printText text is invalid "},
        {"text x 10000",
         [](LabelEdit& e) { e.printText(10000, 0, chars("4"), chars("A"), 1, ROTATED_0, 0, 0, 0); },
         "LabelEditVEXC::printText x is invalid "},
        {"text y 10000",
         [](LabelEdit& e) { e.printText(0, 10000, chars("4"), chars("A"), 1, ROTATED_0, 0, 0, 0); },
         "LabelEditVEXC::printText y is invalid "},
        {"barcode x",
         [](LabelEdit& e) {
             // Only x, the first argument, is out of range; 10000 is the same value that the text,
             // box, line and QR cases use for their coordinates and sizes.
             e.printBarcode1D(10000, 0, BARCODE_CODE128, ROTATED_0, bytes("1"), 1, 9, 0, 2, 5);
         },
         "LabelEditVEXC::printBarcode1D x is invalid "},
        {"barcode height 1000",
         [](LabelEdit& e) {
             // The height is the seventh argument and has a lower limit than the coordinates: 1000
             // is already refused.
             e.printBarcode1D(0, 0, BARCODE_CODE128, ROTATED_0, bytes("1"), 1, 1000, 0, 2, 5);
         },
         "LabelEditVEXC::printBarcode1D height is invalid "},
        {"narrow 11",
         [](LabelEdit& e) {
             // The narrow bar width is the ninth argument. This case and the next take it just
             // above and just below its range, with 11 and 0, and expect the same message.
             e.printBarcode1D(0, 0, BARCODE_CODE128, ROTATED_0, bytes("1"), 1, 9, 0, 11, 5);
         },
         "LabelEditVEXC::printBarcode1D narrow_bar_width is invalid "},
        {"narrow 0",
         [](LabelEdit& e) {
             e.printBarcode1D(0, 0, BARCODE_CODE128, ROTATED_0, bytes("1"), 1, 9, 0, 0, 5);
         },
         "LabelEditVEXC::printBarcode1D narrow_bar_width is invalid "},
        {"barcode content null",
         [](LabelEdit& e) {
             // The length still says 1 while the pointer is null, so the pointer itself has to be
             // checked; trusting the length would mean reading through null.
             e.printBarcode1D(0, 0, BARCODE_CODE128, ROTATED_0, nullptr, 1, 9, 0, 2, 5);
         },
         "LabelEditVEXC: printBarcode1D-----content is NULL. "},
        {"box width", [](LabelEdit& e) { e.printRectangle(0, 0, 10000, 1, 1); },
         "LabelEditVEXC::printRectangle width too large "},
        {"line end_y", [](LabelEdit& e) { e.printLine(0, 0, 0, 10000, 1); },
         "LabelEditVEXC::printLine end_y too large "},
        {"qr content null",
         [](LabelEdit& e) { e.printBarcodeQR(0, 0, ROTATED_0, nullptr, 1, 'M', 4, 2); },
         "LabelEditVEXC::printBarcodeQR content is NULL "},
        {"qr y",
         [](LabelEdit& e) { e.printBarcodeQR(0, 10000, ROTATED_0, bytes("A"), 1, 'M', 4, 2); },
         "LabelEditVEXC::printBarcodeQR y too large "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Created anew for each case, so a message logged by an earlier case cannot satisfy this
        // one.
        LogCapture cap;
        EXPECT_EQ(codeOf([&] { c.call(edit()); }), 2);
        EXPECT_TRUE(cap.has(SEV_ERROR, c.message)) << cap.dump();
    }
    // Checked once after the loop: no refused call may leave a partial command behind, neither in
    // the label lines nor on the connection.
    EXPECT_EQ(lines(), "");
    EXPECT_EQ(connection.written(), "");
}

// The font name X.TTF passes the facade's own argument checks and is turned down further on, hence
// code 11 and not 2. The facade has to log the failure with its text and still report the code to
// the caller.
TEST_F(VexcFacades, GeneratorFailuresInTextAreLoggedWithTheirMessage) {
    LogCapture cap;
    EXPECT_EQ(
        codeOf([&] { edit().printText(0, 0, chars("X.TTF"), chars("A"), 1, ROTATED_0, 0, 0, 0); }),
        11);
    EXPECT_TRUE(
        cap.has(SEV_ERROR, "LabelEditVEXC::printText error: Not supported request or operation "))
        << cap.dump();
}

TEST_F(VexcFacades, OperationsTheLanguageLacksAreCode11) {
    struct Case {
        const char* what;
        // Takes the whole printer and not one facade, because the refused operations are spread
        // over the edit, control, configure, query and images facades.
        std::function<void(VexcPrinter&)> call;
    };
    const Case cases[] = {
        {"pdf417",
         [](VexcPrinter& p) {
             // The arguments are filled in with ordinary values so that code 11 stands for a
             // missing operation and not for a bad parameter, which would be 2.
             p.edit().printBarcodePDF417(0, 0, ROTATED_0, bytes("A"), 1, 0, 2, 6, 0, 3);
         }},
        {"stored image", [](VexcPrinter& p) { p.edit().printStoredImage(0, 0, chars("A.PCX")); }},
        {"ellipse", [](VexcPrinter& p) { p.edit().printEllipse(0, 0, 5, 5, 1); }},
        {"clear buffer", [](VexcPrinter& p) { p.edit().clearPrintBuffer(); }},
        {"maxicode", [](VexcPrinter& p) { p.edit().printBarcodeMaxiCode(0, 0, bytes("A"), 1, 2); }},
        {"data matrix",
         [](VexcPrinter& p) {
             p.edit().printBarcodeDataMatrix(0, 0, ROTATED_0, bytes("A"), 1, 0, 0, 4);
         }},
        {"code page", [](VexcPrinter& p) { p.edit().selectPrinterCodepage(-65282); }},
        {"end format", [](VexcPrinter& p) { p.edit().endFormat(); }},
        {"cut", [](VexcPrinter& p) { p.control().cut(); }},
        {"calibrate", [](VexcPrinter& p) { p.control().calibrate(); }},
        {"self-check page", [](VexcPrinter& p) { p.control().printSelfCheckingPage(); }},
        {"self check", [](VexcPrinter& p) { p.control().SelfCheck(); }},
        {"speed", [](VexcPrinter& p) { p.configure().setPrintSpeed(4); }},
        {"density", [](VexcPrinter& p) { p.configure().setDensity(10); }},
        {"paper mode", [](VexcPrinter& p) { p.configure().setPaperMode(PAPER_MODE_GAP); }},
        {"tear offset", [](VexcPrinter& p) { p.configure().setTearOffset(3); }},
        {"print para",
         [](VexcPrinter& p) {
             p.configure().setPrintPara(PRINT_MODE_CUTTER, PRINT_METHOD_DIRECT_THERMAL, 0);
         }},
        {"print mode", [](VexcPrinter& p) { p.configure().setPrintMode(PRINT_MODE_CUTTER, 0); }},
        {"print method",
         [](VexcPrinter& p) { p.configure().setPrintMethod(PRINT_METHOD_DIRECT_THERMAL); }},
        {"direction",
         [](VexcPrinter& p) { p.configure().setPrintDirection(PRINT_DIRECTION_NORMAL); }},
        {"start counter", [](VexcPrinter& p) { p.configure().StartingCounter(true); }},
        {"stop counter", [](VexcPrinter& p) { p.configure().StopCounting(); }},
        {"format content",
         [](VexcPrinter& p) {
             // The buffer and the total are supplied, but the third argument is null; the call
             // must still end in 11, so the refusal does not depend on it.
             char buffer[16];
             unsigned total = 0;
             p.query().getFormatFileContent(chars("A"), buffer, nullptr, &total);
         }},
        {"printed count", [](VexcPrinter& p) { p.query().getPrintPcsNum(false); }},
        {"read count", [](VexcPrinter& p) { p.query().readCount(nullptr, nullptr, nullptr); }},
        {"status EX", [](VexcPrinter& p) { p.query().getPrinterStatusEX(nullptr); }},
        {"TrueType download",
         [](VexcPrinter& p) { p.images().downloadTTF(chars("a.ttf"), chars("A")); }},
        {"image download (no BMP store)",
         [](VexcPrinter& p) {
             // Only this image path is refused: PCX files can be downloaded, as the VexcPcx tests
             // below show.
             p.images().downloadImage(LPSDK_TEST_DATA_DIR "/printer/pattern_10x3.png", "LOGO");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is itself the VexcPrinter, so the test object is passed to each lambda and
        // all cases share one connection.
        EXPECT_EQ(codeOf([&] { c.call(*this); }), 11);
    }
    EXPECT_EQ(connection.written(), "");
}

TEST_F(VexcFacades, PrintCountsAreChecked) {
    // The two values sit on either side of the accepted label counts. The u suffix makes the list
    // unsigned, matching the loop variable.
    for (unsigned count : {0u, 1000u}) {
        LogCapture cap;
        EXPECT_EQ(codeOf([&] { control().print(count, 1); }), 2);
        EXPECT_TRUE(cap.has(SEV_ERROR, "PrinterControlVEXC::print label_num invalid "))
            << cap.dump();
    }
    EXPECT_EQ(connection.written(), "");
}

TEST_F(VexcFacades, DeleteFileNamesThatWouldEndTheirCommandAreRefused) {
    // The name becomes part of a command line, where a space or a line end would finish it early.
    // With the third name the printer would receive a second line, "! U1 DEL *.*", as a command of
    // its own.
    for (const char* name : {"", "A B.PCX", "A.PCX\r\n! U1 DEL *.*", "A\n"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(codeOf([&] { configure().deleteFile(chars(name)); }), 2);
    }
    EXPECT_EQ(codeOf([&] { configure().deleteFile(nullptr); }), 2);
    EXPECT_EQ(connection.written(), "");
}

// The struct starts zeroed, so a short value is NUL-terminated. strncpy adds no terminator when
// the text fills the whole array, so values passed here must be shorter than that.
tagFormatKeyValue field(const char* value) {
    tagFormatKeyValue f{};
    std::strncpy(f.value, value, sizeof f.value);
    return f;
}

TEST_F(VexcFacades, StoredFormatsGetTheirValuesLineByLine) {
    // The fields go out in array order, one per line after the format name. A space inside a value
    // is allowed, unlike one in the name.
    std::vector<tagFormatKeyValue> fields = {field("ALPHA"), field("two words")};
    format().printStoredFormat(chars("SHIP"), fields.data(), 2);
    EXPECT_EQ(connection.written(), "! UF SHIP\r\nALPHA\r\ntwo words\r\n");

    struct Case {
        const char* what;
        const char* name;
        std::vector<tagFormatKeyValue> fields;
    };
    // Values are matched to the format by line, so an empty one or one containing a line end would
    // shift those after it. In the first case the bad value is the second of three and still
    // nothing is written, so the values are checked before sending starts.
    const Case cases[] = {
        {"empty second value", "SHIP", {field("A"), field(""), field("C")}},
        {"value with a line end", "SHIP", {field("A\r\nPRINT")}},
        {"name with a space", "SH IP", {field("A")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The successful format above has already written bytes, which would otherwise make the
        // check for an empty connection fail.
        connection.clearWritten();
        // The case is const while the call takes a pointer to modifiable fields, so it works on a
        // copy.
        std::vector<tagFormatKeyValue> f = c.fields;
        EXPECT_EQ(codeOf([&] {
                      format().printStoredFormat(chars(c.name), f.data(),
                                                 static_cast<unsigned>(f.size()));
                  }),
                  2);
        EXPECT_EQ(connection.written(), "");
    }
    EXPECT_EQ(codeOf([&] { format().printStoredFormat(chars("SHIP"), fields.data(), 0); }), 2);
    EXPECT_EQ(codeOf([&] { format().downloadFormat(chars("")); }), 6);
}

// A PCX file: the header bytes the printer checks, then bytes that bring the
// sum of all bytes to `sum`.
std::string pcx(unsigned bitsPerPixel, unsigned sum) {
    // A PCX header is 128 bytes long. Only the marker byte, the bits per pixel at offset 3 and the
    // plane count at offset 65 are set; the zeros add nothing to the sum.
    std::string data(128, '\0');
    data[0] = 0x0A;
    data[3] = static_cast<char>(bitsPerPixel);
    data[65] = 1;
    // The header already contributes 10 + bitsPerPixel + 1, which is 12 for one bit per pixel, so
    // sum must not be smaller than this or the loop adds nothing and the target is missed.
    unsigned have = 0x0A + bitsPerPixel + 1;
    while (have < sum) {
        // Adds 255 at a time and then the remainder. For a sum of 65537, 65525 is left after the
        // header: 256 bytes of 255 and one of 245, giving a file of 385 bytes.
        unsigned byte = sum - have < 255 ? sum - have : 255;
        data += static_cast<char>(byte);
        have += byte;
    }
    return data;
}

class VexcPcx : public VexcPrinter {
  public:
    // The process id in the name keeps test processes that run at the same time from overwriting
    // each other's file.
    std::string path = "/tmp/lpsdk_vexc_pcx_" + std::to_string(getpid()) + ".pcx";
    void TearDown() override { std::remove(path.c_str()); }
    // The temporary stream is closed at the end of the statement, so the data is in the file
    // before the download opens it. Opening also truncates, so a shorter file leaves no rest of a
    // longer one.
    void store(const std::string& data) { std::ofstream(path, std::ios::binary) << data; }
};

TEST_F(VexcPcx, DownloadCarriesLengthAndChecksum) {
    struct Case {
        unsigned sum;
        const char* checksum;
    };
    // The checksum is the negated byte sum in 16 bits. 65537 wraps to 1, and 65536 - 1 is FFFF;
    // for 256 the result is 65536 - 256 = FF00.
    for (const Case& c : {Case{65537, "FFFF"}, Case{256, "FF00"}}) {
        SCOPED_TRACE(c.checksum);
        connection.clearWritten();
        std::string data = pcx(1, c.sum);
        store(data);
        images().downloadPCX(chars(path.c_str()), chars("LOGO"));
        // Eight hexadecimal digits and the terminator: the file of 385 bytes gives 00000181.
        char length[9];
        std::snprintf(length, sizeof length, "%08X", static_cast<unsigned>(data.size()));
        std::vector<std::string> writes = connection.writes();
        // The command lines and the file data are separate writes, and the indexing below needs
        // both to exist.
        ASSERT_EQ(writes.size(), 2u);
        EXPECT_EQ(writes[0],
                  std::string("! CISDF\r\nLOGO.PCX\r\n") + length + "\r\n" + c.checksum + "\r\n");
        EXPECT_EQ(writes[1], data);
    }
}

TEST_F(VexcPcx, DownloadRefusals) {
    struct Case {
        const char* what;
        std::string data;
        const char* name;
        int code;
    };
    // The four-byte file has the right marker and one bit per pixel, so its length alone is the
    // reason for refusal. The name cases use a valid image with a sum of 300, which leaves the
    // name as the only thing wrong; LOGOLOGO1 has nine characters.
    const Case cases[] = {
        {"8 bits per pixel", pcx(8, 300), "LOGO", 2},
        {"shorter than a PCX header", std::string("\x0A\x05\x01\x01", 4), "LOGO", 2},
        {"name of 9 characters", pcx(1, 300), "LOGOLOGO1", 2},
        {"name with a slash", pcx(1, 300), "A/B", 2},
        {"name with a line end", pcx(1, 300), "A\r\n", 2},
        {"empty name", pcx(1, 300), "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(c.data);
        EXPECT_EQ(codeOf([&] { images().downloadPCX(chars(path.c_str()), chars(c.name)); }),
                  c.code);
    }
    // An empty path gives 6, the code downloadFormat also returns for one, and not the 2 used for
    // a bad name or bad contents.
    EXPECT_EQ(codeOf([&] { images().downloadPCX(chars(""), chars("LOGO")); }), 6);
    EXPECT_EQ(connection.written(), "");
}

}  // namespace
