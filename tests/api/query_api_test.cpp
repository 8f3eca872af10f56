// Status, information, settings and stored-file queries through the C
// interface, against a VEXZ printer whose replies are scripted.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "LabelPrinterSDK.h"
#include "support/LogCapture.h"
#include "support/ScriptedVexz.h"
#include "support/TestDevice.h"

using lpsdk_test::LogCapture;
using lpsdk_test::ScriptedVexz;
using lpsdk_test::TestDevice;

namespace {

// Each test stores replies under the exact command text the SDK is expected to send, makes the
// query through the C interface and checks the code and the decoded values. The fixture supplies
// the device, the reply map and failOn, which makes one chosen command fail; a command left
// without a reply ends as code 3. The helpers build the three kinds of reply: framed status lines,
// register values and directory listings. Tests that compare written bytes clear the record first
// if earlier calls may have filled it.
const std::string STX = "\x02", ETX = "\x03";

// A host status reply: line 1 with twelve fields, line 2 with eleven, line 3.
std::string hostStatus(const std::string& line1, const std::string& line2) {
    // Every line is framed by STX and ETX and followed by CR LF. The third line is fixed because
    // the cases differ only in the first two.
    return STX + line1 + ETX + "\r\n" + STX + line2 + ETX + "\r\n" + STX + "1234,0" + ETX + "\r\n";
}

TEST_F(ScriptedVexz, GetPrinterStatusAppliesTheFlagTableAndTheReadyRule) {
    struct Case {
        std::string reply;
        int paperOut, headOpened, ready;
    };
    const Case cases[] = {
        {hostStatus("030,1,0,0000,000,0,0,0,000,0,0,0", "000,0,0,0,0,2,4,0,00000000,1,000"), 1, 0,
         0},
        {hostStatus("030,0,0,0000,000,0,0,0,000,0,0,0", "000,0,1,0,0,2,4,0,00000000,1,000"), 0, 1,
         0},
        {hostStatus("030,0,0,0000,000,0,0,0,000,0,0,0", "000,0,0,0,0,2,4,0,00000000,1,000"), 0, 0,
         1},
    };
    for (const Case& c : cases) {
        replies["~HS\r\n"] = c.reply;
        PrinterStatus status;
        // The filler proves that the call writes every field checked below, reserved included. The
        // size has to be set after it, or the fill would overwrite it and the record would be
        // refused.
        std::memset(&status, 0x55, sizeof status);
        status.size = sizeof status;
        EXPECT_EQ(GetPrinterStatus(device.hDev(), &status), 0);
        EXPECT_EQ(status.is_paper_out, c.paperOut) << c.reply;
        EXPECT_EQ(status.is_head_opened, c.headOpened) << c.reply;
        EXPECT_EQ(status.is_ready_to_print, c.ready) << c.reply;
        EXPECT_EQ(status.reserved, 0);
    }
}

TEST_F(ScriptedVexz, GetPrinterStatusRefusesAWrongRecordSize) {
    LogCapture log;
    PrinterStatus status{};
    status.size = 0;
    EXPECT_EQ(GetPrinterStatus(device.hDev(), &status), 15);
    EXPECT_TRUE(log.contains(ORLN::log::SEV_ERROR, " getPrinterStatus exception, ")) << log.dump();
    EXPECT_EQ(GetPrinterStatus(device.hDev(), nullptr), 2);
    replies.clear();  // silence: code 3
    // A correct size is needed to get past the record check, so that the silence of the printer is
    // what fails.
    status.size = sizeof status;
    EXPECT_EQ(GetPrinterStatus(device.hDev(), &status), 3);
}

TEST_F(ScriptedVexz, GetPrinterInfoByIdentifier) {
    // Only the text before the line end is returned, so "extra" is dropped; the version reply
    // below has no line end and is taken whole.
    replies["~WN00@ini,r,PrinterName~\r\n"] = "LP-420\r\nextra";
    replies["~WN01@version~\r\n"] = "V7.1.2";
    replies["~WN00@ini,r,Serial0~\r\n"] = "SN0042\r\n";
    struct Case {
        int id;
        int code;
        const char* text;
    };
    // Identifiers 0 to 3 are valid. Those on either side, -1 and 4, give 2 and leave the zeroed
    // buffer empty.
    const Case cases[] = {
        {0, 0, "V2.3.2.1"}, {1, 0, "LP-420"}, {2, 0, "V7.1.2"},
        {3, 0, "SN0042"},   {4, 2, ""},       {-1, 2, ""},
    };
    for (const Case& c : cases) {
        char buffer[300] = {0};
        EXPECT_EQ(GetPrinterInfo(device.hDev(), c.id, buffer), c.code) << c.id;
        EXPECT_STREQ(buffer, c.text) << c.id;
    }
    // The loop above has already sent commands for identifiers 1 to 3, so the record must be
    // emptied before checking that nothing is written.
    device.connection().clearWritten();
    char buffer[16];
    EXPECT_EQ(GetPrinterInfo(device.hDev(), 0, buffer), 0);
    EXPECT_EQ(device.connection().written(), "");  // identifier 0 never asks the printer
    LogCapture log;
    EXPECT_EQ(GetPrinterInfo(device.hDev(), 1, nullptr), 2);
    EXPECT_TRUE(log.has(ORLN::log::SEV_ERROR, "GetPrinterInfo buffer is null  "));
}

// Values are hexadecimal: 66 is 102, 14 is 20 and 258 is 600. The two offsets are coded
// differently: FFF6 is -10 as a signed 16-bit number and is reported with its sign turned, as 10,
// while 85 is a sign bit with 5 behind it, giving -5. The keys must match the command to the
// letter, as "1C" and "0x1C" are separate entries.
std::map<std::string, std::string> registerReplies() {
    return {
        {"~WN00@eep,r,0x0f,0,15~\r\n", "000066"},  // 102 mm/s -> 4 in/s
        {"~WN00@eep,r,12,0,7~\r\n", "000014"},     // density 20
        {"~WN00@eep,r,1C,0,2~\r\n", "000002"},     // gap
        {"~WN00@eep,r,0x0D,0,1~\r\n", "000001"},   // thermal transfer
        {"~WN00@eep,r,0x1C,4,7~\r\n", "000001"},   // tear-off
        {"~WN00@eep,r,0x18,0,7~\r\n", "000008"},   // 8 dots/mm -> 203 dpi
        {"~WN00@eep,r,0x2B,0,2~\r\n", "000001"},   // gap sensor
        {"~WN00@eep,r,0x48,0,1~\r\n", "000000"},   // normal
        {"~WN00@eep,r,0x1C,0,2~\r\n", "000000"},
        {"~WN00@eep,r,0x1E,0,15~\r\n", "000258"},  // 600 dots
        {"~WN00@eep,r,0x0C,0,15~\r\n", "00FFF6"},  // horizontal offset 10
        {"~WN00@eep,r,0x01,8,15~\r\n", "000085"},  // vertical offset -5
        {"~WN00@eep,r,0x01,0,7~\r\n", "000003"},   // tear offset 3
    };
}

TEST_F(ScriptedVexz, GetPrintParamsReadsTwelveRegisters) {
    replies = registerReplies();
    PrintParams p;
    // A recognisable filler shows which fields the call writes; reserved keeps it, unlike the one
    // in PrinterStatus, which is set to 0.
    std::memset(&p, 0x7F, sizeof p);
    ASSERT_EQ(GetPrintParams(device.hDev(), &p), 0);
    EXPECT_EQ(p.reserved, 0x7F7F7F7F);  // not written
    EXPECT_EQ(p.printSpeed, 4);
    EXPECT_EQ(p.printDensity, 20);
    EXPECT_EQ(p.paperMode, PAPER_MODE_GAP);
    EXPECT_EQ(p.printMethod, PRINT_METHOD_THERMAL_TRANSFER);
    EXPECT_EQ(p.printMode, PRINT_MODE_TEAR_OFF);
    EXPECT_EQ(p.resolution, 203);
    EXPECT_EQ(p.sensorMode, SENSOR_MODE_GAP);
    EXPECT_EQ(p.printDirection, PRINT_DIRECTION_NORMAL);
    EXPECT_EQ(p.labelLength, 600);
    EXPECT_EQ(p.horizontalOffset, 10);
    EXPECT_EQ(p.verticalOffset, -5);
    EXPECT_EQ(p.tearOffset, 3);
}

TEST_F(ScriptedVexz, GetPrintParamsStopsAtTheFirstFailingGetter) {
    replies = registerReplies();
    // The three fields read before the failure hold new values, while the failing one and the last
    // one keep the filler. A caller that gets an error therefore has a partly filled record.
    failOn = "~WN00@eep,r,0x0D,0,1~\r\n";  // the fourth getter: print method
    PrintParams p;
    std::memset(&p, 0x7F, sizeof p);
    EXPECT_EQ(GetPrintParams(device.hDev(), &p), 3);
    EXPECT_EQ(p.printSpeed, 4);
    EXPECT_EQ(p.printDensity, 20);
    EXPECT_EQ(p.paperMode, PAPER_MODE_GAP);
    EXPECT_EQ(p.printMethod, 0x7F7F7F7F);
    EXPECT_EQ(p.tearOffset, 0x7F7F7F7F);
}

TEST_F(ScriptedVexz, SetPrintParamsOfZerosSendsNothing) {
    // Zero means that a setting is left as it is, so a cleared record sends no command. With only
    // the density set afterwards, exactly one command is written.
    PrintParams p{};
    device.connection().clearWritten();
    EXPECT_EQ(SetPrintParams(device.hDev(), &p), 0);
    EXPECT_EQ(device.connection().written(), "");
    p.printDensity = 45;  // above 30: sent as 30
    EXPECT_EQ(SetPrintParams(device.hDev(), &p), 0);
    EXPECT_EQ(device.connection().written(), "~SD30\r\n");
}

// A directory listing: dash lines carry the two memory figures, asterisk
// lines the names.
std::string listing(const std::string& names) {
    // The names go between the heading and the memory lines, so each must bring its own CR LF.
    return STX + "\r\n- DIR R:*.*\r\n" + names + "- 51200 bytes free\r\n- 1024000\r\n" + ETX +
           "\r\n";
}

TEST_F(ScriptedVexz, NameListsInListAndSizeMode) {
    // Images and fonts are picked from this one listing by extension: GRF and BMP count as images,
    // TTF as a font. Formats are asked for with a pattern of their own.
    replies["^XA^HW*:*.*^XZ\r\n"] =
        listing("* R:LOGO.GRF 1200\r\n* E:ARIAL.TTF 51200\r\n* R:A.BMP 10\r\n");
    replies["^XA^HW*:*.VXZ^XZ\r\n"] = listing("* R:SHIP.VXZ 300\r\n* E:RET.VXZ 200\r\n");

    struct Case {
        const char* what;
        int (*list)(void*, char*, int*, int*);
        const char* text;
        int count;
    };
    // Every name is followed by @, the last one too. Formats lose their extension, so R:SHIP.VXZ
    // is listed as R:SHIP.
    const Case cases[] = {
        {"images", GetImageFileNameList, "R:LOGO.GRF@R:A.BMP@", 2},
        {"fonts", GetFontFileNameList, "E:ARIAL.TTF@", 1},
        {"formats", GetFormatFileNameList, "R:SHIP@E:RET@", 2},
    };
    for (const Case& c : cases) {
        char buffer[256];
        std::memset(buffer, '#', sizeof buffer);
        int length = sizeof buffer, count = -1;
        ASSERT_EQ(c.list(device.hDev(), buffer, &length, &count), 0) << c.what;
        EXPECT_STREQ(buffer, c.text) << c.what;
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.text))) << c.what;
        EXPECT_EQ(count, c.count) << c.what;

        // Room for the text but not its terminator: 10, nothing copied.
        length = static_cast<int>(std::strlen(c.text));
        std::memset(buffer, '#', sizeof buffer);
        // For the images the text is 11 + 8 = 19 characters, so a length of 19 is refused for want
        // of one byte.
        EXPECT_EQ(c.list(device.hDev(), buffer, &length, &count), 10) << c.what;
        EXPECT_EQ(buffer[0], '#') << c.what;
        ++length;
        EXPECT_EQ(c.list(device.hDev(), buffer, &length, &count), 0) << c.what;

        // Size mode: the byte count is 260 per name.
        length = -1;
        count = -1;
        // A null buffer asks for the size alone: two images give 2 * 260 = 520, far more than the
        // 20 bytes their text needs.
        EXPECT_EQ(c.list(device.hDev(), nullptr, &length, &count), 0) << c.what;
        EXPECT_EQ(length, c.count * 260) << c.what;
        EXPECT_EQ(count, c.count) << c.what;
    }
}

TEST_F(ScriptedVexz, FormatContentAndRemainingMemory) {
    const std::string content = "^XA^DFR:SHIP.VXZ^FS^FO10,10^FN1^FS^XZ";
    replies["^XA^HFR:SHIP.VXZ^XZ\r\n"] = content;
    // The name is given without its extension, in the form the format list returns; the command
    // sent asks for R:SHIP.VXZ.
    char name[] = "R:SHIP";
    char buffer[128];
    std::memset(buffer, 0, sizeof buffer);
    int length = sizeof buffer;
    ASSERT_EQ(GetFormatFileContent(device.hDev(), name, buffer, &length), 0);
    EXPECT_EQ(std::string(buffer, length), content);

    // Here the size query returns the exact number of bytes in the content, not an allowance per
    // name as the lists do.
    length = 0;
    EXPECT_EQ(GetFormatFileContent(device.hDev(), name, nullptr, &length), 0);
    EXPECT_EQ(length, static_cast<int>(content.size()));

    length = 5;  // too small: 10 and the needed length
    EXPECT_EQ(GetFormatFileContent(device.hDev(), name, buffer, &length), 10);
    EXPECT_EQ(length, static_cast<int>(content.size()));

    replies["^XA^HW*:A.FNT^XZ\r\n"] = listing("");
    // A listing without names still carries both memory figures. They come back in reverse order:
    // the first output takes the last dash line, 1024000, and the second the line before it,
    // 51200.
    int first = 0, second = 0;
    ASSERT_EQ(GetRemainingMemory(device.hDev(), &first, &second), 0);
    EXPECT_EQ(first, 1024000);
    EXPECT_EQ(second, 51200);
}

TEST_F(ScriptedVexz, UnregisteredHandlesAre13BeforeAnything) {
    int bogus = 0;
    char buffer[8];
    int length = 8, count = 0;
    PrinterStatus status{};
    PrintParams params{};
    EXPECT_EQ(GetPrinterStatus(&bogus, &status), 13);
    EXPECT_EQ(GetPrinterInfo(&bogus, 0, buffer), 13);
    // The null buffer would give 2 on a registered handle; 13 shows that the handle is looked up
    // first.
    EXPECT_EQ(GetPrinterInfo(&bogus, 0, nullptr), 13);
    EXPECT_EQ(GetPrintParams(&bogus, &params), 13);
    EXPECT_EQ(SetPrintParams(&bogus, &params), 13);
    EXPECT_EQ(GetFormatFileNameList(&bogus, buffer, &length, &count), 13);
    EXPECT_EQ(GetFormatFileContent(&bogus, buffer, buffer, &length), 13);
    EXPECT_EQ(GetRemainingMemory(&bogus, &length, &count), 13);
    EXPECT_EQ(PrintLabel(&bogus, 1, 1), 13);
    EXPECT_EQ(CutPaper(&bogus), 13);
}

}  // namespace
