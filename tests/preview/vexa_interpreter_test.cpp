// The VEXA interpreter reads what the SDK writes: labels composed through the
// public C interface into a file trace, images stored and recalled, several
// labels, and hostile streams.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TraceCompose.h"

// Compares the Document that interpretVEXA builds with expected values, from two kinds of input.
// The VexaInterpreter tests call the public C functions on the fixture's handle `h`, which needs
// connect() first, and pass what was written, read back through stream(), to interpret(). The
// VexaStream tests skip the SDK and pass handwritten bytes, which lets them reach damaged records,
// other resolutions and labels without an end. Rows in the stream count up from the bottom edge
// while y in the Document counts down from the top, so the expected y values are converted.
#define SOH "\x01"
// Kept as a literal of its own so that it can be pasted before the command text. Written in one
// literal, the hex escape would swallow a following hex digit: "\x02c100000" would take in the c
// and all the digits, and "\x01D" would become the single byte 0x1D.
#define STX "\x02"

namespace {

using namespace ORLN::preview;
using lpsdk_test::blackOverWhiteBmp;
using lpsdk_test::element;
using lpsdk_test::interpret;
using lpsdk_test::monoPcx;

// Adds a BMP file on disk to the trace fixture, for the calls that take an image by path.
class VexaInterpreter : public lpsdk_test::TraceCompose {
  protected:
    // The process id keeps test processes running at the same time in one directory from
    // overwriting each other's file.
    std::string image = "lpsdk_preview_" + std::to_string(getpid()) + ".bmp";
    // Runs after a failed ASSERT too, so the BMP does not stay behind. The override hides the base
    // version, which therefore has to be called by hand.
    void TearDown() override {
        std::remove(image.c_str());
        TraceCompose::TearDown();
    }
};

// Expected element indexes follow the order of the calls: 0 and 1 are texts, 2 to 6 barcodes, 7
// the box, 8 the line, 9 to 11 the sides of the triangle, 12 and 13 the images. Adding or moving a
// print call shifts every index after it.
TEST_F(VexaInterpreter, EveryElementOfTheLanguageWithItsPositionSizeAndData) {
    std::vector<uint8_t> bmp = blackOverWhiteBmp();
    std::ofstream(image, std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    connect(LANGUAGE_VEXA);
    ASSERT_EQ(SetImageBinaryMethod(h, 3, 128), 0);
    // Has to come before the recall by the same name below, since the interpreter can only draw an
    // image that the stream has already stored.
    ASSERT_EQ(DownloadImage(h, image.c_str(), "B:LOGO.BMP", 3, 128), 0);
    ASSERT_EQ(SetLabelSize(h, 400, 240), 0);
    ASSERT_EQ(PrintText(h, 30, 40, "2", "Hi", ROTATED_0, 3, 4, 0), 0);
    ASSERT_EQ(PrintText(h, 50, 80, "A08", "SHIP TO", ROTATED_90, 1, 1, 0), 0);
    ASSERT_EQ(PrintBarcode1D(h, 10, 20, BARCODE_CODE128, ROTATED_0, "ABC", 50, 1, 2, 5), 0);
    ASSERT_EQ(PrintBarcode1D(h, 10, 100, BARCODE_EAN13, ROTATED_180, "590123412345", 60, 0, 3, 12),
              0);
    // The number after the data is its length in bytes, here 7, and 8 for "PDF DATA" below; change
    // both together. The comma inside the data must survive, although the QR record also uses a
    // comma as a separator.
    ASSERT_EQ(PrintBarcodeQR(h, 300, 20, ROTATED_270, "qr,data", 7, 'Q', 4, 2), 0);
    ASSERT_EQ(PrintBarcodePDF417(h, 20, 300, ROTATED_0, "PDF DATA", 8, 5, 3, 10, 20, 4), 0);
    ASSERT_EQ(PrintBarcodeMaxicode(h, 200, 300, "MAXI", 4, 4), 0);
    ASSERT_EQ(PrintRectangle(h, 5, 5, 390, 230, 3), 0);
    ASSERT_EQ(PrintLine(h, 100, 50, 10, 60, 3), 0);
    ASSERT_EQ(PrintTriangle(h, 0, 0, 10, 0, 0, 10, 1), 0);
    ASSERT_EQ(PrintStoredImage(h, 20, 200, "B:LOGO.BMP"), 0);
    // The SDK call succeeds although nothing was stored under this name. The miss shows only when
    // the stream is interpreted, as one unknown command and no element.
    ASSERT_EQ(PrintStoredImage(h, 40, 200, "A:NONE.BMP"), 0);
    ASSERT_EQ(PrintImageData(h, 100, 200, reinterpret_cast<const char*>(bmp.data()),
                             static_cast<int>(bmp.size())),
              0);
    ASSERT_EQ(SetEnglishFontName(h, "A08", -5), 0);
    ASSERT_EQ(PrintLabel(h, 2, 1), 0);
    // A second label of its own size, printed twice by two prints.
    ASSERT_EQ(SetLabelSize(h, 300, 100), 0);
    ASSERT_EQ(PrintText(h, 1, 2, "0", "TWO", ROTATED_0, 1, 1, 0), 0);
    ASSERT_EQ(PrintLabel(h, 1, 1), 0);
    // Nothing is composed between the two prints, so this one repeats the same text with its own
    // copy count.
    ASSERT_EQ(PrintLabel(h, 3, 1), 0);

    Document doc = interpret(interpretVEXA, stream());
    EXPECT_EQ(doc.error, StreamError::None) << doc.errorText;
    // The recall of an image the stream never stored, named.
    EXPECT_EQ(doc.unknownCount, 1u);
    // Row 0200 and column 0040 end the 15-byte header; the name follows without its drive and
    // extension.
    EXPECT_EQ(doc.firstUnknown, "1Y1100002000040NONE");
    ASSERT_EQ(doc.labels.size(), 3u);
    const Label& l = doc.labels[0];
    EXPECT_EQ(l.width, 400);
    EXPECT_EQ(l.height, 240);
    EXPECT_EQ(l.copies, 2);
    ASSERT_EQ(l.elements.size(), 14u);

    // Rows count up from the bottom edge of the 240-dot label: an element
    // stands on its row, its top `height` dots above it.
    auto top = [](int row, int height) { return 240 - row - height; };
    const TextElement& small = element<TextElement>(l, 0);
    EXPECT_EQ(small.x, 30);
    // 240 - 40 - 72 = 128: the row is the bottom of the text, so its full height of 4 x 18 dots
    // comes off as well.
    EXPECT_EQ(small.y, top(40, 72));
    EXPECT_EQ(small.font, "2");
    EXPECT_EQ(small.cellWidth, 36);   // font 2, three times as wide
    EXPECT_EQ(small.cellHeight, 72);  // and four times as high
    EXPECT_EQ(small.rotation, Rotation::R0);
    EXPECT_EQ(small.text, "Hi");
    const TextElement& named = element<TextElement>(l, 1);
    EXPECT_EQ(named.font, "A08");
    // A point is 1/72 inch: 8 * 203 / 72 = 22.6, rounded to 23.
    EXPECT_EQ(named.cellHeight, 23);  // 8 points at 203 dpi
    EXPECT_EQ(named.rotation, Rotation::R90);
    EXPECT_EQ(named.text, "SHIP TO");

    const BarcodeElement& code128 = element<BarcodeElement>(l, 2);
    EXPECT_EQ(code128.type, Symbology::Code128);
    EXPECT_EQ(code128.x, 10);
    EXPECT_EQ(code128.y, top(20, 0));  // symbols stand on their row's point
    // Tells that y is the bottom of the symbol, not its top as for the other elements; that is why
    // `top` gets height 0 for symbols.
    EXPECT_TRUE(code128.bottomOrigin);
    EXPECT_EQ(code128.height, 50);
    EXPECT_EQ(code128.narrow, 2);
    EXPECT_EQ(code128.wide, 5);
    EXPECT_TRUE(code128.readable);
    EXPECT_EQ(code128.data, "ABC");
    const BarcodeElement& ean = element<BarcodeElement>(l, 3);
    EXPECT_EQ(ean.type, Symbology::Ean13);
    EXPECT_EQ(ean.rotation, Rotation::R180);
    EXPECT_EQ(ean.wide, 12);
    EXPECT_FALSE(ean.readable);
    // The 12 digits come back as they were passed, with no check digit added.
    EXPECT_EQ(ean.data, "590123412345");
    const BarcodeElement& qr = element<BarcodeElement>(l, 4);
    EXPECT_EQ(qr.type, Symbology::Qr);
    EXPECT_EQ(qr.rotation, Rotation::R270);
    EXPECT_EQ(qr.x, 300);
    EXPECT_EQ(qr.module, 4);
    // Level Q, the third of L, M, Q, H when counted from 0.
    EXPECT_EQ(qr.ecc, 2);
    EXPECT_EQ(qr.mode, 2);
    EXPECT_EQ(qr.data, "qr,data");
    const BarcodeElement& pdf = element<BarcodeElement>(l, 5);
    EXPECT_EQ(pdf.type, Symbology::Pdf417);
    EXPECT_EQ(pdf.x, 20);
    // 240 - 300 = -60: row 300 lies above the 240-dot label, and the element is kept with its
    // negative y instead of being clipped or refused.
    EXPECT_EQ(pdf.y, top(300, 0));
    EXPECT_EQ(pdf.narrow, 3);
    EXPECT_EQ(pdf.rowHeight, 10);
    EXPECT_EQ(pdf.ecc, 5);
    EXPECT_EQ(pdf.rows, 20);
    EXPECT_EQ(pdf.columns, 4);
    EXPECT_EQ(pdf.data, "PDF DATA");
    const BarcodeElement& maxi = element<BarcodeElement>(l, 6);
    EXPECT_EQ(maxi.type, Symbology::MaxiCode);
    EXPECT_EQ(maxi.x, 200);
    EXPECT_EQ(maxi.data, "MAXI");
    const BoxElement& box = element<BoxElement>(l, 7);
    EXPECT_EQ(box.x, 5);
    EXPECT_EQ(box.y, top(5, 230));
    EXPECT_EQ(box.width, 390);
    EXPECT_EQ(box.height, 230);
    EXPECT_EQ(box.thickness, 3);
    // Lines are written from their left end; one nearer horizontal grows up
    // from its rows, the upright one right from its column.
    const int lines[4][6] = {
        {10, 60, 100, 50, 3, 3}, {0, 0, 10, 0, 1, 1}, {0, 0, 0, 10, 1, 0}, {0, 10, 10, 0, 1, 1}};
    // Each row of `lines` holds x1, row 1, x2, row 2, the thickness and the height the line adds
    // above its rows. PrintLine went from (100, 50) to (10, 60), so its ends come back swapped: y1
    // = 240 - 60 - 3 = 177 and y2 = 240 - 50 - 3 = 187. The upright side of the triangle adds no
    // height, hence its final 0.
    for (std::size_t i = 0; i < 4; ++i) {
        const LineElement& line = element<LineElement>(l, 8 + i);
        EXPECT_EQ(line.x1, lines[i][0]);
        EXPECT_EQ(line.y1, top(lines[i][1], lines[i][5]));
        EXPECT_EQ(line.x2, lines[i][2]);
        EXPECT_EQ(line.y2, top(lines[i][3], lines[i][5]));
        EXPECT_EQ(line.thickness, lines[i][4]);
    }
    // The stored image and the picture record decode to the same bits.
    for (std::size_t i : {12, 13}) {
        const GraphicElement& g = element<GraphicElement>(l, i);
        EXPECT_EQ(g.x, i == 12 ? 20 : 100);
        EXPECT_EQ(g.y, top(200, 2));
        EXPECT_EQ(g.width, 8);
        EXPECT_EQ(g.height, 2);
        // Eight dots fit one byte per row: a black row over a white one.
        EXPECT_EQ(g.bits, (std::vector<uint8_t>{0xFF, 0x00}));
    }
    for (std::size_t i : {1, 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(doc.labels[i].width, 300);
        EXPECT_EQ(doc.labels[i].copies, i == 1 ? 1 : 3);
        ASSERT_EQ(doc.labels[i].elements.size(), 1u);
        EXPECT_EQ(element<TextElement>(doc.labels[i], 0).text, "TWO");
    }
}

// Only PrintLabel may yield a label here; feeding, calibrating, cutting and the self-check page
// must be recognised without adding one.
TEST_F(VexaInterpreter, SettingsAndRequestsAroundALabelAreKnownAndDrawNothing) {
    connect(LANGUAGE_VEXA);
    ASSERT_EQ(SetPrintSpeed(h, 2), 0);
    ASSERT_EQ(SetPrintDensity(h, 45), 0);
    ASSERT_EQ(SetPaperMode(h, PAPER_MODE_CONTINUOUS), 0);
    ASSERT_EQ(SetPrintMode(h, PRINT_MODE_PEEL_OFF, 12), 0);
    ASSERT_EQ(SetPrintMethod(h, PRINT_METHOD_THERMAL_TRANSFER), 0);
    ASSERT_EQ(SetPrintDirection(h, PRINT_DIRECTION_INVERTED), 0);
    ASSERT_EQ(FeedLabel(h), 0);
    ASSERT_EQ(CalibrateLabel(h), 0);
    ASSERT_EQ(CutPaper(h), 0);
    ASSERT_EQ(PrintSelfCheckingPage(h), 0);
    char file[] = "LOGO";
    ASSERT_EQ(DeletePrinterFile(h, file), 0);
    ASSERT_EQ(SetLabelSize(h, 200, 100), 0);
    ASSERT_EQ(PrintLine(h, 1, 2, 3, 4, 1), 0);
    ASSERT_EQ(PrintLabel(h, 1, 1), 0);
    Document doc = interpret(interpretVEXA, stream());
    EXPECT_EQ(doc.error, StreamError::None) << doc.errorText;
    EXPECT_EQ(doc.unknownCount, 0u) << doc.firstUnknown;
    ASSERT_EQ(doc.labels.size(), 1u);
    EXPECT_EQ(doc.labels[0].elements.size(), 1u);
}

TEST(VexaStream, FontCellsFollowTheResolution) {
    // Font 2 at three times its width and twice its height; a font named by
    // three characters ending in a point size (8 points).
    const std::string stream = STX
        "L\r\n1232000"
        "00100010Hi\r\n1911A08"
        "00100010Hi\r\nE\r\n";
    // The multiplier is applied before rounding: at 300 dpi, 12 * 3 * 300 / 203 = 53.2 gives 53,
    // while rounding the single cell to 18 first would give 54. The named font follows its point
    // size: 8 * 300 / 72 = 33.3 gives 33.
    const struct {
        int dpi, width, height, namedHeight;
    } cases[] = {{203, 36, 36, 23}, {300, 53, 53, 33}, {600, 106, 106, 67}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        Document doc = interpret(interpretVEXA, stream, c.dpi);
        ASSERT_EQ(doc.labels.size(), 1u);
        const TextElement& t = element<TextElement>(doc.labels[0], 0);
        EXPECT_EQ(t.cellWidth, c.width);
        EXPECT_EQ(t.cellHeight, c.height);
        EXPECT_EQ(element<TextElement>(doc.labels[0], 1).cellHeight, c.namedHeight);
    }
}

// No E follows the box record, so the end of the stream has to close the label. That is no error,
// because the last record itself is complete.
TEST(VexaStream, ALabelStillBeingComposedIsKeptAsItStands) {
    Document doc = interpret(interpretVEXA, STX "Kw0300\r\n" STX
                                                "L\r\n"
                                                "1X1100000050005b0390023000030003\r\n");
    EXPECT_EQ(doc.error, StreamError::None) << doc.errorText;
    ASSERT_EQ(doc.labels.size(), 1u);
    EXPECT_EQ(doc.labels[0].width, 300);
    EXPECT_EQ(doc.labels[0].elements.size(), 1u);
}

TEST(VexaStream, AStoredPcxIsRecalledExactly) {
    // The length is explicit because the data holds a NUL. Ten dots take two bytes per row, the
    // last six bits being padding. C0 and FF have both top bits set, which PCX reserves for run
    // counts, so they can only be stored as runs and exercise that part of the decoder.
    const std::string bits("\xC0\x40\x80\x00\xFF\xC0", 6);  // 10 x 3 dots
    // The image bytes start right after the CR that ends the name; a line feed there would count
    // as image data.
    const std::string stream = SOH "D\r\n" STX "IAPLOGO\r" + monoPcx(10, 3, bits) +
                               STX "H\r\n" STX "L\r\n1Y1100000300020LOGO\r\nE\r\n";
    Document doc = interpret(interpretVEXA, stream);
    EXPECT_EQ(doc.error, StreamError::None) << doc.errorText;
    EXPECT_EQ(doc.unknownCount, 0u) << doc.firstUnknown;
    ASSERT_EQ(doc.labels.size(), 1u);
    const GraphicElement& g = element<GraphicElement>(doc.labels[0], 0);
    EXPECT_EQ(g.x, 20);
    EXPECT_EQ(g.y, 6 * 203 - 30 - 3);  // on row 30 of the 6-inch page: no label height
    EXPECT_EQ(g.width, 10);
    EXPECT_EQ(g.height, 3);
    EXPECT_EQ(std::string(g.bits.begin(), g.bits.end()), bits);
}

TEST(VexaStream, HostileStreamsEndWithAClearErrorAndNoCrash) {
    const std::string open = STX "L\r\n";
    // 14 bytes of file header, 40 of info header and 8 of palette, with no pixels: the size has to
    // be refused from the header alone.
    std::string hugeBmp(62, '\0');
    hugeBmp[0] = 'B';
    hugeBmp[1] = 'M';
    hugeBmp[14] = 40;
    // Width and height are little-endian: 0x60 + 0xEA * 256 = 60000.
    hugeBmp[18] = hugeBmp[22] = '\x60';
    hugeBmp[19] = hugeBmp[23] = '\xEA';  // 60000 x 60000
    hugeBmp[26] = hugeBmp[28] = 1;
    // Streams with NULs need their length spelled out, or the string would end at the first one.
    // In the cut-off picture, 16 dots by 4 rows need 2 * 4 = 8 bytes and one is there: 15 header
    // bytes, CR, 4 size bytes and that one make 21. The literal with NULs in the position is split
    // because the digits after the last \0 would otherwise join its octal escape.
    const struct {
        const char* what;
        std::string stream;
        StreamError error;
        const char* text;
    } cases[] = {
        {"label of 100000 x 100000 dots", STX "Kw100000\r\n" STX "c100000\r\n",
         StreamError::TooLarge, "Kw: label width 100000 dots is above the limit of 10000"},
        {"label height 100000", STX "c100000\r\n", StreamError::TooLarge,
         "c: label height 100000 dots is above the limit of 10000"},
        {"picture of 65535 x 65535", open + "1Y1100100000000\r\xFF\xFF\xFF\xFF",
         StreamError::TooLarge, "65535 x 65535 dots is above the limit"},
        {"picture rows cut off", open + std::string("1Y1100100000000\r\x10\0\x04\0\xFF", 21),
         StreamError::Truncated, "8 bytes, only 1 remain"},
        {"picture count below its data",
         open + std::string("1Y1100100000000\r\x08\0\x01\0\xFF\xFF\r\n", 23),
         StreamError::BadArgument, "does not match"},
        {"picture header cut off", open + "1Y11001000", StreamError::Truncated,
         "header ends early"},
        {"QR count above its data", open + "1v000000020030004200099QA,qr-data\r\nE\r\n",
         StreamError::BadArgument, "count 99 does not match its 10 data bytes"},
        {"record cut off", open + "1E520500020001", StreamError::Truncated, "line end"},
        {"record shorter than its header", open + "1E52\r\nE\r\n", StreamError::BadArgument,
         "15-byte header"},
        {"NUL bytes in the position",
         open + std::string("1E5205\0\0\0\0"
                            "00010ABC\r\nE\r\n",
                            23),
         StreamError::BadArgument, "row and column"},
        {"huge quantity", open + "Q999999\r\nE\r\n", StreamError::BadArgument,
         "quantity 999999 is above the limit"},
        {"download name without its end", STX "IABLOGO", StreamError::Truncated, "CR"},
        {"BMP download cut off", STX "IABLOGO\rBM\x10\0\0\0", StreamError::BadArgument,
         "not a BMP"},
        {"BMP of 60000 x 60000", STX "IABLOGO\r" + hugeBmp, StreamError::BadArgument,
         "outside the limit"},
        {"PCX download not 1 bit", STX "IAPLOGO\r" + std::string(200, '\x0A'),
         StreamError::BadArgument, "not a run-length PCX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = interpret(interpretVEXA, c.stream);
        EXPECT_EQ(doc.error, c.error);
        // Matches a fragment only, so the wording around it can change without breaking the case.
        EXPECT_NE(doc.errorText.find(c.text), std::string::npos) << doc.errorText;
    }
}

TEST(VexaStream, ALabelPrintedAgainAndAgainCountsAgainstTheLimits) {
    // Each E of three bytes prints every element once more.
    std::string stream = STX "L\r\n";
    for (int i = 0; i < 100000; ++i) stream += "1X1100000050005b0390023000030003\r\n";
    // Asks for 20 * 100000 = 2 million elements; the few bytes of these lines must not get round
    // the element limit.
    for (int i = 0; i < 20; ++i) stream += "E\r\n";
    Document doc = interpret(interpretVEXA, stream);
    EXPECT_EQ(doc.error, StreamError::TooLarge);
    EXPECT_NE(doc.errorText.find("more than 1000000 elements"), std::string::npos) << doc.errorText;
    // The tenth E reaches exactly 1000000, which is allowed; the eleventh is refused and the
    // labels already finished are kept.
    EXPECT_EQ(doc.labels.size(), 10u);  // one million elements, not one more
}

TEST(VexaStream, UnknownCommandsAreCountedAndTheFirstKeptPrintable) {
    const std::string stream =
        std::string(100, '\0') +
        "\r\n" STX "Kw0100\r\n" STX "zz\r\n" STX
        "L\r\n1q1100000100010what\r\n1X1100000050005Z0390023000030003\r\nE\r\n";
    Document doc = interpret(interpretVEXA, stream);
    EXPECT_EQ(doc.error, StreamError::None) << doc.errorText;
    // The line of NULs, the command zz, the record with q in its second place, and the X record
    // with Z where a box has b.
    EXPECT_EQ(doc.unknownCount, 4u);
    // The 100 NULs are cut to the limit and each is shown as a dot, so the text can be printed.
    EXPECT_EQ(doc.firstUnknown, std::string(kMaxUnknownText, '.'));
    ASSERT_EQ(doc.labels.size(), 1u);
    // The width set after the first unknown line still counts, and E still yields a label although
    // both of its records were unknown.
    EXPECT_EQ(doc.labels[0].width, 100);
}

}  // namespace
