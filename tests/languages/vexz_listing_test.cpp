// The directory-listing parser fed well-formed and hostile printer output.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "languages/vexz/VexzReplies.h"

using namespace ORLN;

namespace {

// Runs the directory-listing parser over hand-written and random replies and checks the names, the
// two numbers and the report of what was dropped. Each listing is copied to the heap, parsed into
// a zeroed record and returned together with its report. Fixed cases pin down the limits and the
// treatment of damaged lines, while the random rounds check only that the count and the name
// terminators stay in bounds.
struct Parsed {
    std::unique_ptr<FILES_DATA> files{new FILES_DATA()};
    ListingReport report;
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (uint32_t i = 0; i < files->count; ++i) out.emplace_back(files->names[i]);
        return out;
    }
};

// Parses an exact-size heap copy, so a read past the end is caught by the
// address sanitizer.
Parsed parse(const std::string& listing) {
    Parsed p;
    std::memset(p.files.get(), 0, sizeof(FILES_DATA));
    std::unique_ptr<char[]> copy(new char[listing.size() + 1]);
    std::memcpy(copy.get(), listing.data(), listing.size());
    // An empty listing is passed as a null pointer with length zero, so the parser must accept
    // null in that case.
    p.report =
        vexzParseListing(listing.empty() ? nullptr : copy.get(), listing.size(), p.files.get());
    return p;
}

// Numbered names let a test see which entries were kept as well as how many.
std::string entries(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += "* R:F" + std::to_string(i) + ".GRF 10\r\n";
    return s;
}

// The DIR line also starts with a dash but must not count as a number line: with this head and the
// usual tail, the first number is 51200.
const std::string kHead = "\x02\r\n- DIR R:*.*\r\n";
const std::string kTail = "-  51200 bytes free\r\n-  1024000 bytes free\r\n\x03";

TEST(VexzListing, ParsesTheNamesAndBothNumbers) {
    // The two entries differ in the spaces after the star and before the size; neither may end up
    // in the name.
    Parsed p = parse(kHead + "* R:LOGO.GRF        1024\r\n*  E:ARIAL.TTF  204800\r\n" + kTail);
    EXPECT_EQ(p.names(), (std::vector<std::string>{"R:LOGO.GRF", "E:ARIAL.TTF"}));
    EXPECT_EQ(p.files->firstNumber, 51200);
    EXPECT_EQ(p.files->secondNumber, 1024000);
    EXPECT_EQ(p.report.droppedLongLines + p.report.droppedEntries + p.report.droppedLongNames, 0u);
    EXPECT_FALSE(p.report.unterminatedLine);
}

TEST(VexzListing, HandlesBadInputWithoutOverrun) {
    struct Case {
        const char* what;
        std::string listing;
        std::vector<std::string> names;
        int first, second;
        ListingReport report;
    };
    // Number lines count by position, even when they give no value. After an overlong first one,
    // or after "- x", the first number stays 0 and the next line fills the second. A name of 259
    // characters fits with its terminator and one of 260 does not. The tail ends in ETX without a
    // line feed and is not reported as unterminated, whereas the cut entry "* R:B.G" is. In the
    // late-entry case the star directly follows the ETX on the same line and must still be
    // recognised.
    const std::vector<Case> cases = {
        {"empty", "", {}, 0, 0, {}},
        {"a name without a size column ends at the line end",
         kHead + "* R:A.GRF\r\n" + kTail,
         {"R:A.GRF"},
         51200,
         1024000,
         {}},
        {"the longest kept line: 998 bytes and the line feed",
         kHead + "* R:A.GRF " + std::string(998 - 8, 'x') + "\n" + kTail,
         {"R:A.GRF"},
         51200,
         1024000,
         {}},
        {"a line one byte longer is dropped, the next ones still count",
         kHead + "* R:A.GRF " + std::string(999 - 8, 'x') + "\n* R:B.GRF 1\r\n" + kTail,
         {"R:B.GRF"},
         51200,
         1024000,
         {1, 0, 0, false}},
        {"a very long number line is dropped",
         kHead + "-  51200" + std::string(5000, ' ') + "\r\n-  9\r\n\x03",
         {},
         0,
         9,
         {1, 0, 0, false}},
        {"a name of 259 characters is kept",
         kHead + "* " + std::string(259, 'N') + " 1\r\n" + kTail,
         {std::string(259, 'N')},
         51200,
         1024000,
         {}},
        {"a name of 260 characters does not fit a record",
         kHead + "* " + std::string(260, 'N') + " 1\r\n" + kTail,
         {},
         51200,
         1024000,
         {0, 1, 0, false}},
        {"no ETX: complete lines count, the cut line is ignored",
         kHead + "* R:A.GRF 1\r\n* R:B.G",
         {"R:A.GRF"},
         0,
         0,
         {0, 0, 0, true}},
        {"stray bytes between the lines are ignored",
         kHead + "junk\r\n\x01\x7f\r\n* R:A.GRF 1\r\nmore junk" + std::string(3, '\0') + "\r\n" +
             kTail,
         {"R:A.GRF"},
         51200,
         1024000,
         {}},
        {"an entry line without a name adds nothing",
         kHead + "*   \r\n" + kTail,
         {},
         51200,
         1024000,
         {}},
        {"bytes after the ETX are parsed like any others",
         kHead + kTail + "* R:LATE.GRF 1\r\n",
         {"R:LATE.GRF"},
         51200,
         1024000,
         {}},
        {"a number beyond 32 bits is clamped",
         kHead + "- x\r\n- 99999999999\r\n\x03",
         {},
         0,
         2147483647,
         {}},
    };
    for (const Case& c : cases) {
        // All cases share the checks below, so a failure needs the case's description to be
        // traceable.
        SCOPED_TRACE(c.what);
        Parsed p = parse(c.listing);
        EXPECT_EQ(p.names(), c.names);
        EXPECT_EQ(p.files->firstNumber, c.first);
        EXPECT_EQ(p.files->secondNumber, c.second);
        EXPECT_EQ(p.report.droppedLongLines, c.report.droppedLongLines);
        EXPECT_EQ(p.report.droppedLongNames, c.report.droppedLongNames);
        EXPECT_EQ(p.report.droppedEntries, c.report.droppedEntries);
        EXPECT_EQ(p.report.unterminatedLine, c.report.unterminatedLine);
    }
}

TEST(VexzListing, KeepsTheFirstHundredEntries) {
    // Entries 0 to 99 fill the record and the other 50 are only counted. The tail must still be
    // read after that, which the second number confirms.
    Parsed p = parse(kHead + entries(150) + kTail);
    ASSERT_EQ(p.files->count, 100u);
    EXPECT_STREQ(p.files->names[0], "R:F0.GRF");
    EXPECT_STREQ(p.files->names[99], "R:F99.GRF");
    EXPECT_EQ(p.report.droppedEntries, 50u);
    EXPECT_EQ(p.files->secondNumber, 1024000);
}

TEST(VexzListing, SurvivesRandomBytes) {
    // The fixed seed makes every run use the same listings, so a failure can be repeated.
    std::mt19937 random(20240611);
    const std::string alphabet = std::string("-*  \r\n\x02\x03") + "R:AB.GRF0123456789";
    for (int round = 0; round < 2000; ++round) {
        std::string listing(random() % 3000, '\0');
        // About three bytes in four come from the listing alphabet, so that lines and entries
        // really form; the rest can be any byte value.
        for (char& c : listing)
            c = random() % 4 ? alphabet[random() % alphabet.size()] : static_cast<char>(random());
        Parsed p = parse(listing);
        // Must stop the test on failure, because the loop below uses the count to index the names.
        ASSERT_LE(p.files->count, 100u);
        // A length below the array size proves that a terminator lies inside the array.
        for (uint32_t i = 0; i < p.files->count; ++i)
            ASSERT_LT(strnlen(p.files->names[i], kFileNameSize), kFileNameSize);
    }
}

}  // namespace
