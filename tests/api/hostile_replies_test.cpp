// Replies a hostile or broken printer sends: anything that is not a status in
// the language's form is code 17, never a ready printer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LabelPrinterSDK.h"
#include "support/ScriptedVexz.h"
#include "support/TestDevice.h"

using lpsdk_test::ScriptedVexz;
using lpsdk_test::TestDevice;

namespace {

TEST_F(ScriptedVexz, AStatusReplyNotInTheLanguagesFormIsInvalidData) {
    const std::string line1 =
        "\x02"
        "030,0,0,0000,000,0,0,0,000,0,0,0\x03\r\n";
    const std::string line2 =
        "\x02"
        "000,0,0,0,0,2,4,0,00000000,1,000\x03\r\n";
    const std::string line3 =
        "\x02"
        "1234,0\x03\r\n";
    const std::string cases[] = {
        "garbage that is no status",
        std::string(64, '\0'),
        std::string("\x02\0\0\0", 4) + line2 + line3,
        "no STX here 1,1,1",
        line1,  // line 2 missing
        line1 +
            "\x02"
            "000,0,0,0\x03\r\n",  // line 2 cut short
        "\x02"
        "030,0,0,0000\x03\r\n" +
            line2,              // line 1 cut short
        line2 + line1 + line3,  // lines in the wrong order
    };
    for (const std::string& reply : cases) {
        SCOPED_TRACE(::testing::PrintToString(reply));
        replies["~HS\r\n"] = reply;
        PrinterStatus status;
        std::memset(&status, 0, sizeof status);
        status.size = sizeof status;
        EXPECT_EQ(GetPrinterStatus(device.hDev(), &status), LPSDK_ERR_INVALID_DATA);
        EXPECT_EQ(status.is_ready_to_print, 0);
    }
    // The well-formed reply, also without its third line, still reads.
    for (const std::string& reply : {line1 + line2 + line3, line1 + line2}) {
        replies["~HS\r\n"] = reply;
        PrinterStatus status;
        std::memset(&status, 0, sizeof status);
        status.size = sizeof status;
        EXPECT_EQ(GetPrinterStatus(device.hDev(), &status), 0);
        EXPECT_EQ(status.is_ready_to_print, 1);
    }
}

// A record the caller reuses (or never cleared) holds any bytes: every
// language writes each flag, so a flag the reply does not set reads 0.
TEST(EveryLanguageStatus, FillsTheWholeRecord) {
    struct Case {
        PrinterLanguage language;
        unsigned portType;
        std::vector<std::string> replies;
        int32_t PrinterStatus::*set;
    };
    const std::vector<Case> cases = {
        {LANGUAGE_VEXZ,
         LPSDK_PORT_FILE,
         {"\x02"
          "030,1,0,0812,000,0,0,0,000,0,0,0\x03\r\n\x02"
          "000,0,0,0,0,2,4,0,00000000,1,000\x03\r\n"},
         &PrinterStatus::is_paper_out},
        {LANGUAGE_VEXE, LPSDK_PORT_FILE, {"07\r\n"}, &PrinterStatus::is_paper_out},
        {LANGUAGE_VEXC, LPSDK_PORT_NET, {"\x24", "\x40"}, &PrinterStatus::is_paper_out},
        {LANGUAGE_VEXT, LPSDK_PORT_FILE, {"\x02@@@A\x03"}, &PrinterStatus::is_paper_out},
        {LANGUAGE_VEXA,
         LPSDK_PORT_USB,
         {std::string("\x40\0\r\n", 4)},
         &PrinterStatus::is_paper_out},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        TestDevice device(c.language, c.portType);
        for (const std::string& reply : c.replies) device.connection().answer(reply);
        PrinterStatus status;
        std::memset(&status, 0x55, sizeof status);
        status.size = sizeof status;
        ASSERT_EQ(GetPrinterStatus(device.hDev(), &status), 0);
        EXPECT_EQ(status.*c.set, 1);
        EXPECT_EQ(status.reserved, 0);
        const int32_t* flag = &status.is_ready_to_print;
        for (; flag <= &status.has_other_error; ++flag)
            EXPECT_TRUE(*flag == 0 || *flag == 1)
                << "flag " << (flag - &status.is_ready_to_print) << " is " << *flag;
    }
}

}  // namespace
