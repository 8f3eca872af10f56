// Texts handed back to the caller never pass the capacity the header documents,
// whatever the printer answers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "LabelPrinterSDK.h"
#include "support/ScriptedVexz.h"

using lpsdk_test::ScriptedVexz;

namespace {

TEST_F(ScriptedVexz, PrinterInfoTextsStayInsideTheDocumentedBuffer) {
    const std::string longText(300, 'N');
    // Answers are looked up by the exact command text, so a key must match what the library sends,
    // including the line ending.
    replies["~WN00@ini,r,PrinterName~\r\n"] = longText + "\r\n";
    replies["~WN01@version~\r\n"] = longText;
    replies["~WN00@ini,r,Serial0~\r\n"] = longText + "\r\n";
    for (int id : {1, 2, 3}) {
        // Exactly the documented size on the heap, so ASan sees any overrun.
        std::unique_ptr<char[]> buffer(new char[LPSDK_PRINTER_INFO_MAX]);
        EXPECT_EQ(GetPrinterInfo(device.hDev(), id, buffer.get()), 0) << id;
        // One place of the buffer goes to the terminator, so the expected text is cut at the
        // capacity minus 1.
        EXPECT_EQ(std::string(buffer.get()), longText.substr(0, LPSDK_PRINTER_INFO_MAX - 1)) << id;
    }
}

TEST_F(ScriptedVexz, ShortNameListBufferReportsTheCapacityNeeded) {
    replies["^XA^HW*:*.*^XZ\r\n"] =
        "\x02\r\n- DIR R:*.*\r\n* R:LOGO.GRF 1200\r\n* R:A.BMP 10\r\n"
        "- 51200 bytes free\r\n- 1024000\r\n\x03\r\n";
    // Each name is followed by "@", which makes 11 + 8 = 19 characters and a needed capacity of
    // 20. So 19 is refused with code 10 and the length set to 20, while 20 succeeds and the length
    // becomes 19, without the terminator. Capacities of 0 and -5 give code 2 and are left as they
    // were.
    const std::string text = "R:LOGO.GRF@R:A.BMP@";
    struct Case {
        int capacity;
        int code;
        int lengthAfter;
    };
    const Case cases[] = {
        {1, 10, static_cast<int>(text.size()) + 1},
        {static_cast<int>(text.size()), 10, static_cast<int>(text.size()) + 1},
        {static_cast<int>(text.size()) + 1, 0, static_cast<int>(text.size())},
        {0, 2, 0},
        {-5, 2, -5},
    };
    for (const Case& c : cases) {
        char buffer[64];
        // The filler shows whether a refused call wrote to the buffer: the first character must
        // still be "#".
        std::memset(buffer, '#', sizeof buffer);
        int length = c.capacity, count = -1;
        EXPECT_EQ(GetImageFileNameList(device.hDev(), buffer, &length, &count), c.code)
            << c.capacity;
        EXPECT_EQ(length, c.lengthAfter) << c.capacity;
        if (c.code != 0) {
            EXPECT_EQ(buffer[0], '#') << c.capacity;
        }
    }
    // A buffer without its capacity and no size query before: refused, never filled blindly.
    char buffer[64];
    int count = 0;
    EXPECT_EQ(GetImageFileNameList(device.hDev(), buffer, nullptr, &count), 2);
}

// The documented pattern: a size query, then the list into a buffer of that
// size with no capacity passed. The list is copied only when it fits the size
// the size query reported.
TEST_F(ScriptedVexz, NameListWithoutCapacityKeepsToTheReportedSize) {
    const std::string empty = "\x02\r\n- DIR R:*.*\r\n- 51200 bytes free\r\n- 1024000\r\n\x03\r\n";
    const std::string two =
        "\x02\r\n- DIR R:*.*\r\n* R:LOGO.GRF 1200\r\n* R:A.BMP 10\r\n"
        "- 51200 bytes free\r\n- 1024000\r\n\x03\r\n";
    replies["^XA^HW*:*.*^XZ\r\n"] = two;
    int size = 0, count = 0;
    ASSERT_EQ(GetImageFileNameList(device.hDev(), nullptr, &size, &count), 0);
    ASSERT_EQ(size, 520);
    std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(size)]);
    count = -1;
    EXPECT_EQ(GetImageFileNameList(device.hDev(), buffer.get(), nullptr, &count), 0);
    EXPECT_STREQ(buffer.get(), "R:LOGO.GRF@R:A.BMP@");
    EXPECT_EQ(count, 2);
    int zero = 0;
    EXPECT_EQ(GetImageFileNameList(device.hDev(), buffer.get(), &zero, &count), 0);
    EXPECT_EQ(zero, 19);

    // The names grew after a size query that reported none: 10, nothing copied.
    replies["^XA^HW*:*.*^XZ\r\n"] = empty;
    ASSERT_EQ(GetImageFileNameList(device.hDev(), nullptr, &size, &count), 0);
    ASSERT_EQ(size, 0);
    replies["^XA^HW*:*.*^XZ\r\n"] = two;
    std::memset(buffer.get(), '#', 520);
    EXPECT_EQ(GetImageFileNameList(device.hDev(), buffer.get(), nullptr, &count), 10);
    int negative = -1;
    EXPECT_EQ(GetFontFileNameList(device.hDev(), buffer.get(), &negative, &count), 10);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(negative, -1);
}

TEST_F(ScriptedVexz, FormatContentNeedsTheCapacityOfItsBuffer) {
    // The printer has an answer ready, so the refusals below come from the capacity argument and
    // not from a missing format.
    replies["^XA^HFR:SHIP.VXZ^XZ\r\n"] = "^XA^DFR:SHIP.VXZ^FS^XZ";
    char name[] = "R:SHIP";
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    int zero = 0, negative = -1;
    EXPECT_EQ(GetFormatFileContent(device.hDev(), name, buffer, nullptr), 2);
    EXPECT_EQ(GetFormatFileContent(device.hDev(), name, buffer, &zero), 2);
    EXPECT_EQ(GetFormatFileContent(device.hDev(), name, buffer, &negative), 2);
    EXPECT_EQ(buffer[0], '#');
}

}  // namespace
