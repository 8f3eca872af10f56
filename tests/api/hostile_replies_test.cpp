// Replies a hostile or broken printer sends: anything that is not a status in
// the language's form is code 17, never a ready printer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "LabelPrinterSDK.h"
#include "support/ScriptedVexz.h"

using lpsdk_test::ScriptedVexz;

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

}  // namespace
