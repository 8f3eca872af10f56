// A VEXC printer through the public C interface alone: a label with every
// element the language has, composed into a file trace whose input file
// answers the paper-mode questions and printed twice, compared byte for byte;
// then the queries over TCP against a fake printer on loopback.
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
#include "LabelPrinterSDK.h"

namespace {

using lpsdk_test::FakeNetPrinter;
using lpsdk_test::Reply;

// Two fixtures exercise the language through one printer handle. VexcLabel stages the printer's
// replies in a file, composes a label, disconnects and reads the output file back for an exact
// comparison. VexcOverTcp scripts the fake printer's answers first, then makes the calls and
// checks the parsed results or the bytes that arrived. Successful SDK calls return 0, so ASSERT_EQ
// ends a test early when a later step would depend on a failed call.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    // Least significant byte first, as BMP headers require: put32(b, 18, 8) writes 08 00 00 00 at
    // offsets 18 to 21. The caller must have sized the buffer to at least at + 4.
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// An uncompressed 24-bit BMP, 8 x 2 pixels, stored bottom-up: the top row
// black, the bottom row white.
std::vector<uint8_t> blackOverWhiteBmp() {
    // 8 pixels of 3 bytes make 24, already a multiple of four, so the rows need no padding. A
    // width that breaks this would also need the padding added here.
    const uint32_t rowBytes = 24;
    std::vector<uint8_t> b(54 + rowBytes * 2, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<uint32_t>(b.size()));
    // Pixel data starts after the 14-byte file header and the 40-byte info header.
    put32(b, 10, 54);
    put32(b, 14, 40);
    put32(b, 18, 8);
    // A positive height is what marks the rows as stored bottom-up.
    put32(b, 22, 2);
    b[26] = 1;
    b[28] = 24;
    put32(b, 34, rowBytes * 2);
    // Fills the first stored row, which is the bottom one, with white. The top row keeps the zeros
    // from the constructor and is therefore black.
    for (uint32_t i = 0; i < rowBytes; ++i) b[54 + i] = 0xFF;
    return b;
}

class VexcLabel : public ::testing::Test {
  protected:
    // The process id keeps test processes that run at the same time from sharing a trace. Tests
    // within one process reuse the name, which is why TearDown removes both files.
    std::string out = "/tmp/lpsdk_e2e_vexc_" + std::to_string(getpid()) + ".prn";
    std::string in = "/tmp/lpsdk_e2e_vexc_" + std::to_string(getpid()) + ".in";
    void* h = nullptr;
    void connect(const std::string& replies) {
        // The temporary stream is flushed and closed at the end of this statement, so the replies
        // are on disk before ConnectPrinter is given the "out|in" pair.
        std::ofstream(in, std::ios::binary) << replies;
        ASSERT_EQ(ConnectPrinter(LPSDK_PORT_FILE, (out + "|" + in).c_str(), LANGUAGE_VEXC, &h), 0);
    }
    void TearDown() override {
        std::remove(out.c_str());
        std::remove(in.c_str());
    }
};

TEST_F(VexcLabel, EveryElementTypeReachesTheFileExactly) {
    // Gap media at the first print, continuous at the second.
    connect(std::string("\x02\x00", 2));
    std::vector<uint8_t> bmp = blackOverWhiteBmp();
    ASSERT_EQ(SetImageBinaryMethod(h, 3, 128), 0);
    ASSERT_EQ(SetLabelSize(h, 400, 240), 0);
    ASSERT_EQ(PrintText(h, 30, 40, "4", "SHIP TO", ROTATED_0, 1, 2, 0), 0);
    // The size argument 9 comes out as 0 in the TEXT270 line, whereas the 2 in the call above is
    // written unchanged.
    ASSERT_EQ(PrintText(h, 50, 80, "7", "Hi", ROTATED_270, 1, 9, 0), 0);
    // The ratio field comes from the wide and narrow widths: 5 / 2 = 2.5 is written as 2, while 7
    // / 3 = 2.33 in the next call is written as 23.
    ASSERT_EQ(PrintBarcode1D(h, 10, 20, BARCODE_CODE128, ROTATED_90, "ABC", 50, 1, 2, 5), 0);
    ASSERT_EQ(PrintBarcode1D(h, 10, 100, BARCODE_EAN13, ROTATED_0, "12345", 60, 0, 3, 7), 0);
    ASSERT_EQ(PrintBarcodeQR(h, 300, 20, ROTATED_0, "QR DATA", 0, 'Q', 4, 2), 0);
    // BOX takes opposite corners, so width and height are added to the origin: 5 + 390 = 395 and 5
    // + 230 = 235.
    ASSERT_EQ(PrintRectangle(h, 5, 5, 390, 230, 3), 0);
    ASSERT_EQ(PrintLine(h, 100, 50, 10, 50, 3), 0);
    ASSERT_EQ(PrintTriangle(h, 0, 0, 10, 0, 0, 10, 1), 0);
    ASSERT_EQ(PrintImageData(h, 100, 200, reinterpret_cast<const char*>(bmp.data()),
                             static_cast<int>(bmp.size())),
              0);
    // Set after the elements, yet the 12 appears in the header line ahead of them, because the
    // header is put together when the label is printed.
    ASSERT_EQ(SetLabelOffset(h, 12, 0), 0);
    ASSERT_EQ(PrintLabel(h, 2, 1), 0);
    // Printing does not clear the label: the same elements go out again with no further calls,
    // under a new header with count 1 and after a new paper-mode question.
    ASSERT_EQ(PrintLabel(h, 1, 1), 0);
    ASSERT_EQ(DisconnectPrinter(h), 0);

    const std::string question = "\x1B\x6A\x12";
    const std::string lines =
        "IN-DOTS\r\nPW 400\r\nPH 240\r\n"
        "TEXT 4 2 30 40 SHIP TO\r\n"
        "TEXT270 7 0 50 80 Hi\r\n"
        "BT 7 0 5\r\nVBARCODE 128 2 2 50 10 20 ABC\r\n"
        "BT OFF\r\nBARCODE EAN13 3 23 60 10 100 12345\r\n"
        "B QR 300 20 M 2 U 4\r\nQA,QR DATA\r\nENDQR\r\n"
        "BOX 5 5 395 235 3\r\n"
        "LINE 100 50 10 50 3\r\n"
        "LINE 0 0 10 0 1\r\nLINE 0 0 0 10 1\r\nLINE 10 0 0 10 1\r\n"
        "CG 1 2 100 200 \xFF";
    // The second image row is a zero byte. It is appended separately because converting a literal
    // to std::string stops at the first NUL.
    const std::string image = lines + std::string(1, '\0') + "\r\n";
    const std::string expected = question + "! 12 200 200 240 2\r\n" + image + "FORM\r\nPRINT\r\n" +
                                 question + "! 12 200 200 240 1\r\n" + image + "PRINT\r\n";
    EXPECT_EQ(slurp(out), expected);
}

TEST_F(VexcLabel, RefusalsWriteNothing) {
    connect("");
    ASSERT_EQ(SetLabelSize(h, 400, 240), 0);
    EXPECT_EQ(PrintBarcodePDF417(h, 0, 0, ROTATED_0, "A", 1, 1, 2, 6, 3, 3), 11);
    EXPECT_EQ(PrintEllipse(h, 0, 0, 5, 5, 1), 11);
    EXPECT_EQ(PrintBarcode1D(h, 0, 0, BARCODE_CODE39, ROTATED_180, "1", 10, 0, 2, 5), 2);
    // A line break inside the text would end the TEXT line and let the rest be read as a PRINT
    // command, so the call is refused.
    EXPECT_EQ(PrintText(h, 0, 0, "4", "A\r\nPRINT", ROTATED_0, 1, 1, 0), 2);
    EXPECT_EQ(SetPrintSpeed(h, 4), 11);
    EXPECT_EQ(CutPaper(h), 11);
    // No answer to the paper-mode question: nothing but the question leaves.
    EXPECT_EQ(PrintLabel(h, 1, 1), 3);
    ASSERT_EQ(DisconnectPrinter(h), 0);
    EXPECT_EQ(slurp(out), "\x1B\x6A\x12");
}

// ---- Over TCP ------------------------------------------------------------------------

class VexcOverTcp : public ::testing::Test {
  protected:
    // As a member, the fake printer exists before SetUp connects and outlives the disconnect in
    // TearDown.
    FakeNetPrinter printer{FakeNetPrinter::loopback(60)};
    void* h = nullptr;
    void SetUp() override {
        ASSERT_EQ(ConnectPrinter(LPSDK_PORT_NET, printer.ip().c_str(), LANGUAGE_VEXC, &h), 0);
    }
    void TearDown() override {
        if (h) DisconnectPrinter(h);
    }
};

TEST_F(VexcOverTcp, StatusInformationListingsAndMemory) {
    // 0x24 has two bits set and 0x40 has one. Together they account for the three fault flags
    // expected below, and any fault rules out ready-to-print.
    printer.answer("\x10\x04\x02", Reply().send("\x24"));
    printer.answer("\x10\x04\x03", Reply().send("\x40"));
    printer.answer("\x1D\x49\x43", Reply().send("LP-4 model\r\n"));
    // The listing arrives in two pieces with a pause between them. The font entry is in the second
    // piece, so a reader that stopped after the first would miss it.
    printer.answer("! U1 DIR\r\n", Reply()
                                       .send("Directory E:\r\n LOGO.PCX 1024\r\n")
                                       .pause(30)
                                       .send("FONT.TTF 2048\r\n 1000 Bytes Free\r\n"));
    printer.answer("memory.flash_free", Reply().send("\"65536\""));
    printer.answer("memory.ram_free", Reply().send("\"4096\""));

    PrinterStatus status;
    // Filling with 0xff makes the zero expectations meaningful, since a flag the call left
    // untouched would not read 0. The size has to be set afterwards because the fill overwrites
    // it.
    std::memset(&status, 0xff, sizeof status);
    status.size = sizeof status;
    ASSERT_EQ(GetPrinterStatus(h, &status), 0);
    EXPECT_EQ(status.is_head_opened, 1);
    EXPECT_EQ(status.is_paper_out, 1);
    EXPECT_EQ(status.is_head_too_hot, 1);
    EXPECT_EQ(status.is_printer_busy, 0);
    EXPECT_EQ(status.is_cutter_error, 0);
    EXPECT_EQ(status.is_ready_to_print, 0);

    char name[128] = {0};
    ASSERT_EQ(GetPrinterInfo(h, 1, name), 0);
    EXPECT_STREQ(name, "LP-4 model");

    char list[600];
    // The length is the buffer's capacity on entry and the used length on return, so it must be
    // reset before the second list call.
    int length = sizeof list;
    int count = 0;
    ASSERT_EQ(GetImageFileNameList(h, list, &length, &count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(std::string(list, static_cast<size_t>(length)), "LOGO.PCX@");
    length = sizeof list;
    ASSERT_EQ(GetFontFileNameList(h, list, &length, &count), 0);
    EXPECT_EQ(std::string(list, static_cast<size_t>(length)), "FONT.TTF@");

    int flash = 0, ram = 0;
    ASSERT_EQ(GetRemainingMemory(h, &flash, &ram), 0);
    EXPECT_EQ(flash, 65536);
    EXPECT_EQ(ram, 4096);
}

TEST_F(VexcOverTcp, PrintAsksForTheMediaAndSendsTheLabelInOneWrite) {
    // Built by count because the literal "\0" would convert to an empty string, and the printer
    // would then send no answer.
    printer.answer("\x1B\x6A\x12", Reply().send(std::string(1, '\0')));
    ASSERT_EQ(SetLabelSize(h, 200, 100), 0);
    ASSERT_EQ(PrintLine(h, 1, 2, 3, 4, 1), 0);
    ASSERT_EQ(PrintLabel(h, 1, 1), 0);
    const std::string expected =
        "\x1B\x6A\x12! 0 200 200 100 1\r\nIN-DOTS\r\nPW 200\r\nPH 100\r\nLINE 1 2 3 4 1\r\n"
        "PRINT\r\n";
    // The fake printer receives on its own time, so the test waits for the full length before
    // comparing.
    ASSERT_TRUE(printer.waitForBytes(expected.size()));
    EXPECT_EQ(printer.received(), expected);
}

TEST_F(VexcOverTcp, AStatusReplyOfAnotherFormIsInvalidData) {
    printer.answer("\x10\x04\x02", Reply().send("garbage"));
    PrinterStatus status;
    std::memset(&status, 0, sizeof status);
    status.size = sizeof status;
    EXPECT_EQ(GetPrinterStatus(h, &status), 17);
    EXPECT_EQ(status.is_ready_to_print, 0);
}

}  // namespace
