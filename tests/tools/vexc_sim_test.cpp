// The VEXC answerer of the simulator, fed bytes directly: the replies, the
// state it keeps and the label streams it hands to the renderer.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "FedSim.h"
#include "LanguageSim.h"
#include "SdkQueries.h"
#include "SimFixture.h"

namespace {

using lpsdk_sim::Output;
using lpsdk_sim::State;
using lpsdk_sim::StoredFile;

// Each of these two questions draws a single byte of flags: the first covers head, paper, ribbon
// and the paused or full state, the second the head temperature.
const std::string kStatus1("\x10\x04\x02", 3);
const std::string kStatus2("\x10\x04\x03", 3);
// The answer is one byte naming the media, 2 for gap and 0 for continuous, the same numbers
// register 0x1C gives in its bits 0 to 2.
const std::string kMedia("\x1B\x6A\x12", 3);

// Each instance has its own state, which the tests set and read directly between calls. ask gives
// the reply, send gives the whole Output and takes an optional piece setting, and reg reads a
// register field written as address, low bit and high bit.
struct VexcPrinter : lpsdk_test::FedSim {
    VexcPrinter() : FedSim("vexc") {}
};

// "! CISDF" with the name, the length and the checksum, then the file.
std::string storeCommand(const std::string& name, const std::string& data, int checksumError = 0) {
    // The checksum is the two's complement of the byte sum in 16 bits, so the two add up to zero
    // modulo 0x10000. For "abc" the sum is 0x126 and the header carries FEDA; a checksumError of 1
    // makes it FEDB, which no longer matches.
    unsigned sum = 0;
    // Reading through unsigned char keeps bytes from 0x80 up positive on platforms where plain
    // char is signed.
    for (unsigned char c : data) sum += c;
    char header[64];
    // The outer mask matters when the low 16 bits of the sum are zero, as for an empty file:
    // 0x10000 would otherwise print as five digits. The length has eight hex digits, so 1000 bytes
    // give 000003E8.
    std::snprintf(header, sizeof header, "%08X\r\n%04X\r\n", static_cast<unsigned>(data.size()),
                  (0x10000u - (sum & 0xFFFFu) + static_cast<unsigned>(checksumError)) & 0xFFFFu);
    // No line end follows the data. The length alone says where the file stops, so another command
    // can be joined on directly.
    return "! CISDF\r\n" + name + "\r\n" + header + data;
}

// Each row uses a fresh printer, so flags from earlier rows cannot mix in. Buffer full and paused
// share bit 0x08 of the first byte; a hot head shows in the second byte and leaves the first at
// zero.
TEST(VexcSim, StatusBytesCarryTheFlags) {
    struct Case {
        // A pointer to a member of State lets one loop set whichever flag the row names; nullptr
        // marks the row with no flag set.
        bool State::*flag;
        char first, second;
    } cases[] = {
        {nullptr, 0x00, 0x00},
        {&State::headOpen, 0x04, 0x00},
        {&State::paperOut, 0x20, 0x00},
        {&State::bufferFull, 0x08, 0x00},
        {&State::paused, 0x08, 0x00},
        {&State::ribbonOut, 0x40, 0x00},
        {&State::headTooHot, 0x00, 0x40},
    };
    for (const Case& c : cases) {
        VexcPrinter p;
        if (c.flag) p.state.*c.flag = true;
        // The count-and-character constructor is needed because the expected byte may be zero,
        // which a plain string literal would turn into an empty string.
        EXPECT_EQ(p.ask(kStatus1), std::string(1, c.first));
        EXPECT_EQ(p.ask(kStatus2), std::string(1, c.second));
    }
    VexcPrinter p;
    // The flags combine bit by bit: 0x04 for the open head and 0x20 for the missing paper give
    // 0x24, while the second byte stays 0 because the head is not hot.
    p.state.headOpen = p.state.paperOut = true;
    // Both questions in one piece, and each cut in two.
    EXPECT_EQ(p.send(kStatus1 + kStatus2, 2).reply, std::string("\x24\x00", 2));
}

// The texts come back bare, with no line end or framing. In the last check the single zero byte
// belongs to the status question, so a reply to the reset would show up as an extra byte.
TEST(VexcSim, IdentityQuestions) {
    VexcPrinter p;
    p.state.name = "SIM-C";
    EXPECT_EQ(p.ask("\x1D\x49\x43"), "SIM-C");
    EXPECT_EQ(p.ask("\x1D\x49\x44"), p.state.serial);
    EXPECT_EQ(p.send("\x1D\x99\x42\x45\x92\x9A\x35", 1).reply, p.state.firmware);
    // The reset a USB connection sends first is taken without a reply.
    EXPECT_EQ(p.ask(std::string("\x1D\x61\x00", 3) + kStatus2), std::string(1, '\0'));
}

// Each row sends one command, which must stay silent, and then reads the field it affects as six
// hex digits. A negative offset is held as sign bit and magnitude, so -5 reads 85, that is 0x80
// plus 5. Media and print mode share register 0x1C, in bits 0 to 2 and 4 to 7.
TEST(VexcSim, UtilityCommandsChangeWhatTheRegistersReport) {
    struct Case {
        const char* command;
        const char* field;
        const char* reply;
    } cases[] = {
        {"! U1 SPEED 5\r\n", "0x0f,0,15", "000098"},  // 6 in/s = 152 mm/s
        {"! U1 POST-TENSION -5\r\n", "0x01,0,7", "000085"},
        {"! U1 POST-TENSION 5\r\n", "0x01,0,7", "000005"},
        {"! U1 PRINT-MODE C N\r\n", "0x1C,4,7", "000003"},
        {"! U1 PRINT-MODE R N\r\n", "0x1C,4,7", "000000"},
        {"! U1 PRINT-MODE P N\r\n", "0x1C,4,7", "000002"},
        {"! U1 PRINT-ORIENT I\r\n", "0x48,0,1", "000001"},
        {"! U1 setvar \"media.sense_mode\" \"bar\"\r\n", "0x2B,0,2", "000000"},
        {"! U1 MN N 0\r\n", "0x1C,0,2", "000000"},
    };
    for (const Case& c : cases) {
        VexcPrinter p;
        EXPECT_EQ(p.ask(c.command), "") << c.command;
        EXPECT_EQ(p.reg(c.field), c.reply) << c.command;
    }
    VexcPrinter p;
    EXPECT_EQ(p.ask(kMedia), std::string(1, '\x02'));  // gap
    // The media byte follows the same setting as the register, so the command that gave 000000 in
    // the table also turns this answer from 2 to 0.
    p.send("! U1 MN N 0\r\n");
    EXPECT_EQ(p.ask(kMedia), std::string(1, '\0'));
    // The utility prefix on a line of its own applies to the next line.
    p.send("! U1\r\nSET-DATE 12-21-2026\r\n! U1\r\nSET-TIME 4:5:6\r\n");
    EXPECT_EQ(p.state.setting("date"), "12-21-2026");
    EXPECT_EQ(p.state.setting("time"), "4:5:6");
    // A variable that was set reads back in double quotes without a line end, and an unknown name
    // gives a quoted question mark instead of silence.
    p.send("! U1 setvar \"device.location\" \"desk\"\r\n");
    EXPECT_EQ(p.ask("! U1 getvar \"device.location\"\r\n"), "\"desk\"");
    EXPECT_EQ(p.ask("! U1 getvar \"no.such\"\r\n"), "\"?\"");
    // Continuous media was set above, so the answer 2 shows that this command puts the factory
    // value back.
    p.send("RECOVER-FACTORY\r\n");
    EXPECT_EQ(p.ask(kMedia), std::string(1, '\x02'));
}

// The store command carries no file type, so the kind has to follow from the name. The free count
// is exact to the byte: 100000 less 1000 and 9 leaves 98991.
TEST(VexcSim, StoredFilesAreListedCountedAndDeleted) {
    VexcPrinter p;
    p.state.memoryTotal = 100000;
    std::string logo(1000, '\r');  // file bytes that look like line ends
    logo[0] = 0x0A;
    // The two commands run together and are also cut into pieces, so the second file is found only
    // if the first ends exactly at its announced length.
    p.send(storeCommand("LOGO.PCX", logo) + storeCommand("FONT.TTF", "ttf-bytes"), 3);
    ASSERT_EQ(p.state.files.size(), 2u);
    EXPECT_EQ(p.state.files[0].kind, StoredFile::Kind::Image);
    EXPECT_EQ(p.state.files[0].bytes, logo);
    EXPECT_EQ(p.state.files[1].kind, StoredFile::Kind::Font);
    EXPECT_EQ(p.ask("! U1 DIR\r\n"),
              "Directory\r\n LOGO.PCX 1000\r\n FONT.TTF 9\r\n 98991 Bytes Free\r\n");
    EXPECT_EQ(p.ask("! U1 getvar \"memory.flash_free\"\r\n"), "\"98991\"");

    // A file whose checksum does not match is refused, and so is one too large.
    Output bad = p.send(storeCommand("BAD.PCX", "abc", 1));
    EXPECT_FALSE(bad.events.empty());
    // The 200000 bytes exceed the 98991 still free. The unchanged count of two covers both this
    // file and the one with the wrong checksum.
    p.send(storeCommand("BIG.PCX", std::string(200000, 'x')));
    EXPECT_EQ(p.state.files.size(), 2u);

    p.send("! U1 DEL LOGO.PCX\r\n");
    ASSERT_EQ(p.state.files.size(), 1u);
    EXPECT_EQ(p.state.files[0].name, "FONT.TTF");
    p.send("! U1 DEL *.*\r\n");
    EXPECT_TRUE(p.state.files.empty());
    EXPECT_EQ(p.ask("! U1 DIR\r\n"), "Directory\r\n 100000 Bytes Free\r\n");
}

// The label is handed over byte for byte from its header to PRINT. The last number of the header
// is the quantity, so one job adds 3 to labelsPrinted.
TEST(VexcSim, ALabelRunsFromItsHeaderToPrint) {
    // CG 5 1 announces five bytes for one row, which these five fill. Were they read as commands,
    // the last three would draw an additional status byte.
    std::string image("\r\n\x10\x04\x02", 5);  // raster bytes that look like a question
    std::string label =
        "! 12 200 200 240 3\r\nIN-DOTS\r\nPW 400\r\nPH 240\r\nTEXT 4 0 10 20 AB\r\n"
        "CG 5 1 100 200 " +
        image + "\r\nFORM\r\nPRINT\r\n";
    for (size_t piece : {0, 1, 7}) {
        VexcPrinter p;
        Output out = p.send(kMedia + label + kStatus1, piece);
        // The media byte 2 answers the question before the label and the status byte 0 the one
        // after it; nothing inside the label may add to them.
        EXPECT_EQ(out.reply, std::string("\x02\x00", 2)) << piece;
        ASSERT_EQ(out.labels.size(), 1u) << piece;
        EXPECT_EQ(out.labels[0], label) << piece;
        EXPECT_EQ(p.state.jobs, 1);
        EXPECT_EQ(p.state.labelsPrinted, 3);
    }
}

// The rule checked is that stored files never take more than the memory. The total of 4096 equals
// the hex length 00001000 among the fragments, and the CG line with 99999 by 99999 announces far
// more raster data than the fragments hold. A failure prints its seed.
TEST(VexcSim, HostileInputKeepsTheStateWithinItsBounds) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        VexcPrinter p;
        p.state.memoryTotal = 4096;
        p.feedNoise({"! 0 200 200 10 1\r\n",
                     "CG 1 1 0 0 ",
                     "CG 99999 99999 1 1 ",
                     "PRINT\r\n",
                     "! CISDF\r\n",
                     "A.PCX\r\n",
                     "00001000\r\n",
                     "FFFF\r\n",
                     "! DF X.FMT\r\n",
                     "! UF X.FMT\r\n",
                     "\\\\",
                     "! U1\r\n",
                     "! U1 DEL *.*\r\n",
                     "! U1 DIR\r\n",
                     kStatus1,
                     kMedia,
                     "\x1D\x99",
                     "\x1D\x49",
                     "\r\n",
                     "\""},
                    seed);
        EXPECT_LE(p.state.memoryUsed(), p.state.memoryTotal) << seed;
    }
}

// Two backslashes mark a placeholder, and the lines after the recall fill them in order: BOB goes
// into the first TEXT line, LONDON into the second.
TEST(VexcSim, StoredFormatsFillTheirPlaceholders) {
    VexcPrinter p;
    p.send(
        "! DF SHIP.FMT\r\n! 0 200 200 100 1\r\nTEXT 4 0 10 10 \\\\\r\nTEXT 4 0 10 50 \\\\\r\n"
        "PRINT\r\n");
    ASSERT_EQ(p.state.files.size(), 1u);
    EXPECT_EQ(p.state.files[0].kind, StoredFile::Kind::Format);
    Output out = p.send("! UF SHIP.FMT\r\nBOB\r\nLONDON\r\n");
    ASSERT_EQ(out.labels.size(), 1u);
    EXPECT_EQ(out.labels[0],
              "! 0 200 200 100 1\r\nTEXT 4 0 10 10 BOB\r\nTEXT 4 0 10 50 LONDON\r\nPRINT\r\n");
    // A format that recalls itself is not followed round.
    p.send("! DF LOOP.FMT\r\n! UF LOOP.FMT\r\nPRINT\r\n");
    // The refused recall leaves an event, and the status question after it still gets its one
    // byte.
    EXPECT_FALSE(p.send("! UF LOOP.FMT\r\n").events.empty());
    EXPECT_EQ(p.ask(kStatus2), std::string(1, '\0'));
}

}  // namespace

// ---- Through the library, against an in-process simulator ----------------------------

namespace {

using lpsdk_test::SimPrinter;
using namespace lpsdk_test;

// Google Test builds a new fixture object for each test, so every test starts with its own
// simulator and handle. A failed assertion in SetUp keeps the test body from running without a
// handle.
class VexcThroughSdk : public ::testing::Test {
  protected:
    SimPrinter sim{"vexc", LANGUAGE_VEXC, 202};
    void SetUp() override { ASSERT_NE(sim.handle, nullptr); }
};

TEST_F(VexcThroughSdk, StatusAndIdentityGiveWhatTheStateSays) {
    // The chained assignment sets the three flags in one go and also gives the lambda its return
    // value.
    sim.locked([](State& s, lpsdk_sim::Faults&) {
        s.name = "SIM-C 4";
        s.firmware = "C 1.7";
        s.serial = "C0099";
        return s.headOpen = s.paperOut = s.headTooHot = true;
    });
    PrinterStatus status = statusOf(sim.handle);
    EXPECT_EQ(status.is_head_opened, 1);
    EXPECT_EQ(status.is_paper_out, 1);
    EXPECT_EQ(status.is_head_too_hot, 1);
    EXPECT_EQ(status.is_printer_busy, 0);
    EXPECT_EQ(status.is_ready_to_print, 0);
    // Once the flags are cleared the same handle reports ready, so each status call has to ask the
    // printer afresh.
    sim.locked([](State& s, lpsdk_sim::Faults&) {
        return s.headOpen = s.paperOut = s.headTooHot = false;
    });
    EXPECT_EQ(statusOf(sim.handle).is_ready_to_print, 1);
    EXPECT_EQ(infoOf(sim.handle, 1), "SIM-C 4");
    EXPECT_EQ(infoOf(sim.handle, 2), "C 1.7");
    EXPECT_EQ(infoOf(sim.handle, 3), "C0099");
}

TEST_F(VexcThroughSdk, SettingsReadFromTheRegistersFollowTheUtilityCommands) {
    PrintParams before{};
    ASSERT_EQ(GetPrintParams(sim.handle, &before), 0);
    EXPECT_EQ(before.printSpeed, 4);
    EXPECT_EQ(before.printDensity, 2);
    EXPECT_EQ(before.paperMode, PAPER_MODE_GAP);
    EXPECT_EQ(before.resolution, 203);
    EXPECT_EQ(before.sensorMode, SENSOR_MODE_GAP);
    EXPECT_EQ(before.labelLength, 240);
    EXPECT_EQ(before.printMode, PRINT_MODE_TEAR_OFF);
    EXPECT_EQ(before.printDirection, PRINT_DIRECTION_NORMAL);

    // The library refuses these settings in this language; the printer still
    // takes its own commands.
    EXPECT_EQ(SetPrintSpeed(sim.handle, 6), 11);
    ASSERT_EQ(writeRaw(sim.handle,
                       "! U1 SPEED 5\r\n! U1 MN N 0\r\n! U1 POST-TENSION -7\r\n"
                       "! U1 PRINT-MODE C N\r\n! U1 PRINT-ORIENT I\r\n"
                       "! U1 setvar \"media.sense_mode\" \"bar\"\r\n"),
              0);
    PrintParams after{};
    ASSERT_EQ(GetPrintParams(sim.handle, &after), 0);
    // SPEED 5 is a step, not inches: the register holds 152 mm/s, and 152 / 25.4 rounds to 6. The
    // offset of -7 travels as 87 in sign and magnitude and is read back as -7.
    EXPECT_EQ(after.printSpeed, 6);
    EXPECT_EQ(after.paperMode, PAPER_MODE_CONTINUOUS);
    EXPECT_EQ(after.tearOffset, -7);
    EXPECT_EQ(after.printMode, PRINT_MODE_CUTTER);
    EXPECT_EQ(after.printDirection, PRINT_DIRECTION_INVERTED);
    EXPECT_EQ(after.sensorMode, SENSOR_MODE_BLACK_MARK);
}

TEST_F(VexcThroughSdk, StoredFilesAreListedCountedAndDeletedThroughTheLibrary) {
    sim.locked([](State& s, lpsdk_sim::Faults&) { return s.memoryTotal = 50000; });
    const std::string format = "! 0 200 200 10 1\r\nPRINT\r\n";
    ASSERT_EQ(writeRaw(sim.handle, storeCommand("LOGO.PCX", std::string(1200, 'p')) +
                                       storeCommand("BOLD.TTF", std::string(800, 't')) +
                                       storeCommand("SHIP.FMT", format)),
              0);
    EXPECT_EQ(namesOf(sim.handle, GetImageFileNameList), "LOGO.PCX@");
    EXPECT_EQ(namesOf(sim.handle, GetFontFileNameList), "BOLD.TTF@");
    EXPECT_EQ(namesOf(sim.handle, GetFormatFileNameList), "SHIP.FMT@");
    int flash = 0, ram = 0;
    ASSERT_EQ(GetRemainingMemory(sim.handle, &flash, &ram), 0);
    // The format is 25 bytes long, so 50000 - 1200 - 800 - 25 leaves 47975.
    EXPECT_EQ(flash, static_cast<int>(50000 - 1200 - 800 - format.size()));
    EXPECT_GT(ram, 0);

    char logo[] = "LOGO.PCX";
    ASSERT_EQ(DeletePrinterFile(sim.handle, logo), 0);
    EXPECT_EQ(namesOf(sim.handle, GetImageFileNameList), "");
    EXPECT_EQ(namesOf(sim.handle, GetFontFileNameList), "BOLD.TTF@");
    ASSERT_EQ(FormatPrinterFlash(sim.handle), 0);
    EXPECT_EQ(namesOf(sim.handle, GetFontFileNameList), "");
    ASSERT_EQ(GetRemainingMemory(sim.handle, &flash, &ram), 0);
    // The full 50000 shows that the format file is gone as well, although its list is not asked
    // for again.
    EXPECT_EQ(flash, 50000);
}

TEST_F(VexcThroughSdk, APrintedLabelFollowsTheMediaTheStateHolds) {
    ASSERT_EQ(SetLabelSize(sim.handle, 400, 240), 0);
    ASSERT_EQ(PrintText(sim.handle, 10, 20, "4", "AB", ROTATED_0, 1, 0, 0), 0);
    ASSERT_EQ(PrintLabel(sim.handle, 2, 1), 0);
    const std::string lines = "IN-DOTS\r\nPW 400\r\nPH 240\r\nTEXT 4 0 10 20 AB\r\n";
    std::vector<lpsdk_sim::Job> jobs = sim.jobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].printed, 2);
    EXPECT_EQ(jobs[0].language, LANGUAGE_VEXC);
    EXPECT_EQ(jobs[0].stream, "! 0 200 200 240 2\r\n" + lines + "FORM\r\nPRINT\r\n");
    EXPECT_EQ(sim.locked([](State& s, lpsdk_sim::Faults&) { return s.labelsPrinted; }), 2);

    // On continuous media the library leaves out the FORM line.
    ASSERT_EQ(writeRaw(sim.handle, "! U1 MN N 0\r\n"), 0);
    // Nothing is composed again, yet the same lines are expected: the library keeps the label's
    // elements after printing it.
    ASSERT_EQ(PrintLabel(sim.handle, 1, 1), 0);
    jobs = sim.jobs(2);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[1].stream, "! 0 200 200 240 1\r\n" + lines + "PRINT\r\n");
}

}  // namespace

namespace {

// Over a serial line the library asks its one-byte questions without first
// draining the line: the answers still come one per question.
TEST(VexcOverSerial, StatusAndAPrintedLabel) {
    lpsdk_sim::ServerOptions o;
    o.serial = true;
    lpsdk_sim::Server server(lpsdk_sim::makeLanguageSim("vexc"), o);
    server.start();
    // The flag is set before the library connects, so the first status query already finds it.
    server.locked([](State& s, lpsdk_sim::Faults&) { return s.paperOut = true; });
    void* h = nullptr;
    ASSERT_EQ(
        ConnectPrinter(LPSDK_PORT_COM, (server.endpoint() + "|9600").c_str(), LANGUAGE_VEXC, &h),
        0);
    PrinterStatus status = lpsdk_test::statusOf(h);
    EXPECT_EQ(status.is_paper_out, 1);
    EXPECT_EQ(status.is_head_opened, 0);
    ASSERT_EQ(SetLabelSize(h, 200, 100), 0);
    ASSERT_EQ(PrintLabel(h, 3, 1), 0);
    // The server works on its own side of the line, so the count is waited for and not read at
    // once. The paper flag is still set here, and the three labels are expected all the same.
    EXPECT_TRUE(server.waitFor([](const State& s) { return s.labelsPrinted == 3; }, 10000));
    EXPECT_EQ(DisconnectPrinter(h), 0);
}

}  // namespace
