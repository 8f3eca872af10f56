// The VEXE interpreter on the streams the SDK writes: every element, the
// settings that draw nothing, stored graphics and forms, labels printed one
// after another, and hostile streams.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ComposedTrace.h"
#include "printer/CommandMethord.h"
#include "printer/ImageAndFont.h"
#include "printer/LabelEdit.h"
#include "printer/LabelFormat.h"

namespace {

using namespace ORLN::preview;
using lpsdk_test::chars;
using lpsdk_test::ComposedTrace;
using lpsdk_test::element;
using lpsdk_test::expectCounted;
using lpsdk_test::expectRefused;
using lpsdk_test::repeated;

// Fixes the interpreter to VEXE so that a test passes just its stream. The default of 203 dpi
// matters to the expected numbers: character cells grow with the resolution, so 24 x 60 or 10 x 16
// below holds at 203 and not at 300.
Document vexe(const std::string& stream, int dpi = 203) {
    return lpsdk_test::interpret(interpretVEXE, stream, dpi);
}

// Elements come back in the order of the print calls, and the checks below address them by index.
// A print call added in the middle shifts every index after it, so a new element is best added
// last.
TEST(VexeInterpreter, EveryElementOfALabel) {
    ComposedTrace trace(LANGUAGE_VEXE, "vexe_all");
    void* h = trace.handle();
    ASSERT_EQ(SetLabelSize(h, 400, 240), 0);
    ASSERT_EQ(PrintText(h, 10, 20, "3", "AB", ROTATED_0, 2, 3, 1), 0);
    // The comma lies inside the quoted text. It must come back as part of "SHIP, TO" and not end
    // the parameter, although commas separate the parameters around it.
    ASSERT_EQ(PrintText(h, 50, 80, "2", "SHIP, TO", ROTATED_90, 1, 1, 0), 0);
    ASSERT_EQ(PrintBarcode1D(h, 30, 40, BARCODE_EAN13, ROTATED_90, "400638133393", 80, 0, 2, 4), 0);
    ASSERT_EQ(PrintBarcode1D(h, 10, 100, BARCODE_CODE39, ROTATED_0, "12345", 60, 1, 3, 6), 0);
    // C++ escaping hides the real data, which is a,b\c with a single backslash. The comma and the
    // backslash must both survive the trip through the stream, as the check on the QR element's
    // data shows.
    ASSERT_EQ(PrintBarcodeQR(h, 300, 20, ROTATED_0, "a,b\\c", 5, 'Q', 4, 1), 0);
    ASSERT_EQ(PrintBarcodeDatamatrix(h, 300, 150, ROTATED_0, "DM-1", 4, 16, 48, 5), 0);
    ASSERT_EQ(PrintBarcodePDF417(h, 20, 300, ROTATED_270, "PDF DATA", 8, 5, 3, 10, 20, 4), 0);
    ASSERT_EQ(PrintBarcodeMaxicode(h, 200, 300, "MAXI", 4, 4), 0);
    ASSERT_EQ(PrintRectangle(h, 10, 10, 100, 50, 6), 0);
    ASSERT_EQ(PrintLine(h, 300, 5, 100, 40, 2), 0);
    ASSERT_EQ(PrintTriangle(h, 0, 0, 10, 0, 0, 10, 1), 0);
    // Sent after the last element. It adds nothing to the element count, and the unknown count of
    // 0 shows that the interpreter knows the command.
    ASSERT_EQ(SetPrinterCodepage(h, LPSDK_CODEPAGE_WIN1252), 0);
    ASSERT_EQ(PrintLabel(h, 1, 2), 0);
    Document d = vexe(trace.bytes());

    // These two checks come first because their messages carry the error text and the first
    // unknown command, which say more than a wrong element count would.
    EXPECT_EQ(d.error, StreamError::None) << d.errorText;
    EXPECT_EQ(d.unknownCount, 0u) << d.firstUnknown;
    ASSERT_EQ(d.labels.size(), 1u);
    const Label& l = d.labels[0];
    EXPECT_EQ(l.width, 400);
    EXPECT_EQ(l.height, 0);  // the language sends no label height
    EXPECT_EQ(l.copies, 2);
    // Sixteen is 2 texts, 6 barcodes, 4 bars for the rectangle, 1 line and 3 triangle sides. It is
    // an ASSERT because the indexes up to 15 used below rely on it.
    ASSERT_EQ(l.elements.size(), 16u);

    const TextElement& reversed = element<TextElement>(l, 0);
    EXPECT_EQ(reversed.x, 10);
    EXPECT_EQ(reversed.y, 20);
    EXPECT_EQ(reversed.cellWidth, 24);  // font 3 is 12 x 20, times 2 and 3
    EXPECT_EQ(reversed.cellHeight, 60);
    EXPECT_TRUE(reversed.reverse);
    EXPECT_EQ(reversed.font, "3");
    EXPECT_EQ(reversed.text, "AB");
    const TextElement& turned = element<TextElement>(l, 1);
    EXPECT_EQ(turned.rotation, Rotation::R90);
    // Font 2 has a cell of 10 x 16 and both factors are 1. The quarter turn does not exchange
    // width and height: the cell is given as it is before rotation.
    EXPECT_EQ(turned.cellWidth, 10);
    EXPECT_EQ(turned.cellHeight, 16);
    EXPECT_FALSE(turned.reverse);
    EXPECT_EQ(turned.text, "SHIP, TO");

    const BarcodeElement& ean = element<BarcodeElement>(l, 2);
    EXPECT_EQ(ean.type, Symbology::Ean13);
    EXPECT_EQ(ean.rotation, Rotation::R90);
    // The twelve digits stay as they were sent. The check digit that completes an EAN-13 symbol,
    // here 1, is not added to the element's data.
    EXPECT_EQ(ean.data, "400638133393");
    EXPECT_EQ(ean.height, 80);
    EXPECT_EQ(ean.narrow, 2);
    EXPECT_EQ(ean.wide, 4);
    EXPECT_FALSE(ean.readable);
    const BarcodeElement& code39 = element<BarcodeElement>(l, 3);
    EXPECT_EQ(code39.type, Symbology::Code39);
    EXPECT_EQ(code39.x, 10);
    EXPECT_EQ(code39.y, 100);
    EXPECT_EQ(code39.narrow, 3);
    EXPECT_EQ(code39.wide, 6);
    EXPECT_TRUE(code39.readable);

    const BarcodeElement& qr = element<BarcodeElement>(l, 4);
    EXPECT_EQ(qr.type, Symbology::Qr);
    EXPECT_EQ(qr.data, "a,b\\c");
    EXPECT_EQ(qr.module, 4);
    EXPECT_EQ(qr.ecc, 2);  // Q
    EXPECT_EQ(qr.mode, 1);
    const BarcodeElement& dm = element<BarcodeElement>(l, 5);
    EXPECT_EQ(dm.type, Symbology::DataMatrix);
    EXPECT_EQ(dm.module, 5);
    EXPECT_EQ(dm.rows, 16);
    EXPECT_EQ(dm.symbolColumns, 48);
    EXPECT_EQ(dm.data, "DM-1");
    const BarcodeElement& pdf = element<BarcodeElement>(l, 6);
    EXPECT_EQ(pdf.type, Symbology::Pdf417);
    EXPECT_EQ(pdf.rotation, Rotation::R270);
    EXPECT_EQ(pdf.narrow, 3);
    EXPECT_EQ(pdf.rowHeight, 10);
    EXPECT_EQ(pdf.rows, 20);
    EXPECT_EQ(pdf.columns, 4);
    EXPECT_EQ(pdf.data, "PDF DATA");
    const BarcodeElement& maxi = element<BarcodeElement>(l, 7);
    EXPECT_EQ(maxi.type, Symbology::MaxiCode);
    EXPECT_EQ(maxi.mode, 4);
    EXPECT_EQ(maxi.x, 200);
    EXPECT_EQ(maxi.data, "MAXI");

    // The rectangle is four black bars, six dots wide.
    const int bars[4][4] = {{10, 10, 100, 6}, {10, 54, 100, 6}, {10, 10, 6, 50}, {104, 10, 6, 50}};
    // The far bars are set back by their own thickness so that the outline stays within 100 x 50:
    // the bottom one starts at y = 10 + 50 - 6 = 54, the right one at x = 10 + 100 - 6 = 104. The
    // corners are covered twice, which does no harm with black over black.
    for (int i = 0; i < 4; ++i) {
        const BoxElement& bar = element<BoxElement>(l, 8 + i);
        EXPECT_EQ(bar.x, bars[i][0]);
        EXPECT_EQ(bar.y, bars[i][1]);
        EXPECT_EQ(bar.width, bars[i][2]);
        EXPECT_EQ(bar.height, bars[i][3]);
        EXPECT_EQ(bar.thickness, 6) << "a bar is filled";
    }
    // The call ran from (300, 5) to (100, 40). The ends change places as whole points, so y 40
    // stays with x 100 and the slope is kept.
    const LineElement& line = element<LineElement>(l, 12);
    EXPECT_EQ(line.x1, 100);
    EXPECT_EQ(line.y1, 40);
    EXPECT_EQ(line.x2, 300);
    EXPECT_EQ(line.y2, 5);
    EXPECT_EQ(line.thickness, 2);
    // The triangle's sides follow as separate lines: (0, 0) to (10, 0), then (0, 0) to (0, 10),
    // then the slanted one between (0, 10) and (10, 0).
    EXPECT_EQ(element<LineElement>(l, 13).x2, 10);
    EXPECT_EQ(element<LineElement>(l, 14).y2, 10);
    const LineElement& third = element<LineElement>(l, 15);
    EXPECT_EQ(third.x1, 0);  // the end with the smaller x comes first
    EXPECT_EQ(third.y1, 10);
}

// The graphic is placed exactly as the SDK sent its rows; a second run of the
// same label at 300 dpi scales only the font cells.
TEST(VexeInterpreter, GraphicBitsAndFontCellsPerResolution) {
    ComposedTrace trace(LANGUAGE_VEXE, "vexe_bits");
    void* h = trace.handle();
    std::vector<uint8_t> bmp = lpsdk_test::blackOverWhiteBmp();
    ASSERT_EQ(SetImageBinaryMethod(h, 3, 128), 0);
    ASSERT_EQ(PrintImageData(h, 100, 200, reinterpret_cast<const char*>(bmp.data()),
                             static_cast<int>(bmp.size())),
              0);
    ASSERT_EQ(PrintText(h, 1, 2, "5", "X", ROTATED_180, 1, 2, 0), 0);
    ASSERT_EQ(PrintLabel(h, 1, 1), 0);
    // Taken once, before the loop, so that the three runs read the same bytes and the resolution
    // is the one thing that differs between them.
    std::string stream = trace.bytes();

    struct Case {
        int dpi, cellWidth, cellHeight;
    };
    // The cell of font 5 is 32 x 48 at 203 dpi, and the height factor 2 makes it 32 x 96. At 300
    // dpi the height is 96 * 300 / 203 = 141.9, cut to 141. The factor has to be applied before
    // the fraction is cut: 48 * 300 / 203 gives 70, and twice that would be 140.
    for (Case c : {Case{203, 32, 96}, Case{300, 47, 141}, Case{600, 94, 283}}) {
        SCOPED_TRACE(c.dpi);
        Document d = vexe(stream, c.dpi);
        ASSERT_EQ(d.labels.size(), 1u);
        const GraphicElement& g = element<GraphicElement>(d.labels[0], 0);
        EXPECT_EQ(g.x, 100);
        EXPECT_EQ(g.y, 200);
        EXPECT_EQ(g.width, 8);
        EXPECT_EQ(g.height, 2);
        // One byte holds a row of eight dots, and a set bit is a black dot: the upper row is all
        // black, the lower all white. The same bits are expected at 203, 300 and 600 dpi.
        EXPECT_EQ(g.bits, (std::vector<uint8_t>{0xFF, 0x00}));
        const TextElement& t = element<TextElement>(d.labels[0], 1);
        EXPECT_EQ(t.rotation, Rotation::R180);
        EXPECT_EQ(t.cellWidth, c.cellWidth);
        EXPECT_EQ(t.cellHeight, c.cellHeight);
    }
}

// Settings, control and storage commands are known and draw nothing; the feed
// command has no line end and the label after it is read whole.
TEST(VexeInterpreter, SettingsAreKnownAndDrawNothing) {
    ComposedTrace trace(LANGUAGE_VEXE, "vexe_settings");
    void* h = trace.handle();
    ASSERT_EQ(SetPrintSpeed(h, 4), 0);
    ASSERT_EQ(SetPrintDensity(h, 7), 0);
    ASSERT_EQ(SetPaperMode(h, PAPER_MODE_BLACK_MARK), 0);
    ASSERT_EQ(SetPrintMode(h, PRINT_MODE_CUTTER, 0), 0);
    ASSERT_EQ(SetPrintMethod(h, PRINT_METHOD_THERMAL_TRANSFER), 0);
    ASSERT_EQ(SetPrintDirection(h, PRINT_DIRECTION_INVERTED), 0);
    ASSERT_EQ(CalibrateLabel(h), 0);
    ASSERT_EQ(CutPaper(h), 0);
    ASSERT_EQ(PrintSelfCheckingPage(h), 0);
    // No file of this name was stored by the stream. Deleting it still counts as a known command,
    // unlike recalling a graphic that was never stored.
    ASSERT_EQ(DeletePrinterFile(h, chars("OLD")), 0);
    ASSERT_EQ(FormatPrinterFlash(h), 0);
    ASSERT_EQ(SetPrinterCodepage(h, LPSDK_CODEPAGE_850), 0);
    ASSERT_EQ(RebootPrinter(h), 0);
    ASSERT_EQ(FeedLabel(h), 0);
    ASSERT_EQ(SetLabelSize(h, 300, 100), 0);
    ASSERT_EQ(PrintText(h, 5, 6, "1", "AFTER FEED", ROTATED_0, 1, 1, 0), 0);
    ASSERT_EQ(PrintLabel(h, 1, 1), 0);
    std::string stream = trace.bytes();
    // Guards the premise of the test: if the generator put a line end after the feed, the stream
    // would no longer show that the interpreter can split ~PH from the q300 behind it.
    ASSERT_NE(stream.find("~PHq300"), std::string::npos) << "the feed is followed directly";

    Document d = vexe(stream);
    EXPECT_EQ(d.error, StreamError::None) << d.errorText;
    EXPECT_EQ(d.unknownCount, 0u) << d.firstUnknown;
    ASSERT_EQ(d.labels.size(), 1u);
    EXPECT_EQ(d.labels[0].width, 300);
    // One element, the text, means that none of the commands before it left anything in the image
    // buffer.
    ASSERT_EQ(d.labels[0].elements.size(), 1u);
    EXPECT_EQ(element<TextElement>(d.labels[0], 0).text, "AFTER FEED");
}

// A stored graphic is placed with the bits of the PCX file the stream
// downloaded, whichever colour its palette makes black; after the graphic is
// deleted, or for a name never stored, the recall is counted and named.
TEST(VexeInterpreter, StoredGraphicsRoundTrip) {
    // Ten pixels take two bytes a row, with the first pixel in the highest bit. The low six bits
    // of the second byte are padding. The bits are colour numbers, so whether a set bit is black
    // depends on the palette.
    const std::vector<std::vector<uint8_t>> rows = {{0xF0, 0x40}, {0x0F, 0xC0}, {0x00, 0x00}};
    struct Case {
        const char* what;
        bool colourOneBlack;
        std::vector<uint8_t> black;  // the model's rows, 10 pixels wide
    };
    // With colour 1 white the rows are inverted, but just in their ten pixels. The first row, 0xF0
    // 0x40, is 1111000001, which becomes 0000111110, or 0x0F 0x80. The padding stays 0; inverting
    // whole bytes would give 0xBF as the second byte.
    const std::vector<Case> cases = {
        {"colour 1 white", false, {0x0F, 0x80, 0xF0, 0x00, 0xFF, 0xC0}},
        {"colour 1 black", true, {0xF0, 0x40, 0x0F, 0xC0, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The process id keeps test processes that run at the same time from writing to the same
        // file. The two cases can share the name because the file is removed before the next one
        // starts.
        std::string pcxPath = "/tmp/lpsdk_preview_vexe_" + std::to_string(getpid()) + ".pcx";
        // The stream object is a temporary, destroyed at the end of this statement. That flushes
        // and closes the file before downloadPCX is given its path.
        std::ofstream(pcxPath, std::ios::binary) << lpsdk_test::pcxFile(10, rows, c.colourOneBlack);
        ComposedTrace trace(LANGUAGE_VEXE, "vexe_stored");
        void* h = trace.handle();
        trace.printer().getImageFont()->downloadPCX(chars(pcxPath.c_str()), chars("LOGO"));
        std::remove(pcxPath.c_str());
        ASSERT_EQ(SetLabelSize(h, 200, 100), 0);
        ASSERT_EQ(PrintStoredImage(h, 20, 30, "LOGO"), 0);
        ASSERT_EQ(PrintStoredImage(h, 20, 30, "NEVER"), 0);
        ASSERT_EQ(PrintLabel(h, 1, 1), 0);
        ASSERT_EQ(DeletePrinterFile(h, chars("LOGO")), 0);
        // Comes after the delete and after the label was printed. The recall finds nothing and
        // draws nothing, so no second label appears, but it is the second of the two unknowns
        // counted below.
        ASSERT_EQ(PrintStoredImage(h, 50, 60, "LOGO"), 0);
        Document d = vexe(trace.bytes());

        EXPECT_EQ(d.error, StreamError::None) << d.errorText;
        ASSERT_EQ(d.labels.size(), 1u);
        ASSERT_EQ(d.labels[0].elements.size(), 1u);
        const GraphicElement& g = element<GraphicElement>(d.labels[0], 0);
        EXPECT_EQ(g.x, 20);
        EXPECT_EQ(g.y, 30);
        EXPECT_EQ(g.width, 10);
        EXPECT_EQ(g.height, 3);
        EXPECT_EQ(g.bits, c.black);
        EXPECT_EQ(d.unknownCount, 2u);
        // The first unknown in stream order is kept, with its parameters, so the name is NEVER and
        // not the LOGO recalled after its deletion.
        EXPECT_EQ(d.firstUnknown, "GG20,30,\"NEVER\"");
    }
}

// A form stored by the stream is recalled with its variables filled in; a
// recall of a form never stored is counted.
TEST(VexeInterpreter, StoredFormsRoundTrip) {
    ComposedTrace trace(LANGUAGE_VEXE, "vexe_form");
    void* h = trace.handle();
    // The generator's download: the format facade writes through a text write the
    // file trace does not have.
    std::string form =
        "FS\"SHIP\"\r\nV00,20,N,\"Name\"\r\nV01,20,N,\"Parcel\"\r\nq400\r\n"
        "A10,10,0,3,1,1,N,\"TO: \"V00\r\nB10,50,0,1,2,5,60,B,V01\r\nLO0,0,400,4\r\nFE";
    trace.printer().getCommandMethord()->downloadFormat(reinterpret_cast<unsigned char*>(&form[0]),
                                                        static_cast<unsigned>(form.size()),
                                                        chars("SHIP"));
    // The values are matched to the form's variables by position: the first fills V00, the second
    // V01. The copies below are unchecked, so a longer value must still fit the array it goes
    // into.
    std::vector<ORLN::tagFormatKeyValue> fields(2);
    std::strcpy(fields[0].value, "J. DOE");
    std::strcpy(fields[1].value, "1Z999");
    ORLN::LabelFormat* formats = trace.printer().getLabelFormat();
    formats->printStoredFormat(chars("SHIP"), fields.data(), 2);
    ASSERT_EQ(PrintLabel(h, 1, 3), 0);
    // Empties the buffer for the recall that follows. The label printed just before is already
    // recorded with its three elements and is not affected.
    trace.printer().getLabelEdit()->clearPrintBuffer();
    formats->printStoredFormat(chars("NONE"), fields.data(), 1);
    Document d = vexe(trace.bytes());

    EXPECT_EQ(d.error, StreamError::None) << d.errorText;
    ASSERT_EQ(d.labels.size(), 1u);
    const Label& l = d.labels[0];
    // The test never sets a label size. The width comes from the q400 inside the form, so a recall
    // must run the form's settings as well as its drawing commands.
    EXPECT_EQ(l.width, 400);
    EXPECT_EQ(l.copies, 3);
    ASSERT_EQ(l.elements.size(), 3u);
    // The form joins a fixed text to a variable, "TO: "V00, and the two become one string in one
    // text element.
    EXPECT_EQ(element<TextElement>(l, 0).text, "TO: J. DOE");
    EXPECT_EQ(element<BarcodeElement>(l, 1).data, "1Z999");
    EXPECT_EQ(element<BoxElement>(l, 2).width, 400);
    // The recall of NONE, and its value line, which the printer reads as a command.
    EXPECT_EQ(d.unknownCount, 2u);
    EXPECT_EQ(d.firstUnknown, "FR \"NONE\"");
}

// P prints the image buffer and leaves it as it is; N clears it. Identical
// labels of one P are copies of one Label; the origin moves what follows it.
TEST(VexeInterpreter, LabelsOneAfterAnother) {
    ComposedTrace trace(LANGUAGE_VEXE, "vexe_labels");
    void* h = trace.handle();
    ORLN::LabelEdit* edit = trace.printer().getLabelEdit();
    edit->clearPrintBuffer();
    ASSERT_EQ(SetLabelSize(h, 400, 200), 0);
    ASSERT_EQ(PrintRectangle(h, 0, 0, 10, 10, 10), 0);
    ASSERT_EQ(PrintLabel(h, 1, 1), 0);
    ASSERT_EQ(PrintLine(h, 1, 2, 3, 4, 1), 0);
    // The buffer was not cleared after the first print, so this label has the four bars and the
    // new line, 5 elements. The two counts multiply: 2 * 3 = 6 copies.
    ASSERT_EQ(PrintLabel(h, 2, 3), 0);
    edit->clearPrintBuffer();
    ASSERT_EQ(SetLabelSize(h, 600, 200), 0);
    // The origin is added to both ends of the line that follows: (1, 2) becomes (31, 42) and (3,
    // 4) becomes (33, 44).
    trace.printer().getCommandMethord()->setReference(30, 40);
    ASSERT_EQ(PrintLine(h, 1, 2, 3, 4, 1), 0);
    // A second count of 0 still prints one copy, whereas the first count of 0 in the next call
    // adds no label. Four print calls therefore give three labels.
    ASSERT_EQ(PrintLabel(h, 1, 0), 0);
    ASSERT_EQ(PrintLabel(h, 0, 5), 0);  // prints nothing
    Document d = vexe(trace.bytes());

    EXPECT_EQ(d.error, StreamError::None) << d.errorText;
    EXPECT_EQ(d.unknownCount, 0u) << d.firstUnknown;
    ASSERT_EQ(d.labels.size(), 3u);
    EXPECT_EQ(d.labels[0].elements.size(), 4u);
    EXPECT_EQ(d.labels[0].copies, 1);
    EXPECT_EQ(d.labels[1].elements.size(), 5u) << "the buffer still holds the first label";
    EXPECT_EQ(d.labels[1].copies, 6);
    ASSERT_EQ(d.labels[2].elements.size(), 1u);
    EXPECT_EQ(d.labels[2].width, 600);
    EXPECT_EQ(d.labels[2].copies, 1);
    const LineElement& moved = element<LineElement>(d.labels[2], 0);
    EXPECT_EQ(moved.x1, 31);
    EXPECT_EQ(moved.y1, 42);
    EXPECT_EQ(moved.x2, 33);
    EXPECT_EQ(moved.y2, 44);
}

// A row gives the code page to select, the bytes sent and the text expected. With a page selected
// the text comes back as UTF-8: in 850 the byte 0x82 is é, or C3 A9, and 0xE9 is Ú, or C3 9A. With
// none selected, or the printer's default, 0xE9 stays a single byte.
TEST(VexeInterpreter, TextInTheSelectedCodePage) {
    lpsdk_test::expectCodePages(
        LANGUAGE_VEXE, interpretVEXE,
        {
            {"none selected: the bytes as sent", 0, "caf\xE9", "caf\xE9"},
            {"the printer's default: the bytes as sent", LPSDK_CODEPAGE_DEFAULT, "\xE9", "\xE9"},
            {"850", LPSDK_CODEPAGE_850, "\x82t\xE9", "\xC3\xA9t\xC3\x9A"},
            {"1251", LPSDK_CODEPAGE_WIN1251, "\xC0\xE1", "\xD0\x90\xD0\xB1"},
            {"1255", LPSDK_CODEPAGE_WIN1255, "\xE0", "\xD7\x90"},
        });
}

TEST(VexeInterpreter, HostileStreams) {
    // Has 20000 boxes and no print command. Since P leaves the buffer as it is, each P1 appended
    // below prints them all again, and a short command adds a large label to the document.
    const std::string bigLabel = "N\r\nq400\r\n" + repeated("LO0,0,1,1\r\n", 20000);
    // A row gives the stream, the error and a part of its message. Parameters missing at the end
    // of the data are Truncated, but missing before a line end they are a BadArgument. Sizes are
    // checked from the header alone: 12500 bytes a row are 100000 dots, refused although no
    // graphic data follows. The two counts of P are refused for their product, about 10^18, which
    // does not fit in 32 bits.
    expectRefused(
        interpretVEXE,
        {
            {"text cut before its closing quote", "q400\r\nA10,20,0,3,1,1,N,\"AB",
             StreamError::Truncated, "A: the data ends before its closing quote"},
            {"text cut in its parameters", "A10,20,0", StreamError::Truncated,
             "A: expected 7 parameters"},
            {"a line of too few parameters", "LS1,2\r\nP1\r\n", StreamError::BadArgument,
             "LS: expected 5 parameters"},
            {"graphic data cut", std::string("GW0,0,2,2,\x01\x02", 12), StreamError::Truncated,
             "GW: the graphic needs 4 bytes, 2 remain"},
            {"graphic header cut", "GW0,0", StreamError::Truncated, "GW: expected 5 parameters"},
            {"label of 100000 dots", "q100000\r\n", StreamError::TooLarge,
             "q: label width 100000 dots is above the limit of 10000"},
            {"graphic of 100000 x 100000 dots", "GW0,0,12500,100000,\r\n", StreamError::TooLarge,
             "above the limit of 10000"},
            {"stored file longer than its data", "GM\"L\"500\r\nabc", StreamError::Truncated,
             "GM: the file needs 500 bytes, 3 remain"},
            {"number of too many digits", "A99999999999,0,0,3,1,1,N,\"x\"\r\n",
             StreamError::BadArgument, "A: x \"99999999999\" is not a number"},
            {"character cell above the label limit", "A0,0,0,5,9999,1,N,\"x\"\r\n",
             StreamError::TooLarge, "above the limit of 10000"},
            {"huge repeat count", "N\r\nA0,0,0,1,1,1,N,\"x\"\r\nP999999999,999999999\r\n",
             StreamError::TooLarge, "copies is above the limit of 2147483647"},
            {"a big label printed over and over", bigLabel + repeated("P1\r\n", 100000),
             StreamError::TooLarge, "above the limit of 64 MiB"},
            {"a form recalled over and over",
             "FS\"F\"\r\n" + repeated("LO0,0,1,1\r\n", 1000) + "FE\r\n" +
                 repeated("FR\"F\"\r\n", 200000),
             StreamError::TooLarge, "elements on one label"},
            {"a big form recalled over and over, never given its values",
             "FS\"F\"\r\nV00,1,N,\"v\"\r\n" + repeated("LO0,0,1,1\r\n", 20000) + "FE\r\n" +
                 repeated("FR\"F\"\r\n", 100000),
             StreamError::TooLarge, "above the limit of 64 MiB"},
            {"form values cut", "FS\"F\"\r\nV00,5,N,\"v\"\r\nFE\r\nFR\"F\"\r\n?\r\n",
             StreamError::Truncated, "?: the stream ends before the form's values"},
        });
}

// What the interpreter does not know is counted and the first kept, and the
// stream goes on: NUL bytes, unknown commands, a form that recalls itself.
TEST(VexeInterpreter, UnknownCommandsAreCountedNotFatal) {
    // A row gives the stream, the number of unknown commands, the first of them and the number of
    // elements on the label. The NUL stream needs its explicit length of 20, because a string
    // built from the bare literal would end at its first byte. The form that recalls itself is
    // counted once and still draws its box. The unreadable PCX file counts twice, for the download
    // and for the recall.
    expectCounted(
        interpretVEXE,
        {
            {"NUL bytes", std::string("\0\0\0\r\nLO0,0,5,5\r\nP1\r\n", 20), 1, "...", 1},
            {"unknown commands", "ZZ9\r\nQE1,1,1,1\r\nLO0,0,5,5\r\n^xx\r\nP1\r\n", 3, "ZZ", 1},
            {"a form that recalls itself",
             "FS\"F\"\r\nFR\"F\"\r\nLO0,0,5,5\r\nFE\r\nFR\"F\"\r\nP1\r\n", 1, "FR\"F\"", 1},
            {"a PCX file the printer cannot read", "GM\"L\"3\r\nabcGG0,0,\"L\"\r\nP1\r\n", 2,
             "GM\"L\"3", 0},
            {"the end of a form never started", "FE\r\nP1\r\n", 1, "FE", 0},
            // A trace read while its label is being composed: the buffer as it stands.
            {"a label not printed yet", "N\r\nq100\r\nLO0,0,5,5\r\nLS0,0,1,5,5\r\n", 0, "", 2},
        });
}

}  // namespace
