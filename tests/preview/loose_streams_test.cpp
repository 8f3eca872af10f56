// Streams in the forms other programs write (blanks around parameters,
// optional parameters left out, short command names, other units, the
// lower-left home), one table per language: each stream is drawn at 203 dpi
// and checked at the pixel level, or its symbol read back by zbarimg or
// ZXingReader. With LPSDK_WRITE_SEEDS set to a folder, every stream is also
// written there as a seed of the preview fuzz target.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ComposedTrace.h"
#include "PreviewSupport.h"
#include "preview/Render.h"

// Runs printer streams through an interpreter and the renderer and compares the page with expected
// dot counts. Each table row is a StreamCase; expectDrawn takes it from stream to Document to
// Page, counts the dots in chosen rectangles and, where a decoder is named, sends the page through
// a PNG and reads the symbol back. Rectangles that must stay empty matter as much as the inked
// ones, since they show that nothing strayed. A decoder that is not installed drops its check
// without failing, so a pass alone does not prove that the symbols were read.
#define STX "\x02"

namespace {

using namespace ORLN::preview;

// Black dots expected in [x0, x1) x [y0, y1): exactly `black`, or some when -1.
struct Ink {
    int x0, y0, x1, y1;
    int black;
};

struct StreamCase {
    // Names the case in failures and, through writeSeed, the seed file, so two cases of the same
    // name would overwrite each other's seed.
    const char* what;
    std::string stream;
    // May be empty where the decoder is the whole check.
    std::vector<Ink> ink;
    // This and the next two have defaults, so a row may stop after its ink: nothing unknown,
    // nothing to decode.
    std::size_t unknown = 0;   // commands reported as not understood
    const char* decoder = "";  // "zbar", a ZXingReader format, or "" for none
    const char* decoded = "";  // what the decoder reads
};

// The fuzz target takes the language from its first byte: 2 VEXC, 3 VEXT, 4 VEXA.
void writeSeed(int languageByte, const StreamCase& c) {
    const char* folder = std::getenv("LPSDK_WRITE_SEEDS");
    // Unset or empty means no seeds are wanted, and the test leaves nothing behind.
    if (folder == nullptr || *folder == '\0') return;
    std::string name = std::string(folder) + "/seed-loose-";
    // Lower-case letters and digits stay and the rest becomes a dash: "vext bitmap modes" gives
    // seed-loose-vext-bitmap-modes. Names that differ only in other characters would share a file.
    for (const char* p = c.what; *p; ++p)
        name.push_back((*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9') ? *p : '-');
    // Binary mode, since the streams carry raw bytes and their own line ends. A file that cannot
    // be opened is passed over without failing the test.
    if (std::FILE* f = std::fopen(name.c_str(), "wb")) {
        std::fputc(languageByte, f);
        std::fwrite(c.stream.data(), 1, c.stream.size(), f);
        std::fclose(f);
    }
}

// Checks one table against one interpreter. languageByte goes only into the seed and must name the
// same language as interpret; nothing here compares them. The ASSERTs return from this function,
// so such a failure also skips the cases after it, while a failed EXPECT lets the table go on.
void expectDrawn(int languageByte, InterpretFn interpret, const std::vector<StreamCase>& cases) {
    const bool haveZbar = preview_test::haveProgram("zbarimg");
    const bool haveZxing = preview_test::haveProgram("ZXingReader");
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Done ahead of the checks, so a stream that fails them is saved as well.
        writeSeed(languageByte, c);
        Document doc = lpsdk_test::interpret(interpret, c.stream);
        EXPECT_EQ(doc.error, StreamError::None) << doc.errorText;
        EXPECT_EQ(doc.unknownCount, c.unknown) << doc.firstUnknown;
        // Must be an ASSERT, because labels[0] is read next.
        ASSERT_EQ(doc.labels.size(), 1u);
        Page page;
        std::vector<std::string> warnings;
        renderLabel(doc.labels[0], 203, page, warnings);
        // warnings[0] is evaluated only when the check fails, and then there is one.
        EXPECT_TRUE(warnings.empty()) << warnings[0];
        for (const Ink& ink : c.ink) {
            int black = 0;
            // The far edges are left out, so {10, 10, 110, 30} covers 100 x 20 = 2000 dots.
            for (int y = ink.y0; y < ink.y1; ++y)
                for (int x = ink.x0; x < ink.x1; ++x) black += page.black(x, y);
            if (ink.black < 0)
                EXPECT_GT(black, 0)
                    << "no ink in " << ink.x0 << "," << ink.y0 << " .. " << ink.x1 << "," << ink.y1;
            else
                EXPECT_EQ(black, ink.black)
                    << "in " << ink.x0 << "," << ink.y0 << " .. " << ink.x1 << "," << ink.y1;
        }
        // "zbar" needs zbarimg; another name is taken as a ZXingReader format. Where the program
        // is missing, the pixel checks above still count.
        const std::string decoder = c.decoder;
        if (decoder.empty() || !(decoder == "zbar" ? haveZbar : haveZxing)) continue;
        std::string png = preview_test::tempPath("loose.png"), why;
        ASSERT_TRUE(writePng(page, png, why)) << why;
        // The decoder gets the page as written and read back, so the PNG writer is exercised too.
        preview_test::Picture picture;
        ASSERT_TRUE(preview_test::readPng(png, picture));
        std::remove(png.c_str());
        // For zbar the expected text starts with the symbology, as in CODE-128:ABC123; for
        // ZXingReader it is the content alone.
        EXPECT_EQ(preview_test::scanInk(picture, decoder), c.decoded);
    }
}

// Font 3 has cells of 16 x 24 dots here: HELLO at 20 takes 5 x 16 = 80 columns and ends at 100,
// and ABCD centred on 200 reaches 32 to each side, 168 to 232. Sizes without a unit are inches, so
// SIZE 4,3 gives 812 x 609 dots. The EAN13+2 data is twelve digits followed by the add-on 12; the
// final 7 that zbar reads is the check digit, which the stream does not hold.
TEST(LooseStreams, Vext) {
    // 3 is the seed byte that goes with interpretVEXT. A set bit in BITMAP is a black dot: in mode
    // 0 the byte 0F replaces a solid bar and leaves 4 of 8 dots per row, and in mode 2 F0 turns
    // the first 4 dots of a bar white. On a label of 100 x 100, a 10 x 10 bar at the origin moves
    // to the opposite corner when turned, and only to the right edge when mirrored.
    expectDrawn(
        3, interpretVEXT,
        {
            {"vext text of seven parameters with blanks",
             "SIZE 50 mm, 30 mm\r\nGAP 2 mm, 0\r\nCLS\r\n"
             "TEXT 20 , 30,\t\"3\", 0, 1, 1, \"HELLO\"\r\nPRINT 1, 1\r\n",
             {{20, 30, 100, 54, -1}, {0, 0, 400, 30, 0}, {0, 54, 400, 240, 0}}},
            {"vext text centred by its alignment",
             "SIZE 400 dot,100 dot\r\nCLS\r\nTEXT 200,10,\"3\",0,1,1,2,\"ABCD\"\r\nPRINT 1\r\n",
             {{168, 10, 232, 34, -1}, {0, 0, 166, 100, 0}, {234, 0, 400, 100, 0}}},
            {"vext bar box circle diagonal",
             "SIZE 400 dot,300 dot\r\nCLS\r\nBAR 10, 10, 100, 20\r\nBOX 10,40,110,90,3\r\n"
             "CIRCLE 200,40,100,4\r\nDIAGONAL 10,150,110,250,2\r\nPRINT 1\r\n",
             {{10, 10, 110, 30, 2000},
              {9, 9, 111, 10, 0},
              {10, 40, 110, 43, 300},
              {13, 43, 107, 87, 0},
              {200, 88, 204, 92, -1},
              {220, 70, 280, 110, 0},
              {55, 195, 65, 205, -1}}},
            {"vext rounded box",
             "SIZE 200 dot,200 dot\r\nCLS\r\nBOX 10,10,110,110,4,20\r\nPRINT 1\r\n",
             {{10, 10, 12, 12, 0}, {50, 10, 70, 14, 80}, {10, 50, 14, 70, 80}}},
            {"vext reverse and erase",
             "SIZE 200 dot,100 dot\r\nCLS\r\nBAR 10,10,100,40\r\nREVERSE 10, 10, 50, 40\r\n"
             "ERASE 80,10,10,40\r\nREVERSE 150,10,20,20\r\nPRINT 1\r\n",
             {{10, 10, 60, 50, 0},
              {60, 10, 80, 50, 800},
              {80, 10, 90, 50, 0},
              {90, 10, 110, 50, 800},
              {150, 10, 170, 30, 400}}},
            {"vext bitmap modes",
             "SIZE 100 dot,50 dot\r\nCLS\r\nBAR 0,0,16,2,\r\nBITMAP 0,0,1,2,0,\x0F\x0F\r\n"
             "BAR 0,10,8,1\r\nBITMAP 0,10,1,1,2,\xF0\r\nPRINT 1\r\n",
             {{0, 0, 8, 2, 8},
              {0, 0, 4, 2, 0},
              {8, 0, 16, 2, 16},
              {0, 10, 4, 11, 0},
              {4, 10, 8, 11, 4}}},
            {"vext text block",
             "SIZE 400 dot,200 dot\r\nCLS\r\nBLOCK 10,10,100,100,\"3\",0,1,1,\"AAAA BBBB CCCC\"\r\n"
             "PRINT 1\r\n",
             {{10, 10, 80, 34, -1},
              {10, 34, 80, 58, -1},
              {10, 58, 80, 82, -1},
              {90, 0, 400, 200, 0}}},
            {"vext label turned",
             "SIZE 100 dot,100 dot\r\nDIRECTION 1\r\nCLS\r\nBAR 0,0,10,10\r\n"
             "PRINT 1\r\n",
             {{90, 90, 100, 100, 100}, {0, 0, 90, 90, 0}}},
            {"vext label mirrored",
             "SIZE 100 dot,100 dot\r\nDIRECTION 0,1\r\nCLS\r\nBAR 0,0,10,10"
             "\r\nPRINT 1\r\n",
             {{90, 0, 100, 10, 100}, {0, 0, 90, 100, 0}}},
            {"vext bitmap with blanks",
             "SIZE 100 dot,50 dot\r\nCLS\r\nBITMAP 10, 10, 1, 2, 1,\xFF\x81"
             "\r\nPRINT 1\r\n",
             {{10, 10, 18, 11, 8}, {10, 11, 18, 12, 2}}},
            {"vext settings and control",
             "GAPDETECT\r\nREM made by hand\r\n"
             "SIZE 4,3\r\nGAP 0.12,0\r\nSHIFT 0\r\nOFFSET 0 mm\r\n"
             "SPEED 4\r\nDENSITY 8\r\nSET TEAR ON\r\nHOME\r\n"
             "CODEPAGE 1252\r\nDIRECTION 0,0\r\nCLS\r\nBAR 0,0,4,4"
             "\r\nPRINT 1,1\r\nEOP\r\n",
             {{0, 0, 4, 4, 16}, {4, 4, 812, 609, 0}}},
            {"vext barcode with alignment and blanks",
             "SIZE 600 dot,300 dot\r\nCLS\r\n"
             "BARCODE 20, 20, \"128\", 80, 1, 0, 2, 4, 1, \"ABC123\"\r\nPRINT 1, 1\r\n",
             {{20, 20, 200, 100, -1}},
             0,
             "zbar",
             "CODE-128:ABC123"},
            {"vext ean-13 with its add-on",
             "SIZE 600 dot,300 dot\r\nCLS\r\nBARCODE "
             "40,40,\"EAN13+2\",100,0,0,2,2,\"59012341234512\""
             "\r\nPRINT 1\r\n",
             {{240, 40, 284, 140, -1}, {290, 0, 600, 300, 0}},
             0,
             "zbar",
             "EAN-13:5901234123457"},
            {"vext qr without model",
             "SIZE 400 dot,400 dot\r\nCLS\r\nQRCODE 20,20,M,6,A,0,\"HELLO QR\"\r\nPRINT 1\r\n",
             {{20, 20, 60, 60, -1}},
             0,
             "zbar",
             "QR-Code:HELLO QR"},
            {"vext qr of an odd level",
             "SIZE 400 dot,400 dot\r\nCLS\r\nQRCODE 20,20,x,6,A,0,\"ODD LEVEL\"\r\nPRINT 1\r\n",
             {},
             0,
             "zbar",
             "QR-Code:ODD LEVEL"},
            {"vext qr with model and mask",
             "SIZE 400 dot,400 dot\r\nCLS\r\nQRCODE 20, 20, H, 5, A, 0, M2, S7, \"MASKED\""
             "\r\nPRINT 1\r\n",
             {},
             0,
             "zbar",
             "QR-Code:MASKED"},
            {"vext data matrix without options",
             "SIZE 400 dot,400 dot\r\nCLS\r\nDMATRIX 20,20,200,200,\"DM TEXT\"\r\nPRINT 1\r\n",
             {},
             0,
             "DataMatrix",
             "DM TEXT"},
            {"vext data matrix with a module",
             "SIZE 400 dot,400 dot\r\nCLS\r\nDMATRIX 20, 20, 200, 200, x8, \"DM X8\"\r\nPRINT "
             "1\r\n",
             {{20, 20, 28, 200, -1}},
             0,
             "DataMatrix",
             "DM X8"},
            {"vext pdf417 without options",
             "SIZE 600 dot,300 dot\r\nCLS\r\nPDF417 20,20,500,200,0,\"PDF TEXT\"\r\nPRINT 1\r\n",
             {},
             0,
             "PDF417",
             "PDF TEXT"},
        });
}

// The text, the quote written \["] and the seven- and eight-parameter forms
// as the model holds them.
TEST(LooseStreams, VextTextForms) {
    // Looks at the model, because dot counts would not show which characters were understood. In
    // the first line the C++ escapes leave \["] in the stream, which has to become a plain quote.
    Document doc = lpsdk_test::interpret(
        interpretVEXT,
        "TEXT 1,2,\"1\",0,1,1,\"say \\[\"]hi\\[\"]\"\r\nTEXT 3,4,\"2\",90,2,3,1,\"EIGHT\"\r\n"
        "TEXT 5,6,\"3\",0,1.5,1,\"DECIMAL\"\r\nPRINT 1\r\n");
    EXPECT_EQ(doc.error, StreamError::None) << doc.errorText;
    ASSERT_EQ(doc.labels.size(), 1u);
    ASSERT_EQ(doc.labels[0].elements.size(), 3u);
    EXPECT_EQ(lpsdk_test::element<TextElement>(doc.labels[0], 0).text, "say \"hi\"");
    const TextElement& eight = lpsdk_test::element<TextElement>(doc.labels[0], 1);
    // With eight parameters the 1 before the text is the alignment; a reader that expects seven
    // would take it for the text.
    EXPECT_EQ(eight.text, "EIGHT");
    EXPECT_EQ(eight.rotation, Rotation::R90);
    EXPECT_EQ(eight.cellWidth, 24);  // font 2, 12 x 20, twice and three times
    EXPECT_EQ(eight.cellHeight, 60);
    // The fraction is dropped: 16 x 1, not 16 x 1.5 = 24 or 16 x 2 = 32.
    EXPECT_EQ(lpsdk_test::element<TextElement>(doc.labels[0], 2).cellWidth, 16);  // 1.5 as 1
}

// Rows count up from the bottom edge of the label (300 dots high here unless
// said otherwise); an element stands on its row.
TEST(LooseStreams, Vexa) {
    // STX has to stay a literal of its own: joined in one literal, the c0300 after \x02 would be
    // read as further hexadecimal digits of the escape.
    const std::string open = STX "c0300\r\n" STX "L\r\nD11\r\n";
    // 4 is the seed byte that goes with interpretVEXA. A box on row 10 with a height of 50 ends at
    // y 300 - 10 = 290 and begins at 240. After m the figures are tenths of a millimetre, so 0100
    // is 80 dots and 0020 is 16, 1280 in all; after n they are hundredths of an inch, so 0100 is
    // 203 dots and 0010 is 20, 4060 in all. Three-digit rows and zero multipliers are drawn but
    // still count as one not understood, hence the 1 after their ink.
    expectDrawn(
        4, interpretVEXA,
        {
            {"vexa box from the bottom edge",
             open + "1X1100000100010b0100005000020002\r\nE\r\n",
             {{10, 240, 110, 242, 200}, {10, 288, 110, 290, 200}, {0, 0, 400, 240, 0}}},
            {"vexa box of three-digit sizes",
             open + "1X1100000100010b100050002002\r\nE\r\n",
             {{10, 240, 110, 242, 200}, {12, 242, 108, 288, 0}}},
            {"vexa box of two thicknesses",
             open + "1X1100000100010b0100005000040001\r\nE\r\n",
             {{10, 240, 110, 244, 400}, {10, 244, 11, 286, 42}, {11, 244, 109, 286, 0}}},
            {"vexa line record",
             open + "1X1100000100010l01000020\r\nE\r\n",
             {{10, 270, 110, 290, 2000}, {0, 0, 400, 270, 0}}},
            {"vexa line of three-digit sizes",
             open + "1X1100000100010l100020\r\nE\r\n",
             {{10, 270, 110, 290, 2000}}},
            {"vexa three-digit row and column",
             open + "1X11000010010l100020\r\nE\r\n",
             {{10, 270, 110, 290, 2000}},
             1},
            {"vexa metric",
             STX "c0400\r\n" STX "L\r\nm\r\n1X1100001000100l01000020\r\nE\r\n",
             {{80, 304, 160, 320, 1280}, {0, 0, 400, 304, 0}}},
            {"vexa inches",
             STX "c0600\r\n" STX "L\r\nn\r\n1X1100001000100l01000010\r\nE\r\n",
             {{203, 377, 406, 397, 4060}}},
            {"vexa final e without line end",
             open + "1X1100000100010l01000020\r\nE",
             {{10, 270, 110, 290, 2000}}},
            {"vexa zero multipliers",
             open + "120000000100010HELLO\r\nE\r\n",
             {{10, 272, 70, 290, -1}, {0, 0, 400, 270, 0}},
             1},
            {"vexa pixels of two dots",
             STX "c0300\r\n" STX "L\r\nD22\r\n"
                 "121100000100010HI\r\nE\r\n",
             {{10, 254, 58, 272, -1}}},
            {"vexa settings inside and outside a label",
             STX "M0500\r\n" STX "O0220\r\n" STX "V0\r\n" STX "KD\r\n" STX "c0300\r\n" STX
                 "L\r\nD11\r\nSE\r\nPE\r\nH10\r\nA2\r\nO0000\r\nR0000\r\nC0000\r\nz\r\nQ0001\r\n"
                 "1X1100000100010l01000020\r\nE\r\n",
             {{10, 270, 110, 290, 2000}}},
            {"vexa code 128 from the bottom edge",
             open + "1e4208000500050VEXA128\r\nE\r\n",
             {{50, 170, 100, 250, -1}, {0, 0, 400, 168, 0}, {0, 252, 400, 300, 0}},
             0,
             "zbar",
             "CODE-128:VEXA128"},
            {"vexa qr from the bottom edge",
             open + "1v000000050005005200010MA,VEXA QR\r\nE\r\n",
             {{0, 251, 400, 300, 0}, {50, 200, 60, 250, -1}},
             0,
             "zbar",
             "QR-Code:VEXA QR"},
        });
}

// Cells of font 4 are 12 dots wide here: ABCD takes 48, so it starts at 200 - 24 = 176 when
// centred on a width of 400, and at 300 - 48 = 252 when set right in 300. An inverse line turns
// over what it covers: the left half of the black line goes white, while on blank paper it draws
// 20 x 10 = 200 dots. In millimetres, 1.25001 to 2.5 comes out as dots 10 to 20, and 0.5 as 4
// thick.
TEST(LooseStreams, Vexc) {
    // Gives a label 400 dots wide and 300 high, which the centred case and the empty rectangles
    // rely on. Cases that need another width or unit write their own header.
    const std::string head = "! 0 200 200 300 1\r\nPW 400\r\n";
    // 2 is the seed byte that goes with interpretVEXC. FFFF8001 in EG is two rows of two bytes: 16
    // dots, then only the first and the last. VEG stands its picture upright: the 8 dots of FF lie
    // in column 19, just left of x 20, from row 10 to 17, and the 80 after it puts one dot in
    // column 18.
    expectDrawn(
        2, interpretVEXC,
        {
            {"vexc short text and line",
             head + "T 4 0 30 40 HELLO\r\nL 10 100 300 100 4\r\nPRINT\r\n",
             {{30, 40, 90, 64, -1}, {10, 100, 300, 104, 290 * 4}, {0, 0, 400, 40, 0}}},
            {"vexc centred",
             head + "CENTER\r\nT 4 0 0 40 ABCD\r\nPRINT\r\n",
             {{176, 40, 224, 64, -1}, {0, 0, 174, 300, 0}, {226, 0, 400, 300, 0}}},
            {"vexc right of a width",
             head + "RIGHT 300\r\nTEXT 4 0 0 40 ABCD\r\nLEFT\r\n"
                    "T 4 0 5 100 X\r\nPRINT\r\n",
             {{252, 40, 300, 64, -1},
              {0, 0, 250, 90, 0},
              {302, 0, 400, 300, 0},
              {5, 100, 17, 124, -1}}},
            {"vexc magnified",
             head + "SETMAG 2 2\r\nT 4 0 10 40 AB\r\nSETMAG 0 0\r\n"
                    "T 4 0 10 150 AB\r\nPRINT\r\n",
             {{10, 70, 58, 88, -1}, {34, 150, 60, 174, 0}}},
            {"vexc hexadecimal picture",
             head + "EG 2 2 10 10 FFFF8001\r\nPRINT\r\n",
             {{10, 10, 26, 11, 16}, {10, 11, 26, 12, 2}, {10, 11, 11, 12, 1}}},
            {"vexc decimals of many digits",
             "! 0 200 200 300 1\r\nIN-MILLIMETERS\r\nLINE 1.25001 0 2.5 0 0.5\r\nPRINT\r\n",
             {{10, 0, 20, 4, 40}, {0, 4, 400, 300, 0}}},
            {"vexc vertical picture",
             head + "VEG 1 2 20 10 FF80\r\nPRINT\r\n",
             {{19, 10, 20, 18, 8}, {18, 10, 19, 11, 1}, {18, 11, 19, 18, 0}}},
            {"vexc multi-line text",
             head + "ML 30\r\nT 4 0 10 10\r\nLINE ONE\r\nLINE TWO\r\nENDML\r\nPRINT\r\n",
             {{10, 10, 106, 34, -1}, {10, 40, 106, 64, -1}, {0, 34, 400, 40, 0}}},
            {"vexc concatenated text",
             head + "CONCAT 10 10\r\n4 0 0 AB\r\n4 0 0 CD\r\nENDCONCAT\r\nPRINT\r\n",
             {{10, 10, 34, 34, -1}, {34, 10, 58, 34, -1}, {60, 0, 400, 300, 0}}},
            {"vexc inverse line",
             head + "L 10 10 110 10 20\r\nIL 10 10 60 10 20\r\n"
                    "INVERSE-LINE 200 10 220 10 10\r\nPRINT\r\n",
             {{10, 10, 60, 30, 0}, {60, 10, 110, 30, 1000}, {200, 10, 220, 20, 200}}},
            {"vexc settings inside and outside a label",
             "! U1 BEEP 2\r\n! U1 SETLP 7 0 24\r\n" + head +
                 "TONE 0\r\nSPEED 3\r\nCONTRAST 0\r\nENCODING UTF-8\r\nCOUNTRY USA\r\n"
                 "SETBOLD 1\r\nSETSP 2\r\nJOURNAL\r\nPACE\r\nNO-PACE\r\nBAR-SENSE\r\n"
                 "GAP-SENSE\r\nPREFEED 0\r\nPOSTFEED 0\r\nON-FEED IGNORE\r\n"
                 "PAGE-HEIGHT 300\r\nL 0 0 4 0 4\r\nPRINT\r\n",
             {{0, 0, 4, 4, 16}}},
            {"vexc short barcode",
             head + "BT 7 0 2\r\nB 128 2 1 60 20 20 VEXC128\r\nPRINT\r\n",
             {{20, 20, 100, 80, -1}},
             0,
             "zbar",
             "CODE-128:VEXC128"},
            {"vexc short qr",
             head + "B QR 20 20 M 2 U 6\r\nMA,QR VEXC\r\nENDQR\r\nPRINT\r\n",
             {},
             0,
             "zbar",
             "QR-Code:QR VEXC"},
            {"vexc qr without options",
             head + "BARCODE QR 20 20\r\nMA,PLAIN QR\r\nENDQR\r\nPRINT\r\n",
             {{20, 20, 62, 62, -1}},
             0,
             "zbar",
             "QR-Code:PLAIN QR"},
            {"vexc pdf417 with some options",
             "! 0 200 200 300 1\r\nPW 600\r\nB PDF-417 10 10 XD 3 YD 9\r\nVEXC PDF\r\nENDPDF\r\n"
             "PRINT\r\n",
             {},
             0,
             "PDF417",
             "VEXC PDF"},
        });
}

}  // namespace
