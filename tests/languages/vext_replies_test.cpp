// The VEXT reply decoders on hostile input: the file list and the memory
// report stay inside their records whatever the printer sends.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "languages/vext/VextReplies.h"
#include "vext_support.h"

using namespace ORLN;
using vext_test::fileList;

namespace {

// Feeds handmade reply bytes to the two VEXT decoders and short names to the extension checks,
// then compares what comes back. Parsed owns a zeroed FILES_DATA on the heap, runs
// vextParseFileList over the exact byte length and keeps the report, so a test can read names()
// next to the report. The memory and extension tests call their functions directly.
struct Parsed {
    std::unique_ptr<FILES_DATA> files{new FILES_DATA()};
    FileListReport report;
    explicit Parsed(const std::string& data) {
        std::memset(files.get(), 0, sizeof(FILES_DATA));
        report = vextParseFileList(data.data(), data.size(), files.get());
    }
    std::vector<std::string> names() const {
        return std::vector<std::string>(files->names, files->names + files->count);
    }
};

TEST(VextFileList, CutsNamesAtEachCarriageReturn) {
    Parsed p(fileList({"A.BMP", "B.TTF", "c.pcx", ""}));
    EXPECT_EQ(p.names(), (std::vector<std::string>{"A.BMP", "B.TTF", "c.pcx", ""}));
    EXPECT_FALSE(p.report.unterminated);
}

TEST(VextFileList, KeepsWhatEndsInsideTheList) {
    struct Case {
        const char* what;
        std::string data;
        std::vector<std::string> names;
        bool unterminated;
    };
    // The row with the NUL passes its length, 15, because a std::string built from the literal
    // alone would stop after the A.
    const std::vector<Case> cases = {
        {"no end mark: the names up to the last CR",
         "A.BMP\rB.PCX\rC.PC",
         {"A.BMP", "B.PCX"},
         true},
        {"no CR at all", "A.BMP", {}, true},
        {"nothing after the end mark counts",
         "A.BMP\r\x1a"
         "B.BMP\r",
         {"A.BMP"},
         false},
        {"a name with a NUL byte is left out",
         std::string("A\0B.BMP\rC.BMP\r\x1a", 15),
         {"C.BMP"},
         false},
        {"empty reply", "", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Parsed p(c.data);
        EXPECT_EQ(p.names(), c.names);
        EXPECT_EQ(p.report.unterminated, c.unterminated);
    }
}

TEST(VextFileList, BoundsNamesAndTheirNumber) {
    std::string longest(259, 'L');
    std::string tooLong(260, 'T');
    // The name of 260 characters is dropped and counted without ending the list, so A.BMP behind
    // it still arrives.
    Parsed lengths(fileList({longest, tooLong, "A.BMP"}));
    EXPECT_EQ(lengths.names(), (std::vector<std::string>{longest, "A.BMP"}));
    EXPECT_EQ(lengths.report.droppedLongNames, 1u);

    std::vector<std::string> many;
    for (int i = 0; i < 130; ++i) many.push_back("F" + std::to_string(i) + ".BMP");
    // Of the entries F0 to F129 the first 100 are kept, index 99 being the last, and 130 - 100 =
    // 30 are reported as dropped.
    Parsed hundred(fileList(many));
    ASSERT_EQ(hundred.files->count, kFilesDataMaxNames);
    EXPECT_STREQ(hundred.files->names[99], "F99.BMP");
    EXPECT_EQ(hundred.report.droppedEntries, 30u);
}

TEST(VextMemory, ReadsKilobytesAsBytes) {
    struct Case {
        const char* reply;
        unsigned flash, dram;
    };
    const std::vector<Case> cases = {
        {"DRAM:512\rFLASH:2048\r", 2048u * 1024u, 512u * 1024u},
        {"DRAM:99999999999999999999\rFLASH:1\r", 1024u, 2147483647u * 1024u},
        // Not a memory report: refused, nothing stored (7 stays).
        {"DRAM:512\r", 7, 7},
        {"FLASH:2048\r", 7, 7},
        {"DRAM:x\rFLASH:1\r", 7, 7},
        {"DRAM:-1\rFLASH:1\r", 7, 7},
        {"hello world", 7, 7},
        {"", 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        unsigned flash = 7, dram = 7;
        EXPECT_EQ(vextParseMemory(c.reply, std::strlen(c.reply), &flash, &dram), c.flash != 7);
        EXPECT_EQ(flash, c.flash);
        EXPECT_EQ(dram, c.dram);
    }
}

TEST(VextNames, TestsTheExtensionsAnywhereAndCaseSensitive) {
    EXPECT_TRUE(checkImageExtVEXZ("LOGO.PNG"));
    EXPECT_TRUE(checkImageExtVEXZ("A.GRF.OLD"));
    EXPECT_FALSE(checkImageExtVEXZ("logo.png"));
    EXPECT_FALSE(checkImageExtVEXZ("FONT.TTF"));
    EXPECT_TRUE(checkFontExtVEXZ("A.OTF"));
    EXPECT_TRUE(checkFontExtVEXZ("A.TTE"));
    EXPECT_FALSE(checkFontExtVEXZ("A.ttf"));
    EXPECT_FALSE(checkFontExtVEXZ(nullptr));
}

}  // namespace
