// The exported socket functions: return-code tables and exchanges over
// loopback (each test its own 127.0.0.N). Broadcasts are tested in
// net_discovery_test.cpp inside private network namespaces.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "LabelPrinterSDK.h"
#include "support/FakeNetPrinter.h"

namespace {

using lpsdk_test::FakeNetPrinter;
using lpsdk_test::Reply;

// A socket that the test owns and closes.
struct Socket {
    // Takes over whatever the create call returned, including a negative failure code, so that a
    // test can assert on `fd` afterwards.
    explicit Socket(int descriptor) : fd(descriptor) {}
    ~Socket() {
        // Runs also when a failed ASSERT leaves the test early. A negative value was never a
        // descriptor and is skipped.
        if (fd >= 0) close(fd);
    }
    // Must have one owner: a copied Socket would close the same number twice, and by then the
    // number may belong to another socket.
    int fd;
};

int socketOption(int fd, int level, int option) {
    // Starts at a value that matches none of the expected ones (SOCK_STREAM, SOCK_DGRAM, 0 or 1),
    // so a failed getsockopt shows up as a failed comparison.
    int value = -1;
    socklen_t length = sizeof value;
    getsockopt(fd, level, option, &value, &length);
    return value;
}

sockaddr_in boundAddress(int fd) {
    // Zeroed first: if getsockname fails, the port stays 0 and the family is not AF_INET, which
    // the callers' checks would notice.
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return address;
}

TEST(SocketFunctions, JudgeIPType) {
    const struct {
        const char* ip;
        int expected;
    } cases[] = {
        {"192.168.1.10", 1}, {"::ffff:10.0.0.1", 1},  // '.' decides before ':'
        {"fe80::1", 2},      {"::", 2},
        {"printer", -4},     {"", -4},
        {nullptr, -2},
    };
    for (const auto& c : cases) EXPECT_EQ(JudgeIPType(c.ip), c.expected) << (c.ip ? c.ip : "null");
}

TEST(SocketFunctions, IpIsInvalidAcceptsOnlyCanonicalDottedQuads) {
    const struct {
        const char* ip;
        int expected;
    } cases[] = {
        {"192.168.1.10", 0},
        {"0.0.0.0", 0},
        {"255.255.255.255", 0},
        {"192.168.01.10", -4},  // leading zero (octal to inet_aton)
        {"010.0.0.1", -4},
        {"10.1", -4},  // fewer than four parts
        {"10.0.1", -4},
        {"0x0a.0.0.1", -4},  // hexadecimal part
        {"256.1.1.1", -4},
        {"1.2.3.4.5", -4},
        {"1.2.3.4 ", -4},
        {" 1.2.3.4", -4},
        {"1.2.3.", -4},
        {"a.b.c.d", -4},
        // Texts without '.' are not checked.
        {"::1", 0},
        {"fe80::1:2", 0},
        {"not:an:address", 0},
        {"printer", 0},
        {"", 0},
        {nullptr, -2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ip_is_invalid(c.ip), c.expected) << (c.ip ? c.ip : "null");
}

// Each table starts from a call that passes and then spoils one argument, so the code can be put
// down to that argument. A bad number or a null pointer gives -2, a malformed dotted address -4.
// Descriptor 5 is just a non-negative number here; the test never opens it.
TEST(SocketFunctions, ArgumentChecksTables) {
    const char* ip = "127.0.0.1";
    char data[4] = {'a', 'b', 'c', 'd'};
    // CheckParamterCreateSocketByIPType(type, broadcast, ip)
    EXPECT_EQ(CheckParamterCreateSocketByIPType(1, 0, ip), 0);
    EXPECT_EQ(CheckParamterCreateSocketByIPType(2, 1, "::1"), 0);
    EXPECT_EQ(CheckParamterCreateSocketByIPType(0, 0, ip), -2);
    EXPECT_EQ(CheckParamterCreateSocketByIPType(3, 0, ip), -2);
    EXPECT_EQ(CheckParamterCreateSocketByIPType(1, 2, ip), -2);
    EXPECT_EQ(CheckParamterCreateSocketByIPType(1, -1, ip), -2);
    EXPECT_EQ(CheckParamterCreateSocketByIPType(1, 0, nullptr), -2);

    // checkParamterTCPConnect(fd, ip, port, timeout)
    EXPECT_EQ(checkParamterTCPConnect(5, ip, 9100, 0), 0);
    EXPECT_EQ(checkParamterTCPConnect(5, "::1", 1, 10), 0);
    EXPECT_EQ(checkParamterTCPConnect(-1, ip, 9100, 0), -2);
    EXPECT_EQ(checkParamterTCPConnect(5, nullptr, 9100, 0), -2);
    EXPECT_EQ(checkParamterTCPConnect(5, ip, 0, 0), -2);
    EXPECT_EQ(checkParamterTCPConnect(5, ip, 9100, -1), -2);
    EXPECT_EQ(checkParamterTCPConnect(5, "127.0.0.01", 9100, 0), -4);

    // checkParamterUDPSend / checkParamterUDPReceive(fd, ip, port, data, length, timeout, flag)
    for (auto check : {+[](int f, const char*i, int p, char*d, int l, int t, int b) {
                           // The unary plus turns each captureless lambda into a plain function
                           // pointer. Without it the two would have different types and the braced
                           // list could not be deduced.
                           return checkParamterUDPSend(f, i, p, d, l, t, b);
                       },
                       +[](int f, const char*i, int p, char*d, int l, int t, int b) {
                           return checkParamterUDPReceive(f, i, p, d, l, t, b);
                       }}) {
        EXPECT_EQ(check(5, ip, 3000, data, 4, 0, 0), 0);
        EXPECT_EQ(check(5, ip, 3000, data, 4, 0, 7), 0);  // the flag is not examined here
        EXPECT_EQ(check(-1, ip, 3000, data, 4, 0, 0), -2);
        EXPECT_EQ(check(5, nullptr, 3000, data, 4, 0, 0), -2);
        EXPECT_EQ(check(5, ip, 0, data, 4, 0, 0), -2);
        EXPECT_EQ(check(5, ip, 3000, nullptr, 4, 0, 0), -2);
        EXPECT_EQ(check(5, ip, 3000, data, 0, 0, 0), -2);
        EXPECT_EQ(check(5, ip, 3000, data, 4, -5, 0), -2);
        EXPECT_EQ(check(5, "1.2.3", 3000, data, 4, 0, 0), -4);
    }

    // The exchanges refuse the same arguments before touching any socket.
    char buffer[8];
    EXPECT_EQ(TCPConnect(-1, ip, 9100, 100), -2);
    EXPECT_EQ(TCPConnect(5, "1.2.3.04", 9100, 100), -4);
    EXPECT_EQ(TCPSend(-1, data, 4, 0), -2);
    EXPECT_EQ(TCPSend(5, nullptr, 4, 0), -2);
    EXPECT_EQ(TCPSend(5, data, 0, 0), -2);
    EXPECT_EQ(TCPSend(5, data, 4, -1), -2);
    EXPECT_EQ(TCPReceive(5, nullptr, 8, 0), -2);
    EXPECT_EQ(TCPReceive(-1, buffer, 8, 0), -2);
    EXPECT_EQ(TCPReceive(5, buffer, 0, 0), -2);
    EXPECT_EQ(TCPReceive(5, buffer, 8, -1), -2);
    EXPECT_EQ(UDPSend(-1, ip, 3000, data, 4, 0, 0), -2);
    EXPECT_EQ(UDPSend(5, "1.2.3.4.5", 3000, data, 4, 0, 0), -4);
    EXPECT_EQ(UDPReceive(5, ip, 3000, buffer, 0, 0, 0), -2);
    EXPECT_EQ(UDPReceive(5, "01.2.3.4", 3000, buffer, 8, 0, 0), -4);
    EXPECT_EQ(CreateSocketByIPType(0, 0, ip), -2);
    // The same text gets a different code from each layer: JudgeIPType says -4, creating a socket
    // says -2, and connecting or sending with a valid socket says -1.
    EXPECT_EQ(CreateSocketByIPType(1, 0, "printer"), -2);  // no family
    // Closing a negative descriptor counts as success, so clean-up after a failed create needs no
    // check of its own.
    EXPECT_EQ(CloseSocket(-1), 0);
}

TEST(SocketFunctions, CreateSocketMakesBoundIPv4Sockets) {
    Socket stream(CreateSocket(1, 0));
    ASSERT_GE(stream.fd, 0);
    EXPECT_EQ(socketOption(stream.fd, SOL_SOCKET, SO_TYPE), SOCK_STREAM);
    sockaddr_in local = boundAddress(stream.fd);
    EXPECT_EQ(local.sin_family, AF_INET);
    EXPECT_EQ(local.sin_addr.s_addr, htonl(INADDR_ANY));
    EXPECT_NE(local.sin_port, 0);  // bound to a port the system chose

    Socket broadcast(CreateSocketByIPType(2, 1, "10.1.2.3"));
    ASSERT_GE(broadcast.fd, 0);
    EXPECT_EQ(socketOption(broadcast.fd, SOL_SOCKET, SO_TYPE), SOCK_DGRAM);
    EXPECT_EQ(socketOption(broadcast.fd, SOL_SOCKET, SO_BROADCAST), 1);

    // Same type and address as the socket above, with the flag alone changed, so the option can
    // only come from the flag.
    Socket plain(CreateSocketByIPType(2, 0, "10.1.2.3"));
    ASSERT_GE(plain.fd, 0);
    EXPECT_EQ(socketOption(plain.fd, SOL_SOCKET, SO_BROADCAST), 0);
    // A stream socket with flag 1 is made, without the broadcast option.
    Socket streamFlag(CreateSocketByIPType(1, 1, "10.1.2.3"));
    ASSERT_GE(streamFlag.fd, 0);
    EXPECT_EQ(socketOption(streamFlag.fd, SOL_SOCKET, SO_BROADCAST), 0);

    // Held as a plain int because the test closes it itself; a Socket would close the number a
    // second time.
    int closing = CreateSocket(2, 0);
    ASSERT_GE(closing, 0);
    EXPECT_EQ(CloseSocket(closing), 0);
    // F_GETFD fails on a number that is not open. This holds only while nothing opens a descriptor
    // between the close and this check, since the system would reuse the number.
    EXPECT_EQ(fcntl(closing, F_GETFD), -1);
}

TEST(SocketFunctions, TCPConnectSendReceiveWithLocalListener) {
    FakeNetPrinter printer(FakeNetPrinter::loopback(50));
    printer.answer("~HS", Reply().send("\x02status\x03"));
    Socket s(CreateSocket(1, 0));
    ASSERT_EQ(TCPConnect(s.fd, printer.ip().c_str(), 9100, 1000), 0);
    EXPECT_EQ(fcntl(s.fd, F_GETFL) & O_NONBLOCK, 0);  // blocking again

    EXPECT_EQ(TCPSend(s.fd, "~HS", 3, 1000), 3);
    char buffer[64] = {0};
    // One control byte, the six letters of "status" and another control byte make 8. The string
    // comparison below relies on the zero-filled buffer for its terminator.
    EXPECT_EQ(TCPReceive(s.fd, buffer, sizeof buffer, 1000), 8);
    EXPECT_STREQ(buffer, "\x02status\x03");
    EXPECT_EQ(printer.received(), "~HS");
    // Nothing more comes: the receive time-out gives -1.
    EXPECT_EQ(TCPReceive(s.fd, buffer, sizeof buffer, 100), -1);
}

TEST(SocketFunctions, TCPConnectFailures) {
    {  // nothing listening: refused at once, never reported as connected
        Socket s(CreateSocket(1, 0));
        // Only the address text is taken from the helper; no printer is started on it, so the
        // connection is refused and gives -1 rather than the time-out code -3.
        EXPECT_EQ(TCPConnect(s.fd, FakeNetPrinter::loopback(51).c_str(), 9100, 1000), -1);
        // The blocking mode has to come back on failure too. A descriptor left non-blocking would
        // make a later plain read or write return at once instead of waiting.
        EXPECT_EQ(fcntl(s.fd, F_GETFL) & O_NONBLOCK, 0);
    }
    {  // no family
        Socket s(CreateSocket(1, 0));
        EXPECT_EQ(TCPConnect(s.fd, "printer", 9100, 1000), -1);
        EXPECT_EQ(fcntl(s.fd, F_GETFL) & O_NONBLOCK, 0);
    }
    {  // an IPv6 text that does not parse would otherwise connect to "::", this host
        // Made directly because CreateSocket(1, 0) yields an IPv4 socket, and this case needs an
        // IPv6 one.
        Socket s(socket(AF_INET6, SOCK_STREAM, 0));
        EXPECT_EQ(TCPConnect(s.fd, "::zz", 9100, 1000), -4);
    }
    {  // the handshake cannot finish while the listener's queue is full
        const std::string ip = FakeNetPrinter::loopback(52);
        // Has to stay alive until TCPConnect returns: once the listener is gone, the attempt would
        // be refused instead of left hanging.
        lpsdk_test::StalledListener stalled(ip);
        Socket s(CreateSocket(1, 0));
        // An expired wait has its own code, -3, so a caller can tell a silent host from one that
        // refused with -1.
        EXPECT_EQ(TCPConnect(s.fd, ip.c_str(), 9100, 200), -3);
        EXPECT_EQ(fcntl(s.fd, F_GETFL) & O_NONBLOCK, 0);
    }
}

TEST(SocketFunctions, TCPSendAndReceiveAfterPeerClosed) {
    FakeNetPrinter printer(FakeNetPrinter::loopback(53));
    printer.answer("bye", Reply().close());
    Socket s(CreateSocket(1, 0));
    ASSERT_EQ(TCPConnect(s.fd, printer.ip().c_str(), 9100, 1000), 0);
    ASSERT_EQ(TCPSend(s.fd, "bye", 3, 1000), 3);
    ASSERT_TRUE(printer.waitForDisconnect());
    char buffer[16];
    // The code is the same -1 that an expired receive time-out gives, so the return value alone
    // does not tell the two apart.
    EXPECT_EQ(TCPReceive(s.fd, buffer, sizeof buffer, 1000), -1);  // closed
    // The second send to the closed peer fails; it must not raise SIGPIPE.
    int result = 0;
    // The first send can still succeed, because the local system accepts the bytes before the
    // peer's reset arrives. Up to 50 tries with 10 ms pauses allow about half a second for it. An
    // unhandled SIGPIPE would end the whole test program, so reaching the check below is part of
    // the proof.
    for (int i = 0; i < 50 && result >= 0; ++i) {
        result = TCPSend(s.fd, "data", 4, 1000);
        if (result >= 0) usleep(10000);
    }
    EXPECT_EQ(result, -1);
}

TEST(SocketFunctions, UDPSendAndReceiveOverLoopback) {
    const std::string ip = FakeNetPrinter::loopback(54);
    Socket receiver(socket(AF_INET, SOCK_DGRAM, 0));
    // Port 0 lets the system pick a free port, which is read back below and converted from network
    // byte order.
    sockaddr_in address = lpsdk_test::ipv4Address(ip, 0);
    ASSERT_EQ(bind(receiver.fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const int port = ntohs(boundAddress(receiver.fd).sin_port);

    Socket sender(CreateSocket(2, 0));
    ASSERT_GE(sender.fd, 0);
    EXPECT_EQ(UDPSend(sender.fd, ip.c_str(), port, "ping", 4, 1000, 0), 4);
    char buffer[16] = {0};
    // The address and port passed here are the receiver's own, not the sender's. One byte of the
    // zeroed buffer is held back so that the text stays terminated.
    EXPECT_EQ(UDPReceive(receiver.fd, ip.c_str(), port, buffer, sizeof buffer - 1, 1000, 0), 4);
    EXPECT_STREQ(buffer, "ping");
    // A datagram longer than the buffer is cut to the buffer's size.
    EXPECT_EQ(UDPSend(sender.fd, ip.c_str(), port, "0123456789", 10, 1000, 0), 10);
    char small[4];
    // Ten bytes were sent and four fit. The other six are dropped with the datagram, which the
    // next receive shows: it finds nothing queued and times out with -1.
    EXPECT_EQ(UDPReceive(receiver.fd, ip.c_str(), port, small, sizeof small, 1000, 0), 4);
    EXPECT_EQ(std::string(small, 4), "0123");

    EXPECT_EQ(UDPReceive(receiver.fd, ip.c_str(), port, buffer, sizeof buffer, 100, 0), -1);
    // The argument check accepts flag 7, but the exchange itself refuses 2. A -2 here therefore
    // comes from a later step than checkParamterUDPSend.
    EXPECT_EQ(UDPSend(sender.fd, ip.c_str(), port, "x", 1, 1000, 2), -2);  // bad flag
    EXPECT_EQ(UDPSend(sender.fd, "printer", port, "x", 1, 1000, 0), -1);   // no family
    // A bad flag gives -2, not the -1 of a wait that ran out, although nothing is queued on the
    // socket.
    EXPECT_EQ(UDPReceive(receiver.fd, ip.c_str(), port, buffer, 4, 100, 2), -2);
    EXPECT_EQ(UDPReceive(receiver.fd, "printer", port, buffer, 4, 100, 0), -1);
}

}  // namespace
