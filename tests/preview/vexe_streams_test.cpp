// VEXE streams in the forms label programs write beyond our generator's:
// each is interpreted, drawn, and checked at the pixel level or read back by
// an independent decoder.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PreviewSupport.h"
#include "preview/Interpreter.h"

namespace {

using namespace ORLN::preview;

using Drawn = preview_test::DrawnLabel;

// Carries a stream all the way to pixels. The result holds the interpreted document, the picture
// and the bounds of its black dots, so a check can look at the model or at the drawing.
Drawn draw(const std::string& stream) {
    return preview_test::drawStream(interpretVEXE, stream);
}

using preview_test::firstText;

TEST(VexeStreams, WhatOtherProgramsWriteIsDrawnAsAPrinterDrawsIt) {
    struct Case {
        const char* what;
        std::string stream;
        std::function<void(const Drawn&)> check;
    };
    const Case cases[] = {
        {"X draws a box between its corners", "N\r\nX10,10,3,60,40\r\nP1\r\n",
         [](const Drawn& d) {
             // X gives two corners, not a size: 60 - 10 = 50 wide and 40 - 10 = 30 high. The
             // thickness of 3 grows inwards, which leaves 13 to 57 by 13 to 37 white.
             EXPECT_EQ(d.ink.x, 10);
             EXPECT_EQ(d.ink.y, 10);
             EXPECT_EQ(d.ink.width, 50);
             EXPECT_EQ(d.ink.height, 30);
             EXPECT_EQ(d.picture.blackIn(13, 13, 57, 37), 0);
         }},
        {"LW erases and a final P1 without line end prints", "N\nLO10,10,50,30\nLW20,15,10,10\nP1",
         [](const Drawn& d) { EXPECT_EQ(d.picture.blackIn(0, 0, 400, 400), 1500 - 100); }},
        {"LE turns over what lies below", "N\nLO10,10,50,30\nLE40,10,40,30\nP1\n",
         [](const Drawn& d) {
             // The boxes overlap from x 40 to 60, where black turns white. The rest of the second,
             // 20 x 30 = 600 dots, turns black, and the first keeps 30 x 30 = 900.
             EXPECT_EQ(d.picture.blackIn(40, 10, 60, 40), 0);
             EXPECT_EQ(d.picture.blackIn(60, 10, 80, 40), 600);
             EXPECT_EQ(d.picture.blackIn(10, 10, 40, 40), 900);
         }},
        {"GW data may hold CR and LF bytes", std::string("N\nGW10,10,2,2,\r\n\r\n\nP1\n"),
         [](const Drawn& d) {
             // 0x0D 0x0A in each row: three and two dots.
             EXPECT_EQ(d.picture.blackIn(0, 0, 400, 400), 10);
             // The first set bit of 0x0D is its fifth, so the dot is at 10 + 4 = 14. The second
             // byte starts at 18, and 0x0A puts its first dot at 22.
             EXPECT_TRUE(d.picture.black(14, 10));
             EXPECT_TRUE(d.picture.black(22, 11));
         }},
        {"settings are known and skipped silently",
         "rN\nrY\nf100\nJF\nJB\nOD\nUS\nUN\nI8,A,001\nZT\nN\nLO1,1,5,5\nP1\n",
         [](const Drawn& d) {
             EXPECT_EQ(d.doc.unknownCount, 0u) << unknownList(d.doc);
             EXPECT_EQ(d.ink.x, 1);
         }},
        {"ZB prints the label turned", "q200\nZB\nN\nLO0,0,20,10\nP1\n",
         [](const Drawn& d) {
             // The box at the left edge moves to the right one: 200 - 20 = 180. Its lower edge is
             // compared with the picture's height because the stream gives no label height.
             EXPECT_EQ(d.ink.x, 180);
             EXPECT_EQ(d.ink.y + d.ink.height, d.picture.height);
             EXPECT_TRUE(d.doc.labels.back().turned);
         }},
        {"R moves the reference point", "R30,40\nN\nLO0,0,10,10\nP1\n",
         [](const Drawn& d) {
             // R stands before N here, so clearing the image buffer must not reset the reference
             // point.
             EXPECT_EQ(d.ink.x, 30);
             EXPECT_EQ(d.ink.y, 40);
         }},
        {"quoted text escapes", "N\nA10,10,0,3,1,1,N,\"a\\\"b\\\\c\"\nP1\n",
         [](const Drawn& d) {
             ASSERT_NE(firstText(d.doc), nullptr);
             EXPECT_EQ(firstText(d.doc)->text, "a\"b\\c");
         }},
        {"an unknown symbol type is left out, not the label",
         "N\nB10,10,0,XYZ,2,4,50,N,\"1\"\nB10,100,0,1,2.5,4,0,N,\"12\"\nLO1,1,5,5\nP1\n",
         [](const Drawn& d) {
             EXPECT_EQ(unknownList(d.doc), "B type XYZ (1)");
             // The two are the second barcode and the box. The XYZ barcode leaves no placeholder,
             // so index 0 is the second barcode.
             ASSERT_EQ(d.doc.labels.back().elements.size(), 2u);
             const auto& b = std::get<BarcodeElement>(d.doc.labels.back().elements[0]);
             EXPECT_EQ(b.narrow, 2);  // 2.5: its integer part
             EXPECT_EQ(b.height, 1);  // 0: the least there is
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drawn d = draw(c.stream);
        // A failed ASSERT here ends the test and skips the remaining cases. One inside a check
        // leaves just that check.
        ASSERT_EQ(d.doc.error, StreamError::None) << d.doc.errorText;
        ASSERT_FALSE(d.doc.labels.empty());
        c.check(d);
    }
}

// Data and expected text differ where the symbol adds a check digit. E32 takes 590123412345, gains
// the 7, and its last two digits are not in the expected line.
TEST(VexeStreams, TheFurtherSymbolTypesReadBack) {
    struct Case {
        const char* type;
        const char* data;
        std::string expected;  // a zbarimg line
    };
    const Case cases[] = {
        {"1A", "ABC123", "CODE-128:ABC123"},    {"1C", "123456", "CODE-128:123456"},
        {"3C", "CODE39", "CODE-39:CODE39"},     {"E32", "59012341234512", "EAN-13:5901234123457"},
        {"UA0", "03600029145", "036000291452"},  // zbarimg names it EAN-13
        {"2C", "12345670", "I2/5:12345670"},    {"K", "A40156B", "Codabar:A40156B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The N after the height turns the readable line off, so the picture holds bars alone.
        Drawn d = draw(std::string("N\nB20,20,0,") + c.type + ",2,5,80,N,\"" + c.data + "\"\nP1\n");
        ASSERT_EQ(d.doc.error, StreamError::None) << d.doc.errorText;
        EXPECT_EQ(d.doc.unknownCount, 0u) << unknownList(d.doc);
        const std::string text = preview_test::scanInk(d.picture, "zbar");
        // Looks for a part of the output, so the UPC-A number is found whatever name or leading
        // digit the decoder puts before it.
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
    }
}

}  // namespace
