// The renderer's primitives at the pixel level: where boxes, lines, ellipses,
// graphics, turned text and symbols put their dots, and that everything
// partly or wholly outside the page is clipped.
#include "preview/Render.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "preview/Page.h"
#include "preview/Symbols.h"
#include "preview/TextRender.h"

namespace {

using namespace ORLN::preview;

// Draws single elements on a small page through renderLabel and compares the black dots with
// expected numbers. The helper render builds the label around an element and expects no warnings;
// the page it returns is then counted over a half-open rectangle, measured by the extent of its
// ink, or cut into runs along a row. Counts inside a shape are paired with counts around it, so
// both missing and stray dots show. The missing-font test changes an environment variable and puts
// it back afterwards.
int blackIn(const Page& p, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += p.black(x, y);
    return n;
}

// The smallest rectangle holding every black dot: x0, y0, x1, y1 (half open).
struct Extent {
    // Starts inverted, so the first black dot replaces all four values. A blank page keeps x1 at
    // -1, which no expected box equals.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
Extent extentOf(const Page& p) {
    Extent e;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (p.black(x, y)) {
                e.x0 = std::min(e.x0, x);
                e.y0 = std::min(e.y0, y);
                e.x1 = std::max(e.x1, x + 1);
                e.y1 = std::max(e.y1, y + 1);
            }
    return e;
}

// Expects the black dots to fill out exactly the rectangle x0, y0, x1, y1.
void expectExtent(const Page& p, int x0, int y0, int x1, int y1) {
    Extent e = extentOf(p);
    EXPECT_EQ(e.x0, x0);
    EXPECT_EQ(e.y0, y0);
    EXPECT_EQ(e.x1, x1);
    EXPECT_EQ(e.y1, y1);
}

// The whole-page rectangles in the tables rely on the default of 200 x 120 dots. A RenderError
// passes through to the caller, which the missing-font test needs.
Page render(const Element& e, int w = 200, int h = 120) {
    Label l;
    l.width = w;
    l.height = h;
    l.elements.push_back(e);
    Page p;
    std::vector<std::string> warnings;
    renderLabel(l, 203, p, warnings);
    // The message after << is evaluated only on failure, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    return p;
}

TEST(Shapes, DotsLieWhereTheCoordinatesSay) {
    struct Case {
        const char* what;
        Element element;
        int x0, y0, x1, y1;  // the black dots counted here
        int expected;        // ... number this many
    };
    // The box covers x 10..29 and y 10..21: its top edge is 20 x 3 = 60 dots, and the left edge
    // between the horizontal ones 3 x 6 = 18. A 6 x 6 box with edges of 3 has no inside left,
    // hence 36. A straight line stops before its end, 5 to 105 giving 100 x 2 = 200. The shallow
    // diagonal has its 3 dots stacked in a column, the steep one its 2 side by side in a row.
    const Case cases[] = {
        {"box top edge", BoxElement{10, 10, 20, 12, 3}, 10, 10, 30, 13, 60},
        {"box left edge", BoxElement{10, 10, 20, 12, 3}, 10, 13, 13, 19, 18},
        {"box inside", BoxElement{10, 10, 20, 12, 3}, 13, 13, 27, 19, 0},
        {"box outside", BoxElement{10, 10, 20, 12, 3}, 0, 0, 200, 10, 0},
        {"box right of it", BoxElement{10, 10, 20, 12, 3}, 30, 0, 200, 120, 0},
        {"thick box is solid", BoxElement{5, 5, 6, 6, 3}, 5, 5, 11, 11, 36},
        {"horizontal line", LineElement{5, 50, 105, 50, 2}, 0, 0, 200, 120, 200},
        {"horizontal line rows", LineElement{5, 50, 105, 50, 2}, 5, 50, 105, 52, 200},
        {"vertical line", LineElement{40, 10, 40, 90, 3}, 40, 10, 43, 90, 240},
        {"vertical line alone", LineElement{40, 10, 40, 90, 3}, 0, 0, 200, 120, 240},
        {"shallow diagonal at x 50", LineElement{0, 0, 100, 50, 3}, 50, 0, 51, 120, 3},
        {"shallow diagonal rows", LineElement{0, 0, 100, 50, 3}, 50, 25, 51, 28, 3},
        {"steep diagonal at y 50", LineElement{10, 0, 20, 100, 2}, 0, 50, 200, 51, 2},
        {"steep diagonal columns", LineElement{10, 0, 20, 100, 2}, 15, 50, 17, 51, 2},
        {"ellipse left edge", EllipseElement{0, 0, 40, 20, 2}, 0, 9, 2, 11, 4},
        {"ellipse inside", EllipseElement{0, 0, 40, 20, 2}, 8, 6, 32, 14, 0},
        {"ellipse top", EllipseElement{0, 0, 40, 20, 2}, 19, 0, 21, 2, 4},
        {"ellipse outside its box", EllipseElement{0, 0, 40, 20, 2}, 40, 0, 200, 120, 0},
        {"triangle corner", TriangleElement{{{10, 10}, {60, 10}, {10, 60}}, 2}, 10, 10, 12, 12, 4},
        {"triangle inside", TriangleElement{{{10, 10}, {60, 10}, {10, 60}}, 2}, 14, 14, 30, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page p = render(c.element);
        EXPECT_EQ(blackIn(p, c.x0, c.y0, c.x1, c.y1), c.expected);
    }
}

// Thirteen dots take two bytes per row, and the last three bits of the second byte are padding
// that must not be drawn. The first row is A5 AE with padding 110, so copying whole bytes would
// blacken columns 13 and 14 and spoil the total.
TEST(Shapes, AGraphicIsCopiedBitForBitAtAnyDotAndClippedAtTheEdges) {
    GraphicElement g;
    g.width = 13;
    g.height = 5;
    for (int y = 0; y < g.height; ++y)
        for (int b = 0; b < 2; ++b) g.bits.push_back(std::uint8_t(0xA5 ^ (y * 37 + b * 11)));
    auto bit = [&](int x, int y) {
        return (g.bits[std::size_t(y) * 2 + (x >> 3)] >> (7 - (x & 7))) & 1;
    };
    // 3 is not a multiple of eight and 8 is; -4, together with y -2, cuts off four columns and two
    // rows, and 195 leaves only columns 0 to 4 on the page.
    for (int x : {3, 8, -4, 195}) {
        SCOPED_TRACE(x);
        g.x = x;
        g.y = x < 0 ? -2 : 7;
        Page p = render(g);
        int expectedBlack = 0;
        for (int y = 0; y < g.height; ++y)
            for (int c = 0; c < g.width; ++c) {
                int px = g.x + c, py = g.y + y;
                if (px < 0 || py < 0 || px >= p.width() || py >= p.height()) continue;
                EXPECT_EQ(p.black(px, py), bool(bit(c, y))) << c << "," << y;
                expectedBlack += bit(c, y);
            }
        EXPECT_EQ(blackIn(p, 0, 0, p.width(), p.height()), expectedBlack);
    }
}

// The sum 1000000000 + 1000000000 still fits a 32-bit int, but one more such addition would not.
// The box at the end covers -10 to 9 both ways and is solid with edges of 30, so 10 x 10 = 100 of
// its dots are on the page.
TEST(Shapes, ElementsOutsideThePageDrawNothingAndDoNotFail) {
    const Element far[] = {
        BoxElement{-1000000000, -1000000000, 5, 5, 1},
        BoxElement{1000000000, 5, 1000000000, 1000000000, 1000000000},
        LineElement{-1000000000, 5, -900000000, 500, 3},
        EllipseElement{300, 300, 1000000000, 1000000000, 2},
        TextElement{1000000, 1000000, 20, 30, Rotation::R90, true, true, "0", "FAR"},
    };
    for (const Element& e : far) EXPECT_EQ(blackIn(render(e), 0, 0, 200, 120), 0);
    // Partly inside: the inside part is drawn.
    EXPECT_EQ(blackIn(render(BoxElement{-10, -10, 20, 20, 30}), 0, 0, 200, 120), 100);
}

TEST(Text, TurnedReverseTextFillsItsBoxFromTheOriginInEveryRotation) {
    struct Case {
        Rotation rotation;
        bool boxOrigin;
        int x0, y0, x1, y1;  // the black box
    };
    // Three cells of 10 x 16 dots at (100, 50).
    const Case cases[] = {
        {Rotation::R0, true, 100, 50, 130, 66},   {Rotation::R90, true, 100, 50, 116, 80},
        {Rotation::R180, true, 100, 50, 130, 66}, {Rotation::R270, true, 100, 50, 116, 80},
        {Rotation::R0, false, 100, 50, 130, 66},  {Rotation::R90, false, 84, 50, 100, 80},
        {Rotation::R180, false, 70, 34, 100, 50}, {Rotation::R270, false, 100, 20, 116, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.rotation) + (c.boxOrigin ? 1000 : 0));
        TextElement t{100, 50, 10, 16, c.rotation, true, c.boxOrigin, "0", "ABC"};
        Page p = render(t);
        expectExtent(p, c.x0, c.y0, c.x1, c.y1);
        const int area = (c.x1 - c.x0) * (c.y1 - c.y0);
        const int black = blackIn(p, c.x0, c.y0, c.x1, c.y1);
        EXPECT_LT(black, area);      // the glyphs are white inside it
        EXPECT_GT(black, area / 2);  // ... and the box black around them
        // The same text not reversed inks only where the reverse one is white.
        t.reverse = false;
        Page q = render(t);
        EXPECT_EQ(blackIn(q, 0, 0, 200, 120), area - black);
    }
}

TEST(Text, GlyphsStayInsideTheirCellsAndRepeatExactly) {
    TextElement t{20, 20, 24, 40, Rotation::R0, false, true, "0", "HH"};
    Page p = render(t);
    Extent e = extentOf(p);
    EXPECT_GE(e.x0, 20);
    EXPECT_GE(e.y0, 20);
    EXPECT_LE(e.x1, 20 + 48);
    EXPECT_LE(e.y1, 20 + 40);
    EXPECT_GT(e.y1 - e.y0, 20);  // a capital fills most of the cell's height
    // Both cells hold the same dots.
    for (int y = 20; y < 60; ++y)
        for (int x = 0; x < 24; ++x) EXPECT_EQ(p.black(20 + x, y), p.black(44 + x, y));
}

TEST(Text, AMissingFontIsAClearErrorNotACrash) {
    const char* before = std::getenv("LPSDK_PREVIEW_FONT");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    std::string saved = before ? before : "";
    // The variable keeps naming the missing file while the box below is drawn. That outline has 4
    // x 4 - 2 x 2 = 12 dots.
    setenv("LPSDK_PREVIEW_FONT", "/nonexistent/font.ttf", 1);
    try {
        render(TextElement{0, 0, 10, 16, Rotation::R0, false, true, "0", "A"});
        ADD_FAILURE() << "no error";
    } catch (const RenderError& e) {
        EXPECT_EQ(e.code(), 5);
        EXPECT_NE(std::string(e.what()).find("/nonexistent/font.ttf"), std::string::npos);
    }
    // Pages without text need no font.
    EXPECT_EQ(blackIn(render(BoxElement{0, 0, 4, 4, 1}), 0, 0, 10, 10), 12);
    if (before)
        setenv("LPSDK_PREVIEW_FONT", saved.c_str(), 1);
    else
        unsetenv("LPSDK_PREVIEW_FONT");
}

Page renderAll(const Label& l) {
    Page p;
    std::vector<std::string> warnings;
    renderLabel(l, 203, p, warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    return p;
}

Label labelOf(std::vector<Element> elements, int w = 200, int h = 120) {
    Label l;
    l.width = w;
    l.height = h;
    l.elements = std::move(elements);
    return l;
}

TEST(Ink, WhiteErasesAndExclusiveOrTurnsOverWhatLiesBelow) {
    BoxElement black{10, 10, 40, 20, 100};  // solid 40 x 20
    BoxElement overlap{30, 10, 40, 20, 100};
    struct Case {
        const char* what;
        Ink ink;
        int left, middle, right;  // black dots in x 10..30, 30..50, 50..70 (rows 10..30)
    };
    const Case cases[] = {
        {"black on black", Ink::Black, 400, 400, 400},
        {"white erases", Ink::White, 400, 0, 0},
        {"exclusive-or reverses", Ink::Xor, 400, 0, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxElement second = overlap;
        second.ink = c.ink;
        Page p = renderAll(labelOf({black, second}));
        EXPECT_EQ(blackIn(p, 10, 10, 30, 30), c.left);
        EXPECT_EQ(blackIn(p, 30, 10, 50, 30), c.middle);
        EXPECT_EQ(blackIn(p, 50, 10, 70, 30), c.right);
        EXPECT_EQ(blackIn(p, 0, 0, 200, 120), c.left + c.middle + c.right);
    }
    // Exclusive-or text on a reversed area comes out white on black, and an
    // element overlapping itself (a triangle's corners) is turned over once.
    TextElement t{20, 20, 20, 30, Rotation::R0, false, true, "0", "W"};
    Page plain = renderAll(labelOf({t}));
    t.ink = Ink::Xor;
    BoxElement area{10, 10, 60, 50, 100};
    Page reversed = renderAll(labelOf({area, t}));
    EXPECT_EQ(blackIn(reversed, 0, 0, 200, 120), 60 * 50 - blackIn(plain, 0, 0, 200, 120));
    TriangleElement tri{{{10, 10}, {60, 10}, {10, 60}}, 4};
    Page once = renderAll(labelOf({tri}));
    tri.ink = Ink::Xor;
    EXPECT_EQ(blackIn(renderAll(labelOf({tri})), 0, 0, 200, 120), blackIn(once, 0, 0, 200, 120));
}

TEST(Shapes, RoundedCornersCutTheBoxCornersAndKeepItsEdges) {
    BoxElement square{20, 20, 60, 40, 4};
    BoxElement round = square;
    round.radius = 12;
    Page a = renderAll(labelOf({square}));
    Page b = renderAll(labelOf({round}));
    EXPECT_EQ(blackIn(a, 20, 20, 24, 24), 16);
    EXPECT_EQ(blackIn(b, 20, 20, 23, 23), 0);  // the corner is cut away
    // The middle of every edge is as thick as the square box's.
    EXPECT_EQ(blackIn(b, 45, 20, 55, 30), blackIn(a, 45, 20, 55, 30));
    EXPECT_EQ(blackIn(b, 20, 35, 30, 45), blackIn(a, 20, 35, 30, 45));
    EXPECT_EQ(blackIn(b, 30, 30, 70, 50), 0);  // hollow
    EXPECT_EQ(extentOf(b).x0, 20);
    EXPECT_EQ(extentOf(b).y1, 60);
    // A radius past half the shorter side is a stadium; the corner stays inside the box.
    round.radius = 1000;
    expectExtent(renderAll(labelOf({round})), 20, 20, 80, 60);
}

TEST(Pages, TheWholeLabelTurnsMirrorsInvertsAndMovesToItsHome) {
    const BoxElement mark{10, 20, 30, 10, 100};  // solid, near the top left
    struct Case {
        const char* what;
        bool turned, mirrored, inverted;
        int originX, originY;
        int x0, y0, x1, y1;  // where the mark's dots lie
    };
    const Case cases[] = {
        {"as drawn", false, false, false, 0, 0, 10, 20, 40, 30},
        {"turned", true, false, false, 0, 0, 160, 90, 190, 100},
        {"mirrored", false, true, false, 0, 0, 160, 20, 190, 30},
        {"turned and mirrored", true, true, false, 0, 0, 10, 90, 40, 100},
        {"moved home", false, false, false, 5, -7, 15, 13, 45, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Label l = labelOf({mark});
        l.turned = c.turned;
        l.mirrored = c.mirrored;
        l.originX = c.originX;
        l.originY = c.originY;
        Page p = renderAll(l);
        expectExtent(p, c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(blackIn(p, 0, 0, 200, 120), 300);
    }
    // An odd width: every dot of the row stays on the page when it turns,
    // and inverting leaves nothing past the width.
    Label odd = labelOf({BoxElement{0, 0, 3, 1, 1}}, 13, 5);
    odd.turned = true;
    Page p = renderAll(odd);
    EXPECT_EQ(blackIn(p, 10, 4, 13, 5), 3);
    odd.inverted = true;
    Page q = renderAll(odd);
    EXPECT_EQ(blackIn(q, 0, 0, 13, 5), 13 * 5 - 3);
    EXPECT_EQ(q.row(0)[1] & 0x07, 0);
}

TEST(Text, ABlockWrapsAtSpacesJustifiesBreaksAndDropsLinesPastItsLast) {
    // Cells of 10 x 20 dots; a block 100 dots wide holds ten of them.
    auto block = [](const char* text, Justify j, int lines, int spacing) {
        TextElement t{0, 0, 10, 20, Rotation::R0, false, true, "0", text};
        t.blockWidth = 100;
        t.maxLines = lines;
        t.lineSpacing = spacing;
        t.justify = j;
        return t;
    };
    // The black columns of one text line (rows y0 .. y0 + 20).
    auto columns = [](const Page& p, int y0) {
        Extent e;
        for (int y = y0; y < y0 + 20; ++y)
            for (int x = 0; x < p.width(); ++x)
                if (p.black(x, y)) e.x0 = std::min(e.x0, x), e.x1 = std::max(e.x1, x + 1);
        return e;
    };
    struct Case {
        const char* what;
        TextElement text;
        int lines;  // text lines that hold dots (pitch 20 + spacing)
        int pitch;
        int firstX0, firstX1;  // the first line's black columns lie within ..
    };
    const Case cases[] = {
        {"wraps at the space", block("AAAA BBBB CCCC", Justify::Left, 3, 0), 2, 20, 0, 90},
        {"lines past the last dropped", block("AAAA BBBB CCCC", Justify::Left, 1, 0), 1, 20, 0, 90},
        {"centred", block("AA", Justify::Center, 1, 0), 1, 20, 40, 60},
        {"right", block("AA", Justify::Right, 1, 0), 1, 20, 80, 100},
        {"explicit break and spacing", block("AA\nBB\nCC", Justify::Left, 5, 6), 3, 26, 0, 20},
        {"a word longer than the block is broken", block("AAAAAAAAAAAAAA", Justify::Left, 2, 0), 2,
         20, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page p = render(c.text, 200, 200);
        int inked = 0;
        for (int k = 0; k < 6; ++k)
            if (blackIn(p, 0, k * c.pitch, 200, k * c.pitch + 20) > 0) ++inked;
        EXPECT_EQ(inked, c.lines);
        Extent e = columns(p, 0);
        EXPECT_GE(e.x0, c.firstX0);
        EXPECT_LE(e.x1, c.firstX1);
        EXPECT_LT(e.x0, c.firstX0 + 10);
        EXPECT_GT(e.x1, c.firstX1 - 10);
        EXPECT_EQ(textBoxWidth(c.text), 100);
    }
    // Justified: the words of a full line reach both ends; the last line stays left.
    Page j = render(block("AA BB CC DDDDDDD", Justify::Full, 2, 0), 200, 200);
    EXPECT_LT(columns(j, 0).x0, 10);
    EXPECT_GT(columns(j, 0).x1, 90);
    EXPECT_LT(columns(j, 20).x1, 75);
}

TEST(Text, BaselineOriginProportionalFaceSpacingAndBold) {
    TextElement top{50, 60, 20, 30, Rotation::R0, false, true, "0", "HHH"};
    TextElement base = top;
    base.baselineOrigin = true;
    // A capital stands on the baseline: its bottom row is just above y.
    EXPECT_EQ(extentOf(render(base)).y1, 60);
    EXPECT_GT(extentOf(render(top)).y0, 60);
    for (Rotation r : {Rotation::R90, Rotation::R180, Rotation::R270}) {
        SCOPED_TRACE(int(r));
        base.rotation = r;
        Extent e = extentOf(render(base, 200, 200));
        // The letters stand on the turned baseline through (50, 60): right of
        // a downward one, below a leftward one, left of an upward one.
        const int edge = r == Rotation::R90 ? e.x0 : r == Rotation::R180 ? e.y0 : e.x1;
        EXPECT_EQ(edge, r == Rotation::R180 ? 60 : 50);
    }
    // Proportional: an I takes less room than a W, and the width scale narrows both.
    TextElement p{0, 0, 20, 30, Rotation::R0, false, true, "0", "IIII"};
    p.proportional = true;
    TextElement w = p;
    w.text = "WWWW";
    EXPECT_LT(textBoxWidth(p), textBoxWidth(w));
    TextElement narrow = w;
    narrow.cellWidth = 15;
    EXPECT_LT(textBoxWidth(narrow), textBoxWidth(w));
    EXPECT_NEAR(double(textBoxWidth(narrow)) / double(textBoxWidth(w)), 0.75, 0.1);
    Extent pe = extentOf(render(w));
    EXPECT_NEAR(pe.x1 - pe.x0, textBoxWidth(w), 6);
    // Character spacing widens the box by that much per character; bold widens strokes.
    TextElement spaced{0, 0, 10, 20, Rotation::R0, false, true, "0", "AB"};
    spaced.charSpacing = 5;
    EXPECT_EQ(textBoxWidth(spaced), 30);
    TextElement thin{10, 10, 20, 30, Rotation::R0, false, true, "0", "I"};
    TextElement bold = thin;
    bold.bold = 3;
    EXPECT_GT(blackIn(render(bold), 0, 0, 200, 120), blackIn(render(thin), 0, 0, 200, 120));
}

// Widths of the black and white runs of one row between x0 and x1.
std::set<int> runWidths(const Page& p, int y, int x0, int x1) {
    // A set keeps each distinct width once. The inner loop starts on a dot of colour b, so it
    // moves at least one step and the outer loop ends.
    std::set<int> widths;
    int x = x0;
    while (x < x1) {
        bool b = p.black(x, y);
        int s = x;
        while (x < x1 && p.black(x, y) == b) ++x;
        widths.insert(x - s);
    }
    return widths;
}

TEST(Symbols, BarsHaveExactlyTheModuleSizesGiven) {
    struct Case {
        Symbology type;
        const char* data;
        int narrow, wide;
        std::set<int> widths;
    };
    // Code 39 and Interleaved 2 of 5 have just a narrow and a wide width. Code 128 and EAN-13 use
    // bars and gaps of one to four modules, so wide is 0 and a narrow of 2 gives 2, 4, 6 and 8.
    const Case cases[] = {
        {Symbology::Code39, "AB12", 2, 5, {2, 5}},
        {Symbology::Interleaved2of5, "123456", 3, 7, {3, 7}},
        {Symbology::Code128, "ABC123", 2, 0, {2, 4, 6, 8}},
        {Symbology::Ean13, "590123412345", 1, 0, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        BarcodeElement b;
        b.x = 10;
        b.y = 10;
        b.type = c.type;
        b.data = c.data;
        b.narrow = c.narrow;
        b.wide = c.wide;
        b.height = 40;
        Page p = render(b, 400, 80);
        Extent e = extentOf(p);
        EXPECT_EQ(e.x0, 10);
        EXPECT_EQ(e.y0, 10);
        EXPECT_EQ(e.y1, 50);
        // Row 30 crosses the bars; the ink's own ends keep the margins from counting as white
        // runs.
        std::set<int> w = runWidths(p, 30, e.x0, e.x1);
        EXPECT_EQ(w, c.widths);
    }
}

TEST(Symbols, TheReadableLineFollowsTheBarsBelowOrAboveAndTurnsWithThem) {
    BarcodeElement b;
    b.x = 20;
    b.y = 20;
    b.data = "12345";
    b.narrow = 2;
    b.height = 50;
    Page bare = render(b, 300, 300);
    Extent bars = extentOf(bare);
    b.readable = true;
    Page below = render(b, 300, 300);
    EXPECT_GT(blackIn(below, 0, 71, 300, 300), 0);
    EXPECT_EQ(blackIn(below, 0, 0, 300, 20), 0);
    b.readableAbove = true;
    Page above = render(b, 300, 300);
    Extent a = extentOf(above);
    // The bars end the symbol now, the same bars; the line stands over them.
    const int barsTop = a.y1 - 50;
    EXPECT_GT(barsTop, 20 + 10);
    // Bars are alike in all their rows, so the last row here can be compared with row 40 of the
    // bare symbol.
    for (int x = 0; x < 300; ++x) EXPECT_EQ(above.black(x, a.y1 - 1), bare.black(x, 40)) << x;
    EXPECT_GT(blackIn(above, 0, 20, 300, barsTop), 0);
    EXPECT_EQ(blackIn(above, 0, 0, 300, 20), 0);
    // Turned a quarter with its box at the origin: bars run across.
    b.readable = false;
    // readableAbove is still set, but with readable off the extent must be that of the bars alone,
    // width and height swapped.
    b.rotation = Rotation::R90;
    b.boxOrigin = true;
    Extent turned = extentOf(render(b, 300, 300));
    EXPECT_EQ(turned.x0, 20);
    EXPECT_EQ(turned.y0, 20);
    EXPECT_EQ(turned.x1 - turned.x0, bars.y1 - bars.y0);
    EXPECT_EQ(turned.y1 - turned.y0, bars.x1 - bars.x0);
}

TEST(Symbols, ContentZintRefusesIsReportedAndLeftOut) {
    Label l;
    l.width = l.height = 100;
    BarcodeElement b;
    b.type = Symbology::Ean13;
    b.data = "NOT DIGITS";
    l.elements.push_back(b);
    Page p;
    std::vector<std::string> warnings;
    // Called directly, because render expects no warnings.
    renderLabel(l, 203, p, warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("not drawn"), std::string::npos);
    EXPECT_EQ(blackIn(p, 0, 0, 100, 100), 0);
}

TEST(Pages, ALabelWithoutASizeIsFourBySixInches) {
    Label l;
    // 4 x 203 = 812 and 6 x 300 = 1800. A size that is set counts in dots whatever the resolution:
    // 50 stays 50 at 600 dpi.
    EXPECT_EQ(pageWidth(l, 203), 812);
    EXPECT_EQ(pageHeight(l, 300), 1800);
    l.width = 50;
    l.height = 20;
    EXPECT_EQ(pageWidth(l, 600), 50);
    EXPECT_EQ(pageHeight(l, 600), 20);
}

}  // namespace
