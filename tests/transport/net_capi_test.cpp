// The C interface over TCP to a fake VEXZ printer on 127.0.0.N:9100 (each test
// its own N): connect, compose and print, then the status, information,
// settings, listing and format queries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LabelPrinterSDK.h"
#include "support/FakeNetPrinter.h"
#include "support/VexzOverTcp.h"

namespace {

using lpsdk_test::FakeNetPrinter;
using lpsdk_test::hostStatus;
using lpsdk_test::Reply;
using lpsdk_test::VexzOverTcp;

// Every byte starts as 0xff, so a flag the query leaves unwritten cannot pass for the 0 or 1 the
// tests expect. The size is stored after the fill, which would otherwise overwrite it.
PrinterStatus freshStatus() {
    PrinterStatus status;
    std::memset(&status, 0xff, sizeof status);
    status.size = sizeof status;
    return status;
}

// The 2000 ms read time-out belongs to the C interface: a bare ConnectionNet still reports 90000
// ms after its own connect, as the transport tests show. The 3000 ms write time-out is the same in
// both.
TEST(NetCApi, ConnectOverTcpSetsTheTimeoutsAndDisconnectCloses) {
    FakeNetPrinter printer(FakeNetPrinter::loopback(80));
    void* handle = nullptr;
    ASSERT_EQ(ConnectPrinter(LPSDK_PORT_NET, printer.ip().c_str(), LANGUAGE_VEXZ, &handle), 0);
    ASSERT_NE(handle, nullptr);
    TimeoutParams t{};
    ASSERT_EQ(GetPortTimeout(handle, &t), 0);
    EXPECT_EQ(t.read_timeout, 2000u);
    EXPECT_EQ(t.write_timeout, 3000u);
    EXPECT_EQ(t.wait_time_after_read, 0u);
    EXPECT_EQ(t.wait_time_after_write, 0u);

    // The values go in as read, write, wait after read, wait after write, so 10 must come back as
    // wait_time_after_write.
    TimeoutParams set{1500, 2500, 0, 10};
    EXPECT_EQ(SetPortTimeout(handle, &set), 0);
    ASSERT_EQ(GetPortTimeout(handle, &t), 0);
    EXPECT_EQ(t.read_timeout, 1500u);
    EXPECT_EQ(t.write_timeout, 2500u);
    EXPECT_EQ(t.wait_time_after_write, 10u);
    // A read time-out of 0 is refused by the transport and changes nothing.
    TimeoutParams zero{0, 1000, 0, 0};
    // The refusal covers the whole record: the valid write time-out of 1000 beside the bad 0 is
    // not applied either, and 1500 and 2500 stay in force.
    EXPECT_EQ(SetPortTimeout(handle, &zero), LPSDK_ERR_INVALID_PARAMETER);
    ASSERT_EQ(GetPortTimeout(handle, &t), 0);
    EXPECT_EQ(t.read_timeout, 1500u);
    EXPECT_EQ(t.write_timeout, 2500u);

    // Raw bytes pass both ways.
    printer.answer("PING", Reply().send("PONG"));
    // The length works both ways: the bytes to send on entry, the bytes written on return.
    int length = 4;
    EXPECT_EQ(WritePort(handle, "PING", &length), 0);
    EXPECT_EQ(length, 4);
    char reply[16] = {0};
    length = sizeof reply;  // one receive of at most the capacity
    EXPECT_EQ(ReadPort(handle, reply, &length), 0);
    EXPECT_EQ(std::string(reply, length), "PONG");

    EXPECT_EQ(DisconnectPrinter(handle), 0);
    EXPECT_TRUE(printer.waitForDisconnect());
}

// The odd pointer value is a marker and is never dereferenced. A failed connect must leave the
// caller's variable as it was, so callers have to go by the return code and not by a null handle.
TEST(NetCApi, ConnectWhereNothingListensFailsAndKeepsTheHandle) {
    void* handle = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(ConnectPrinter(LPSDK_PORT_NET, FakeNetPrinter::loopback(81).c_str(), LANGUAGE_VEXZ,
                             &handle),
              LPSDK_ERR_INVALID_HANDLE);
    EXPECT_EQ(handle, reinterpret_cast<void*>(0x1234));
    // A missing address is reported as a bad parameter, which keeps it apart from the invalid
    // handle code of an address where the connect fails.
    EXPECT_EQ(ConnectPrinter(LPSDK_PORT_NET, nullptr, LANGUAGE_VEXZ, &handle),
              LPSDK_ERR_INVALID_PARAMETER);
}

// Composes a label call by call and checks the command text that reaches the printer: size first,
// elements with their coordinates, print count and end mark last.
TEST(NetCApi, LabelWithSeveralElementsIsPrinted) {
    VexzOverTcp p(82);
    ASSERT_EQ(p.code, 0);
    EXPECT_EQ(SetLabelSize(p.handle, 400, 240), 0);
    EXPECT_EQ(PrintText(p.handle, 30, 40, "0", "Hello", ROTATED_0, 30, 20, 0), 0);
    EXPECT_EQ(PrintBarcode1D(p.handle, 20, 100, BARCODE_CODE128, ROTATED_0, "12345", 60, 1, 2, 6),
              0);
    EXPECT_EQ(PrintRectangle(p.handle, 10, 20, 100, 50, 2), 0);
    EXPECT_EQ(PrintLine(p.handle, 0, 200, 380, 200, 3), 0);
    EXPECT_EQ(PrintLabel(p.handle, 1, 1), 0);
    const std::string end = "^PQ1,,1^XZ\r\n";
    ASSERT_TRUE(p.printer.waitForBytes(40));
    // Forty bytes prove just that sending has begun, and the label may arrive in several pieces.
    // This polls for the end mark for up to 100 times 10 ms, about one second; if it never comes,
    // the checks below fail and show what was received.
    for (int i = 0; i < 100 && p.printer.received().find(end) == std::string::npos; ++i)
        usleep(10000);
    const std::string sent = p.printer.received();
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test:
    // width 400 and height 240 must open the label.
    EXPECT_EQ(sent.rfind("^XA^PW400^LL240", 0), 0u) << sent;
    EXPECT_NE(sent.find("^FO30,40^FH_^FDHello^FS"), std::string::npos) << sent;
    EXPECT_NE(sent.find("12345^FS"), std::string::npos) << sent;
    EXPECT_NE(sent.find("^FO10,20^GB100,50,2^FS"), std::string::npos) << sent;
    // A shorter text would make the subtraction below wrap round and substr throw, so the test
    // stops here instead.
    ASSERT_GE(sent.size(), end.size());
    EXPECT_EQ(sent.substr(sent.size() - end.size()), end) << sent;
}

// Each flag is driven by one field: a 1 in the second field of the first string means paper out, a
// 1 in the third field of the second string means head open. The printer counts as ready when both
// are clear and the reply is valid.
TEST(NetCApi, PrinterStatusFromTheHostStatusReply) {
    struct Case {
        const char* name;
        std::string reply;
        int paperOut, headOpened, ready;
        int code = 0;
    };
    const std::string zeros1 = "0,0,0,0,0,0,0,0,0,0,0,0";
    const std::string zeros2 = "0,0,0,0,0,0,0,0,00000000,0,0";
    const Case cases[] = {
        {"all clear", hostStatus(zeros1, zeros2), 0, 0, 1},
        {"paper out", hostStatus("030,1,0,0,0,0,0,0,0,0,0,0", zeros2), 1, 0, 0},
        {"head open", hostStatus(zeros1, "0,0,1,0,0,0,0,0,00000000,0,0"), 0, 1, 0},
        {"no STX: not a status", "030,1,0,0\r\n", 0, 0, 0, LPSDK_ERR_INVALID_DATA},
    };
    // Each case takes the next address, 83 to 86. A fifth case would reach 87, which the next test
    // uses, so the numbers there would have to move.
    int n = 83;
    for (const Case& c : cases) {
        VexzOverTcp p(n++);
        ASSERT_EQ(p.code, 0) << c.name;
        p.printer.answer("~HS\r\n", Reply().send(c.reply));
        PrinterStatus status = freshStatus();
        EXPECT_EQ(GetPrinterStatus(p.handle, &status), c.code) << c.name;
        // The flags are checked after a failure too. Since freshStatus filled them with 0xff, the
        // expected zeros show that the query clears them even when it rejects the reply.
        EXPECT_EQ(status.is_paper_out, c.paperOut) << c.name;
        EXPECT_EQ(status.is_head_opened, c.headOpened) << c.name;
        EXPECT_EQ(status.is_ready_to_print, c.ready) << c.name;
    }
}

// No answer is registered, so the request meets silence. That gives the communication error, while
// a reply that arrives but is malformed gives the invalid data error above.
TEST(NetCApi, PrinterStatusWithoutReplyIsCode3) {
    VexzOverTcp p(87);
    ASSERT_EQ(p.code, 0);
    PrinterStatus status = freshStatus();
    EXPECT_EQ(GetPrinterStatus(p.handle, &status), LPSDK_ERR_COMMUNICATION);
}

TEST(NetCApi, PrinterInformationTexts) {
    VexzOverTcp p(88);
    ASSERT_EQ(p.code, 0);
    // The replies end in a line break and the expected texts do not, so the query has to strip it.
    // Id 0 has no answer registered here: its text does not come from the printer.
    p.printer.answer("~WN00@ini,r,PrinterName~\r\n", Reply().send("LP-4\r\n"));
    p.printer.answer("~WN01@version~\r\n", Reply().send("V7.2.1\r\n"));
    p.printer.answer("~WN00@ini,r,Serial0~\r\n", Reply().send("SN0042\r\n"));
    const struct {
        int id;
        const char* expected;
    } cases[] = {{0, "V2.3.2.1"}, {1, "LP-4"}, {2, "V7.2.1"}, {3, "SN0042"}};
    for (const auto& c : cases) {
        char buffer[128];
        // The fill leaves no zero byte in the buffer, so the string comparison also depends on the
        // call writing its own terminator.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(GetPrinterInfo(p.handle, c.id, buffer), 0) << c.id;
        EXPECT_STREQ(buffer, c.expected) << c.id;
    }
    char buffer[128];
    EXPECT_EQ(GetPrinterInfo(p.handle, 4, buffer), LPSDK_ERR_INVALID_PARAMETER);
}

TEST(NetCApi, PrintParamsFromTheRegisters) {
    VexzOverTcp p(89);
    ASSERT_EQ(p.code, 0);
    lpsdk_test::answerRegisters(p.printer);
    PrintParams params;
    // The plain numbers expected below are all nonzero, so a numeric field that the call skips
    // stands out against the zero fill. The tear and vertical offsets are negative to check that
    // the sign survives.
    std::memset(&params, 0, sizeof params);
    ASSERT_EQ(GetPrintParams(p.handle, &params), 0);
    EXPECT_EQ(params.printSpeed, 4);
    EXPECT_EQ(params.printDensity, 10);
    EXPECT_EQ(params.paperMode, PAPER_MODE_BLACK_MARK);
    EXPECT_EQ(params.resolution, 203);
    EXPECT_EQ(params.sensorMode, SENSOR_MODE_GAP);
    EXPECT_EQ(params.labelLength, 480);
    EXPECT_EQ(params.tearOffset, -5);
    EXPECT_EQ(params.printMode, PRINT_MODE_PEEL_OFF);
    EXPECT_EQ(params.printMethod, PRINT_METHOD_THERMAL_TRANSFER);
    EXPECT_EQ(params.verticalOffset, -10);
    EXPECT_EQ(params.horizontalOffset, 10);
    EXPECT_EQ(params.printDirection, PRINT_DIRECTION_INVERTED);
}

TEST(NetCApi, StoredFileListsFromTheDirectoryListing) {
    VexzOverTcp p(90);
    ASSERT_EQ(p.code, 0);
    const std::string formats =
        "\x02- DIR R:*.VXZ\r\n* E:SHIP.VXZ 1200\r\n* E:BOX.VXZ 840\r\n"
        "-51200 bytes free\r\n-1024000 bytes total\r\n\x03";
    // Images and fonts are both picked out of this one listing by extension, so each query must
    // pass over the other's file as well as the stored format.
    const std::string all =
        "\x02- DIR R:*.*\r\n* R:LOGO.GRF 5120\r\n* E:ARIAL.TTF 90000\r\n* E:SHIP.VXZ 1200\r\n"
        "-51200 bytes free\r\n-1024000 bytes total\r\n\x03";
    // Listings end with ETX, not with a quiet line: a pause longer than the
    // quiet gap inside the reply must not cut it.
    auto inTwoParts = [](const std::string& listing) {
        // The cut after 30 bytes falls inside a size, "1" and "200" in the first listing, "512"
        // and "0" in the second, so a reader that parsed the first piece alone would meet a broken
        // line.
        return Reply().send(listing.substr(0, 30)).pause(250).send(listing.substr(30));
    };
    p.printer.answer("^XA^HW*:*.VXZ^XZ\r\n", inTwoParts(formats));
    p.printer.answer("^XA^HW*:*.*^XZ\r\n", inTwoParts(all));

    const struct {
        const char* name;
        int (*list)(void*, char*, int*, int*);
        const char* expected;
        int count;
    } cases[] = {
        {"formats", GetFormatFileNameList, "E:SHIP@E:BOX@", 2},
        {"images", GetImageFileNameList, "R:LOGO.GRF@", 1},
        {"fonts", GetFontFileNameList, "E:ARIAL.TTF@", 1},
    };
    for (const auto& c : cases) {
        std::string buffer(256, 'x');
        // The capacity goes in through length. The count starts at -1 so that a call that never
        // sets it is noticed.
        int length = static_cast<int>(buffer.size());
        int count = -1;
        EXPECT_EQ(c.list(p.handle, &buffer[0], &length, &count), 0) << c.name;
        EXPECT_EQ(buffer.substr(0, buffer.find('\0')), c.expected) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
    }
}

TEST(NetCApi, FormatFileContent) {
    VexzOverTcp p(91);
    ASSERT_EQ(p.code, 0);
    // The cut at 20 bytes leaves the first piece ending in a lone "^", with no "^XZ" in it yet, so
    // the read must go on to the second piece.
    const std::string content = "^XA^DFE:SHIP.VXZ^FS^FO10,10^A0N,30,30^FN1^FS^XZ";
    // The content arrives in two pieces; it ends where "^XZ" occurs.
    p.printer.answer("^XA^HFE:SHIP.VXZ^XZ\r\n",
                     Reply().send(content.substr(0, 20)).pause(30).send(content.substr(20)));
    std::vector<char> buffer(256, 'x');
    int length = static_cast<int>(buffer.size());
    // The name is passed without an extension and the request the printer answers has ".VXZ", so
    // the call adds it. On return length holds the content size, which is what the comparison
    // relies on.
    ASSERT_EQ(GetFormatFileContent(p.handle, const_cast<char*>("E:SHIP"), buffer.data(), &length),
              0);
    EXPECT_EQ(length, static_cast<int>(content.size()));
    EXPECT_EQ(std::string(buffer.data(), length), content);
}

}  // namespace
