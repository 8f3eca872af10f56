// The VEXE command generator: the exact bytes of every command and where the
// writes begin and end, the refusals, and the queries answered over a
// scripted connection.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "languages/vexe/CommandMethordVEXE.h"
#include "printer/Printer.h"
#include "support/FakeConnection.h"
#include "support/LogCapture.h"
#include "vexe_support.h"

using namespace ORLN;
using lpsdk_test::FakeConnection;
using lpsdk_test::LogCapture;
using vexe_test::bytes;
using vexe_test::chars;
using vexe_test::Outcome;
using vexe_test::QuickVEXE;
using vexe_test::returned;
using vexe_test::run;
using vexe_test::threw;
using vexe_test::Writes;

namespace {

// Each TEST_F gets its own instance of this fixture, so scripted answers and recorded writes do
// not carry over from one test to the next. Within a test they do build up, which is why the loops
// clear the writes before each case.
class VexeGenerator : public ::testing::Test {
  protected:
    // The three members are declared in the order they depend on each other: the printer is built
    // on the address of the connection and the generator on the address of the printer. C++
    // constructs members in declaration order and destroys them in reverse, so reordering them
    // would hand out the address of an object not yet constructed.
    FakeConnection connection{LPSDK_PORT_FILE};
    Printer printer{&connection};
    QuickVEXE gen{&printer};

    // Several tests expect threw(3) from a query whose answer is absent or too short. Those reads
    // end by giving up, so the timeout has to be set before a test body runs.
    void SetUp() override { connection.setReadTimeout(50); }
};

// One row of a table test. The expected value is a list of separate writes and not one joined
// string, so a change in where one write ends and the next begins fails the row even if the total
// bytes stay the same.
struct WriteCase {
    const char* what;
    // Takes the generator as a parameter so that a row needs no capture; the clock row is the one
    // that captures something, and it does so by reference.
    std::function<int(CommandMethordVEXE&)> call;
    Writes expected;
};

// Runs each row against the same generator and checks both the return code and the recorded
// writes. EXPECT is used and not ASSERT, so one failing row still lets the later rows run, and the
// row's text names it in the output.
void expectWrites(FakeConnection& connection, CommandMethordVEXE& gen,
                  const std::vector<WriteCase>& cases) {
    for (const auto& c : cases) {
        // Without this the comparison below would also see the writes of the rows before.
        connection.clearWritten();
        // Wrapping the call lets a thrown error show up as an Outcome that differs from
        // returned(COMMAND_SUCCESS), so it fails this row and does not end the whole table.
        Outcome outcome = run([&] { return c.call(gen); });
        EXPECT_EQ(outcome, returned(COMMAND_SUCCESS)) << c.what;
        EXPECT_EQ(connection.writes(), c.expected) << c.what;
    }
}

// The closing quote and line end that follow caller data. They go out as a write of their own, so
// a quoted field takes three writes: the header up to the opening quote, the data, then these
// three bytes.
const char kQuoteEnd[] = "\"\r\n";

// The argument values in a row mostly differ from each other, so that two swapped parameters
// change the expected text. Caller data appears as its own write, byte for byte as given; the
// comma and backslash in the 270 degree text row are not escaped.
TEST_F(VexeGenerator, CompositionCommandsAndTheirWrites) {
    // The rectangle rows follow from the bar arithmetic. For (0, 0, 100, 50, 2) the bottom bar
    // starts at y = 50 - 2 = 48 and the right bar at x = 100 - 2 = 98. With thickness 60 on a
    // height of 50 the thickness becomes 50, so the bottom bar starts at 10 + 50 - 50 = 10, the
    // same place as the top one, and the right bar at 10 + 100 - 50 = 60.
    expectWrites(
        connection, gen,
        {
            {"clear buffer", [](CommandMethordVEXE& g) { return g.clearPrintBuffer(); }, {"N\r\n"}},
            {"label width only",
             [](CommandMethordVEXE& g) { return g.setLabelSize(400, 240); },
             {"q400\r\n"}},
            {"reference", [](CommandMethordVEXE& g) { return g.setReference(5, 7); }, {"R5,7\r\n"}},
            {"reversed text: width before height, exactly `length` bytes",
             [](CommandMethordVEXE& g) {
                 // The length is 2 while the text has three characters, so C must not be sent. The
                 // arguments 3, 2 come out as 2,3 because the call takes height first and the
                 // command takes width first. The final 1 selects R.
                 return g.printText(10, 20, chars("3"), chars("ABC"), 2, ROTATED_0, 3, 2, 1);
             },
             {"A10,20,0,3,2,3,R,\"", "AB", kQuoteEnd}},
            {"text at 270 degrees, first font character, not reversed",
             [](CommandMethordVEXE& g) {
                 // Of the font string "4X" just the 4 is sent. 270 degrees becomes 3, and the
                 // arguments 8, 9 come out as 9,8.
                 return g.printText(1, 2, chars("4X"), chars("a,b\\c"), 5, ROTATED_270, 8, 9, 0);
             },
             {"A1,2,3,4,9,8,N,\"", "a,b\\c", kQuoteEnd}},
            {"text at an unlisted angle is unrotated",
             [](CommandMethordVEXE& g) {
                 // An angle that is not in the enum falls back to 0 here and the call succeeds.
                 // This differs from modes, methods and directions, where the setters refuse an
                 // unlisted value.
                 return g.printText(1, 2, chars("1"), chars("x"), 1, static_cast<ROTATED>(45), 1, 1,
                                    0);
             },
             {"A1,2,0,1,1,1,N,\"", "x", kQuoteEnd}},
            {"EAN-13 at 90 degrees",
             [](CommandMethordVEXE& g) {
                 // The height 80 comes before the two bar widths in the call but after them in the
                 // command: 80, 0, 2, 4 turns into 2,4,80,N. The 0 for the readable line gives N.
                 return g.printBarcode1D(30, 40, BARCODE_EAN13, ROTATED_90, bytes("4006381333931"),
                                         13, 80, 0, 2, 4);
             },
             {"B30,40,1,E30,2,4,80,N,\"", "4006381333931", kQuoteEnd}},
            {"code 128 with readable line at 180 degrees",
             [](CommandMethordVEXE& g) {
                 // Same reordering as in the row above: 50, 1, 3, 6 gives 3,6,50,B, where B is the
                 // readable line switched on.
                 return g.printBarcode1D(0, 0, BARCODE_CODE128, ROTATED_180, bytes("AB12"), 4, 50,
                                         1, 3, 6);
             },
             {"B0,0,2,1,3,6,50,B,\"", "AB12", kQuoteEnd}},
            {"stored image",
             [](CommandMethordVEXE& g) { return g.printStoredImage(1, 2, "LOGO"); },
             {"GG1,2,\"LOGO\"\r\n"}},
            {"image rows unchanged",
             [](CommandMethordVEXE& g) {
                 // The data length is not passed but follows from the two sizes: 2 times 2 gives
                 // the 4 bytes sent. The field has no quotes, so the header ends in a comma and
                 // the closing write is just the line end.
                 return g.PrintImage(3, 4, 2, 2, chars("\xF0\x0F\xAA\x55"));
             },
             {"GW3,4,2,2,", "\xF0\x0F\xAA\x55", "\r\n"}},
            {"rectangle thicker than it is high: four bars of thickness 50",
             [](CommandMethordVEXE& g) { return g.PrintRectangle(10, 10, 100, 50, 60); },
             {"LO10,10,100,50\r\n", "LO10,10,100,50\r\n", "LO10,10,50,50\r\n",
              "LO60,10,50,50\r\n"}},
            {"rectangle: top, bottom, left, right",
             [](CommandMethordVEXE& g) { return g.PrintRectangle(0, 0, 100, 50, 2); },
             {"LO0,0,100,2\r\n", "LO0,48,100,2\r\n", "LO0,0,2,50\r\n", "LO98,0,2,50\r\n"}},
            {"reversed line starts at the end with the smaller x",
             [](CommandMethordVEXE& g) { return g.PrintLine(300, 5, 100, 40, 2); },
             {"LS100,40,2,300,5\r\n"}},
            {"line left to right",
             [](CommandMethordVEXE& g) { return g.PrintLine(1, 2, 3, 4, 5); },
             {"LS1,2,5,3,4\r\n"}},
            {"triangle: three lines",
             [](CommandMethordVEXE& g) { return g.PrintTriangle(0, 0, 10, 0, 0, 10, 1); },
             {"LS0,0,1,10,0\r\n", "LS0,0,1,0,10\r\n", "LS0,10,1,10,0\r\n"}},
            {"PDF417: module width, module height, rows, columns, rotation; no security level",
             [](CommandMethordVEXE& g) {
                 // After the content length 3 the call passes 5, 6, 3, 10, 4. The 5 is the
                 // security level and does not appear in the command; 6 becomes y6, 3 becomes x3,
                 // 10 becomes r10 and 4 becomes l4. The rotation of 90 degrees becomes o1.
                 return g.printBarcodePDF417(10, 20, ROTATED_90, bytes("ABC"), 3, 5, 6, 3, 10, 4);
             },
             {"b10,20,P,999,999,f0,x3,y6,r10,l4,o1,\"", "ABC", kQuoteEnd}},
            {"QR: model, module size, error correction; no rotation",
             [](CommandMethordVEXE& g) {
                 // The content holds a NUL byte, so its extent comes from the length 3 and not
                 // from a terminator. The expected string is built with an explicit length for the
                 // same reason; a plain literal would stop after the a. The ROTATED_90 argument
                 // leaves no trace in the command.
                 return g.printBarcodeQRCODE(10, 20, ROTATED_90, bytes("a\0b"), 3, 'H', 4, 2);
             },
             {"b10,20,Q,m2,s4,eH,iA,\"", std::string("a\0b", 3), kQuoteEnd}},
            {"Data Matrix 0 x 0: no row or column part",
             [](CommandMethordVEXE& g) {
                 // Zero for both rows and columns means that no size is stated, so the r and c
                 // parts are left out. Zero for just one of them is refused, as the refusal test
                 // shows.
                 return g.printBarcodeDMATRIX(7, 8, ROTATED_0, bytes("DM"), 2, 0, 0, 5);
             },
             {"b7,8,D,h5,\"", "DM", kQuoteEnd}},
            {"Data Matrix 8 x 18",
             [](CommandMethordVEXE& g) {
                 // Module size 40 is accepted here and 41 is refused further down, so the two rows
                 // together pin the upper limit.
                 return g.printBarcodeDMATRIX(7, 8, ROTATED_0, bytes("DM"), 2, 8, 18, 40);
             },
             {"b7,8,D,r8,c18,h40,\"", "DM", kQuoteEnd}},
            {"MaxiCode mode 4",
             [](CommandMethordVEXE& g) {
                 return g.printBarcodeMAXICODE(1, 2, bytes("MAXI"), 4, 4);
             },
             {"b1,2,M,m4,\"", "MAXI", kQuoteEnd}},
        });
}

TEST_F(VexeGenerator, EveryBarcodeTypeHasItsCode) {
    // Indexed by type - 1, so the order must follow the numeric values of the barcode constants:
    // type 1, BARCODE_CODE128, takes codes[0]. If the range in the loop grows, this array has to
    // grow with it, or the index runs past its end.
    const char* codes[] = {"1", "3", "9", "E80", "E30", "K", "2", "UA0", "UE0"};
    for (unsigned type = BARCODE_CODE128; type <= BARCODE_UPCE; ++type) {
        connection.clearWritten();
        gen.printBarcode1D(1, 2, type, ROTATED_0, bytes("12"), 2, 30, 0, 2, 5);
        // Looks at the header write alone, since the content and closing quote are covered by the
        // table above. at() throws when nothing was written, so a call without output fails the
        // test.
        EXPECT_EQ(connection.writes().at(0),
                  "B1,2,0," + std::string(codes[type - 1]) + ",2,5,30,N,\"")
            << type;
    }
}

TEST_F(VexeGenerator, ControlAndSettingCommands) {
    // The six values are all different, so two fields sent in the wrong order would show. The row
    // captures this by reference, which works because expectWrites calls it before the test
    // returns.
    CLOCK clock{12, 31, 2026, 23, 59, 58};
    // deleteFile sends its three commands as three writes, whereas formatFlash packs three
    // commands of 7 bytes, such as EK"*" with its line end, into one write of 3 * 7 = 21 bytes.
    // The row for feedLabel has no CR LF, so a helper that appends one to every command would
    // break it.
    expectWrites(
        connection, gen,
        {
            {"print", [](CommandMethordVEXE& g) { return g.print(2, 3); }, {"P2,3\r\n"}},
            {"feed has no line end", [](CommandMethordVEXE& g) { return g.feedLabel(); }, {"~PH"}},
            {"cut", [](CommandMethordVEXE& g) { return g.cut(); }, {"C\r\n"}},
            {"calibrate", [](CommandMethordVEXE& g) { return g.calibrate(); }, {"xa\r\n"}},
            {"reboot", [](CommandMethordVEXE& g) { return g.reboot(); }, {"^@\r\n"}},
            {"self-check page",
             [](CommandMethordVEXE& g) { return g.printSelfCheckingPage(); },
             {"U\r\n"}},
            {"configuration page",
             [](CommandMethordVEXE& g) { return g.printConfiguration(); },
             {"U\r\n"}},
            {"restore defaults",
             [](CommandMethordVEXE& g) { return g.restoreDefaults(); },
             {"^default\r\n"}},
            {"delete as form, font and graphic",
             [](CommandMethordVEXE& g) { return g.deleteFile(chars("LOGO")); },
             {"FK\"LOGO\"\r\n", "EK\"LOGO\"\r\n", "GK\"LOGO\"\r\n"}},
            {"format flash: one write of 21 bytes",
             [](CommandMethordVEXE& g) { return g.formatFlash(); },
             {"EK\"*\"\r\nFK\"*\"\r\nGK\"*\"\r\n"}},
            {"clock",
             [&](CommandMethordVEXE& g) { return g.setClock(clock); },
             {"TS12,31,2026,23,59,58\r\n"}},
            {"speed", [](CommandMethordVEXE& g) { return g.setPrintSpeed(4); }, {"S4\r\n"}},
            {"gap media",
             [](CommandMethordVEXE& g) { return g.setPaperMode(PAPER_MODE_GAP); },
             {"Q1,16\r\n"}},
            {"continuous media",
             [](CommandMethordVEXE& g) { return g.setPaperMode(PAPER_MODE_CONTINUOUS); },
             {"Q1,0\r\n"}},
            {"black mark media",
             [](CommandMethordVEXE& g) { return g.setPaperMode(PAPER_MODE_BLACK_MARK); },
             {"Q1,B16\r\n"}},
            {"peel off, direct thermal",
             [](CommandMethordVEXE& g) {
                 // The order is part of the check: O first, then the command for the mode, then
                 // the one for the method.
                 return g.setPrintPara(PRINT_MODE_PEEL_OFF, PRINT_METHOD_DIRECT_THERMAL);
             },
             {"O\r\n", "OP\r\n", "OD\r\n"}},
            {"unlisted mode, thermal transfer",
             [](CommandMethordVEXE& g) {
                 // Mode 9 is not in the enum and comes out as JF, the command for tear off, while
                 // setPrintMode refuses values outside its list. Thermal transfer adds no command
                 // after the mode, so there are two writes here and not three.
                 return g.setPrintPara(static_cast<PrintMode>(9), PRINT_METHOD_THERMAL_TRANSFER);
             },
             {"O\r\n", "JF\r\n"}},
            {"tear off",
             [](CommandMethordVEXE& g) { return g.setPrintMode(PRINT_MODE_TEAR_OFF); },
             {"JF\r\n"}},
            {"peel off",
             [](CommandMethordVEXE& g) { return g.setPrintMode(PRINT_MODE_PEEL_OFF); },
             {"OP\r\n"}},
            {"rewind",
             [](CommandMethordVEXE& g) { return g.setPrintMode(PRINT_MODE_REWIND); },
             {"JB\r\n"}},
            {"cutter",
             [](CommandMethordVEXE& g) { return g.setPrintMode(PRINT_MODE_CUTTER); },
             {"OC\r\n"}},
            {"direct thermal",
             [](CommandMethordVEXE& g) { return g.setPrintMethod(PRINT_METHOD_DIRECT_THERMAL); },
             {"OD\r\n"}},
            {"thermal transfer",
             [](CommandMethordVEXE& g) { return g.setPrintMethod(PRINT_METHOD_THERMAL_TRANSFER); },
             {"O\r\n"}},
            {"normal direction",
             [](CommandMethordVEXE& g) { return g.setPrintDirection(PRINT_DIRECTION_NORMAL); },
             {"ZT\r\n"}},
            {"inverted direction",
             [](CommandMethordVEXE& g) { return g.setPrintDirection(PRINT_DIRECTION_INVERTED); },
             {"ZB\r\n"}},
        });
}

// The steps are not evenly spaced, so the pairs cannot be replaced by a division: 7 gives 6, but
// 28 gives 14. From 29 upward the result stays at 15. The value 4000000000 does not fit a signed
// 32-bit int; treated as one it would turn negative and could land at the low end of the scale.
TEST_F(VexeGenerator, DensityTakesTheNearestStep) {
    const std::vector<std::pair<unsigned, int>> cases = {
        {0, 0},   {1, 1},   {7, 6},   {9, 7},   {10, 7},  {11, 8},
        {20, 13}, {28, 14}, {29, 15}, {30, 15}, {31, 15}, {4000000000u, 15},
    };
    for (const auto& c : cases) {
        connection.clearWritten();
        gen.setDensity(c.first);
        EXPECT_EQ(connection.writes(), Writes{"D" + std::to_string(c.second) + "\r\n"}) << c.first;
    }
}

TEST_F(VexeGenerator, CodePagesOfTheTableAndNoOther) {
    // Each selector has its own code letter or digit, and the letters do not follow the numeric
    // order: -65286 gives B, -65287 gives C and -65288 gives A. A formula over the selector would
    // not reproduce this.
    const std::vector<std::pair<int, const char*>> table = {
        {-65281, "I8,0,001\r\n"}, {-65285, "I8,1,001\r\n"}, {-65286, "I8,B,001\r\n"},
        {-65287, "I8,C,001\r\n"}, {-65288, "I8,A,001\r\n"}, {-65289, "I8,D,001\r\n"},
        {-65290, "I8,E,001\r\n"}, {-65291, "I8,F,001\r\n"},
    };
    for (const auto& c : table) {
        connection.clearWritten();
        EXPECT_EQ(run([&] { return gen.selectPrinterCodepage(c.first); }), returned(0));
        EXPECT_EQ(connection.writes(), Writes{c.second}) << c.first;
    }
    // The first three lie in the gap between -65281 and -65285, so a check of just the lowest and
    // highest selector would let them through. -65292 is one past the end of the table, and 850
    // and 1252 are ordinary code page numbers, which are not accepted as selectors.
    for (int selector : {-65282, -65283, -65284, -65292, 0, 850, 1252}) {
        connection.clearWritten();
        EXPECT_EQ(run([&] { return gen.selectPrinterCodepage(selector); }), threw(2)) << selector;
        EXPECT_TRUE(connection.writes().empty()) << selector;
    }
}

TEST_F(VexeGenerator, ValuesOutsideTheLanguageAreRefusedBeforeAnythingIsWritten) {
    // Where a range exists, the rows sit just outside it: barcode types 0 and 10 around 1 to 9,
    // module sizes 0 and 41 around 1 to 40. For the large image, 0x10000 * 0x10000 is 2 to the
    // power of 32, which becomes 0 in 32-bit arithmetic, so the size test has to hold up against
    // wrapping. The content length 0xFFFFFFFF is -1 when read as a signed int.
    const std::vector<std::pair<const char*, std::function<int()>>> cases = {
        {"barcode type 0",
         [&] { return gen.printBarcode1D(0, 0, 0, 0, bytes("1"), 1, 10, 0, 2, 4); }},
        {"barcode type 10",
         [&] { return gen.printBarcode1D(0, 0, 10, 0, bytes("1"), 1, 10, 0, 2, 4); }},
        {"Data Matrix 10 x 12",
         [&] { return gen.printBarcodeDMATRIX(0, 0, 0, bytes("A"), 1, 10, 12, 5); }},
        {"Data Matrix 0 x 10",
         [&] { return gen.printBarcodeDMATRIX(0, 0, 0, bytes("A"), 1, 0, 10, 5); }},
        {"Data Matrix module 0",
         [&] { return gen.printBarcodeDMATRIX(0, 0, 0, bytes("A"), 1, 0, 0, 0); }},
        {"Data Matrix module 41",
         [&] { return gen.printBarcodeDMATRIX(0, 0, 0, bytes("A"), 1, 0, 0, 41); }},
        {"MaxiCode mode 5", [&] { return gen.printBarcodeMAXICODE(0, 0, bytes("A"), 1, 5); }},
        {"MaxiCode mode 1", [&] { return gen.printBarcodeMAXICODE(0, 0, bytes("A"), 1, 1); }},
        {"MaxiCode mode 7", [&] { return gen.printBarcodeMAXICODE(0, 0, bytes("A"), 1, 7); }},
        {"paper mode 0", [&] { return gen.setPaperMode(static_cast<PaperMode>(0)); }},
        {"paper mode 4", [&] { return gen.setPaperMode(static_cast<PaperMode>(4)); }},
        {"print method 0", [&] { return gen.setPrintMethod(static_cast<PrintMethod>(0)); }},
        {"print method 3", [&] { return gen.setPrintMethod(static_cast<PrintMethod>(3)); }},
        {"direction 0", [&] { return gen.setPrintDirection(static_cast<PrintDirection>(0)); }},
        {"direction 3", [&] { return gen.setPrintDirection(static_cast<PrintDirection>(3)); }},
        {"print mode 0", [&] { return gen.setPrintMode(static_cast<PrintMode>(0)); }},
        {"print mode 5", [&] { return gen.setPrintMode(static_cast<PrintMode>(5)); }},
        {"image without bits", [&] { return gen.PrintImage(0, 0, 2, 2, nullptr); }},
        {"image of no rows", [&] { return gen.PrintImage(0, 0, 2, 0, chars("ab")); }},
        {"image larger than a write",
         [&] { return gen.PrintImage(0, 0, 0x10000, 0x10000, chars("ab")); }},
        {"empty barcode",
         [&] { return gen.printBarcode1D(0, 0, BARCODE_CODE39, 0, bytes(""), 0, 10, 0, 2, 4); }},
        {"empty QR", [&] { return gen.printBarcodeQRCODE(0, 0, 0, bytes(""), 0, 'M', 4, 2); }},
        {"negative content length",
         [&] { return gen.printBarcodePDF417(0, 0, 0, bytes("A"), 0xFFFFFFFFu, 0, 2, 2, 3, 3); }},
        {"empty font",
         [&] { return gen.printText(0, 0, chars(""), chars("A"), 1, ROTATED_0, 1, 1, 0); }},
        {"null font",
         [&] { return gen.printText(0, 0, nullptr, chars("A"), 1, ROTATED_0, 1, 1, 0); }},
    };
    for (const auto& c : cases) {
        // Created anew for each case, so that an error logged by an earlier case cannot satisfy
        // the check below.
        LogCapture log;
        connection.clearWritten();
        EXPECT_EQ(run(c.second), threw(2)) << c.first;
        // The check must come before the first write. A header that had already gone out would
        // leave the printer inside an unfinished command.
        EXPECT_TRUE(connection.writes().empty()) << c.first;
        // Requires at least one log record and that the last one is an error. The empty test
        // stands first because back() on an empty container is undefined.
        EXPECT_FALSE(log.records().empty() || log.records().back().severity != ORLN::log::SEV_ERROR)
            << c.first << "\n"
            << log.dump();
    }
}

TEST_F(VexeGenerator, OperationsTheLanguageLacksWriteNothing) {
    // There are two kinds of answer. The first seven calls report COMMAND_NOT_SUPPORTED, while the
    // last five report COMMAND_SUCCESS although nothing is sent, so a caller cannot tell from the
    // code that, for instance, no ellipse was printed.
    const std::vector<std::pair<std::function<int()>, int>> cases = {
        {[&] { return gen.endFormat(); }, COMMAND_NOT_SUPPORTED},
        {[&] { return gen.TearModePostionSet(3); }, COMMAND_NOT_SUPPORTED},
        {[&] { return gen.SetEnglishFont(chars("A"), 1); }, COMMAND_NOT_SUPPORTED},
        {[&] { return gen.downloadTTF(bytes("x"), 1, chars("F")); }, COMMAND_NOT_SUPPORTED},
        {[&] { return gen.StartingCounter(true); }, COMMAND_NOT_SUPPORTED},
        {[&] { return gen.StopCounting(); }, COMMAND_NOT_SUPPORTED},
        {[&] { return gen.rfidRetriesNum(3); }, COMMAND_NOT_SUPPORTED},
        {[&] { return gen.PrintEllipse(1, 2, 3, 4, 5); }, COMMAND_SUCCESS},
        {[&] { return gen.PrintImagePure(1, 2, 1, 1, chars("a")); }, COMMAND_SUCCESS},
        {[&] { return gen.setTearOffset(5); }, COMMAND_SUCCESS},
        {[&] { return gen.setLabelOffset(5, 5); }, COMMAND_SUCCESS},
        {[&] { return gen.CancelAll(); }, COMMAND_SUCCESS},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(run(cases[i].first), returned(cases[i].second)) << i;
    }
    // One check covers the whole table, because the loop does not clear the writes and the
    // connection starts out empty.
    EXPECT_EQ(connection.written(), "");
}

// Caller data can never end its field: the language has no escape, so the
// bytes that would end a quoted field or a command line are refused.
TEST_F(VexeGenerator, HostileBytesInCallerDataAreRefused) {
    struct Field {
        const char* what;
        // Puts the string into one field and fills the others with valid values, so a refusal can
        // be traced to the field under test.
        std::function<int(const std::string&)> place;
        // Walked as a C string up to its terminator, so a NUL byte cannot be listed here.
        const char* hostile;  // the bytes that end this field
        bool firstByteOnly;   // only the first byte is sent
    };
    // Declared ahead of the table because the lambda for the stored format name captures it by
    // reference. It is filled after the table is built, which is early enough since the lambdas
    // run later.
    tagFormatKeyValueANSII value{};
    const std::vector<Field> fields = {
        {"text",
         [&](const std::string& s) {
             return gen.printText(0, 0, chars("1"), chars(s.c_str()),
                                  static_cast<unsigned>(s.size()), ROTATED_0, 1, 1, 0);
         },
         "\"\r\n", false},
        {"font",
         [&](const std::string& s) {
             // The font is written without quotes between two commas, so a comma ends this field
             // as well and joins the list of refused bytes.
             return gen.printText(0, 0, chars(s.c_str()), chars("A"), 1, ROTATED_0, 1, 1, 0);
         },
         ",\"\r\n", true},
        {"1D content",
         [&](const std::string& s) {
             return gen.printBarcode1D(0, 0, BARCODE_CODE128, 0, bytes(s.c_str()),
                                       static_cast<unsigned>(s.size()), 10, 0, 2, 4);
         },
         "\"\r\n", false},
        {"PDF417 content",
         [&](const std::string& s) {
             return gen.printBarcodePDF417(0, 0, 0, bytes(s.c_str()),
                                           static_cast<unsigned>(s.size()), 0, 2, 2, 3, 3);
         },
         "\"\r\n", false},
        {"QR content",
         [&](const std::string& s) {
             return gen.printBarcodeQRCODE(0, 0, 0, bytes(s.c_str()),
                                           static_cast<unsigned>(s.size()), 'M', 4, 2);
         },
         "\"\r\n", false},
        {"Data Matrix content",
         [&](const std::string& s) {
             return gen.printBarcodeDMATRIX(0, 0, 0, bytes(s.c_str()),
                                            static_cast<unsigned>(s.size()), 0, 0, 4);
         },
         "\"\r\n", false},
        {"MaxiCode content",
         [&](const std::string& s) {
             return gen.printBarcodeMAXICODE(0, 0, bytes(s.c_str()),
                                             static_cast<unsigned>(s.size()), 2);
         },
         "\"\r\n", false},
        {"stored image name",
         [&](const std::string& s) { return gen.printStoredImage(0, 0, s.c_str()); }, "\"\r\n",
         false},
        {"deleted name", [&](const std::string& s) { return gen.deleteFile(chars(s.c_str())); },
         "\"\r\n", false},
        {"stored format name",
         [&](const std::string& s) { return gen.printStoredFormat(chars(s.c_str()), &value, 1); },
         "\"\r\n", false},
        {"stored format value",
         [&](const std::string& s) {
             // Zeroed first because the copy brings no terminator. The longest string placed here
             // is 8 bytes, "AB", the byte under test and "P\r\nXX". A quote is not in the list for
             // this field, as a value is sent on a line of its own without quotes.
             tagFormatKeyValueANSII field{};
             std::memcpy(field.value, s.data(), s.size());
             return gen.printStoredFormat(chars("FORM"), &field, 1);
         },
         "\r\n", false},
        {"downloaded format name",
         [&](const std::string& s) { return gen.downloadFormat(bytes("x"), 1, chars(s.c_str())); },
         "\"\r\n", false},
    };
    std::memcpy(value.value, "V", 1);
    for (const auto& field : fields) {
        for (const char* h = field.hostile; *h; ++h) {
            // This variant carries no other byte that could cause the refusal. The longer one
            // below also contains a CR LF, so for the quote or comma it alone would not prove
            // which byte was caught.
            std::vector<std::string> variants = {std::string(1, *h) + "B"};
            // Puts the byte in the middle, followed by what would read as a further command, so a
            // check of just the first character fails. It is left out for the font, where later
            // characters are not sent and therefore not refused.
            if (!field.firstByteOnly) variants.push_back("AB" + std::string(1, *h) + "P\r\nXX");
            for (const std::string& data : variants) {
                connection.clearWritten();
                EXPECT_EQ(run([&] { return field.place(data); }), threw(2))
                    << field.what << " with byte " << static_cast<int>(*h);
                EXPECT_EQ(connection.written(), "") << field.what;
            }
        }
        // The same field takes ordinary data.
        connection.clearWritten();
        // The counterpart to the refusals: a method that rejected whatever it is given would pass
        // the loop above but fails here.
        EXPECT_EQ(run([&] { return field.place("OK1"); }), returned(0)) << field.what;
        EXPECT_NE(connection.written(), "") << field.what;
    }
}

TEST_F(VexeGenerator, StoredFormatsAndDownloads) {
    // The vector zeroes both records, so the short key and value copied without a terminator still
    // end in a NUL.
    std::vector<tagFormatKeyValueANSII> fields(2);
    std::memcpy(fields[0].key, "K1", 2);
    std::memcpy(fields[0].value, "first", 5);
    std::memset(fields[1].value, 'v', sizeof(fields[1].value));  // fills its whole field
    connection.clearWritten();
    EXPECT_EQ(gen.printStoredFormat(chars("FORM"), fields.data(), 2), COMMAND_SUCCESS);
    // The values follow the "?" line in array order, each ended by its own CR LF. The key K1 does
    // not appear in the output. The second value has no NUL in its field, so its end has to come
    // from kFormatValueSize and not from a search for a terminator.
    EXPECT_EQ(connection.writes(), (Writes{"FR \"FORM\"\r\n", "?\r\n", "first", "\r\n",
                                           std::string(kFormatValueSize, 'v'), "\r\n"}));

    connection.clearWritten();
    // The length 26 is 6 bytes for the first line and 20 for the second, line ends included. The
    // body consists of commands, so its CR LF pairs are passed through and not refused; the name
    // is the part that is checked for them.
    EXPECT_EQ(gen.downloadFormat(bytes("Q1,0\r\nA1,1,0,1,1,1,N,V00\r\n"), 26, chars("FORM")),
              COMMAND_SUCCESS);
    EXPECT_EQ(connection.writes(),
              (Writes{"FK \"FORM\"\r\n", "Q1,0\r\nA1,1,0,1,1,1,N,V00\r\n", "\r\n"}));
}

TEST_F(VexeGenerator, PcxDownloadOfOneBitFilesOnly) {
    // The smallest header the check needs, in a file of 200 bytes. In the PCX format byte 0 is the
    // 0x0A marker, byte 3 the bits per pixel and byte 65 the number of colour planes; one bit in
    // one plane makes a black and white image.
    std::string pcx(200, '\0');
    pcx[0] = 0x0A;
    pcx[3] = 1;
    pcx[65] = 1;
    // Points into pcx, which therefore must not be changed or resized while the cases below still
    // use it.
    unsigned char* data = bytes(pcx.data());
    EXPECT_EQ(gen.downloadPCX(data, 200, chars("LOGO")), COMMAND_SUCCESS);
    // The command that deletes the old graphic and the one that starts the download share one
    // write, which ends with the byte count 200. The file follows unchanged, with no line end
    // after it.
    EXPECT_EQ(connection.writes(), (Writes{"GK\"LOGO\"\r\nGM\"LOGO\"200\r\n", pcx}));

    std::string planes = pcx;
    planes[65] = 3;
    // Each row differs from the accepted call in one respect. With a length of 64 the planes byte
    // at offset 65 is outside the data, even though the buffer itself is longer.
    const std::vector<std::pair<const char*, std::function<int()>>> refused = {
        {"no data", [&] { return gen.downloadPCX(nullptr, 200, chars("LOGO")); }},
        {"no bytes", [&] { return gen.downloadPCX(data, 0, chars("LOGO")); }},
        {"shorter than its header", [&] { return gen.downloadPCX(data, 64, chars("LOGO")); }},
        {"name of 9", [&] { return gen.downloadPCX(data, 200, chars("ABCDEFGHI")); }},
        {"empty name", [&] { return gen.downloadPCX(data, 200, chars("")); }},
        {"slash", [&] { return gen.downloadPCX(data, 200, chars("A/B")); }},
        {"quote", [&] { return gen.downloadPCX(data, 200, chars("A\"B")); }},
        {"line feed", [&] { return gen.downloadPCX(data, 200, chars("A\nB")); }},
        {"three planes", [&] { return gen.downloadPCX(bytes(planes.data()), 200, chars("LOGO")); }},
    };
    for (const auto& c : refused) {
        connection.clearWritten();
        // This method reports bad input through its return value, unlike the refusals above, which
        // arrive as threw(2).
        EXPECT_EQ(run(c.second), returned(COMMAND_INVALID_VALUE)) << c.first;
        EXPECT_EQ(connection.written(), "") << c.first;
    }
}

// ---- Queries ------------------------------------------------------------------------------

TEST_F(VexeGenerator, StatusCodeSetsItsFieldsAndLeavesTheOthers) {
    struct Case {
        const char* reply;
        // Pointers to members, so a row can name the fields it expects to become 1, and a code
        // such as 07 can name two.
        std::vector<int32_t PrinterStatus::*> set;
    };
    // The code is accepted with letters in either case, without a line end, and with a single
    // digit: "7" gives the same result as "07".
    const std::vector<Case> cases = {
        {"00\r\n", {&PrinterStatus::is_ready_to_print}},
        {"07\r\n", {&PrinterStatus::is_paper_out, &PrinterStatus::is_ribbon_out}},
        {"11\r\n", {&PrinterStatus::is_head_opened}},
        {"12\r\n", {&PrinterStatus::is_paused}},
        {"50\r\n", {&PrinterStatus::is_printer_busy}},
        {"81\r\n", {&PrinterStatus::is_cutter_error}},
        {"3A\r\n", {&PrinterStatus::has_other_error}},
        {"3a", {&PrinterStatus::has_other_error}},
        {"7", {&PrinterStatus::is_paper_out, &PrinterStatus::is_ribbon_out}},
    };
    for (const auto& c : cases) {
        PrinterStatus status{};
        status.size = 56;
        status.is_ribbon_near_out = 1;      // not in the table: stays set
        status.is_cutter_error = 1;         // set before the call: stays set
        status.is_paper_near_out = 1;       // cleared by every reply
        status.is_head_too_hot = 1;         // cleared by every reply
        status.is_receive_buffer_full = 1;  // cleared by every reply
        // Copied after the presets are made, so every field that the reply should not touch, size
        // included, is expected to keep its value.
        PrinterStatus expected = status;
        expected.is_paper_near_out = expected.is_head_too_hot = expected.is_receive_buffer_full = 0;
        // Has to follow the clearing above, in the order of the rule being tested: old states are
        // cleared first, then those of the new code are set.
        for (auto field : c.set) expected.*field = 1;

        connection.clearWritten();
        connection.answer(c.reply);
        gen.getPrinterStatus(&status);
        // Compares the whole record, so a field changed by mistake fails the case even though no
        // row mentions it.
        EXPECT_EQ(std::memcmp(&status, &expected, sizeof status), 0) << c.reply;
        EXPECT_EQ(connection.writes(), Writes{"^ee\r\n"});
    }
}

TEST_F(VexeGenerator, StatusReplyOfAnotherFormIsInvalidData) {
    // Two of these are there because library number parsing is lenient: strtol would skip the
    // space in " 07" and accept the sign in "-1".
    for (const char* reply : {"x0\r\n", " 07\r\n", "\r\n", "OK", "-1"}) {
        LogCapture log;
        PrinterStatus status{};
        status.size = 56;
        connection.answer(reply);
        // The lambda returns 0 so that run has an int to report; the outcome expected here is the
        // error.
        EXPECT_EQ(run([&] {
                      gen.getPrinterStatus(&status);
                      return 0;
                  }),
                  threw(17))
            << reply;
        // A reply that cannot be read must not leave the printer marked as ready.
        EXPECT_EQ(status.is_ready_to_print, 0) << reply;
        EXPECT_TRUE(log.contains(ORLN::log::SEV_ERROR, "not a status code")) << reply;
    }
    // Nothing at all: the read fails.
    PrinterStatus status{};
    // No answer is scripted for this call. It ends with 3, the failed read, and not with 17, which
    // stands for a reply that arrived but has the wrong form.
    EXPECT_EQ(run([&] {
                  gen.getPrinterStatus(&status);
                  return 0;
              }),
              threw(3));
}

TEST_F(VexeGenerator, RemainingMemoryFromTheThirdNumber) {
    // The third number is in units of 1024 bytes, so 256 becomes 262144. Spaces after the commas,
    // a missing tail and a very long tail are accepted. An empty second or third field, other
    // leading letters, a minus sign and a number too large to hold are refused.
    const std::vector<std::pair<std::string, Outcome>> cases = {
        {"UM1,2.5,256,X", returned(0)},
        {"UM1,2.5,256", returned(0)},
        {"UM 1, 2.5, 256,X\r\n", returned(0)},
        {"UM1,2.5,256," + std::string(10000, 'T'), returned(0)},
        {"UM1,2.5,", threw(17)},
        {"UM1,,256,X", threw(17)},
        {"MU1,2.5,256,X", threw(17)},
        {"UM1,2.5,-4,X", threw(17)},
        {"UM1,2.5,4194304,X", threw(17)},  // 4 GiB does not fit the 32-bit figure
        {"UM1,2.5,99999999999999999999999,X", threw(17)},
    };
    for (const auto& c : cases) {
        // Starts from 7 so that the 0 expected in the second value proves that the call wrote it.
        unsigned first = 7, second = 7;
        connection.answer(c.first);
        EXPECT_EQ(run([&] { return gen.getRemainingMemory(&first, &second); }), c.second)
            << c.first.substr(0, 40);
        // The two results are looked at just for accepted replies; for a refused one the test
        // makes no statement about them.
        if (c.second == returned(0)) {
            EXPECT_EQ(first, 256u * 1024u);
            EXPECT_EQ(second, 0u);
        }
    }
    EXPECT_EQ(connection.writes().at(0), "UM\r\n");
}

TEST_F(VexeGenerator, InformationTextsAreTheWholeReply) {
    // Filled with z so that a missing terminator shows up. The later replies are shorter than the
    // first, so without their own NUL the buffer would read "V2DEL-1" and so on.
    std::vector<char> buffer(CommandMethord::kReplyBufferSize + 1, 'z');
    // The reply is kept with its inner CR LF and the text after it; it is not cut at the first
    // line.
    connection.answer("MODEL-1\r\nrest");
    gen.getPrinterName(buffer.data());
    EXPECT_STREQ(buffer.data(), "MODEL-1\r\nrest");
    connection.answer("V2");
    gen.getFirmwareVersion(buffer.data());
    EXPECT_STREQ(buffer.data(), "V2");
    connection.answer("SN9");
    gen.getSerialNumber(buffer.data());
    EXPECT_STREQ(buffer.data(), "SN9");
    EXPECT_EQ(connection.writes(), (Writes{"~WN00@ini,r,PrinterName~\r\n", "~WN01@version~\r\n",
                                           "~WN00@ini,r,Serial0~\r\n"}));
    // The three answers are used up, so this read fails. The conditional merely turns the result
    // into an int for run.
    EXPECT_EQ(run([&] { return gen.getPrinterName(buffer.data()) ? 0 : 1; }), threw(3));
}

// ---- Directory listings ---------------------------------------------------------------------

std::string listing(unsigned announced, const std::vector<std::string>& lines) {
    // The announced count is independent of the number of lines, so a test can make the two
    // disagree. listing(3, {"A,1"}) gives "3\r\nA,1\r\n".
    std::string reply = std::to_string(announced) + "\r\n";
    for (const auto& line : lines) reply += line + "\r\n";
    return reply;
}

TEST_F(VexeGenerator, ListingNamesAreTheTextBeforeTheFirstComma) {
    connection.answer(listing(3, {"LOGO,PCX,1024", "FORM1,F,20", "BARE"}));
    std::vector<tagFileNameANSII> names(kFilesDataMaxNames);
    unsigned count = 0, total = 0;
    EXPECT_EQ(gen.getImageFileName(names.data(), &count, &total), COMMAND_SUCCESS);
    ASSERT_EQ(count, 3u);
    EXPECT_STREQ(names[0].fileName, "LOGO");
    EXPECT_STREQ(names[1].fileName, "FORM1");
    EXPECT_STREQ(names[2].fileName, "BARE");
    // The total is a size in bytes, 260 for each name, so three names give 780.
    EXPECT_EQ(total, 3u * 260u);
    EXPECT_EQ(connection.writes(), Writes{"UG\r\n"});

    // Only the byte count: the request still goes out.
    connection.clearWritten();
    connection.answer(listing(2, {"A,1", "B,2"}));
    // Reset so that the 780 from the first call cannot be taken for a result of the second, which
    // should give 520.
    total = 0;
    // The name array and the count may both be null when the caller wants just the size.
    EXPECT_EQ(gen.getFontFileName(nullptr, nullptr, &total), COMMAND_SUCCESS);
    EXPECT_EQ(total, 2u * 260u);
    EXPECT_EQ(connection.writes(), Writes{"UE\r\n"});
}

TEST_F(VexeGenerator, ListingKeepsWhatItsRecordHoldsAndLogsTheRest) {
    struct Case {
        const char* what;
        std::string reply;
        unsigned kept;
        const char* logged;  // fragment of the warning, or null for none
    };
    std::vector<std::string> many;
    // Yields F0 to F149, 50 more than the 100 names the record keeps.
    for (int i = 0; i < 150; ++i) many.push_back("F" + std::to_string(i) + ",1");
    // Too long for a name field. Such a name is dropped as a whole and not shortened, while 259
    // bytes still fit together with the terminator.
    std::string longName(300, 'N');
    // Names that are dropped still count toward the announced number; the kept figures show this.
    // In the case with skipped lines, "" and ",x" carry no name and reading goes on to the two
    // lines after them. A name with a NUL inside is dropped because it would otherwise be stored
    // as a plain "A". An unusable count gives an empty result without a warning.
    const std::vector<Case> cases = {
        {"more lines than announced", listing(2, {"A,1", "B,1", "C,1"}), 2, nullptr},
        {"blank lines in place of entries", listing(4, {"A,1", "", "B,1", ""}), 2, "missing 2"},
        {"150 entries", listing(150, many), 100, "dropped: 50"},
        {"a name of 300 bytes", listing(2, {longName + ",1", "B,1"}), 1, "dropped: 1"},
        {"a name holding a NUL byte", listing(2, {std::string("A\0B,1", 5), "C,1"}), 1,
         "dropped: 1"},
        {"a name of 259 bytes", listing(1, {std::string(259, 'M') + ",1"}), 1, nullptr},
        {"empty entry lines are skipped", listing(2, {"", ",x", "A,1", "B,1"}), 2, nullptr},
        {"no count", "x\r\nA,1\r\n", 0, nullptr},
        {"negative count", "-3\r\nA,1\r\n", 0, nullptr},
    };
    for (const auto& c : cases) {
        LogCapture log;
        connection.clearWritten();
        connection.answer(c.reply);
        FILES_DATA files;
        // A pattern that is not zero, so the check on the unused entries passes only if the call
        // clears them itself.
        std::memset(&files, 0xEE, sizeof files);
        gen.FileCmdExplain("UF\r\n", &files);
        EXPECT_EQ(files.count, c.kept) << c.what;
        // Looks for a terminator within the field of each kept name, so that reading it as a C
        // string stays inside the record.
        for (unsigned i = 0; i < files.count; ++i)
            EXPECT_NE(std::memchr(files.names[i], 0, kFileNameSize), nullptr) << c.what;
        // The rest of the record is zeroed.
        for (unsigned i = files.count; i < kFilesDataMaxNames; ++i)
            EXPECT_EQ(files.names[i][0], '\0') << c.what;
        // A null fragment demands the opposite: no warning that mentions FileCmdExplain.
        if (c.logged)
            EXPECT_TRUE(log.contains(ORLN::log::SEV_WARNING, c.logged)) << c.what << log.dump();
        else
            EXPECT_FALSE(log.contains(ORLN::log::SEV_WARNING, "FileCmdExplain"))
                << c.what << log.dump();
    }
}

// A listing that never brings the lines it announces fails as a read.
TEST_F(VexeGenerator, AListingCutShortIsACommunicationFailure) {
    // Five lines are announced and two arrive. The table above has a case with four announced and
    // four lines, two of them blank; that one ends with a warning, whereas here the read waits for
    // more and fails.
    connection.answer(listing(5, {"A,1", "B,1"}));
    unsigned count = 9, total = 9;
    std::vector<tagFileNameANSII> names(kFilesDataMaxNames);
    EXPECT_EQ(run([&] { return gen.getFormatFileName(names.data(), &count, &total); }), threw(3));
}

}  // namespace
