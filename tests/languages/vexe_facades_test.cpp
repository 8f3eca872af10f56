// A VEXE printer behind a device handle: the facade rules of the language
// through the C interface, with the commands recorded by a fake connection.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "LabelPrinterSDK.h"
#include "printer/ImageAndFont.h"
#include "printer/LabelFormat.h"
#include "support/TestDevice.h"
#include "vexe_support.h"

using lpsdk_test::TestDevice;
using vexe_test::chars;
using vexe_test::Writes;

namespace {

// Drives the C functions through one device handle and compares their return codes with the exact
// traffic on the fake connection. The list from writes() keeps each write separate, so how a
// command is split into header, data and trailer is part of what is expected, while written()
// gives the traffic as one string. Tests that query the printer script the reply first, then check
// the parsed fields. PCX download and stored formats are called on the printer objects instead,
// where a refusal arrives as a thrown ExceptionSDK and not as a return code.
const char kQuoteEnd[] = "\"\r\n";

class VexeFacades : public ::testing::Test {
  protected:
    // Must stay declared before the two members below, which are initialised from it in
    // declaration order.
    TestDevice device{LANGUAGE_VEXE};
    void* h = device.hDev();
    lpsdk_test::FakeConnection& connection = device.connection();

    void SetUp() override { connection.setReadTimeout(50); }
};

// Text and barcode each go out as three writes, with the data alone in the middle one. The final
// text argument 1 appears as R; the last test passes 0 and gets N. For PDF417 the values 3, 6, 10
// and 4 become x3, y6, r10 and l4, while the 1 and 5 before them have no place in the expected
// command.
TEST_F(VexeFacades, ElementsTakeTheBaseChecksAndArgumentOrder) {
    ASSERT_EQ(PrintText(h, 10, 20, "3", "AB", ROTATED_0, 2, 3, 1), 0);
    ASSERT_EQ(PrintBarcodePDF417(h, 1, 2, ROTATED_0, "P", 1, 5, 3, 6, 10, 4), 0);
    ASSERT_EQ(PrintLabel(h, 0, 0), 0);  // the counts go unchecked
    EXPECT_EQ(connection.writes(),
              (Writes{"A10,20,0,3,2,3,R,\"", "AB", kQuoteEnd,
                      "b1,2,P,999,999,f0,x3,y6,r10,l4,o0,\"", "P", kQuoteEnd, "P0,0\r\n"}));
}

TEST_F(VexeFacades, ColumnsRepeatUncheckedRectanglesAndLines) {
    // Writes nothing by itself. The label size that follows sends the full width, 3 columns of 200
    // plus 2 gaps of 16, which gives q632.
    ASSERT_EQ(SetColumn(h, 3, 16), 0);
    ASSERT_EQ(SetLabelSize(h, 200, 100), 0);
    // The thickness 60 is more than the height 50, so the sides are drawn with 50. The bottom bar
    // then starts at 10 + 50 - 50 = 10 and equals the top one, and the right bar starts at x + 100
    // - 50.
    ASSERT_EQ(PrintRectangle(h, 10, 10, 100, 50, 60), 0);
    // Thickness 0 is accepted, and the end points come out swapped, 100,40 before 300,5.
    ASSERT_EQ(PrintLine(h, 300, 5, 100, 40, 0), 0);
    Writes expected = {"q632\r\n"};
    // Each column starts 200 + 16 = 216 dots after the previous one, so x = 10 is repeated at 226
    // and 442.
    for (int x : {10, 226, 442}) {
        std::string left = std::to_string(x), right = std::to_string(x + 50);
        expected.push_back("LO" + left + ",10,100,50\r\n");
        expected.push_back("LO" + left + ",10,100,50\r\n");
        expected.push_back("LO" + left + ",10,50,50\r\n");
        expected.push_back("LO" + right + ",10,50,50\r\n");
    }
    // The copies are not held to the label width: the third ends at 300 + 432 = 732, beyond 632.
    for (int dx : {0, 216, 432})
        expected.push_back("LS" + std::to_string(100 + dx) + ",40,0," + std::to_string(300 + dx) +
                           ",5\r\n");
    EXPECT_EQ(connection.writes(), expected);
}

TEST_F(VexeFacades, RefusalsWriteNothing) {
    char content[64];
    int contentLength = sizeof content;
    // Cases named after an operation expect 11, those named after a particular value expect 2.
    const std::vector<std::tuple<const char*, std::function<int()>, int>> cases = {
        {"ellipse", [&] { return PrintEllipse(h, 1, 2, 3, 4, 5); }, 11},
        {"TrueType text",
         [&] { return PrintTrueTypeText(h, 0, 0, "f", 10, 10, "t", ROTATED_0, 0); }, 11},
        {"English font", [&] { return SetEnglishFontName(h, "A", 0); }, 11},
        {"tear offset", [&] { return SetTearOffset(h, 5); }, 11},
        {"label offset", [&] { return SetLabelOffset(h, 1, 1); }, 11},
        {"format content",
         [&] { return GetFormatFileContent(h, chars("F"), content, &contentLength); }, 11},
        {"Data Matrix 10 x 12",
         [&] { return PrintBarcodeDatamatrix(h, 0, 0, ROTATED_0, "D", 1, 10, 12, 5); }, 2},
        {"MaxiCode mode 5", [&] { return PrintBarcodeMaxicode(h, 0, 0, "M", 1, 5); }, 2},
        {"UTF-8 code page", [&] { return SetPrinterCodepage(h, LPSDK_CODEPAGE_UTF8); }, 2},
        {"barcode type 10",
         [&] { return PrintBarcode1D(h, 0, 0, 10, ROTATED_0, "1", 10, 0, 2, 5); }, 2},
        {"text x 32001", [&] { return PrintText(h, 32001, 0, "0", "x", ROTATED_0, 10, 10, 0); }, 2},
        {"empty file name", [&] { return DeletePrinterFile(h, chars("")); }, 2},
        {"quote in a file name", [&] { return DeletePrinterFile(h, chars("A\"B")); }, 2},
        {"quote in a text",
         [&] { return PrintText(h, 0, 0, "0", "say \"hi\"", ROTATED_0, 10, 10, 0); }, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(std::get<1>(c)(), std::get<2>(c)) << std::get<0>(c);
    // Checked once for the whole table. An element's header is a write of its own, so a quote in
    // the text has to be found before that header is sent, or it would show up here.
    EXPECT_EQ(connection.written(), "");
}

// A setting outside the language's table would be an empty command, which
// some transports refuse and others report as done: it is refused on all.
TEST(VexeSettings, ValuesOutsideTheTablesAreRefusedOnEveryTransport) {
    for (unsigned port : {LPSDK_PORT_FILE, LPSDK_PORT_NET, LPSDK_PORT_COM}) {
        TestDevice device{LANGUAGE_VEXE, port};
        void* h = device.hDev();
        EXPECT_EQ(SetPaperMode(h, 0), 2) << port;
        EXPECT_EQ(SetPaperMode(h, 7), 2) << port;
        EXPECT_EQ(SetPrintMethod(h, 3), 2) << port;
        EXPECT_EQ(SetPrintDirection(h, 0), 2) << port;
        EXPECT_EQ(SetPrintMode(h, 5, 0), 2) << port;
        EXPECT_EQ(device.connection().written(), "") << port;
        EXPECT_EQ(SetPaperMode(h, PAPER_MODE_GAP), 0) << port;
        // The whole record is this one command, so the refused calls before it left nothing behind
        // on this port either.
        EXPECT_EQ(device.connection().written(), "Q1,16\r\n") << port;
    }
}

TEST_F(VexeFacades, PrintParamsAreWrittenAndReadBack) {
    PrintParams set{};
    set.printSpeed = 4;
    set.printDensity = 7;
    set.paperMode = PAPER_MODE_BLACK_MARK;
    set.printMode = PRINT_MODE_PEEL_OFF;
    set.printMethod = PRINT_METHOD_DIRECT_THERMAL;
    set.printDirection = PRINT_DIRECTION_INVERTED;
    ASSERT_EQ(SetPrintParams(h, &set), 0);
    // The order of the commands is fixed here too. Density 7 goes out as D6, while speed 4 stays
    // S4.
    EXPECT_EQ(connection.writes(),
              (Writes{"S4\r\n", "D6\r\n", "Q1,B16\r\n", "O\r\n", "OP\r\n", "OD\r\n", "ZB\r\n"}));

    // Replies are hexadecimal and keyed by the exact request text. The 1C and 0x1C spellings of
    // bits 0 to 2 are therefore two separate questions, and both need an entry. Negative numbers
    // come in two forms: FFFB is two's complement for -5 and is negated to 5, whereas 85 is a sign
    // bit plus the magnitude 5, so -5.
    const std::map<std::string, std::string> registers = {
        {"~WN00@eep,r,0x0f,0,15~\r\n", "4C"},    // 76 mm/s: 3 inches per second
        {"~WN00@eep,r,12,0,7~\r\n", "0A"},       // density 10
        {"~WN00@eep,r,1C,0,2~\r\n", "1"},        // black mark
        {"~WN00@eep,r,0x0D,0,1~\r\n", "1"},      // thermal transfer
        {"~WN00@eep,r,0x1C,4,7~\r\n", "2"},      // peel off
        {"~WN00@eep,r,0x18,0,7~\r\n", "8"},      // 8 dots/mm: 203 dpi
        {"~WN00@eep,r,0x2B,0,2~\r\n", "0"},      // black mark sensor
        {"~WN00@eep,r,0x48,0,1~\r\n", "1"},      // inverted
        {"~WN00@eep,r,0x1C,0,2~\r\n", "1"},      // gap media: the gap length register
        {"~WN00@eep,r,0x1B,0,15~\r\n", "0190"},  // 400 dots
        {"~WN00@eep,r,0x0C,0,15~\r\n", "FFFB"},  // -(-5)
        {"~WN00@eep,r,0x01,8,15~\r\n", "85"},    // -5
        {"~WN00@eep,r,0x01,0,7~\r\n", "03"},     // 3
    };
    // A request that is not in the table gets an empty reply, so a change in its wording shows up
    // as a failed read.
    connection.respondWith([&](const std::string& request) {
        auto found = registers.find(request);
        return found == registers.end() ? std::string() : found->second;
    });
    PrintParams got{};
    ASSERT_EQ(GetPrintParams(h, &got), 0);
    // Speed, density and print method differ from the values set above, so these checks pass only
    // if the registers were really read.
    EXPECT_EQ(got.printSpeed, 3);
    EXPECT_EQ(got.printDensity, 10);
    EXPECT_EQ(got.paperMode, PAPER_MODE_BLACK_MARK);
    EXPECT_EQ(got.printMethod, PRINT_METHOD_THERMAL_TRANSFER);
    EXPECT_EQ(got.printMode, PRINT_MODE_PEEL_OFF);
    EXPECT_EQ(got.resolution, 203);
    EXPECT_EQ(got.sensorMode, SENSOR_MODE_BLACK_MARK);
    EXPECT_EQ(got.printDirection, PRINT_DIRECTION_INVERTED);
    EXPECT_EQ(got.labelLength, 400);
    EXPECT_EQ(got.horizontalOffset, 5);
    EXPECT_EQ(got.verticalOffset, -5);
    EXPECT_EQ(got.tearOffset, 3);
}

TEST_F(VexeFacades, RegisterValuesOutsideTheirTablesAreInvalidData) {
    // One register at a time answers 4 and the others 0, so each pass puts a single bad value,
    // first paper mode and then print mode, in front of the parser.
    for (const char* request : {"~WN00@eep,r,1C,0,2~\r\n", "~WN00@eep,r,0x1C,4,7~\r\n"}) {
        connection.respondWith([request](const std::string& r) {
            return r == request ? std::string("4") : std::string("0");
        });
        PrintParams got{};
        EXPECT_EQ(GetPrintParams(h, &got), 17) << request;
    }
}

TEST_F(VexeFacades, StatusClearsTheFlagsTheReplyDoesNotSet) {
    PrinterStatus status{};
    // The caller states the size of its structure before the call: 56 is accepted, while 52
    // further down is refused with 15 and leaves the fields as they were.
    status.size = 56;
    status.is_cutter_error = 1;
    status.is_head_too_hot = 1;
    connection.answer("07\r\n");
    ASSERT_EQ(GetPrinterStatus(h, &status), 0);
    EXPECT_EQ(status.is_paper_out, 1);
    EXPECT_EQ(status.is_ribbon_out, 1);
    EXPECT_EQ(status.is_cutter_error, 0);
    EXPECT_EQ(status.is_head_too_hot, 0);
    EXPECT_EQ(status.is_ready_to_print, 0);

    // The same structure is used again without a reset, so the flags raised by 07 must be cleared
    // by this reply.
    connection.answer("00\r\n");  // the paper came back
    ASSERT_EQ(GetPrinterStatus(h, &status), 0);
    EXPECT_EQ(status.is_ready_to_print, 1);
    EXPECT_EQ(status.is_paper_out, 0);
    EXPECT_EQ(status.is_ribbon_out, 0);

    connection.answer("GARBAGE");
    EXPECT_EQ(GetPrinterStatus(h, &status), 17);

    PrinterStatus old{};
    old.size = 52;
    old.is_paused = 1;
    EXPECT_EQ(GetPrinterStatus(h, &old), 15);
    EXPECT_EQ(old.is_paused, 1);
    EXPECT_EQ(GetPrinterStatus(h, nullptr), 2);
}

TEST_F(VexeFacades, InformationMemoryAndFileLists) {
    char text[260] = {};
    connection.answer("MODEL-X\r\nmore");
    ASSERT_EQ(GetPrinterInfo(h, 1, text), 0);
    EXPECT_STREQ(text, "MODEL-X");

    int first = 0, second = 9;
    // The third field counts in units of 1024 bytes, so 256 becomes 262144. The second result
    // starts at 9 to show that the call overwrites it with 0.
    connection.answer("UM1,2.5,256,X");
    ASSERT_EQ(GetRemainingMemory(h, &first, &second), 0);
    EXPECT_EQ(first, 256 * 1024);
    EXPECT_EQ(second, 0);
    connection.answer("UM?");
    EXPECT_EQ(GetRemainingMemory(h, &first, &second), 17);

    char names[1024] = {};
    int length = sizeof names, count = 0;
    // The first line is the number of entries. Each name ends at its first comma, if there is one,
    // and is followed by @ in the result.
    connection.answer("2\r\nLOGO,PCX,120\r\nSTAMP\r\n");
    ASSERT_EQ(GetImageFileNameList(h, names, &length, &count), 0);
    EXPECT_STREQ(names, "LOGO@STAMP@");
    EXPECT_EQ(count, 2);
    connection.answer("2\r\nLOGO,PCX,120\r\nSTAMP\r\n");
    // A null buffer asks only for the space needed, 260 bytes per name, so two names give 520.
    ASSERT_EQ(GetFormatFileNameList(h, nullptr, &length, &count), 0);
    EXPECT_EQ(length, 2 * 260);
}

TEST_F(VexeFacades, PcxFilesAndStoredFormats) {
    // A PCX header takes 128 bytes, so this file has two bytes of image data. The bytes set below
    // are the PCX marker, one bit per pixel and one colour plane.
    std::string pcx(130, '\0');
    pcx[0] = 0x0A;
    pcx[3] = 1;
    pcx[65] = 1;
    std::string path = "/tmp/lpsdk_vexe_" + std::to_string(getpid()) + ".pcx";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the download opens it.
    std::ofstream(path, std::ios::binary) << pcx;
    ORLN::ImageAndFont* images = device.printer().getImageFont();
    images->downloadPCX(chars(path.c_str()), chars("LOGO"));
    // The delete and store commands share one write, which announces the 130 bytes that follow
    // unchanged.
    EXPECT_EQ(connection.writes(), (Writes{"GK\"LOGO\"\r\nGM\"LOGO\"130\r\n", pcx}));
    // The record is not cleared again, so the exact list at the end of the test also proves that
    // the refused name wrote nothing.
    connection.clearWritten();
    int code = 0;
    try {
        images->downloadPCX(chars(path.c_str()), chars("TOOLONGNAME"));
    } catch (const ORLN::ExceptionSDK& e) {
        code = e.GetErrorCode();
    }
    EXPECT_EQ(code, 2);
    std::remove(path.c_str());

    std::vector<ORLN::tagFormatKeyValue> fields(2);
    std::strcpy(fields[0].value, "ONE");
    std::strcpy(fields[1].value, "TWO");
    device.printer().getLabelFormat()->printStoredFormat(chars("FORM"), fields.data(), 2);
    // Values are sent by position, each followed by its own line end.
    EXPECT_EQ(connection.writes(),
              (Writes{"FR \"FORM\"\r\n", "?\r\n", "ONE", "\r\n", "TWO", "\r\n"}));
}

// A status poll from a second thread lands before or after an element, never
// between its header, data and trailer.
TEST_F(VexeFacades, AStatusPollNeverSplitsAnElement) {
    // The first write of an element takes a moment on the line, so a poll
    // that is not kept out would land inside it.
    connection.respondWith([](const std::string& request) {
        if (request == "^ee\r\n") return std::string("00\r\n");
        if (request[0] == 'A' || request == "LO0,0,10,1\r\n")
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        return std::string();
    });
    const int rounds = 25;
    std::atomic<bool> done{false};
    std::atomic<int> polls{0}, statusFailures{0};
    // The poller only counts failures; the checks run in the main thread after the join.
    std::thread poller([&] {
        while (!done) {
            PrinterStatus status{};
            status.size = 56;
            if (GetPrinterStatus(h, &status) != 0 || status.is_ready_to_print != 1)
                ++statusFailures;
            ++polls;
        }
    });
    while (polls == 0) std::this_thread::yield();  // the poller is running
    for (int i = 0; i < rounds; ++i) {
        ASSERT_EQ(PrintText(h, 1, 2, "0", "TEXT", ROTATED_0, 1, 1, 0), 0);
        ASSERT_EQ(PrintRectangle(h, 0, 0, 10, 10, 1), 0);
    }
    done = true;
    poller.join();
    EXPECT_EQ(statusFailures.load(), 0);
    EXPECT_GT(polls.load(), 0);
    // Read after the join, when no other thread can still add writes.
    Writes writes = connection.writes();
    size_t texts = 0, rectangles = 0;
    for (size_t i = 0; i < writes.size(); ++i) {
        // A poll inside an element would take one of the next places in the list and push the data
        // or the trailer out of position.
        if (writes[i] == "A1,2,0,0,1,1,N,\"") {
            ASSERT_LT(i + 2, writes.size());
            EXPECT_EQ(writes[i + 1], "TEXT") << i;
            EXPECT_EQ(writes[i + 2], kQuoteEnd) << i;
            ++texts;
        } else if (writes[i] == "LO0,0,10,1\r\n") {
            ASSERT_LT(i + 3, writes.size());
            EXPECT_EQ(writes[i + 3], "LO9,0,1,10\r\n") << i;
            ++rectangles;
        }
    }
    // Without these totals the loop would also pass if it had matched no element at all.
    EXPECT_EQ(texts, static_cast<size_t>(rounds));
    EXPECT_EQ(rectangles, static_cast<size_t>(rounds));
}

}  // namespace
