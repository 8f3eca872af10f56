// The VEXT answerer on its own: bytes in, replies, state and printed labels out.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "LanguageSim.h"
#include "SimOverTcp.h"

namespace {

using lpsdk_sim::Output;
using lpsdk_sim::State;
using lpsdk_sim::StoredFile;

// The answerer, the printer state and the output are separate objects: receive reads and changes
// the state and puts its results in out. A test can therefore reset the state or replace the
// answerer without touching the other. send returns the reply, while events, labels and printed
// counts stay in out until the next send.
class VextAnswerer : public ::testing::Test {
  protected:
    // The answerer keeps unfinished commands between calls, so a command may be spread over
    // several sends.
    std::unique_ptr<lpsdk_sim::LanguageSim> sim = lpsdk_sim::makeLanguageSim("vext");
    State state;
    Output out;
    // Feeds the bytes whole and returns the reply they produced.
    std::string send(const std::string& bytes) {
        // Starting from an empty Output makes each check see the results of this one call.
        out = Output();
        sim->receive(bytes.data(), bytes.size(), state, out);
        return out.reply;
    }
    std::string reg(const char* request) { return send(request); }
};

// The reply is four characters between 0x02 and 0x03, and @ (0x40) means nothing to report. Open
// head, ribbon and paper share the fourth character as `, H and A, with an A in the first. The
// literals are split after \x02 because a following A would be read as part of the hex escape.
TEST_F(VextAnswerer, StatusCarriesEachFlagInItsOwnByte) {
    const struct {
        const char* what;
        bool State::*flag;
        std::string reply;
    } cases[] = {
        {"ready", nullptr, "\x02@@@@\x03"},
        {"paused", &State::paused, "\x02`@@@\x03"},
        {"buffer full", &State::bufferFull,
         "\x02"
         "AH@@\x03"},
        {"head too hot", &State::headTooHot,
         "\x02"
         "A@A@\x03"},
        {"head open", &State::headOpen,
         "\x02"
         "A@@`\x03"},
        {"ribbon out", &State::ribbonOut,
         "\x02"
         "A@@H\x03"},
        {"paper out", &State::paperOut,
         "\x02"
         "A@@A\x03"},
    };
    for (const auto& c : cases) {
        // The answerer stays the same, so resetting the state is what keeps one row's flag out of
        // the next.
        state = State();
        if (c.flag) state.*c.flag = true;
        EXPECT_EQ(send("\x1b!S\r\n"), c.reply) << c.what;
    }
}

// Speeds are given in inches and held in mm/s: 5 x 25.4 is 127, or 7F. OFFSET -3 is kept as sign
// and magnitude, 83, but the first SHIFT value is negated in two's complement, so 16 reads FFF0. A
// size of 30 mm at 8 dots per mm gives 240 dots, or F0.
TEST_F(VextAnswerer, SettingCommandsChangeTheRegistersTheGettersRead) {
    const struct {
        const char* commands;
        const char* request;
        const char* value;
    } cases[] = {
        {"", "~WN00@eep,r,0x0f,0,15~\r\n", "000066"},  // 102 mm/s, 4 inches per second
        {"SPEED 5\r\n", "~WN00@eep,r,0x0f,0,15~\r\n", "00007F"},
        {"DENSITY 12\r\n", "~WN00@eep,r,12,0,7~\r\n", "00000C"},
        {"", "~WN00@eep,r,1C,0,2~\r\n", "000002"},  // gap media
        {"GAP 0,0\r\n", "~WN00@eep,r,1C,0,2~\r\n", "000000"},
        {"BLINE 2 mm,0\r\n", "~WN00@eep,r,1C,0,2~\r\n", "000001"},
        {"BLINE 2 mm,0\r\n", "~WN00@eep,r,0x2B,0,2~\r\n", "000000"},
        {"SET CUTTER BATCH\r\n", "~WN00@eep,r,0x1C,4,7~\r\n", "000003"},
        {"SET TEAR OFF\r\n", "~WN00@eep,r,0x1C,4,7~\r\n", "000000"},
        {"SET PEEL ON\r\n", "~WN00@eep,r,0x1C,4,7~\r\n", "000002"},
        {"SET CUTTER BATCH\r\n", "~WN00@eep,r,1C,0,2~\r\n", "000002"},  // media kept
        {"SET RIBBON ON\r\n", "~WN00@eep,r,0x0D,0,1~\r\n", "000001"},
        {"OFFSET -3 dot\r\n", "~WN00@eep,r,0x01,0,7~\r\n", "000083"},
        {"SHIFT 16,-5\r\n", "~WN00@eep,r,0x01,8,15~\r\n", "000085"},
        {"SHIFT 16,-5\r\n", "~WN00@eep,r,0x0C,0,15~\r\n", "00FFF0"},
        {"DIRECTION 1\r\n", "~WN00@eep,r,0x48,0,1~\r\n", "000001"},
        {"SIZE 400 dot,600 dot\r\n", "~WN00@eep,r,0x1B,0,15~\r\n", "000258"},
        {"SIZE 50 mm,30 mm\r\n", "~WN00@eep,r,0x1E,0,15~\r\n", "0000F0"},
        {"", "~WN00@eep,r,0x18,0,7~\r\n", "000008"},
        {"SPEED 2\r\nINITIALPRINTER\r\n", "~WN00@eep,r,0x0f,0,15~\r\n", "000066"},
    };
    for (const auto& c : cases) {
        state = State();
        // An empty command string leaves the state as it starts, so those rows check the factory
        // values.
        EXPECT_EQ(send(c.commands), "") << c.commands;
        EXPECT_EQ(send(c.request), c.value) << c.commands << " then " << c.request;
    }
}

TEST_F(VextAnswerer, ASettingIsLoggedWhenItChanges) {
    const std::string settings = "SIZE 400 dot,240 dot\r\nSPEED 4\r\n";
    // SPEED 4 is logged even though the factory speed is already 4 inches per second: the first
    // time a setting is given counts as a change.
    send(settings);
    EXPECT_EQ(out.events,
              (std::vector<std::string>{"setting SIZE 400 dot,240 dot", "setting SPEED 4"}));
    send(settings);
    EXPECT_TRUE(out.events.empty()) << "every label repeats its size";
    send("SPEED 5\r\n");
    EXPECT_EQ(out.events, std::vector<std::string>{"setting SPEED 5"});
}

TEST_F(VextAnswerer, AnswersIdentityRequestsFromTheState) {
    state.name = "BENCH 1";
    state.firmware = "FW 2.5";
    state.serial = "S-77";
    // Identity texts end with CR LF, while the register values in the table above come back
    // without a line end.
    EXPECT_EQ(send("~WN00@ini,r,PrinterName~\r\n"), "BENCH 1\r\n");
    EXPECT_EQ(send("~WN01@version~\r\n"), "FW 2.5\r\n");
    EXPECT_EQ(send("~WN00@ini,r,Serial0~\r\n"), "S-77\r\n");
}

TEST_F(VextAnswerer, StoresListsMeasuresAndDeletesFiles) {
    // The total is split evenly between two drives, E for flash and R for DRAM, and each is
    // measured on its own.
    state.memoryTotal = 2 * 64 * 1024;  // 64 KiB on each drive
    const std::string pcx(4096, '\x0a');
    // The first five bytes hold a line end, a comma, 0x1A and a zero byte, so the explicit length
    // 5 is needed to keep the zero. With 2043 more the font has 2048 bytes.
    const std::string font = std::string("\r\n,\x1a\0", 5) + std::string(2043, 'f');
    // The second command starts directly behind the last byte of the first file, with no line end
    // between them.
    send("~DYE:LOGO.PCX,B,X,4096,," + pcx + "~DYR:SANS.TTF,b,T,2048,," + font);
    ASSERT_EQ(state.files.size(), 2u);
    EXPECT_EQ(state.files[0].name, "E:LOGO.PCX");
    EXPECT_EQ(state.files[0].kind, StoredFile::Kind::Image);
    EXPECT_EQ(state.files[0].bytes, pcx);
    EXPECT_EQ(state.files[1].kind, StoredFile::Kind::Font);
    EXPECT_EQ(state.files[1].bytes, font) << "the length, not a line end, ends the file";

    // The listing drops the drive letters, ends each name with CR and closes with 0x1A, which is
    // all that remains when no file is stored.
    EXPECT_EQ(send("~!F\r\n"), "LOGO.PCX\rSANS.TTF\r\x1a");
    // Flash has 65536 - 4096 bytes left, which is 60 KB, and DRAM has 65536 - 2048, which is 62
    // KB.
    EXPECT_EQ(send("~!A\r\n"), "DRAM:62\rFLASH:60\r");

    send("~DYE:BIG.PCX,B,X,70000,," + std::string(70000, 'x'));
    EXPECT_EQ(state.files.size(), 2u) << "a file larger than the drive's free room is refused";
    EXPECT_EQ(send("CLS\r\n"), "") << "the refused file's bytes were consumed";

    // The name is given without a drive, and the file is still found on E.
    send("KILL \"LOGO.PCX\"\r\n");
    ASSERT_EQ(state.files.size(), 1u);
    EXPECT_EQ(state.files[0].name, "R:SANS.TTF");
    send("KILL F,\"*\"\r\n");
    EXPECT_EQ(state.files.size(), 1u) << "the flash drive held nothing more";
    send("KILL \"*\"\r\nKILL F,\"*\"\r\n");
    EXPECT_TRUE(state.files.empty());
    EXPECT_EQ(send("~!F\r\n"), "\x1a");
}

TEST_F(VextAnswerer, PrintsTheLabelComposedSinceTheLastPrint) {
    // BITMAP 100,200,2,3,1 announces two bytes for each of three rows, which the six bytes here
    // fill. They contain a line end, a complete status request and a zero byte.
    const std::string bits("\r\n\x1b!S\0\xff", 6);  // raw rows that look like commands
    const std::string first = "TEXT 10,20,\"3\",90,1,2,0,\"ABC\"\r\nBITMAP 100,200,2,3,1," + bits;
    send("SIZE 400 dot,240 dot\r\n" + first + "PRINT 1,2\r\n");
    EXPECT_EQ(out.reply, "") << "the image rows are not a status request";
    ASSERT_EQ(out.labels.size(), 1u);
    EXPECT_EQ(out.labels[0], "SIZE 400 dot,240 dot\r\n" + first + "PRINT 1,2\r\n");
    // The count is sets times copies, so PRINT 1,2 gives 2.
    EXPECT_EQ(out.printed, std::vector<long>{2});

    send("PRINT 3\r\n");  // prints the same label again
    ASSERT_EQ(out.labels.size(), 1u);
    EXPECT_EQ(out.labels[0], "SIZE 400 dot,240 dot\r\n" + first + "PRINT 3\r\n");
    send("BOX 1,1,5,5,1\r\nPRINT 1\r\n");  // a new element starts a new label
    ASSERT_EQ(out.labels.size(), 1u);
    // The size carries over from the earlier send, while TEXT and BITMAP are gone because BOX
    // began a new label.
    EXPECT_EQ(out.labels[0], "SIZE 400 dot,240 dot\r\nBOX 1,1,5,5,1\r\nPRINT 1\r\n");
    EXPECT_EQ(state.jobs, 3);
    EXPECT_EQ(state.labelsPrinted, 2 + 3 + 1);

    // A stored image the label places comes with it, as the command that stored it.
    send("~DYE:LOGO.PCX,B,X,3,,abcPUTPCX 20,200,\"LOGO.PCX\"\r\nPRINT 1\r\n");
    ASSERT_EQ(out.labels.size(), 1u);
    // The store command is put in front of the SIZE line, so the stream can be drawn without
    // access to the printer's files.
    EXPECT_EQ(out.labels[0],
              "~DYE:LOGO.PCX,B,X,3,,abcSIZE 400 dot,240 dot\r\nPUTPCX 20,200,\"LOGO.PCX\"\r\n"
              "PRINT 1\r\n");
    EXPECT_EQ(state.jobs, 4);

    // The flag holds back the whole print: no label is handed over and the job count stays where
    // it was.
    state.paperOut = true;
    send("PRINT 1\r\n");
    EXPECT_TRUE(out.labels.empty()) << "nothing prints without paper";
    EXPECT_EQ(state.jobs, 4);
}

TEST_F(VextAnswerer, ImmediateCommandsActInsideALine) {
    state.memoryTotal = 2 * 1024 * 1024;
    // The status request and the memory request sit inside the quoted text. Both are answered in
    // order, ahead of the PRINT that follows, and their bytes are removed, which leaves AB.
    send("SIZE 40 dot,24 dot\r\nTEXT 1,2,\"3\",0,1,1,0,\"A\x1b!SB~!A\"\r\nPRINT 1\r\n");
    EXPECT_EQ(out.reply,
              "\x02@@@@\x03"
              "DRAM:1024\rFLASH:1024\r");
    ASSERT_EQ(out.labels.size(), 1u);
    EXPECT_EQ(out.labels[0], "SIZE 40 dot,24 dot\r\nTEXT 1,2,\"3\",0,1,1,0,\"AB\"\r\nPRINT 1\r\n");
}

TEST_F(VextAnswerer, ANewClientPrintsOnTheSizeThePrinterKeeps) {
    send("SIZE 400 dot,240 dot\r\n");
    // The state is kept while the answerer is replaced, so the size in the next label can only
    // come from the state.
    sim = lpsdk_sim::makeLanguageSim("vext");  // the next client gets a fresh answerer
    send("BOX 1,1,5,5,1\r\nPRINT 1\r\n");
    ASSERT_EQ(out.labels.size(), 1u);
    EXPECT_EQ(out.labels[0], "SIZE 400 dot,240 dot\r\nBOX 1,1,5,5,1\r\nPRINT 1\r\n");
}

TEST_F(VextAnswerer, CommandsCutAnywhereGiveWhatTheyGiveWhole) {
    // The raw parts are the hard places to cut: BITMAP takes two bytes that form a line end, and
    // the stored file takes three that spell a status request. The same request then follows as a
    // real command.
    const std::string stream = std::string("SIZE 40 dot,24 dot\r\nBITMAP 0,0,1,2,1,\x0d\x0a") +
                               "~DYE:A.PCX,B,X,3,,\x1b!S" + "\x1b!S\r\n" +
                               "~WN00@eep,r,0x0f,0,15~\r\nPRINT 1\r\n~!F\r\n";
    State whole;
    Output wholeOut;
    // This run, with its own answerer and state, gives the reference for the byte-by-byte run
    // below.
    lpsdk_sim::makeLanguageSim("vext")->receive(stream.data(), stream.size(), whole, wholeOut);
    ASSERT_EQ(wholeOut.labels.size(), 1u);
    ASSERT_EQ(whole.files.size(), 1u);
    std::string reply;
    for (char c : stream) {
        send(std::string(1, c));
        reply += out.reply;
        if (!out.labels.empty()) {
            EXPECT_EQ(out.labels[0], wholeOut.labels[0]);
        }
    }
    EXPECT_EQ(reply, wholeOut.reply);
    // A single status reply is expected although the request's bytes occur twice, because the
    // first occurrence is file data.
    EXPECT_EQ(reply,
              "\x02@@@@\x03"
              "000066"
              "A.PCX\r\x1a");
    ASSERT_EQ(state.files.size(), 1u);
    EXPECT_EQ(state.files[0].bytes, "\x1b!S");
    // The comparison in the loop is skipped when no label appears, so this count is what proves
    // that one was printed.
    EXPECT_EQ(state.jobs, 1);
}

// Random bytes, sprinkled with the starts of the commands that carry raw
// bytes, in pieces of random size: every answerer keeps going without
// overrunning anything (the sanitizer build checks) and keeps its pending
// bytes bounded.
TEST(LineAnswerers, SurviveRandomBytesInRandomPieces) {
    // Several of these stop just before a length or a size, so the random bytes that follow are
    // read as the missing numbers.
    const char* const starts[] = {
        "BITMAP 1,2,", "~DYE:A.PCX,B,X,",  "\x1b!", "~!",   "~WN00@eep,r,", "\x02IAP",
        "\x02IBB",     "\x02L\r\n1Y11001", "\x01",  "\x1dI"};
    for (const char* language : {"vext", "vexa"}) {
        std::unique_ptr<lpsdk_sim::LanguageSim> sim = lpsdk_sim::makeLanguageSim(language);
        ASSERT_TRUE(sim) << language;
        State state;
        // The fixed seed, set anew for each language, gives both answerers the same bytes and the
        // same cuts on every run.
        std::mt19937 random(20);
        std::string bytes;
        for (int i = 0; i < 20000; ++i) {
            // About one step in eight adds a command start. Of the others, a quarter add a
            // character that matters to line parsing (CR, LF, comma, quote or 0) and the rest any
            // byte value.
            if (random() % 8 == 0)
                bytes += starts[random() % (sizeof starts / sizeof *starts)];
            else
                bytes += static_cast<char>(random() % 4 == 0 ? "\r\n,\"0"[random() % 5]
                                                             : random() % 256);
        }
        for (std::size_t at = 0; at < bytes.size();) {
            // Pieces run from 1 to 64 bytes, and the last is shortened to what is left.
            std::size_t n = std::min<std::size_t>(1 + random() % 64, bytes.size() - at);
            Output out;
            sim->receive(bytes.data() + at, n, state, out);
            at += n;
        }
        Output out;
        // The closing line end completes a line that may still be pending, so its effect is
        // included in the memory check.
        sim->receive("\r\n", 2, state, out);
        EXPECT_LE(state.memoryUsed(), state.memoryTotal) << language;
    }
}

// ---- Through the library, against an in-process simulator ---------------------------

class VextThroughSdk : public lpsdk_test::SimOverTcp {
  protected:
    // The answerer name and the library constant have to name the same language, or the library
    // would misread the replies.
    VextThroughSdk() : SimOverTcp("vext", LANGUAGE_VEXT, 231) {}
};

// Each row ties a flag of the simulator's state to the PrinterStatus field that should report it;
// the ready row has no flag to set.
TEST_F(VextThroughSdk, StatusFlagsReachTheCaller) {
    expectStatusFlags({
        {"ready", nullptr, &PrinterStatus::is_ready_to_print},
        {"paper out", &State::paperOut, &PrinterStatus::is_paper_out},
        {"head open", &State::headOpen, &PrinterStatus::is_head_opened},
        {"ribbon out", &State::ribbonOut, &PrinterStatus::is_ribbon_out},
        {"paused", &State::paused, &PrinterStatus::is_paused},
        {"head too hot", &State::headTooHot, &PrinterStatus::is_head_too_hot},
        {"buffer full", &State::bufferFull, &PrinterStatus::is_receive_buffer_full},
    });
}

TEST_F(VextThroughSdk, IdentityComesFromTheState) {
    expectIdentityFromState();
}

TEST_F(VextThroughSdk, SettingsChangedThroughTheLibraryReadBackChanged) {
    PrintParams before{};
    ASSERT_EQ(GetPrintParams(h, &before), 0);
    EXPECT_EQ(before.printSpeed, 4);
    EXPECT_EQ(before.printDensity, 8);
    EXPECT_EQ(before.paperMode, PAPER_MODE_GAP);
    EXPECT_EQ(before.printMode, PRINT_MODE_TEAR_OFF);
    EXPECT_EQ(before.printMethod, PRINT_METHOD_DIRECT_THERMAL);
    EXPECT_EQ(before.resolution, 203);
    EXPECT_EQ(before.sensorMode, SENSOR_MODE_GAP);
    EXPECT_EQ(before.printDirection, PRINT_DIRECTION_NORMAL);

    ASSERT_EQ(SetPrintSpeed(h, 5), 0);
    ASSERT_EQ(SetPrintDensity(h, 12), 0);
    ASSERT_EQ(SetPaperMode(h, PAPER_MODE_BLACK_MARK), 0);
    ASSERT_EQ(SetPrintMode(h, PRINT_MODE_CUTTER, 0), 0);
    ASSERT_EQ(SetPrintMethod(h, PRINT_METHOD_THERMAL_TRANSFER), 0);
    // A negative value is used because the register keeps the offset as sign and magnitude: -3 is
    // held as 83 and must be read back with its sign.
    ASSERT_EQ(SetTearOffset(h, -3), 0);
    ASSERT_EQ(SetPrintDirection(h, PRINT_DIRECTION_INVERTED), 0);
    ASSERT_EQ(SetLabelSize(h, 400, 600), 0);
    PrintParams after{};
    ASSERT_EQ(GetPrintParams(h, &after), 0);
    EXPECT_EQ(after.printSpeed, 5);
    EXPECT_EQ(after.printDensity, 12);
    EXPECT_EQ(after.paperMode, PAPER_MODE_BLACK_MARK);
    // No sensor setting was sent. It follows from the black mark command, which changes both
    // register 0x1C and register 0x2B.
    EXPECT_EQ(after.sensorMode, SENSOR_MODE_BLACK_MARK);
    EXPECT_EQ(after.printMode, PRINT_MODE_CUTTER);
    EXPECT_EQ(after.printMethod, PRINT_METHOD_THERMAL_TRANSFER);
    EXPECT_EQ(after.tearOffset, -3);
    EXPECT_EQ(after.printDirection, PRINT_DIRECTION_INVERTED);
    EXPECT_EQ(after.labelLength, 600);
}

TEST_F(VextThroughSdk, StoredFilesAreListedMeasuredAndDeleted) {
    withState([](State& s) { s.memoryTotal = 2 * 512 * 1024; });
    const std::string pcx(3000, '\x0a');
    // The number in each header must match its data, 3000 bytes for the image and 5 for "fonts",
    // since the second command begins right after the image.
    const std::string command = "~DYE:LOGO.PCX,B,X,3000,," + pcx + "~DYR:SANS.TTF,b,T,5,,fonts";
    int length = static_cast<int>(command.size());
    ASSERT_EQ(WritePort(h, command.data(), &length), 0);
    EXPECT_EQ(list(GetImageFileNameList), "LOGO.PCX@");
    EXPECT_EQ(list(GetFontFileNameList), "SANS.TTF@");
    int flash = 0, dram = 0;
    ASSERT_EQ(GetRemainingMemory(h, &flash, &dram), 0);
    // The printer reports whole kilobytes, so the remainder is dropped before converting back:
    // 521288 bytes become 509 KB, or 521216. On the other drive 524283 bytes become 511 KB.
    EXPECT_EQ(flash, (512 * 1024 - 3000) / 1024 * 1024);
    EXPECT_EQ(dram, (512 * 1024 - 5) / 1024 * 1024);

    ASSERT_EQ(DeletePrinterFile(h, const_cast<char*>("LOGO.PCX")), 0);
    EXPECT_EQ(list(GetImageFileNameList), "");
    EXPECT_EQ(list(GetFontFileNameList), "SANS.TTF@");
    ASSERT_EQ(FormatPrinterFlash(h), 0);
    // The font was stored on R, so formatting through the library has to clear that drive as well
    // as E.
    EXPECT_EQ(list(GetFontFileNameList), "");
}

TEST_F(VextThroughSdk, APrintedLabelIsOneJobWithItsWholeStream) {
    ASSERT_EQ(SetLabelSize(h, 400, 240), 0);
    ASSERT_EQ(PrintText(h, 10, 20, "3", "ABC", ROTATED_90, 1, 2, 0), 0);
    // The library takes a width and a height, but BOX names the opposite corner: 10 + 100 and 20 +
    // 50 give 110,70.
    ASSERT_EQ(PrintRectangle(h, 10, 20, 100, 50, 3), 0);
    ASSERT_EQ(PrintLabel(h, 1, 2), 0);
    std::vector<lpsdk_sim::Job> got = jobs(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].stream,
              "SIZE 400 dot,240 dot\r\nTEXT 10,20,\"3\",90,1,2,0,\"ABC\"\r\n"
              "BOX 10,20,110,70,3\r\nPRINT 1,2\r\n");
    // One set of two copies is one job with two labels, so the job and the state must both count
    // 2.
    EXPECT_EQ(got[0].printed, 2);
    EXPECT_EQ(labelsPrinted(), 2);
}

}  // namespace
