// Every symbol the VEXE and VEXT generators write, in the rotations the
// languages have, previewed and read back from the PNG by an independent
// decoder: zbarimg for 1D and QR, ZXingReader for the others.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "PreviewSupport.h"

namespace {

// Runs a table of symbols through the whole chain for each language: compose a trace, preview it
// to a PNG, cut out the ink and hand it to an external decoder. Each case carries its own drawing
// function, the decoder that reads it and the text that decoder should give. A case whose decoder
// is not installed is passed over, and the test then ends as skipped instead of passed.
struct Case {
    const char* what;
    std::function<void(void*)> compose;  // one symbol at (350, 350)
    const char* decoder;                 // "zbar" or a ZXingReader format
    std::string expected;                // zbarimg's "TYPE:text" or ZXing's text
    bool vext;                           // VEXT has the symbol too (VEXE has them all)
};

TEST(LineSymbolsScan, EverySymbolReadsBackInBothLanguages) {
    const bool haveZbar = preview_test::haveProgram("zbarimg");
    const bool haveZxing = preview_test::haveProgram("ZXingReader");
    if (!haveZbar && !haveZxing) GTEST_SKIP() << "neither zbarimg nor ZXingReader is installed";
    // Makes the drawing function of a 1D case; position, the 80 and the 1 are the same for all of
    // them. The inner lambda copies its values because it runs long after this call has returned.
    // The text is copied as a pointer, so it must be a literal or something else that lives as
    // long as the table.
    auto linear = [](int type, int rotation, const char* data, int narrow, int wide) {
        return [=](void* h) {
            PrintBarcode1D(h, 350, 350, type, rotation, data, 80, 1, narrow, wide);
        };
    };
    // Expected texts can differ from the input. EAN and UPC gain their check digit: 590123412345
    // reads back as 5901234123457, and 03600029145 as 036000291452. Codabar loses its start and
    // stop letters, so A40156B reads as 40156.
    const Case cases[] = {
        {"Code 128", linear(BARCODE_CODE128, ROTATED_0, "LINE-128", 2, 4), "zbar",
         "CODE-128:LINE-128", true},
        {"Code 128 at 90", linear(BARCODE_CODE128, ROTATED_90, "TURN90", 2, 4), "zbar",
         "CODE-128:TURN90", true},
        {"Code 128 at 180", linear(BARCODE_CODE128, ROTATED_180, "TURN180", 2, 4), "zbar",
         "CODE-128:TURN180", true},
        {"Code 128 at 270", linear(BARCODE_CODE128, ROTATED_270, "TURN270", 2, 4), "zbar",
         "CODE-128:TURN270", true},
        {"Code 39", linear(BARCODE_CODE39, ROTATED_0, "CODE39", 2, 5), "zbar", "CODE-39:CODE39",
         true},
        {"Code 93", linear(BARCODE_CODE93, ROTATED_90, "CODE93", 2, 4), "zbar", "CODE-93:CODE93",
         true},
        {"EAN-13", linear(BARCODE_EAN13, ROTATED_0, "590123412345", 2, 4), "zbar",
         "EAN-13:5901234123457", true},
        {"EAN-8", linear(BARCODE_EAN8, ROTATED_0, "9638507", 2, 4), "zbar", "EAN-8:96385074", true},
        {"UPC-A", linear(BARCODE_UPCA, ROTATED_0, "03600029145", 2, 4), "UPCA", "036000291452",
         true},
        {"UPC-E", linear(BARCODE_UPCE, ROTATED_0, "0123456", 2, 4), "UPCE", "01234565", true},
        {"Interleaved 2 of 5", linear(BARCODE_I2OF5, ROTATED_0, "12345678", 2, 5), "zbar",
         "I2/5:12345678", true},
        {"Codabar", linear(BARCODE_CODABAR, ROTATED_0, "A40156B", 2, 5), "Codabar", "40156", true},
        {"QR", [](void* h) { PrintBarcodeQR(h, 350, 350, ROTATED_90, "QR LINE", 7, 'H', 4, 2); },
         "zbar", "QR-Code:QR LINE", true},
        {"Data Matrix",
         [](void* h) { PrintBarcodeDatamatrix(h, 350, 350, ROTATED_180, "DM-LINE", 7, 0, 0, 5); },
         "DataMatrix", "DM-LINE", true},
        {"Data Matrix 16 x 48",
         [](void* h) { PrintBarcodeDatamatrix(h, 350, 350, ROTATED_0, "RECT", 4, 16, 48, 4); },
         "DataMatrix", "RECT", true},
        {"PDF417",
         [](void* h) {
             // The 11 equals the number of characters in the text, as do the counts in the other
             // 2D cases; change both together.
             PrintBarcodePDF417(h, 350, 350, ROTATED_0, "PDF417 LINE", 11, 2, 2, 6, 0, 3);
         },
         "PDF417", "PDF417 LINE", true},
        {"PDF417 at 270",
         [](void* h) {
             PrintBarcodePDF417(h, 350, 350, ROTATED_270, "TURNED PDF", 10, 1, 2, 6, 0, 2);
         },
         "PDF417", "TURNED PDF", true},
        {"MaxiCode", [](void* h) { PrintBarcodeMaxicode(h, 350, 350, "MAXICODE LINE", 13, 4); },
         "MaxiCode", "MAXICODE LINE", false},
    };
    // Counts the cases that reached a decoder, for the skip message. With both programs it would
    // be 18 for VEXE and 17 for VEXT; with zbarimg alone it is 10 in each, 20 together.
    int decoded = 0;
    for (int language : {LANGUAGE_VEXE, LANGUAGE_VEXT}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(language == LANGUAGE_VEXE ? "VEXE " : "VEXT ") + c.what);
            const bool zbar = std::string(c.decoder) == "zbar";
            if ((zbar && !haveZbar) || (!zbar && !haveZxing)) continue;
            if (language == LANGUAGE_VEXT && !c.vext) continue;
            const std::string stream = preview_test::composeTrace(language, [&](void* h) {
                // The symbol's anchor is the centre of a 700 x 700 label, which leaves 350 dots on
                // every side whichever way a rotation extends it.
                SetLabelSize(h, 700, 700);
                c.compose(h);
                PrintLabel(h, 1, 1);
            });
            const std::string png = preview_test::tempPath("line-scan.png");
            PreviewReport report{};
            report.size = sizeof report;
            ASSERT_EQ(lpsdk_PreviewData(language, stream.data(), int(stream.size()), 203,
                                        png.c_str(), &report),
                      0)
                << report.message;
            EXPECT_STREQ(report.message, "");
            // The interpreter must know every command the generator wrote; a symbol could still
            // scan while some other command was ignored.
            EXPECT_EQ(report.unknownCommands, 0) << report.firstUnknown;
            preview_test::Picture p;
            ASSERT_TRUE(preview_test::readPng(png, p));
            // The cut is taken around all ink of the page, so a case must print nothing besides
            // its symbol. A blank page yields an empty text and fails here.
            EXPECT_EQ(preview_test::scanInk(p, c.decoder), c.expected);
            ++decoded;
            std::remove(png.c_str());
        }
    }
    // A partial run is reported as skipped, with the missing program named. Mismatches recorded
    // above still make the test fail.
    if (!haveZbar || !haveZxing)
        GTEST_SKIP() << decoded << " symbols decoded; " << (haveZbar ? "ZXingReader" : "zbarimg")
                     << " is not installed";
}

}  // namespace
