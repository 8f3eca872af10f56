// The VEXC interpreter reads what the SDK writes: labels composed through the
// public C interface into a file trace (whose input file answers the media
// question before each label), stored pictures, units, and hostile streams.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TraceCompose.h"

namespace {

using namespace ORLN::preview;
using lpsdk_test::blackOverWhiteBmp;
using lpsdk_test::element;
using lpsdk_test::interpret;
using lpsdk_test::monoPcx;

// The fixture's base supplies the handle h, connect() and stream(), so a test composes labels
// through h and then interprets the bytes that stream() hands back.
class VexcInterpreter : public lpsdk_test::TraceCompose {};

// The elements come back in the order they were printed, and the checks below address them by
// index: texts at 0 to 3, 1D barcodes at 4 and 5, QR codes at 6 and 7, the box at 8, four lines at
// 9 to 12 and the picture at 13. A print call added in the middle shifts the indexes after it. The
// two answer bytes are passed with an explicit length, because the second is a NUL and would
// otherwise end the string.
TEST_F(VexcInterpreter, EveryElementOfTheLanguageWithItsPositionSizeAndData) {
    // Gap media at the first print, continuous at the second.
    connect(LANGUAGE_VEXC, std::string("\x02\x00", 2));
    std::vector<uint8_t> bmp = blackOverWhiteBmp();
    ASSERT_EQ(SetImageBinaryMethod(h, 3, 128), 0);
    ASSERT_EQ(SetLabelSize(h, 400, 240), 0);
    ASSERT_EQ(PrintText(h, 30, 40, "4", "SHIP TO", ROTATED_0, 1, 2, 0), 0);
    ASSERT_EQ(PrintText(h, 50, 80, "7", "Hi", ROTATED_270, 1, 9, 0), 0);  // size 9 becomes 0
    ASSERT_EQ(PrintText(h, 60, 90, "0", "A B", ROTATED_90, 1, 1, 0), 0);
    ASSERT_EQ(PrintText(h, 70, 95, "5", "Z", ROTATED_180, 1, 3, 0), 0);
    ASSERT_EQ(PrintBarcode1D(h, 10, 20, BARCODE_CODE128, ROTATED_90, "ABC", 50, 1, 2, 5), 0);
    ASSERT_EQ(PrintBarcode1D(h, 10, 100, BARCODE_EAN13, ROTATED_0, "12345", 60, 0, 3, 7), 0);
    // The length argument is 0 here and the whole text "QR DATA" is still expected back; the next
    // call passes the real length, 4 for "V,QR".
    ASSERT_EQ(PrintBarcodeQR(h, 300, 20, ROTATED_0, "QR DATA", 0, 'Q', 4, 2), 0);
    ASSERT_EQ(PrintBarcodeQR(h, 200, 30, ROTATED_90, "V,QR", 4, 'H', 3, 1), 0);
    ASSERT_EQ(PrintRectangle(h, 5, 5, 390, 230, 3), 0);
    // The line runs from right to left, and the interpreter keeps that direction: x1 stays 100 and
    // x2 stays 10.
    ASSERT_EQ(PrintLine(h, 100, 50, 10, 50, 3), 0);
    // A triangle arrives as three separate lines, one for each side, which is why 13 print calls
    // that draw give more than 13 elements.
    ASSERT_EQ(PrintTriangle(h, 0, 0, 10, 0, 0, 10, 1), 0);
    ASSERT_EQ(PrintImageData(h, 100, 200, reinterpret_cast<const char*>(bmp.data()),
                             static_cast<int>(bmp.size())),
              0);
    // The offset is set after the elements are composed and still moves them, because it travels
    // in the label's header and not in their own coordinates.
    ASSERT_EQ(SetLabelOffset(h, 12, 0), 0);
    ASSERT_EQ(PrintLabel(h, 2, 1), 0);
    ASSERT_EQ(PrintLabel(h, 1, 1), 0);  // the same label again, a second print

    Document doc = interpret(interpretVEXC, stream());
    EXPECT_EQ(doc.error, StreamError::None) << doc.errorText;
    EXPECT_EQ(doc.unknownCount, 0u) << doc.firstUnknown;
    // An assertion that stops the test is needed here, since labels[0] and labels[1] are indexed
    // right after it.
    ASSERT_EQ(doc.labels.size(), 2u);
    EXPECT_EQ(doc.labels[0].copies, 2);
    EXPECT_EQ(doc.labels[1].copies, 1);
    const Label& l = doc.labels[0];
    EXPECT_EQ(l.width, 400);
    EXPECT_EQ(l.height, 240);
    // The total is 4 texts, 2 barcodes, 2 QR codes, 1 box, 1 line, 3 triangle sides and 1 picture.
    ASSERT_EQ(l.elements.size(), 14u);
    // The second print repeats the label's content without any new print calls, so printing does
    // not empty what was composed.
    EXPECT_EQ(doc.labels[1].elements.size(), 14u);

    // The label offset of the header moves everything 12 dots right.
    const int dx = 12;
    // Each row holds what the interpreter should report for one PrintText call, with x before the
    // offset is added. The cell sizes are final dots with the text size already applied, so a row
    // changes when its font or its size argument does.
    struct TextCase {
        int x, y, cellWidth, cellHeight;
        Rotation rotation;
        const char *font, *text;
    } texts[] = {{30, 40, 24, 48, Rotation::R0, "4", "SHIP TO"},
                 {50, 80, 12, 24, Rotation::R270, "7", "Hi"},
                 {60, 90, 8, 12, Rotation::R90, "0", "A B"},
                 {70, 95, 42, 84, Rotation::R180, "5", "Z"}};
    // The bound 4 is written by hand and has to follow the number of rows in texts. Rows must
    // stand in the order of the PrintText calls, because i serves both as row and as element
    // index.
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(texts[i].text);
        const TextElement& t = element<TextElement>(l, i);
        EXPECT_EQ(t.x, texts[i].x + dx);
        EXPECT_EQ(t.y, texts[i].y);
        EXPECT_EQ(t.cellWidth, texts[i].cellWidth);
        EXPECT_EQ(t.cellHeight, texts[i].cellHeight);
        EXPECT_EQ(t.rotation, texts[i].rotation);
        EXPECT_EQ(t.font, texts[i].font);
        EXPECT_EQ(t.text, texts[i].text);
        EXPECT_FALSE(t.reverse);
    }
    const BarcodeElement& code128 = element<BarcodeElement>(l, 4);
    EXPECT_EQ(code128.type, Symbology::Code128);
    EXPECT_EQ(code128.rotation, Rotation::R90);
    EXPECT_EQ(code128.x, 10 + dx);
    EXPECT_EQ(code128.y, 20);
    EXPECT_EQ(code128.height, 50);
    // The wide bar is rebuilt from a narrow width and a ratio: 2 dots at 2.5 : 1 give 5.
    EXPECT_EQ(code128.narrow, 2);
    EXPECT_EQ(code128.wide, 5);
    EXPECT_TRUE(code128.readable);
    EXPECT_EQ(code128.data, "ABC");
    const BarcodeElement& ean = element<BarcodeElement>(l, 5);
    EXPECT_EQ(ean.type, Symbology::Ean13);
    EXPECT_EQ(ean.rotation, Rotation::R0);
    EXPECT_EQ(ean.narrow, 3);
    // Here the ratio is not exact. 7 / 3 is carried as 2.3, and 3 x 2.3 = 6.9 has to be rounded to
    // 7; cutting off the fraction would give 6.
    EXPECT_EQ(ean.wide, 7);  // ratio 2.3 : 1
    EXPECT_FALSE(ean.readable);
    // The twelve-digit check does not happen here: the short data comes back as it was sent, with
    // no padding and no check digit.
    EXPECT_EQ(ean.data, "12345");
    const BarcodeElement& qr = element<BarcodeElement>(l, 6);
    EXPECT_EQ(qr.type, Symbology::Qr);
    EXPECT_EQ(qr.x, 300 + dx);
    EXPECT_EQ(qr.y, 20);
    EXPECT_EQ(qr.module, 4);
    // The error correction letter becomes its place in L, M, Q, H counted from 0, so Q is 2 and
    // the H of the next symbol is 3.
    EXPECT_EQ(qr.ecc, 2);
    EXPECT_EQ(qr.mode, 2);
    EXPECT_EQ(qr.data, "QR DATA");
    const BarcodeElement& vqr = element<BarcodeElement>(l, 7);
    EXPECT_EQ(vqr.rotation, Rotation::R90);
    EXPECT_EQ(vqr.ecc, 3);
    EXPECT_EQ(vqr.mode, 1);
    EXPECT_EQ(vqr.module, 3);
    EXPECT_EQ(vqr.data, "V,QR");  // a comma in the content stays content
    const BoxElement& box = element<BoxElement>(l, 8);
    EXPECT_EQ(box.x, 5 + dx);
    EXPECT_EQ(box.y, 5);
    EXPECT_EQ(box.width, 390);
    EXPECT_EQ(box.height, 230);
    EXPECT_EQ(box.thickness, 3);
    // The first row is the PrintLine call; the other three are the triangle's sides, from the
    // first corner to the second, the first to the third, and the second to the third. The offset
    // is added to both x values in the loop.
    const int lines[4][5] = {
        {100, 50, 10, 50, 3}, {0, 0, 10, 0, 1}, {0, 0, 0, 10, 1}, {10, 0, 0, 10, 1}};
    for (std::size_t i = 0; i < 4; ++i) {
        const LineElement& line = element<LineElement>(l, 9 + i);
        EXPECT_EQ(line.x1, lines[i][0] + dx);
        EXPECT_EQ(line.y1, lines[i][1]);
        EXPECT_EQ(line.x2, lines[i][2] + dx);
        EXPECT_EQ(line.y2, lines[i][3]);
        EXPECT_EQ(line.thickness, lines[i][4]);
    }
    const GraphicElement& picture = element<GraphicElement>(l, 13);
    EXPECT_EQ(picture.x, 100 + dx);
    EXPECT_EQ(picture.y, 200);
    EXPECT_EQ(picture.width, 8);
    EXPECT_EQ(picture.height, 2);
    // One byte holds a row of eight dots and a set bit is black, so the black row over the white
    // one reads 0xFF, 0x00.
    EXPECT_EQ(picture.bits, (std::vector<uint8_t>{0xFF, 0x00}));
}

// The position in the table drives both loops: symbol i is printed at y = 100 * i, and its
// readable line is on when i is odd. The second loop can therefore tell from the index alone what
// each element must be, and a swapped or lost symbol shows up as a wrong y.
TEST_F(VexcInterpreter, EverySymbologyAndItsReadableLine) {
    connect(LANGUAGE_VEXC, std::string(1, '\x02'));
    const struct {
        int type;
        const char* data;
        Symbology symbology;
    } cases[] = {{BARCODE_CODE128, "A1", Symbology::Code128},
                 {BARCODE_CODE39, "CODE39", Symbology::Code39},
                 {BARCODE_CODE93, "C93", Symbology::Code93},
                 {BARCODE_EAN8, "1234567", Symbology::Ean8},
                 {BARCODE_EAN13, "590123412345", Symbology::Ean13},
                 {BARCODE_CODABAR, "A123B", Symbology::Codabar},
                 {BARCODE_I2OF5, "123456", Symbology::Interleaved2of5},
                 {BARCODE_UPCA, "01234567890", Symbology::UpcA},
                 {BARCODE_UPCE, "0123456", Symbology::UpcE}};
    // The height leaves room for all nine symbols: the last one starts at y = 800 and is 40 dots
    // high.
    ASSERT_EQ(SetLabelSize(h, 800, 1200), 0);
    int i = 0;
    for (const auto& c : cases) {
        ASSERT_EQ(PrintBarcode1D(h, 10, 100 * i, c.type, ROTATED_0, c.data, 40, i % 2, 2, 6), 0);
        ++i;
    }
    ASSERT_EQ(PrintLabel(h, 1, 1), 0);
    Document doc = interpret(interpretVEXC, stream());
    ASSERT_EQ(doc.labels.size(), 1u);
    // The count equals the number of rows in cases and must grow with them; it also guards the
    // indexing in the loop below.
    ASSERT_EQ(doc.labels[0].elements.size(), 9u);
    i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        const BarcodeElement& b = element<BarcodeElement>(doc.labels[0], i);
        EXPECT_EQ(b.type, c.symbology);
        // The data must come back exactly as it was given, so the EAN and UPC rows expect no check
        // digit to be added to it.
        EXPECT_EQ(b.data, c.data);
        EXPECT_EQ(b.readable, i % 2 == 1);
        EXPECT_EQ(b.y, 100 * i);
        EXPECT_EQ(b.wide, 6);  // ratio 3 : 1
        ++i;
    }
}

// The three answer bytes are consumed in order, which is why the status request has to come before
// the print. The explicit length is needed because the answer starts with NUL bytes.
TEST_F(VexcInterpreter, RequestsAndSettingsAroundALabelAreKnownAndDrawNothing) {
    // Two status bytes, then the media answer of the print.
    connect(LANGUAGE_VEXC, std::string("\x00\x00\x02", 3));
    PrinterStatus status = {};
    // The caller states the size of the structure before passing it on.
    status.size = sizeof status;
    ASSERT_EQ(GetPrinterStatus(h, &status), 0);
    ASSERT_EQ(FeedLabel(h), 0);
    ASSERT_EQ(RebootPrinter(h), 0);
    char file[] = "OLD.PCX";
    ASSERT_EQ(DeletePrinterFile(h, file), 0);
    ASSERT_EQ(FormatPrinterFlash(h), 0);
    ASSERT_EQ(SetLabelSize(h, 200, 100), 0);
    ASSERT_EQ(PrintLine(h, 1, 2, 3, 4, 1), 0);
    ASSERT_EQ(PrintLabel(h, 1, 1), 0);
    Document doc = interpret(interpretVEXC, stream());
    EXPECT_EQ(doc.error, StreamError::None) << doc.errorText;
    EXPECT_EQ(doc.unknownCount, 0u) << doc.firstUnknown;
    ASSERT_EQ(doc.labels.size(), 1u);
    // The single line is the only element, so none of the requests before it left anything on the
    // label.
    EXPECT_EQ(doc.labels[0].elements.size(), 1u);
}

// Builds a stored file as the stream carries it: name, data size as eight hex digits, and checksum
// as four, each on its own line, then the raw data. The checksum is the two's complement of the
// byte sum in 16 bits. For "xy" the sum is 0x78 + 0x79 = 0xF1, so the line reads FF0F; a sum of 0
// gives 0000 through the final mask.
std::string storedFile(const std::string& name, const std::string& data) {
    unsigned sum = 0;
    // Reading the bytes as unsigned char makes values from 0x80 up add as positive numbers; a
    // signed char would make the sum wrong for picture data.
    for (unsigned char c : data) sum += c;
    // The fixed parts of the header take 27 characters, so with the closing NUL a name of up to 36
    // characters fits. A longer one would be cut by snprintf together with the lines after it.
    char head[64];
    std::snprintf(head, sizeof head, "! CISDF\r\n%s\r\n%08X\r\n%04X\r\n", name.c_str(),
                  static_cast<unsigned>(data.size()), (0x10000u - (sum & 0xFFFFu)) & 0xFFFFu);
    return head + data;
}

// The file is stored first and recalled by name inside the label that follows. The recall of a
// name that was not stored adds no element and raises no stream error; it only goes into the
// unknown count.
TEST(VexcStream, AStoredPictureIsRecalledExactlyAndAnUnknownOneIsNamed) {
    // 10 x 2 dots: dots 0, 1 and 9 black in the first row, dot 0 in the second.
    const std::string bits("\xC0\x40\x80\x00", 4);
    const std::string stream = storedFile("LOGO.PCX", monoPcx(10, 2, bits)) +
                               "! 0 200 200 100 1\r\nIN-DOTS\r\nPW 200\r\nPH 100\r\n"
                               "PCX 10 20 !<LOGO.PCX\r\nPCX 0 0 !<NONE.PCX\r\nFORM\r\nPRINT\r\n";
    Document doc = interpret(interpretVEXC, stream);
    EXPECT_EQ(doc.error, StreamError::None) << doc.errorText;
    ASSERT_EQ(doc.labels.size(), 1u);
    ASSERT_EQ(doc.labels[0].elements.size(), 1u);
    const GraphicElement& g = element<GraphicElement>(doc.labels[0], 0);
    EXPECT_EQ(g.x, 10);
    EXPECT_EQ(g.y, 20);
    EXPECT_EQ(g.width, 10);
    EXPECT_EQ(g.height, 2);
    // Each row is padded to whole bytes, so 10 dots take 2 bytes and the picture 4. Comparing all
    // of them also checks that the padding bits are zero.
    EXPECT_EQ(std::string(g.bits.begin(), g.bits.end()), bits);
    EXPECT_EQ(doc.unknownCount, 1u);
    EXPECT_NE(doc.firstUnknown.find("NONE.PCX"), std::string::npos) << doc.firstUnknown;
}

TEST(VexcStream, APdf417BlockWithItsModulesColumnsAndLevel) {
    // The generator writes it; the label facade of this language refuses PDF417.
    Document doc = interpret(interpretVEXC,
                             "! 0 200 200 100 1\r\nVB PDF-417 10 20 XD 3 YD 9 C 5 S 2\r\n"
                             "PDF DATA\r\nENDPDF\r\nPRINT\r\n");
    EXPECT_EQ(doc.error, StreamError::None) << doc.errorText;
    ASSERT_EQ(doc.labels.size(), 1u);
    const BarcodeElement& b = element<BarcodeElement>(doc.labels[0], 0);
    EXPECT_EQ(b.type, Symbology::Pdf417);
    // The quarter turn comes from the command word VB itself; the block has no angle among its
    // parameters.
    EXPECT_EQ(b.rotation, Rotation::R90);
    EXPECT_EQ(b.x, 10);
    EXPECT_EQ(b.y, 20);
    EXPECT_EQ(b.module, 3);
    EXPECT_EQ(b.rowHeight, 9);
    EXPECT_EQ(b.columns, 5);
    EXPECT_EQ(b.ecc, 2);
    EXPECT_EQ(b.data, "PDF DATA");
}

// The two lines after the recall are its values, and they must be skipped up to the next line that
// starts with an exclamation mark. Counted as commands of their own they would raise the count to
// 3. The empty label behind them still becomes a label.
TEST(VexcStream, AFormatRecallThatNothingStoredIsReportedAndItsValuesSkipped) {
    Document doc = interpret(
        interpretVEXC, "! UF SHIP.FMT\r\nJ. DOE\r\n1 MAIN ST\r\n! 0 200 200 50 1\r\nPRINT\r\n");
    EXPECT_EQ(doc.error, StreamError::None);
    EXPECT_EQ(doc.unknownCount, 1u);
    EXPECT_EQ(doc.firstUnknown, "! UF SHIP.FMT");
    EXPECT_EQ(doc.labels.size(), 1u);
}

// Lengths are multiplied by the resolution, divided by the unit and rounded to the nearest dot. At
// 300 dpi, 50 mm is 50 x 300 / 25.4 = 590.55, so 591, and 10 mm is 118.11, so 118. The box runs
// from x 10 to 21, which makes its width 11 units.
TEST(VexcStream, MillimetresCentimetresAndInchesBecomeDotsAtTheResolution) {
    const struct {
        const char* unit;
        int dpi;
        int width, boxX, boxWidth;
    } cases[] = {{"IN-DOTS", 203, 50, 10, 11},
                 {"IN-MILLIMETERS", 203, 400, 80, 88},
                 {"IN-MILLIMETERS", 300, 591, 118, 130},
                 {"IN-CENTIMETERS", 203, 3996, 799, 879},
                 {"IN-INCHES", 600, 30000, 6000, 6600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " at " + std::to_string(c.dpi));
        // 50 inches is wider than a label may be: that case has no width line.
        bool fits = c.width <= kMaxLabelDots;
        std::string stream = std::string("! 0 200 200 10 1\r\n") + c.unit + "\r\n" +
                             (fits ? "PW 50\r\n" : "") + "BOX 10 0 21 1 1\r\nPRINT\r\n";
        Document doc = interpret(interpretVEXC, stream, c.dpi);
        EXPECT_EQ(doc.error, StreamError::None) << doc.errorText;
        ASSERT_EQ(doc.labels.size(), 1u);
        // Without a PW line the label's width stays 0, meaning that none was given.
        EXPECT_EQ(doc.labels[0].width, fits ? c.width : 0);
        const BoxElement& box = element<BoxElement>(doc.labels[0], 0);
        EXPECT_EQ(box.x, c.boxX);
        EXPECT_EQ(box.width, c.boxWidth);
    }
}

// A refusal has to name the right kind of error and say what was wrong. Truncated stands for a
// stream that ends too soon, TooLarge for a size above a limit, and BadArgument for a value that
// makes no sense where it stands.
TEST(VexcStream, HostileStreamsEndWithAClearErrorAndNoCrash) {
    const std::string head = "! 0 200 200 100 1\r\n";
    // Some rows depend on exact numbers. CG counts its width in bytes, so 2000 means 16000 dots,
    // and 2 by 4 needs 8 bytes. The size 00FFFFFF is hexadecimal for 16777215. In the NUL row the
    // literal is split after \0, because a digit directly behind it would join the octal escape,
    // and 15 is the length of the joined text including the NUL.
    const struct {
        const char* what;
        // This is a std::string rather than a C string so that a row can carry a NUL inside its
        // stream.
        std::string stream;
        StreamError error;
        // Only a part of the message is given; the loop searches for it, so the rest of the
        // wording may change freely.
        const char* text;
    } cases[] = {
        {"label of 100000 x 100000 dots", head + "PW 100000\r\nPH 100000\r\nPRINT\r\n",
         StreamError::TooLarge, "PW: label width 100000 dots is above the limit of 10000"},
        {"header height 100000", "! 0 200 200 100000 1\r\nPRINT\r\n", StreamError::TooLarge,
         "height 100000 dots is above the limit of 10000"},
        {"picture wider than a label", head + "CG 2000 10 0 0 ", StreamError::TooLarge, "16000"},
        {"picture rows cut off", head + "CG 2 4 0 0 \xFF\xFF", StreamError::Truncated,
         "8 bytes, only 2 remain"},
        {"picture count below its data", head + "CG 1 1 0 0 \xFF\xFF\r\nPRINT\r\n",
         StreamError::BadArgument, "does not match"},
        {"picture header cut off", head + "CG 1 1", StreamError::Truncated, "ends early"},
        {"label without PRINT", head + "LINE 0 0 5 5 1\r\n", StreamError::Truncated, "PRINT"},
        {"QR without its end", head + "B QR 0 0 M 2 U 4\r\nMA,ABC\r\n", StreamError::Truncated,
         "ENDQR"},
        {"NUL inside a number",
         head + std::string("PW 4\0"
                            "0\r\nPRINT\r\n",
                            15),
         StreamError::BadArgument, "is not a number"},
        {"huge quantity", "! 0 200 200 100 999999999\r\nPRINT\r\n", StreamError::BadArgument,
         "quantity 999999999 is above the limit"},
        {"quantity of ten digits", "! 0 200 200 100 4000000000\r\nPRINT\r\n",
         StreamError::BadArgument, "is not five numbers"},
        {"coordinate far outside", head + "LINE 0 0 99999999 5 1\r\nPRINT\r\n",
         StreamError::BadArgument, "above the limit of 32000"},
        {"stored file longer than the stream", "! CISDF\r\nA.PCX\r\n00FFFFFF\r\n0000\r\nxyz",
         StreamError::Truncated, "16777215 bytes, only 3 remain"},
        {"stored file checksum wrong", "! CISDF\r\nA.PCX\r\n00000002\r\n0000\r\nxy",
         StreamError::BadArgument, "checksum"},
        {"status request cut off", "\x10\x04", StreamError::Truncated, "binary request"},
        {"text without its line end", "! U1 DIR", StreamError::Truncated, "line end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = interpret(interpretVEXC, c.stream);
        EXPECT_EQ(doc.error, c.error);
        EXPECT_NE(doc.errorText.find(c.text), std::string::npos) << doc.errorText;
    }
}

// The four unknowns are the run of NUL bytes, the HELLO line, the escape line and the WHAT line
// inside the label. The first is kept with a dot for each unprintable byte and cut to
// kMaxUnknownText characters, so 300 NULs leave just that many dots. Unknown input does not stop
// the label after it from being read.
TEST(VexcStream, UnknownBytesAreCountedAndTheFirstKeptPrintable) {
    std::string stream = std::string(300, '\0') + "\r\nHELLO THERE\r\n\x1B\x40junk\r\n" +
                         "! 0 200 200 10 1\r\nWHAT 1 2\r\nPRINT\r\n";
    Document doc = interpret(interpretVEXC, stream);
    EXPECT_EQ(doc.error, StreamError::None) << doc.errorText;
    EXPECT_EQ(doc.unknownCount, 4u);
    EXPECT_EQ(doc.firstUnknown, std::string(kMaxUnknownText, '.'));
    EXPECT_EQ(doc.labels.size(), 1u);
}

TEST(VexcStream, TooManyElementsOnALabelAreRefused) {
    std::string stream = "! 0 200 200 10 1\r\n";
    // The loop runs up to and including the limit, so the label holds exactly one element too
    // many.
    for (std::size_t i = 0; i <= kMaxElementsPerLabel; ++i) stream += "LINE 0 0 1 1 1\r\n";
    stream += "PRINT\r\n";
    Document doc = interpret(interpretVEXC, stream);
    EXPECT_EQ(doc.error, StreamError::TooLarge);
    // The number is spelled out in the expected text and has to change together with
    // kMaxElementsPerLabel.
    EXPECT_NE(doc.errorText.find("more than 100000 elements"), std::string::npos);
}

}  // namespace
