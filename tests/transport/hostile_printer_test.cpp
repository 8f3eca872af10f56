// Exchanges over TCP with printers that misbehave, through the C interface:
// every exchange ends (within the read and write time-outs), and a cut, late
// or endless reply is code 3, never a success with partial or foreign data.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <functional>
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

const std::string kZeros1 = "030,0,0,0,0,0,0,0,0,0,0,0";
const std::string kZeros2 = "0,0,0,0,0,0,0,0,00000000,0,0";

// The queries whose replies carry their own end, and the request each sends.
struct Query {
    const char* name;
    const char* trigger;
    std::function<int(void*)> call;
};

std::vector<Query> queriesWithAnEnd() {
    return {
        {"format names", "^XA^HW*:*.VXZ^XZ\r\n",
         [](void* h) {
             char buffer[256];
             int length = sizeof buffer, count = 0;
             return GetFormatFileNameList(h, buffer, &length, &count);
         }},
        {"format content", "^XA^HFE:SHIP.VXZ^XZ\r\n",
         [](void* h) {
             char buffer[256];
             int length = sizeof buffer;
             return GetFormatFileContent(h, const_cast<char*>("E:SHIP"), buffer, &length);
         }},
        {"memory", "^XA^HW*:A.FNT^XZ\r\n",
         [](void* h) {
             int first = 0, second = 0;
             return GetRemainingMemory(h, &first, &second);
         }},
        {"status", "~HS\r\n",
         [](void* h) {
             PrinterStatus status{};
             status.size = sizeof status;
             return GetPrinterStatus(h, &status);
         }},
    };
}

// One byte every 150 ms, never the end of the reply (for the status: a framed
// start that never completes).
Reply drip(const std::string& start) {
    Reply reply;
    std::string bytes = start + "-1-E:LOGO.GRF 1234";
    for (char c : bytes) reply.send(std::string(1, c)).pause(150);
    return reply;
}

TEST(HostilePrinter, ADrippingPrinterEndsEveryQueryWithCode3AtTheReadTimeout) {
    int n = 120;
    for (const Query& q : queriesWithAnEnd()) {
        VexzOverTcp p(n++);
        ASSERT_EQ(p.code, 0) << q.name;
        ASSERT_EQ(p.timeouts(500), 0) << q.name;
        p.printer.answer(q.trigger, drip(std::string(q.name) == "status" ? "\x02" : "\x02L"));
        EXPECT_EQ(q.call(p.handle), LPSDK_ERR_COMMUNICATION) << q.name;
    }
}

TEST(HostilePrinter, APrinterClosingMidReplyEndsTheQueryWithCode3) {
    int n = 125;
    for (const Query& q : queriesWithAnEnd()) {
        VexzOverTcp p(n++);
        ASSERT_EQ(p.code, 0) << q.name;
        // A long read time-out: only the closing can end the exchange soon.
        ASSERT_EQ(p.timeouts(60000), 0) << q.name;
        p.printer.answer(q.trigger, Reply().send("\x02partial reply\r\n").pause(20).close());
        EXPECT_EQ(q.call(p.handle), LPSDK_ERR_COMMUNICATION) << q.name;
        // The connection is gone: the next query fails at once as well.
        EXPECT_EQ(q.call(p.handle), LPSDK_ERR_COMMUNICATION) << q.name;
    }
}

// The slow part of a framed reply belongs to it: neither is the status cut
// at a pause, nor does its tail become the answer to the next query.
TEST(HostilePrinter, ASlowReplyIsNotCutAndNotTakenByTheNextQuery) {
    VexzOverTcp p(130);
    ASSERT_EQ(p.code, 0);
    std::string status = hostStatus("030,1,0,0,0,0,0,0,0,0,0,0", "0,0,1,0,0,0,0,0,00000000,0,0");
    size_t firstLine = status.find('\n') + 1;
    p.printer.answer(
        "~HS\r\n",
        Reply().send(status.substr(0, firstLine)).pause(200).send(status.substr(firstLine)));
    p.printer.answer("~WN00@ini,r,PrinterName~\r\n", Reply().send("LP-4"));
    PrinterStatus s{};
    s.size = sizeof s;
    ASSERT_EQ(GetPrinterStatus(p.handle, &s), 0);
    EXPECT_EQ(s.is_paper_out, 1u);
    EXPECT_EQ(s.is_head_opened, 1u);  // from the second line, after the pause
    char name[128] = {0};
    ASSERT_EQ(GetPrinterInfo(p.handle, 1, name), 0);
    EXPECT_STREQ(name, "LP-4");
}

// A reply that arrives after its exchange has given up is dropped before the
// next request is written.
TEST(HostilePrinter, AReplyLaterThanItsDeadlineIsDroppedBeforeTheNextRequest) {
    VexzOverTcp p(131);
    ASSERT_EQ(p.code, 0);
    ASSERT_EQ(p.timeouts(300), 0);
    p.printer.answer("~HS\r\n",
                     Reply().pause(1500).send(hostStatus("030,1,0,0,0,0,0,0,0,0,0,0", kZeros2)));
    p.printer.answer("~WN00@ini,r,PrinterName~\r\n", Reply().send("LP-4"));
    PrinterStatus s{};
    s.size = sizeof s;
    EXPECT_EQ(GetPrinterStatus(p.handle, &s), LPSDK_ERR_COMMUNICATION);
    // Wait until the late reply has been sent: the printer reads the next
    // bytes only once it has played the reply (it answers them with nothing).
    int length = 4;
    ASSERT_EQ(WritePort(p.handle, "PING", &length), 0);
    ASSERT_TRUE(p.printer.waitForBytes(std::string("~HS\r\nPING").size()));
    char name[128] = {0};
    ASSERT_EQ(GetPrinterInfo(p.handle, 1, name), 0);
    EXPECT_STREQ(name, "LP-4");
}

// Accepts connections (the kernel completes them) and never reads a byte.
class DeafPrinter {
  public:
    explicit DeafPrinter(const std::string& ip) {
        sockaddr_in address = lpsdk_test::ipv4Address(ip, 9100);
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        int small = 4096;
        setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(fd_, 4) != 0)
            throw std::runtime_error("DeafPrinter: cannot listen on " + ip);
    }
    ~DeafPrinter() { close(fd_); }

  private:
    int fd_ = -1;
};

TEST(HostilePrinter, APrinterThatNeverReadsFailsTheWriteAtTheWriteTimeout) {
    std::string ip = FakeNetPrinter::loopback(132);
    DeafPrinter deaf(ip);
    void* handle = nullptr;
    ASSERT_EQ(ConnectPrinter(LPSDK_PORT_NET, ip.c_str(), LANGUAGE_VEXZ, &handle), 0);
    // Far more than the socket buffers of both ends hold.
    std::string label = "^XA" + std::string(64 << 20, 'A') + "^XZ";
    for (unsigned writeTimeout : {3000u, 300u}) {
        if (writeTimeout != 3000u) {
            TimeoutParams t{2000, writeTimeout, 0, 0};
            ASSERT_EQ(SetPortTimeout(handle, &t), 0);
        }
        int length = static_cast<int>(label.size());
        EXPECT_EQ(WritePort(handle, label.data(), &length), LPSDK_ERR_COMMUNICATION)
            << writeTimeout;
        EXPECT_LT(length, static_cast<int>(label.size())) << writeTimeout;
    }
    // A label's commands fail the same way instead of reporting success.
    EXPECT_EQ(PrintLabel(handle, 1, 1), LPSDK_ERR_COMMUNICATION);
    EXPECT_EQ(DisconnectPrinter(handle), 0);
}

TEST(HostilePrinter, TimeoutsBeyondTheClockArithmeticAreRefused) {
    VexzOverTcp p(133);
    ASSERT_EQ(p.code, 0);
    const struct {
        TimeoutParams set;
        int code;
    } cases[] = {
        {{0x80000000u, 3000, 0, 0}, LPSDK_ERR_INVALID_PARAMETER},
        {{0xFFFFFFFFu, 3000, 0, 0}, LPSDK_ERR_INVALID_PARAMETER},
        {{2000, 0x80000000u, 0, 0}, LPSDK_ERR_INVALID_PARAMETER},
        {{0x7FFFFFFFu, 0x7FFFFFFFu, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        TimeoutParams before{};
        ASSERT_EQ(GetPortTimeout(p.handle, &before), 0);
        TimeoutParams set = c.set;
        EXPECT_EQ(SetPortTimeout(p.handle, &set), c.code) << c.set.read_timeout;
        TimeoutParams after{};
        ASSERT_EQ(GetPortTimeout(p.handle, &after), 0);
        if (c.code != 0) {
            EXPECT_LE(after.read_timeout, 0x7FFFFFFFu);
            EXPECT_LE(after.write_timeout, 0x7FFFFFFFu);
        }
    }
}

}  // namespace
