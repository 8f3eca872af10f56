// Every symbol the VEXC and VEXA generators write, in the rotations each
// language has, previewed and read back from the PNG by an independent
// decoder: zbarimg for 1D and QR, ZXingReader for the others.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "PreviewSupport.h"
#include "TraceCompose.h"

namespace {

// One row is one label with one symbol. The compose function runs between SetLabelSize and
// PrintLabel, and the form of the expected text depends on the decoder: zbar puts the symbol's
// type and a colon in front, ZXingReader gives the text alone.
struct Case {
    const char* what;
    int language;
    std::function<void(void*)> compose;  // one symbol about (300, 300)
    const char* decoder;                 // "zbar" or a ZXingReader format
    std::string expected;                // zbarimg's "TYPE:text" or ZXing's text
};

class VexcVexaSymbols : public lpsdk_test::TraceCompose {};

// Each case goes the whole way: composed through the C interface, taken as bytes from the trace,
// drawn to a PNG by lpsdk_PreviewData, read back and handed to the decoder. An error in the
// generator, the interpreter or the drawing therefore ends in a wrong or missing text.
TEST_F(VexcVexaSymbols, EverySymbolReadsBack) {
    const bool haveZbar = preview_test::haveProgram("zbarimg");
    const bool haveZxing = preview_test::haveProgram("ZXingReader");
    if (!haveZbar && !haveZxing) GTEST_SKIP() << "neither zbarimg nor ZXingReader is installed";
    // Makes the compose function for a 1D symbol, 80 dots high with its readable line. The capture
    // is by value because the function runs long after linear has returned. For data only the
    // pointer is copied, which holds because the rows pass string literals.
    auto linear = [](int type, int rotation, const char* data, int narrow, int wide) {
        return [=](void* h) {
            PrintBarcode1D(h, 300, 300, type, rotation, data, 80, 1, narrow, wide);
        };
    };
    const int C = LANGUAGE_VEXC, A = LANGUAGE_VEXA;
    // Where expected is longer than the data, the added digit is the check digit: 590123412345
    // gets a 7, 9638507 a 4, 03600029145 a 2 and 0123456 a 5. Codabar is the other way round: the
    // start and stop letters A and B are not part of the decoded text. The number after a QR,
    // PDF417 or MaxiCode text is its length and must follow the text.
    const Case cases[] = {
        {"VEXC Code 128", C, linear(BARCODE_CODE128, ROTATED_0, "VEXC-128", 2, 4), "zbar",
         "CODE-128:VEXC-128"},
        {"VEXC Code 128 at 90", C, linear(BARCODE_CODE128, ROTATED_90, "TURN90", 2, 4), "zbar",
         "CODE-128:TURN90"},
        {"VEXC Code 39", C, linear(BARCODE_CODE39, ROTATED_0, "CODE39", 2, 5), "zbar",
         "CODE-39:CODE39"},
        {"VEXC Code 93", C, linear(BARCODE_CODE93, ROTATED_90, "CODE93", 2, 4), "zbar",
         "CODE-93:CODE93"},
        {"VEXC EAN-13", C, linear(BARCODE_EAN13, ROTATED_0, "590123412345", 2, 4), "zbar",
         "EAN-13:5901234123457"},
        {"VEXC EAN-8", C, linear(BARCODE_EAN8, ROTATED_0, "9638507", 2, 4), "zbar",
         "EAN-8:96385074"},
        {"VEXC UPC-A", C, linear(BARCODE_UPCA, ROTATED_0, "03600029145", 2, 4), "UPCA",
         "036000291452"},
        {"VEXC UPC-E", C, linear(BARCODE_UPCE, ROTATED_0, "0123456", 2, 4), "UPCE", "01234565"},
        {"VEXC Interleaved 2 of 5", C, linear(BARCODE_I2OF5, ROTATED_0, "12345678", 2, 5), "zbar",
         "I2/5:12345678"},
        {"VEXC Codabar", C, linear(BARCODE_CODABAR, ROTATED_0, "A40156B", 2, 5), "Codabar",
         "40156"},
        {"VEXC QR at 90", C,
         [](void* h) { PrintBarcodeQR(h, 300, 300, ROTATED_90, "VEXC QR", 7, 'H', 4, 2); }, "zbar",
         "QR-Code:VEXC QR"},
        {"VEXA Code 128 at 180", A, linear(BARCODE_CODE128, ROTATED_180, "TURN180", 2, 4), "zbar",
         "CODE-128:TURN180"},
        {"VEXA Code 39 at 270", A, linear(BARCODE_CODE39, ROTATED_270, "TURN270", 2, 5), "zbar",
         "CODE-39:TURN270"},
        {"VEXA Code 93", A, linear(BARCODE_CODE93, ROTATED_0, "CODE93", 2, 4), "zbar",
         "CODE-93:CODE93"},
        {"VEXA EAN-13", A, linear(BARCODE_EAN13, ROTATED_90, "590123412345", 2, 4), "zbar",
         "EAN-13:5901234123457"},
        {"VEXA EAN-8", A, linear(BARCODE_EAN8, ROTATED_0, "9638507", 2, 4), "zbar",
         "EAN-8:96385074"},
        {"VEXA UPC-A", A, linear(BARCODE_UPCA, ROTATED_0, "03600029145", 2, 4), "UPCA",
         "036000291452"},
        {"VEXA UPC-E", A, linear(BARCODE_UPCE, ROTATED_0, "0123456", 2, 4), "UPCE", "01234565"},
        {"VEXA Interleaved 2 of 5", A, linear(BARCODE_I2OF5, ROTATED_0, "12345678", 2, 5), "zbar",
         "I2/5:12345678"},
        {"VEXA Codabar", A, linear(BARCODE_CODABAR, ROTATED_0, "A40156B", 2, 5), "Codabar",
         "40156"},
        {"VEXA QR", A,
         [](void* h) { PrintBarcodeQR(h, 300, 300, ROTATED_0, "VEXA QR", 7, 'M', 5, 2); }, "zbar",
         "QR-Code:VEXA QR"},
        {"VEXA PDF417", A,
         [](void* h) {
             // The 11 is the length of the data, and the last argument asks for 3 columns.
             PrintBarcodePDF417(h, 300, 300, ROTATED_0, "VEXA PDF417", 11, 2, 2, 6, 0, 3);
         },
         "PDF417", "VEXA PDF417"},
        {"VEXA MaxiCode", A,
         [](void* h) { PrintBarcodeMaxicode(h, 300, 300, "VEXA MAXICODE", 13, 4); }, "MaxiCode",
         "VEXA MAXICODE"},
    };
    int decoded = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool zbar = std::string(c.decoder) == "zbar";
        // A case is passed over only when its own decoder is missing, so one installed program
        // still checks its share of the table.
        if ((zbar && !haveZbar) || (!zbar && !haveZxing)) continue;
        // VEXC asks the printer about its media before it prints a label, so its cases need an
        // answer byte ready on the input.
        connect(c.language, c.language == LANGUAGE_VEXC ? std::string(1, '\x02') : "");
        // The symbols start at (300, 300), so a label of 700 x 700 dots leaves room around them
        // whichever way they are turned.
        SetLabelSize(h, 700, 700);
        c.compose(h);
        ASSERT_EQ(PrintLabel(h, 1, 1), 0);
        const std::string bytes = stream();
        const std::string png = preview_test::tempPath("scan.png");
        PreviewReport report{};
        // The size is filled in before the call, after the braces have zeroed the rest of the
        // report.
        report.size = sizeof report;
        ASSERT_EQ(lpsdk_PreviewData(c.language, bytes.data(), int(bytes.size()), 203, png.c_str(),
                                    &report),
                  0)
            << report.message;
        EXPECT_STREQ(report.message, "");
        // A command that the interpreter did not know could still leave a readable symbol, so this
        // is checked apart from the decoding.
        EXPECT_EQ(report.unknownCommands, 0) << report.firstUnknown;
        preview_test::Picture p;
        ASSERT_TRUE(preview_test::readPng(png, p));
        EXPECT_EQ(preview_test::scanInk(p, c.decoder), c.expected);
        ++decoded;
        std::remove(png.c_str());
    }
    // Both programs missing has been dealt with at the top, so exactly one is missing here and the
    // message names it. The test then counts as skipped rather than passed, though a check that
    // failed in the loop still makes it fail.
    if (!haveZbar || !haveZxing)
        GTEST_SKIP() << decoded << " symbols decoded; " << (haveZbar ? "ZXingReader" : "zbarimg")
                     << " is not installed";
}

}  // namespace
