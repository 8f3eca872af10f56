// A VEXA printer through the public C interface alone: a label with every
// element the language has, composed into a file trace and compared byte for
// byte with the stream derived from the command templates; then the queries
// over TCP against a fake network printer on loopback.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/FakeNetPrinter.h"
#include "../support/TraceFiles.h"
#include "LabelPrinterSDK.h"

// Drives a VEXA printer through the C interface in two ways. The VexaLabel tests send elements and
// settings to a trace file, disconnect, and compare the whole file with a literal stream; refused
// calls must leave no bytes in it. The VexaTcp tests connect to a fake printer on a loopback
// address, register its answers first, and then check what the query functions make of them. Each
// TCP connection gets its own number, so no two fakes use the same address.
#define SOH "\x01"
// Kept as separate literals that the compiler joins with their neighbours. Written into one
// literal, the hex escape would swallow following hex digits: "\x02" before "c0240" would become a
// single oversized escape.
#define STX "\x02"

namespace {

using lpsdk_test::FakeNetPrinter;
using lpsdk_test::Reply;

using lpsdk_test::blackOverWhiteBmp;
using lpsdk_test::slurp;

class VexaLabel : public ::testing::Test {
  protected:
    // The process id keeps test processes running side by side from writing to one another's
    // trace.
    std::string path = "/tmp/lpsdk_e2e_vexa_" + std::to_string(getpid()) + ".prn";
    void* h = nullptr;
    void SetUp() override {
        ASSERT_EQ(ConnectPrinter(LPSDK_PORT_FILE, path.c_str(), LANGUAGE_VEXA, &h), 0);
    }
    // Only removes the trace. The tests call DisconnectPrinter themselves, because they compare
    // the file after the connection is closed.
    void TearDown() override { std::remove(path.c_str()); }
};

TEST_F(VexaLabel, EveryElementTypeReachesTheFileExactly) {
    std::vector<uint8_t> bmp = blackOverWhiteBmp();
    ASSERT_EQ(SetImageBinaryMethod(h, 3, 128), 0);
    ASSERT_EQ(SetLabelSize(h, 400, 240), 0);
    // Records put the row before the column: x 30, y 40 comes out as 0040 0030 just before the
    // text. The first digit is the rotation, 1 here and 2 for the ROTATED_90 text below.
    ASSERT_EQ(PrintText(h, 30, 40, "2", "Hi", ROTATED_0, 3, 4, 0), 0);
    ASSERT_EQ(PrintText(h, 50, 80, "A08", "SHIP TO", ROTATED_90, 1, 1, 0), 0);
    // The height 50 becomes 050, followed by 0020 0010 for y 20 and x 10.
    ASSERT_EQ(PrintBarcode1D(h, 10, 20, BARCODE_CODE128, ROTATED_0, "ABC", 50, 1, 2, 5), 0);
    ASSERT_EQ(PrintBarcode1D(h, 10, 100, BARCODE_EAN13, ROTATED_180, "590123412345", 60, 0, 3, 12),
              0);
    ASSERT_EQ(PrintBarcodeQR(h, 300, 20, ROTATED_0, "qr-data", 7, 'Q', 4, 2), 0);
    ASSERT_EQ(PrintBarcodePDF417(h, 20, 300, ROTATED_0, "PDF DATA", 8, 5, 3, 10, 20, 4), 0);
    ASSERT_EQ(PrintBarcodeMaxicode(h, 200, 300, "MAXI", 4, 4), 0);
    // The record carries the position 0005 0005, then the width 0390, the height 0230 and the
    // thickness 0003 twice.
    ASSERT_EQ(PrintRectangle(h, 5, 5, 390, 230, 3), 0);
    // Drawn from right to left. The P record lists its points as y then x, 0050 0100 and 0050
    // 0010, and its own position repeats the last point.
    ASSERT_EQ(PrintLine(h, 100, 50, 10, 50, 3), 0);
    // Comes out as three P records, one for each side; the third joins the corners away from the
    // origin, 0000 0010 to 0010 0000.
    ASSERT_EQ(PrintTriangle(h, 0, 0, 10, 0, 0, 10, 1), 0);
    // Only the bare name LOGO reaches the record; the drive letter and the extension are dropped.
    ASSERT_EQ(PrintStoredImage(h, 20, 200, "B:LOGO.BMP"), 0);
    ASSERT_EQ(PrintImageData(h, 100, 200, reinterpret_cast<const char*>(bmp.data()),
                             static_cast<int>(bmp.size())),
              0);
    // Called after the elements, so its two lines, #A9A08 and #B-005, stand between the image and
    // the quantity.
    ASSERT_EQ(SetEnglishFontName(h, "A08", -5), 0);
    // What the language lacks is refused and writes nothing.
    EXPECT_EQ(PrintEllipse(h, 250, 250, 60, 40, 2), LPSDK_ERR_NOT_SUPPORTED);
    EXPECT_EQ(PrintBarcodeDatamatrix(h, 300, 150, ROTATED_0, "DM", 2, 10, 10, 4),
              LPSDK_ERR_NOT_SUPPORTED);
    EXPECT_EQ(SetPrinterCodepage(h, LPSDK_CODEPAGE_UTF8), LPSDK_ERR_NOT_SUPPORTED);
    ASSERT_EQ(PrintLabel(h, 2, 1), 0);
    ASSERT_EQ(DisconnectPrinter(h), 0);

    // The picture data holds zero bytes, at which a plain C string would end. Starting from a
    // std::string makes each + append one character, zeros included.
    const std::string image =
        std::string("1Y1100102000100\r") + '\x08' + '\0' + '\x02' + '\0' + '\xFF' + '\0' + "\r\n";
    // The size 400 x 240 gives Kw0400 and c0240 ahead of the L that opens the label. The elements
    // follow in the order of the calls, and PrintLabel's first argument 2 becomes Q0002.
    const std::string expected = SOH "D\r\n" STX "N\r\n" STX "Kw0400\r\n" STX "c0240\r\n" STX
                                     "L\r\nA2\r\n"
                                     "123400000400030Hi\r\n"
                                     "2911A0800800050SHIP TO\r\n"
                                     "1E5205000200010ABC\r\n"
                                     "3fD306001000010590123412345\r\n"
                                     "1v00000002003000420"
                                     "0010QA,qr-data\r\n"
                                     "1z3B00003000020F5002004PDF DATA\r\n"
                                     "1u0000003000200MAXI\r\n"
                                     "1X1100000050005b0390023000030003\r\n"
                                     "1X1100300500010P0010001005001000050"
                                     "0010\r\n"
                                     "1X1100100000000P00100010000001000000000\r\n"
                                     "1X1100100000000P00100010010000000000000\r\n"
                                     "1X1100100100000P00100010000001000100000\r\n"
                                     "1Y1100002000020LOGO\r\n" +
                                 image +
                                 "#A9A08\r\n#B-005\r\n"
                                 "Q0002\r\nE\r\n" STX "JP000\r\n" STX "H\r\n";
    EXPECT_EQ(slurp(path), expected);
}

TEST_F(VexaLabel, RefusedArgumentsWriteNothing) {
    // Coordinates have four digits in a record, so 10000 would not fit its field.
    EXPECT_EQ(PrintText(h, 10000, 0, "1", "x", ROTATED_0, 1, 1, 0), LPSDK_ERR_INVALID_PARAMETER);
    // A line break in the data would end the text record early, and the printer would read Q0001
    // as a quantity command.
    EXPECT_EQ(PrintText(h, 0, 0, "1", "a\r\nQ0001", ROTATED_0, 1, 1, 0),
              LPSDK_ERR_INVALID_PARAMETER);
    EXPECT_EQ(PrintBarcode1D(h, 0, 0, 10, ROTATED_0, "1", 10, 0, 2, 5), LPSDK_ERR_NOT_SUPPORTED);
    EXPECT_EQ(PrintBarcodeQR(h, 0, 0, ROTATED_0, "x", -1, 'M', 4, 2), LPSDK_ERR_INVALID_PARAMETER);
    EXPECT_EQ(PrintStoredImage(h, 0, 0, "A:LONGNAME1.BMP"), LPSDK_ERR_INVALID_PARAMETER);
    // Refused although the Q field has four digits: the limit on the quantity is lower than the
    // field's width suggests.
    EXPECT_EQ(PrintLabel(h, 1000, 1), LPSDK_ERR_INVALID_PARAMETER);
    EXPECT_EQ(SetTearOffset(h, 5), LPSDK_ERR_NOT_SUPPORTED);
    EXPECT_EQ(SetPrintSpeed(h, 11), LPSDK_ERR_INVALID_PARAMETER);
    ASSERT_EQ(DisconnectPrinter(h), 0);
    EXPECT_EQ(slurp(path), "");
}

TEST_F(VexaLabel, SettingsAreSystemCommands) {
    // Speed 2 goes out as PD and density 45 as H30, each inside its own L ... X pair, so the
    // printer is back outside label mode before the next system command.
    ASSERT_EQ(SetPrintSpeed(h, 2), 0);
    ASSERT_EQ(SetPrintDensity(h, 45), 0);
    ASSERT_EQ(SetPaperMode(h, PAPER_MODE_CONTINUOUS), 0);
    // The last argument, 12, arrives as f012.
    ASSERT_EQ(SetPrintMode(h, PRINT_MODE_PEEL_OFF, 12), 0);
    ASSERT_EQ(SetPrintMethod(h, PRINT_METHOD_THERMAL_TRANSFER), 0);
    ASSERT_EQ(SetPrintDirection(h, PRINT_DIRECTION_INVERTED), 0);
    ASSERT_EQ(FeedLabel(h), 0);
    ASSERT_EQ(DisconnectPrinter(h), 0);
    EXPECT_EQ(slurp(path), STX "L\r\nPD\r\nX\r\n" STX "L\r\nH30\r\nX\r\n" STX "j48080\r\n" STX
                               "j24040\r\n" STX "j23010\r\n" STX "N\r\n" STX "f012\r\n" STX
                               "j28080\r\n" STX "u1\r\n" STX "F\r\n");
}

// ---- Over TCP ---------------------------------------------------------------------

class VexaOverTcp {
  public:
    // The fake must be listening before the connect, which holds because members are built before
    // this body runs. A constructor can't use ASSERT, so the result is kept in code for the test
    // to check.
    explicit VexaOverTcp(int n) : printer(FakeNetPrinter::loopback(n)) {
        code = ConnectPrinter(LPSDK_PORT_NET, printer.ip().c_str(), LANGUAGE_VEXA, &handle);
    }
    // The body runs before the members are destroyed, so the connection is closed while the fake
    // printer still exists.
    ~VexaOverTcp() {
        if (handle) DisconnectPrinter(handle);
    }
    FakeNetPrinter printer;
    void* handle = nullptr;
    int code = -1;
};

PrinterStatus freshStatus() {
    PrinterStatus status;
    // Filled with 0xff so that a field the library leaves unwritten shows up as a wrong value and
    // not as a believable 0. The size is set afterwards, since the fill overwrites it too.
    std::memset(&status, 0xff, sizeof status);
    status.size = sizeof status;
    return status;
}

TEST(VexaTcp, StatusInBothFramingsAndAMalformedReply) {
    const struct {
        const char* what;
        // Built with explicit lengths where the reply holds zero bytes; from a bare literal the
        // string would end at the first one.
        std::string reply;
        int code, paused, headHot, paperOut, ready;
    } cases[] = {
        {"network framing", std::string("\x01\x20\0\x04", 4), 0, 1, 1, 0, 0},
        {"line framing", std::string("\x40\0\r\n", 4), 0, 0, 0, 1, 0},
        {"all clear", std::string("\0\0\r\n", 4), 0, 0, 0, 0, 1},
        {"two bytes", "\x40\x08", LPSDK_ERR_INVALID_DATA, 0, 0, 0, 0},
    };
    // Counts up with each case, so the four connections use the numbers 140 to 143, apart from the
    // 150 and 151 of the tests below.
    int n = 140;
    for (const auto& c : cases) {
        VexaOverTcp p(n++);
        ASSERT_EQ(p.code, 0) << c.what;
        p.printer.answer(SOH "H\r\n", Reply().send(c.reply));
        PrinterStatus status = freshStatus();
        EXPECT_EQ(GetPrinterStatus(p.handle, &status), c.code) << c.what;
        EXPECT_EQ(status.is_paused, c.paused) << c.what;
        EXPECT_EQ(status.is_head_too_hot, c.headHot) << c.what;
        EXPECT_EQ(status.is_paper_out, c.paperOut) << c.what;
        EXPECT_EQ(status.is_ready_to_print, c.ready) << c.what;
    }
}

TEST(VexaTcp, InformationNameListsAndMemory) {
    VexaOverTcp p(150);
    ASSERT_EQ(p.code, 0);
    const std::string listing =
        "MODULE: RAM\r\nLOGO\r\nAVAILABLE BYTES IN MODULE: 1000\r\n"
        "MODULE: FLASH\r\nFONT1\r\nAVAILABLE BYTES IN MODULE: 2000\r\n";
    p.printer.answer("~WN00@ini,r,PrinterName\r\n", Reply().send("LP-A4\r\n"));
    p.printer.answer(STX "v\r\n", Reply().send("V2.0.1\r\n"));
    p.printer.answer(STX "#Y\r\n", Reply().send("SN9\r\n"));
    p.printer.answer(STX "WG\r\n", Reply().send(listing));
    // Both directory questions get the same listing, so the image list and the font list must each
    // contain both names.
    p.printer.answer(STX "WF\r\n", Reply().send(listing));

    const struct {
        int id;
        const char* expected;
    } info[] = {{1, "LP-A4"}, {2, "V2.0.1"}, {3, "SN9"}};
    for (const auto& c : info) {
        char buffer[128];
        // The filler makes sure the terminating zero comes from the library. The replies end in CR
        // LF, which must not appear in the result.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(GetPrinterInfo(p.handle, c.id, buffer), 0) << c.id;
        EXPECT_STREQ(buffer, c.expected) << c.id;
    }
    for (auto list : {GetImageFileNameList, GetFontFileNameList}) {
        std::string buffer(256, 'x');
        int length = static_cast<int>(buffer.size());
        int count = -1;
        EXPECT_EQ(list(p.handle, &buffer[0], &length, &count), 0);
        // Each name is followed by @, the last one too. The string keeps its 256 characters, so it
        // is cut at the library's terminator before comparing.
        EXPECT_EQ(buffer.substr(0, buffer.find('\0')), "LOGO@FONT1@");
        EXPECT_EQ(count, 2);
    }
    int first = 0;
    int second = 0;
    EXPECT_EQ(GetRemainingMemory(p.handle, &first, &second), 0);
    // The first value is the FLASH module's 2000 and the second the RAM module's 1000, the reverse
    // of their order in the listing.
    EXPECT_EQ(first, 2000);
    EXPECT_EQ(second, 1000);
}

TEST(VexaTcp, SettingsQuestionsAreRefused) {
    VexaOverTcp p(151);
    ASSERT_EQ(p.code, 0);
    // The only answer prepared here, for the last check: two letters without a line end. The three
    // refused calls before it have none and must fail as not supported, not as a communication
    // error.
    p.printer.answer("~WN00@ini,r,PrinterName\r\n", Reply().send("ok"));
    PrintParams params;
    std::memset(&params, 0, sizeof params);
    EXPECT_EQ(GetPrintParams(p.handle, &params), LPSDK_ERR_NOT_SUPPORTED);
    std::string buffer(256, 'x');
    int length = static_cast<int>(buffer.size());
    int count = 0;
    EXPECT_EQ(GetFormatFileNameList(p.handle, &buffer[0], &length, &count),
              LPSDK_ERR_NOT_SUPPORTED);
    EXPECT_EQ(SetLabelOffset(p.handle, 1, 2), LPSDK_ERR_NOT_SUPPORTED);
    char name[128];
    EXPECT_EQ(GetPrinterInfo(p.handle, 1, name), LPSDK_ERR_COMMUNICATION)
        << "a short INI reply has no model-name fall-back on the network: no name came";
}

}  // namespace
