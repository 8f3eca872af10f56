// The VEXA command generator: the exact bytes of every command it writes, the
// print-mode and tear-position state, and the refusals that write nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "languages/vexa/CommandMethordVEXA.h"
#include "vexa_support.h"
#include "vexz_support.h"

using namespace ORLN;
using vexa_test::VexaPrinter;
using vexz_test::bytes;
using vexz_test::chars;
using vexz_test::codeOf;

namespace {

// Checks the command generator below the facades, comparing the returned status and the exact
// bytes of each call. Most calls report a problem through their return value, such as
// COMMAND_INVALID_VALUE or COMMAND_NOT_SUPPORTED, while an unknown barcode type, an image that
// does not fit or a bad tear position ends with an error that codeOf catches. The print mode and
// tear position stay in the generator and decide what print sends later, so the last tests set
// them, clear the recorded bytes and then look at one command alone.
struct CommandCase {
    const char* what;
    std::function<int(CommandMethordVEXA&)> call;
    std::string expected;
    int result;
};

void expectCommands(const std::vector<CommandCase>& cases) {
    for (const CommandCase& c : cases) {
        // A new printer for each row keeps the print mode and tear position of one command out of
        // the next. The call must not fail with an exception here, because nothing in this loop
        // turns one into a code.
        VexaPrinter p;
        EXPECT_EQ(c.call(p.generator()), c.result) << c.what;
        EXPECT_EQ(p.connection.written(), c.expected) << c.what;
    }
}

// Positions are written vertical first, four digits each; the width in digits is a minimum, so
// 12345 takes five and the facade has to set the limit. A line starts at its left point: from
// (500, 10) to (100, 90) the record begins with 0090 0100, goes out to 0010 0500 and comes back to
// 0090 0100. A triangle is written as three such lines.
TEST(VexaGenerator, FieldRecordsByteForByte) {
    expectCommands({
        {"label start", [](CommandMethordVEXA& g) { return g.setLabelSize(400, 240); },
         SOH "D\r\n" STX "N\r\n" STX "Kw0400\r\n" STX "c0240\r\n" STX "L\r\nA2\r\n", 0},
        {"a larger width yields more digits",
         [](CommandMethordVEXA& g) { return g.setLabelSize(12345, 7); },
         SOH "D\r\n" STX "N\r\n" STX "Kw12345\r\n" STX "c0007\r\n" STX "L\r\nA2\r\n", 0},
        {"text in font 2, width 3, height 4, rotated 90",
         [](CommandMethordVEXA& g) {
             // The generator takes the height 4 before the width 3, but the record has the width
             // first, hence 34 after the rotation and font digits.
             return g.printText(50, 20, chars("2"), chars("Hi"), 2, ROTATED_90, 4, 3, 0);
         },
         "223400000200050Hi\r\n", 0},
        {"text in the three-character font A08",
         [](CommandMethordVEXA& g) {
             // A three-character font puts 9 in the font digit and its name where a one-digit font
             // has 000. The record thus keeps its 15 characters before the text.
             return g.printText(50, 20, chars("A08"), chars("Hi"), 2, ROTATED_90, 4, 3, 1);
         },
         "2934A0800200050Hi\r\n", 0},
        {"width 9 and height 0 become 1",
         [](CommandMethordVEXA& g) {
             // Sizes outside the accepted range are replaced by 1 and the call still succeeds:
             // both the height 0 and the width 9 appear as 1.
             return g.printText(7, 8, chars("1"), chars("x"), 1, ROTATED_180, 0, 9, 0);
         },
         "311100000080007x\r\n", 0},
        {"text of exactly the given length, NUL included",
         [](CommandMethordVEXA& g) {
             // The text is taken by its length and not by its terminator, so the NUL is sent and
             // the c is left out. The expected string needs its own length for the same reason: 15
             // characters of header, 3 of text and 2 for the line end make 20.
             return g.printText(0, 0, chars("0"), chars("a\0bc"), 3, ROTATED_270, 1, 1, 0);
         },
         std::string("401100000000000a\0b\r\n", 20), 0},
        {"code 128 without readable line, wide 10 is B",
         [](CommandMethordVEXA& g) {
             // The record is 1 for the rotation, e for the type, B for wide 10, 2 for narrow, 100
             // for the height, then 0040 and 0030. The type letter is lower case because no
             // readable line is asked for.
             return g.printBarcode1D(30, 40, BARCODE_CODE128, ROTATED_0, bytes("12345"), 5, 100, 0,
                                     2, 10);
         },
         "1eB210000400030"
         "12345\r\n",
         0},
        {"upc-e with readable line, wide 24 is P, rotated 270",
         [](CommandMethordVEXA& g) {
             // With the readable line the letter is the capital C. Wide 24 is P, which follows
             // from B for 10: 14 steps further in the alphabet. The height 5 is padded to 005.
             return g.printBarcode1D(1, 2, BARCODE_UPCE, ROTATED_270, bytes("0123"), 4, 5, 1, 9,
                                     24);
         },
         "4CP900500020001"
         "0123\r\n",
         0},
        {"stored image", [](CommandMethordVEXA& g) { return g.printStoredImage(10, 20, "LOGO"); },
         "1Y1100000200010LOGO\r\n", 0},
        {"rectangle", [](CommandMethordVEXA& g) { return g.PrintRectangle(1, 2, 30, 40, 5); },
         "1X1100000020001b0030004000050005\r\n", 0},
        {"rectangle with a value of 10000 writes nothing",
         [](CommandMethordVEXA& g) { return g.PrintRectangle(1, 2, 30, 40, 10000); }, "",
         COMMAND_INVALID_VALUE},
        {"line from its left point, out and back",
         [](CommandMethordVEXA& g) { return g.PrintLine(500, 10, 100, 90, 3); },
         "1X1100300900100P0010001001005000090"
         "0100\r\n",
         0},
        {"triangle is three lines",
         [](CommandMethordVEXA& g) { return g.PrintTriangle(0, 0, 10, 0, 0, 10, 1); },
         "1X1100100000000P00100010000001000000000\r\n"
         "1X1100100000000P00100010010000000000000\r\n"
         "1X1100100100000P00100010000001000100000\r\n",
         0},
        {"pdf417: module width before height",
         [](CommandMethordVEXA& g) {
             // The arguments give the module height 3 before the width 2, and the record turns
             // them round to 23. After the F come the security level 5, then 00, 10 and 04.
             return g.printBarcodePDF417(20, 30, ROTATED_0, bytes("PDF"), 3, 5, 3, 2, 10, 4);
         },
         "1z2300000300020F5001004PDF\r\n", 0},
        {"pdf417 out-of-range values take their defaults",
         [](CommandMethordVEXA& g) {
             // The height 30 becomes 2 and the width 0 becomes 4, written as 42. The last two
             // arguments, 2 and 31, are both out of range and are written as 00, so the call
             // succeeds with defaults instead of refusing.
             return g.printBarcodePDF417(0, 0, ROTATED_90, bytes("A"), 1, 0, 30, 0, 2, 31);
         },
         "2z4200000000000F0000000A\r\n", 0},
        {"qr: length + 3 in four digits",
         [](CommandMethordVEXA& g) {
             // The counted part is the level letter, the A, the comma and the content: QA,abc has
             // 3 + 3 = 6 characters, hence 0006. The count must follow the content or the printer
             // would stop reading at the wrong place.
             return g.printBarcodeQRCODE(10, 20, ROTATED_0, bytes("abc"), 3, 'Q', 4, 2);
         },
         "1v00000002000100420"
         "0006QA,abc\r\n",
         0},
        {"qr module size 11 becomes 10, model 5 is written as 2",
         [](CommandMethordVEXA& g) {
             // The 1020 before the count is the module size 10, the model 2 and a 0. Values too
             // large are brought back into range and no error is returned.
             return g.printBarcodeQRCODE(0, 0, ROTATED_180, bytes("x"), 1, 'H', 11, 5);
         },
         "3v00000000000001020"
         "0004HA,x\r\n",
         0},
        {"qr model 1",
         [](CommandMethordVEXA& g) {
             return g.printBarcodeQRCODE(0, 0, ROTATED_0, bytes("x"), 1, 'L', 1, 1);
         },
         "1v00000000000000110"
         "0004LA,x\r\n",
         0},
        {"qr with no content writes nothing",
         [](CommandMethordVEXA& g) {
             // Unlike the length 0 of the facade, which means that the text is measured, an empty
             // content here is an invalid value and is reported by the return code.
             return g.printBarcodeQRCODE(0, 0, ROTATED_0, bytes(""), 0, 'M', 4, 2);
         },
         "", COMMAND_INVALID_VALUE},
        {"maxicode",
         [](CommandMethordVEXA& g) { return g.printBarcodeMAXICODE(1, 2, bytes("XYZ"), 3, 4); },
         "1u0000000020001XYZ\r\n", 0},
        {"data matrix of a rectangular size, module 0 becomes 10",
         [](CommandMethordVEXA& g) {
             // The module size 0 is written as 10, right after the position fields 0002 and 0001.
             // The 0002 before AB agrees with the content length of 2.
             return g.printBarcodeDMATRIX(1, 2, ROTATED_90, bytes("AB"), 2, 10, 12, 0);
         },
         "1w000000002000110110002AB\r\n", 0},
        {"english font of three characters, negative offset",
         [](CommandMethordVEXA& g) { return g.SetEnglishFont(chars("A08"), -5); },
         "#A9A08\r\n#B-005\r\n", 0},
        {"english font of one digit",
         [](CommandMethordVEXA& g) { return g.SetEnglishFont(chars("3"), 12); },
         "#A0003\r\n#B+012\r\n", 0},
        {"english font of two characters writes nothing",
         [](CommandMethordVEXA& g) { return g.SetEnglishFont(chars("AB"), 0); }, "",
         COMMAND_INVALID_VALUE},
        {"english font offset 1000 writes nothing",
         [](CommandMethordVEXA& g) { return g.SetEnglishFont(chars("A08"), 1000); }, "",
         COMMAND_INVALID_VALUE},
        {"reference", [](CommandMethordVEXA& g) { return g.setReference(5, 6); },
         "C0005\r\nR0006\r\n", 0},
        {"code page", [](CommandMethordVEXA& g) { return g.selectPrinterCodepage(-65282); }, "",
         COMMAND_NOT_SUPPORTED},
        {"end format", [](CommandMethordVEXA& g) { return g.endFormat(); }, "",
         COMMAND_NOT_SUPPORTED},
        {"ttf download",
         [](CommandMethordVEXA& g) { return g.downloadTTF(bytes("x"), 1, chars("E:\\F")); }, "",
         COMMAND_NOT_SUPPORTED},
        {"rfid", [](CommandMethordVEXA& g) { return g.rfidRetriesNum(3); }, "",
         COMMAND_NOT_SUPPORTED},
        {"ellipse writes nothing",
         [](CommandMethordVEXA& g) { return g.PrintEllipse(1, 2, 3, 4, 5); }, "", 0},
    });
}

TEST(VexaGenerator, BarcodeLettersOfEveryType) {
    // One letter for each barcode type, in the order of the type numbers. The loop depends on
    // those numbers starting at 1 and having no gaps, since type - 1 is the index; a new type
    // needs its letter at the matching place.
    const char letters[] = "EAOGFIDBC";
    for (unsigned type = BARCODE_CODE128; type <= BARCODE_UPCE; ++type) {
        for (unsigned hri : {0u, 1u}) {
            VexaPrinter p;
            // The result is asserted because the bytes of a failed call would say nothing about
            // the letter.
            ASSERT_EQ(
                p.generator().printBarcode1D(0, 0, type, ROTATED_0, bytes("1"), 1, 50, hri, 2, 3),
                0);
            // Adding 0x20 turns an ASCII capital into its small letter, E (0x45) into e (0x65).
            // The small letter means that no readable line is printed.
            char letter = static_cast<char>(letters[type - 1] + (hri ? 0 : 0x20));
            EXPECT_EQ(p.connection.written(), std::string("1") + letter +
                                                  "32050"
                                                  "00000000"
                                                  "1\r\n")
                << type << " hri " << hri;
        }
    }
    VexaPrinter p;
    // Type 10 is one past the last known type. It ends with an error and not with a returned
    // status, so codeOf is needed here.
    EXPECT_EQ(codeOf([&] {
                  p.generator().printBarcode1D(0, 0, 10, ROTATED_0, bytes("1"), 1, 50, 1, 2, 3);
              }),
              REQUEST_NOT_SUPPORTED);
    EXPECT_EQ(p.connection.written(), "");
}

TEST(VexaGenerator, ImageRecordCarriesItsSizeAsRawBytes) {
    VexaPrinter p;
    // The buffer holds exactly 2 bytes per row times 300 rows, which is 600 bytes.
    std::string bits(600, '\xA5');
    bits[0] = '\r';  // image bytes are counted, never read as a line end
    ASSERT_EQ(p.generator().PrintImage(5, 7, 2, 300, &bits[0]), 0);
    // The two sizes follow the header as 16-bit numbers, low byte first: 2 bytes per row are 16
    // dots, sent as 10 00, and 300 rows are 0x012C, sent as 2C 01. The bytes are added one at a
    // time because a zero inside a literal would end the string.
    std::string header = std::string("1Y1100100070005\r") + '\x10' + '\x00' + '\x2C' + '\x01';
    EXPECT_EQ(p.connection.written(), header + bits + "\r\n");
    // The record must leave as one write, since the printer counts the image bytes and anything
    // sent in between would be taken as part of the image.
    EXPECT_EQ(p.connection.writes().size(), 1u);

    // The row width is sent in dots, so 8192 bytes give 65536, one more than 16 bits can hold,
    // while 8191 would give 65528. The row count has the same limit, and the positions must fit
    // four digits.
    const struct {
        unsigned x, y, bytesPerRow, rows;
    } refused[] = {{10000, 0, 1, 1}, {0, 10000, 1, 1}, {0, 0, 8192, 1}, {0, 0, 1, 65536}};
    for (const auto& r : refused) {
        VexaPrinter q;
        // The buffer has only 600 bytes, fewer than the last two cases describe, so the sizes have
        // to be checked before any image data is read.
        EXPECT_EQ(
            codeOf([&] { q.generator().PrintImage(r.x, r.y, r.bytesPerRow, r.rows, &bits[0]); }),
            INVALID_PARAMETER);
        EXPECT_EQ(q.connection.written(), "");
    }
}

// Deleting has no way to tell what kind of file a name belongs to, so it sends six commands: the
// letters G, L and F for the image, label and font, each for the modules A and B. Speed and
// density are wrapped in an opening L and a closing X, and a density above 30 is lowered to 30.
TEST(VexaGenerator, ControlAndSettingsByteForByte) {
    expectCommands({
        {"feed", [](CommandMethordVEXA& g) { return g.feedLabel(); }, STX "F\r\n", 0},
        {"cut", [](CommandMethordVEXA& g) { return g.cut(); }, STX "o\r\n", 0},
        {"calibrate", [](CommandMethordVEXA& g) { return g.calibrate(); }, STX "JC\r\n", 0},
        {"reboot", [](CommandMethordVEXA& g) { return g.reboot(); }, SOH "#\r\n", 0},
        {"self-check page", [](CommandMethordVEXA& g) { return g.printSelfCheckingPage(); },
         STX "Z\r\n", 0},
        {"configuration page", [](CommandMethordVEXA& g) { return g.printConfiguration(); },
         STX "Z\r\n", 0},
        {"self check writes nothing", [](CommandMethordVEXA& g) { return g.SelfCheck(); }, "", 0},
        {"cancel writes nothing", [](CommandMethordVEXA& g) { return g.CancelAll(); }, "", 0},
        {"counter", [](CommandMethordVEXA& g) { return g.StartingCounter(true); }, "",
         COMMAND_NOT_SUPPORTED},
        {"restore defaults", [](CommandMethordVEXA& g) { return g.restoreDefaults(); },
         STX "KrEEP\r\n", 0},
        {"format flash", [](CommandMethordVEXA& g) { return g.formatFlash(); }, STX "qB\r\n", 0},
        {"delete from both modules as image, label and font",
         [](CommandMethordVEXA& g) { return g.deleteFile(chars("LOGO")); },
         STX "xAGLOGO\r\n" STX "xBGLOGO\r\n" STX "xALLOGO\r\n" STX "xBLLOGO\r\n" STX
             "xAFLOGO\r\n" STX "xBFLOGO\r\n",
         0},
        {"speed 2 is D", [](CommandMethordVEXA& g) { return g.setPrintSpeed(2); },
         STX "L\r\nPD\r\nX\r\n", 0},
        {"speed 10 is T", [](CommandMethordVEXA& g) { return g.setPrintSpeed(10); },
         STX "L\r\nPT\r\nX\r\n", 0},
        {"density 45 is written as 30", [](CommandMethordVEXA& g) { return g.setDensity(45); },
         STX "L\r\nH30\r\nX\r\n", 0},
        {"density 7", [](CommandMethordVEXA& g) { return g.setDensity(7); },
         STX "L\r\nH07\r\nX\r\n", 0},
        {"continuous paper",
         [](CommandMethordVEXA& g) { return g.setPaperMode(PAPER_MODE_CONTINUOUS); },
         STX "j48080\r\n" STX "j24040\r\n", 0},
        {"black-mark paper",
         [](CommandMethordVEXA& g) { return g.setPaperMode(PAPER_MODE_BLACK_MARK); },
         STX "j48000\r\n" STX "j24000\r\n", 0},
        {"gap paper", [](CommandMethordVEXA& g) { return g.setPaperMode(PAPER_MODE_GAP); },
         STX "j48080\r\n" STX "j24000\r\n", 0},
        {"black-mark sensor",
         [](CommandMethordVEXA& g) { return g.setSensorMode(SENSOR_MODE_BLACK_MARK); }, STX "r\r\n",
         0},
        {"gap sensor", [](CommandMethordVEXA& g) { return g.setSensorMode(SENSOR_MODE_GAP); },
         STX "e\r\n", 0},
        {"unspecified sensor writes nothing",
         [](CommandMethordVEXA& g) { return g.setSensorMode(SENSOR_MODE_UNSPECIFIED); }, "", 0},
        {"thermal transfer",
         [](CommandMethordVEXA& g) { return g.setPrintMethod(PRINT_METHOD_THERMAL_TRANSFER); },
         STX "j28080\r\n", 0},
        {"direct thermal",
         [](CommandMethordVEXA& g) { return g.setPrintMethod(PRINT_METHOD_DIRECT_THERMAL); },
         STX "j28000\r\n", 0},
        {"inverted",
         [](CommandMethordVEXA& g) { return g.setPrintDirection(PRINT_DIRECTION_INVERTED); },
         STX "u1\r\n", 0},
        {"normal",
         [](CommandMethordVEXA& g) { return g.setPrintDirection(PRINT_DIRECTION_NORMAL); },
         STX "u0\r\n", 0},
        {"tear-off mode", [](CommandMethordVEXA& g) { return g.setPrintMode(PRINT_MODE_TEAR_OFF); },
         STX "j23020\r\n", 0},
        {"rewind mode with direct thermal",
         [](CommandMethordVEXA& g) {
             // The combined command carries b0 where the single ones have 80 for the method and 30
             // for the mode. Direct thermal adds nothing to the value, so 30 remains for rewind.
             return g.setPrintPara(PRINT_MODE_REWIND, PRINT_METHOD_DIRECT_THERMAL);
         },
         STX "j2b030\r\n", 0},
        {"peel-off mode with thermal transfer",
         [](CommandMethordVEXA& g) {
             // Thermal transfer adds 80 to the value, as in the command for the method alone, and
             // peel-off supplies the other 10, which gives 90.
             return g.setPrintPara(PRINT_MODE_PEEL_OFF, PRINT_METHOD_THERMAL_TRANSFER);
         },
         STX "j2b090\r\n", 0},
    });
}

// print and TearModePostionSet read the print mode and the tear position that
// the settings left behind.
TEST(VexaGenerator, PrintFollowsThePrintModeAndTearPosition) {
    struct Case {
        const char* what;
        int mode;
        // The writes are kept as a list so that the test also fixes how print divides its output,
        // which a joined string would hide.
        std::vector<std::string> printWrites;
    };
    const Case cases[] = {
        {"tear-off", PRINT_MODE_TEAR_OFF, {"Q0003\r\nE\r\n", STX "JP012\r\n", STX "H\r\n"}},
        {"rewind", PRINT_MODE_REWIND, {"Q0003\r\nE\r\n", STX "JP012\r\n", STX "H\r\n"}},
        {"peel-off", PRINT_MODE_PEEL_OFF, {"Q0003\r\nE\r\n", STX "H\r\n"}},
        {"cutter", PRINT_MODE_CUTTER, {"Q0003\r\nE\r\n", STX "H\r\n"}},
    };
    for (const Case& c : cases) {
        VexaPrinter p;
        CommandMethordVEXA& g = p.generator();
        g.setPrintMode(static_cast<PrintMode>(c.mode));
        // The position is stored in every mode, even where the command sent says f000. That is why
        // rewind still prints with JP012 below.
        ASSERT_EQ(g.TearModePostionSet(12), 0);
        // The settings above have written commands of their own; without this they would stand in
        // front of the output of print.
        p.connection.clearWritten();
        ASSERT_EQ(g.print(3, 5), 0) << c.what;
        // Only tear-off and rewind send the JP command with the stored position. Peel-off and
        // cutter go straight from the label count to the closing H.
        EXPECT_EQ(p.connection.writes(), c.printWrites) << c.what;
    }

    VexaPrinter fresh;
    // Nothing is set beforehand, so this shows the starting state that print relies on: the JP
    // command is sent, with position 000.
    fresh.generator().print(1, 1);
    EXPECT_EQ(fresh.connection.written(), "Q0001\r\nE\r\n" STX "JP000\r\n" STX "H\r\n")
        << "a new connection starts in tear-off mode at position 0";
}

// Tear-off and peel-off send the position itself after an N command, while rewind and cutter send
// a plain f000. This is a different grouping from the one print uses for JP, so the two conditions
// must not be merged.
TEST(VexaGenerator, TearPositionFormByPrintMode) {
    const struct {
        int mode;
        int position;
        std::string expected;
    } cases[] = {
        {PRINT_MODE_TEAR_OFF, 40, STX "N\r\n" STX "f040\r\n"},
        {PRINT_MODE_PEEL_OFF, 999, STX "N\r\n" STX "f999\r\n"},
        {PRINT_MODE_REWIND, 7, STX "f000\r\n"},
        {PRINT_MODE_CUTTER, 7, STX "f000\r\n"},
    };
    for (const auto& c : cases) {
        VexaPrinter p;
        p.generator().setPrintMode(static_cast<PrintMode>(c.mode));
        p.connection.clearWritten();
        EXPECT_EQ(p.generator().TearModePostionSet(c.position), 0);
        EXPECT_EQ(p.connection.written(), c.expected) << c.mode;
        // The stored value is the requested one even where f000 was sent, so 7 is kept in rewind
        // and cutter mode.
        EXPECT_EQ(p.generator().tearPositionState(), c.position);
    }
    // The f command has three digits, so 999 is the last position accepted above and 1000 is the
    // first one refused. A negative value has no place in the field.
    for (int refused : {1000, -1}) {
        VexaPrinter p;
        // A known position other than the starting 0 is stored first; otherwise a refused call
        // that reset the state would go unnoticed.
        p.generator().TearModePostionSet(5);
        p.connection.clearWritten();
        EXPECT_EQ(codeOf([&] { p.generator().TearModePostionSet(refused); }), INVALID_PARAMETER);
        EXPECT_EQ(p.connection.written(), "");
        // The range has to be checked before the position is stored. In the other order a refused
        // value would stay behind and appear in the JP command of the next print.
        EXPECT_EQ(p.generator().tearPositionState(), 5) << "a refused position changes nothing";
    }
}

}  // namespace
