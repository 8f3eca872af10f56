// Commands formatted from printf templates: the same text as printf, never cut.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "languages/CommandText.h"

using ORLN::FormattedCommand;

namespace {

TEST(FormattedCommand, GivesWhatPrintfGives) {
    const std::string name(1000, 'N');
    char expected[64];
    std::snprintf(expected, sizeof expected, "A%d,%d,%c,\"", INT_MIN, -7, 'R');
    EXPECT_EQ(FormattedCommand("A%d,%d,%c,\"", INT_MIN, -7, 'R').str(), expected);
    EXPECT_EQ(FormattedCommand("%d|%d|%s|%%", INT_MAX, 0, "x").str(), "2147483647|0|x|%");
    EXPECT_EQ(FormattedCommand("GK%c%s%c%c%c", '"', "LOGO", '"', '\r', '\n').str(),
              "GK\"LOGO\"\r\n");
    // Other conversions go through printf.
    EXPECT_EQ(FormattedCommand("%02x,%5.1f,%s", 7, 2.5, "y").str(), "07,  2.5,y");
    // Longer than the stack buffer: whole, in both paths.
    FormattedCommand longSimple("GG%d,%d,\"%s\"\r\n", 1, 2, name.c_str());
    EXPECT_EQ(longSimple.str(), "GG1,2,\"" + name + "\"\r\n");
    EXPECT_EQ(longSimple.size(), name.size() + 10);
    EXPECT_EQ(FormattedCommand("%02x%s", 255, name.c_str()).str(), "ff" + name);
}

}  // namespace
