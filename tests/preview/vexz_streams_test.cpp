// VEXZ streams in the forms label programs write beyond our generator's:
// each is interpreted, drawn, and checked at the pixel level or read back by
// an independent decoder.
#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <string>
#include <vector>

#include "PreviewSupport.h"
#include "preview/Interpreter.h"

namespace {

using namespace ORLN::preview;

using Drawn = preview_test::DrawnLabel;

// Interprets the stream and renders it. The checks read three parts of the result: doc is the
// model, ink the box around the black dots, and picture the dots themselves.
Drawn draw(const std::string& stream) {
    return preview_test::drawStream(interpretVEXZ, stream);
}

// Encodes 3 bytes as 4 digits of 6 bits. The bytes 0xFF 0xFF give v = 0xFFFF00, whose digits 63,
// 63 and 60 with one pad make "//8=".
std::string base64(const std::vector<std::uint8_t>& bytes) {
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // The last round may hold one or two bytes. The missing ones stay zero in v, and their digits
    // are replaced by "=" below.
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t v = std::uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= std::uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= bytes[i + 2];
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
    }
    return out;
}

// 4 bytes x 16 rows: the left 16 dots of each row black.
std::vector<std::uint8_t> halfBlack() {
    // 4 bytes x 16 rows are the 64 bytes that the graphic commands below declare. Black are 16 x
    // 16 = 256 dots, the number their checks look for.
    std::vector<std::uint8_t> rows;
    for (int r = 0; r < 16; ++r) rows.insert(rows.end(), {0xFF, 0xFF, 0x00, 0x00});
    return rows;
}

std::string z64(const std::vector<std::uint8_t>& bytes) {
    // compressBound gives the largest size the packed data can take, so compress cannot run out of
    // room.
    std::vector<std::uint8_t> packed(compressBound(uLong(bytes.size())));
    uLongf size = uLongf(packed.size());
    // On entry size is the room in the buffer; on return it is the length actually used. The
    // resize after it matters: without it the unused tail would be encoded too.
    compress(packed.data(), &size, bytes.data(), uLong(bytes.size()));
    packed.resize(size);
    // The four digits after the last colon are fixed text, not computed from the bytes.
    return ":Z64:" + base64(packed) + ":1A2B";
}

using preview_test::firstText;

TEST(VexzStreams, WhatOtherProgramsWriteIsDrawnAsAPrinterDrawsIt) {
    struct Case {
        const char* what;
        std::string stream;
        // A check gets the drawn label and may use ASSERT, which needs a function returning void.
        // A failed ASSERT there leaves the check, and the loop goes on with the next case.
        std::function<void(const Drawn&)> check;
    };
    const Case cases[] = {
        {"^FV is field data", "^XA^FO20,20^A0N,40,40^FVHELLO^FS^XZ",
         [](const Drawn& d) {
             ASSERT_NE(firstText(d.doc), nullptr);
             EXPECT_EQ(firstText(d.doc)->text, "HELLO");
             EXPECT_GT(d.ink.width, 60);
         }},
        {"^FT stands the text on its baseline", "^XA^FT20,100^A0N,40^FDHH^FS^XZ",
         [](const Drawn& d) {
             // H has no descender, so its lowest dots rest exactly on the baseline at y 100. The
             // range for x leaves room for the blank at the left of the letter.
             EXPECT_EQ(d.ink.y + d.ink.height, 100);
             EXPECT_GE(d.ink.x, 20);
             EXPECT_LT(d.ink.x, 26);
         }},
        {"^FT without x, y continues after the previous field",
         "^XA^FT20,100^A0N,40^FDHH^FS^FT^A0N,40^FDHH^FS^XZ",
         [](const Drawn& d) {
             ASSERT_EQ(d.doc.labels[0].elements.size(), 2u);
             const auto& a = std::get<TextElement>(d.doc.labels[0].elements[0]);
             const auto& b = std::get<TextElement>(d.doc.labels[0].elements[1]);
             EXPECT_EQ(b.y, a.y);
             // The second field names no position and starts where the first one ended, so it lies
             // at least a letter further right on the same baseline.
             EXPECT_GT(b.x, a.x + 30);
             EXPECT_EQ(d.ink.y + d.ink.height, 100);
         }},
        {"^FT places a symbol by its bottom-left corner", "^XA^BY2^FT20,120^BCN,50,N^FD123^FS^XZ",
         [](const Drawn& d) {
             // The readable line is off, so the ink is the bars alone: 50 dots high and ending at
             // 120, which puts their top at 70.
             EXPECT_EQ(d.ink.y + d.ink.height, 120);
             EXPECT_EQ(d.ink.height, 50);
         }},
        {"^FB wraps, centres and keeps its lines",
         "^XA^FO10,10^A0N,30,30^FB200,3,4,C^FDAAA BBB CCC DDD EEE FFF GGG HHH III JJJ^FS^XZ",
         [](const Drawn& d) {
             // With 30-dot text and 4 dots between lines the pitch is 34: the lines start at 10,
             // 44 and 78, and a fourth would start at 112. The block ends at 10 + 200 = 210.
             EXPECT_GT(d.picture.blackIn(0, 10, 400, 40), 0);
             EXPECT_GT(d.picture.blackIn(0, 78, 400, 102), 0);
             EXPECT_EQ(d.picture.blackIn(0, 112, 400, 400), 0);  // no fourth line
             EXPECT_LE(d.ink.x + d.ink.width, 210);
             EXPECT_GT(d.ink.x, 10);  // centred lines start right of the block's edge
         }},
        {"\\& in a block breaks the line", "^XA^FO10,10^A0N,30,30^FB300,2^FDAB\\&CD^FS^XZ",
         [](const Drawn& d) {
             // The second line starts at 10 + 30 = 40. The ink is as wide as two letters, not
             // four, which shows that the break took effect.
             EXPECT_GT(d.picture.blackIn(0, 40, 400, 70), 0);
             EXPECT_LT(d.ink.width, 60);
         }},
        {"a stored format is recalled by another drive and extension",
         "^XA^DFR:SHIP.FMT^FS^FO10,10^A0N,30^FN1^FDdefault^FS^FO10,60^GB40,4,4^FS^XZ"
         "^XA^XFE:ship.VXZ^FS^FN1^FDFILLED^FS^XZ",
         [](const Drawn& d) {
             // Storing the format makes no label; the recall makes the one. It differs in drive,
             // extension and letter case, and must still find the format.
             ASSERT_EQ(d.doc.labels.size(), 1u);
             ASSERT_NE(firstText(d.doc), nullptr);
             EXPECT_EQ(firstText(d.doc)->text, "FILLED");
             // The bar of the format is 40 x 4 = 160 dots. The right and bottom bounds of blackIn
             // are exclusive, so 10 to 50 and 60 to 64 cover it exactly.
             EXPECT_EQ(d.picture.blackIn(10, 60, 50, 64), 160);
             EXPECT_EQ(d.doc.unknownCount, 0u);
         }},
        {":Z64: graphic data", "^XA^FO30,40^GFA,64,64,4," + z64(halfBlack()) + "^FS^XZ",
         [](const Drawn& d) {
             // The first count finds the square in its place, the second proves that nothing was
             // drawn beside it.
             EXPECT_EQ(d.picture.blackIn(30, 40, 46, 56), 256);
             EXPECT_EQ(d.picture.blackIn(0, 0, 400, 400), 256);
         }},
        {":B64: graphic data stored and recalled",
         "~DGR:HALF.GRF,64,4,:B64:" + base64(halfBlack()) + ":0000^XA^FO5,5^XGHALF.GRF^FS^XZ",
         [](const Drawn& d) { EXPECT_EQ(d.picture.blackIn(5, 5, 21, 21), 256); }},
        {"decimal parameters take their integer part", "^XA^BY2.5,3.0^FO20,20^GB50.9,20.2,20^FS^XZ",
         [](const Drawn& d) {
             EXPECT_EQ(d.ink.width, 50);
             EXPECT_EQ(d.ink.height, 20);
         }},
        {"^CC and ^CD change the command and delimiter characters",
         "^XA^CC+\r\n+CD;+FO10;10+GB30;20;20+FS+XZ",
         [](const Drawn& d) {
             // The box is 30 x 20 = 600 dots, filled since its thickness is 20. It comes out right
             // if both "+" and ";" took effect from the point where they were set, with the line
             // break in between ignored.
             EXPECT_EQ(d.picture.blackIn(10, 10, 40, 30), 600);
             EXPECT_EQ(d.doc.unknownCount, 0u) << unknownList(d.doc);
         }},
        {"^LH moves every origin", "^XA^LH30,40^FO10,10^GB20,20,20^FS^XZ",
         [](const Drawn& d) {
             EXPECT_EQ(d.ink.x, 40);
             EXPECT_EQ(d.ink.y, 50);
         }},
        {"^LR draws every field exclusive-or",
         "^XA^LRY^FO10,10^GB100,60,60^FS^FO20,20^A0N,40,40^FDW^FS^XZ",
         [](const Drawn& d) {
             // The box alone is 100 x 60 = 6000 black dots. Where the letter falls on it,
             // exclusive-or turns black to white, so the count drops while the outline keeps its
             // width.
             const int inside = d.picture.blackIn(10, 10, 110, 70);
             EXPECT_LT(inside, 6000 - 100);  // the letter is white inside the box
             EXPECT_EQ(d.ink.width, 100);
         }},
        {"^PO I turns the label", "^XA^PW200^LL100^POI^FO0,0^GB20,10,10^FS^XZ",
         [](const Drawn& d) {
             // On a label of 200 x 100 a half turn takes the 20 x 10 box from the top left corner
             // to 200 - 20 = 180 and 100 - 10 = 90.
             EXPECT_EQ(d.ink.x, 180);
             EXPECT_EQ(d.ink.y, 90);
         }},
        {"^PM Y mirrors it", "^XA^PW200^LL100^PMY^FO0,0^GB20,10,10^FS^XZ",
         [](const Drawn& d) {
             // Mirroring changes x alone: 200 - 20 = 180, with y still 0. The pair with the case
             // before tells a mirror from a half turn.
             EXPECT_EQ(d.ink.x, 180);
             EXPECT_EQ(d.ink.y, 0);
         }},
        {"^CF0 sets a proportional default font as wide as high",
         "^XA^CF0,40^FO10,10^FDHello^FS^XZ",
         [](const Drawn& d) {
             ASSERT_NE(firstText(d.doc), nullptr);
             EXPECT_TRUE(firstText(d.doc)->proportional);
             EXPECT_EQ(firstText(d.doc)->cellHeight, 40);
             EXPECT_EQ(firstText(d.doc)->cellWidth, 40);
         }},
        {"lettered fonts take whole multiples of their cell",
         "^XA^CFA,30^FO10,10^FDAB^FS^FO10,60^ADN,36,20^FDAB^FS"
         "^FO10,120^A@N,30,,E:SANS.TTF^FDAB^FS^XZ",
         [](const Drawn& d) {
             // Multiples are rounded down. Height 30 over a cell of 9 gives 3, and with no width
             // asked for the width takes the same 3. For the second font 36 / 18 is 2, and 20 / 12
             // = 1.67 becomes 1, not 2.
             const auto& a = std::get<TextElement>(d.doc.labels[0].elements[0]);
             const auto& b = std::get<TextElement>(d.doc.labels[0].elements[1]);
             EXPECT_EQ(a.cellHeight, 27);  // 3 x 9
             EXPECT_EQ(a.cellWidth, 18);   // 3 x 6: the proportions kept
             EXPECT_EQ(b.cellHeight, 36);  // 2 x 18
             EXPECT_EQ(b.cellWidth, 12);   // 1 x 12
             EXPECT_FALSE(a.proportional);
             // A TrueType font file: proportional, as wide as high.
             const auto& c = std::get<TextElement>(d.doc.labels[0].elements[2]);
             EXPECT_TRUE(c.proportional);
             EXPECT_EQ(c.cellWidth, 30);
         }},
        {"^GB rounds its corners and W erases",
         "^XA^FO10,10^GB100,60,5,B,8^FS^FO0,100^GB80,40,40^FS^FO20,110^GB20,20,20,W^FS^XZ",
         [](const Drawn& d) {
             // The corner square is white because of the rounding. The stretch of the top edge
             // checked next holds 10 x 5 = 50 dots if solid, and more than 45 are asked for. The
             // last count is the solid 80 x 40 bar less the 20 x 20 hole.
             EXPECT_EQ(d.picture.blackIn(10, 10, 16, 16), 0);
             EXPECT_GT(d.picture.blackIn(50, 10, 60, 15), 45);
             EXPECT_EQ(d.picture.blackIn(20, 110, 40, 130), 0);
             EXPECT_EQ(d.picture.blackIn(0, 100, 80, 140), 3200 - 400);
         }},
        {"^GC is a circle", "^XA^FO10,10^GC50,3^FS^XZ",
         [](const Drawn& d) {
             EXPECT_EQ(d.ink.width, 50);
             EXPECT_EQ(d.ink.height, 50);
             EXPECT_EQ(d.picture.blackIn(25, 25, 45, 45), 0);
         }},
        {"^GS draws the registered sign", "^XA^FO10,10^GS,40,40^FDA^FS^XZ",
         [](const Drawn& d) {
             ASSERT_NE(firstText(d.doc), nullptr);
             EXPECT_EQ(firstText(d.doc)->text, "\xC2\xAE");
             EXPECT_GT(d.ink.width, 10);
         }},
        {"^BF draws a MicroPDF417 of the module width ^BY gives",
         "^XA^BY3^FO20,20^BFN,6^FDMICRO^FS^XZ",
         [](const Drawn& d) {
             const auto& b = std::get<BarcodeElement>(d.doc.labels[0].elements[0]);
             EXPECT_EQ(b.type, Symbology::MicroPdf417);
             EXPECT_EQ(b.rowHeight, 6);
             EXPECT_EQ(d.ink.x, 20);
             EXPECT_EQ(d.ink.height % 6, 0);  // whole rows of 6 dots
             EXPECT_GT(d.ink.width, 30);
         }},
        {"^FX is a comment up to its ^FS", "^XA^FXthis ^FO is no field^FS^FO10,10^GB5,5,5^FS^XZ",
         [](const Drawn& d) {
             // The ^FO inside the comment must not open a field: the one element is the box after
             // it.
             EXPECT_EQ(d.doc.labels[0].elements.size(), 1u);
             EXPECT_EQ(d.doc.unknownCount, 0u) << unknownList(d.doc);
         }},
        {"settings are known and skipped silently",
         "~TA000~JSN^XA^MCY^MFN,N^JUS^XB^PON^PMN^LRN^MNY^PQ1^FO1,1^GB5,5,5^FS^XZ",
         [](const Drawn& d) {
             // The label carries ^PO, ^PM and ^LR, as cases above do, but with N: they must be
             // recognised and leave the box where it is.
             EXPECT_EQ(d.doc.unknownCount, 0u) << unknownList(d.doc);
             EXPECT_EQ(d.ink.x, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drawn d = draw(c.stream);
        // These two stop the whole test, because the checks read labels[0] without looking first.
        ASSERT_EQ(d.doc.error, StreamError::None) << d.doc.errorText;
        ASSERT_FALSE(d.doc.labels.empty());
        c.check(d);
    }
}

// The checks above measure ink; here a decoder reads the picture, so wrong bars fail even when
// their size and place are right.
TEST(VexzStreams, SymbolsOfLooseStreamsReadBack) {
    struct Case {
        const char* what;
        std::string stream;
        const char* decoder;
        std::string expected;
    };
    // Some expected texts differ from the field data. EAN-13 is given 12 digits and read back with
    // its check digit, 7: 17 + 3 x 22 = 83, and 7 more reach 90. LOGMARS reads back as Code 39.
    // For the QR code the field begins with "MA,", and the content looked for is what follows it.
    const Case cases[] = {
        {"PDF417 with a decimal row height", "^XA^BY2^FO20,20^B7N,6.7,2^FDLOOSE PDF^FS^XZ",
         "PDF417", "LOOSE PDF"},
        {"Code 128 by its baseline, turned", "^XA^BY2^FT100,300^BCR,60,N^FD12345678^FS^XZ", "zbar",
         "CODE-128:12345678"},
        {"EAN-13 with a 2-digit extension beside it",
         "^XA^BY2^FO20,20^BEN,80,Y,N^FD590123412345^FS^FO250,20^BSN,60,Y,Y^FD12^FS^XZ", "zbar",
         "EAN-13:5901234123457"},
        {"Aztec", "^XA^FO20,20^B0N,4,N,0^FDAZTEC TEXT^FS^XZ", "Aztec", "AZTEC TEXT"},
        {"LOGMARS", "^XA^BY2^FO20,20^BLN,80^FDLOG123^FS^XZ", "zbar", "CODE-39:LOG123"},
        {"QR in a stored format's numbered field",
         "^XA^DFQ^FS^FO20,20^BQN,2,4^FN3^FDMA,DEFAULT^FS^XZ^XA^XFQ.FMT^FS^FN3^FDMA,FILLED^FS^XZ",
         "QRCode", "FILLED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drawn d = draw(c.stream);
        ASSERT_EQ(d.doc.error, StreamError::None) << d.doc.errorText;
        const std::string text = preview_test::scanInk(d.picture, c.decoder);
        // A search, not a comparison: a picture may hold a second symbol, as the EAN-13 with its
        // extension does, and a decoder may add to the text.
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
    }
}

}  // namespace
