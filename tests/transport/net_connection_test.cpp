// The TCP transport against a fake printer on 127.0.0.N:9100 (each test its own N).
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/FakeNetPrinter.h"
#include "support/LogCapture.h"
#include "transport/ConnectionNet.h"
#include "util/ExceptionSDK.h"

namespace {

using lpsdk_test::FakeNetPrinter;
using lpsdk_test::LogCapture;
using lpsdk_test::Reply;
using ORLN::ConnectionNet;
using Clock = std::chrono::steady_clock;

// Builds the record that connect takes. The port parameter has 16 bits, so a test that needs a
// port out of range has to set the field afterwards.
PortInfo netRecord(const std::string& ip, uint16_t port = 9100) {
    PortInfo record;
    std::memset(&record, 0, sizeof record);
    record.type = LPSDK_PORT_NET;
    record.net.size = sizeof(PortInfoNet);
    // Copies at most one byte less than the field holds. The memset above has already zeroed the
    // last byte, so the text stays terminated even when it is cut.
    std::strncpy(record.net.ip, ip.c_str(), sizeof record.net.ip - 1);
    record.net.port = port;
    return record;
}

// Turns the SDK's exception into its code, with 0 for work that returns normally. Exceptions of
// other types pass through and fail the test in gtest.
int codeOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const ORLN::ExceptionSDK& e) {
        return e.GetErrorCode();
    }
    return 0;
}

// Measured on the steady clock, so a change of the system time cannot bend it. The cast drops
// fractions: 299.9 ms counts as 299, one reason why lower bounds in these tests leave some room.
long msSince(Clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// A fake printer on 127.0.0.n and a transport connected to it.
struct Connected {
    // The members are built in the order of their declaration, and each one needs the one before
    // it: the printer must exist to give its address, and the record must be filled before the
    // transport takes its net part. connect comes last; if it throws, the test fails there.
    explicit Connected(int n)
        : printer(FakeNetPrinter::loopback(n)), record(netRecord(printer.ip())), net(&record.net) {
        net.connect(&record);
    }
    // Runs before the members are destroyed, so the transport lets go of its socket while the fake
    // printer still exists.
    ~Connected() { net.disconnect(); }

    // The assertion ends this helper, not the test that called it; a failed send still marks the
    // test as failed. The const_cast is there because write takes a non-const pointer.
    void send(const std::string& request) {
        int written = 0;
        net.write(reinterpret_cast<unsigned char*>(const_cast<char*>(request.data())),
                  static_cast<int>(request.size()), &written);
        ASSERT_EQ(written, static_cast<int>(request.size()));
    }
    // A read-until-quiet into a buffer of exactly the generators' size, so that
    // the sanitizer build catches any write past it.
    std::string collect(long* elapsedMs = nullptr) {
        std::unique_ptr<unsigned char[]> buffer(
            new unsigned char[ConnectionNet::kReadUntilTimeoutCapacity]);
        // A read that left this at -1 would not go unnoticed: converted to size_t it becomes a
        // huge length, and building the string below throws.
        int count = -1;
        auto start = Clock::now();
        // Size 0 selects the read-until-quiet form, which is bounded by the capacity constant and
        // not by an argument.
        net.read(buffer.get(), 0, &count);
        if (elapsedMs) *elapsedMs = msSince(start);
        return std::string(reinterpret_cast<char*>(buffer.get()), static_cast<size_t>(count));
    }

    // Keep these three in this order; the constructor's initializers depend on it.
    FakeNetPrinter printer;
    PortInfo record;
    ConnectionNet net;
};

TEST(NetConnection, ConnectOpensSocketAndDescribesPort) {
    Connected c(10);
    EXPECT_EQ(c.net.getConnectedFlag(), 1u);
    EXPECT_GT(c.net.getSocket(), 0);

    const std::string expected = "IP:" + c.printer.ip() + ", Port:9100";
    unsigned int needed = 0;
    // Exactly the text and its terminator, the smallest size that may succeed.
    std::vector<char> exact(expected.size() + 1, 'x');
    c.net.getConnectionInfo(exact.data(), static_cast<unsigned>(exact.size()), &needed);
    EXPECT_EQ(needed, expected.size() + 1);
    EXPECT_STREQ(exact.data(), expected.c_str());

    LogCapture log;
    // One byte short, and filled with 'x' so the check below can prove that a refused call writes
    // no part of the text.
    std::vector<char> shortBuffer(expected.size(), 'x');
    needed = 0;
    EXPECT_EQ(codeOf([&] {
                  c.net.getConnectionInfo(shortBuffer.data(),
                                          static_cast<unsigned>(shortBuffer.size()), &needed);
              }),
              LPSDK_ERR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(needed, expected.size() + 1);
    EXPECT_EQ(shortBuffer, std::vector<char>(expected.size(), 'x'));
    EXPECT_TRUE(log.has(ORLN::log::SEV_ERROR,
                        "ConnectionNet: getConnectionInfo-----INSUFFICIENT_BUFFER. "));

    EXPECT_EQ(codeOf([&] { c.net.getConnectionInfo(nullptr, 10, &needed); }),
              LPSDK_ERR_INVALID_PARAMETER);
    EXPECT_EQ(codeOf([&] { c.net.getConnectionInfo(exact.data(), 0, &needed); }),
              LPSDK_ERR_INVALID_PARAMETER);
    EXPECT_EQ(codeOf([&] { c.net.getConnectionInfo(exact.data(), 10, nullptr); }),
              LPSDK_ERR_INVALID_PARAMETER);
}

TEST(NetConnection, NothingListeningFailsWithCode1) {
    PortInfo record = netRecord(FakeNetPrinter::loopback(11));
    ConnectionNet net(&record.net);
    // The loopback host answers a closed port with a refusal, so this fails at once and not after
    // the connect time-out. Afterwards the socket reads 0, the value for no socket.
    EXPECT_EQ(codeOf([&] { net.connect(&record); }), LPSDK_ERR_INVALID_HANDLE);
    EXPECT_EQ(net.getConnectedFlag(), 0u);
    EXPECT_EQ(net.getSocket(), 0);
}

TEST(NetConnection, ConnectRefusesBadRecordsAndAddresses) {
    struct Case {
        const char* ip;
        uint32_t type;
        // Wider than the port parameter of netRecord, so it can hold 65536 + 9100 = 74636.
        uint32_t port;
    };
    const Case cases[] = {
        {"127.0.0.12", LPSDK_PORT_FILE, 9100},  // record of another port type
        {"printer", LPSDK_PORT_NET, 9100},      // neither '.' nor ':'
        {"", LPSDK_PORT_NET, 9100},
        {"300.1.2.3", LPSDK_PORT_NET, 9100},     // dotted but not an address
        {"::zz", LPSDK_PORT_NET, 9100},          // would otherwise be "::", this host
        {"fe80::1%eth0", LPSDK_PORT_NET, 9100},  // scoped texts are not taken
        {"127.0.0.12", LPSDK_PORT_NET, 0},
        {"127.0.0.12", LPSDK_PORT_NET, 65536 + 9100},  // would wrap to 9100
    };
    for (const Case& c : cases) {
        PortInfo record = netRecord(c.ip);
        // Type and port are set after netRecord has built the record. Passed through its 16-bit
        // parameter, 74636 would already have become 9100 and the row would test nothing.
        record.type = c.type;
        record.net.port = c.port;
        ConnectionNet net(&record.net);
        LogCapture log;
        EXPECT_EQ(codeOf([&] { net.connect(&record); }), LPSDK_ERR_INVALID_PARAMETER) << c.ip;
        EXPECT_EQ(net.getConnectedFlag(), 0u) << c.ip;
        // The exact error line is checked just for the wrong port type; the other rows check the
        // code and the closed state.
        if (c.type != LPSDK_PORT_NET) {
            EXPECT_TRUE(
                log.has(ORLN::log::SEV_ERROR, "ConnectionNet: connect-----INVALID_PARAMETER. "));
        }
    }
}

TEST(NetConnection, ConnectAgainReconnectsAndNullRecordReusesTheLastOne) {
    Connected c(12);
    // The connection is already open, and the null record stands for the one used before. The
    // printer must therefore see two accepted connections, with the bytes arriving on the new one.
    c.net.connect(nullptr);
    EXPECT_EQ(c.net.getConnectedFlag(), 1u);
    c.send("again");
    ASSERT_TRUE(c.printer.waitForBytes(5));
    EXPECT_EQ(c.printer.connectionsAccepted(), 2);
    EXPECT_EQ(c.printer.received(), "again");
}

TEST(NetConnection, ConnectsToIPv6Literal) {
    std::unique_ptr<FakeNetPrinter> printer;
    try {
        // Port 0 lets the system choose a free port, which the record below reads back from the
        // printer.
        printer.reset(new FakeNetPrinter("::1", 0));
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no IPv6 loopback here: " << e.what();
    }
    PortInfo record = netRecord("::1", printer->port());
    ConnectionNet net(&record.net);
    net.connect(&record);
    int written = 0;
    unsigned char data[] = "v6";
    net.write(data, 2, &written);
    ASSERT_TRUE(printer->waitForBytes(2));
    EXPECT_EQ(printer->received(), "v6");
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    // Asks the socket itself for its address family, so that the test shows an IPv6 connection and
    // not just bytes that arrived somehow.
    ASSERT_EQ(getsockname(net.getSocket(), reinterpret_cast<sockaddr*>(&local), &length), 0);
    EXPECT_EQ(local.ss_family, AF_INET6);
    net.disconnect();
}

TEST(NetConnection, ConnectGivesUpAfterFiveSeconds) {
    const std::string ip = FakeNetPrinter::loopback(13);
    lpsdk_test::StalledListener stalled(ip);
    PortInfo record = netRecord(ip);
    ConnectionNet net(&record.net);
    auto start = Clock::now();
    EXPECT_EQ(codeOf([&] { net.connect(&record); }), LPSDK_ERR_INVALID_HANDLE);
    long elapsed = msSince(start);
    // The margin of 100 ms absorbs clock and timer differences. The upper bound of twice the
    // time-out catches an attempt that falls back to the system's own, much longer connect
    // time-out.
    EXPECT_GE(elapsed, ConnectionNet::kConnectTimeoutMs - 100);
    EXPECT_LT(elapsed, ConnectionNet::kConnectTimeoutMs * 2);
    EXPECT_EQ(net.getConnectedFlag(), 0u);
}

TEST(NetConnection, UnconnectedOperationsFailWithCode1) {
    PortInfo record = netRecord("127.0.0.14");
    ConnectionNet net(&record.net);
    unsigned char buffer[16];
    int count = 0;
    EXPECT_EQ(codeOf([&] { net.write(buffer, 4, &count); }), LPSDK_ERR_INVALID_HANDLE);
    EXPECT_EQ(codeOf([&] { net.read(buffer, 4, &count); }), LPSDK_ERR_INVALID_HANDLE);
    EXPECT_EQ(codeOf([&] { net.read(buffer, 0, &count); }), LPSDK_ERR_INVALID_HANDLE);
    EXPECT_EQ(codeOf([&] { net.readUntilTimeout(buffer, &count, 10); }), LPSDK_ERR_INVALID_HANDLE);
    // On a closed connection even the invalid value 0 gives code 1, not code 2: the open check
    // comes before the range check.
    EXPECT_EQ(codeOf([&] { net.setReadTimeout(0); }), LPSDK_ERR_INVALID_HANDLE);
    EXPECT_EQ(codeOf([&] { net.setReadTimeout(500); }), LPSDK_ERR_INVALID_HANDLE);
    EXPECT_EQ(codeOf([&] { net.setWriteTimeout(500); }), LPSDK_ERR_INVALID_HANDLE);
    EXPECT_EQ(net.getReadTimeout(), 90000u);
    EXPECT_EQ(net.getWriteTimeout(), 3000u);
    // The waits and the discovery time-out need no socket.
    net.setWaitTimeAfterRead(0);
    net.setWaitTimeAfterWrite(7);
    net.setDiscoverDeviceTimeout(1234);
    EXPECT_EQ(net.getWaitTimeAfterWrite(), 7u);
    EXPECT_EQ(net.getDiscoverDeviceTimeout(), 1234u);
    net.disconnect();  // harmless when not connected
    EXPECT_EQ(net.getConnectedFlag(), 0u);
}

TEST(NetConnection, BadReadAndWriteArguments) {
    Connected c(15);
    unsigned char buffer[16] = {0};
    int count = 0;
    LogCapture log;
    EXPECT_EQ(codeOf([&] { c.net.write(buffer, 0, &count); }), LPSDK_ERR_INVALID_PARAMETER);
    EXPECT_TRUE(log.has(ORLN::log::SEV_ERROR, "ConnectionNet: write-----INVALID_PARAMETER. "));
    EXPECT_EQ(codeOf([&] { c.net.write(nullptr, 4, &count); }), LPSDK_ERR_INVALID_PARAMETER);
    EXPECT_EQ(codeOf([&] { c.net.write(buffer, 4, nullptr); }), LPSDK_ERR_INVALID_PARAMETER);
    // A missing buffer has a code of its own here, while a missing count is an invalid parameter
    // like the write errors.
    EXPECT_EQ(codeOf([&] { c.net.read(nullptr, 4, &count); }), LPSDK_ERR_INVALID_BUFFER);
    EXPECT_EQ(codeOf([&] { c.net.read(buffer, 4, nullptr); }), LPSDK_ERR_INVALID_PARAMETER);
    EXPECT_EQ(codeOf([&] { c.net.write(const_cast<char*>("text")); }), LPSDK_ERR_NOT_SUPPORTED);
    // None of the refused writes put a byte on the wire.
    EXPECT_EQ(c.printer.received(), "");
}

TEST(NetConnection, WriteSendsBytesAndWaitsAfterWrite) {
    Connected c(16);
    c.net.setWaitTimeAfterWrite(150);
    auto start = Clock::now();
    // The length is given explicitly because the text contains a zero byte: 3 + 2 + 3 = 8. Binary
    // data must pass through unchanged.
    c.send(std::string("^XA\x00\xff^XZ", 8));
    // The wait belongs to the write call itself, so the time is taken before the printer is asked
    // what it received.
    EXPECT_GE(msSince(start), 150);
    ASSERT_TRUE(c.printer.waitForBytes(8));
    EXPECT_EQ(c.printer.received(), std::string("^XA\x00\xff^XZ", 8));
}

TEST(NetConnection, SmallWritesGoOutAtOnceAndPiecesAsOneBlockInOrder) {
    Connected c(37);
    int noDelay = 0;
    socklen_t size = sizeof noDelay;
    // Reads the option back from the kernel. Without it, Nagle's algorithm can hold back a small
    // write until earlier data has been acknowledged.
    ASSERT_EQ(getsockopt(c.net.getSocket(), IPPROTO_TCP, TCP_NODELAY, &noDelay, &size), 0);
    EXPECT_NE(noDelay, 0);

    // More pieces than one gathered send takes, empty ones, and one larger
    // than the socket's buffer, so that sends end inside a piece.
    const std::string large(3 << 20, 'L');
    std::vector<std::string> texts = {"^FO1,2", "", large, "^FS"};
    // Together with the four texts above this makes 44 pieces, each number followed by a comma so
    // that a lost or swapped piece changes the result.
    for (int i = 0; i < 40; ++i) texts.push_back(std::to_string(i) + ",");
    // The pieces point into the strings of texts, so texts must not change or go away before
    // writePieces returns.
    std::vector<ORLN::Connection::Piece> pieces;
    std::string expected;
    for (const std::string& text : texts) {
        pieces.push_back({text.data(), text.size()});
        expected += text;
    }
    int written = 0;
    c.net.writePieces(pieces.data(), pieces.size(), &written);
    EXPECT_EQ(written, static_cast<int>(expected.size()));
    ASSERT_TRUE(c.printer.waitForBytes(expected.size()));
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both strings of more than 3 MB on
    // a failure.
    EXPECT_TRUE(c.printer.received() == expected);
}

// Without MSG_NOSIGNAL the second send to a closed peer raises SIGPIPE, which
// would end this test program.
TEST(NetConnection, WriteToClosedPeerIsCode3WithoutSignal) {
    Connected c(17);
    c.printer.answer("bye", Reply().close());
    c.send("bye");
    ASSERT_TRUE(c.printer.waitForDisconnect());
    unsigned char data[64] = {0};
    int code = 0;
    // The first write after the close can still succeed, since the kernel accepts the bytes before
    // the peer's reset arrives. The loop therefore tries up to 50 times with 10 ms between, about
    // half a second, until the error shows.
    for (int i = 0; i < 50 && code == 0; ++i) {
        int written = 0;
        code = codeOf([&] { c.net.write(data, sizeof data, &written); });
        if (code == 0) usleep(10000);
    }
    EXPECT_EQ(code, LPSDK_ERR_COMMUNICATION);
    EXPECT_EQ(c.net.getConnectedFlag(), 1u);  // the caller decides whether to disconnect
}

TEST(NetConnection, SizedReadTakesOneReceiveAndFailsOnSilence) {
    Connected c(18);
    c.net.setReadTimeout(200);
    c.printer.answer("Q", Reply().send("0123456789ABCDEF"));
    c.send("Q");
    ASSERT_TRUE(c.printer.waitForBytes(1));
    // waitForBytes shows that the printer has the request, not that its answer has come back. The
    // pause gives all 16 bytes time to arrive, so the first read can fill its ten.
    usleep(50000);
    unsigned char buffer[10];
    int count = 0;
    c.net.read(buffer, 10, &count);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), count), "0123456789");
    c.net.read(buffer, 10, &count);
    // Six bytes for a request of ten: a sized read returns what one receive gives and does not
    // wait for the rest.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), count), "ABCDEF");

    // A value no read here could give, so the 0 below must have been written by the failing call.
    count = 99;
    auto start = Clock::now();
    EXPECT_EQ(codeOf([&] { c.net.read(buffer, 10, &count); }), LPSDK_ERR_COMMUNICATION);
    EXPECT_GE(msSince(start), 190);
    EXPECT_EQ(count, 0);
}

TEST(NetConnection, ShortReplyEndsAfterQuietGapNotReadTimeout) {
    Connected c(19);
    // Far longer than the quiet gap, so the elapsed time tells which of the two ended the read.
    c.net.setReadTimeout(5000);
    c.printer.answer("~HS", Reply().send(std::string(30, 'S')));
    c.send("~HS");
    long elapsed = 0;
    EXPECT_EQ(c.collect(&elapsed), std::string(30, 'S'));
    EXPECT_LT(elapsed, 2000);  // about the 100 ms gap, far below the read time-out
}

TEST(NetConnection, SilenceGivesCountZeroAfterReadTimeout) {
    Connected c(20);
    c.net.setReadTimeout(300);
    c.send("~HS");
    long elapsed = 0;
    // Silence is no error in this form: the read returns normally with a count of 0, where the
    // sized read above fails with code 3.
    EXPECT_EQ(c.collect(&elapsed), "");
    EXPECT_GE(elapsed, 290);  // the millisecond tick and this clock may differ by one
    EXPECT_LT(elapsed, 3000);
}

TEST(NetConnection, QuietGapDecidesWhereAReplyEnds) {
    struct Case {
        const char* name;
        // Sent first; its length decides which gap applies before the read gives up waiting for
        // "def".
        std::string first;
        int pauseMs;
        std::string expected;  // what the read collects
    };
    const std::string burst(200, 'B');  // one receive above 100 bytes: 500 ms gap
    const Case cases[] = {
        {"pieces inside the short gap", "abc", 40, "abcdef"},
        {"short reply, then a pause longer than 100 ms", "abc", 300, "abc"},
        {"long burst, then a pause shorter than 500 ms", burst, 300, burst + "def"},
    };
    // Each case gets its own loopback address, 21 to 23, so the printers do not share one.
    int n = 21;
    for (const Case& k : cases) {
        Connected c(n++);
        c.net.setReadTimeout(5000);
        c.printer.answer("R", Reply().send(k.first).pause(k.pauseMs).send("def"));
        c.send("R");
        EXPECT_EQ(c.collect(), k.expected) << k.name;
    }
}

TEST(NetConnection, ReplyInManyPiecesIsCollected) {
    Connected c(24);
    c.net.setReadTimeout(2000);
    Reply reply;
    std::string expected;
    // Eight pieces of 7 bytes, 30 ms apart. The last one comes about 210 ms after the first,
    // longer than one short gap of 100 ms, so the gap has to start again with each piece for the
    // whole text to be collected.
    for (int i = 0; i < 8; ++i) {
        std::string piece = "piece" + std::to_string(i) + ";";
        reply.send(piece).pause(30);
        expected += piece;
    }
    c.printer.answer("L", reply);
    c.send("L");
    EXPECT_EQ(c.collect(), expected);
}

TEST(NetConnection, ReplyLongerThanBufferIsCutAndTheRestDrained) {
    Connected c(25);
    c.net.setReadTimeout(5000);
    std::string big;
    // Counting numbers make each part of the text different, so bytes lost or repeated in the
    // middle would show. The loop stops at exactly 30000 characters.
    for (int i = 0; big.size() < 30000; ++i) big += std::to_string(i) + ",";
    c.printer.answer("BIG", Reply().send(big));
    c.printer.answer("NEXT", Reply().send("ok"));
    LogCapture log;
    c.send("BIG");
    // The caller gets the first 10240 bytes; the warning below must name the other 19760.
    EXPECT_EQ(c.collect(), big.substr(0, ConnectionNet::kReadUntilTimeoutCapacity));
    EXPECT_TRUE(log.contains(ORLN::log::SEV_WARNING,
                             "bytes dropped: " + std::to_string(big.size() - 10240)))
        << log.dump();
    // Nothing of the long reply is left to spoil the next exchange.
    c.send("NEXT");
    EXPECT_EQ(c.collect(), "ok");
}

TEST(NetConnection, PeerClosingMidReplyEndsTheReadAtOnce) {
    Connected c(26);
    c.net.setReadTimeout(5000);
    c.printer.answer("R", Reply().send("partial").pause(20).close());
    c.send("R");
    long elapsed = 0;
    EXPECT_EQ(c.collect(&elapsed), "partial");
    EXPECT_LT(elapsed, 2000);
    // Longer than the bound of 2000 ms below, so a read that waited for its time-out on the closed
    // connection would fail the test.
    c.net.setReadTimeout(3000);
    long again = 0;
    EXPECT_EQ(c.collect(&again), "");  // closed: nothing more, and no wait
    EXPECT_LT(again, 2000);
}

TEST(NetConnection, ReadTimeoutSettersApplyOrRefuse) {
    Connected c(27);
    LogCapture log;
    EXPECT_EQ(codeOf([&] { c.net.setReadTimeout(0); }), LPSDK_ERR_INVALID_PARAMETER);
    EXPECT_TRUE(
        log.has(ORLN::log::SEV_ERROR, "ConnectionNet: setReadTimeout-----timeout is invalid. "));
    // The refused 0 must leave the starting value in place.
    EXPECT_EQ(c.net.getReadTimeout(), 90000u);
    EXPECT_EQ(codeOf([&] { c.net.setWriteTimeout(0); }), LPSDK_ERR_INVALID_PARAMETER);
    EXPECT_EQ(c.net.getWriteTimeout(), 3000u);

    c.net.setReadTimeout(1500);
    c.net.setWriteTimeout(2200);
    EXPECT_EQ(c.net.getReadTimeout(), 1500u);
    EXPECT_EQ(c.net.getWriteTimeout(), 2200u);
    // The setters must also reach the socket. Milliseconds are split into seconds and
    // microseconds: 1500 becomes 1 s and 500000 us, 2200 becomes 2 s and 200000 us.
    timeval tv{};
    socklen_t length = sizeof tv;
    getsockopt(c.net.getSocket(), SOL_SOCKET, SO_RCVTIMEO, &tv, &length);
    EXPECT_EQ(tv.tv_sec, 1);
    EXPECT_EQ(tv.tv_usec, 500000);
    getsockopt(c.net.getSocket(), SOL_SOCKET, SO_SNDTIMEO, &tv, &length);
    EXPECT_EQ(tv.tv_sec, 2);
    EXPECT_EQ(tv.tv_usec, 200000);
}

TEST(NetConnection, NegativeTimeoutReturnsAtOnceWithNothing) {
    Connected c(28);
    c.printer.answer("R", Reply().send("late"));
    c.send("R");
    // Gives the reply time to arrive, so the count of 0 shows that waiting data was left alone,
    // not that there was none.
    usleep(50000);
    unsigned char buffer[16];
    int count = 5;
    c.net.readUntilTimeout(buffer, &count, -1);
    EXPECT_EQ(count, 0);
}

TEST(NetConnection, DisconnectAndDestructorCloseTheSocket) {
    FakeNetPrinter printer(FakeNetPrinter::loopback(29));
    PortInfo record = netRecord(printer.ip());
    {
        // The inner scope covers both ways of closing: first an explicit disconnect, then a second
        // connection that is left open for the destructor to close.
        ConnectionNet net(&record.net);
        net.connect(&record);
        net.disconnect();
        EXPECT_EQ(net.getSocket(), 0);
        EXPECT_EQ(net.getConnectedFlag(), 0u);
        EXPECT_TRUE(printer.waitForDisconnect());
        net.connect(&record);
    }  // destroyed while connected
    // Waits for the second disconnect; the first was already counted inside the scope.
    EXPECT_TRUE(printer.waitForDisconnect(2));
    EXPECT_EQ(printer.connectionsAccepted(), 2);
}

}  // namespace

namespace {

// Only the plain dotted quad and the standard IPv6 forms are addresses; every
// other text is refused with code 2 before any connection is tried. The short
// and numeric forms here all mean 127.0.0.1 to a lenient parser, so even a
// lenient build would only ever reach loopback.
TEST(NetAddressForms, OnlyPlainDottedQuadsAndIpv6Texts) {
    // Shortened, hexadecimal, octal and padded forms, stray dots and spaces, a part above 255, and
    // broken IPv6 texts.
    const char* refused[] = {
        "127.1",      "127.0.1",    "0x7f.1",     "0x7f.0.0.1", "0177.0.0.1",
        "127.0.0.01", "127.0.0.1.", "127.0.0.1 ", " 127.0.0.1", "127.0.0.256",
        "127..0.1",   "::zz",       "1:2:3",      "abc",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        LogCapture log;
        void* h = nullptr;
        EXPECT_EQ(ConnectPrinter(LPSDK_PORT_NET, text, LANGUAGE_VEXZ, &h),
                  LPSDK_ERR_INVALID_PARAMETER);
        // This message would mean that a connection had been tried. Its absence shows that the
        // text was refused while it was parsed.
        EXPECT_FALSE(log.contains(ORLN::log::SEV_ERROR, "select failed or timeout")) << log.dump();
    }
    // The counterpart to the list above: a plain dotted quad still connects, so the refusals are
    // not caused by a parser that refuses everything.
    FakeNetPrinter printer(FakeNetPrinter::loopback(95));
    for (const std::string& text : {printer.ip()}) {
        void* h = nullptr;
        EXPECT_EQ(ConnectPrinter(LPSDK_PORT_NET, text.c_str(), LANGUAGE_VEXZ, &h), 0) << text;
        EXPECT_EQ(DisconnectPrinter(h), 0);
    }
}

}  // namespace

namespace {

// Standard input closed while the test runs (put back afterwards).
struct StdinClosed {
    // This initializer runs before the constructor's body, so standard input is duplicated before
    // it is closed. The copy stays open for the lifetime of the object and counts as one open
    // descriptor.
    int saved = ::dup(STDIN_FILENO);
    StdinClosed() { ::close(STDIN_FILENO); }
    ~StdinClosed() {
        ::dup2(saved, STDIN_FILENO);
        ::close(saved);
    }
    // True while descriptor 0 is unused. The system gives a new descriptor the lowest free number,
    // so a socket opened now would land on 0 unless it is moved, and this check would turn false.
    static bool free() { return ::fcntl(STDIN_FILENO, F_GETFD) == -1 && errno == EBADF; }
};

// Listens on ip:9100 and never accepts: connects complete in the kernel's
// queue, so no descriptor appears in this process but the listener's own.
struct QuietListener {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    explicit QuietListener(const std::string& ip) {
        sockaddr_in address = lpsdk_test::ipv4Address(ip, 9100);
        // Lets the address be bound again while connections from an earlier run are still in
        // TIME_WAIT.
        int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // EXPECT and not ASSERT, because gtest's fatal assertions cannot be used in a constructor.
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(fd, 16), 0);
    }
    ~QuietListener() { ::close(fd); }
};

// Counts by asking the kernel about each number below 4096; a descriptor above that limit would be
// missed. Compare two counts from the same process, as the total includes whatever the test
// program already has open.
int openDescriptors() {
    int count = 0;
    for (int fd = 0; fd < 4096; ++fd)
        if (::fcntl(fd, F_GETFD) != -1) ++count;
    return count;
}

TEST(NetDescriptors, AFailedConnectLeaksNoDescriptorEvenWithStdinClosed) {
    const std::string listening = FakeNetPrinter::loopback(96);
    // Must come before standard input is closed, or the listener itself would take descriptor 0
    // and the free() checks would fail.
    QuietListener listener(listening);
    const std::string nobody = FakeNetPrinter::loopback(97);  // nothing listens there
    StdinClosed closed;
    // Taken after the listener and the saved copy of standard input exist, so both are part of the
    // baseline and a difference comes from the calls under test.
    const int before = openDescriptors();
    struct Case {
        const char* what;
        std::string address;
        int language;
        int code;
    };
    // The two cases fail at different depths: one before a connection exists, the other with a
    // connected socket already in hand that has to be closed on the way out.
    const Case cases[] = {
        {"refused connection", nobody, LANGUAGE_VEXZ, LPSDK_ERR_INVALID_HANDLE},
        {"unknown language after the connect", listening, 100, LPSDK_ERR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        void* h = nullptr;
        EXPECT_EQ(ConnectPrinter(LPSDK_PORT_NET, c.address.c_str(), c.language, &h), c.code);
        EXPECT_TRUE(StdinClosed::free());
        // Checked after each case, so a leak is reported with the case that caused it and cannot
        // be hidden by a later one.
        EXPECT_EQ(openDescriptors(), before);
    }
    // A working connection never sits on a standard descriptor either.
    void* h = nullptr;
    ASSERT_EQ(ConnectPrinter(LPSDK_PORT_NET, listening.c_str(), LANGUAGE_VEXZ, &h), 0);
    EXPECT_TRUE(StdinClosed::free());
    EXPECT_EQ(DisconnectPrinter(h), 0);
    // A full connect and disconnect must give back its descriptors as well, not just the failing
    // paths.
    EXPECT_EQ(openDescriptors(), before);
}

}  // namespace
