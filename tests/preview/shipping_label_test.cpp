// The demo's shipping label composed through the public C interface in each
// language, previewed, and read back from the PNG: its barcodes by
// independent decoders, its box, line and ellipse at the pixel level. The
// same label gives the same barcode contents in every language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "PreviewSupport.h"

namespace {

using preview_test::Picture;

struct TextStyle {
    const char* font;
    int width, height;
};

// One language of the table: its font sizes (dots, or the multipliers of a
// numbered font), the byte its printer answers the media question with
// before a label, if it asks one, whether it has ellipses and Data Matrix
// symbols (a language without them refuses them with code 11), and the height
// of its page (a language that sends no label height gets the renderer's 6
// inches).
struct LanguageRow {
    const char* name;
    int language;
    TextStyle title, address, mark;
    int mediaAnswer;  // -1: no question
    bool ellipse, dataMatrix;
    int pageHeight;
};

const LanguageRow kLanguages[] = {
    {"VEXZ", LANGUAGE_VEXZ, {"0", 40, 50}, {"0", 20, 25}, {"0", 30, 30}, -1, true, true, 609},
    {"VEXE", LANGUAGE_VEXE, {"4", 2, 2}, {"3", 1, 1}, {"3", 1, 1}, -1, false, true, 6 * 203},
    {"VEXC", LANGUAGE_VEXC, {"4", 0, 2}, {"4", 0, 1}, {"4", 0, 1}, 2, false, false, 609},
    {"VEXT", LANGUAGE_VEXT, {"0", 40, 50}, {"0", 20, 25}, {"0", 30, 30}, -1, true, true, 609},
    {"VEXA", LANGUAGE_VEXA, {"2", 2, 2}, {"2", 1, 1}, {"2", 1, 1}, -1, false, false, 609},
};

const char kCode128[] = "1Z999AA10123456784";
const char kQr[] = "https://track.example/1Z999AA1";
const char kDataMatrix[] = "PKG-0001^A";

void shippingLabel(void* h, const LanguageRow& l) {
    SetLabelSize(h, 812, 609);
    PrintRectangle(h, 10, 10, 792, 589, 4);
    PrintImageFile(h, 30, 30, LPSDK_TEST_DATA_DIR "/../../examples/logo.png");
    PrintText(h, 150, 40, l.title.font, "ACME PARCEL", ROTATED_0, l.title.width, l.title.height, 0);
    PrintText(h, 150, 100, l.address.font, "SHIP TO: J. DOE, 1 MAIN ST", ROTATED_0, l.address.width,
              l.address.height, 0);
    PrintText(h, 770, 150, l.mark.font, "PRIORITY", ROTATED_90, l.mark.width, l.mark.height, 1);
    PrintLine(h, 20, 140, 740, 140, 3);
    PrintBarcode1D(h, 40, 170, BARCODE_CODE128, ROTATED_0, kCode128, 100, 1, 2, 5);
    PrintBarcodeQR(h, 40, 330, ROTATED_0, kQr, 30, 'M', 5, 2);
    PrintBarcodeDatamatrix(h, 300, 340, ROTATED_0, kDataMatrix, 10, 0, 0, 6);
    PrintEllipse(h, 520, 360, 200, 120, 4);
    PrintText(h, 560, 405, l.mark.font, "FRAGILE", ROTATED_0, l.mark.width, l.mark.height, 0);
    PrintLabel(h, 1, 2);
}

// The label's stream in the row's language.
std::string streamOf(const LanguageRow& l) {
    const std::string trace = preview_test::tempPath(std::string(l.name) + ".prn");
    std::string port = trace;
    std::string answer;
    if (l.mediaAnswer >= 0) {
        answer = preview_test::writeFile(std::string(l.name) + ".in",
                                         {static_cast<std::uint8_t>(l.mediaAnswer)});
        port += "|" + answer;
    }
    void* h = nullptr;
    if (ConnectPrinter(LPSDK_PORT_FILE, port.c_str(), l.language, &h) != 0) return "";
    shippingLabel(h, l);
    DisconnectPrinter(h);
    std::string bytes = lpsdk_test::slurp(trace);
    std::remove(trace.c_str());
    if (!answer.empty()) std::remove(answer.c_str());
    return bytes;
}

TEST(ShippingLabel, EveryLanguageDrawsTheSameLabelAndItsSymbolsScan) {
    const bool haveZbar = preview_test::haveProgram("zbarimg");
    const bool haveZxing = preview_test::haveProgram("ZXingReader");
    std::set<std::string> first;
    for (const LanguageRow& l : kLanguages) {
        SCOPED_TRACE(l.name);
        const std::string stream = streamOf(l);
        ASSERT_FALSE(stream.empty());
        const std::string png = preview_test::tempPath(std::string(l.name) + ".png");
        PreviewReport report{};
        report.size = sizeof report;
        ASSERT_EQ(lpsdk_PreviewData(l.language, stream.data(), int(stream.size()), 203, png.c_str(),
                                    &report),
                  0)
            << report.message;
        EXPECT_EQ(report.labels, 1);
        EXPECT_EQ(report.pages, 1);
        EXPECT_EQ(report.unknownCommands, 0) << report.firstUnknown;

        Picture p;
        ASSERT_TRUE(preview_test::readPng(png, p));
        ASSERT_EQ(p.width, 812);
        ASSERT_EQ(p.height, l.pageHeight);
        // VEXA counts rows up from the bottom edge: its label is this one with
        // every element's box mirrored top to bottom (the elements stay upright).
        const bool up = l.language == LANGUAGE_VEXA;
        auto blackIn = [&](int x0, int y0, int x1, int y1) {
            return up ? p.blackIn(x0, l.pageHeight - y1, x1, l.pageHeight - y0)
                      : p.blackIn(x0, y0, x1, y1);
        };
        // The frame: 4 dots wide from (10, 10); inside it white up to the logo.
        EXPECT_EQ(blackIn(10, 300, 14, 301), 4);
        EXPECT_FALSE(p.black(9, 300));
        EXPECT_FALSE(p.black(14, 300));
        EXPECT_EQ(blackIn(10, 10, 802, 14), 792 * 4);
        EXPECT_EQ(blackIn(15, 15, 30, 130), 0);
        // The logo starts at (30, 30): ink right of and below that corner only.
        const preview_test::Box logo =
            up ? preview_test::inkExtent(p, 15, l.pageHeight - 135, 140, l.pageHeight - 15)
               : preview_test::inkExtent(p, 15, 15, 140, 135);
        const int logoTop = up ? l.pageHeight - logo.y - logo.height : logo.y;
        EXPECT_GE(logo.x, 30);
        EXPECT_GE(logoTop, 30);
        EXPECT_LE(logo.x, 34);
        EXPECT_LE(logoTop, 34);
        EXPECT_GT(logo.width, 40);
        // The rule under the address: rows 140..142 from x 20 to 739.
        EXPECT_EQ(blackIn(20, 140, 740, 143), 720 * 3);
        EXPECT_EQ(blackIn(20, 139, 740, 140) + blackIn(20, 143, 740, 144), 0);
        // The ellipse's outline, 4 dots at its left and top, white inside.
        if (l.ellipse) {
            EXPECT_EQ(p.blackIn(520, 419, 524, 421), 8);
            EXPECT_FALSE(p.black(519, 420));
            EXPECT_FALSE(p.black(530, 420));
            EXPECT_EQ(p.blackIn(619, 360, 621, 364), 8);
        } else {
            EXPECT_EQ(blackIn(520, 360, 524, 480), 0);
        }

        std::set<std::string> found;
        if (haveZbar) {
            for (const std::string& line : preview_test::zbar(png)) found.insert(line);
        }
        if (haveZxing && l.dataMatrix) {
            std::string cut = preview_test::cutOut(p, 290, 330, 110, 110, "dm.png");
            std::string text = preview_test::zxing(cut, "DataMatrix");
            if (!text.empty()) found.insert("DATAMATRIX:" + text);
            std::remove(cut.c_str());
        }
        if (haveZbar) {
            EXPECT_TRUE(found.count(std::string("CODE-128:") + kCode128));
            EXPECT_TRUE(found.count(std::string("QR-Code:") + kQr));
        }
        if (haveZxing && l.dataMatrix) {
            EXPECT_TRUE(found.count(std::string("DATAMATRIX:") + kDataMatrix));
        }
        if (&l == &kLanguages[0]) {
            first = found;
        } else {
            // The same contents, but for the symbols the language lacks.
            std::set<std::string> expected = first;
            if (!l.dataMatrix) expected.erase(std::string("DATAMATRIX:") + kDataMatrix);
            EXPECT_EQ(found, expected);
        }
        std::remove(png.c_str());
    }
    if (!haveZbar || !haveZxing)
        GTEST_SKIP() << "the pixels were checked; not decoded: "
                     << (haveZbar ? "" : "zbarimg (zbar-tools) ")
                     << (haveZxing ? "" : "ZXingReader (zxing-cpp-tools) ") << "missing";
}

}  // namespace
