// VEXC status, register settings, printer information, listings, memory, and
// the control and settings commands written at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "languages/vexc/VexcReplies.h"
#include "support/LogCapture.h"
#include "support/TestDevice.h"
#include "vexc_support.h"

using namespace ORLN;
using lpsdk_test::LogCapture;
using ORLN::log::SEV_ERROR;
using ORLN::log::SEV_WARNING;
using vexc_test::chars;
using vexc_test::codeOf;
using vexc_test::VexcPrinter;

namespace {

// The same fixture on a network port. The constructor is protected because the fixture is used
// through the classes that TEST_F derives from it.
class VexcNetPrinter : public VexcPrinter {
  protected:
    VexcNetPrinter() : VexcPrinter(LPSDK_PORT_NET) {}
};

// The caller states the record size before the call. The record starts zeroed, so a flag that
// reads 1 was set by the query and is no leftover of an earlier status.
PrinterStatus askStatus(PrinterQuery& query) {
    PrinterStatus status{};
    status.size = 56;
    query.getPrinterStatus(&status);
    return status;
}

TEST_F(VexcNetPrinter, StatusBytesSetTheirFlags) {
    // The two replies carry three set bits, 0x20 and 0x04 in the first and 0x40 in the second, and
    // three condition flags are expected from them. The other flags must stay 0, as must the ready
    // flag.
    connection.answer("\x24");
    connection.answer("\x40");
    PrinterStatus s = askStatus(query());
    // The status is asked in two requests of three bytes, which differ in the last byte: 2, then
    // 3.
    EXPECT_EQ(connection.written(), "\x10\x04\x02\x10\x04\x03");
    EXPECT_EQ(s.is_head_opened, 1);
    EXPECT_EQ(s.is_paper_out, 1);
    EXPECT_EQ(s.is_head_too_hot, 1);
    EXPECT_EQ(s.is_printer_busy, 0);
    EXPECT_EQ(s.has_other_error, 0);
    EXPECT_EQ(s.is_cutter_error, 0);
    EXPECT_EQ(s.is_ready_to_print, 0);

    connection.answer("\x08");  // busy only
    // A zero byte needs an explicit length. Written as a plain literal it would be an empty
    // string, which means no reply.
    connection.answer(std::string(1, '\0'));
    s = askStatus(query());
    EXPECT_EQ(s.is_printer_busy, 1);
    // Being busy is no error: the printer still counts as ready, unlike above, where paper out and
    // an open head cleared the flag.
    EXPECT_EQ(s.is_ready_to_print, 1);
}

// A status is accepted when both requests get exactly one byte. Silence gives code 3 and a reply
// of another length gives 17, and in neither case may the record report a ready printer.
TEST_F(VexcNetPrinter, StatusRepliesOfAnotherFormAreNeverAReadyPrinter) {
    struct Case {
        const char* what;
        std::string first, second;
        int code;
        const char* message;
    };
    const std::string zero(1, '\0');
    const Case cases[] = {
        {"no first reply", "", zero, 3,
         "CommandMethordVEXC::getPrinterStatus check status 02 error "},
        {"no second reply", zero, "", 3,
         "CommandMethordVEXC::getPrinterStatus check status 03 error "},
        {"two bytes", std::string("\0\0", 2), zero, 17, ""},
        {"second of two bytes", zero, "\x40\x40", 17, ""},
        {"text", "OK\r\n", zero, 17, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reply is chosen by the request, not by a queue, so the second reply cannot be taken
        // for the first when the first one is empty.
        connection.respondWith(
            [&](const std::string& w) { return w == "\x10\x04\x02" ? c.first : c.second; });
        LogCapture cap;
        PrinterStatus status{};
        status.size = 56;
        EXPECT_EQ(codeOf([&] { query().getPrinterStatus(&status); }), c.code);
        EXPECT_EQ(status.is_ready_to_print, 0);
        // An empty message marks the cases in which just the code is checked and not the log.
        if (c.message[0]) {
            EXPECT_TRUE(cap.has(SEV_ERROR, c.message)) << cap.dump();
        }
    }
}

TEST_F(VexcNetPrinter, PaperModeRepliesOfAnotherFormFailPrint) {
    edit().setLabelSize(100, 50);
    connection.answer(std::string("\x02\x02", 2));
    EXPECT_EQ(codeOf([&] { control().print(1, 1); }), 17);
    // The label of 100 by 50 is not sent after a reply of two bytes: without a known media, print
    // cannot choose the closing.
    EXPECT_EQ(connection.written(), vexc_test::kPaperModeQuestion);
}

// A setting is read by naming a register and the first and last bit wanted, for example 0x01 with
// bits 0 to 7. The reply is the value of those bits in hexadecimal, and the getter converts it to
// the unit or enum of the interface.
TEST_F(VexcPrinter, RegisterSettings) {
    struct Case {
        const char* what;
        const char* reply;  // the register value in hexadecimal
        std::function<int(PrinterQuery&)> get;
        const char* request;
        int expected;
    };
    // Speeds come in mm/s and are returned in inches per second: 0x7f is 127, and 127 / 25.4 = 5.
    // Resolution comes in dots per mm: 12 * 25.4 = 304.8 gives 304. Tear and vertical offsets use
    // the top bit as sign, so 0x85 is -5. The horizontal offset is a 16-bit two's complement
    // number with its sign turned round: 0xfffb is -5 and gives 5.
    const Case cases[] = {
        {"speed 127 mm/s", "7f", [](PrinterQuery& q) { return q.getPrintSpeed(); },
         "~WN00@eep,r,0x0f,0,15~\r\n", 5},
        {"speed 102 mm/s", "66", [](PrinterQuery& q) { return q.getPrintSpeed(); },
         "~WN00@eep,r,0x0f,0,15~\r\n", 4},
        {"resolution 8", "8", [](PrinterQuery& q) { return q.getResolution(); },
         "~WN00@eep,r,0x18,0,7~\r\n", 203},
        {"resolution 12", "c", [](PrinterQuery& q) { return q.getResolution(); },
         "~WN00@eep,r,0x18,0,7~\r\n", 304},
        {"tear offset 0x85", "85", [](PrinterQuery& q) { return q.getTearOffset(); },
         "~WN00@eep,r,0x01,0,7~\r\n", -5},
        {"tear offset 0x05", "05", [](PrinterQuery& q) { return q.getTearOffset(); },
         "~WN00@eep,r,0x01,0,7~\r\n", 5},
        {"vertical offset", "83", [](PrinterQuery& q) { return q.getPrintVerticalOffset(); },
         "~WN00@eep,r,0x01,8,15~\r\n", -3},
        {"horizontal offset 5", "5", [](PrinterQuery& q) { return q.getPrintHorizontalOffset(); },
         "~WN00@eep,r,0x0C,0,15~\r\n", -5},
        {"horizontal offset of -5", "fffb",
         [](PrinterQuery& q) { return q.getPrintHorizontalOffset(); }, "~WN00@eep,r,0x0C,0,15~\r\n",
         5},
        {"print mode 3", "3", [](PrinterQuery& q) { return static_cast<int>(q.getPrintMode()); },
         "~WN00@eep,r,0x1C,4,7~\r\n", PRINT_MODE_CUTTER},
        {"print mode 0", "0", [](PrinterQuery& q) { return static_cast<int>(q.getPrintMode()); },
         "~WN00@eep,r,0x1C,4,7~\r\n", PRINT_MODE_REWIND},
        {"sensor 0", "0", [](PrinterQuery& q) { return static_cast<int>(q.getSensorMode()); },
         "~WN00@eep,r,0x2B,0,2~\r\n", SENSOR_MODE_BLACK_MARK},
        {"method with ribbon", "1",
         [](PrinterQuery& q) { return static_cast<int>(q.getPrintMethod()); },
         "~WN00@eep,r,0x0D,0,1~\r\n", PRINT_METHOD_THERMAL_TRANSFER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connection.clearWritten();
        connection.answer(c.reply);
        EXPECT_EQ(c.get(query()), c.expected);
        // The request is compared as well as the value, since a wrong register or bit range would
        // go unnoticed with a scripted reply.
        EXPECT_EQ(connection.written(), c.request);
    }
    // No reply is scripted for the density, and the getter still returns 2. The settings record
    // below carries the same number.
    EXPECT_EQ(query().getPrintDensity(), 2);
}

// Bits 4 to 7 can hold values up to 15, so 4 is a well-formed reply. It has no print mode assigned
// and must fail rather than be cast to the enum.
TEST_F(VexcPrinter, PrintModeRegisterBeyondTheTableIsInvalidData) {
    connection.answer("4");
    EXPECT_EQ(codeOf([&] { query().getPrintMode(); }), 17);
}

// The direction is read from two bits, so 3 is the largest value that fits. The reply "4" is valid
// hexadecimal but needs a third bit.
TEST_F(VexcPrinter, RegisterRepliesThatAreNoValueAreInvalidData) {
    // Text, a sign, or a value wider than the bits asked for: no setting.
    for (const char* reply : {"zz", "hello world", "-1", "4"}) {
        SCOPED_TRACE(reply);
        connection.answer(reply);
        EXPECT_EQ(codeOf([&] { query().getPrintDirection(); }), 17);
    }
}

// The length takes two reads. The media bits of register 0x1C come first and select where the
// length is kept: 1 leads to register 0x1B and 0 to register 0x1E. The reply "100" is hexadecimal,
// so it means 256.
TEST_F(VexcPrinter, LabelLengthComesFromTheRegisterOfTheMedia) {
    connection.answer("1");
    connection.answer("3c0");
    EXPECT_EQ(query().getLabellength(), 0x3c0);
    EXPECT_EQ(connection.written(), "~WN00@eep,r,0x1C,0,2~\r\n~WN00@eep,r,0x1B,0,15~\r\n");
    connection.clearWritten();
    connection.answer("0");
    connection.answer("100");
    EXPECT_EQ(query().getLabellength(), 0x100);
    EXPECT_EQ(connection.written(), "~WN00@eep,r,0x1C,0,2~\r\n~WN00@eep,r,0x1E,0,15~\r\n");
}

TEST_F(VexcPrinter, PrinterInformationTexts) {
    char text[260];
    // The text ends at the first line end, so "rest" must not appear in the name.
    connection.answer("MODEL-4\r\nrest");
    query().getPrinterName(text);
    EXPECT_STREQ(text, "MODEL-4");
    EXPECT_EQ(connection.written(), "\x1D\x49\x43");

    connection.clearWritten();
    connection.answer("1.2.3");
    query().getFirmwareVersion(text);
    EXPECT_STREQ(text, "1.2.3");
    EXPECT_EQ(connection.written(), "\x1D\x99\x42\x45\x92\x9A\x35");

    connection.clearWritten();
    connection.answer(std::string(300, 'S'));  // longer than the 128-byte field
    query().getSerialNumber(text);
    // Of the 300 bytes, 127 are kept, which leaves room for the terminating zero in the 128-byte
    // field.
    EXPECT_EQ(std::string(text), std::string(127, 'S'));
    EXPECT_EQ(connection.written(), "\x1D\x49\x44");

    // No reply is queued for this call, which gives code 3. A null buffer is an argument error
    // instead and gives 2.
    EXPECT_EQ(codeOf([&] { query().getPrinterName(text); }), 3);  // no reply
    EXPECT_EQ(codeOf([&] { query().getPrinterName(nullptr); }), 2);
    query().getSDKVersion(text);
    EXPECT_STREQ(text, "V1.0");
}

// One call gathers the results of the single getters into a record, with the same conversions. The
// replies are chosen by request, so the test does not depend on the order in which the settings
// are read.
TEST_F(VexcPrinter, SettingsRecordCollectsEveryGetter) {
    // Register requests answer by register; the information requests by text.
    connection.respondWith([](const std::string& w) -> std::string {
        if (w == vexc_test::kPaperModeQuestion) return std::string(1, vexc_test::kGap);
        if (w == "~WN00@eep,r,0x0f,0,15~\r\n") return "98";  // 152 mm/s
        if (w == "~WN00@eep,r,0x18,0,7~\r\n") return "c";
        if (w == "~WN00@eep,r,0x2B,0,2~\r\n") return "1";
        if (w == "~WN00@eep,r,0x1C,0,2~\r\n") return "1";
        // The media value 1 returned for register 0x1C makes 0x1B the register that holds the
        // label length. Its value is hexadecimal, 0x258 or 600 dots.
        if (w == "~WN00@eep,r,0x1B,0,15~\r\n") return "258";
        if (w == "~WN00@eep,r,0x01,0,7~\r\n") return "85";
        if (w == "~WN00@eep,r,0x01,8,15~\r\n") return "02";
        if (w == "~WN00@eep,r,0x0C,0,15~\r\n") return "fffb";
        if (w == "~WN00@eep,r,0x1C,4,7~\r\n") return "2";
        if (w == "~WN00@eep,r,0x0D,0,1~\r\n") return "1";
        if (w == "~WN00@eep,r,0x48,0,1~\r\n") return "1";
        if (w == "\x1D\x49\x43") return "MODEL-4\r\n";
        if (w == "\x1D\x99\x42\x45\x92\x9A\x35") return "FW 2.1\r\n";
        if (w == "\x1D\x49\x44") return "SN0001\r\n";
        // Other requests get an empty reply, as from a silent printer.
        return "";
    });
    tagPrinterSetting setting{};
    setting.size = 696;
    query().getPrinterSetting(&setting);
    EXPECT_EQ(setting.printDensity, 2u);
    // 0x98 is 152 mm/s, and 152 / 25.4 is about 5.98. The expected 6 shows that the speed is
    // rounded and not cut to 5.
    EXPECT_EQ(setting.printSpeed, 6u);
    EXPECT_EQ(setting.paperMode, static_cast<uint32_t>(PAPER_MODE_GAP));
    EXPECT_EQ(setting.resolution, 304u);
    EXPECT_EQ(setting.sensorMode, static_cast<uint32_t>(SENSOR_MODE_GAP));
    EXPECT_EQ(setting.labelLength, 0x258u);
    EXPECT_EQ(setting.tearOffset, -5);
    EXPECT_EQ(setting.verticalOffset, 2);
    EXPECT_EQ(setting.horizontalOffset, 5);
    EXPECT_EQ(setting.printMode, static_cast<uint32_t>(PRINT_MODE_PEEL_OFF));
    EXPECT_EQ(setting.printMethod, static_cast<uint32_t>(PRINT_METHOD_THERMAL_TRANSFER));
    EXPECT_EQ(setting.printDirection, static_cast<uint32_t>(PRINT_DIRECTION_INVERTED));
    EXPECT_STREQ(setting.printerName, "MODEL-4");
    EXPECT_STREQ(setting.firmwareVersion, "FW 2.1");
    EXPECT_STREQ(setting.serialNumber, "SN0001");
    EXPECT_STREQ(setting.sdkVersion, "V1.0");
}

TEST_F(VexcPrinter, RemainingMemoryReadsFlashThenRam) {
    // The numbers arrive in quotes. A space after the opening quote is allowed, and the line end
    // after the closing one may be missing. Unlike the register values, they are decimal.
    connection.answer("\"1048576\"\r\n");
    connection.answer("\" 2048\"");
    unsigned flash = 0, ram = 0;
    query().getRemainingMemory(&flash, &ram);
    EXPECT_EQ(flash, 1048576u);
    EXPECT_EQ(ram, 2048u);
    EXPECT_EQ(connection.written(),
              "! U1 getvar \"memory.flash_free\"\r\n! U1 getvar \"memory.ram_free\"\r\n");
    struct Case {
        const char* reply;
    };
    // The refused replies are a number without quotes, an empty one, a negative one, one beyond
    // the 32-bit maximum of 4294967295, and one starting with a letter. A single reply is queued
    // per round, so code 17 comes from the flash value, the first of the two.
    for (const char* reply : {"1048576", "\"\"", "\"-5\"", "\"99999999999\"", "\"x12\""}) {
        SCOPED_TRACE(reply);
        connection.answer(reply);
        EXPECT_EQ(codeOf([&] { query().getRemainingMemory(&flash, &ram); }), 17);
    }
}

// ---- Directory listing -------------------------------------------------------------------

std::string listing(const std::vector<std::string>& entries) {
    // A listing is framed by a title line and a line with the free space. The parser must take
    // neither of them for a file.
    std::string reply = "Files in flash:\r\n";
    for (const std::string& e : entries) reply += e + "\r\n";
    return reply + " 1234567 Bytes Free\r\n";
}

// The three listing getters share one signature, so a pointer to member lets this helper run
// whichever the test names.
std::vector<std::string> names(PrinterQuery& query,
                               CommandErrorCode (PrinterQuery::*list)(tagFileName*, unsigned*,
                                                                      unsigned*)) {
    // The getter is not told how many records the array holds, so the array must have room for
    // kMaxListedNames of them.
    std::vector<tagFileName> records(PrinterQuery::kMaxListedNames);
    unsigned count = 0, bytes = 0;
    (query.*list)(records.data(), &count, &bytes);
    EXPECT_EQ(bytes, count * 260);
    std::vector<std::string> out;
    for (unsigned i = 0; i < count; ++i) out.push_back(records[i].fileName);
    return out;
}

TEST_F(VexcPrinter, DirectoryListingSplitsByKind) {
    // The extension decides the kind, and the size after the name and the spaces before it are
    // dropped. Each getter asks for the directory again, which is why the reply is queued before
    // every call.
    std::string reply = listing({"LOGO.PCX 1024", "FONT.TTF 2048", "  LABEL.FMT 10"});
    connection.answer(reply);
    EXPECT_EQ(names(query(), &PrinterQuery::getImageFileName),
              std::vector<std::string>{"LOGO.PCX"});
    EXPECT_EQ(connection.written(), "! U1 DIR\r\n");
    connection.answer(reply);
    EXPECT_EQ(names(query(), &PrinterQuery::getFontFileName), std::vector<std::string>{"FONT.TTF"});
    connection.answer(reply);
    EXPECT_EQ(names(query(), &PrinterQuery::getFormatFileName),
              std::vector<std::string>{"LABEL.FMT"});
    // Only the byte count.
    connection.answer(reply);
    unsigned bytes = 0;
    // With null for the records and the count, the call still reports the bytes needed, 260 for
    // the one image. With nothing to fill in at all it gives code 2.
    query().getImageFileName(nullptr, nullptr, &bytes);
    EXPECT_EQ(bytes, 260u);
    EXPECT_EQ(codeOf([&] { query().getImageFileName(nullptr, nullptr, nullptr); }), 2);
}

TEST(VexcListing, UntrustedListingsAreCutWithoutOverrun) {
    struct Case {
        const char* what;
        std::string reply;
        unsigned kept;
        VexcListingReport report;
    };
    std::vector<std::string> many;
    for (int i = 0; i < 150; ++i) many.push_back("F" + std::to_string(i) + ".BMP 1");
    std::string many150 = listing(many);
    // The length of 9 keeps the part after the embedded zero byte in the string; without it the
    // entry would end at "A".
    std::string withNul = listing({std::string("A\0B.PCX 1", 9), "OK.PCX 2"});
    auto report = [](unsigned entries, unsigned longNames, unsigned bad, unsigned beyond,
                     bool unterminated, bool noFree) {
        VexcListingReport r;
        r.entries = entries;
        r.droppedLongNames = longNames;
        r.droppedBadNames = bad;
        r.droppedEntries = beyond;
        r.unterminatedLine = unterminated;
        r.missingFreeLine = noFree;
        return r;
    };
    // A name may have 259 bytes, since the terminating zero fills the 260-byte field: 255 + 4 for
    // ".PCX" just fits, 300 + 4 does not. The last complete line is taken as the free-space line
    // even when it does not look like one. So without that line B.PCX is lost and A.PCX kept, and
    // in the cut-off reply A.PCX itself is lost.
    const Case cases[] = {
        {"150 entries", many150, 100, report(150, 0, 0, 50, false, false)},
        {"a name of 300 bytes", listing({std::string(300, 'N') + ".PCX 1", "B.PCX 2"}), 1,
         report(2, 1, 0, 0, false, false)},
        {"a name of 259 bytes", listing({std::string(255, 'N') + ".PCX"}), 1,
         report(1, 0, 0, 0, false, false)},
        {"a NUL inside a name", withNul, 1, report(2, 0, 1, 0, false, false)},
        {"no line end at all", "garbage without end", 0, report(0, 0, 0, 0, true, false)},
        {"cut off inside an entry", "Files:\r\nA.PCX 1\r\nB.PC", 0, report(0, 0, 0, 0, true, true)},
        {"no free-space line", "Files:\r\nA.PCX 1\r\nB.PCX 2\r\n", 1,
         report(1, 0, 0, 0, false, true)},
        {"empty lines", "Files:\r\n\r\n   \r\nC.PCX\r\n 9 Free\r\n", 1,
         report(1, 0, 0, 0, false, false)},
        {"line feeds only", "\n\n\n\n", 0, report(0, 0, 0, 0, false, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FILES_DATA files;
        // The reply is passed with its size, so a zero byte inside it does not end the parsing.
        VexcListingReport r = vexcParseListing(c.reply.data(), c.reply.size(), &files);
        EXPECT_EQ(files.count, c.kept);
        EXPECT_EQ(r.entries, c.report.entries);
        EXPECT_EQ(r.droppedLongNames, c.report.droppedLongNames);
        EXPECT_EQ(r.droppedBadNames, c.report.droppedBadNames);
        EXPECT_EQ(r.droppedEntries, c.report.droppedEntries);
        EXPECT_EQ(r.unterminatedLine, c.report.unterminatedLine);
        EXPECT_EQ(r.missingFreeLine, c.report.missingFreeLine);
        // The length is measured with a bound of 260, so a name without a terminator would fail
        // the check instead of being read past its field.
        for (unsigned i = 0; i < files.count; ++i) EXPECT_LT(strnlen(files.names[i], 260), 260u);
    }
}

TEST_F(VexcPrinter, ListingLimitsAreLogged) {
    std::vector<std::string> many;
    for (int i = 0; i < 120; ++i) many.push_back("F" + std::to_string(i) + ".PCX 1");
    connection.answer(listing(many));
    LogCapture cap;
    std::vector<std::string> kept = names(query(), &PrinterQuery::getImageFileName);
    ASSERT_EQ(kept.size(), 100u);
    EXPECT_EQ(kept.front(), "F0.PCX");
    EXPECT_EQ(kept.back(), "F99.PCX");
    // Of 120 entries the first 100 are kept in their order, F0 to F99, and the warning ends with
    // the 20 that were dropped.
    EXPECT_TRUE(cap.contains(SEV_WARNING, "beyond the first 100 20")) << cap.dump();
}

// ---- Commands written at once ----------------------------------------------------------

TEST_F(VexcPrinter, ControlAndConfigurationCommands) {
    struct Case {
        const char* what;
        std::function<void(VexcPrinter&)> call;
        std::string sent;
    };
    const Case cases[] = {
        {"feed", [](VexcPrinter& p) { p.control().feedLabel(); }, "\x0C"},
        {"reboot", [](VexcPrinter& p) { p.control().reboot(); },
         "! U1 do \"device.reset\" \"\"\r\n"},
        {"configuration", [](VexcPrinter& p) { p.control().printConfiguration(); },
         "! U1 PRN-CONFIG-LIST\r\n"},
        {"continue, stop, cancel send nothing",
         [](VexcPrinter& p) {
             p.control().ContinuePrint();
             p.control().StopPrint();
             p.control().CancelAll();
         },
         ""},
        {"restore", [](VexcPrinter& p) { p.configure().restoreDefaults(); }, "RECOVER-FACTORY\r\n"},
        {"delete", [](VexcPrinter& p) { p.configure().deleteFile(chars("LOGO.PCX")); },
         "! U1 DEL LOGO.PCX\r\n"},
        {"format flash", [](VexcPrinter& p) { p.configure().formatFlash(); }, "! U1 DEL *.*\r\n"},
        {"clock",
         [](VexcPrinter& p) {
             // The clock is given as month, day, year, hour, minute and second. It goes out as two
             // commands, and the numbers are not padded: 5 minutes and 9 seconds are sent as 5 and
             // 9.
             p.configure().setClock(CLOCK{12, 31, 2026, 23, 5, 9});
         },
         "! U1\r\nSET-DATE 12-31-2026\r\n! U1\r\nSET-TIME 23:5:9\r\n"},
        {"bind sends nothing", [](VexcPrinter& p) { p.configure().bindPrinter(chars("x")); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connection.clearWritten();
        c.call(*this);
        // The comparison covers everything written since the clear, so an extra command fails the
        // case as much as a wrong one.
        EXPECT_EQ(connection.written(), c.sent);
    }
}

TEST_F(VexcPrinter, GeneratorSettingCommands) {
    // These settings are called on the generator itself, which returns a result code, so both the
    // code and the bytes sent are compared.
    CommandMethord& g = *printer->getCommandMethord();
    struct Case {
        const char* what;
        std::function<int()> call;
        std::string sent;
        int result;
    };
    // The interface scales differ from those of the language. Speed 4 is sent as 3, while speed 0
    // stays 0 and does not go below. Density 0 becomes -99, 15 becomes 50 and 40 becomes 200. A
    // value without a counterpart, such as print mode 9 or direction 0, gives 3 and must send
    // nothing.
    const Case cases[] = {
        {"speed 4", [&] { return g.setPrintSpeed(4); }, "! U1 SPEED 3\r\n", 0},
        {"speed 0", [&] { return g.setPrintSpeed(0); }, "! U1 SPEED 0\r\n", 0},
        {"density 0", [&] { return g.setDensity(0); }, "! U1 TONE -99\r\n", 0},
        {"density 15", [&] { return g.setDensity(15); }, "! U1 TONE 50\r\n", 0},
        {"density 40", [&] { return g.setDensity(40); }, "! U1 TONE 200\r\n", 0},
        {"gap media", [&] { return g.setPaperMode(PAPER_MODE_GAP); }, "! U1 MN W 0\r\n", 0},
        {"continuous media", [&] { return g.setPaperMode(PAPER_MODE_CONTINUOUS); },
         "! U1 MN N 0\r\n", 0},
        {"black mark media", [&] { return g.setPaperMode(PAPER_MODE_BLACK_MARK); }, "", 3},
        {"bar sensor", [&] { return g.setSensorMode(SENSOR_MODE_BLACK_MARK); },
         "! U1 setvar \"media.sense_mode\" \"bar\"\r\n", 2},
        {"gap sensor", [&] { return g.setSensorMode(SENSOR_MODE_GAP); },
         "! U1 setvar \"media.sense_mode\" \"gap\"\r\n", 2},
        {"tear offset", [&] { return g.setTearOffset(-12); }, "! U1 POST-TENSION -12\r\n", 0},
        {"peel off", [&] { return g.setPrintMode(PRINT_MODE_PEEL_OFF); }, "! U1 PRINT-MODE P N\r\n",
         0},
        {"cutter with a method",
         [&] { return g.setPrintPara(PRINT_MODE_CUTTER, PRINT_METHOD_DIRECT_THERMAL); },
         "! U1 PRINT-MODE C N\r\n", 0},
        {"mode 9", [&] { return g.setPrintMode(static_cast<PrintMode>(9)); }, "", 3},
        {"inverted", [&] { return g.setPrintDirection(PRINT_DIRECTION_INVERTED); },
         "! U1 PRINT-ORIENT I\r\n", 0},
        {"direction 0", [&] { return g.setPrintDirection(static_cast<PrintDirection>(0)); }, "", 3},
        {"calibrate", [&] { return g.calibrate(); }, "! U1 MEDIA-CALIBRATE\r\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connection.clearWritten();
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(connection.written(), c.sent);
    }
    // Setting the method by itself is not supported and gives 11. setPrintPara accepts a method
    // next to the mode, yet its command is made of the mode.
    EXPECT_EQ(codeOf([&] { g.setPrintMethod(PRINT_METHOD_DIRECT_THERMAL); }), 11);
}

// The C function refuses the speed with code 11 and sends nothing, although the generator called
// directly does write a SPEED command.
TEST(VexcCInterface, SetPrintSpeedIsNotSupported) {
    lpsdk_test::TestDevice device(LANGUAGE_VEXC);
    EXPECT_EQ(SetPrintSpeed(device.hDev(), 4), 11);
    EXPECT_EQ(device.connection().written(), "");
}

}  // namespace
