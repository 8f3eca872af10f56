// The VEXT interpreter on the streams the SDK writes: every element, the
// settings and immediate commands that draw nothing, label sizes in their
// units, stored pictures, labels printed one after another, and hostile streams.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComposedTrace.h"
#include "printer/CommandMethord.h"
#include "printer/ImageAndFont.h"
#include "printer/LabelEdit.h"

namespace {

using namespace ORLN::preview;
using lpsdk_test::chars;
using lpsdk_test::ComposedTrace;
using lpsdk_test::element;
using lpsdk_test::expectCounted;
using lpsdk_test::expectRefused;
using lpsdk_test::repeated;

// The expected numbers rest on 203 dpi unless a test passes its own resolution: font 3 has a 16 x
// 24 cell here, and font 1 goes from 8 dots wide at 203 dpi to 11 at 300.
Document vext(const std::string& stream, int dpi = 203) {
    return lpsdk_test::interpret(interpretVEXT, stream, dpi);
}

// Elements reach the model in the order of the calls, so the indices below follow the composing
// code. Twelve drawing calls make fourteen elements, because the triangle becomes three lines: it
// takes 10 to 12 and pushes the picture to 13. A drawing call put in the middle shifts the index
// of what comes after it.
TEST(VextInterpreter, EveryElementOfALabel) {
    ComposedTrace trace(LANGUAGE_VEXT, "vext_all");
    void* h = trace.handle();
    ASSERT_EQ(SetImageBinaryMethod(h, 3, 128), 0);
    ASSERT_EQ(SetLabelSize(h, 400, 240), 0);
    ASSERT_EQ(PrintText(h, 10, 20, "3", "ABC", ROTATED_90, 1, 2, 0), 0);
    // The comma in this font name, like the one in the QR data further down, would split one
    // parameter into two if the interpreter cut the line at commas without regard to quotes.
    ASSERT_EQ(PrintText(h, 30, 40, "A,B", "XY", ROTATED_270, 40, 50, 0), 0);
    // The last four arguments are height, readable text, narrow and wide bar. Three digits are an
    // odd count for a symbology that codes digits in pairs; the model has to hold them as sent,
    // with no leading zero added.
    ASSERT_EQ(PrintBarcode1D(h, 5, 6, BARCODE_I2OF5, ROTATED_180, "123", 50, 1, 2, 4), 0);
    ASSERT_EQ(PrintBarcode1D(h, 5, 60, BARCODE_UPCE, ROTATED_0, "0123456", 40, 0, 3, 6), 0);
    ASSERT_EQ(PrintBarcodeQR(h, 300, 20, ROTATED_90, "a,b", 3, 'H', 4, 1), 0);
    // 12 rows by 36 columns is a rectangular symbol. Two different numbers expose a swap of rows
    // and columns, which a square size such as 10 x 10 would hide.
    ASSERT_EQ(PrintBarcodeDatamatrix(h, 0, 0, ROTATED_0, "DM", 2, 12, 36, 4), 0);
    ASSERT_EQ(PrintBarcodePDF417(h, 20, 30, ROTATED_0, "PDF", 3, 5, 3, 10, 20, 4), 0);
    ASSERT_EQ(PrintRectangle(h, 10, 20, 100, 50, 3), 0);
    // The line runs from right to left, x 100 to x 10, and the model keeps its ends in that order.
    // Code that sorted the ends would fail the checks on x1 and x2.
    ASSERT_EQ(PrintLine(h, 100, 50, 10, 60, 3), 0);
    ASSERT_EQ(PrintEllipse(h, 250, 150, 60, 40, 2), 0);
    ASSERT_EQ(PrintTriangle(h, 0, 0, 10, 0, 0, 10, 1), 0);
    ASSERT_EQ(PrintImageFile(h, 100, 200, LPSDK_TEST_DATA_DIR "/printer/pattern_10x3.png"), 0);
    // The code page comes after the texts, so it cannot change them. It is here to be recognised:
    // if it were not, unknownCount would rise.
    ASSERT_EQ(SetPrinterCodepage(h, LPSDK_CODEPAGE_UTF8), 0);
    ASSERT_EQ(PrintLabel(h, 1, 2), 0);
    Document d = vext(trace.bytes());

    EXPECT_EQ(d.error, StreamError::None) << d.errorText;
    EXPECT_EQ(d.unknownCount, 0u) << d.firstUnknown;
    // ASSERT rather than EXPECT: with no label the reference on the next line would index an empty
    // vector.
    ASSERT_EQ(d.labels.size(), 1u);
    const Label& l = d.labels[0];
    EXPECT_EQ(l.width, 400);
    EXPECT_EQ(l.height, 240);
    EXPECT_EQ(l.copies, 2);
    ASSERT_EQ(l.elements.size(), 14u);

    const TextElement& numbered = element<TextElement>(l, 0);
    EXPECT_EQ(numbered.x, 10);
    EXPECT_EQ(numbered.y, 20);
    EXPECT_EQ(numbered.rotation, Rotation::R90);
    EXPECT_EQ(numbered.cellWidth, 16);  // font 3 is 16 x 24, times 1 and 2
    EXPECT_EQ(numbered.cellHeight, 48);
    EXPECT_EQ(numbered.text, "ABC");
    const TextElement& dots = element<TextElement>(l, 1);
    EXPECT_EQ(dots.font, "A,B");  // a comma inside the quoted font name
    EXPECT_EQ(dots.rotation, Rotation::R270);
    EXPECT_EQ(dots.cellWidth, 40);  // another font: the sizes are dots
    EXPECT_EQ(dots.cellHeight, 50);
    EXPECT_EQ(dots.text, "XY");

    const BarcodeElement& i2of5 = element<BarcodeElement>(l, 2);
    EXPECT_EQ(i2of5.type, Symbology::Interleaved2of5);
    EXPECT_EQ(i2of5.rotation, Rotation::R180);
    EXPECT_EQ(i2of5.height, 50);
    EXPECT_TRUE(i2of5.readable);
    EXPECT_EQ(i2of5.narrow, 2);
    EXPECT_EQ(i2of5.wide, 4);
    EXPECT_EQ(i2of5.data, "123");
    const BarcodeElement& upce = element<BarcodeElement>(l, 3);
    EXPECT_EQ(upce.type, Symbology::UpcE);
    EXPECT_FALSE(upce.readable);
    EXPECT_EQ(upce.y, 60);

    const BarcodeElement& qr = element<BarcodeElement>(l, 4);
    EXPECT_EQ(qr.type, Symbology::Qr);
    EXPECT_EQ(qr.rotation, Rotation::R90);
    EXPECT_EQ(qr.ecc, 3);  // H
    EXPECT_EQ(qr.module, 4);
    EXPECT_EQ(qr.mode, 1);
    EXPECT_EQ(qr.data, "a,b");
    const BarcodeElement& dm = element<BarcodeElement>(l, 5);
    EXPECT_EQ(dm.type, Symbology::DataMatrix);
    EXPECT_EQ(dm.module, 4);
    EXPECT_EQ(dm.rows, 12);
    EXPECT_EQ(dm.symbolColumns, 36);
    EXPECT_EQ(dm.data, "DM");
    const BarcodeElement& pdf = element<BarcodeElement>(l, 6);
    EXPECT_EQ(pdf.type, Symbology::Pdf417);
    EXPECT_EQ(pdf.ecc, 5);
    EXPECT_EQ(pdf.narrow, 3);
    EXPECT_EQ(pdf.rowHeight, 10);
    EXPECT_EQ(pdf.rows, 20);
    EXPECT_EQ(pdf.columns, 4);

    const BoxElement& box = element<BoxElement>(l, 7);
    EXPECT_EQ(box.x, 10);
    EXPECT_EQ(box.y, 20);
    EXPECT_EQ(box.width, 100);
    EXPECT_EQ(box.height, 50);
    EXPECT_EQ(box.thickness, 3);
    const LineElement& line = element<LineElement>(l, 8);
    EXPECT_EQ(line.x1, 100);
    EXPECT_EQ(line.y1, 50);
    EXPECT_EQ(line.x2, 10);
    EXPECT_EQ(line.y2, 60);
    EXPECT_EQ(line.thickness, 3);
    const EllipseElement& ellipse = element<EllipseElement>(l, 9);
    EXPECT_EQ(ellipse.x, 250);
    EXPECT_EQ(ellipse.y, 150);
    EXPECT_EQ(ellipse.width, 60);
    EXPECT_EQ(ellipse.height, 40);
    EXPECT_EQ(ellipse.thickness, 2);
    // The triangle (0,0), (10,0), (0,10) arrives as three lines. Each check picks the one
    // coordinate that is 10 in its edge: first to second corner has x2 = 10, first to third has y2
    // = 10, second to third starts at x1 = 10.
    EXPECT_EQ(element<LineElement>(l, 10).x2, 10);
    EXPECT_EQ(element<LineElement>(l, 11).y2, 10);
    EXPECT_EQ(element<LineElement>(l, 12).x1, 10);

    const GraphicElement& g = element<GraphicElement>(l, 13);
    EXPECT_EQ(g.x, 100);
    EXPECT_EQ(g.y, 200);
    EXPECT_EQ(g.width, 16);
    EXPECT_EQ(g.height, 3);
    // The picture is 10 dots wide but rows are whole bytes, so the width becomes 16 and a row
    // takes 2 bytes: 6 bytes for 3 rows. The high bit is the leftmost dot and a set bit is black:
    // 0xF8 is five dots, 0xAA 0x80 is every second dot of the ten, and the middle row is blank.
    EXPECT_EQ(g.bits, (std::vector<uint8_t>{0xF8, 0x00, 0x00, 0x00, 0xAA, 0x80}));
}

// Settings, control, queries and immediate commands are known and draw
// nothing; the label after them is read whole, its size at any resolution in dots.
TEST(VextInterpreter, SettingsAreKnownAndDrawNothing) {
    ComposedTrace trace(LANGUAGE_VEXT, "vext_settings");
    void* h = trace.handle();
    ASSERT_EQ(SetPrintSpeed(h, 4), 0);
    ASSERT_EQ(SetPrintDensity(h, 7), 0);
    ASSERT_EQ(SetPaperMode(h, PAPER_MODE_GAP), 0);
    ASSERT_EQ(SetPrintMode(h, PRINT_MODE_PEEL_OFF, 0), 0);
    ASSERT_EQ(SetPrintMethod(h, PRINT_METHOD_THERMAL_TRANSFER), 0);
    ASSERT_EQ(SetPrintDirection(h, PRINT_DIRECTION_INVERTED), 0);
    ASSERT_EQ(SetTearOffset(h, -3), 0);
    ASSERT_EQ(CalibrateLabel(h), 0);
    ASSERT_EQ(CutPaper(h), 0);
    ASSERT_EQ(PrintSelfCheckingPage(h), 0);
    ASSERT_EQ(DeletePrinterFile(h, chars("OLD")), 0);
    ASSERT_EQ(FormatPrinterFlash(h), 0);
    ASSERT_EQ(RebootPrinter(h), 0);
    // A feed, a self-check page or a calibration moves paper but is no label of the stream. If one
    // of them were taken for a print, the count of labels below would be more than one.
    ASSERT_EQ(FeedLabel(h), 0);
    // The clock is set on the command generator itself and not through a call on the handle, yet
    // its command lands in the same trace.
    ORLN::CommandMethord* generator = trace.printer().getCommandMethord();
    ORLN::CLOCK clock{12, 24, 2026, 8, 30, 0};
    generator->setClock(clock);
    // The queries' requests, as the generator writes them before it reads.
    const char queries[] = "\x1b!S\r\n~!F\r\n~!A\r\n~WN00@eep,r,0x0f,0,15~\r\n";
    // The length leaves out the NUL that ends the literal. Sent along, it would be a stray byte,
    // which the interpreter counts as unknown. WritePort takes the length by pointer, hence the
    // variable.
    int length = static_cast<int>(sizeof(queries) - 1);
    // The raw bytes go into the trace between the settings and the label, so a query read past its
    // end would eat into the size and text commands that follow.
    ASSERT_EQ(WritePort(h, queries, &length), 0);
    ASSERT_EQ(SetLabelSize(h, 300, 100), 0);
    ASSERT_EQ(PrintText(h, 5, 6, "1", "AFTER", ROTATED_0, 1, 1, 0), 0);
    // The second count is 0 here, and the label still has to come out as one copy.
    ASSERT_EQ(PrintLabel(h, 1, 0), 0);
    std::string stream = trace.bytes();

    // One stream is read at two resolutions. The size is in dots and stays 300 x 100, while the
    // cell of font 1 follows the resolution: 8 dots at 203 dpi; 8 x 300 / 203 is 11.8, and 11 is
    // expected.
    for (int dpi : {203, 300}) {
        SCOPED_TRACE(dpi);
        Document d = vext(stream, dpi);
        EXPECT_EQ(d.error, StreamError::None) << d.errorText;
        EXPECT_EQ(d.unknownCount, 0u) << d.firstUnknown;
        ASSERT_EQ(d.labels.size(), 1u);
        EXPECT_EQ(d.labels[0].width, 300);
        EXPECT_EQ(d.labels[0].height, 100);
        EXPECT_EQ(d.labels[0].copies, 1);
        ASSERT_EQ(d.labels[0].elements.size(), 1u);
        EXPECT_EQ(element<TextElement>(d.labels[0], 0).cellWidth, dpi == 203 ? 8 : 11);
    }
}

// Label sizes in dots, millimetres and inches become dots at the resolution.
TEST(VextInterpreter, LabelSizeUnits) {
    struct Case {
        const char* size;
        int dpi, width, height;
    };
    // Lengths are rounded to the nearest dot, not cut: 100 mm at 203 dpi is 100 / 25.4 x 203 =
    // 799.2, so 799, while 50 mm is 399.6, so 400. A number without a unit is inches: 2.5 x 203 =
    // 507.5 gives 508. The last row also has a blank after the comma and a unit joined to its
    // number.
    const std::vector<Case> cases = {
        {"SIZE 400 dot,240 dot", 203, 400, 240},
        {"SIZE 400 dot,240 dot", 600, 400, 240},
        {"SIZE 100 mm,50 mm", 203, 799, 400},
        {"SIZE 100 mm,50 mm", 300, 1181, 591},
        {"SIZE 4,3", 300, 1200, 900},
        {"SIZE 2.5,1.25", 203, 508, 254},
        {"SIZE 25.4 mm, 12.7mm", 600, 600, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.size) + " at " + std::to_string(c.dpi));
        // PRINT closes the label, so there is one to measure although nothing was drawn on it.
        Document d = vext(std::string(c.size) + "\r\nPRINT 1\r\n", c.dpi);
        EXPECT_EQ(d.error, StreamError::None) << d.errorText;
        ASSERT_EQ(d.labels.size(), 1u);
        EXPECT_EQ(d.labels[0].width, c.width);
        EXPECT_EQ(d.labels[0].height, c.height);
    }
}

// A picture stored with ~DY is placed by PUTPCX with the bits of its PCX file;
// after KILL, or for a name never stored, the recall is counted and named.
TEST(VextInterpreter, StoredPicturesRoundTrip) {
    // Three rows of 8 dots, one byte each: the two outer dots, the next two inward, then the
    // middle four. No row equals another or its own inverse, so lost, swapped or inverted rows
    // show up in the bits.
    const std::vector<std::vector<uint8_t>> rows = {{0x81}, {0x42}, {0x3C}};
    // The process id in the name keeps test programs running at the same time from writing over
    // each other's file.
    std::string pcxPath = "/tmp/lpsdk_preview_vext_" + std::to_string(getpid()) + ".pcx";
    // The stream object is a temporary, destroyed at the end of this statement. The file is
    // therefore flushed and closed before downloadPCX reads it.
    std::ofstream(pcxPath, std::ios::binary) << lpsdk_test::pcxFile(8, rows, true);
    ComposedTrace trace(LANGUAGE_VEXT, "vext_stored");
    void* h = trace.handle();
    // The picture is stored under a name with a drive and a slash, then recalled once with the
    // drive and once without. Both recalls must reach it.
    trace.printer().getImageFont()->downloadPCX(chars(pcxPath.c_str()), chars("E:/LOGO.PCX"));
    std::remove(pcxPath.c_str());
    ASSERT_EQ(SetLabelSize(h, 200, 100), 0);
    ASSERT_EQ(PrintStoredImage(h, 20, 30, "E:LOGO.PCX"), 0);
    ASSERT_EQ(PrintStoredImage(h, 40, 30, "LOGO.PCX"), 0);
    ASSERT_EQ(PrintStoredImage(h, 1, 1, "NEVER.BMP"), 0);
    ASSERT_EQ(PrintLabel(h, 1, 1), 0);
    // The file is deleted by its bare name after the label was printed. The recall that follows,
    // with the drive in front, must no longer find it, while the label already printed keeps its
    // two pictures.
    ASSERT_EQ(DeletePrinterFile(h, chars("LOGO.PCX")), 0);
    ASSERT_EQ(PrintStoredImage(h, 50, 60, "E:LOGO.PCX"), 0);
    Document d = vext(trace.bytes());

    EXPECT_EQ(d.error, StreamError::None) << d.errorText;
    // Still one label: the recall after the deletion draws nothing and so does not open a second
    // one.
    ASSERT_EQ(d.labels.size(), 1u);
    ASSERT_EQ(d.labels[0].elements.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const GraphicElement& g = element<GraphicElement>(d.labels[0], i);
        EXPECT_EQ(g.x, i == 0 ? 20 : 40);
        EXPECT_EQ(g.y, 30);
        EXPECT_EQ(g.width, 8);
        EXPECT_EQ(g.height, 3);
        EXPECT_EQ(g.bits, (std::vector<uint8_t>{0x81, 0x42, 0x3C}));
    }
    // The two are NEVER.BMP and the recall of the deleted logo. The first in stream order is the
    // one kept, with its parameters but without its line end.
    EXPECT_EQ(d.unknownCount, 2u);
    EXPECT_EQ(d.firstUnknown, "PUTBMP 1,1,\"NEVER.BMP\"");
}

// PRINT prints the image buffer and leaves it; CLS clears it; the reference
// point moves what follows it.
TEST(VextInterpreter, LabelsOneAfterAnother) {
    ComposedTrace trace(LANGUAGE_VEXT, "vext_labels");
    void* h = trace.handle();
    ORLN::LabelEdit* edit = trace.printer().getLabelEdit();
    edit->clearPrintBuffer();
    ASSERT_EQ(SetLabelSize(h, 400, 200), 0);
    ASSERT_EQ(PrintRectangle(h, 0, 0, 10, 10, 1), 0);
    ASSERT_EQ(PrintLabel(h, 1, 1), 0);
    // No clear comes before this ellipse, so the second label carries the rectangle of the first
    // as well: two elements.
    ASSERT_EQ(PrintEllipse(h, 1, 2, 3, 4, 1), 0);
    // The two counts multiply: 2 x 3 makes the 6 copies checked below.
    ASSERT_EQ(PrintLabel(h, 2, 3), 0);
    edit->clearPrintBuffer();
    ASSERT_EQ(SetLabelSize(h, 600, 300), 0);
    // The reference point is added to the coordinates that come after it: the line from 1,2 to 3,4
    // becomes 31,42 to 33,44. Its place after the clear and before the line matters.
    trace.printer().getCommandMethord()->setReference(30, 40);
    ASSERT_EQ(PrintLine(h, 1, 2, 3, 4, 1), 0);
    ASSERT_EQ(PrintLabel(h, 1, 0), 0);
    Document d = vext(trace.bytes());

    EXPECT_EQ(d.error, StreamError::None) << d.errorText;
    EXPECT_EQ(d.unknownCount, 0u) << d.firstUnknown;
    ASSERT_EQ(d.labels.size(), 3u);
    EXPECT_EQ(d.labels[0].elements.size(), 1u);
    EXPECT_EQ(d.labels[1].elements.size(), 2u) << "the buffer still holds the first label";
    EXPECT_EQ(d.labels[1].copies, 6);
    ASSERT_EQ(d.labels[2].elements.size(), 1u);
    EXPECT_EQ(d.labels[2].width, 600);
    EXPECT_EQ(d.labels[2].height, 300);
    const LineElement& moved = element<LineElement>(d.labels[2], 0);
    EXPECT_EQ(moved.x1, 31);
    EXPECT_EQ(moved.y1, 42);
    EXPECT_EQ(moved.x2, 33);
    EXPECT_EQ(moved.y2, 44);
}

TEST(VextInterpreter, TextInTheSelectedCodePage) {
    // A row gives the code page selected, the bytes sent and the UTF-8 the model must hold. Byte
    // 0x82 is e with an acute accent in 850; 0x80 is the euro sign in 1252, where 0x81 has no
    // character and becomes the replacement character U+FFFD; 0xC1 is a capital alpha in 1253.
    lpsdk_test::expectCodePages(
        LANGUAGE_VEXT, interpretVEXT,
        {
            {"none selected: the bytes as sent", 0, "caf\xC3\xA9", "caf\xC3\xA9"},
            {"UTF-8", LPSDK_CODEPAGE_UTF8, "\xE2\x82\xAC", "\xE2\x82\xAC"},
            {"the printer's default is 850", LPSDK_CODEPAGE_DEFAULT, "\x82", "\xC3\xA9"},
            {"1252", LPSDK_CODEPAGE_WIN1252, "\x80\x81", "\xE2\x82\xAC\xEF\xBF\xBD"},
            {"1253", LPSDK_CODEPAGE_WIN1253, "\xC1", "\xCE\x91"},
        });
}

// Missing parameters give one of two errors. Where the stream itself ends, as in "TEXT 10,20", it
// is Truncated; where the line ends and more follows, as in the BOX row, it is BadArgument. Sizes
// are held against their limits before data is asked for: the wide bitmap, 12500 bytes x 8 =
// 100000 dots, is TooLarge although no data follows.
TEST(VextInterpreter, HostileStreams) {
    // A row gives the stream, the error and a piece of its text. The numbers in the texts come
    // from the streams: 2 bytes x 2 rows need 4 bytes and 2 remain; 100000 mm at 203 dpi is 799213
    // dots. Each PRINT count of 999999999 fits an int, but their product does not. In the row with
    // 20000 boxes the label is within bounds, and it is the 100000 prints of it that pass the
    // memory limit.
    expectRefused(
        interpretVEXT,
        {
            {"text cut before its closing quote", "TEXT 10,20,\"3\",0,1,1,0,\"AB",
             StreamError::Truncated, "TEXT: a quoted parameter has no closing quote"},
            {"text cut in its parameters", "TEXT 10,20", StreamError::Truncated,
             "TEXT: expected 8 parameters"},
            {"a line of too few parameters", "BOX 1,2,3\r\nPRINT 1\r\n", StreamError::BadArgument,
             "BOX: expected 5 parameters"},
            {"bitmap data cut", std::string("BITMAP 0,0,2,2,1,\x01\x02", 19),
             StreamError::Truncated, "BITMAP: the graphic needs 4 bytes, 2 remain"},
            {"bitmap header cut", "BITMAP 0,0", StreamError::Truncated, "BITMAP: expected 5"},
            {"label of 100000 dots", "SIZE 100000 dot,100000 dot\r\n", StreamError::TooLarge,
             "SIZE: label width 100000 dots is above the limit of 10000"},
            {"label of 100000 mm", "SIZE 10 mm,100000 mm\r\n", StreamError::TooLarge,
             "SIZE: label height 799213 dots is above the limit of 10000"},
            {"bitmap of 100000 x 100000 dots", "BITMAP 0,0,12500,100000,1,", StreamError::TooLarge,
             "above the limit of 10000"},
            {"stored file longer than its data", "~DYE:A.PCX,B,X,500,,abc", StreamError::Truncated,
             "~DY: the file needs 500 bytes, 3 remain"},
            {"number of too many digits", "BOX 99999999999,0,1,1,1\r\n", StreamError::BadArgument,
             "BOX: x1 \"99999999999\" is not a number"},
            {"a size that is no length", "SIZE 4x,3\r\n", StreamError::BadArgument,
             "SIZE: width \"4x\" is not a length"},
            {"a length of too many decimals", "SIZE 2.50000000000000000000,1\r\n",
             StreamError::BadArgument, "SIZE: width \"2.500000"},
            {"character cell above the label limit", "TEXT 0,0,\"5\",0,9999,1,0,\"x\"\r\n",
             StreamError::TooLarge, "above the limit of 10000"},
            {"huge repeat count", "CLS\r\nPRINT 999999999,999999999\r\n", StreamError::TooLarge,
             "copies is above the limit of 2147483647"},
            {"a big label printed over and over",
             "CLS\r\n" + repeated("BOX 0,0,1,1,1\r\n", 20000) + repeated("PRINT 1\r\n", 100000),
             StreamError::TooLarge, "above the limit of 64 MiB"},
            {"too many elements on one label", repeated("BOX 0,0,1,1,1\r\n", 100001),
             StreamError::TooLarge, "elements on one label"},
        });
}

// What the interpreter does not know is counted and the first kept, and the
// stream goes on.
TEST(VextInterpreter, UnknownCommandsAreCountedNotFatal) {
    // A row gives the count of unknowns, the first of them and the elements drawn. A run of NULs
    // counts once, shown as one dot per byte. Stored files are skipped by their declared size:
    // with "3,,abcPRINT 1" the command starts right after the third byte, and without the skip
    // "abcPRINT" would be read as one word. The unreadable PCX counts twice, for the file and for
    // its recall.
    expectCounted(
        interpretVEXT,
        {
            {"NUL bytes", std::string("\0\0\0\r\nBOX 0,0,5,5,1\r\nPRINT 1\r\n", 29), 1, "...", 1},
            {"unknown commands", "WHAT 1,1,1,1\r\n\x1b!Z\r\nBOX 0,0,5,5,1\r\n~!Q\r\nPRINT 1\r\n", 3,
             "WHAT", 1},
            {"a file of another type", "~DYE:A.BIN,B,Z,3,,abcPRINT 1\r\n", 1, "~DYE:A.BIN,B,Z,3,,",
             0},
            {"a PCX file the printer cannot read",
             "~DYE:A.PCX,B,X,3,,abcPUTPCX 0,0,\"A.PCX\"\r\nPRINT 1\r\n", 2, "~DYE:A.PCX,B,X,3,,",
             0},
            {"a stored font", "~DYR:ARIAL8,b,T,6,,\x01\x02\x03\x04\x05\x06PRINT 1\r\n", 0, "", 0},
            // A trace read while its label is being composed: the buffer as it stands.
            {"a label not printed yet", "CLS\r\nBOX 0,0,5,5,1\r\nDIAGONAL 0,0,5,5,1\r\n", 0, "", 2},
        });
}

}  // namespace
