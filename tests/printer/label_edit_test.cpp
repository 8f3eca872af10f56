/*
 * Drives a LabelEdit through the shared fixture and compares the strings recorded for the
 * generator, in order, with what each operation should have sent. Settings come first: setColumn
 * and setLabelSize fix the column step that later placing calls add to x, so most layout tests
 * clear the record after this setup. Refused arguments are checked through the resulting code, the
 * captured log and an empty record. Other tests script the generator's results or make it throw,
 * to show which failures LabelEdit turns into exceptions, which it hands back as return values and
 * where it stops.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "printer/FacadeFixture.h"

namespace lpsdk_test {
namespace {

using ORLN::log::SEV_DEBUG;
using ORLN::log::SEV_ERROR;
using ORLN::log::SEV_WARNING;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Writable arrays rather than literals, so they also fit parameters of plain char* type. The
// recorded calls print the font and text as they are, so changing "0" or "Hi" breaks the expected
// strings further down.
char kFont[] = "0";
char kText[] = "Hi";
// The array holds four bytes with its terminator, but the calls pass 3 as the length, so the
// terminator is not counted as barcode content.
unsigned char kContent[] = "ABC";
char kStored[] = "LOGO.GRF";
// Four bytes for an image of 2 bytes per row and 2 rows. A call with larger dimensions would need
// a longer array.
unsigned char kBits[] = {0xF0, 0x0F, 0xAA, 0x55};

using LabelEditTest = FacadeTest;

// The label sent to the generator covers all the columns and the gaps between them: 3 * 200 + 2 *
// 16 = 632. Each column starts 200 + 16 = 216 further right, so x = 10 becomes 226 and then 442.
// The size must be set before placing, because the step uses the column width it stores.
TEST_F(LabelEditTest, ThreeColumnsWidenTheLabelAndRepeatARectangle) {
    edit().setColumn(3, 16);
    edit().setLabelSize(200, 100);
    edit().printRectangle(10, 20, 50, 40, 2);
    EXPECT_THAT(calls(),
                ElementsAre("setLabelSize(632,100)", "PrintRectangle(10,20,50,40,2)",
                            "PrintRectangle(226,20,50,40,2)", "PrintRectangle(442,20,50,40,2)"));
    // The stored width stays that of one column, not the 632 that was sent; the step between
    // columns depends on it.
    EXPECT_EQ(edit().getColumnWidth(), 200u);
}

// With the default single column there is no gap to add, so the width goes out as given and x
// stays as passed.
TEST_F(LabelEditTest, OneColumnSendsTheWidthAndPlacesOnce) {
    edit().setLabelSize(400, 240);
    edit().printRectangle(10, 20, 50, 40, 2);
    EXPECT_THAT(calls(), ElementsAre("setLabelSize(400,240)", "PrintRectangle(10,20,50,40,2)"));
}

// Every placing operation with two columns of width 100 and gap 10: each x
// moves by 110 in the second column, y and sizes stay, and the generator gets
// its arguments in its own order (vertical size and module height first).
struct PlacingCase {
    // Becomes the last part of the generated test name, so it must be unique within the suite and
    // hold only letters, digits or underscores.
    const char* name;
    // Takes the LabelEdit as an argument because the cases are built when tests are registered,
    // before a fixture object exists.
    std::function<void(ORLN::LabelEdit&)> place;
    // One string per column, left to right. The comparison is ordered and exact, so an extra or
    // swapped call fails too.
    std::vector<std::string> expected;
};
// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the struct. Without it, a failure would print the parameter as raw bytes.
void PrintTo(const PlacingCase& c, std::ostream* os) {
    *os << c.name;
}

// FacadeTest carries no parameter, so the interface is mixed in to give TEST_P access to
// GetParam() while keeping the fixture's edit(), calls() and log.
class ColumnLayoutTest : public FacadeTest, public ::testing::WithParamInterface<PlacingCase> {};

TEST_P(ColumnLayoutTest, PlacesOncePerColumnWithMovedX) {
    edit().setColumn(2, 10);
    edit().setLabelSize(100, 50);
    // Drops the setLabelSize entry recorded during setup, so that only the placing calls are
    // compared.
    calls().clear();
    GetParam().place(edit());
    EXPECT_THAT(calls(), ElementsAreArray(GetParam().expected));
}

// Operations with more than one x show that each of them moves: the line's end goes from 50 to
// 160, and the triangle's 1, 3 and 5 become 111, 113 and 115. A new placing operation needs a case
// here with both of its columns spelled out.
INSTANTIATE_TEST_SUITE_P(
    EveryPlacingOperation, ColumnLayoutTest,
    ::testing::Values(
        PlacingCase{
            "Text",
            [](ORLN::LabelEdit& e) { e.printText(5, 6, kFont, kText, 2, ROTATED_90, 20, 30, 1); },
            {"printText(5,6,0,Hi,2,90,30,20,1)", "printText(115,6,0,Hi,2,90,30,20,1)"}},
        PlacingCase{"Barcode1D",
                    [](ORLN::LabelEdit& e) {
                        // The record shows enum arguments as numbers, here 2 for the symbology and
                        // 180 for the rotation, and content only as "ptr". This case therefore
                        // proves the position and order of the arguments, not the bytes behind the
                        // pointer.
                        e.printBarcode1D(5, 6, BARCODE_CODE39, ROTATED_180, kContent, 3, 50, 1, 2,
                                         5);
                    },
                    {"printBarcode1D(5,6,2,180,ptr,3,50,1,2,5)",
                     "printBarcode1D(115,6,2,180,ptr,3,50,1,2,5)"}},
        PlacingCase{"StoredImage",
                    [](ORLN::LabelEdit& e) { e.printStoredImage(5, 6, kStored); },
                    {"printStoredImage(5,6,LOGO.GRF)", "printStoredImage(115,6,LOGO.GRF)"}},
        PlacingCase{"ImageData",
                    [](ORLN::LabelEdit& e) { e.printImageData(5, 6, 2, 2, kBits); },
                    {"PrintImage(5,6,2,2)", "PrintImage(115,6,2,2)"}},
        PlacingCase{"Ellipse",
                    [](ORLN::LabelEdit& e) { e.printEllipse(5, 6, 30, 20, 2); },
                    {"PrintEllipse(5,6,30,20,2)", "PrintEllipse(115,6,30,20,2)"}},
        PlacingCase{"Line",
                    [](ORLN::LabelEdit& e) { e.printLine(5, 6, 50, 60, 3); },
                    {"PrintLine(5,6,50,60,3)", "PrintLine(115,6,160,60,3)"}},
        PlacingCase{"Triangle",
                    [](ORLN::LabelEdit& e) { e.printTriangle(1, 2, 3, 4, 5, 6, 7); },
                    {"PrintTriangle(1,2,3,4,5,6,7)", "PrintTriangle(111,2,113,4,115,6,7)"}},
        PlacingCase{"PDF417",
                    [](ORLN::LabelEdit& e) {
                        // The 2 and the 8 are deliberately different, because the generator takes
                        // them the other way round and records 8,2. Equal values would hide a lost
                        // swap.
                        e.printBarcodePDF417(5, 6, ROTATED_0, kContent, 3, 4, 2, 8, 10, 3);
                    },
                    {"printBarcodePDF417(5,6,0,ptr,3,4,8,2,10,3)",
                     "printBarcodePDF417(115,6,0,ptr,3,4,8,2,10,3)"}},
        PlacingCase{
            "QR",
            [](ORLN::LabelEdit& e) { e.printBarcodeQR(5, 6, ROTATED_270, kContent, 3, 'H', 4, 1); },
            {"printBarcodeQRCODE(5,6,270,ptr,3,72,4,1)",
             "printBarcodeQRCODE(115,6,270,ptr,3,72,4,1)"}},
        PlacingCase{"MaxiCode",
                    [](ORLN::LabelEdit& e) { e.printBarcodeMaxiCode(5, 6, kContent, 3, 2); },
                    {"printBarcodeMAXICODE(5,6,ptr,3,2)", "printBarcodeMAXICODE(115,6,ptr,3,2)"}},
        PlacingCase{"DataMatrix",
                    [](ORLN::LabelEdit& e) {
                        // The two sizes, 10 and 12, keep their order on the way to the generator,
                        // unlike the PDF417 pair above.
                        e.printBarcodeDataMatrix(5, 6, ROTATED_0, kContent, 3, 10, 12, 4);
                    },
                    {"printBarcodeDMATRIX(5,6,0,ptr,3,10,12,4)",
                     "printBarcodeDMATRIX(115,6,0,ptr,3,10,12,4)"}}),
    [](const ::testing::TestParamInfo<PlacingCase>& info) { return info.param.name; });

// Coordinates are checked before the column offset is added, so the last
// column may reach past the limit (a triangle no longer takes coordinates that
// would wrap: they are refused).
TEST_F(LabelEditTest, ColumnOffsetsAreAddedAfterTheRangeCheck) {
    // The widest column and the widest gap give the largest step between two columns, 9999 + 999 =
    // 10998. The width limit applies to one column, so the label is accepted although its total
    // width is 20997.
    edit().setColumn(2, 999);
    edit().setLabelSize(9999, 10);
    calls().clear();
    edit().printTriangle(32000, 0, 0, 0, 0, 0, 1);
    // 32000 is the largest coordinate that passes the check, and in the second column it becomes
    // 32000 + 10998 = 42998. The two zero x values become 10998, while the y values and the
    // thickness stay. Checking the sum instead would refuse this call.
    EXPECT_EQ(calls().back(), "PrintTriangle(42998,0,10998,0,10998,0,1)");
}

// The arguments for setColumn, the values it should keep afterwards and the exact error messages
// it should log, in order.
struct ColumnCase {
    unsigned count;
    unsigned gap;
    unsigned storedCount;
    unsigned storedGap;
    std::vector<std::string> errors;
};

// A count outside 1 to 99 becomes 1 and a gap above 999 becomes 0, each with its own error and
// without an exception. The two are judged separately: count 0 with gap 5 still keeps the gap. The
// -3 case arrives as a huge unsigned number, is caught by the upper bound and is printed as a
// signed value. The last row holds both upper limits and must log nothing.
TEST_F(LabelEditTest, SetColumnFallsBackOutsideItsBounds) {
    const ColumnCase cases[] = {
        {0, 5, 1, 5, {"LabelEdit::setColumn column_num 0  out of bound, set to 1 "}},
        {100, 5, 1, 5, {"LabelEdit::setColumn column_num 100  out of bound, set to 1 "}},
        {static_cast<unsigned>(-3),
         5,
         1,
         5,
         {"LabelEdit::setColumn column_num -3  out of bound, set to 1 "}},
        {2, 1000, 2, 0, {"LabelEdit::setColumn space 1000  out of bound, set to 0 "}},
        {99, 999, 99, 999, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + "/" + std::to_string(c.gap));
        // A fresh capture in each round, so that messages from earlier rows do not count towards
        // this one.
        LogCapture local;
        edit().setColumn(c.count, c.gap);
        EXPECT_EQ(edit().getColumnCount(), c.storedCount);
        EXPECT_EQ(edit().getColumnGap(), c.storedGap);
        std::vector<std::string> errors;
        for (const auto& r : local.records())
            if (r.severity == SEV_ERROR) errors.push_back(r.message);
        EXPECT_EQ(errors, c.errors);
    }
    // Setting columns only changes the state of LabelEdit; the generator hears of it through the
    // next label size or placing call.
    EXPECT_TRUE(calls().empty());
}

// Refused arguments: code 2, the message at error severity, nothing sent.
struct RefusalCase {
    const char* name;
    // Each call passes at least one value that must be refused. Where a case has several, the
    // order of the checks decides which message appears.
    std::function<void(ORLN::LabelEdit&)> call;
    const char* message;
};
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

// The same mix of fixture and parameter as ColumnLayoutTest, kept as its own suite because its
// cases expect a code and a message instead of calls.
class LabelEditRefusalTest : public FacadeTest,
                             public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(LabelEditRefusalTest, RefusesWithCode2AndSendsNothing) {
    // codeOf runs the call and yields the code it failed with. The empty record checked below
    // proves that the refusal comes before anything reaches the generator.
    EXPECT_EQ(codeOf([&] { GetParam().call(edit()); }), ORLN::INVALID_PARAMETER);
    EXPECT_TRUE(log.has(SEV_ERROR, GetParam().message)) << log.dump();
    EXPECT_TRUE(calls().empty());
}

// The numeric cases sit one step outside each limit: width 1 and 10000 around 2 to 9999, 32001
// above 32000, and 10000 for the ellipse, whose position has the tighter limit of 9999.
// BoundaryValuesAreAccepted covers the inner side of several of these limits, so the two should
// change together.
INSTANTIATE_TEST_SUITE_P(
    Arguments, LabelEditRefusalTest,
    ::testing::Values(
        RefusalCase{"LabelWidth1", [](ORLN::LabelEdit& e) { e.setLabelSize(1, 100); },
                    "LabelEdit::setLabelSize width param invalid  1 "},
        RefusalCase{"LabelWidth10000", [](ORLN::LabelEdit& e) { e.setLabelSize(10000, 100); },
                    "LabelEdit::setLabelSize width param invalid  10000 "},
        RefusalCase{"LabelHeight0", [](ORLN::LabelEdit& e) { e.setLabelSize(100, 0); },
                    "LabelEdit::setLabelSize height param invalid  0 "},
        RefusalCase{
            "TextFontNull",
            [](ORLN::LabelEdit& e) { e.printText(1, 1, nullptr, kText, 2, ROTATED_0, 1, 1, 0); },
            "LabelEdit::printText font_name param invalid  "},
        RefusalCase{
            "TextNull",
            [](ORLN::LabelEdit& e) { e.printText(1, 1, kFont, nullptr, 2, ROTATED_0, 1, 1, 0); },
            "LabelEdit::printText text param invalid  "},
        RefusalCase{
            "TextX32001",
            [](ORLN::LabelEdit& e) { e.printText(32001, 1, kFont, kText, 2, ROTATED_0, 1, 1, 0); },
            "LabelEdit::printText x too large "},
        RefusalCase{
            "TextY32001",
            [](ORLN::LabelEdit& e) { e.printText(1, 32001, kFont, kText, 2, ROTATED_0, 1, 1, 0); },
            "LabelEdit::printText y too large "},
        RefusalCase{
            "TextHorizontalSize",
            [](ORLN::LabelEdit& e) { e.printText(1, 1, kFont, kText, 2, ROTATED_0, 32001, 1, 0); },
            "LabelEdit::printText font_size_horizontal too large "},
        RefusalCase{
            "TextVerticalSize",
            [](ORLN::LabelEdit& e) { e.printText(1, 1, kFont, kText, 2, ROTATED_0, 1, 32001, 0); },
            "LabelEdit::printText font_size_vertical too large "},
        RefusalCase{"TrueTypeFontNull",
                    [](ORLN::LabelEdit& e) {
                        // A null font gives an invalid parameter even though this operation is not
                        // supported at all: arguments are checked first, and only a call with good
                        // ones ends in REQUEST_NOT_SUPPORTED. The FreeType and Unicode cases below
                        // rest on the same order.
                        e.printTextUseTTF(1, 1, nullptr, 1, 1, "t", ROTATED_0, 0, 0, 0);
                    },
                    "LabelEdit::printTextUseTTF font_name is invalid  "},
        RefusalCase{"FreeTypeFontNull",
                    [](ORLN::LabelEdit& e) {
                        e.printTextFreeType(1, 1, nullptr, 1, 1, "t", ROTATED_0, 0, 0, 0);
                    },
                    "LabelEdit::printTextFreeType font_name is invalid "},
        RefusalCase{"FreeTypeTextNull",
                    [](ORLN::LabelEdit& e) {
                        e.printTextFreeType(1, 1, "f", 1, 1, nullptr, ROTATED_0, 0, 0, 0);
                    },
                    "LabelEdit::printTextFreeType text param invalid  "},
        RefusalCase{"UnicodeTextNull",
                    [](ORLN::LabelEdit& e) {
                        e.printTextUseTTFUnicode(1, 1, L"f", 1, 1, nullptr, ROTATED_0, 0, 0, 0);
                    },
                    "LabelEdit::printTextUseTTFUnicode text param invalid  "},
        RefusalCase{"Barcode1DContentNull",
                    [](ORLN::LabelEdit& e) {
                        e.printBarcode1D(1, 1, BARCODE_CODE128, ROTATED_0, nullptr, 0, 50, 0, 2, 5);
                    },
                    "LabelEdit::printBarcode1D content param invalid  "},
        RefusalCase{"Barcode1DHeight0",
                    [](ORLN::LabelEdit& e) {
                        e.printBarcode1D(1, 1, BARCODE_CODE128, ROTATED_0, kContent, 3, 0, 0, 2, 5);
                    },
                    "LabelEdit::printBarcode1D height param invalid  "},
        RefusalCase{"Barcode1DX",
                    [](ORLN::LabelEdit& e) {
                        e.printBarcode1D(32001, 1, BARCODE_CODE128, ROTATED_0, kContent, 3, 50, 0,
                                         2, 5);
                    },
                    "LabelEdit::printBarcode1D x too large "},
        RefusalCase{"StoredImageEmpty",
                    [](ORLN::LabelEdit& e) {
                        char empty[] = "";
                        e.printStoredImage(1, 1, empty);
                    },
                    "LabelEdit::printStoredImage image_name is invalid  "},
        RefusalCase{
            "ImagePathNull",
            [](ORLN::LabelEdit& e) { e.printImage(1, 1, static_cast<const char*>(nullptr)); },
            "LabelEdit::printImage image_name param invalid  "},
        RefusalCase{"ImageDataNull",
                    [](ORLN::LabelEdit& e) {
                        // The cast spells out which printImage is meant, the one taking image
                        // bytes and a length rather than the one taking a path.
                        e.printImage(1, 1, static_cast<const unsigned char*>(nullptr), 10);
                    },
                    "LabelEdit::printImage imageData param invalid  "},
        RefusalCase{"ImageDataLength0", [](ORLN::LabelEdit& e) { e.printImage(1, 1, kBits, 0); },
                    "LabelEdit::printImage length param invalid  0 "},
        RefusalCase{"ImageRowsX",
                    [](ORLN::LabelEdit& e) { e.printImageData(32001, 1, 1, 1, kBits); },
                    "LabelEdit::printImageData x too large "},
        RefusalCase{"ImageRowsBitsNull",
                    [](ORLN::LabelEdit& e) { e.printImageData(1, 1, 1, 1, nullptr); },
                    "LabelEdit::printImageData data param invalid  "},
        RefusalCase{"ImageRowsNegative",
                    [](ORLN::LabelEdit& e) { e.printImageData(1, 1, 1, -1, kBits); },
                    "LabelEdit::printImageData rows param invalid  -1 "},
        RefusalCase{"RectangleY", [](ORLN::LabelEdit& e) { e.printRectangle(1, 32001, 5, 5, 1); },
                    "LabelEdit::printRectangle y too large "},
        RefusalCase{"EllipseX10000", [](ORLN::LabelEdit& e) { e.printEllipse(10000, 1, 5, 5, 1); },
                    "PrintText x param invalid  10000 "},
        RefusalCase{"EllipseY10000", [](ORLN::LabelEdit& e) { e.printEllipse(1, 10000, 5, 5, 1); },
                    "PrintText y param invalid  10000 "},
        RefusalCase{"LineEndY", [](ORLN::LabelEdit& e) { e.printLine(1, 1, 1, 32001, 1); },
                    "LabelEdit::printLine end_y too large "},
        RefusalCase{"PDF417ContentNull",
                    [](ORLN::LabelEdit&
                           e) { e.printBarcodePDF417(1, 1, ROTATED_0, nullptr, 0, 1, 1, 1, 1, 1); },
                    "LabelEdit::printBarcodePDF417 content is NULL  "},
        RefusalCase{"QRX",
                    [](ORLN::LabelEdit&
                           e) { e.printBarcodeQR(32001, 1, ROTATED_0, kContent, 3, 'M', 4, 2); },
                    "LabelEdit::printBarcodeQR x too large "},
        RefusalCase{"MaxiCodeY",
                    [](ORLN::LabelEdit& e) { e.printBarcodeMaxiCode(1, 32001, kContent, 3, 2); },
                    "PrintText y param invalid  32001 "},
        RefusalCase{"DataMatrixContentNull",
                    [](ORLN::LabelEdit&
                           e) { e.printBarcodeDataMatrix(1, 1, ROTATED_0, nullptr, 0, 0, 0, 4); },
                    "LabelEdit::printBarcodeDMATRIX content is NULL  "}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// Font, text, x and y are all bad here, yet only the font is reported. Moving the font check
// behind another would change the message callers see.
TEST_F(LabelEditTest, ChecksRunInOrderSoTheFirstFailureNamesTheMessage) {
    EXPECT_EQ(
        codeOf([&] { edit().printText(40000, 40000, nullptr, nullptr, 0, ROTATED_0, 0, 0, 0); }),
        ORLN::INVALID_PARAMETER);
    // ASSERT rather than EXPECT, because the next line reads element 0 and must not run on an
    // empty list.
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.records()[0].message, "LabelEdit::printText font_name param invalid  ");
}

// Unlike the other null contents, this one leaves no log entry of any severity, so the code is the
// only sign of the failure.
TEST_F(LabelEditTest, MaxiCodeWithoutContentFailsWithoutAMessage) {
    EXPECT_EQ(codeOf([&] { edit().printBarcodeMaxiCode(1, 1, nullptr, 0, 2); }),
              ORLN::INVALID_PARAMETER);
    EXPECT_TRUE(log.records().empty()) << log.dump();
    EXPECT_TRUE(calls().empty());
}

// Values exactly on the limits go through unchanged, including a barcode height of 32000 and the
// smallest label, 2 by 1. With one column the label widths are sent as given.
TEST_F(LabelEditTest, BoundaryValuesAreAccepted) {
    edit().printText(32000, 32000, kFont, kText, 2, ROTATED_0, 32000, 32000, 0);
    edit().printEllipse(9999, 9999, 1, 1, 1);
    edit().setLabelSize(2, 1);
    edit().setLabelSize(9999, 9999);
    edit().printBarcode1D(0, 0, BARCODE_CODE128, ROTATED_0, kContent, 3, 32000, 0, 2, 5);
    EXPECT_THAT(calls(), ElementsAre("printText(32000,32000,0,Hi,2,0,32000,32000,0)",
                                     "PrintEllipse(9999,9999,1,1,1)", "setLabelSize(2,1)",
                                     "setLabelSize(9999,9999)",
                                     "printBarcode1D(0,0,1,0,ptr,3,32000,0,2,5)"));
}

// The thickness is settled first because it is the lower limit for both sides: 0 becomes 1, then
// width 0 is below 1 and becomes 1 as well. Height 50 already fits, so no message about it may
// appear. The rectangle is still drawn, although both corrections are logged as errors.
TEST_F(LabelEditTest, RectangleWithThickness0AndWidth0UsesOneDot) {
    edit().printRectangle(10, 20, 0, 50, 0);
    EXPECT_THAT(calls(), ElementsAre("PrintRectangle(10,20,1,50,1)"));
    EXPECT_TRUE(
        log.has(SEV_ERROR, "LabelEdit::printRectangle thickness invalid  0 , set to default 1. "));
    EXPECT_TRUE(
        log.has(SEV_ERROR, "LabelEdit::printRectangle width invalid  0 , set to default t= 1 "));
    EXPECT_FALSE(log.contains(SEV_ERROR, "height invalid"));
}

// Both ways a side can be wrong lead to the same value: 3 is below the thickness 5, and 32001 is
// above 32000, so each side becomes 5.
TEST_F(LabelEditTest, RectangleSidesBelowTheThicknessOrTooLargeBecomeTheThickness) {
    edit().printRectangle(0, 0, 3, 32001, 5);
    EXPECT_THAT(calls(), ElementsAre("PrintRectangle(0,0,5,5,5)"));
    EXPECT_TRUE(
        log.has(SEV_ERROR, "LabelEdit::printRectangle width invalid  3 , set to default t= 5 "));
    EXPECT_TRUE(log.has(SEV_ERROR,
                        "LabelEdit::printRectangle height invalid  32001 , set to default t= 5 "));
}

// A thickness that is too large falls back to 1 just as 0 does, instead of being cut to the limit,
// and the line is still sent.
TEST_F(LabelEditTest, LineThicknessOutOfRangeDrawsWithOneDot) {
    edit().printLine(1, 2, 3, 4, 32001);
    edit().printLine(1, 2, 3, 4, 0);
    EXPECT_THAT(calls(), ElementsAre("PrintLine(1,2,3,4,1)", "PrintLine(1,2,3,4,1)"));
    EXPECT_TRUE(
        log.has(SEV_ERROR, "LabelEdit::printLine thickness invalid  32001 , set to default 1. "));
}

// The letter is compared by case, so 'm' is not taken as 'M' but replaced by it as the default,
// recorded as 77. Model 3 becomes 2. Both are warnings and the symbol is still placed.
TEST_F(LabelEditTest, QrLowerCaseLetterAndModel3FallBackWithWarnings) {
    edit().printBarcodeQR(1, 2, ROTATED_0, kContent, 3, 'm', 5, 3);
    EXPECT_THAT(calls(), ElementsAre("printBarcodeQRCODE(1,2,0,ptr,3,77,5,2)"));
    EXPECT_TRUE(log.has(SEV_WARNING,
                        "LabelEdit::printBarcodeQR ECC_lever invalid  m , set to defalut 'M'. "));
    EXPECT_TRUE(
        log.has(SEV_WARNING, "LabelEdit::printBarcodeQR model invalid  3 , set to defalut 2. "));
}

TEST_F(LabelEditTest, QrValidLettersAndModelsPassUnchanged) {
    // One loop covers the four letters and both models: 'H' goes with model 1 and the rest with
    // model 2. The record shows the letters as character codes 72, 81, 77 and 76.
    for (unsigned char letter : {'H', 'Q', 'M', 'L'})
        edit().printBarcodeQR(0, 0, ROTATED_0, kContent, 3, letter, 4, letter == 'H' ? 1 : 2);
    EXPECT_THAT(calls(), ElementsAre("printBarcodeQRCODE(0,0,0,ptr,3,72,4,1)",
                                     "printBarcodeQRCODE(0,0,0,ptr,3,81,4,2)",
                                     "printBarcodeQRCODE(0,0,0,ptr,3,77,4,2)",
                                     "printBarcodeQRCODE(0,0,0,ptr,3,76,4,2)"));
    EXPECT_FALSE(log.contains(SEV_WARNING, "printBarcodeQR"));
}

// A refused value in the second of three columns: two calls, code 2, the
// third column never placed.
TEST_F(LabelEditTest, TwoDimensionalSymbolsStopAtTheFirstRefusingColumn) {
    // The first member is the generator's name for the operation, which is matched against the
    // start of the recorded call, so it differs from the LabelEdit name for three of the four.
    const std::pair<const char*, std::function<void(ORLN::LabelEdit&)>> symbols[] = {
        {"printBarcodePDF417",
         [](ORLN::LabelEdit& e) {
             e.printBarcodePDF417(0, 0, ROTATED_0, kContent, 3, 1, 2, 3, 4, 5);
         }},
        {"printBarcodeQRCODE",
         [](ORLN::LabelEdit& e) { e.printBarcodeQR(0, 0, ROTATED_0, kContent, 3, 'M', 4, 2); }},
        {"printBarcodeMAXICODE",
         [](ORLN::LabelEdit& e) { e.printBarcodeMaxiCode(0, 0, kContent, 3, 2); }},
        {"printBarcodeDMATRIX",
         [](ORLN::LabelEdit& e) {
             e.printBarcodeDataMatrix(0, 0, ROTATED_0, kContent, 3, 0, 0, 4);
         }},
    };
    // Only the number of columns matters here. No label size is set, and the positions are not
    // compared.
    edit().setColumn(3, 0);
    for (const auto& symbol : symbols) {
        SCOPED_TRACE(symbol.first);
        calls().clear();
        // One scripted result per column. The third is a success, so a loop that ran on past the
        // refusal would show up as a third call.
        generator->symbolResults = {ORLN::COMMAND_SUCCESS, ORLN::COMMAND_INVALID_VALUE,
                                    ORLN::COMMAND_SUCCESS};
        EXPECT_EQ(codeOf([&] { symbol.second(edit()); }), ORLN::INVALID_PARAMETER);
        // Must hold before calls()[0] is read, and it also proves that the first column was
        // already sent: a refusal does not take back earlier columns.
        ASSERT_EQ(calls().size(), 2u);
        EXPECT_EQ(calls()[0].rfind(symbol.first, 0), 0u);
        EXPECT_TRUE(log.contains(SEV_ERROR, "value refused by the printer language"));
    }
}

TEST_F(LabelEditTest, OtherResultsOfTheGeneratorAreReturnedNotThrown) {
    // The same result that makes the two-dimensional symbols throw is simply returned by
    // printBarcode1D, so callers of that method have to look at the return value.
    generator->result = ORLN::COMMAND_INVALID_VALUE;
    EXPECT_EQ(edit().printBarcode1D(0, 0, BARCODE_CODE128, ROTATED_0, kContent, 3, 10, 0, 2, 5),
              ORLN::COMMAND_INVALID_VALUE);
    // For a QR symbol only the refused value becomes an exception; this result comes back as it
    // is. It stays set for the two calls that follow.
    generator->result = ORLN::COMMAND_NOT_SUPPORTED;
    EXPECT_EQ(edit().printBarcodeQR(0, 0, ROTATED_0, kContent, 3, 'M', 4, 2),
              ORLN::COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(edit().clearPrintBuffer(), ORLN::COMMAND_NOT_SUPPORTED);
    // A negative codepage is passed on and logged without a range check.
    EXPECT_EQ(edit().selectPrinterCodepage(-65282), ORLN::COMMAND_NOT_SUPPORTED);
    EXPECT_THAT(calls(), ElementsAre("printBarcode1D(0,0,1,0,ptr,3,10,0,2,5)",
                                     "printBarcodeQRCODE(0,0,0,ptr,3,77,4,2)", "clearPrintBuffer()",
                                     "selectPrinterCodepage(-65282)"));
    EXPECT_TRUE(log.has(SEV_DEBUG, "LabelEdit::selectPrinterCodepage codepage: -65282 "));
}

TEST_F(LabelEditTest, OperationsWithoutABaseCommandAreNotSupported) {
    // Real buffers and a matching length, so that the calls fail for lack of support and not
    // because of a bad argument.
    unsigned char buffer[8];
    unsigned length = sizeof buffer;
    char data[] = "1234";
    const std::function<void()> unsupported[] = {
        [&] { edit().endFormat(); },
        [&] { edit().SetEnglishFontName(kFont, 0); },
        [&] { edit().printTextUseTTF(0, 0, "f", 1, 1, "t", ROTATED_0, 0, 0, 0); },
        [&] { edit().printTextFreeType(0, 0, "f", 1, 1, "t", ROTATED_0, 0, 0, 0); },
        [&] { edit().printTextUseTTFUnicode(0, 0, L"f", 1, 1, L"t", ROTATED_0, 0, 0, 0); },
        [&] { edit().rfidLogData(buffer, &length); },
        [&] { edit().rfidCalibrateTransponderPosition(buffer, buffer, buffer, buffer, 'A'); },
        [&] { edit().rfidWriteFormat('H', 0, 4, '1', data, 4); },
        [&] { edit().rfidReadFormat('H', 0, 4, '1', buffer, &length); },
        [&] { edit().rfidRetriesNum(3); },
        [&] { edit().rfidReadAndWritePowerLevel(10, 20); },
        [&] { edit().rfidVerifyEncoding('Y'); },
        [&] { edit().rfidLockOrUnlockTagMemory('a', 'b', 'c', 'd'); },
        [&] { edit().rfidLockMemorySectionPermanently(1, 2); },
        [&] { edit().rfidSetUpParameters(1, buffer, 2, 3, 'e', 'f', 4); },
    };
    for (size_t i = 0; i < std::size(unsupported); ++i) {
        // The lambdas have no names, so a failure is reported by its index in the list above.
        SCOPED_TRACE(i);
        EXPECT_EQ(codeOf(unsupported[i]), ORLN::REQUEST_NOT_SUPPORTED);
    }
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(log.has(SEV_ERROR, "LabelEdit: printTextFreeType REQUEST_NOT_SUPPORTED. "));
}

TEST_F(LabelEditTest, GeneratorFailuresOfStoredImagesAndRowsAreLoggedAndRethrown) {
    // The code stays set, so both calls below fail in the generator. Each must log its own message
    // and still let the original code reach the caller.
    generator->throwCode = ORLN::COMMUNICATION_ERROR;
    EXPECT_EQ(codeOf([&] { edit().printStoredImage(1, 2, kStored); }), ORLN::COMMUNICATION_ERROR);
    EXPECT_TRUE(log.has(SEV_ERROR, "LabelEdit: printStoredImage-----printStoredImage failed. "));
    EXPECT_EQ(codeOf([&] { edit().printImageData(1, 2, 2, 2, kBits); }), ORLN::COMMUNICATION_ERROR);
    EXPECT_TRUE(log.has(SEV_ERROR, "LabelEdit::printImageData-----PrintImage failed. "));
}

// Another failure code also reaches the caller as it was thrown, here with two columns to show
// that the exception ends the loop over them.
TEST_F(LabelEditTest, OtherGeneratorFailuresPassThroughUnchanged) {
    generator->throwCode = ORLN::DEVICE_NOT_INITIALIZED;
    edit().setColumn(2, 0);
    EXPECT_EQ(codeOf([&] { edit().printImageData(1, 2, 2, 2, kBits); }),
              ORLN::DEVICE_NOT_INITIALIZED);
    EXPECT_EQ(calls().size(), 1u);  // the first column failed; the second was never tried
}

TEST_F(LabelEditTest, ImageRowsReachTheGeneratorWhole) {
    edit().printImageData(3, 4, 2, 2, kBits);
    // Guards the access to images[0]. The list then has to show all 2 * 2 = 4 bytes in row order,
    // which the recorded call string leaves out.
    ASSERT_EQ(generator->images.size(), 1u);
    EXPECT_THAT(generator->images[0], ElementsAre(0xF0, 0x0F, 0xAA, 0x55));
}

// The file is opened before anything is placed, so a missing one leaves the record empty. The
// message carries the path, which tells the caller which file was meant.
TEST_F(LabelEditTest, MissingImageFileFailsWithCode5) {
    const char* path = "/nonexistent/printer/logo.png";
    EXPECT_EQ(codeOf([&] { edit().printImage(1, 1, path); }), ORLN::OPEN_FILE_ERROR);
    EXPECT_TRUE(log.has(SEV_ERROR,
                        std::string("LabelEdit: printImage-----open BMP failed.  ") + path + " "))
        << log.dump();
    EXPECT_TRUE(calls().empty());
}

// These defaults are what the single-column tests rely on when they place without calling
// setColumn or setLabelSize first.
TEST_F(LabelEditTest, EveryLanguageStartsWithOneColumnOfWidth0) {
    EXPECT_EQ(edit().getColumnGap(), 0u);
    EXPECT_EQ(edit().getColumnCount(), 1u);
    EXPECT_EQ(edit().getColumnWidth(), 0u);
}

}  // namespace
}  // namespace lpsdk_test
