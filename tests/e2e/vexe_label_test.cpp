// A VEXE printer through the public C interface alone: a label with every
// element the language has, written into a file trace and compared byte for
// byte; and the queries over TCP against a fake network printer on loopback.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "../support/FakeNetPrinter.h"
#include "../support/TraceFiles.h"
#include "LabelPrinterSDK.h"

namespace {

using lpsdk_test::blackOverWhiteBmp;
using lpsdk_test::FakeNetPrinter;
using lpsdk_test::Reply;
using lpsdk_test::slurp;

// VexeLabel writes one label, or a series of refused calls, to a file and compares the whole file.
// VexeOverTcp runs queries and a label over one connection and compares the parsed results and the
// complete request stream. In both, SetUp opens the handle that the test body uses. The file tests
// disconnect themselves before reading the trace, while the TCP fixture disconnects in TearDown.
class VexeLabel : public ::testing::Test {
  protected:
    std::string path = "/tmp/lpsdk_e2e_vexe_" + std::to_string(getpid()) + ".prn";
    void* h = nullptr;
    void SetUp() override {
        ASSERT_EQ(ConnectPrinter(LPSDK_PORT_FILE, path.c_str(), LANGUAGE_VEXE, &h), 0);
    }
    void TearDown() override { std::remove(path.c_str()); }
};

TEST_F(VexeLabel, EveryElementReachesTheFileExactly) {
    std::vector<uint8_t> bmp = blackOverWhiteBmp();
    ASSERT_EQ(SetImageBinaryMethod(h, 3, 128), 0);
    ASSERT_EQ(SetLabelSize(h, 400, 240), 0);
    // The last argument, 1, selects the R field for reversed text. The next call passes 0 and gets
    // N, and its 90 degree rotation is written as 1.
    ASSERT_EQ(PrintText(h, 10, 20, "3", "AB", ROTATED_0, 2, 3, 1), 0);
    ASSERT_EQ(PrintText(h, 50, 80, "2", "SHIP, TO", ROTATED_90, 1, 1, 0), 0);
    // The twelve digits go out exactly as given, with no check digit added. The height, 80, is
    // passed before the two bar widths but written after them.
    ASSERT_EQ(PrintBarcode1D(h, 30, 40, BARCODE_EAN13, ROTATED_90, "400638133393", 80, 0, 2, 4), 0);
    ASSERT_EQ(PrintBarcode1D(h, 10, 100, BARCODE_CODE39, ROTATED_0, "12345", 60, 1, 3, 6), 0);
    // The lower-case 'q' is written as level M and the final 3 as m2. The version argument 5
    // leaves no trace in the command. The comma and backslash stay unescaped inside the quotes.
    ASSERT_EQ(PrintBarcodeQR(h, 300, 20, ROTATED_0, "a,b\\c", 5, 'q', 4, 3), 0);
    ASSERT_EQ(PrintBarcodeDatamatrix(h, 300, 150, ROTATED_0, "DM-1", 4, 0, 0, 5), 0);
    // The 270 degree rotation becomes o3. The 5 after the data length does not appear in the
    // command, while 3, 10, 20 and 4 become x, y, r and l.
    ASSERT_EQ(PrintBarcodePDF417(h, 20, 300, ROTATED_270, "PDF DATA", 8, 5, 3, 10, 20, 4), 0);
    ASSERT_EQ(PrintBarcodeMaxicode(h, 200, 300, "MAXI", 4, 4), 0);
    // The line is thicker than the box is high, so 60 is cut to 50. The top and bottom bars then
    // coincide at 100 x 50, and the side bars are 50 x 50 at x = 10 and x = 10 + 100 - 50 = 60.
    ASSERT_EQ(PrintRectangle(h, 10, 10, 100, 50, 60), 0);
    // The ends are swapped so that the one with the smaller x comes first: 100,40 before 300,5.
    // The slanted side of the triangle below is turned round in the same way.
    ASSERT_EQ(PrintLine(h, 300, 5, 100, 40, 2), 0);
    ASSERT_EQ(PrintTriangle(h, 0, 0, 10, 0, 0, 10, 1), 0);
    ASSERT_EQ(PrintStoredImage(h, 20, 200, "LOGO"), 0);
    ASSERT_EQ(PrintImageData(h, 100, 200, reinterpret_cast<const char*>(bmp.data()),
                             static_cast<int>(bmp.size())),
              0);
    // The code page command lands after the elements because commands keep the order of the calls.
    ASSERT_EQ(SetPrinterCodepage(h, LPSDK_CODEPAGE_WIN1252), 0);
    ASSERT_EQ(PrintLabel(h, 1, 2), 0);
    ASSERT_EQ(DisconnectPrinter(h), 0);

    // The image's FF byte ends this literal and its zero byte is added by count, since a NUL
    // inside the literal would cut the string short.
    const std::string expected = std::string(
                                     "q400\r\n"
                                     "A10,20,0,3,2,3,R,\"AB\"\r\n"
                                     "A50,80,1,2,1,1,N,\"SHIP, TO\"\r\n"
                                     "B30,40,1,E30,2,4,80,N,\"400638133393\"\r\n"
                                     "B10,100,0,3,3,6,60,B,\"12345\"\r\n"
                                     "b300,20,Q,m2,s4,eM,iA,\"a,b\\c\"\r\n"
                                     "b300,150,D,h5,\"DM-1\"\r\n"
                                     "b20,300,P,999,999,f0,x3,y10,r20,l4,o3,\"PDF DATA\"\r\n"
                                     "b200,300,M,m4,\"MAXI\"\r\n"
                                     "LO10,10,100,50\r\n"
                                     "LO10,10,100,50\r\n"
                                     "LO10,10,50,50\r\n"
                                     "LO60,10,50,50\r\n"
                                     "LS100,40,2,300,5\r\n"
                                     "LS0,0,1,10,0\r\n"
                                     "LS0,0,1,0,10\r\n"
                                     "LS0,10,1,10,0\r\n"
                                     "GG20,200,\"LOGO\"\r\n"
                                     "GW100,200,1,2,\xFF") +
                                 std::string(1, '\0') +
                                 "\r\n"
                                 "I8,A,001\r\n"
                                 "P1,2\r\n";
    EXPECT_EQ(slurp(path), expected);
}

TEST_F(VexeLabel, RefusedArgumentsWriteNothing) {
    EXPECT_EQ(PrintText(h, 0, 0, "0", "say \"hi\"", ROTATED_0, 1, 1, 0), 2);
    // Without the refusal, the line break would end the barcode command and P1,1 would be read as
    // a print command of its own.
    EXPECT_EQ(PrintBarcode1D(h, 0, 0, BARCODE_CODE128, ROTATED_0, "A\r\nP1,1", 10, 0, 2, 4), 2);
    // A quote would close the name field early, so it is refused here as it is in text.
    EXPECT_EQ(PrintStoredImage(h, 0, 0, "LO\"GO"), 2);
    // The pair 0, 0 is accepted in the label test above, while the unequal pair 10, 12 is refused.
    EXPECT_EQ(PrintBarcodeDatamatrix(h, 0, 0, ROTATED_0, "D", 1, 10, 12, 5), 2);
    EXPECT_EQ(PrintBarcodeMaxicode(h, 0, 0, "M", 1, 5), 2);
    EXPECT_EQ(PrintBarcode1D(h, 0, 0, 10, ROTATED_0, "1", 10, 0, 2, 5), 2);
    // Code 11 marks an element the language lacks, as opposed to 2 for a bad argument.
    EXPECT_EQ(PrintEllipse(h, 1, 1, 10, 10, 1), 11);
    EXPECT_EQ(SetPrinterCodepage(h, LPSDK_CODEPAGE_UTF8), 2);
    EXPECT_EQ(SetPaperMode(h, 9), 2);
    EXPECT_EQ(SetPrintDirection(h, 9), 2);
    EXPECT_EQ(SetPrintMethod(h, 9), 2);
    EXPECT_EQ(SetLabelSize(h, 1, 100), 2);
    ASSERT_EQ(DisconnectPrinter(h), 0);
    EXPECT_EQ(slurp(path), "");
}

class VexeOverTcp : public ::testing::Test {
  protected:
    FakeNetPrinter printer{FakeNetPrinter::loopback(153)};
    void* h = nullptr;
    void SetUp() override {
        ASSERT_EQ(ConnectPrinter(LPSDK_PORT_NET, printer.ip().c_str(), LANGUAGE_VEXE, &h), 0);
        TimeoutParams t{};
        // The current timeouts are read first so that only the read timeout changes and the other
        // fields keep their values.
        ASSERT_EQ(GetPortTimeout(h, &t), 0);
        t.read_timeout = 300;
        ASSERT_EQ(SetPortTimeout(h, &t), 0);
    }
    void TearDown() override {
        if (h) DisconnectPrinter(h);
    }
};

TEST_F(VexeOverTcp, QueriesAndALabel) {
    // A single code, 07, has to raise two flags, paper out and ribbon out.
    printer.answer("^ee\r\n", Reply().send("07\r\n"));
    // The third field is the memory in kilobytes: 256 * 1024 = 262144 bytes.
    printer.answer("UM\r\n", Reply().send("UM1,2.5,256,X\r\n"));
    // The scripted text is just the end of the request; the full form is checked in
    // expectedRequests below.
    printer.answer("PrinterName~\r\n", Reply().send("MODEL-X\r\n"));
    // The first line gives the number of entries. Each later line is cut at its first comma,
    // leaving LOGO and STAMP.
    printer.answer("UG\r\n", Reply().send("2\r\nLOGO,PCX,120\r\nSTAMP,PCX,80\r\n"));

    PrinterStatus status{};
    status.size = sizeof status;
    ASSERT_EQ(GetPrinterStatus(h, &status), 0);
    EXPECT_EQ(status.is_paper_out, 1);
    EXPECT_EQ(status.is_ribbon_out, 1);
    EXPECT_EQ(status.is_ready_to_print, 0);

    // The second value starts at 1 so that the 0 expected below proves the call wrote it.
    int first = 0, second = 1;
    ASSERT_EQ(GetRemainingMemory(h, &first, &second), 0);
    EXPECT_EQ(first, 256 * 1024);
    EXPECT_EQ(second, 0);

    char name[260] = {};
    ASSERT_EQ(GetPrinterInfo(h, 1, name), 0);
    EXPECT_STREQ(name, "MODEL-X");

    char names[1024] = {};
    int length = sizeof names, count = 0;
    ASSERT_EQ(GetImageFileNameList(h, names, &length, &count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(names, "LOGO@STAMP@");

    // A setting outside the table is refused here too, before the line sees it.
    EXPECT_EQ(SetPaperMode(h, 0), 2);
    ASSERT_EQ(SetLabelSize(h, 400, 240), 0);
    ASSERT_EQ(PrintText(h, 1, 2, "1", "NET", ROTATED_0, 1, 1, 0), 0);
    ASSERT_EQ(PrintLabel(h, 1, 1), 0);
    const std::string label = "q400\r\nA1,2,0,1,1,1,N,\"NET\"\r\nP1,1\r\n";
    // Nothing stands between the UG request and the label, which also shows that the refused paper
    // mode sent no bytes. The order must follow the calls above.
    std::string expectedRequests = "^ee\r\nUM\r\n~WN00@ini,r,PrinterName~\r\nUG\r\n" + label;
    ASSERT_TRUE(printer.waitForBytes(expectedRequests.size()));
    EXPECT_EQ(printer.received(), expectedRequests);
}

// A reply of another form is invalid data, never a ready printer.
TEST_F(VexeOverTcp, AStatusReplyOfAnotherFormIsInvalidData) {
    printer.answer("^ee\r\n", Reply().send("READY\r\n"));
    PrinterStatus status{};
    status.size = sizeof status;
    EXPECT_EQ(GetPrinterStatus(h, &status), 17);
    EXPECT_EQ(status.is_ready_to_print, 0);
}

}  // namespace
