// The VEXZ interpreter against what the VEXZ generator writes: every element
// type composed through the public C interface lands in the model with its
// coordinates, sizes, rotation and content; stored images and formats round
// trip; copies and labels are counted; hostile streams stop with a clear
// error.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "PreviewSupport.h"
#include "preview/Interpreter.h"

namespace {

using namespace ORLN::preview;

Document interpret(const std::string& stream) {
    Document doc;
    interpretVEXZ(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size(),
                  InterpretOptions(), doc);
    return doc;
}

// Gives element i as type T. A missing or different element is recorded as a failure but does not
// end the test: the caller gets a default T, its checks fail on that, and the later elements are
// still examined.
template <typename T>
const T& as(const Label& l, std::size_t i) {
    // Static because a reference to it is returned and must outlive the call.
    static const T none{};
    // The bound is tested first; the index on the right is evaluated when i is in range.
    if (i >= l.elements.size() || !std::holds_alternative<T>(l.elements[i])) {
        ADD_FAILURE() << "element " << i << " is not of the expected type";
        return none;
    }
    return std::get<T>(l.elements[i]);
}

// The fourteen drawing calls each make one element, and the indices below are their order. The
// settings around them, code page included, make none.
TEST(Vexz, EveryElementTheGeneratorWritesLandsInTheModel) {
    const std::vector<std::uint8_t> bmp = lpsdk_test::blackOverWhiteBmp();
    const std::string stream = preview_test::composeTrace(LANGUAGE_VEXZ, [&](void* h) {
        SetImageBinaryMethod(h, 3, 128);
        SetLabelSize(h, 400, 240);
        PrintText(h, 30, 40, "0", "Hi", ROTATED_0, 20, 30, 1);
        // The data holds "^", which starts a command in this language, and "_". Both must come
        // back as plain text, so the generator's escaping and the interpreter's reading of it are
        // tested as a pair, here and in the two-dimensional codes below.
        PrintText(h, 50, 80, "0", "SHIP_TO^", ROTATED_90, 40, 50, 0);
        PrintBarcode1D(h, 10, 20, BARCODE_CODE128, ROTATED_180, "ABC", 50, 1, 2, 5);
        PrintBarcode1D(h, 10, 100, BARCODE_CODE39, ROTATED_270, "12345", 60, 0, 3, 6);
        PrintBarcodeQR(h, 300, 20, ROTATED_0, "a_b^c", 5, 'Q', 4, 2);
        PrintBarcodeDatamatrix(h, 300, 150, ROTATED_0, "a_b^c", 5, 10, 10, 4);
        PrintBarcodePDF417(h, 20, 300, ROTATED_0, "PDF_DATA", 8, 5, 3, 10, 20, 4);
        PrintBarcodeMaxicode(h, 200, 300, "MAXI", 4, 4);
        PrintRectangle(h, 5, 5, 390, 230, 3);
        // Three kinds of line follow: level, rising to the right and falling to the right. The
        // first comes back as a box, the other two as lines, so both branches and both slopes are
        // covered.
        PrintLine(h, 100, 50, 10, 50, 3);
        PrintLine(h, 10, 100, 110, 0, 2);
        PrintLine(h, 10, 0, 110, 100, 2);
        PrintEllipse(h, 250, 250, 60, 40, 2);
        // The BMP is handed over as bytes in memory, not as a file. It is 8 x 2 dots, black above
        // white, which makes the bits 0xFF and 0x00 at the end.
        PrintImageData(h, 100, 200, reinterpret_cast<const char*>(bmp.data()), int(bmp.size()));
        SetPrinterCodepage(h, LPSDK_CODEPAGE_UTF8);
        PrintLabel(h, 1, 2);
    });
    Document doc = interpret(stream);
    ASSERT_EQ(doc.error, StreamError::None) << doc.errorText;
    EXPECT_EQ(doc.unknownCount, 0u) << doc.firstUnknown;
    ASSERT_EQ(doc.labels.size(), 1u);
    const Label& l = doc.labels[0];
    EXPECT_EQ(l.width, 400);
    EXPECT_EQ(l.height, 240);
    EXPECT_EQ(l.copies, 2);
    ASSERT_EQ(l.elements.size(), 14u);

    const TextElement& hi = as<TextElement>(l, 0);
    EXPECT_EQ(hi.x, 30);
    EXPECT_EQ(hi.y, 40);
    EXPECT_EQ(hi.cellWidth, 20);
    EXPECT_EQ(hi.cellHeight, 30);
    // The last argument of the first PrintText, 1, asks for this; the second text passes 0.
    EXPECT_EQ(hi.ink, Ink::Xor);  // ^FR: drawn exclusive-or, as a printer does
    EXPECT_TRUE(hi.boxOrigin);
    EXPECT_EQ(hi.text, "Hi");
    const TextElement& ship = as<TextElement>(l, 1);
    EXPECT_EQ(ship.rotation, Rotation::R90);
    EXPECT_EQ(ship.cellWidth, 40);
    EXPECT_EQ(ship.cellHeight, 50);
    EXPECT_FALSE(ship.reverse);
    EXPECT_EQ(ship.text, "SHIP_TO^");

    const BarcodeElement& c128 = as<BarcodeElement>(l, 2);
    EXPECT_EQ(c128.type, Symbology::Code128);
    EXPECT_EQ(c128.rotation, Rotation::R180);
    EXPECT_EQ(c128.x, 10);
    EXPECT_EQ(c128.y, 20);
    EXPECT_EQ(c128.height, 50);
    EXPECT_EQ(c128.narrow, 2);
    EXPECT_EQ(c128.wide, 5);
    EXPECT_TRUE(c128.readable);
    EXPECT_EQ(c128.data, "ABC");
    const BarcodeElement& c39 = as<BarcodeElement>(l, 3);
    EXPECT_EQ(c39.type, Symbology::Code39);
    EXPECT_EQ(c39.rotation, Rotation::R270);
    EXPECT_EQ(c39.height, 60);
    EXPECT_EQ(c39.narrow, 3);
    EXPECT_EQ(c39.wide, 6);
    EXPECT_FALSE(c39.readable);

    const BarcodeElement& qr = as<BarcodeElement>(l, 4);
    EXPECT_EQ(qr.type, Symbology::Qr);
    EXPECT_EQ(qr.data, "a_b^c");
    // The generator was given the letter Q. The model holds the level as a number, and Q is 2.
    EXPECT_EQ(qr.ecc, 2);
    EXPECT_EQ(qr.module, 4);
    const BarcodeElement& dm = as<BarcodeElement>(l, 5);
    EXPECT_EQ(dm.type, Symbology::DataMatrix);
    EXPECT_EQ(dm.data, "a_b^c");
    EXPECT_EQ(dm.rows, 10);
    EXPECT_EQ(dm.symbolColumns, 10);
    EXPECT_EQ(dm.module, 4);
    const BarcodeElement& pdf = as<BarcodeElement>(l, 6);
    EXPECT_EQ(pdf.type, Symbology::Pdf417);
    EXPECT_EQ(pdf.data, "PDF_DATA");
    EXPECT_EQ(pdf.module, 3);
    EXPECT_EQ(pdf.rowHeight, 10);
    EXPECT_EQ(pdf.ecc, 5);
    EXPECT_EQ(pdf.columns, 4);
    EXPECT_EQ(pdf.rows, 20);
    const BarcodeElement& maxi = as<BarcodeElement>(l, 7);
    EXPECT_EQ(maxi.type, Symbology::MaxiCode);
    EXPECT_EQ(maxi.mode, 4);
    EXPECT_EQ(maxi.data, "MAXI");

    const BoxElement& frame = as<BoxElement>(l, 8);
    EXPECT_EQ(frame.x, 5);
    EXPECT_EQ(frame.y, 5);
    EXPECT_EQ(frame.width, 390);
    EXPECT_EQ(frame.height, 230);
    EXPECT_EQ(frame.thickness, 3);
    const BoxElement& rule = as<BoxElement>(l, 9);  // a straight line is a solid box
    // The line was drawn from x 100 to x 10. A box has no direction, so it starts at the smaller x
    // and is 100 - 10 = 90 wide; the thickness becomes its height.
    EXPECT_EQ(rule.x, 10);
    EXPECT_EQ(rule.y, 50);
    EXPECT_EQ(rule.width, 90);
    EXPECT_EQ(rule.height, 3);
    // The two sloping lines share their x range and differ in y alone: one goes from 100 to 0, the
    // other from 0 to 100. A lost slope would make them equal.
    const LineElement& rising = as<LineElement>(l, 10);
    EXPECT_EQ(rising.x1, 10);
    EXPECT_EQ(rising.y1, 100);
    EXPECT_EQ(rising.x2, 110);
    EXPECT_EQ(rising.y2, 0);
    EXPECT_EQ(rising.thickness, 2);
    const LineElement& falling = as<LineElement>(l, 11);
    EXPECT_EQ(falling.x1, 10);
    EXPECT_EQ(falling.y1, 0);
    EXPECT_EQ(falling.x2, 110);
    EXPECT_EQ(falling.y2, 100);
    const EllipseElement& e = as<EllipseElement>(l, 12);
    EXPECT_EQ(e.x, 250);
    EXPECT_EQ(e.width, 60);
    EXPECT_EQ(e.height, 40);
    EXPECT_EQ(e.thickness, 2);
    const GraphicElement& g = as<GraphicElement>(l, 13);
    EXPECT_EQ(g.x, 100);
    EXPECT_EQ(g.y, 200);
    EXPECT_EQ(g.width, 8);
    EXPECT_EQ(g.height, 2);
    EXPECT_EQ(g.bits, (std::vector<std::uint8_t>{0xFF, 0x00}));
}

TEST(Vexz, StoredImagesInBothEncodingsGiveTheBitsOfTheImage) {
    // 21 x 9 dots: a pattern no run-length trick hides (diagonals, a blank row, a full row).
    auto dark = [](int x, int y) { return y == 4 ? false : y == 7 ? true : (x + 2 * y) % 5 == 0; };
    // A width of 21 is not a multiple of 8, so rows end inside a byte and the padding gets tested
    // too.
    const std::string image =
        preview_test::writeFile("pattern.bmp", preview_test::patternBmp(21, 9, dark));
    const std::string stream = preview_test::composeTrace(LANGUAGE_VEXZ, [&](void* h) {
        // The same file is stored under two names whose extensions select the two encodings. Both
        // are recalled below and compared with the same pattern, dot by dot.
        DownloadImage(h, image.c_str(), "R:PAT.GRF", 3, 128);
        DownloadImage(h, image.c_str(), "R:PAT.BMP", 3, 128);
        SetLabelSize(h, 200, 100);
        // The same pair of values as in the two downloads, so that the picture sent directly is
        // turned to black and white in the same way as the stored ones.
        SetImageBinaryMethod(h, 3, 128);
        PrintStoredImage(h, 10, 10, "R:PAT.GRF");
        PrintStoredImage(h, 50, 10, "R:PAT.BMP");
        PrintImageFile(h, 90, 10, image.c_str());
        PrintStoredImage(h, 130, 10, "R:NEVER.GRF");
        PrintLabel(h, 1, 1);
    });
    // The picture can go now: the stream holds its data, and the rest works on the stream.
    std::remove(image.c_str());
    Document doc = interpret(stream);
    ASSERT_EQ(doc.error, StreamError::None) << doc.errorText;
    ASSERT_EQ(doc.labels.size(), 1u);
    // The image never stored is named, not drawn.
    EXPECT_EQ(doc.unknownCount, 1u);
    EXPECT_NE(doc.firstUnknown.find("R:NEVER.GRF"), std::string::npos);
    const Label& l = doc.labels[0];
    ASSERT_EQ(l.elements.size(), 3u);
    const int xs[] = {10, 50, 90};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const GraphicElement& g = as<GraphicElement>(l, i);
        EXPECT_EQ(g.x, xs[i]);
        EXPECT_EQ(g.y, 10);
        EXPECT_EQ(g.height, 9);
        // The width may be rounded up to whole bytes but must not fall below that of the image.
        ASSERT_GE(g.width, 21);
        // Bytes in a row, rounded up: 21 dots give 28 / 8 = 3, and 24 dots give 31 / 8 = 3.
        const std::size_t stride = (std::size_t(g.width) + 7) / 8;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < g.width; ++x) {
                // The high bit is the leftmost dot. For x = 10 the byte is 10 >> 3 = 1 and the
                // shift is 7 - 2 = 5.
                bool bit =
                    (g.bits[stride * std::size_t(y) + std::size_t(x >> 3)] >> (7 - (x & 7))) & 1;
                // Dots past the image must be white. The test x < 21 comes first because dark() is
                // true for row 7 at whatever x.
                EXPECT_EQ(bit, x < 21 && dark(x, y)) << x << "," << y;
            }
    }
}

// Storing a format prints nothing, so four blocks give three labels. The first recall fills both
// numbered fields, the second leaves out field 2, and the third names a format that was not
// stored.
TEST(Vexz, AStoredFormatIsRecalledWithItsNumberedFieldsFilledIn) {
    // A format as a caller downloads it, then two recalls as the generator writes them.
    const std::string stream =
        "^XA^DFR:SHIP.VXZ^FS"
        "^FO10,10^A@N,30,20,0^FN1^FDdefault^FS"
        "^FO10,60^BY2^BCN,50,Y,N^FN2^FD000^FS"
        "^FO5,5^GB100,100,2^FS^XZ"
        "^XA^XFR:SHIP.VXZ^FS^FN1^FDJ. DOE^FS^FN2^FD123456^FS^PQ1,,1^XZ\r\n"
        "^XA^XFR:SHIP.VXZ^FS^FN1^FDA. N. OTHER^FS^PQ2,,1^XZ\r\n"
        "^XA^XFR:NONE.VXZ^FS^FN7^FDx^FS^PQ1,,1^XZ\r\n";
    Document doc = interpret(stream);
    ASSERT_EQ(doc.error, StreamError::None) << doc.errorText;
    ASSERT_EQ(doc.labels.size(), 3u);
    const Label& first = doc.labels[0];
    ASSERT_EQ(first.elements.size(), 3u);
    EXPECT_EQ(as<TextElement>(first, 0).text, "J. DOE");
    EXPECT_EQ(as<TextElement>(first, 0).x, 10);
    // The data is replaced, while position and kind of the symbol stay those of the format.
    EXPECT_EQ(as<BarcodeElement>(first, 1).data, "123456");
    EXPECT_EQ(as<BarcodeElement>(first, 1).y, 60);
    EXPECT_EQ(as<BoxElement>(first, 2).width, 100);
    const Label& second = doc.labels[1];
    EXPECT_EQ(as<TextElement>(second, 0).text, "A. N. OTHER");
    EXPECT_EQ(as<BarcodeElement>(second, 1).data, "000");  // the format's own default
    EXPECT_EQ(second.copies, 2);
    // The format never stored and its field are named: a blank label prints.
    EXPECT_TRUE(doc.labels[2].elements.empty());
    // One for the recall of NONE.VXZ and one for field 7, which has no place to go. Both come from
    // the last block; the field left out of the second one is not counted.
    EXPECT_EQ(doc.unknownCount, 2u);
    EXPECT_NE(doc.firstUnknown.find("NONE.VXZ"), std::string::npos);
}

// The last SetLabelSize and PrintEllipse have no PrintLabel after them, and the label they started
// must be in the document all the same.
TEST(Vexz, EachPrintIsALabelWithItsCopiesAndAnOpenLabelIsKept) {
    const std::string stream = preview_test::composeTrace(LANGUAGE_VEXZ, [&](void* h) {
        SetPrintSpeed(h, 4);
        SetLabelSize(h, 300, 200);
        PrintRectangle(h, 1, 1, 10, 10, 1);
        PrintLabel(h, 1, 3);
        SetLabelSize(h, 300, 200);
        PrintRectangle(h, 2, 2, 10, 10, 1);
        PrintLabel(h, 2, 1);
        SetLabelSize(h, 300, 200);
        PrintEllipse(h, 3, 3, 10, 10, 1);  // composed, not printed yet
    });
    Document doc = interpret(stream);
    ASSERT_EQ(doc.error, StreamError::None) << doc.errorText;
    EXPECT_EQ(doc.unknownCount, 0u) << doc.firstUnknown;
    ASSERT_EQ(doc.labels.size(), 3u);
    EXPECT_EQ(doc.labels[0].copies, 3);
    EXPECT_EQ(doc.labels[1].copies, 2);
    // The first element is the rectangle at 2, so nothing of the first label was carried over into
    // the second.
    EXPECT_EQ(as<BoxElement>(doc.labels[1], 0).x, 2);
    // at() throws on an empty label, where an index would be undefined behaviour.
    EXPECT_TRUE(std::holds_alternative<EllipseElement>(doc.labels[2].elements.at(0)));
}

std::string repeat(const std::string& s, std::size_t n) {
    std::string out;
    // The room is taken once, since some of the repeated streams below run to more than 100000
    // pieces.
    out.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

// The big graphic costs about a kilobyte of stream: "," is a blank row and the 999 ":" repeat the
// row before, which makes 1000 rows of 1250 bytes. Recalled 60 times that is 75 million bytes,
// above the 64 MiB limit of 67108864, so a short stream has to be stopped by what it unfolds to
// and not by its own length.
TEST(Vexz, HostileStreamsStopWithAClearError) {
    // One graphic of 10000 x 1000 dots (1.25 MB) stored once and recalled until the
    // stream's graphics would pass their bound.
    const std::string bigGraphic =
        "~DGR:BIG.GRF,1250000,1250," + std::string(",") + std::string(999, ':') + "\r\n";
    struct Case {
        const char* what;
        std::string stream;
        StreamError error;
        const char* text;
    };
    // The declared sizes explain the texts: 100 bytes in rows of 10 are 10 rows and FFFF fills
    // one; 4 bytes in rows of 2 are 2 rows and twelve digits make 3; 10000 bytes in a row are
    // 80000 dots. The literal with the NUL is split because "\0" followed by a 0 would be read as
    // a single escape. The last stream is one label above the limit.
    const Case cases[] = {
        {"a label of 100000 x 100000 dots", "^XA^PW100000^LL100000^XZ", StreamError::TooLarge,
         "label width 100000 dots is above the limit of 10000"},
        {"a label too long", "^XA^PW800^LL20000^XZ", StreamError::TooLarge,
         "label length 20000 dots is above the limit of 10000"},
        {"a command cut short", "^XA^FO10,10^F", StreamError::Truncated, "ends inside a command"},
        {"a graphic with fewer rows than declared", "^XA^FO1,1^GFA,100,100,10,FFFF^FS^XZ",
         StreamError::BadArgument, "declares 10 rows and holds 1"},
        {"a stored graphic with more rows than declared", "~DGR:X.GRF,4,2,FFFFFFFFFFFF",
         StreamError::BadArgument, "more rows than its size declares"},
        {"a size that is not whole rows", "~DGR:X.GRF,5,2,FF", StreamError::BadArgument,
         "declares 5 bytes in rows of 2"},
        {"a graphic wider than a label", "~DGR:X.GRF,100000000,10000,,", StreamError::TooLarge,
         "80000 x 10000 dots is above the limit of 10000"},
        {"a run longer than its row", "^XA^FO0,0^GFA,20,20,10," + repeat("z", 40) + "0^FS^XZ",
         StreamError::BadArgument, "run longer than its row"},
        {"a stored object longer than the stream", "~DYR:A.BMP,B,B,5000,,BM",
         StreamError::Truncated, "declares 5000 bytes and the stream holds 2"},
        {"a binary graphic longer than the stream", "^XA^FO0,0^GFB,64,64,8,\x01\x02",
         StreamError::Truncated, "declares 64 bytes"},
        {"a NUL inside a number",
         std::string("^XA^FO10,1\0"
                     "0^XZ",
                     14),
         StreamError::BadArgument, "parameter 2 of ^FO is not a number"},
        {"a letter for a number", "^XA^FOx,10^XZ", StreamError::BadArgument,
         "parameter 1 of ^FO is not a number: x"},
        {"graphics recalled past their bound",
         bigGraphic + repeat("^XA^FO0,0^XGR:BIG.GRF,1,1^FS", 60), StreamError::TooLarge,
         "the graphics of the stream exceed 64 MiB"},
        {"more labels than the model holds", repeat("^XA^FO0,0^GB1,1,1^FS^XZ", kMaxLabels + 1),
         StreamError::TooLarge, "more than 100000 labels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = interpret(c.stream);
        EXPECT_EQ(doc.error, c.error);
        // A piece of the message is looked for, so words around it may change, but the numbers and
        // names in it may not.
        EXPECT_NE(doc.errorText.find(c.text), std::string::npos) << doc.errorText;
    }
}

TEST(Vexz, StrayBytesAndUnknownCommandsAreCountedAndSkipped) {
    // An array with its size, because a string built from a bare pointer would end at the first
    // NUL. The - 1 drops the NUL that closes the literal.
    static const char kStream[] = "^XA\0\0\0^QQ12,34^FO5,5^GB4,4,1^FS^XF^FSjunk^XZ";
    const std::string stream(kStream, sizeof kStream - 1);
    Document doc = interpret(stream);
    ASSERT_EQ(doc.error, StreamError::None) << doc.errorText;
    ASSERT_EQ(doc.labels.size(), 1u);
    // The box after the unknown command is still drawn: skipping resumes at the next command.
    EXPECT_EQ(doc.labels[0].elements.size(), 1u);
    EXPECT_EQ(doc.unknownCount, 4u);  // the NULs, ^QQ, the recall of nothing, "junk"
    // The first unknown is the run of three NULs, shown as one dot per byte and counted once.
    EXPECT_EQ(doc.firstUnknown, "...");
    // A format recalling itself is read once, not for ever.
    Document self =
        interpret("^XA^DFR:A.VXZ^FS^XFR:A.VXZ^FS^FO1,1^GB2,2,1^FS^XZ^XA^XFR:A.VXZ^FS^XZ");
    EXPECT_EQ(self.error, StreamError::None);
    ASSERT_EQ(self.labels.size(), 1u);
    // The format holds a recall of itself and one box. Recalling it gives the box once, on a
    // single label, and one unknown is counted.
    EXPECT_EQ(self.labels[0].elements.size(), 1u);
    EXPECT_EQ(self.unknownCount, 1u);
}

}  // namespace
