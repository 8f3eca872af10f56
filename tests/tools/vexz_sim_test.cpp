// The VEXZ answerer of the simulator, asked through the library: what the
// library decodes is what the simulator's state says, and what the library
// changes is read back changed.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "LabelPrinterSDK.h"
#include "tools/SimFixture.h"

namespace {

using lpsdk_sim::Faults;
using lpsdk_sim::State;
using lpsdk_test::SimPrinter;

// The picture both storage tests download; the build passes its directory in as a string macro.
const std::string kImage = std::string(LPSDK_TEST_DATA_DIR) + "/printer/pattern_10x3.png";

// Sends raw bytes past the library's own command builders. WritePort takes the length by pointer,
// so it gets a local copy; whatever is left there is dropped and callers judge by the return code
// alone.
int write(void* handle, const std::string& bytes) {
    int length = static_cast<int>(bytes.size());
    return WritePort(handle, bytes.data(), &length);
}

// Fills the record with 0x55 before the call, so a flag the library leaves unwritten reads
// 0x55555555 and matches neither 0 nor 1. The size has to be set after the fill, which would
// otherwise overwrite it.
PrinterStatus status(void* handle, int* code) {
    PrinterStatus s;
    std::memset(&s, 0x55, sizeof s);
    s.size = sizeof s;
    *code = GetPrinterStatus(handle, &s);
    return s;
}

// Puts one condition at a time into the simulator's state, then asks for the status over the
// connection and compares all flags.
TEST(VexzSim, StatusFlagsAreTheSimulatorsState) {
    SimPrinter sim("vexz", LANGUAGE_VEXZ, 1);
    ASSERT_NE(sim.handle, nullptr);
    struct Case {
        const char* name;
        std::function<void(State&)> set;
        int32_t PrinterStatus::*flag;  // the one flag raised, or null for none
    };
    const Case cases[] = {
        {"none", [](State&) {}, nullptr},
        {"paper out", [](State& s) { s.paperOut = true; }, &PrinterStatus::is_paper_out},
        {"head open", [](State& s) { s.headOpen = true; }, &PrinterStatus::is_head_opened},
        {"ribbon out", [](State& s) { s.ribbonOut = true; }, &PrinterStatus::is_ribbon_out},
        {"paused", [](State& s) { s.paused = true; }, &PrinterStatus::is_paused},
        {"head too hot", [](State& s) { s.headTooHot = true; }, &PrinterStatus::is_head_too_hot},
        {"buffer full", [](State& s) { s.bufferFull = true; },
         &PrinterStatus::is_receive_buffer_full},
    };
    // Pointers to the six flags under test. They are compared with the case's own pointer below,
    // so a new flag needs an entry here as well as a case.
    const int32_t PrinterStatus::*all[] = {
        &PrinterStatus::is_paper_out,    &PrinterStatus::is_head_opened,
        &PrinterStatus::is_ribbon_out,   &PrinterStatus::is_paused,
        &PrinterStatus::is_head_too_hot, &PrinterStatus::is_receive_buffer_full};
    for (const Case& c : cases) {
        // Each case starts from a default State; without the reset, the paper-out of the second
        // case would still be raised in the third. The lambda returns 0 only because locked()
        // hands its result back.
        sim.locked([&](State& s, Faults&) {
            s = State();
            c.set(s);
            return 0;
        });
        int code = -1;
        PrinterStatus st = status(sim.handle, &code);
        ASSERT_EQ(code, 0) << c.name;
        // Checks the raised flag and the five others: for "paused", is_paused must be 1 and the
        // rest 0. A flag decoded from the wrong place therefore fails twice, once as missing and
        // once as extra.
        for (auto flag : all) EXPECT_EQ(st.*flag, flag == c.flag ? 1 : 0) << c.name;
        // Ready is expected only when no flag is raised, so each of the six conditions alone must
        // clear it.
        EXPECT_EQ(st.is_ready_to_print, c.flag ? 0 : 1) << c.name;
    }
}

TEST(VexzSim, InformationIsTheSimulatorsIdentity) {
    SimPrinter sim("vexz", LANGUAGE_VEXZ, 2);
    // The identity is set here, so the expected strings below do not depend on the simulator's
    // defaults.
    sim.locked([](State& s, Faults&) {
        s.name = "BENCH-7";
        s.firmware = "V9.9.1";
        s.serial = "XS12345";
        return 0;
    });
    // The number is the kind of information asked of GetPrinterInfo: 1 for the name, 2 for the
    // firmware, 3 for the serial number.
    const std::pair<int, const char*> expected[] = {{1, "BENCH-7"}, {2, "V9.9.1"}, {3, "XS12345"}};
    for (const auto& e : expected) {
        // Cleared for each kind, so an answer left from the previous one cannot pass for this one.
        char buffer[260] = {0};
        ASSERT_EQ(GetPrinterInfo(sim.handle, e.first, buffer), 0) << e.first;
        EXPECT_STREQ(buffer, e.second) << e.first;
    }
}

// Compares field by field instead of by memcmp, so a failure names the step and the field. The
// leading member, given as 0 in the initialisers below, is not compared.
void expectParams(const PrintParams& p, const PrintParams& want, const char* what) {
// Pairs a field's name as text with its member pointer, so that the two cannot drift apart.
#define LPSDK_FIELD(f) \
    { #f, &PrintParams::f }
    const std::pair<const char*, int32_t PrintParams::*> fields[] = {
        LPSDK_FIELD(printSpeed),     LPSDK_FIELD(printDensity),     LPSDK_FIELD(paperMode),
        LPSDK_FIELD(resolution),     LPSDK_FIELD(sensorMode),       LPSDK_FIELD(labelLength),
        LPSDK_FIELD(tearOffset),     LPSDK_FIELD(printMode),        LPSDK_FIELD(printMethod),
        LPSDK_FIELD(verticalOffset), LPSDK_FIELD(horizontalOffset), LPSDK_FIELD(printDirection)};
#undef LPSDK_FIELD
    for (const auto& f : fields) EXPECT_EQ(p.*f.second, want.*f.second) << what << ": " << f.first;
}

// Walks the setters one after another on one printer. The expected record is carried along, so
// every step also proves that the settings made before it are still in place.
TEST(VexzSim, SettingsChangedThroughTheLibraryReadBackChanged) {
    SimPrinter sim("vexz", LANGUAGE_VEXZ, 3);
    // A printer that was never set: 4 in/s, density 10, gap media, 203 dpi,
    // 480 dots, tear-off, direct thermal, no offsets, normal direction.
    PrintParams want{0,
                     4,
                     10,
                     PAPER_MODE_GAP,
                     203,
                     SENSOR_MODE_GAP,
                     480,
                     0,
                     PRINT_MODE_TEAR_OFF,
                     PRINT_METHOD_DIRECT_THERMAL,
                     0,
                     0,
                     PRINT_DIRECTION_NORMAL};
    PrintParams got{};
    ASSERT_EQ(GetPrintParams(sim.handle, &got), 0);
    expectParams(got, want, "defaults");

    // One step: the library call, and the effect it must have on the expected record.
    struct Case {
        const char* what;
        std::function<int(void*)> set;
        std::function<void(PrintParams&)> change;
    };
    // The order matters, since each step builds on the one before: "continuous" must bring the
    // sensor back from black mark, and "cutter" must replace peel-off.
    const Case cases[] = {
        {"speed", [](void* h) { return SetPrintSpeed(h, 6); },
         [](PrintParams& p) { p.printSpeed = 6; }},
        {"density", [](void* h) { return SetPrintDensity(h, 22); },
         [](PrintParams& p) { p.printDensity = 22; }},
        {"black mark", [](void* h) { return SetPaperMode(h, PAPER_MODE_BLACK_MARK); },
         [](PrintParams& p) {
             // Setting the paper mode also moves the sensor mode, though no call names the sensor.
             p.paperMode = PAPER_MODE_BLACK_MARK;
             p.sensorMode = SENSOR_MODE_BLACK_MARK;
         }},
        {"continuous", [](void* h) { return SetPaperMode(h, PAPER_MODE_CONTINUOUS); },
         [](PrintParams& p) {
             // Continuous paper reads back with the gap sensor, not with the black mark sensor of
             // the previous step.
             p.paperMode = PAPER_MODE_CONTINUOUS;
             p.sensorMode = SENSOR_MODE_GAP;
         }},
        {"tear offset", [](void* h) { return SetTearOffset(h, -10); },
         [](PrintParams& p) { p.tearOffset = -10; }},
        {"peel-off", [](void* h) { return SetPrintMode(h, PRINT_MODE_PEEL_OFF, 0); },
         [](PrintParams& p) { p.printMode = PRINT_MODE_PEEL_OFF; }},
        {"cutter", [](void* h) { return SetPrintMode(h, PRINT_MODE_CUTTER, 0); },
         [](PrintParams& p) { p.printMode = PRINT_MODE_CUTTER; }},
        {"thermal transfer",
         [](void* h) { return SetPrintMethod(h, PRINT_METHOD_THERMAL_TRANSFER); },
         [](PrintParams& p) { p.printMethod = PRINT_METHOD_THERMAL_TRANSFER; }},
        {"offsets", [](void* h) { return SetLabelOffset(h, 15, -20); },
         [](PrintParams& p) {
             // SetLabelOffset takes the horizontal offset first. The two values differ in size and
             // sign, so a swap shows.
             p.horizontalOffset = 15;
             p.verticalOffset = -20;
         }},
        {"inverted", [](void* h) { return SetPrintDirection(h, PRINT_DIRECTION_INVERTED); },
         [](PrintParams& p) { p.printDirection = PRINT_DIRECTION_INVERTED; }},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.set(sim.handle), 0) << c.what;
        // Changes only this step's fields; the speed of 6 from the first step is still expected at
        // the last one.
        c.change(want);
        ASSERT_EQ(GetPrintParams(sim.handle, &got), 0) << c.what;
        expectParams(got, want, c.what);
    }

    // The whole record at once, and the settings outlive the connection.
    PrintParams all{0,
                    10,
                    5,
                    PAPER_MODE_GAP,
                    0,
                    0,
                    0,
                    7,
                    PRINT_MODE_REWIND,
                    PRINT_METHOD_DIRECT_THERMAL,
                    12,
                    -30,
                    PRINT_DIRECTION_NORMAL};
    ASSERT_EQ(SetPrintParams(sim.handle, &all), 0);
    // Connects anew, so what is read next comes from the printer and not from anything kept with
    // the old connection. The calls after it use sim.handle again, not a saved copy.
    ASSERT_EQ(sim.connect(), 0);
    // The record was sent with 0 for resolution and label length, yet 203 and 480 are expected: a
    // zero there does not replace the value in force.
    want = PrintParams{0,
                       10,
                       5,
                       PAPER_MODE_GAP,
                       203,
                       SENSOR_MODE_GAP,
                       480,
                       7,
                       PRINT_MODE_REWIND,
                       PRINT_METHOD_DIRECT_THERMAL,
                       12,
                       -30,
                       PRINT_DIRECTION_NORMAL};
    ASSERT_EQ(GetPrintParams(sim.handle, &got), 0);
    expectParams(got, want, "record");
}

// The name list of one kind, as the library delivers it ("A@B@").
std::string names(int (*list)(void*, char*, int*, int*), void* handle, int* code) {
    // Zeroed, so a list call that writes nothing yields an empty string. The length goes in as the
    // buffer's capacity; the count is required by the signature but not handed on.
    char buffer[4096] = {0};
    int length = sizeof buffer;
    int count = 0;
    *code = list(handle, buffer, &length, &count);
    return buffer;
}

// Follows four files, two pictures, a font and a format, through listing, reading, memory
// accounting and deletion, on both the R: and the E: drive.
TEST(VexzSim, StoredFilesAreListedReadCountedAndDeleted) {
    SimPrinter sim("vexz", LANGUAGE_VEXZ, 4);
    void* h = sim.handle;
    int first = 0, second = 0;
    ASSERT_EQ(GetRemainingMemory(h, &first, &second), 0);
    // Nothing is stored yet, so the two free amounts together must make up the whole memory.
    const long total = sim.locked([](State& s, Faults&) { return s.memoryTotal; });
    EXPECT_EQ(first + second, total);

    ASSERT_EQ(DownloadImageFile(h, kImage.c_str(), "R:LOGO.GRF"), 0);
    ASSERT_EQ(DownloadImageFile(h, kImage.c_str(), "E:PIC.BMP"), 0);
    // The 4 is the number of data bytes after the last comma, here "TTF!". The type letter T is
    // what makes the file appear as E:SANS.TTF in the font list.
    ASSERT_EQ(write(h, "~DYE:SANS,b,T,4,,TTF!"), 0);
    ASSERT_EQ(write(h, "^XA^DFR:SHIP.VXZ^FS^FO10,10^A0N,30,30^FN1^FS^XZ\r\n"), 0);
    // A successful write does not say that the simulator has worked through the bytes, so the test
    // waits for all four files before it asks for lists.
    ASSERT_TRUE(sim.server().waitFor([](const State& s) { return s.files.size() == 4; }, 10000));

    int code = -1;
    EXPECT_EQ(names(GetImageFileNameList, h, &code), "R:LOGO.GRF@E:PIC.BMP@");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(names(GetFontFileNameList, h, &code), "E:SANS.TTF@");
    EXPECT_EQ(code, 0);
    // Formats are listed without their extension, and the content is asked for below by the same
    // short name.
    EXPECT_EQ(names(GetFormatFileNameList, h, &code), "R:SHIP@");
    EXPECT_EQ(code, 0);

    char content[512] = {0};
    int length = sizeof content;
    ASSERT_EQ(GetFormatFileContent(h, const_cast<char*>("R:SHIP"), content, &length), 0);
    // The length is the capacity on the way in and the byte count on the way out. The CR LF sent
    // after ^XZ is not part of the stored format.
    EXPECT_EQ(std::string(content, length), "^XA^DFR:SHIP.VXZ^FS^FO10,10^A0N,30,30^FN1^FS^XZ");

    const long used = sim.locked([](State& s, Faults&) { return s.memoryUsed(); });
    EXPECT_GT(used, 0);
    ASSERT_EQ(GetRemainingMemory(h, &first, &second), 0);
    // Taken from the simulator's own count of used bytes, so the test needs no knowledge of how
    // large each file is.
    EXPECT_EQ(first + second, total - used);

    ASSERT_EQ(DeletePrinterFile(h, const_cast<char*>("R:LOGO.GRF")), 0);
    EXPECT_EQ(names(GetImageFileNameList, h, &code), "E:PIC.BMP@");
    // Only E: is emptied: the picture and the font go, while the format on R: must survive.
    ASSERT_EQ(FormatPrinterFlash(h), 0);  // the E: drive
    EXPECT_EQ(names(GetImageFileNameList, h, &code), "");
    EXPECT_EQ(names(GetFontFileNameList, h, &code), "");
    EXPECT_EQ(names(GetFormatFileNameList, h, &code), "R:SHIP@");
}

TEST(VexzSim, ALabelIsOneJobWithItsStreamAndCopies) {
    SimPrinter sim("vexz", LANGUAGE_VEXZ, 5);
    void* h = sim.handle;
    // A label cancelled before its end prints nothing.
    ASSERT_EQ(write(h, "^XA^FO1,1^GB5,5,1^FS~JA^XZ\r\n"), 0);
    ASSERT_EQ(SetLabelSize(h, 400, 240), 0);
    ASSERT_EQ(PrintText(h, 30, 40, "0", "Hi", ROTATED_0, 20, 30, 0), 0);
    ASSERT_EQ(PrintBarcode1D(h, 10, 80, BARCODE_CODE128, ROTATED_0, "ABC", 50, 1, 2, 5), 0);
    // Three copies of one label make one job with a printed count of 3, not three jobs.
    ASSERT_EQ(PrintLabel(h, 1, 3), 0);
    // A settings format in between prints nothing.
    ASSERT_EQ(SetPrintSpeed(h, 5), 0);
    ASSERT_EQ(SetLabelSize(h, 200, 100), 0);
    ASSERT_EQ(PrintRectangle(h, 5, 5, 190, 90, 2), 0);
    ASSERT_EQ(PrintLabel(h, 1, 1), 0);

    // The size is asserted before the indexing, which needs both jobs. The first has number 1, so
    // the cancelled label has not used up a number.
    std::vector<lpsdk_sim::Job> jobs = sim.jobs(2);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].number, 1);
    EXPECT_EQ(jobs[0].language, LANGUAGE_VEXZ);
    EXPECT_EQ(jobs[0].printed, 3);
    // rfind with position 0 can match only at the very start, which makes it a prefix test.
    EXPECT_EQ(jobs[0].stream.rfind("^XA^PW400^LL240", 0), 0u) << jobs[0].stream;
    EXPECT_NE(jobs[0].stream.find("^FDHi^FS"), std::string::npos) << jobs[0].stream;
    EXPECT_NE(jobs[0].stream.find("^FDABC^FS"), std::string::npos) << jobs[0].stream;
    EXPECT_EQ(jobs[0].stream.substr(jobs[0].stream.size() - 3), "^XZ");
    EXPECT_EQ(jobs[1].number, 2);
    // The speed command went out in a format of its own and must not leak into the next label's
    // stream.
    EXPECT_EQ(jobs[1].stream.find("^PR"), std::string::npos) << jobs[1].stream;
    EXPECT_NE(jobs[1].stream.find("^GB190,90,2"), std::string::npos) << jobs[1].stream;
    sim.locked([](State& s, Faults&) {
        EXPECT_EQ(s.jobs, 2);
        // 3 copies of the first label plus 1 of the second; the cancelled label and the settings
        // format add nothing.
        EXPECT_EQ(s.labelsPrinted, 4);
        return 0;
    });
}

// A job's stream must stand on its own: references to stored files are replaced by what they refer
// to, so it can be read without the printer's memory.
TEST(VexzSim, RecalledFormatsAndGraphicsArriveInTheJobStream) {
    SimPrinter sim("vexz", LANGUAGE_VEXZ, 6);
    void* h = sim.handle;
    ASSERT_EQ(DownloadImageFile(h, kImage.c_str(), "R:LOGO.GRF"), 0);
    ASSERT_EQ(write(h, "^XA^DFR:SHIP.VXZ^FS^FO10,10^A0N,30,30^FN1^FS^FO10,60^FN2^FS^XZ\r\n"), 0);
    ASSERT_EQ(SetLabelSize(h, 400, 240), 0);
    ASSERT_EQ(PrintStoredImage(h, 50, 50, "R:LOGO.GRF"), 0);
    ASSERT_EQ(PrintLabel(h, 1, 1), 0);
    ASSERT_EQ(write(h, "^XA^XFR:SHIP.VXZ^FS^FN1^FDBOX 7^FS^FN2^FDFRAGILE^FS^PQ1,,1^XZ\r\n"), 0);

    std::vector<lpsdk_sim::Job> jobs = sim.jobs(2);
    ASSERT_EQ(jobs.size(), 2u);
    const std::string& graphic = jobs[0].stream;
    EXPECT_EQ(graphic.find("^XG"), std::string::npos) << graphic;
    // The recalled picture appears as inline graphic data at the position given to
    // PrintStoredImage.
    EXPECT_NE(graphic.find("^FO50,50^GFA,"), std::string::npos) << graphic;
    const std::string& recalled = jobs[1].stream;
    EXPECT_EQ(recalled.find("^XF"), std::string::npos) << recalled;
    // The ^FN1 placeholder gives way to the field data sent with the recall, while position and
    // font come from the stored format.
    EXPECT_NE(recalled.find("^FO10,10^A0N,30,30^FDBOX 7^FS"), std::string::npos) << recalled;
    EXPECT_NE(recalled.find("^FO10,60^FDFRAGILE^FS"), std::string::npos) << recalled;
}

// Every command fed at once and one byte at a time gives the same replies,
// jobs and state.
TEST(VexzSim, CommandsSplitAnywhereAreTakenWhole) {
    // Chosen for awkward boundaries. The ~DY data is counted, not delimited: its 5 bytes are ^, ~,
    // CR, LF and X, so command characters inside must not start a command. The ~DG graphic has 6
    // bytes at 2 per row, hence three rows, two of them in shorthand. The last two streams end
    // without any terminator.
    const std::string streams[] = {
        "~HS\r\n",
        "~WN00@eep,r,0x0f,0,15~\r\n~WN00@eep,r,0x01,8,15~\r\n",
        "~WN00@ini,r,PrinterName~\r\n~WN01@version~\r\n",
        "^XA^PR8^XZ\r\n~SD25\r\n~TA-012^XA^MMP^MTT^XZ\r\n~WN00@eep,r,0x1C,4,7~\r\n",
        "~DGR:A.GRF,6,2,FFFF\r\n,\r\n:\r\n^XA^HW*:*.*^XZ\r\n",
        "~DYE:F,b,T,5,,^~\r\nX^XA^HWE:*.*^XZ\r\n",
        "^XA^PW100^LL50^FO1,1^FH_^FDa_5Eb^FS^PQ2,,3^XZ\r\n~wn25@printpcs,r",
        "~wn25@printpcs,s,a^XA^FO0,0^GB5,5,1^FS^XZ~wn25@printpcs,r",
    };
    for (const std::string& stream : streams) {
        // Two new simulators with separate states for every stream, so nothing carries over
        // between streams or between the two ways of feeding.
        auto sim = lpsdk_sim::makeLanguageSim("vexz");
        auto bytewise = lpsdk_sim::makeLanguageSim("vexz");
        State wholeState, byteState;
        lpsdk_sim::Output whole, pieces;
        sim->receive(stream.data(), stream.size(), wholeState, whole);
        for (char c : stream) {
            // A fresh output per byte, appended in order, so the joined pieces can be compared
            // directly with the single output.
            lpsdk_sim::Output one;
            bytewise->receive(&c, 1, byteState, one);
            pieces.reply += one.reply;
            pieces.labels.insert(pieces.labels.end(), one.labels.begin(), one.labels.end());
        }
        // Guards against an empty comparison: two simulators that both ignore a stream would agree
        // on everything. At least one reply, label, file or setting is required.
        EXPECT_FALSE(whole.reply.empty() && whole.labels.empty() && wholeState.files.empty() &&
                     wholeState.settings.empty())
            << "nothing happened for " << stream;
        EXPECT_EQ(pieces.reply, whole.reply) << stream;
        EXPECT_EQ(pieces.labels, whole.labels) << stream;
        EXPECT_EQ(byteState.labelsPrinted, wholeState.labelsPrinted) << stream;
        // Files are compared by number, settings by content.
        EXPECT_EQ(byteState.files.size(), wholeState.files.size()) << stream;
        EXPECT_EQ(byteState.settings, wholeState.settings) << stream;
    }
}

}  // namespace
