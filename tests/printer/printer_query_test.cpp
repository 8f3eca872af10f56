/*
 * Exercises the printer query object against a scripted generator and checks what it returns, logs
 * and asks for. A test puts values into the generator's `reported`, `listed`, `text` or `content`,
 * calls a method on `query()`, then compares the caller's buffers, the captured log and the
 * `calls()` record. Rejected arguments surface as thrown codes, which `codeOf` turns into an int,
 * and most of these tests also require `calls()` to be empty, so validation has to come before any
 * generator call. The call record grows over a whole test, so a test that checks it in stages
 * clears it in between. The last part derives a small query class to cover the shared helpers for
 * cutting texts and extending names.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "printer/FacadeFixture.h"
#include "printer/PrinterStatusText.h"

namespace lpsdk_test {
namespace {

using ORLN::log::SEV_ERROR;
using ORLN::log::SEV_INFO;
using ::testing::ElementsAre;

using PrinterQueryTest = FacadeTest;

// Fills each byte with 1, so an int32 flag starts as 0x01010101. A flag that reads 0 or 1 after
// the call was therefore written by the call and is not left over from the caller. The size is set
// last because the memset overwrites it too.
PrinterStatus filledStatus(int32_t size) {
    PrinterStatus s;
    std::memset(&s, 1, sizeof s);  // every field non-zero before the call
    s.size = size;
    return s;
}

// A wrong size is refused, yet the record is still cleared apart from `size`, so a caller that
// ignores the error reads zeros and not stale flags.
TEST_F(PrinterQueryTest, StatusOfSize52FailsWith15AndItsFlagsReadZero) {
    PrinterStatus status = filledStatus(52);
    EXPECT_EQ(codeOf([&] { query().getPrinterStatus(&status); }), ORLN::VERSION_MISMATCH);
    EXPECT_EQ(status.size, 52);
    PrinterStatus zero{};
    zero.size = 52;
    // Compares the whole record, 56 bytes by the logged sizeof, so the clearing must also cover
    // the bytes past the 52 the caller declared.
    EXPECT_EQ(std::memcmp(&status, &zero, sizeof status), 0);
    EXPECT_TRUE(log.has(
        SEV_ERROR,
        "PrinterQuery::getPrinterStatus-----SDK_VERSION_NOT_MATCH self_size  52  sizeof  56 "));
    // The size check comes before the generator is asked, so a refused call causes no traffic to
    // the printer.
    EXPECT_TRUE(calls().empty());
}

TEST_F(PrinterQueryTest, NullStatusFailsWith2) {
    EXPECT_EQ(codeOf([&] { query().getPrinterStatus(nullptr); }), ORLN::INVALID_PARAMETER);
    EXPECT_TRUE(log.has(SEV_ERROR, "PrinterQuery::getPrinterStatus-----printer_status is NULL. "));
}

TEST_F(PrinterQueryTest, StatusIsZeroedBeforeTheLanguageSetsItsFlags) {
    PrinterStatus status = filledStatus(56);
    // Only this flag is reported. The others must drop from 0x01010101 to 0 through the clearing
    // step, and the ready flag ends at 0 because paper out blocks readiness.
    generator->reported.is_paper_out = 1;
    query().getPrinterStatus(&status);
    EXPECT_EQ(status.size, 56);
    EXPECT_EQ(status.reserved, 0);
    EXPECT_EQ(status.is_paper_out, 1);
    EXPECT_EQ(status.is_ready_to_print, 0);
    EXPECT_EQ(status.has_other_error, 0);
    EXPECT_THAT(calls(), ElementsAre("getPrinterStatus(ptr)"));
    EXPECT_TRUE(log.has(ORLN::log::SEV_VERBOSE, "PrinterQuery::getPrinterStatus-----in. "));
    EXPECT_TRUE(log.has(ORLN::log::SEV_VERBOSE, "PrinterQuery::getPrinterStatus-----out. "));
}

// One flag set by the language at a time: busy and ribbon near out leave the
// printer ready, every other fault does not.
TEST_F(PrinterQueryTest, ReadyRuleIgnoresOnlyBusyAndRibbonNearOut) {
    // Each pair holds the flag to raise and the `is_ready_to_print` value expected from it.
    // Pointers to members let one loop cover all eleven faults; a new flag in the record needs a
    // row here.
    const std::pair<int32_t PrinterStatus::*, int> cases[] = {
        {&PrinterStatus::is_printer_busy, 1},   {&PrinterStatus::is_ribbon_near_out, 1},
        {&PrinterStatus::is_paper_near_out, 0}, {&PrinterStatus::is_paused, 0},
        {&PrinterStatus::is_paper_out, 0},      {&PrinterStatus::is_head_too_hot, 0},
        {&PrinterStatus::is_head_opened, 0},    {&PrinterStatus::is_receive_buffer_full, 0},
        {&PrinterStatus::is_ribbon_out, 0},     {&PrinterStatus::is_cutter_error, 0},
        {&PrinterStatus::has_other_error, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // Starting from an empty report keeps the flag of the previous round from deciding this
        // one.
        generator->reported = PrinterStatus{};
        generator->reported.*cases[i].first = 1;
        PrinterStatus status{};
        status.size = 56;
        query().getPrinterStatus(&status);
        EXPECT_EQ(status.is_ready_to_print, cases[i].second);
    }
    // With nothing reported the answer is 1 although the generator's own ready flag is 0, which
    // shows that readiness is computed from the fault flags and not passed through.
    PrinterStatus none{};
    none.size = 56;
    generator->reported = PrinterStatus{};
    query().getPrinterStatus(&none);
    EXPECT_EQ(none.is_ready_to_print, 1);
}

// The query object remembers the last compared flags. The first poll differs from that stored
// state and logs; the second finds the same flags and stays silent.
TEST_F(PrinterQueryTest, ChangeIsLoggedOnceForTwoEqualPolls) {
    generator->reported.is_paper_out = 1;
    generator->reported.is_printer_busy = 1;
    for (int i = 0; i < 2; ++i) {
        PrinterStatus status{};
        status.size = 56;
        query().getPrinterStatus(&status);
    }
    // Nine flags appear in the text. Paper near out, ribbon near out and other error are left out,
    // and the message ends with a space after the last value.
    const std::string changed =
        printerItem() +
        "PrinterQuery::setPrinterStatus changed  is_ready_to_print 0, is_paused 0, is_paper_out 1, "
        "is_head_too_hot 0, is_head_opened 0, is_receive_buffer_full 0, is_ribbon_out 0, "
        "is_cutter_error 0, is_printer_busy 1 ";
    // Counting by substring catches a second change message even if its flag values differ; the
    // comparison inside the loop then checks the exact text.
    int logged = 0;
    for (const auto& r : log.records())
        if (r.message.find("setPrinterStatus changed") != std::string::npos) {
            ++logged;
            EXPECT_EQ(r.severity, SEV_INFO);
            EXPECT_EQ(r.message, changed);
        }
    EXPECT_EQ(logged, 1);
    EXPECT_EQ(query().getLastStatus().is_paper_out, 1);

    // Busy is still reported as 1 here. Once paper out is cleared the printer counts as ready
    // again, so the new message starts with `is_ready_to_print 1`.
    generator->reported.is_paper_out = 0;
    PrinterStatus status{};
    status.size = 56;
    query().getPrinterStatus(&status);
    EXPECT_TRUE(
        log.contains(SEV_INFO, "changed  is_ready_to_print 1, is_paused 0, is_paper_out 0,"));
}

// These two flags alone do not count as a change, so the stored status is not updated.
// `getLastStatus()` can therefore differ from the record that the latest poll handed to its
// caller.
TEST_F(PrinterQueryTest, FlagsOutsideTheComparedEightNeitherLogNorStore) {
    generator->reported.is_paper_near_out = 1;
    generator->reported.has_other_error = 1;
    PrinterStatus status{};
    status.size = 56;
    query().getPrinterStatus(&status);
    EXPECT_FALSE(log.contains(SEV_INFO, "setPrinterStatus changed"));
    EXPECT_EQ(query().getLastStatus().is_paper_near_out, 0);
}

// Every flag gets a different value, so two swapped fields would show up in the text. The -9
// checks that values are printed as signed numbers and not reduced to 0 or 1.
TEST(PrinterStatusTextTest, ListsTheNineFlagsInRecordOrder) {
    PrinterStatus s{};
    s.size = 56;
    s.is_ready_to_print = 1;
    s.is_paused = 2;
    s.is_paper_out = 3;
    s.is_head_too_hot = 4;
    s.is_head_opened = 5;
    s.is_receive_buffer_full = 6;
    s.is_ribbon_out = 7;
    s.is_cutter_error = 8;
    s.is_printer_busy = -9;
    s.is_paper_near_out = 77;  // not part of the text
    EXPECT_EQ(ORLN::printerStatusText(&s),
              "is_ready_to_print 1, is_paused 2, is_paper_out 3, is_head_too_hot 4, "
              "is_head_opened 5, is_receive_buffer_full 6, is_ribbon_out 7, is_cutter_error 8, "
              "is_printer_busy -9");
    EXPECT_EQ(ORLN::printerStatusText(nullptr), "");
}

// Each question asks the generator afresh and returns the one reported flag as it stands. With an
// empty report `isReadyToPrint()` is false, whereas `getPrinterStatus` would compute 1 from the
// same report.
TEST_F(PrinterQueryTest, StatusQuestionsAnswerOneFlagWithoutTheReadyRuleOrLog) {
    const std::pair<std::function<bool(ORLN::PrinterQuery&)>, int32_t PrinterStatus::*>
        questions[] = {
            {[](ORLN::PrinterQuery& q) { return q.isReadyToPrint(); },
             &PrinterStatus::is_ready_to_print},
            {[](ORLN::PrinterQuery& q) { return q.isPaused(); }, &PrinterStatus::is_paused},
            {[](ORLN::PrinterQuery& q) { return q.isPaperOut(); }, &PrinterStatus::is_paper_out},
            {[](ORLN::PrinterQuery& q) { return q.isPaperNearOut(); },
             &PrinterStatus::is_paper_near_out},
            {[](ORLN::PrinterQuery& q) { return q.isHeadTooHot(); },
             &PrinterStatus::is_head_too_hot},
            {[](ORLN::PrinterQuery& q) { return q.isHeadOpened(); },
             &PrinterStatus::is_head_opened},
            {[](ORLN::PrinterQuery& q) { return q.isReceiveBufferFull(); },
             &PrinterStatus::is_receive_buffer_full},
            {[](ORLN::PrinterQuery& q) { return q.isRibbonOut(); }, &PrinterStatus::is_ribbon_out},
            {[](ORLN::PrinterQuery& q) { return q.isRibbonNearOut(); },
             &PrinterStatus::is_ribbon_near_out},
            {[](ORLN::PrinterQuery& q) { return q.isCutterError(); },
             &PrinterStatus::is_cutter_error},
            {[](ORLN::PrinterQuery& q) { return q.isPrinterBusy(); },
             &PrinterStatus::is_printer_busy},
            {[](ORLN::PrinterQuery& q) { return q.hasOtherError(); },
             &PrinterStatus::has_other_error},
        };
    for (size_t i = 0; i < std::size(questions); ++i) {
        SCOPED_TRACE(i);
        generator->reported = PrinterStatus{};
        EXPECT_FALSE(questions[i].first(query()));
        generator->reported.*questions[i].second = 1;
        EXPECT_TRUE(questions[i].first(query()));
    }
    // Twelve questions are each asked twice, once with the flag clear and once with it set, which
    // makes 24 generator calls and rules out any cached answer.
    EXPECT_EQ(calls().size(), 24u);
    EXPECT_FALSE(log.contains(SEV_INFO, "setPrinterStatus"));
    // One round reported paused as 1, yet the stored status still holds 0, so these questions
    // leave the change tracking of `getPrinterStatus` alone.
    EXPECT_EQ(query().getLastStatus().is_paused, 0);
}

TEST_F(PrinterQueryTest, BaseStatusExAndSerialNumberAreNotSupported) {
    char buffer[128];
    PrinterStatus status{};
    status.size = 56;
    EXPECT_EQ(codeOf([&] { query().getPrinterStatusEX(&status); }), ORLN::REQUEST_NOT_SUPPORTED);
    // The qualified name turns off virtual dispatch and reaches the base version. A plain
    // `getSerialNumber` call on this object goes to an override that does ask the generator.
    EXPECT_EQ(codeOf([&] { query().PrinterQuery::getSerialNumber(buffer); }),
              ORLN::REQUEST_NOT_SUPPORTED);
    EXPECT_TRUE(calls().empty());
}

// ---- file lists ----

TEST_F(PrinterQueryTest, FileListWithoutAByteCountFailsWith2) {
    // A usable array and count do not help: the byte count is the one output that a list query
    // insists on.
    ORLN::tagFileName names[4];
    unsigned count = 0;
    EXPECT_EQ(codeOf([&] { query().getFormatFileName(names, &count, nullptr); }),
              ORLN::INVALID_PARAMETER);
    EXPECT_TRUE(log.has(SEV_ERROR, "PrinterQuery::getFormatFileName bytes param invalid  "));
    EXPECT_TRUE(calls().empty());
}

TEST_F(PrinterQueryTest, SizeModeReportsOnlyTheByteCount) {
    generator->listed = {"A.VXZ", "B.VXZ"};
    unsigned bytes = 0;
    query().getFormatFileName(nullptr, nullptr, &bytes);
    // Two names at 260 bytes per `tagFileName` give 520. The result is a size in bytes, not a
    // number of names.
    EXPECT_EQ(bytes, 520u);
    EXPECT_THAT(calls(), ElementsAre("getFormatFileName(null,null,ptr)"));
}

TEST_F(PrinterQueryTest, EachListCallsOnlyItsOwnQueryAndCopiesTheNames) {
    generator->listed = {"R:LOGO.GRF", "E:ARIAL.TTF"};
    using List = CommandErrorCode (ORLN::PrinterQuery::*)(ORLN::tagFileName*, unsigned*, unsigned*);
    // Pairs each method with the call it must produce. All three lists return the same names, so
    // only the call record can reveal a method that asks for the wrong list.
    const std::pair<List, const char*> lists[] = {
        {&ORLN::PrinterQuery::getFormatFileName, "getFormatFileName(ptr,ptr,ptr)"},
        {&ORLN::PrinterQuery::getImageFileName, "getImageFileName(ptr,ptr,ptr)"},
        {&ORLN::PrinterQuery::getFontFileName, "getFontFileName(ptr,ptr,ptr)"},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.second);
        // Without this the record would still hold the previous list's call and the single-element
        // match would fail from the second round on.
        calls().clear();
        ORLN::tagFileName names[100] = {};
        // The count goes in as 0 and two names still arrive, so it is an output and not a
        // capacity. The caller has to provide an array large enough for the list.
        unsigned count = 0;
        unsigned bytes = 0;
        (query().*list.first)(names, &count, &bytes);
        EXPECT_THAT(calls(), ElementsAre(list.second));
        EXPECT_EQ(count, 2u);
        EXPECT_EQ(bytes, 520u);
        EXPECT_STREQ(names[0].fileName, "R:LOGO.GRF");
        EXPECT_STREQ(names[1].fileName, "E:ARIAL.TTF");
    }
}

// Sixty names are more than a 10240-byte array would hold; all arrive.
TEST_F(PrinterQueryTest, LongListsArriveWhole) {
    // At 260 bytes each, 10240 bytes hold 39 whole names, while sixty names take 15600. Checking
    // the last name, `N59.GRF`, proves that nothing was cut at the smaller size.
    for (int i = 0; i < 60; ++i) generator->listed.push_back("N" + std::to_string(i) + ".GRF");
    ORLN::tagFileName names[100] = {};
    unsigned count = 0;
    unsigned bytes = 0;
    query().getImageFileName(names, &count, &bytes);
    EXPECT_EQ(count, 60u);
    EXPECT_STREQ(names[59].fileName, "N59.GRF");
}

// The array may be null while the count is wanted: three names give a count of 3 and 3 * 260 = 780
// bytes, and nothing is copied.
TEST_F(PrinterQueryTest, ListWithCountButNoArrayReportsTheCount) {
    generator->listed = {"A", "B", "C"};
    unsigned count = 0;
    unsigned bytes = 0;
    query().getFontFileName(nullptr, &count, &bytes);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(bytes, 780u);
}

// ---- texts, content, memory ----

TEST_F(PrinterQueryTest, TextQueriesRefuseNullBuffers) {
    // Each message names its own method, so a check that reports under another method's name fails
    // here.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { query().getPrinterName(nullptr); },
         "PrinterQuery::getPrinterName printer_name param invalid  "},
        {[&] { query().getFirmwareVersion(nullptr); },
         "PrinterQuery::getFirmwareVersion buf param invalid  "},
        {[&] { query().getSerialNumber(nullptr); },
         "PrinterQuery::getSerialNumber buf param invalid  "},
        {[&] { query().getSDKVersion(nullptr); },
         "PrinterQuery::getSDKVersion buf param invalid  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        EXPECT_EQ(codeOf(c.first), ORLN::INVALID_PARAMETER);
        EXPECT_TRUE(log.has(SEV_ERROR, c.second));
    }
    EXPECT_TRUE(calls().empty());
}

TEST_F(PrinterQueryTest, TextsAreLimitedToTheirFields) {
    // The text is longer than both fields. The name field takes 259 characters plus the terminator
    // out of 260 bytes, the version field 127 plus the terminator out of 128. Both arrays are
    // uninitialised, so the terminator has to come from the call.
    generator->text = std::string(300, 'n');
    char name[260];
    char version[128];
    query().getPrinterName(name);
    EXPECT_EQ(std::string(name), std::string(259, 'n'));
    query().getFirmwareVersion(version);
    EXPECT_EQ(std::string(version), std::string(127, 'n'));
    // The line end survives here, because the plain forwarding query only limits the length.
    // Cutting at a line end is something a language asks for through the helpers tested at the
    // end.
    generator->text = "FW 1.2\r\n";
    query().getSerialNumber(version);
    EXPECT_STREQ(version, "FW 1.2\r\n");
    // The SDK version is answered by the query object itself, which is why no fourth entry appears
    // in the call record below.
    EXPECT_EQ(query().getSDKVersion(version), ORLN::COMMAND_SUCCESS);
    EXPECT_STREQ(version, "V1.0");
    EXPECT_THAT(calls(),
                ElementsAre("getPrinterName()", "getFirmwareVersion()", "getSerialNumber()"));
}

TEST_F(PrinterQueryTest, FormatContentIsCopiedOrOnlySized) {
    generator->content = "^XA^FDx^XZ";
    char name[] = "LABEL";
    char buffer[10240];
    unsigned length = 0;
    unsigned total = 0;
    query().getFormatFileContent(name, buffer, &length, &total);
    EXPECT_EQ(length, 10u);
    EXPECT_EQ(total, 10u);
    // The string is built from the returned length, so the check relies on that length and not on
    // a terminator in the buffer.
    EXPECT_EQ(std::string(buffer, length), "^XA^FDx^XZ");
    // Resetting the total keeps the 10 from the first call from satisfying the check on the
    // size-only call.
    total = 0;
    query().getFormatFileContent(name, nullptr, nullptr, &total);
    EXPECT_EQ(total, 10u);
    EXPECT_THAT(calls(), ElementsAre("getFormatFileContent(LABEL,,ptr,ptr)",
                                     "getFormatFileContent(LABEL,null,null,ptr)"));
    // Name and total are required in both modes; the buffer and length may be null, as the
    // size-only call above shows.
    EXPECT_EQ(codeOf([&] { query().getFormatFileContent(nullptr, buffer, &length, &total); }),
              ORLN::INVALID_PARAMETER);
    EXPECT_EQ(codeOf([&] { query().getFormatFileContent(name, buffer, &length, nullptr); }),
              ORLN::INVALID_PARAMETER);
}

TEST_F(PrinterQueryTest, RemainingMemoryNeedsBothPointers) {
    unsigned first = 0;
    unsigned second = 0;
    EXPECT_EQ(codeOf([&] { query().getRemainingMemory(&first, nullptr); }),
              ORLN::INVALID_PARAMETER);
    EXPECT_EQ(codeOf([&] { query().getRemainingMemory(nullptr, &second); }),
              ORLN::INVALID_PARAMETER);
    // Checked before the valid call, since that one does reach the generator.
    EXPECT_TRUE(calls().empty());
    query().getRemainingMemory(&first, &second);
    EXPECT_EQ(first, 1024000u);
    EXPECT_EQ(second, 51200u);
}

TEST_F(PrinterQueryTest, GettersForwardTheGeneratorValues) {
    // The language is known to the query object, so this call leaves no entry in the record below.
    EXPECT_EQ(query().getPrinterLanguage(), LANGUAGE_VEXZ);
    EXPECT_EQ(query().getPrintSpeed(), 40);
    EXPECT_EQ(query().getPrintHorizontalOffset(), 15);
    EXPECT_EQ(query().getPrintPcsNum(true), 0);
    int a = 0;
    int b = 0;
    // A null third pointer is handed on as it is, unlike the buffer arguments of the text queries,
    // which are refused when null.
    query().readCount(&a, &b, nullptr);
    EXPECT_THAT(calls(), ElementsAre("getPrintSpeed()", "getprintHorizontalOffset()",
                                     "getPrintPcsNum(1)", "readCount(ptr,ptr,null)"));
}

// ---- settings record ----

TEST_F(PrinterQueryTest, SettingsRecordIsFilledInItsOrder) {
    generator->text = "T1";
    ORLN::tagPrinterSetting setting;
    // The 0x55 pattern makes any field that the call leaves unset stand out, for example
    // 0x55555555 in a number. The size must be set afterwards, because it is checked before
    // anything is filled.
    std::memset(&setting, 0x55, sizeof setting);
    setting.size = 696;
    query().getPrinterSetting(&setting);
    // Fifteen generator calls in a fixed order, numbers first and texts last. Reordering the fill
    // code breaks this test even if every field ends up right.
    EXPECT_THAT(calls(), ElementsAre("getPrintDensity()", "getPrintSpeed()", "getPaperMode()",
                                     "getPrintMethod()", "getPrintMode()", "getResolution()",
                                     "getSensorMode()", "getPrintDirection()", "getLabellength()",
                                     "getprintHorizontalOffset()", "getPrintVerticalOffset()",
                                     "getTearOffset()", "getFirmwareVersion()", "getPrinterName()",
                                     "getSerialNumber()"));
    EXPECT_EQ(setting.size, 696u);
    EXPECT_EQ(setting.printDensity, 12u);
    EXPECT_EQ(setting.printSpeed, 40u);
    EXPECT_EQ(setting.paperMode, 3u);
    EXPECT_EQ(setting.printMethod, 2u);
    EXPECT_EQ(setting.printMode, 4u);
    EXPECT_EQ(setting.resolution, 203u);
    EXPECT_EQ(setting.sensorMode, 3u);
    EXPECT_EQ(setting.printDirection, 2u);
    EXPECT_EQ(setting.labelLength, 640u);
    // Offsets can be negative, as the next two checks show, so these fields are compared as signed
    // values, unlike the counts and modes above.
    EXPECT_EQ(setting.horizontalOffset, 15);
    EXPECT_EQ(setting.verticalOffset, -20);
    EXPECT_EQ(setting.tearOffset, -5);
    EXPECT_STREQ(setting.firmwareVersion, "T1");
    EXPECT_STREQ(setting.printerName, "T1");
    EXPECT_STREQ(setting.serialNumber, "T1");
    // Filled without a generator call, like `getSDKVersion`, so it differs from the scripted `T1`.
    EXPECT_STREQ(setting.sdkVersion, "V1.0");
}

TEST_F(PrinterQueryTest, SettingsRecordIsCheckedFirst) {
    ORLN::tagPrinterSetting setting{};
    // One byte short of the accepted 696 is already a mismatch.
    setting.size = 695;
    EXPECT_EQ(codeOf([&] { query().getPrinterSetting(&setting); }), ORLN::VERSION_MISMATCH);
    EXPECT_EQ(codeOf([&] { query().getPrinterSetting(nullptr); }), ORLN::INVALID_PARAMETER);
    EXPECT_TRUE(calls().empty());
}

// The helpers a language uses for its own text and name rules.
class CuttingQuery : public ORLN::PrinterQueryForwarding {
  public:
    using ORLN::PrinterQueryForwarding::PrinterQueryForwarding;
    // The helper receives the generator method to ask as a member pointer, along with the field
    // size and the cut rule, so an override holds only the choices of its language.
    char* getPrinterName(char* buffer) override {
        return queryText(buffer, kNameTextSize, &ORLN::CommandMethord::getPrinterName,
                         ORLN::TextCut::AtLineEnd, "name is NULL");
    }
    // Cuts each name at its first dot, so everything behind that dot is lost, not just the last
    // extension.
    CommandErrorCode getFormatFileName(ORLN::tagFileName* names, unsigned* count,
                                       unsigned* bytes) override {
        return queryFileNames(&ORLN::CommandMethord::getFormatFileName, names, count, bytes,
                              ORLN::TextCut::AtFirstDot, "bytes is NULL");
    }
    // The inverse of the name list: callers pass a name without its extension, and the helper adds
    // it before the generator is asked.
    CommandErrorCode getFormatFileContent(char* name, char* buffer, unsigned* length,
                                          unsigned* total) override {
        return queryFormatContent(name, ".VXZ", buffer, length, total);
    }
};

TEST_F(PrinterQueryTest, LanguageHelpersCutTextsAndExtendNames) {
    // Built on the fixture's printer, so it talks to the same scripted generator and its calls
    // land in the same record.
    CuttingQuery q(&printer, LANGUAGE_VEXZ);
    // Only the pair `\r\n` ends a line: `A\r` stays whole, and a text that starts with the pair
    // becomes empty.
    const std::pair<const char*, const char*> texts[] = {
        {"MODEL-4\r\nrest", "MODEL-4"}, {"\r\n", ""}, {"A\r", "A\r"}, {"plain", "plain"}};
    for (const auto& t : texts) {
        generator->text = t.first;
        char buffer[260];
        q.getPrinterName(buffer);
        EXPECT_STREQ(buffer, t.second);
    }
    // A name without a dot passes unchanged, and `TWO.PART.VXZ` shrinks to `TWO`, since the first
    // dot decides.
    generator->listed = {"LABEL.VXZ", "NODOT", "TWO.PART.VXZ"};
    ORLN::tagFileName names[100] = {};
    unsigned count = 0;
    unsigned bytes = 0;
    q.getFormatFileName(names, &count, &bytes);
    EXPECT_STREQ(names[0].fileName, "LABEL");
    EXPECT_STREQ(names[1].fileName, "NODOT");
    EXPECT_STREQ(names[2].fileName, "TWO");

    calls().clear();
    // This array has just 6 bytes, while `LABEL.VXZ` needs 10 with its terminator, so the extended
    // name must be built in separate storage and not appended in place.
    char name[] = "LABEL";
    unsigned total = 0;
    q.getFormatFileContent(name, nullptr, nullptr, &total);
    EXPECT_THAT(calls(), ElementsAre("getFormatFileContent(LABEL.VXZ,null,null,ptr)"));
}

}  // namespace
}  // namespace lpsdk_test
