// The VEXT answerer on its own: bytes in, replies, state and printed labels out.
#include <gtest/gtest.h>

#include <string>

#include "LanguageSim.h"

namespace {

using lpsdk_sim::Output;
using lpsdk_sim::State;
using lpsdk_sim::StoredFile;

class VextAnswerer : public ::testing::Test {
  protected:
    std::unique_ptr<lpsdk_sim::LanguageSim> sim = lpsdk_sim::makeLanguageSim("vext");
    State state;
    Output out;
    // Feeds the bytes whole and returns the reply they produced.
    std::string send(const std::string& bytes) {
        out = Output();
        sim->receive(bytes.data(), bytes.size(), state, out);
        return out.reply;
    }
    std::string reg(const char* request) { return send(request); }
};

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
        state = State();
        if (c.flag) state.*c.flag = true;
        EXPECT_EQ(send("\x1b!S\r\n"), c.reply) << c.what;
    }
}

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
        EXPECT_EQ(send(c.commands), "") << c.commands;
        EXPECT_EQ(send(c.request), c.value) << c.commands << " then " << c.request;
    }
}

TEST_F(VextAnswerer, AnswersIdentityRequestsFromTheState) {
    state.name = "BENCH 1";
    state.firmware = "FW 2.5";
    state.serial = "S-77";
    EXPECT_EQ(send("~WN00@ini,r,PrinterName~\r\n"), "BENCH 1\r\n");
    EXPECT_EQ(send("~WN01@version~\r\n"), "FW 2.5\r\n");
    EXPECT_EQ(send("~WN00@ini,r,Serial0~\r\n"), "S-77\r\n");
}

TEST_F(VextAnswerer, StoresListsMeasuresAndDeletesFiles) {
    state.memoryTotal = 2 * 64 * 1024;  // 64 KiB on each drive
    const std::string pcx(4096, '\x0a');
    const std::string font = std::string("\r\n,\x1a\0", 5) + std::string(2043, 'f');
    send("~DYE:LOGO.PCX,B,X,4096,," + pcx + "~DYR:SANS.TTF,b,T,2048,," + font);
    ASSERT_EQ(state.files.size(), 2u);
    EXPECT_EQ(state.files[0].name, "E:LOGO.PCX");
    EXPECT_EQ(state.files[0].kind, StoredFile::Kind::Image);
    EXPECT_EQ(state.files[0].bytes, pcx);
    EXPECT_EQ(state.files[1].kind, StoredFile::Kind::Font);
    EXPECT_EQ(state.files[1].bytes, font) << "the length, not a line end, ends the file";

    EXPECT_EQ(send("~!F\r\n"), "LOGO.PCX\rSANS.TTF\r\x1a");
    EXPECT_EQ(send("~!A\r\n"), "DRAM:62\rFLASH:60\r");

    send("~DYE:BIG.PCX,B,X,70000,," + std::string(70000, 'x'));
    EXPECT_EQ(state.files.size(), 2u) << "a file larger than the drive's free room is refused";
    EXPECT_EQ(send("CLS\r\n"), "") << "the refused file's bytes were consumed";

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
    const std::string bits("\r\n\x1b!S\0\xff", 6);  // raw rows that look like commands
    const std::string first = "TEXT 10,20,\"3\",90,1,2,0,\"ABC\"\r\nBITMAP 100,200,2,3,1," + bits;
    send("SIZE 400 dot,240 dot\r\n" + first + "PRINT 1,2\r\n");
    EXPECT_EQ(out.reply, "") << "the image rows are not a status request";
    ASSERT_EQ(out.labels.size(), 1u);
    EXPECT_EQ(out.labels[0], "SIZE 400 dot,240 dot\r\n" + first + "PRINT 1,2\r\n");

    send("PRINT 3\r\n");  // prints the same label again
    ASSERT_EQ(out.labels.size(), 1u);
    EXPECT_EQ(out.labels[0], "SIZE 400 dot,240 dot\r\n" + first + "PRINT 3\r\n");
    send("BOX 1,1,5,5,1\r\nPRINT 1\r\n");  // a new element starts a new label
    ASSERT_EQ(out.labels.size(), 1u);
    EXPECT_EQ(out.labels[0], "SIZE 400 dot,240 dot\r\nBOX 1,1,5,5,1\r\nPRINT 1\r\n");
    EXPECT_EQ(state.jobs, 3);
    EXPECT_EQ(state.labelsPrinted, 2 + 3 + 1);

    state.paperOut = true;
    send("PRINT 1\r\n");
    EXPECT_TRUE(out.labels.empty()) << "nothing prints without paper";
    EXPECT_EQ(state.jobs, 3);
}

TEST_F(VextAnswerer, CommandsCutAnywhereGiveWhatTheyGiveWhole) {
    const std::string stream = std::string("SIZE 40 dot,24 dot\r\nBITMAP 0,0,1,2,1,\x0d\x0a") +
                               "~DYE:A.PCX,B,X,3,,\x1b!S" + "\x1b!S\r\n" +
                               "~WN00@eep,r,0x0f,0,15~\r\nPRINT 1\r\n~!F\r\n";
    State whole;
    Output wholeOut;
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
    EXPECT_EQ(reply,
              "\x02@@@@\x03"
              "000066"
              "A.PCX\r\x1a");
    ASSERT_EQ(state.files.size(), 1u);
    EXPECT_EQ(state.files[0].bytes, "\x1b!S");
    EXPECT_EQ(state.jobs, 1);
}

}  // namespace
