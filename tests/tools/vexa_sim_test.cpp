// The VEXA answerer on its own: bytes in, replies, state and printed labels out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LanguageSim.h"
#include "SimOverTcp.h"

// These are string literals rather than characters, so the compiler joins them with their
// neighbours. Keep the break after them: escapes are resolved before literals are joined, so SOH
// "D" is two bytes, while "\x01D" would be the single byte 0x1D.
#define SOH "\x01"
#define STX "\x02"

namespace {

using lpsdk_sim::Output;
using lpsdk_sim::State;
using lpsdk_sim::StoredFile;

// Feeds raw bytes straight into one answerer, with no socket and no library between. The state
// lasts for the whole test unless a test resets it, so settings, stored files and counters build
// up from one send to the next, as they would in a printer.
class VexaAnswerer : public ::testing::Test {
  protected:
    std::unique_ptr<lpsdk_sim::LanguageSim> sim = lpsdk_sim::makeLanguageSim("vexa");
    State state;
    Output out;
    // Starts from an empty Output each time, so the replies, events and labels checked after a
    // call come from that call alone. A command may still be spread over several calls, because
    // the same answerer receives them all.
    std::string send(const std::string& bytes) {
        out = Output();
        sim->receive(bytes.data(), bytes.size(), state, out);
        return out.reply;
    }
};

// A 1-bit PCX file of 2 rows of 2 bytes whose coded rows are the bytes
// STX 'H' CR LF, the very bytes that follow a stored image.
std::string pcxFile() {
    // With the header fields below, 2 rows of 2 bytes in 1 plane make 4 bytes of image data. The
    // whole file is 128 + 4 = 132 bytes, a size the free-memory figures further down depend on.
    std::string header(128, '\0');
    header[0] = 0x0A;
    header[3] = 1;   // bits per pixel
    header[10] = 1;  // last row 1
    header[65] = 1;  // planes
    header[66] = 2;  // bytes per row
    return header + STX "H\r\n";
}

// The size must be at least 6, since bytes 0 to 5 are overwritten. The filler is LF, so the body
// is full of bytes that could pass for line ends.
std::string bmpFile(std::size_t size) {
    std::string file(size, '\x0a');
    file[0] = 'B';
    file[1] = 'M';
    // Writes the file size into bytes 2 to 5, lowest byte first: 1000 is 0x3E8, which gives E8 03
    // 00 00. The field has to match the real length, as it tells a reader where the image stops.
    for (int i = 0; i < 4; ++i) file[2 + i] = static_cast<char>((size >> (8 * i)) & 0xff);
    return file;
}

// The expected replies carry an explicit length of 4 because they contain zero bytes, at which a
// plain C string would end. The ready case has a null flag and leaves the state at its defaults.
TEST_F(VexaAnswerer, StatusSetsTheBitsOfEachFlag) {
    const struct {
        const char* what;
        bool State::*flag;
        std::string reply;
    } cases[] = {
        {"ready", nullptr, std::string("\0\0\r\n", 4)},
        {"paper out", &State::paperOut, std::string("\x40\0\r\n", 4)},
        {"ribbon out", &State::ribbonOut, std::string("\x20\0\r\n", 4)},
        {"paused", &State::paused, std::string("\x04\0\r\n", 4)},
        {"head too hot", &State::headTooHot, std::string("\0\x20\r\n", 4)},
        {"head open", &State::headOpen, std::string("\0\x08\r\n", 4)},
    };
    for (const auto& c : cases) {
        state = State();
        if (c.flag) state.*c.flag = true;
        EXPECT_EQ(send(SOH "H\r\n"), c.reply) << c.what;
    }
}

// The four digits after j2 or j4 are a mask and a value, both hexadecimal, and bits outside the
// mask stay. So 4040 followed by 3010 gives 0x40 | 0x10 = 0x50, and b0b0 followed by 8000 clears
// only 0x80 and leaves 0x30. Speed and heat are label mode commands, hence the L before them and
// the X that leaves without printing. The last case sets a speed first to show that KrEEP clears
// it.
TEST_F(VexaAnswerer, SystemCommandsChangeTheSettings) {
    const struct {
        const char* commands;
        const char* key;
        const char* value;
    } cases[] = {
        {STX "L\r\nPD\r\nX\r\n", "speed", "2"},
        {STX "L\r\nPT\r\nX\r\n", "speed", "10"},
        {STX "L\r\nH30\r\nX\r\n", "heat", "30"},
        {STX "j48080\r\n" STX "j24040\r\n", "j4", "0x80"},
        {STX "j24040\r\n" STX "j23010\r\n", "j2", "0x50"},
        {STX "j2b0b0\r\n" STX "j28000\r\n", "j2", "0x30"},
        {STX "e\r\n", "sensor", "gap"},
        {STX "r\r\n", "sensor", "black mark"},
        {STX "u1\r\n", "direction", "inverted"},
        {STX "N\r\n" STX "f012\r\n", "stop position", "12"},
        {STX "Kw0400\r\n" STX "c0240\r\n", "label length", "240"},
        {STX "L\r\nPD\r\nX\r\n" STX "KrEEP\r\n", "speed", ""},
    };
    for (const auto& c : cases) {
        // A fresh state per case keeps a value set by an earlier row from satisfying a later one.
        // The answerer itself is carried over.
        state = State();
        EXPECT_EQ(send(c.commands), "") << c.commands;
        EXPECT_EQ(state.setting(c.key), c.value) << c.commands;
    }
}

TEST_F(VexaAnswerer, ASettingIsLoggedWhenItChanges) {
    send(STX "Kw0400\r\n" STX "c0240\r\n");
    EXPECT_EQ(out.events,
              (std::vector<std::string>{"setting label width 400", "setting label length 240"}));
    send(STX "Kw0400\r\n" STX "c0240\r\n");
    EXPECT_TRUE(out.events.empty()) << "every label repeats its size";
}

TEST_F(VexaAnswerer, AnswersIdentityRequestsFromTheState) {
    state.name = "BENCH 1";
    state.firmware = "FW 2.5";
    state.serial = "S-77";
    EXPECT_EQ(send("~WN00@ini,r,PrinterName\r\n"), "BENCH 1\r\n");
    EXPECT_EQ(send("\x1dI\x99\r\n"), "BENCH 1(FW 2.5)\r\n");
    EXPECT_EQ(send(STX "v\r\n"), "FW 2.5\r\n");
    EXPECT_EQ(send(STX "#Y\r\n"), "S-77\r\n");
}

// Follows two files, one per module, through storing, listing, refusal and deletion. The steps
// build on each other, so their order matters.
TEST_F(VexaAnswerer, StoresListsMeasuresAndDeletesImages) {
    state.memoryTotal = 20000;  // 10000 bytes in each module
    const std::string bmp = bmpFile(1000);
    send(SOH "D\r\n" STX "IABLOGO\r" + bmp + STX "H\r\n" + SOH "D\r\n" STX "IBPMARK\r" + pcxFile() +
         STX "H\r\n");
    EXPECT_EQ(out.reply, "");
    ASSERT_EQ(state.files.size(), 2u);
    EXPECT_EQ(state.files[0].name, "A:LOGO");
    EXPECT_EQ(state.files[0].bytes, bmp);
    EXPECT_EQ(state.files[1].name, "B:MARK");
    EXPECT_EQ(state.files[1].bytes, pcxFile()) << "the header, not the next STX H, ends the file";

    // The free room is counted per module: 10000 - 1000 = 9000 for the BMP and 10000 - 132 = 9868
    // for the PCX.
    const std::string listing =
        "MODULE: RAM\r\nLOGO\r\nAVAILABLE BYTES IN MODULE: 9000\r\n"
        "MODULE: FLASH\r\nMARK\r\nAVAILABLE BYTES IN MODULE: 9868\r\n";
    EXPECT_EQ(send(STX "WG\r\n"), listing);
    EXPECT_EQ(send(STX "WF\r\n"),
              "MODULE: RAM\r\nAVAILABLE BYTES IN MODULE: 9000\r\n"
              "MODULE: FLASH\r\nAVAILABLE BYTES IN MODULE: 9868\r\n")
        << "fonts are listed apart from images";

    send(STX "IBBHUGE\r" + bmpFile(12000) + STX "H\r\n");
    EXPECT_EQ(state.files.size(), 2u) << "a file larger than the module's free room is refused";

    // Tries the types G, L and F in both modules. Only LOGO in module A matches, so MARK must
    // outlive all six commands.
    send(STX "xAGLOGO\r\n" STX "xBGLOGO\r\n" STX "xALLOGO\r\n" STX "xBLLOGO\r\n" STX
             "xAFLOGO\r\n" STX "xBFLOGO\r\n");
    ASSERT_EQ(state.files.size(), 1u);
    EXPECT_EQ(state.files[0].name, "B:MARK");
    send(STX "qB\r\n");
    EXPECT_TRUE(state.files.empty());
}

const std::string kLabelHead = SOH "D\r\n" STX "N\r\n" STX "Kw0400\r\n" STX "c0240\r\n" STX "L\r\n";
// An inline image of 16 dots by 2 rows whose rows hold CR LF and STX.
const std::string kImage =
    std::string("1Y1100102000100\r\x10\x00\x02\x00", 20) + "\r\n" STX "L" + "\r\n";

// The counters run through the whole test: 2 copies, then two single labels, make the 4 checked at
// the end. The cancelled label and the one sent with the head open add nothing.
TEST_F(VexaAnswerer, PrintsTheLabelBetweenLabelModeAndE) {
    const std::string body = "A2\r\n123400000400030Hi\r\n" + kImage + "Q0002\r\n";
    // JP000 and H come after the E that closes the label, so they must not show up in its recorded
    // stream. Q0002 makes this one job of two labels.
    send(kLabelHead + body + "E\r\n" STX "JP000\r\n" STX "H\r\n");
    EXPECT_EQ(out.reply, "");
    ASSERT_EQ(out.labels.size(), 1u);
    EXPECT_EQ(out.labels[0], kLabelHead + body + "E\r\n");
    EXPECT_EQ(out.printed, std::vector<long>{2});
    EXPECT_EQ(state.labelsPrinted, 2);
    EXPECT_EQ(state.jobs, 1);

    // A stored image the label places comes with it, as the command that stored it.
    send(STX "IBPMARK\r" + pcxFile() + STX "H\r\n" STX "L\r\n1Y1100002000020MARK\r\nE\r\n");
    ASSERT_EQ(out.labels.size(), 1u);
    // The image command goes between the D and N lines of the head, so the recorded stream defines
    // MARK before using it. The H that followed the upload is not part of it.
    EXPECT_EQ(out.labels[0], SOH "D\r\n" STX "IBPMARK\r" + pcxFile() +
                                 STX "N\r\n" STX "Kw0400\r\n" STX "c0240\r\n" STX
                                     "L\r\n1Y1100002000020MARK\r\nE\r\n");

    // A setting sent while a label is open leaves the label open.
    send(STX "L\r\n1X1100000050005b0390023000030003\r\n" STX "L\r\nPD\r\nX\r\nE\r\n");
    // The inner L and X vanish from the recorded stream, but PD stays, because it applies to the
    // label that was open.
    ASSERT_EQ(out.labels.size(), 1u);
    EXPECT_EQ(out.labels[0], kLabelHead + "1X1100000050005b0390023000030003\r\nPD\r\nE\r\n")
        << "a label without its own size takes the last one";
    EXPECT_EQ(state.setting("speed"), "2");

    send(STX "L\r\n1X1100000050005b0390023000030003\r\nX\r\nE\r\n");
    EXPECT_TRUE(out.labels.empty()) << "X leaves the label unprinted";

    state.headOpen = true;
    send(STX "L\r\nQ0001\r\nE\r\n");
    EXPECT_TRUE(out.labels.empty()) << "nothing prints with the head open";
    EXPECT_EQ(state.labelsPrinted, 4);
}

// SOH H is taken out of the middle of the text and answered at once, and the line goes on with the
// "i", so the field reads "Hi". The second send yields exactly one label, so the one refused for
// lack of paper was not held back to print later.
TEST_F(VexaAnswerer, StatusRequestActsInsideALine) {
    state.paperOut = true;
    send(STX "L\r\n123400000400030H" SOH "Hi\r\nE\r\n");
    EXPECT_EQ(out.reply, std::string("\x40\0\r\n", 4));
    EXPECT_TRUE(out.labels.empty());
    state.paperOut = false;
    send(STX "L\r\n123400000400030H" SOH "Hi\r\nE\r\n");
    ASSERT_EQ(out.labels.size(), 1u);
    EXPECT_NE(out.labels[0].find(STX "L\r\n123400000400030Hi\r\nE\r\n"), std::string::npos);
}

TEST_F(VexaAnswerer, ANewClientPrintsOnTheSizeThePrinterKeeps) {
    send(STX "Kw0400\r\n" STX "c0240\r\n");
    // Only the answerer is replaced. The size survives because it is kept in the state, not in the
    // object that parses the bytes.
    sim = lpsdk_sim::makeLanguageSim("vexa");  // the next client gets a fresh answerer
    send(STX "L\r\nQ0001\r\nE\r\n");
    ASSERT_EQ(out.labels.size(), 1u);
    EXPECT_EQ(out.labels[0], kLabelHead + "Q0001\r\nE\r\n");
}

// Runs one stream twice, whole and then byte by byte, each time with its own state, and compares
// the results. This puts a cut at every possible place, including inside image data and the
// three-byte identity request.
TEST_F(VexaAnswerer, CommandsCutAnywhereGiveWhatTheyGiveWhole) {
    const std::string stream = kLabelHead + kImage + "E\r\n" SOH "H\r\n" STX "IBPMARK\r" +
                               pcxFile() +
                               STX "H\r\n" STX
                                   "WG\r\n"
                                   "\x1dI\x99\r\n";
    State whole;
    Output wholeOut;
    lpsdk_sim::makeLanguageSim("vexa")->receive(stream.data(), stream.size(), whole, wholeOut);
    ASSERT_EQ(wholeOut.labels.size(), 1u);
    ASSERT_EQ(whole.files.size(), 1u);
    std::string reply;
    for (char c : stream) {
        send(std::string(1, c));
        reply += out.reply;
        // Output is emptied for each byte, so the label is visible only after the byte that
        // completes it. This check would pass if no label ever came; the count of labels printed
        // at the end rules that out.
        if (!out.labels.empty()) {
            EXPECT_EQ(out.labels[0], wholeOut.labels[0]);
        }
    }
    EXPECT_EQ(reply, wholeOut.reply);
    EXPECT_EQ(reply.substr(0, 4), std::string("\0\0\r\n", 4));
    ASSERT_EQ(state.files.size(), 1u);
    EXPECT_EQ(state.files[0].bytes, pcxFile());
    EXPECT_EQ(state.labelsPrinted, 1);
}

// ---- Through the library, against an in-process simulator ---------------------------

class VexaThroughSdk : public lpsdk_test::SimOverTcp {
  protected:
    VexaThroughSdk() : SimOverTcp("vexa", LANGUAGE_VEXA, 232) {}
};

TEST_F(VexaThroughSdk, StatusFlagsReachTheCaller) {
    expectStatusFlags({
        {"ready", nullptr, &PrinterStatus::is_ready_to_print},
        {"paper out", &State::paperOut, &PrinterStatus::is_paper_out},
        {"head open", &State::headOpen, &PrinterStatus::is_head_opened},
        {"ribbon out", &State::ribbonOut, &PrinterStatus::is_ribbon_out},
        {"paused", &State::paused, &PrinterStatus::is_paused},
        {"head too hot", &State::headTooHot, &PrinterStatus::is_head_too_hot},
    });
}

TEST_F(VexaThroughSdk, IdentityComesFromTheState) {
    expectIdentityFromState();
}

TEST_F(VexaThroughSdk, SettingsReachTheState) {
    ASSERT_EQ(SetPrintSpeed(h, 6), 0);
    ASSERT_EQ(SetPrintDensity(h, 20), 0);
    ASSERT_EQ(SetPaperMode(h, PAPER_MODE_CONTINUOUS), 0);
    ASSERT_EQ(SetPrintDirection(h, PRINT_DIRECTION_INVERTED), 0);
    ASSERT_EQ(SetPrintMode(h, PRINT_MODE_TEAR_OFF, 12), 0);
    // A query after the settings: the simulator has read them all by its reply.
    PrinterStatus status{};
    status.size = sizeof status;
    ASSERT_EQ(GetPrinterStatus(h, &status), 0);
    withState([](State& s) {
        EXPECT_EQ(s.setting("speed"), "6");
        EXPECT_EQ(s.setting("heat"), "20");
        EXPECT_EQ(s.setting("j4"), "0x80");
        // Two separate calls each contribute a bit to j2, 0x40 | 0x20 = 0x60. If the later call
        // overwrote the whole value, only one of them would be left.
        EXPECT_EQ(s.setting("j2"), "0x60");  // continuous media and tear-off
        EXPECT_EQ(s.setting("direction"), "inverted");
        EXPECT_EQ(s.setting("stop position"), "12");
    });
}

TEST_F(VexaThroughSdk, StoredImagesAreListedMeasuredAndDeleted) {
    withState([](State& s) { s.memoryTotal = 2 * 100000; });
    // The source is a PNG, but what arrives in the printer is a BMP, stored under its name without
    // the extension.
    ASSERT_EQ(DownloadImageFile(h, LPSDK_TEST_DATA_DIR "/printer/pattern_10x3.png", "B:LOGO.BMP"),
              0);
    EXPECT_EQ(list(GetImageFileNameList), "LOGO@");
    EXPECT_EQ(list(GetFontFileNameList), "");
    long size = 0;
    withState([&](State& s) {
        // A failed ASSERT here leaves only the lambda, not the test. The size would then stay 0
        // and the flash check below would fail as well.
        ASSERT_EQ(s.files.size(), 1u);
        EXPECT_EQ(s.files[0].name, "B:LOGO");
        EXPECT_EQ(s.files[0].bytes.substr(0, 2), "BM");
        size = static_cast<long>(s.files[0].bytes.size());
    });
    // The image went to module B, so only flash shrinks, by the exact size of the stored file. RAM
    // keeps its full half of the total.
    int flash = 0, ram = 0;
    ASSERT_EQ(GetRemainingMemory(h, &flash, &ram), 0);
    EXPECT_EQ(flash, 100000 - size);
    EXPECT_EQ(ram, 100000);

    ASSERT_EQ(DeletePrinterFile(h, const_cast<char*>("LOGO")), 0);
    EXPECT_EQ(list(GetImageFileNameList), "");
}

TEST_F(VexaThroughSdk, APrintedLabelIsOneJobWithItsWholeStream) {
    ASSERT_EQ(SetLabelSize(h, 400, 240), 0);
    ASSERT_EQ(PrintText(h, 30, 40, "2", "Hi", ROTATED_0, 3, 4, 0), 0);
    ASSERT_EQ(PrintLabel(h, 2, 1), 0);
    std::vector<lpsdk_sim::Job> got = jobs(1);
    ASSERT_EQ(got.size(), 1u);
    // The text position is written with the second coordinate first: 30, 40 becomes 0040 followed
    // by 0030. The 2 passed to PrintLabel comes out as Q0002, which gives one job with two labels.
    EXPECT_EQ(got[0].stream, kLabelHead + "A2\r\n123400000400030Hi\r\nQ0002\r\nE\r\n");
    EXPECT_EQ(labelsPrinted(), 2);
}

// Over a serial line the library reads the status and the firmware version
// without draining first, and takes the status in its line framing only.
TEST(VexaOverSerial, StatusIdentityAndListing) {
    lpsdk_sim::ServerOptions o;
    o.serial = true;
    lpsdk_sim::Server server(lpsdk_sim::makeLanguageSim("vexa"), o);
    server.start();
    // The state is set before the library connects, so the first query already sees it. The total
    // of 2 * 5000 is split evenly, and with no files stored both modules report 5000 free.
    server.locked([](State& s, lpsdk_sim::Faults&) {
        s.ribbonOut = true;
        s.name = "SERIAL A";
        s.firmware = "FW S";
        s.memoryTotal = 2 * 5000;
        return 0;
    });
    void* h = nullptr;
    ASSERT_EQ(
        ConnectPrinter(LPSDK_PORT_COM, (server.endpoint() + "|9600").c_str(), LANGUAGE_VEXA, &h),
        0);
    PrinterStatus status{};
    status.size = sizeof status;
    ASSERT_EQ(GetPrinterStatus(h, &status), 0);
    EXPECT_EQ(status.is_ribbon_out, 1);
    EXPECT_EQ(status.is_ready_to_print, 0);
    char text[260] = {0};
    ASSERT_EQ(GetPrinterInfo(h, 1, text), 0);
    EXPECT_STREQ(text, "SERIAL A");
    ASSERT_EQ(GetPrinterInfo(h, 2, text), 0);
    EXPECT_STREQ(text, "FW S");
    int flash = 0, ram = 0;
    ASSERT_EQ(GetRemainingMemory(h, &flash, &ram), 0);
    EXPECT_EQ(flash, 5000);
    EXPECT_EQ(ram, 5000);
    EXPECT_EQ(DisconnectPrinter(h), 0);
    server.stop();
}

}  // namespace
