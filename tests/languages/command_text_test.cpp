// Commands formatted from printf templates: the same text as printf, never cut.
#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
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

// The flags, widths, precisions and sizes the templates use, each against
// printf, in a buffer large enough and in ones that cut the text.
std::string viaFormatTo(size_t capacity, int* length, const char* templ, ...) {
    std::string buffer(capacity + 1, '#');
    va_list args;
    va_start(args, templ);
    *length = ORLN::command_vformat_to(&buffer[0], capacity, templ, args);
    va_end(args);
    return buffer;
}

#define EXPECT_LIKE_PRINTF(templ, ...)                                            \
    do {                                                                          \
        for (size_t capacity : {0, 1, 3, 7, 200}) {                               \
            std::string expected(capacity + 1, '#');                              \
            int want = std::snprintf(&expected[0], capacity, templ, __VA_ARGS__); \
            int got = 0;                                                          \
            EXPECT_EQ(viaFormatTo(capacity, &got, templ, __VA_ARGS__), expected)  \
                << templ << " capacity " << capacity;                             \
            EXPECT_EQ(got, want) << templ;                                        \
        }                                                                         \
        EXPECT_EQ(FormattedCommand(templ, __VA_ARGS__).str(),                     \
                  ORLN::command_format(templ, __VA_ARGS__));                      \
    } while (0)

TEST(FormattedCommand, FlagsWidthsAndPrecisionsAsPrintf) {
    EXPECT_LIKE_PRINTF("%04d%04d%02d%d", 12, -3, 7, 0);
    EXPECT_LIKE_PRINTF("%03d|%01d|%5d|%-5d|%+d|% d|%.3d|%8.3d", 5, 123456, -42, 42, 0, 9, 7, -7);
    EXPECT_LIKE_PRINTF("%02x|%04X|%08X|%x|%#x|%#X", 255, 0xBEEF, 0xDEADBEEFu, 0u, 26u, 0u);
    EXPECT_LIKE_PRINTF("%10u|%u|%lu|%llu|%zu", 4000000000u, 0u, 123456789ul, 1ull << 63,
                       static_cast<size_t>(99));
    // The h and hh lengths take an int and narrow it, as printf does; clang
    // warns about the int arguments that show the narrowing.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat"
#endif
    EXPECT_LIKE_PRINTF("%ld|%lld|%hd|%hhd|%hhu", -5l, LLONG_MIN, 70000, 300, 300);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    EXPECT_LIKE_PRINTF("%f|%.1f|%.6f|%.0f|%8.2f|%-8.2f|%08.2f|%+.1f", 2.5, 2.25, 1.0 / 3, 0.5,
                       -3.14159, 3.14159, -3.14159, 0.05);
    EXPECT_LIKE_PRINTF("%f|%f|%.3f", 1e300, -0.0, 1234567.8915);
    EXPECT_LIKE_PRINTF("%s|%5s|%-5s|%.2s|%c|%3c|%-3c|%%", "text", "ab", "ab", "xyz", 'Q', 'R', 'S');
    EXPECT_LIKE_PRINTF("A%cB%s", '\0', "tail");
}

}  // namespace
