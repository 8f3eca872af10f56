// Every symbol the VEXZ generator writes, turned every way, previewed and read
// back from the PNG by an independent decoder: zbarimg for 1D and QR,
// ZXingReader for Data Matrix, PDF417 and MaxiCode.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "PreviewSupport.h"

namespace {

// Sends a table of symbols through the whole chain: a callback composes one symbol, composeTrace
// captures the printer stream, lpsdk_PreviewData turns that into a PNG, and scanInk decodes the
// picture read back from it. The decoder named in a row selects the program to use and with it the
// form of the expected text. Rows whose program is not installed are passed over, and the test
// then reports itself as skipped after checking the others.
struct Case {
    const char* what;
    std::function<void(void*)> compose;  // one symbol at (60, 60)
    const char* decoder;                 // "zbar" or a ZXingReader format
    std::string expected;                // zbarimg's "TYPE:text" or ZXing's text
};

TEST(SymbolsScan, EverySymbolReadsBackInEveryRotation) {
    const bool haveZbar = preview_test::haveProgram("zbarimg");
    const bool haveZxing = preview_test::haveProgram("ZXingReader");
    if (!haveZbar && !haveZxing) GTEST_SKIP() << "neither zbarimg nor ZXingReader is installed";
    // The returned lambda copies its arguments, because it runs long after linear has returned.
    // Only the pointer of data is copied, so callers must pass text that lives on, such as the
    // literals below.
    auto linear = [](int type, int rotation, const char* data, int narrow, int wide) {
        return
            [=](void* h) { PrintBarcode1D(h, 60, 60, type, rotation, data, 80, 1, narrow, wide); };
    };
    // Expected texts can differ from the data given. EAN and UPC come back with a check digit: for
    // 590123412345 the weighted sum is 17 + 3 x 22 = 83, so 7 is added to reach 90. Codabar comes
    // back without its start and stop letters, A40156B as 40156.
    const Case cases[] = {
        {"Code 128", linear(BARCODE_CODE128, ROTATED_0, "PREVIEW-128", 2, 4), "zbar",
         "CODE-128:PREVIEW-128"},
        {"Code 128 at 90", linear(BARCODE_CODE128, ROTATED_90, "TURN90", 2, 4), "zbar",
         "CODE-128:TURN90"},
        {"Code 128 at 180", linear(BARCODE_CODE128, ROTATED_180, "TURN180", 2, 4), "zbar",
         "CODE-128:TURN180"},
        {"Code 128 at 270", linear(BARCODE_CODE128, ROTATED_270, "TURN270", 2, 4), "zbar",
         "CODE-128:TURN270"},
        {"Code 39", linear(BARCODE_CODE39, ROTATED_0, "CODE39", 2, 5), "zbar", "CODE-39:CODE39"},
        {"Code 93", linear(BARCODE_CODE93, ROTATED_90, "CODE93", 2, 4), "zbar", "CODE-93:CODE93"},
        {"EAN-13", linear(BARCODE_EAN13, ROTATED_0, "590123412345", 2, 4), "zbar",
         "EAN-13:5901234123457"},
        {"EAN-8", linear(BARCODE_EAN8, ROTATED_0, "9638507", 2, 4), "zbar", "EAN-8:96385074"},
        {"UPC-A", linear(BARCODE_UPCA, ROTATED_0, "03600029145", 2, 4), "UPCA", "036000291452"},
        {"UPC-E", linear(BARCODE_UPCE, ROTATED_0, "0123456", 2, 4), "UPCE", "01234565"},
        {"Interleaved 2 of 5", linear(BARCODE_I2OF5, ROTATED_0, "12345678", 2, 5), "zbar",
         "I2/5:12345678"},
        {"Codabar", linear(BARCODE_CODABAR, ROTATED_0, "A40156B", 2, 5), "Codabar", "40156"},
        {"QR at 90",
         [](void* h) { PrintBarcodeQR(h, 60, 60, ROTATED_90, "QR TURNED", 9, 'H', 4, 2); }, "zbar",
         "QR-Code:QR TURNED"},
        {"Data Matrix at 180",
         [](void* h) { PrintBarcodeDatamatrix(h, 60, 60, ROTATED_180, "DM-180", 6, 0, 0, 5); },
         "DataMatrix", "DM-180"},
        {"Data Matrix 16 x 48",
         [](void* h) { PrintBarcodeDatamatrix(h, 60, 60, ROTATED_0, "RECT", 4, 16, 48, 4); },
         "DataMatrix", "RECT"},
        {"PDF417",
         [](void* h) {
             // The 14 is the length of the text and has to change with it.
             PrintBarcodePDF417(h, 60, 60, ROTATED_0, "PDF417 PREVIEW", 14, 2, 2, 6, 0, 3);
         },
         "PDF417", "PDF417 PREVIEW"},
        {"PDF417 at 270",
         [](void* h) {
             PrintBarcodePDF417(h, 60, 60, ROTATED_270, "TURNED PDF", 10, 1, 2, 6, 0, 2);
         },
         "PDF417", "TURNED PDF"},
        {"MaxiCode", [](void* h) { PrintBarcodeMaxicode(h, 60, 60, "MAXICODE PREVIEW", 16, 4); },
         "MaxiCode", "MAXICODE PREVIEW"},
    };
    int decoded = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool zbar = std::string(c.decoder) == "zbar";
        // A row is passed over only when its own decoder is missing.
        if ((zbar && !haveZbar) || (!zbar && !haveZxing)) continue;
        const std::string stream = preview_test::composeTrace(LANGUAGE_VEXZ, [&](void* h) {
            SetLabelSize(h, 700, 700);
            c.compose(h);
            PrintLabel(h, 1, 1);
        });
        const std::string png = preview_test::tempPath("scan.png");
        PreviewReport report{};
        report.size = sizeof report;
        ASSERT_EQ(lpsdk_PreviewData(LANGUAGE_VEXZ, stream.data(), int(stream.size()), 203,
                                    png.c_str(), &report),
                  0)
            << report.message;
        // A return of 0 is not enough here; the report must carry no message either.
        EXPECT_STREQ(report.message, "");
        preview_test::Picture p;
        ASSERT_TRUE(preview_test::readPng(png, p));
        // The symbol starts at its origin: its turned box lies right of and below (60, 60).
        EXPECT_EQ(p.blackIn(0, 0, 700, 60) + p.blackIn(0, 0, 60, 700), 0);
        // The check above would also pass on a blank page, so ink is required here.
        EXPECT_GT(p.blackIn(60, 60, 700, 700), 0);
        EXPECT_EQ(preview_test::scanInk(p, c.decoder), c.expected);
        ++decoded;
        std::remove(png.c_str());
    }
    // At least one program is present, or the test would have ended at the top, so exactly one is
    // missing here and the message can name it.
    if (!haveZbar || !haveZxing)
        GTEST_SKIP() << decoded << " symbols decoded; " << (haveZbar ? "ZXingReader" : "zbarimg")
                     << " is not installed";
}

}  // namespace
