// A VEXZ label with every element type, composed through the public C
// interface into a file trace, compared byte for byte with the command stream
// the printer must receive.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/TraceFiles.h"
#include "LabelPrinterSDK.h"

namespace {

using lpsdk_test::blackOverWhiteBmp;
using lpsdk_test::slurp;

// One handle to a file port serves each test. The first test composes a label whose commands must
// match the trace exactly, and the second makes refused calls and expects an empty trace. Both
// disconnect before reading the file, and TearDown then deletes it.
class VexzLabel : public ::testing::Test {
  protected:
    std::string path = "/tmp/lpsdk_e2e_vexz_" + std::to_string(getpid()) + ".prn";
    void* h = nullptr;
    void SetUp() override {
        ASSERT_EQ(ConnectPrinter(LPSDK_PORT_FILE, path.c_str(), LANGUAGE_VEXZ, &h), 0);
    }
    void TearDown() override { std::remove(path.c_str()); }
};

TEST_F(VexzLabel, EveryElementTypeReachesTheFileExactly) {
    std::vector<uint8_t> bmp = blackOverWhiteBmp();
    ASSERT_EQ(SetImageBinaryMethod(h, 3, 128), 0);
    ASSERT_EQ(SetLabelSize(h, 400, 240), 0);
    // The command takes height before width, so 20, 30 is written as 30,20. The last argument, 1,
    // adds ^FR for reversed text.
    ASSERT_EQ(PrintText(h, 30, 40, "0", "Hi", ROTATED_0, 20, 30, 1), 0);
    ASSERT_EQ(PrintText(h, 50, 80, "0", "SHIP TO", ROTATED_90, 40, 50, 0), 0);
    ASSERT_EQ(PrintBarcode1D(h, 10, 20, BARCODE_CODE128, ROTATED_90, "ABC", 50, 1, 2, 5), 0);
    // The ratio is wide over narrow, 6 / 3, written with six decimals as 2.000000.
    ASSERT_EQ(PrintBarcode1D(h, 10, 100, BARCODE_CODE39, ROTATED_0, "12345", 60, 0, 3, 6), 0);
    // ^FH_ makes the underscore an escape for hex codes, so a literal underscore must become _5F
    // and a caret, which would start a command, _5E.
    ASSERT_EQ(PrintBarcodeQR(h, 300, 20, ROTATED_0, "a_b^c", 5, 'Q', 4, 2), 0);
    ASSERT_EQ(PrintBarcodeDatamatrix(h, 300, 150, ROTATED_0, "a_b^c", 5, 10, 10, 4), 0);
    ASSERT_EQ(PrintBarcodePDF417(h, 20, 300, ROTATED_0, "PDF_DATA", 8, 5, 3, 10, 20, 4), 0);
    ASSERT_EQ(PrintBarcodeMaxicode(h, 200, 300, "MAXI", 4, 4), 0);
    ASSERT_EQ(PrintRectangle(h, 5, 5, 390, 230, 3), 0);
    // A level line becomes a filled box from its left end: x = 10, width 100 - 10 = 90, height
    // equal to the thickness.
    ASSERT_EQ(PrintLine(h, 100, 50, 10, 50, 3), 0);
    // A slanted line is placed by the top left corner of its bounding box, 10,0, with R because it
    // rises to the right.
    ASSERT_EQ(PrintLine(h, 10, 100, 110, 0, 2), 0);
    ASSERT_EQ(PrintEllipse(h, 250, 250, 60, 40, 2), 0);
    ASSERT_EQ(PrintTriangle(h, 0, 0, 10, 0, 0, 10, 1), 0);
    ASSERT_EQ(PrintStoredImage(h, 20, 200, "E:LOGO.GRF"), 0);
    // Rows are compressed hex text: HF repeats F twice for the black row, FF, and a lone comma
    // stands for a row of zeros.
    ASSERT_EQ(PrintImageData(h, 100, 200, reinterpret_cast<const char*>(bmp.data()),
                             static_cast<int>(bmp.size())),
              0);
    ASSERT_EQ(SetPrinterCodepage(h, LPSDK_CODEPAGE_UTF8), 0);
    ASSERT_EQ(PrintLabel(h, 1, 2), 0);
    ASSERT_EQ(DisconnectPrinter(h), 0);

    const std::string expected =
        "^XA^PW400^LL240"
        "^A@N,30,20,0^FO30,40^FH_^FR^FDHi^FS"
        "^A@R,50,40,0^FO50,80^FH_^FDSHIP TO^FS"
        "^FO10,20^BY2,2.5^BCR,50,Y,N^FH_^FDABC^FS"
        "^FO10,100^BY3,2.000000^B3N,,60,N,N^FH_^FD12345^FS"
        "^FO300,20^BQN,2,4^FH_^FDQA,a_5Fb_5Ec^FS"
        "^FO300,150^BXN,4,200,10,10,,\\,1^FH_^FDa_5Fb_5Ec^FS"
        "^FO20,300^BY3^B7N,10,5,4,20,N^FH_^FDPDF_5FDATA^FS"
        "^FO200,300^BD4,1,1^FH_^FDMAXI^FS"
        "^FO5,5^GB390,230,3^FS"
        "^FO10,50^GB90,3,3,B,0^FS"
        "^FO10,0^GD100,100,2,B,R^FS"
        "^FO250,250^GE60,40,2,B^FS"
        "^FO0,0^GB10,1,1,B,0^FS"
        "^FO0,0^GB1,10,1,B,0^FS"
        "^FO0,0^GD10,10,1,B,R^FS"
        "^FO20,200^XGE:LOGO.GRF,1,1^FS"
        "^FO100,200^GFA,2,2,1,HF\r\n,\r\n^FS"
        "^CI28"
        "^PQ1,,2^XZ\r\n";
    EXPECT_EQ(slurp(path), expected);
}

TEST_F(VexzLabel, RefusedArgumentsWriteNothing) {
    EXPECT_EQ(PrintText(h, 32001, 0, "0", "x", ROTATED_0, 10, 10, 0), 2);
    EXPECT_EQ(SetLabelSize(h, 1, 100), 2);
    EXPECT_EQ(PrintBarcodeMaxicode(h, 0, 0, "M", 1, 7), 2);
    // An unknown barcode type gives 11 here, not the 2 used for bad arguments.
    EXPECT_EQ(PrintBarcode1D(h, 0, 0, 10, ROTATED_0, "1", 10, 0, 2, 5), 11);
    EXPECT_EQ(PrintLabel(h, 0, 1), 2);
    // A file that cannot be opened has its own code, 5.
    EXPECT_EQ(PrintImageFile(h, 0, 0, "/nonexistent/image.png"), 5);
    EXPECT_EQ(PrintTrueTypeText(h, 0, 0, "font", 10, 10, "text", ROTATED_0, 0), 11);
    ASSERT_EQ(DisconnectPrinter(h), 0);
    EXPECT_EQ(slurp(path), "");
}

}  // namespace
