// A VEXT label with every element type, composed through the public C
// interface into a file trace and compared byte for byte with the command
// stream the printer must receive; then queries over TCP against a scripted
// network printer on loopback.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "../support/FakeNetPrinter.h"
#include "LabelPrinterSDK.h"

using lpsdk_test::FakeNetPrinter;
using lpsdk_test::Reply;

namespace {

// The file tests compose a label or a run of refused calls, disconnect, and compare the whole
// trace read back through slurp. The TCP tests load request and reply pairs into the fake printer
// before calling the SDK, then check the decoded fields or the bytes that arrived. Elements,
// settings and direct commands share one stream in call order, so moving a call in a test means
// moving its expected line too.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class VextLabel : public ::testing::Test {
  protected:
    std::string path = "/tmp/lpsdk_e2e_vext_" + std::to_string(getpid()) + ".prn";
    void* h = nullptr;
    void SetUp() override {
        ASSERT_EQ(ConnectPrinter(LPSDK_PORT_FILE, path.c_str(), LANGUAGE_VEXT, &h), 0);
    }
    void TearDown() override { std::remove(path.c_str()); }
};

TEST_F(VextLabel, EveryElementTypeReachesTheFileExactly) {
    ASSERT_EQ(SetImageBinaryMethod(h, 3, 128), 0);
    ASSERT_EQ(SetLabelSize(h, 400, 240), 0);
    ASSERT_EQ(PrintText(h, 10, 20, "3", "ABC", ROTATED_90, 1, 2, 0), 0);
    // Interleaved 2 of 5 encodes digits in pairs and this data has three. The trace expects type
    // 25C with the digits unchanged.
    ASSERT_EQ(PrintBarcode1D(h, 5, 6, BARCODE_I2OF5, ROTATED_0, "123", 50, 1, 2, 4), 0);
    ASSERT_EQ(PrintBarcodeQR(h, 300, 20, ROTATED_0, "a,b", 3, 'q', 4, 2), 0);
    ASSERT_EQ(PrintBarcodeDatamatrix(h, 0, 0, ROTATED_0, "DM", 2, 0, 0, 4), 0);
    ASSERT_EQ(PrintBarcodePDF417(h, 20, 30, ROTATED_0, "PDF", 3, 5, 3, 10, 20, 4), 0);
    // Width and height become the opposite corner: 10 + 100 = 110 and 20 + 50 = 70.
    ASSERT_EQ(PrintRectangle(h, 10, 20, 100, 50, 3), 0);
    // The ends keep the order given, even though the first lies to the right of the second.
    ASSERT_EQ(PrintLine(h, 100, 50, 10, 60, 3), 0);
    ASSERT_EQ(PrintEllipse(h, 250, 150, 60, 40, 2), 0);
    ASSERT_EQ(PrintTriangle(h, 0, 0, 10, 0, 0, 10, 1), 0);
    // The extension in the name selects the command, here PUTPCX. A name without one is refused in
    // the next test.
    ASSERT_EQ(PrintStoredImage(h, 20, 200, "E:LOGO.PCX"), 0);
    // Ten pixels need 2 bytes per row, so the three rows take 6 bytes and the last 6 bits of each
    // row are padding. In the third row, aa 80 is ten alternating pixels followed by that padding.
    ASSERT_EQ(PrintImageFile(h, 100, 200, LPSDK_TEST_DATA_DIR "/printer/pattern_10x3.png"), 0);
    ASSERT_EQ(SetPrinterCodepage(h, LPSDK_CODEPAGE_UTF8), 0);
    ASSERT_EQ(PrintLabel(h, 1, 2), 0);
    // The calls from here on come after the print and add their own lines behind PRINT, without
    // needing another PrintLabel.
    ASSERT_EQ(SetPrintSpeed(h, 4), 0);
    ASSERT_EQ(SetPaperMode(h, PAPER_MODE_BLACK_MARK), 0);
    ASSERT_EQ(SetPrintMode(h, PRINT_MODE_CUTTER, 0), 0);
    ASSERT_EQ(SetTearOffset(h, -3), 0);
    // The cast is there because the C interface takes a non-const char pointer.
    ASSERT_EQ(DeletePrinterFile(h, const_cast<char*>("LOGO")), 0);
    ASSERT_EQ(FeedLabel(h), 0);
    ASSERT_EQ(CutPaper(h), 0);
    ASSERT_EQ(DisconnectPrinter(h), 0);

    // The image bytes contain NULs, so they are added with an explicit length of 6. No line break
    // follows them: CODEPAGE begins directly after the last image byte.
    const std::string expected =
        std::string(
            "SIZE 400 dot,240 dot\r\n"
            "TEXT 10,20,\"3\",90,1,2,0,\"ABC\"\r\n"
            "BARCODE 5,6,\"25C\",50,1,0,2,4,\"123\"\r\n"
            "QRCODE 300,20,M,4,A,0,M2,\"a,b\"\r\n"  // 'q' falls back to 'M'
            "DMATRIX 0,0,0,0,X4,R0,0,0\"DM\"\r\n"
            "PDF417 20,30,9999,9999,0,E5,W3,H10,R20,C4,\"PDF\"\r\n"
            "BOX 10,20,110,70,3\r\n"
            "DIAGONAL 100,50,10,60,3\r\n"
            "ELLIPSE 250,150,60,40,2\r\n"
            "DIAGONAL 0,0,10,0,1\r\nDIAGONAL 0,0,0,10,1\r\nDIAGONAL 10,0,0,10,1\r\n"
            "PUTPCX 20,200,\"E:LOGO.PCX\"\r\n"
            "BITMAP 100,200,2,3,1,") +
        std::string("\xf8\x00\x00\x00\xaa\x80", 6) +
        "CODEPAGE UTF-8\r\n"
        "PRINT 1,2\r\n"
        "SPEED 4\r\n"
        "BLINE 2 mm,0\r\n"
        "SET CUTTER BATCH\r\n"
        "OFFSET -3 dot\r\n"
        "KILL \"LOGO\"\r\n"
        "\x1b!F\r\n"
        "CUT\r\n";
    EXPECT_EQ(slurp(path), expected);
}

TEST_F(VextLabel, RefusedArgumentsWriteNothing) {
    EXPECT_EQ(PrintText(h, 32001, 0, "0", "x", ROTATED_0, 10, 10, 0), 2);
    EXPECT_EQ(PrintText(h, 0, 0, "0", "say \"hi\"", ROTATED_0, 10, 10, 0), 2);
    // The text would otherwise close its line and put CLS on a line of its own as a command.
    EXPECT_EQ(PrintText(h, 0, 0, "0", "line\r\nCLS", ROTATED_0, 10, 10, 0), 2);
    EXPECT_EQ(PrintBarcode1D(h, 0, 0, BARCODE_CODE39, ROTATED_0, "", 10, 0, 2, 5), 2);
    EXPECT_EQ(PrintBarcodeQR(h, 0, 0, ROTATED_0, "abc", -1, 'M', 4, 2), 2);
    // Differs from the accepted call in the label test by its last argument alone, 41 instead of
    // 4. The next call keeps the 4 and fails on the unequal pair 10, 12.
    EXPECT_EQ(PrintBarcodeDatamatrix(h, 0, 0, ROTATED_0, "DM", 2, 0, 0, 41), 2);
    EXPECT_EQ(PrintBarcodeDatamatrix(h, 0, 0, ROTATED_0, "DM", 2, 10, 12, 4), 2);
    // Code 11 means the language has no such element; the label offset at the end of this list
    // gets the same answer.
    EXPECT_EQ(PrintBarcodeMaxicode(h, 0, 0, "M", 1, 2), 11);
    EXPECT_EQ(PrintStoredImage(h, 0, 0, "LOGO"), 2);
    EXPECT_EQ(SetPrinterCodepage(h, 437), 2);
    EXPECT_EQ(SetPaperMode(h, 4), 2);
    EXPECT_EQ(SetPrintDirection(h, 3), 2);
    EXPECT_EQ(PrintLabel(h, 0, 1), 2);
    EXPECT_EQ(SetLabelOffset(h, 1, 1), 11);
    ASSERT_EQ(DisconnectPrinter(h), 0);
    EXPECT_EQ(slurp(path), "");
}

// ---- Over TCP ----------------------------------------------------------------------

class VextOverTcp : public ::testing::Test {
  protected:
    FakeNetPrinter printer{FakeNetPrinter::loopback(161)};
    void* h = nullptr;
    void SetUp() override {
        ASSERT_EQ(ConnectPrinter(LPSDK_PORT_NET, printer.ip().c_str(), LANGUAGE_VEXT, &h), 0);
        // The initialisers are positional, so reordering the fields of TimeoutParams would change
        // what these values set without a compile error.
        TimeoutParams t{300, 3000, 0, 0};
        ASSERT_EQ(SetPortTimeout(h, &t), 0);
    }
    void TearDown() override {
        if (h) DisconnectPrinter(h);
    }
};

TEST_F(VextOverTcp, AnswersStatusInformationAndLists) {
    // A status frame is 0x02, four characters and 0x03. Two of the four differ from '@', P and A,
    // and they account for the busy and paper-out flags.
    printer.answer("\x1b!S\r\n", Reply().send("\x02P@@A\x03"));
    printer.answer("~WN00@ini,r,PrinterName~\r\n", Reply().send("MODEL 4\r\n"));
    printer.answer("~WN01@version~\r\n", Reply().send("V9.1\r\n"));
    // Entries are separated by carriage returns and the list ends with 0x1a. The image list keeps
    // A.BMP and D.PCX. The font is left out, and so is c.pcx, because the extension is matched in
    // upper case.
    printer.answer("~!F\r\n", Reply().send("A.BMP\rB.TTF\rc.pcx\rD.PCX\r\x1a"));
    // Values are in kilobytes and are found by label, not position: FLASH comes second in the
    // reply but is returned first, as 4096 * 1024 bytes.
    printer.answer("~!A\r\n", Reply().send("DRAM:256\rFLASH:4096\r"));
    printer.answer("~WN00@eep,r,0x0f,0,15~\r\n", Reply().send("00007F"));

    PrinterStatus status{};
    status.size = sizeof status;
    ASSERT_EQ(GetPrinterStatus(h, &status), 0);
    EXPECT_EQ(status.is_printer_busy, 1);
    EXPECT_EQ(status.is_paper_out, 1);
    EXPECT_EQ(status.is_ready_to_print, 0);

    char text[128] = {0};
    ASSERT_EQ(GetPrinterInfo(h, 1, text), 0);
    EXPECT_STREQ(text, "MODEL 4");
    ASSERT_EQ(GetPrinterInfo(h, 2, text), 0);
    EXPECT_STREQ(text, "V9.1");

    char names[1040] = {0};
    int length = sizeof names;
    int count = 0;
    ASSERT_EQ(GetImageFileNameList(h, names, &length, &count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(names, "A.BMP@D.PCX@");

    int first = 0, second = 0;
    ASSERT_EQ(GetRemainingMemory(h, &first, &second), 0);
    EXPECT_EQ(first, 4096 * 1024);
    EXPECT_EQ(second, 256 * 1024);
}

TEST_F(VextOverTcp, ReadsTheSettingsFromTheSharedRegisters) {
    // Values are hexadecimal text. Requests must match the SDK's spelling exactly: 1C and 0x1C are
    // separate entries with different answers, one for the paper mode and one for the length
    // lookup.
    const struct {
        const char* request;
        const char* value;
    } registers[] = {
        {"~WN00@eep,r,0x0f,0,15~\r\n", "00007F"},  // 127 mm/s: 5 inches per second
        {"~WN00@eep,r,12,0,7~\r\n", "00000F"},     // density 15
        {"~WN00@eep,r,1C,0,2~\r\n", "000002"},     // gap
        {"~WN00@eep,r,0x0D,0,1~\r\n", "000001"},   // thermal transfer
        {"~WN00@eep,r,0x1C,4,7~\r\n", "000001"},   // tear off
        {"~WN00@eep,r,0x18,0,7~\r\n", "000008"},   // 203 dpi
        {"~WN00@eep,r,0x2B,0,2~\r\n", "000001"},   // gap sensor
        {"~WN00@eep,r,0x48,0,1~\r\n", "000001"},   // inverted
        {"~WN00@eep,r,0x1C,0,2~\r\n", "000001"},   // then the length of register 0x1B
        {"~WN00@eep,r,0x1B,0,15~\r\n", "000258"},  // 600 dots
        {"~WN00@eep,r,0x0C,0,15~\r\n", "000010"},  // horizontal offset -16
        {"~WN00@eep,r,0x01,8,15~\r\n", "000083"},  // vertical offset -3
        {"~WN00@eep,r,0x01,0,7~\r\n", "000085"},   // tear offset -5
    };
    // All answers must be in place before GetPrintParams, which sends these requests during the
    // one call.
    for (const auto& r : registers) printer.answer(r.request, Reply().send(r.value));
    PrintParams params{};
    ASSERT_EQ(GetPrintParams(h, &params), 0);
    EXPECT_EQ(params.printSpeed, 5);
    EXPECT_EQ(params.printDensity, 15);
    EXPECT_EQ(params.paperMode, PAPER_MODE_GAP);
    EXPECT_EQ(params.printMethod, PRINT_METHOD_THERMAL_TRANSFER);
    EXPECT_EQ(params.printMode, PRINT_MODE_TEAR_OFF);
    EXPECT_EQ(params.resolution, 203);
    EXPECT_EQ(params.sensorMode, SENSOR_MODE_GAP);
    EXPECT_EQ(params.printDirection, PRINT_DIRECTION_INVERTED);
    // 0x258 = 2 * 256 + 5 * 16 + 8 = 600.
    EXPECT_EQ(params.labelLength, 600);
    // The register holds 0x10 = 16 and the offset is reported with the opposite sign.
    EXPECT_EQ(params.horizontalOffset, -16);
    // Sign and magnitude, not two's complement: in 0x83 the top bit means negative and the rest is
    // 3. The tear offset 0x85 is read the same way as -5.
    EXPECT_EQ(params.verticalOffset, -3);
    EXPECT_EQ(params.tearOffset, -5);
}

TEST_F(VextOverTcp, RefusesASettingWithoutCommandBeforeSending) {
    EXPECT_EQ(SetPaperMode(h, 4), 2);
    EXPECT_EQ(SetPrintSpeed(h, 3), 0);
    // "SPEED 3\r\n" is 9 bytes. Comparing everything received also shows that the refused paper
    // mode sent nothing ahead of it.
    ASSERT_TRUE(printer.waitForBytes(9));
    EXPECT_EQ(printer.received(), "SPEED 3\r\n");
}

TEST_F(VextOverTcp, ReportsAStatusReplyOfAnotherFormAsInvalidData) {
    // Four characters follow 0x02 but the closing 0x03 is absent, so the reply is rejected
    // although each character is the neutral '@'.
    printer.answer("\x1b!S\r\n", Reply().send("\x02@@@@"));
    PrinterStatus status{};
    status.size = sizeof status;
    EXPECT_EQ(GetPrinterStatus(h, &status), 17);
    EXPECT_EQ(status.is_ready_to_print, 0);
}

}  // namespace
