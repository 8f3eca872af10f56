/*
 * Checks the text helpers in ORLN, mostly by walking tables of inputs and expected results and
 * naming the failing row in the message. Raw bytes are printed through byte_2_str_space, which has
 * its own tests here. UTF-8 is judged at two levels: is_utf8_string looks at bit patterns and
 * returns a code, while the conversions are strict and throw std::range_error with a text that
 * tells which direction failed. The tests share no state and need no order, but the locale tests
 * depend on the installed locales and the module path test on how the program was started.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <locale>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "util/TextUtil.h"

namespace {

using ORLN::base64_decode;
using ORLN::base64_encode;
using ORLN::byte_2_str;
using ORLN::byte_2_str_space;
using Pieces = std::vector<std::string>;

// --- split_string ----------------------------------------------------------

struct SplitCase {
    // A C string ends at its first NUL, so these rows cannot hold one; texts with embedded NUL
    // bytes have a test of their own.
    const char* text;
    const char* delimiter;
    // Counts cuts, not pieces: a limit of 1 turns "1|2|3" into "1" and "2|3". Zero cuts nothing
    // and a negative value sets no limit.
    int maxSplits;
    Pieces expected;
};

// The result is never an empty list: n cuts give n + 1 pieces, so even an empty text yields one
// empty piece. In "a:::b" the first two colons match as "::" at index 1 and the scan goes on
// behind them, which leaves ":b".
TEST(SplitString, CutsAtDelimiterAndKeepsEmptyPieces) {
    const SplitCase cases[] = {
        {"1|2|3", "|", -1, {"1", "2", "3"}},
        {"1|2|3", "|", 1, {"1", "2|3"}},
        {"1|2|3", "|", 2, {"1", "2", "3"}},
        {"1|2|3", "|", 5, {"1", "2", "3"}},
        {"1|2|3", "|", 0, {"1|2|3"}},
        {"A|B", "|", -1, {"A", "B"}},
        {"A|B|", "|", -1, {"A", "B", ""}},
        {"|A", "|", -1, {"", "A"}},
        {"A||B", "|", -1, {"A", "", "B"}},
        {"|", "|", -1, {"", ""}},
        {"no delimiter", "|", -1, {"no delimiter"}},
        {"", "|", -1, {""}},
        {"", "|", 0, {""}},
        // Multi-byte delimiters are matched whole, left to right.
        {"a::b::c", "::", -1, {"a", "b", "c"}},
        {"a:::b", "::", -1, {"a", ":b"}},
        {"COM1,9600,8", ",", -100, {"COM1", "9600", "8"}},
        // An empty delimiter splits nothing.
        {"abc", "", -1, {"abc"}},
        {"", "", -1, {""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ORLN::split_string(c.text, c.delimiter, c.maxSplits), c.expected)
            << "text \"" << c.text << "\" delimiter \"" << c.delimiter << "\" max " << c.maxSplits;
    }
}

TEST(SplitString, KeepsEmbeddedNulBytes) {
    // The explicit length is needed because construction from a bare literal would stop at the NUL
    // and keep only "a".
    const std::string text("a\0b|c", 5);
    EXPECT_EQ(ORLN::split_string(text, "|", -1), (Pieces{std::string("a\0b", 3), "c"}));
}

// --- is_utf8_string ---------------------------------------------------------

struct Utf8CheckCase {
    std::string bytes;
    // Zero means the text passed, so the result must not be used as a truth value. 1 reports a
    // byte that cannot start a character, 2 a byte that should have continued one.
    int expected;
};

// In E4 B8 41 the lead byte 1110 0100 asks for two continuation bytes. B8 has the required 10 at
// the top, 41 starts with 01, so the result is 2. Had the text ended after E4 or B8, it would have
// passed.
TEST(IsUtf8String, LenientBitPatternCheck) {
    const Utf8CheckCase cases[] = {
        {"", 0},
        {"plain ASCII 0123", 0},
        {"\xC3\xA9", 0},                  // U+00E9
        {"\xE4\xB8\xAD\xE6\x96\x87", 0},  // two three-byte characters
        {"\xF0\x9F\x98\x80", 0},          // U+1F600
        {"\x80", 1},
        {"A\x80", 1},
        {"\xBF", 1},
        {"\xFE", 1},
        {"\xFF", 1},
        {"\xC3\x41", 2},
        {"\xE4\xB8\x41", 2},
        {"\xF0\x9F\x98\xC3", 2},
        {"\xC3\xC3", 2},
        // Cut short at the end still passes.
        {"\xE4", 0},
        {"abc\xE4", 0},
        {"\xF0\x9F", 0},
        // Only the patterns are checked: overlong, surrogate, above U+10FFFF,
        // five- and six-byte forms all pass.
        {"\xC0\x80", 0},
        {"\xED\xA0\x80", 0},
        {"\xF4\x90\x80\x80", 0},
        {"\xF8\x88\x80\x80\x80", 0},
        {"\xFC\x84\x80\x80\x80\x80", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ORLN::is_utf8_string(c.bytes), c.expected)
            << "bytes " << byte_2_str_space(c.bytes);
    }
}

// --- sub_replace_all --------------------------------------------------------

struct ReplaceCase {
    const char* text;
    const char* from;
    const char* to;
    const char* expected;
};

// In "aaa" the first two letters become "b" and the search resumes at the third, which alone is no
// match, giving "ba". Resuming behind the inserted text also matters for "_" to "__": searching it
// again would find a new "_" each time and never end.
TEST(SubReplaceAll, ReplacesLeftToRightWithoutRescanning) {
    const ReplaceCase cases[] = {
        {"aaa", "aa", "b", "ba"},
        {"a_b_c", "_", "__", "a__b__c"},  // the replacement holds `from`
        {"aa", "a", "aa", "aaaa"},
        {"abcabc", "abc", "", ""},
        {"x>y>z", ">", "_3E", "x_3Ey_3Ez"},
        {"nothing here", "zz", "y", "nothing here"},
        {"", "a", "b", ""},
        {"abc", "", "X", "abc"},  // an empty `from` leaves the text alone
        {"abc", "abc", "xyz", "xyz"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ORLN::sub_replace_all(c.text, c.from, c.to), c.expected)
            << "\"" << c.text << "\" \"" << c.from << "\" -> \"" << c.to << "\"";
    }
}

// --- byte_2_str, byte_2_str_space ------------------------------------------

TEST(ByteToStr, LowercaseHexPerByte) {
    // The array has no terminator, so the length passed is the only thing that bounds the read.
    const char crlf[] = {0x0D, 0x0A};
    EXPECT_EQ(byte_2_str(crlf, 2), "0d0a");
    EXPECT_EQ(byte_2_str_space(crlf, 2), "0d 0a ");

    // The cast is required where char is signed: 0xFF does not fit, and narrowing inside braces
    // does not compile.
    const char bytes[] = {0x02, static_cast<char>(0xFF)};
    // A signed 0xFF is -1 and would print as ffffffff if widened as it is; each byte has to be
    // taken as unsigned to give two digits. The spaced form puts a space after the last byte too.
    EXPECT_EQ(byte_2_str_space(bytes, 2), "02 ff ");
    EXPECT_EQ(byte_2_str_space(std::string(bytes, 2)), "02 ff ");
    EXPECT_EQ(byte_2_str(bytes, 2), "02ff");
}

TEST(ByteToStr, EveryByteValue) {
    std::string all;
    std::string hex;
    std::string spaced;
    for (int i = 0; i < 256; ++i) {
        all += static_cast<char>(i);
        // Two digits and the terminator; i stays below 256, so "%02x" never needs more.
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", i);
        hex += digits;
        spaced += digits;
        spaced += ' ';
    }
    EXPECT_EQ(byte_2_str(all.data(), static_cast<int>(all.size())), hex);
    EXPECT_EQ(byte_2_str_space(all.data(), static_cast<int>(all.size())), spaced);
    EXPECT_EQ(byte_2_str_space(all), spaced);
}

TEST(ByteToStr, EmptyForNonPositiveLengthOrNullData) {
    const char data[] = {0x41, 0x42};
    // A negative length has to be refused before it becomes an unsigned size, where -1 would turn
    // into a huge count.
    for (int len : {0, -1, -1000}) {
        EXPECT_EQ(byte_2_str(data, len), "") << len;
        EXPECT_EQ(byte_2_str_space(data, len), "") << len;
    }
    // The length is positive here, so only a check of the pointer itself can prevent the read.
    EXPECT_EQ(byte_2_str(nullptr, 4), "");
    EXPECT_EQ(byte_2_str_space(nullptr, 4), "");
    EXPECT_EQ(byte_2_str_space(std::string()), "");
    // Only `len` bytes are read.
    EXPECT_EQ(byte_2_str(data, 1), "41");
}

// --- str_starts_with, str_ends_with ----------------------------------------

struct AffixCase {
    const char* text;
    const char* affix;
    bool starts;
    bool ends;
};

// An affix longer than the text has to be ruled out before an offset is computed: "E:LOGO.GRF" has
// 10 bytes and the row with "!" asks for 11, and 10 - 11 wraps round in unsigned arithmetic. An
// empty affix matches everything, and letter case counts.
TEST(StrAffix, ByteExactPrefixAndSuffix) {
    const AffixCase cases[] = {
        {"E:LOGO.GRF", "E:", true, false},
        {"E:LOGO.GRF", ".GRF", false, true},
        {"E:LOGO.GRF", ".grf", false, false},
        {"E:LOGO.GRF", "E:LOGO.GRF", true, true},
        {"E:LOGO.GRF", "E:LOGO.GRF!", false, false},
        {"abc", "", true, true},
        {"", "", true, true},
        {"", "a", false, false},
        {"aXa", "a", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ORLN::str_starts_with(c.text, c.affix), c.starts) << c.text << " / " << c.affix;
        EXPECT_EQ(ORLN::str_ends_with(c.text, c.affix), c.ends) << c.text << " / " << c.affix;
    }
}

// --- str_rtrim, str_rtrim_copy, str_toupper --------------------------------

TEST(StrRtrim, RemovesTrailingWhitespaceOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"ABC \r\n", "ABC"},
        {"   ", ""},
        {"", ""},
        {"ABC", "ABC"},
        {"  A B  ", "  A B"},
        {"X\t\v\f\r\n ", "X"},
        {std::string("A\0", 2), std::string("A\0", 2)},  // NUL is not a space
        {"A\xA0", "A\xA0"},                              // nor is a high byte
    };
    for (const auto& c : cases) {
        // str_rtrim edits its argument in place, so it works on a copy and leaves the row intact
        // for str_rtrim_copy below.
        std::string text = c.first;
        ORLN::str_rtrim(text);
        EXPECT_EQ(text, c.second) << byte_2_str_space(c.first);
        EXPECT_EQ(ORLN::str_rtrim_copy(c.first), c.second) << byte_2_str_space(c.first);
    }
}

TEST(StrToupper, EachAsciiLetterUppercased) {
    EXPECT_EQ(ORLN::str_toupper("abc xyz 09_Az"), "ABC XYZ 09_AZ");
    EXPECT_EQ(ORLN::str_toupper(""), "");
    // The two bytes of U+00E9 must come through unchanged; altering either would break the
    // character. Only the ASCII "z" is raised.
    EXPECT_EQ(ORLN::str_toupper("\xC3\xA9z"), "\xC3\xA9Z");
}

// --- UTF-8 and wide text ----------------------------------------------------

struct WideCase {
    std::string utf8;
    std::wstring wide;
};

// The rows sit on the edges of each encoded length: 7F is the last one-byte character, C2 80 to DF
// BF span two bytes, E0 A0 80 opens three and F0 90 80 80 four. D7FF and E000 lie on either side
// of the surrogates. For C3 A9 the payload bits are 3 and 0x29, and 3 * 64 + 41 = 233, which is
// E9.
TEST(Utf8Wide, RoundTripsValidText) {
    const WideCase cases[] = {
        {"", L""},
        {"Label 42", L"Label 42"},
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
        {"\x7F", L"\x7F"},
        {"\xC2\x80", L"\x80"},
        {"\xC3\xA9", L"\u00E9"},
        {"\xDF\xBF", L"\u07FF"},
        {"\xE0\xA0\x80", L"\u0800"},
        {"\xE4\xB8\xAD\xE6\x96\x87", L"\u4E2D\u6587"},
        {"\xED\x9F\xBF", L"\uD7FF"},
        {"\xEE\x80\x80", L"\uE000"},
        {"\xEF\xBF\xBF", L"\uFFFF"},
        {"\xF0\x90\x80\x80", L"\U00010000"},
        {"\xF0\x9F\x98\x80", L"\U0001F600"},
        {"\xF4\x8F\xBF\xBF", L"\U0010FFFF"},
    };
    for (const auto& c : cases) {
        // Comparing each direction with the table, rather than only converting there and back,
        // keeps two errors that cancel out from passing.
        EXPECT_EQ(ORLN::utf8string2wstring(c.utf8), c.wide) << byte_2_str_space(c.utf8);
        EXPECT_EQ(ORLN::wstring2utf8string(c.wide), c.utf8) << byte_2_str_space(c.utf8);
    }
}

// Passes only if the call throws std::range_error with exactly this text. Another exception type
// is not caught here and fails the running test.
void expect_range_error(const std::function<void()>& call, const char* message,
                        const std::string& what) {
    try {
        call();
        // Records the failure without leaving the caller, so the remaining rows of its table still
        // run.
        ADD_FAILURE() << "no exception for " << what;
    } catch (const std::range_error& e) {
        EXPECT_STREQ(e.what(), message) << what;
    }
}

// Each overlong row encodes a value that a shorter form can hold: E0 9F BF works out to 7FF, which
// is DF BF in two bytes. ED A0 80 gives D800, the first surrogate, and F4 90 80 80 gives 110000,
// one past the last code point.
TEST(Utf8Wide, RejectsMalformedUtf8) {
    const std::string cases[] = {
        "\x80",                  // continuation byte as lead
        "A\xBF",                 //
        "\xC3\x41",              // missing continuation
        "\xE4\xB8\x41",          //
        "\xE4",                  // cut short at the end
        "abc\xE4\xB8",           //
        "\xF0\x9F\x98",          //
        "\xC0\x80",              // overlong
        "\xC1\xBF",              //
        "\xE0\x80\x80",          //
        "\xE0\x9F\xBF",          //
        "\xF0\x80\x80\x80",      //
        "\xF0\x8F\xBF\xBF",      //
        "\xED\xA0\x80",          // surrogates
        "\xED\xBF\xBF",          //
        "\xF4\x90\x80\x80",      // above U+10FFFF
        "\xF5\x80\x80\x80",      //
        "\xF8\x88\x80\x80\x80",  // five- and six-byte forms
        "\xFC\x84\x80\x80\x80\x80",
        "\xFE",
        "\xFF",
    };
    for (const auto& bytes : cases) {
        expect_range_error([&] { ORLN::utf8string2wstring(bytes); },
                           "wstring_convert: from_bytes error", byte_2_str_space(bytes));
    }
}

// A result of 0 from is_utf8_string therefore does not promise that the conversion will succeed;
// code that checks first must still be ready for the exception.
TEST(Utf8Wide, CutShortTextPassesLenientCheckButIsRejected) {
    const std::string text = "OK\xE4";
    EXPECT_EQ(ORLN::is_utf8_string(text), 0);
    expect_range_error([&] { ORLN::utf8string2wstring(text); }, "wstring_convert: from_bytes error",
                       "cut short");
}

// 0x110000 is the first value past Unicode's range, and D800 and DFFF are the two ends of the
// surrogates. The "ok" row puts the bad character behind good ones: the whole call throws and no
// partial text is returned.
TEST(Utf8Wide, RejectsWideCharactersWithoutUtf8Form) {
    const std::wstring cases[] = {
        std::wstring(1, static_cast<wchar_t>(0x110000)),
        std::wstring(1, static_cast<wchar_t>(0xD800)),
        std::wstring(1, static_cast<wchar_t>(0xDFFF)),
        std::wstring(1, static_cast<wchar_t>(-1)),
        std::wstring(L"ok") + static_cast<wchar_t>(0x7FFFFFFF),
    };
    for (const auto& wide : cases) {
        expect_range_error([&] { ORLN::wstring2utf8string(wide); },
                           "wstring_convert: to_bytes error",
                           "last wide char " + std::to_string(static_cast<long>(wide.back())));
    }
}

// --- locale conversions -----------------------------------------------------

// Name of an installed UTF-8 locale, or empty.
std::string utf8_locale_name() {
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
        try {
            // The constructor serves as the probe: it throws std::runtime_error when the system
            // does not have the name, and the loop moves on to the next.
            std::locale loc(name);
            return name;
        } catch (const std::runtime_error&) {
        }
    }
    // Callers have to test for the empty result before they use the name.
    return std::string();
}

TEST(LocaleConversion, EncodesInNamedLocale) {
    const std::string name = utf8_locale_name();
    // GTEST_SKIP returns from the test body, so nothing below runs without a usable name.
    if (name.empty()) GTEST_SKIP() << "no UTF-8 locale installed";
    EXPECT_EQ(ORLN::wstring2string(L"\u00E9\u4E2D!", name), "\xC3\xA9\xE4\xB8\xAD!");
    EXPECT_EQ(ORLN::wstring2string(L"", name), "");
    // The text goes from UTF-8 to wide and back to the locale's encoding, so with a UTF-8 locale
    // the output equals the input.
    EXPECT_EQ(ORLN::utf8_to_locale("\xF0\x9F\x98\x80 x", name), "\xF0\x9F\x98\x80 x");

    // Longer than any internal chunk, to cover the conversion loop.
    std::wstring longWide;
    std::string longUtf8;
    // Produces 1000 wide characters and 2000 bytes, alternating three-byte and one-byte forms, so
    // the two lengths never run in step.
    for (int i = 0; i < 500; ++i) {
        longWide += L"\u4E2Da";
        longUtf8 +=
            "\xE4\xB8\xAD"
            "a";
    }
    EXPECT_EQ(ORLN::wstring2string(longWide, name), longUtf8);
}

TEST(LocaleConversion, ClassicLocaleRefusesNonAscii) {
    EXPECT_EQ(ORLN::wstring2string(L"ABC", "C"), "ABC");
    expect_range_error([] { ORLN::wstring2string(L"A\u00E9", "C"); },
                       "wstring_convert: to_bytes error", "C locale");
    // The UTF-8 itself is valid, so the first stage passes and the message names to_bytes, the
    // step into the locale.
    expect_range_error([] { ORLN::utf8_to_locale("A\xC3\xA9", "C"); },
                       "wstring_convert: to_bytes error", "C locale via UTF-8");
}

TEST(LocaleConversion, BadUtf8RejectedBeforeLocaleEncoding) {
    // Both stages would have reason to fail in the "C" locale; the from_bytes text shows that
    // decoding ran first.
    expect_range_error([] { ORLN::utf8_to_locale("A\xC3", "C"); },
                       "wstring_convert: from_bytes error", "cut short");
}

TEST(LocaleConversion, UnknownLocaleNameThrowsRuntimeError) {
    // The text is plain ASCII, so only the locale name can be the cause. std::range_error derives
    // from std::runtime_error, so a handler for the conversion errors has to come before one for
    // this type.
    EXPECT_THROW(ORLN::wstring2string(L"A", "no_SUCH.locale-name"), std::runtime_error);
    EXPECT_THROW(ORLN::utf8_to_locale("A", "no_SUCH.locale-name"), std::runtime_error);
}

// --- GetModulePath, GetModuleDir -------------------------------------------

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    // Comparing device and inode makes two spellings of a path, or a link and its target, count as
    // the same file. If either path cannot be read, the answer is false.
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// The file of the running program, by the link /proc/self/exe. Its target is
// read rather than stat()ed through the link: under user-mode emulation the
// link itself leads to the emulator, and only reading it names the program.
std::string running_program() {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // readlink adds no terminator, so the string is built from the returned count. Failure gives
    // an empty string, and a target longer than 4095 bytes would be cut.
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

// The utilities are linked into this test program, so the loader names the
// program itself, by the path it was started with.
TEST(ModulePath, NamesThisProgramAndItsDirectory) {
    const std::string invoked = program_invocation_name;
    const std::string self = running_program();
    ASSERT_FALSE(self.empty());
    const std::string path = ORLN::GetModulePath();
    const std::string dir = ORLN::GetModuleDir();
    // Started by bare name through the search path, the program has no directory in its invocation
    // name. Both functions are then expected to return empty text, and the checks below do not
    // apply.
    if (invoked.find('/') == std::string::npos) {
        EXPECT_EQ(path, "");
        EXPECT_EQ(dir, "");
        return;
    }
    ASSERT_NE(path.find('/'), std::string::npos) << path;
    EXPECT_TRUE(same_file(path, self)) << path << " is not " << self;

    const size_t slash = path.rfind('/');
    // The directory keeps its slash: for "a/b/prog" the last slash is at index 3, and the first 4
    // characters are "a/b/". A file name can thus be appended without a separator, as the last
    // check does.
    EXPECT_EQ(dir, path.substr(0, slash + 1));
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_TRUE(same_file(dir + path.substr(slash + 1), self)) << dir;
}

// --- Base64 -----------------------------------------------------------------

TEST(Base64, StandardVectors) {
    // For "fo" the 16 bits are padded with two zeros to 011001 100110 111100, that is 25, 38 and
    // 60, or "Zm8", and one "=" fills the group of four. FB FF BF splits into 62, 63, 62, 63 and
    // so covers the last two letters of the alphabet.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFB\xFF\xBF", "+/+/"},
        {std::string("\0\0\0", 3), "AAAA"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base64_encode(c.first), c.second) << byte_2_str_space(c.first);
        EXPECT_EQ(base64_decode(c.second), c.first) << c.second;
    }
}

TEST(Base64, RoundTripsEveryByteAtEveryTailLength) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(255 - i);
    for (size_t len = 0; len <= all.size(); ++len) {
        const std::string data = all.substr(0, len);
        const std::string encoded = base64_encode(data);
        // Every started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 = 2
        // groups and 8 characters. The lengths 0 to 256 pass through all three remainders.
        ASSERT_EQ(encoded.size(), (len + 2) / 3 * 4) << len;
        ASSERT_EQ(base64_decode(encoded), data) << len;
    }
}

// Decoding reports no error; it returns the whole bytes gathered so far and drops leftover bits.
// "Zg" carries 12 bits, of which 8 make "f" and 4 are lost. A caller that must detect damaged
// input has to compare lengths or check the text itself.
TEST(Base64, DecodingStopsAtFillOrForeignByte) {
    const std::pair<std::string, std::string> cases[] = {
        {"Zm9v=YmFy", "foo"},   // stops at the first fill character
        {"Zm9v YmFy", "foo"},   // a space is outside the alphabet
        {"Zm9v\nYmFy", "foo"},  // so is a line break
        {"Zm9v-_", "foo"},      // and the URL-safe letters
        {"!Zm9v", ""},         {"=Zm9v", ""},
        {"Zm8", "fo"},                     // missing fill is tolerated
        {"Zg", "f"},           {"Z", ""},  // six bits make no byte
        {"Zm9vY", "foo"},      {std::string("Zm\0v", 4), "f"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base64_decode(c.first), c.second) << c.first;
    }
}

}  // namespace
