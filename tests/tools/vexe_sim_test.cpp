// The VEXE answerer of the simulator, fed bytes directly: the replies, the
// state it keeps and the label streams it hands to the renderer.
#include <gtest/gtest.h>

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

struct VexePrinter : lpsdk_test::FedSim {
    VexePrinter() : FedSim("vexe") {}
};

// The size must be at least 66, because byte 65 is written. The three fixed bytes are PCX header
// fields: the format mark 0x0A, one bit per pixel and one colour plane. The rest is the fill
// character, which a test can choose to resemble line ends.
std::string pcx(size_t size, char fill) {
    std::string data(size, fill);
    data[0] = 0x0A;
    data[3] = 1;
    data[65] = 1;
    return data;
}

// The reply holds one code, not a set of bits, so different causes can look alike: paper out and
// ribbon out both give 07.
TEST(VexeSim, StatusCodeFollowsTheFlagThatStopsThePrinter) {
    struct Case {
        bool State::*flag;
        const char* reply;
    } cases[] = {
        {nullptr, "00\r\n"},
        {&State::headOpen, "11\r\n"},
        {&State::paperOut, "07\r\n"},
        {&State::ribbonOut, "07\r\n"},
        {&State::paused, "12\r\n"},
        {&State::bufferFull, "50\r\n"},
        {&State::headTooHot, "20\r\n"},
    };
    for (const Case& c : cases) {
        VexePrinter p;
        if (c.flag) p.state.*c.flag = true;
        EXPECT_EQ(p.ask("^ee\r\n"), c.reply);
    }
    // With two flags set a single code still comes back, and the open head (11) wins over the
    // missing paper (07).
    VexePrinter both;
    both.state.paperOut = both.state.headOpen = true;
    EXPECT_EQ(both.ask("^ee\r\n"), "11\r\n");
}

// A register address is accepted with or without the 0x prefix. The two requests at the end must
// stay unanswered: one gives its bit range backwards, 7 to 0, and the other has an address that is
// not hexadecimal.
TEST(VexeSim, IdentityTextsAndFactoryRegisters) {
    VexePrinter p;
    p.state.name = "SIM-E";
    EXPECT_EQ(p.ask("~WN00@ini,r,PrinterName~\r\n"), "SIM-E\r\n");
    EXPECT_EQ(p.ask("~WN01@version~\r\n"), p.state.firmware + "\r\n");
    EXPECT_EQ(p.ask("~WN00@ini,r,Serial0~\r\n"), p.state.serial + "\r\n");
    EXPECT_EQ(p.reg("0x0f,0,15"), "000066");  // 102 mm/s
    EXPECT_EQ(p.reg("0x18,0,7"), "000008");   // 8 dots/mm at 203 dpi
    EXPECT_EQ(p.reg("1C,0,2"), "000002");     // gap
    EXPECT_EQ(p.reg("0x1C,4,7"), "000001");   // tear off
    // The register gives whole dots per millimetre derived from the dpi setting: 300 / 25.4 is
    // about 11.8, which rounds to 12, or 0C.
    p.state.setSetting("dpi", "300");
    EXPECT_EQ(p.reg("0x18,0,7"), "00000C");
    // A request of another form is not answered.
    EXPECT_EQ(p.ask("~WN00@eep,r,0x18,7,0~\r\n~WN00@eep,r,zz,0,7~\r\n"), "");
}

// The Q command's second value picks the media: 0 is continuous, a B before the number is black
// mark, and a plain number is gap. Each row must also leave an event and no reply.
TEST(VexeSim, SettingCommandsChangeWhatTheRegistersReport) {
    struct Case {
        const char* command;
        const char* field;
        const char* reply;
    } cases[] = {
        {"S6\r\n", "0x0f,0,15", "000098"},  // 6 in/s = 152 mm/s
        {"D7\r\n", "12,0,7", "000008"},     // step 7 is darkness 8
        {"D0\r\n", "12,0,7", "000000"},     {"Q1,0\r\n", "1C,0,2", "000000"},  // continuous
        {"Q1,B16\r\n", "1C,0,2", "000001"}, {"Q1,16\r\n", "0x1C,0,2", "000002"},
        {"OD\r\n", "0x0D,0,1", "000000"},                                      // direct thermal
        {"O\r\n", "0x0D,0,1", "000001"},    {"OP\r\n", "0x1C,4,7", "000002"},  // peel off
        {"OC\r\n", "0x1C,4,7", "000003"},   {"JB\r\n", "0x1C,4,7", "000000"},  // rewind
        {"JF\r\n", "0x1C,4,7", "000001"},   {"ZB\r\n", "0x48,0,1", "000001"},
        {"ZT\r\n", "0x48,0,1", "000000"},
    };
    for (const Case& c : cases) {
        VexePrinter p;
        Output out = p.send(c.command);
        EXPECT_EQ(out.reply, "") << c.command;
        EXPECT_FALSE(out.events.empty()) << c.command;
        EXPECT_EQ(p.reg(c.field), c.reply) << c.command;
    }
    // The media and the finish share one register without disturbing each other.
    VexePrinter p;
    // Q1,0 writes bits 0 to 2 and OC writes bits 4 to 7 of register 0x1C, so both values must
    // survive together. The ^default command then restores gap and tear off.
    p.send("Q1,0\r\nOC\r\n");
    EXPECT_EQ(p.reg("1C,0,2"), "000000");
    EXPECT_EQ(p.reg("0x1C,4,7"), "000003");
    p.send("^default\r\n");
    EXPECT_EQ(p.reg("1C,0,2"), "000002");
    EXPECT_EQ(p.reg("0x1C,4,7"), "000001");
}

TEST(VexeSim, StoredGraphicsAreListedCountedAndDeleted) {
    VexePrinter p;
    std::string logo = pcx(200, '\n');  // data bytes that look like line ends
    // GK clears the name first, then GM announces 200 bytes. With nearly every data byte a line
    // feed, the graphic is stored whole only if it is taken by its length.
    p.send("GK\"LOGO\"\r\nGM\"LOGO\"200\r\n" + logo, 7);
    ASSERT_EQ(p.state.files.size(), 1u);
    EXPECT_EQ(p.state.files[0].kind, StoredFile::Kind::Image);
    EXPECT_EQ(p.state.files[0].name, "LOGO");
    EXPECT_EQ(p.state.files[0].bytes, logo);
    EXPECT_EQ(p.ask("UG\r\n"), "1\r\nLOGO,PCX,200\r\n");
    EXPECT_EQ(p.ask("UF\r\n"), "0\r\n");
    p.state.memoryTotal = 10 * 1024;
    // The fields are total, used and free kilobytes. Of 10240 bytes 200 are used, so used shows as
    // 0.2, and the 10040 left, about 9.8 KB, are rounded down to 9.
    EXPECT_EQ(p.ask("UM\r\n"), "UM10,0.2,9,KB\r\n");

    // A graphic that does not fit is not stored; the stream goes on after it.
    Output full = p.send("GM\"BIG\"20000\r\n" + std::string(20000, 'x') + "^ee\r\n");
    // The single 00 answers the status question at the end. It can be reached only if the 20000
    // bytes are consumed, even though 10040 were free.
    EXPECT_EQ(full.reply, "00\r\n");
    EXPECT_EQ(p.state.files.size(), 1u);

    // A file deleted as form, font and graphic (what the SDK sends for one name).
    p.send("FK\"LOGO\"\r\nEK\"LOGO\"\r\nGK\"LOGO\"\r\n");
    EXPECT_TRUE(p.state.files.empty());
    EXPECT_EQ(p.ask("UG\r\n"), "0\r\n");
}

TEST(VexeSim, ALabelIsTheSetupTheImageBufferAndThePrintCommand) {
    VexePrinter p;
    // Raster rows holding CR LF and a quote: taken by length, not by line.
    std::string rows("\r\n\"\xFF", 4);
    // GW100,200,2,2 announces two bytes per row and two rows, the four bytes of rows. The LS line
    // after them is recognised only if exactly four are taken.
    std::string elements =
        "A10,20,0,3,2,3,R,\"AB\"\r\nGW100,200,2,2," + rows + "\r\nLS0,0,1,10,0\r\n";
    // The second N empties the image buffer, so the LO line before it must be missing from the
    // label, while the q400 setup stays.
    std::string stream = "q400\r\nN\r\nLO1,1,1,1\r\nN\r\n" + elements + "P2,3\r\n";
    for (size_t piece : {0, 1, 5}) {
        VexePrinter q;
        Output out = q.send(stream, piece);
        ASSERT_EQ(out.labels.size(), 1u) << piece;
        EXPECT_EQ(out.labels[0], "q400\r\nN\r\n" + elements + "P2,3\r\n") << piece;
        EXPECT_EQ(q.state.jobs, 1);
        // P2,3 asks for two sets of three copies, which counts as six labels but one job.
        EXPECT_EQ(q.state.labelsPrinted, 6);
    }
    // The next label starts empty and keeps the width; a feed has no line end.
    Output second = p.send("q400\r\nA1,1,0,1,1,1,N,\"X\"\r\nP1\r\n~PHP1,1\r\n");
    ASSERT_EQ(second.labels.size(), 2u);
    // No N was sent for this label, yet the stream handed over contains one, so it starts from an
    // empty buffer.
    EXPECT_EQ(second.labels[0], "q400\r\nN\r\nA1,1,0,1,1,1,N,\"X\"\r\nP1\r\n");
    EXPECT_EQ(second.labels[1], "q400\r\nN\r\nP1,1\r\n");
    // P1 and P1,1 count one label each; the feed between them adds nothing to the count.
    EXPECT_EQ(p.state.labelsPrinted, 2);
}

// FS and FE enclose the stored form, and the V00 line declares its variable. On recall, the line
// after the question mark supplies the value: the declaration drops out of the label, and V00 in
// the A line becomes the quoted text "BOB".
TEST(VexeSim, StoredFormsAreRecalledWithTheirValues) {
    VexePrinter p;
    p.send(
        "FK \"SHIP\"\r\nFS\"SHIP\"\r\nV00,10,N,\"Name\"\r\nA10,10,0,3,1,1,N,V00\r\n"
        "LO0,0,100,2\r\nFE\r\n\r\n");
    ASSERT_EQ(p.state.files.size(), 1u);
    EXPECT_EQ(p.state.files[0].kind, StoredFile::Kind::Format);
    // Eight characters cover the count, its line end and "SHIP,", so the rest of the entry is left
    // out of the comparison.
    EXPECT_EQ(p.ask("UF\r\n").substr(0, 8), "1\r\nSHIP,");
    Output out = p.send("FR \"SHIP\"\r\n?\r\nBOB\r\nP1,1\r\n");
    EXPECT_EQ(out.reply, "");
    ASSERT_EQ(out.labels.size(), 1u);
    EXPECT_EQ(out.labels[0], "N\r\nA10,10,0,3,1,1,N,\"BOB\"\r\nLO0,0,100,2\r\nP1,1\r\n");
    // Recalling an unknown form gives no reply of its own, and the status question behind it is
    // still answered.
    EXPECT_TRUE(p.ask("FR\"NONE\"\r\n^ee\r\n") == "00\r\n");
}

// The fragments leave sizes, quotes and forms unfinished so that they run into each other. The
// 5000 bytes announced for B are more than the 4096 of memory, which the stored files must never
// exceed.
TEST(VexeSim, HostileInputKeepsTheStateWithinItsBounds) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        VexePrinter p;
        p.state.memoryTotal = 4096;
        p.feedNoise({"GW1,2,3,4,",
                     "GW0,0,99999,99999,",
                     "GM\"A\"",
                     "GM\"B\"5000\r\n",
                     "1\r\n",
                     "FS\"F\"\r\n",
                     "FE\r\n",
                     "FR\"F\"\r\n",
                     "?\r\n",
                     "V00,1,N,\"x\"\r\n",
                     "A1,1,0,1,1,1,N,V00\r\n",
                     "P1,1\r\n",
                     "FK\"*\"\r\n",
                     "~PH",
                     "~WN00@eep,r,",
                     "^ee\r\n",
                     "Q1,",
                     "\r\n",
                     "\"",
                     ","},
                    seed);
        EXPECT_LE(p.state.memoryUsed(), p.state.memoryTotal) << seed;
    }
}

// The 71680 bytes arrive without a line end and must leave an event. The line end that follows
// closes the overlong line, and the next command is answered normally.
TEST(VexeSim, LinesWithoutAnEndAreBounded) {
    VexePrinter p;
    Output out = p.send(std::string(70 * 1024, 'A'));
    EXPECT_FALSE(out.events.empty());
    EXPECT_EQ(p.ask("\r\n^ee\r\n"), "00\r\n");
}

}  // namespace

// ---- Through the library, against an in-process simulator ----------------------------

namespace {

using lpsdk_test::SimPrinter;
using namespace lpsdk_test;

// The simulator's language name and the library's language constant must match, since one selects
// how replies are written and the other how they are read.
class VexeThroughSdk : public ::testing::Test {
  protected:
    SimPrinter sim{"vexe", LANGUAGE_VEXE, 201};
    void SetUp() override { ASSERT_NE(sim.handle, nullptr); }
};

TEST_F(VexeThroughSdk, QueriesGiveWhatTheStateSays) {
    sim.locked([](State& s, lpsdk_sim::Faults&) {
        s.name = "SIM-E 1";
        s.firmware = "E 2.5";
        s.serial = "E0042";
        s.paperOut = true;
        s.memoryTotal = 64 * 1024;
        s.files.push_back({StoredFile::Kind::Image, "LOGO", std::string(2048, 'x')});
        s.files.push_back({StoredFile::Kind::Image, "STAMP", "y"});
        s.files.push_back({StoredFile::Kind::Format, "SHIP", "A1,1,0,1,1,1,N,V00\r\n"});
        return 0;
    });
    PrinterStatus status = statusOf(sim.handle);
    EXPECT_EQ(status.is_paper_out, 1);
    // Only the paper flag was set, but its code 07 also stands for a missing ribbon, so the
    // library reports both.
    EXPECT_EQ(status.is_ribbon_out, 1);
    EXPECT_EQ(status.is_ready_to_print, 0);
    sim.locked([](State& s, lpsdk_sim::Faults&) { return s.paperOut = false; });
    EXPECT_EQ(statusOf(sim.handle).is_ready_to_print, 1);
    EXPECT_EQ(infoOf(sim.handle, 1), "SIM-E 1");
    EXPECT_EQ(infoOf(sim.handle, 2), "E 2.5");
    EXPECT_EQ(infoOf(sim.handle, 3), "E0042");

    EXPECT_EQ(namesOf(sim.handle, GetImageFileNameList), "LOGO@STAMP@");
    EXPECT_EQ(namesOf(sim.handle, GetFormatFileNameList), "SHIP@");
    EXPECT_EQ(namesOf(sim.handle, GetFontFileNameList), "");

    // The second value starts at 1 so that the 0 expected below has to come from the call.
    int first = 0, second = 1;
    ASSERT_EQ(GetRemainingMemory(sim.handle, &first, &second), 0);
    // The three files take 2048 + 1 + 20 bytes. That leaves 63467 of 65536, or 61.98 KB, which is
    // rounded down to 61.
    EXPECT_EQ(first, 61 * 1024);  // whole kilobytes left
    EXPECT_EQ(second, 0);
}

TEST_F(VexeThroughSdk, SettingsChangedThroughTheLibraryReadBackChanged) {
    PrintParams before{};
    ASSERT_EQ(GetPrintParams(sim.handle, &before), 0);
    EXPECT_EQ(before.printSpeed, 4);
    EXPECT_EQ(before.paperMode, PAPER_MODE_GAP);
    EXPECT_EQ(before.resolution, 203);
    EXPECT_EQ(before.printMode, PRINT_MODE_TEAR_OFF);
    EXPECT_EQ(before.labelLength, 240);

    ASSERT_EQ(SetPrintSpeed(sim.handle, 6), 0);
    ASSERT_EQ(SetPrintDensity(sim.handle, 20), 0);
    ASSERT_EQ(SetPaperMode(sim.handle, PAPER_MODE_BLACK_MARK), 0);
    ASSERT_EQ(SetPrintMethod(sim.handle, PRINT_METHOD_THERMAL_TRANSFER), 0);
    ASSERT_EQ(SetPrintDirection(sim.handle, PRINT_DIRECTION_INVERTED), 0);
    ASSERT_EQ(SetPrintMode(sim.handle, PRINT_MODE_CUTTER, 0), 0);
    PrintParams after{};
    ASSERT_EQ(GetPrintParams(sim.handle, &after), 0);
    EXPECT_EQ(after.printSpeed, 6);
    EXPECT_EQ(after.printDensity, 20);
    EXPECT_EQ(after.paperMode, PAPER_MODE_BLACK_MARK);
    EXPECT_EQ(after.printMethod, PRINT_METHOD_THERMAL_TRANSFER);
    EXPECT_EQ(after.printDirection, PRINT_DIRECTION_INVERTED);
    EXPECT_EQ(after.printMode, PRINT_MODE_CUTTER);
    // Six settings were changed in between; the resolution must come through them untouched.
    EXPECT_EQ(after.resolution, before.resolution);
}

TEST_F(VexeThroughSdk, StoredGraphicsAreListedAndDeletedThroughTheLibrary) {
    // The number in the GM command must equal the size passed to pcx, or the bytes after the
    // graphic would be split wrongly.
    ASSERT_EQ(writeRaw(sim.handle, "GK\"LOGO\"\r\nGM\"LOGO\"300\r\n" + pcx(300, 'z')), 0);
    ASSERT_EQ(writeRaw(sim.handle, "GM\"SEAL\"128\r\n" + pcx(128, 's')), 0);
    EXPECT_EQ(namesOf(sim.handle, GetImageFileNameList), "LOGO@SEAL@");
    char logo[] = "LOGO";
    ASSERT_EQ(DeletePrinterFile(sim.handle, logo), 0);
    EXPECT_EQ(namesOf(sim.handle, GetImageFileNameList), "SEAL@");
    ASSERT_EQ(FormatPrinterFlash(sim.handle), 0);
    EXPECT_EQ(namesOf(sim.handle, GetImageFileNameList), "");
    // This looks at the state itself, so it would also catch a file of a kind that the image list
    // does not show.
    EXPECT_EQ(sim.locked([](State& s, lpsdk_sim::Faults&) { return s.files.size(); }), 0u);
}

TEST_F(VexeThroughSdk, APrintedLabelIsOneJobWithItsWholeStream) {
    ASSERT_EQ(SetLabelSize(sim.handle, 400, 240), 0);
    ASSERT_EQ(PrintText(sim.handle, 10, 20, "3", "AB", ROTATED_0, 2, 3, 1), 0);
    ASSERT_EQ(PrintBarcode1D(sim.handle, 10, 100, BARCODE_CODE39, ROTATED_0, "12345", 60, 1, 3, 6),
              0);
    // The line is given from 300,5 to 100,40, but the LS command below starts at 100,40 and ends
    // at 300,5, with the thickness 2 between the two points.
    ASSERT_EQ(PrintLine(sim.handle, 300, 5, 100, 40, 2), 0);
    ASSERT_EQ(PrintLabel(sim.handle, 1, 2), 0);
    std::vector<lpsdk_sim::Job> jobs = sim.jobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].printed, 2);
    EXPECT_EQ(jobs[0].language, LANGUAGE_VEXE);
    // The last argument of PrintText, 1, becomes the R of the A line. In the B line the widths 3
    // and 6 come before the height 60, the reverse of the call's order.
    EXPECT_EQ(jobs[0].stream,
              "q400\r\nN\r\nA10,20,0,3,2,3,R,\"AB\"\r\nB10,100,0,3,3,6,60,B,\"12345\"\r\n"
              "LS100,40,2,300,5\r\nP1,2\r\n");
    EXPECT_EQ(sim.locked([](State& s, lpsdk_sim::Faults&) { return s.labelsPrinted; }), 2);

    // Replies cut in pieces still read whole.
    sim.locked([](State&, lpsdk_sim::Faults& f) { return f.split = 3; });
    // No name is set in this test, so this is the one the state starts with.
    EXPECT_EQ(infoOf(sim.handle, 1), "LPSDK-SIM");
}

}  // namespace
