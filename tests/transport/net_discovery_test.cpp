// UDP discovery, run only inside private network namespaces (net_namespace.h):
// the probes are broadcasts and multicasts, so none is ever sent from the
// machine's own namespace.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LabelPrinterSDK.h"
#include "support/LogCapture.h"
#include "transport/ConnectionNet.h"
#include "transport/net_namespace.h"
#include "util/ExceptionSDK.h"

namespace {

using lpsdk_test::FakeUdpPrinter;
using lpsdk_test::LogCapture;
using lpsdk_test::NetnsPair;
using Answer = FakeUdpPrinter::Answer;
using Clock = std::chrono::steady_clock;

// Carries the result of one discovery out of the lambda that runs inside the namespace. When
// discoverDevice throws, count keeps its -1, so a failure cannot be mistaken for an empty network,
// which gives 0.
struct Outcome {
    int code = 0;  // ExceptionSDK code, 0 when discoverDevice returned
    int count = -1;
    unsigned needBytes = 0;
    std::string buffer;  // the whole caller buffer afterwards
    long elapsedMs = 0;
};

// Shares one namespace pair between the tests of this suite. Each test starts its own fake
// printers in it and calls discover, which runs the transport on the host side and hands back an
// Outcome.
class NetDiscovery : public ::testing::Test {
  protected:
    // Ownership passes to the raw static pointer here and ends with the delete in
    // TearDownTestSuite. A null result is kept and not treated as a failure; why_ then holds the
    // reason that SetUp prints.
    static void SetUpTestSuite() { pair_ = NetnsPair::create(&why_).release(); }
    static void TearDownTestSuite() {
        delete pair_;
        pair_ = nullptr;
    }
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so the tests and discover may
        // dereference pair_ without checking it.
        if (pair_ == nullptr) GTEST_SKIP() << "discovery tests skipped: " << why_;
    }

    // discoverDevice on a fresh, unconnected transport inside the host-side
    // namespace, with a zero-filled buffer of `size` bytes.
    Outcome discover(unsigned timeoutMs, unsigned expected, unsigned size = 256) {
        Outcome out;
        std::vector<char> buffer(size, '\0');
        // The transport is built inside the lambda because a Linux socket belongs to the namespace
        // it is created in. The results leave through the captured references.
        bool entered = pair_->run(NetnsPair::Host, [&] {
            PortInfoNet record{};
            record.size = sizeof record;
            ORLN::ConnectionNet net(&record);
            net.setDiscoverDeviceTimeout(timeoutMs);
            // This argument works in both directions: on entry it holds the number of printers
            // expected, with 0 for no expectation, and afterwards the byte length of the listing.
            out.needBytes = expected;
            // Timing starts after construction and setup, so elapsedMs covers discoverDevice
            // alone, including a run that ends in an exception.
            auto start = Clock::now();
            try {
                out.count = net.discoverDevice(buffer.data(), size, &out.needBytes);
            } catch (const ORLN::ExceptionSDK& e) {
                out.code = e.GetErrorCode();
            }
            out.elapsedMs = static_cast<long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start)
                    .count());
        });
        EXPECT_TRUE(entered) << "could not enter the namespace";
        // Copying by size keeps zero bytes, so a test can compare the complete buffer and notice a
        // write anywhere in it.
        out.buffer.assign(buffer.data(), buffer.size());
        return out;
    }

    static NetnsPair* pair_;
    static std::string why_;
};

NetnsPair* NetDiscovery::pair_ = nullptr;
std::string NetDiscovery::why_;

// Cuts the buffer at its first zero byte to get the listing. A listing that fills the buffer
// completely also works, because c_str() supplies a terminator of its own.
std::string text(const Outcome& o) {
    return std::string(o.buffer.c_str());
}

TEST_F(NetDiscovery, TwoPrintersAnsweringTwiceAreListedOnceEach) {
    // In each answer the flag picks the family, true for IPv6, and the string is the payload. The
    // second printer puts another field before its address, so the key must be found inside the
    // text and not just at its start.
    FakeUdpPrinter printers(*pair_, {{false, "IP:10.231.0.2;"},
                                     {false, "MODEL:L1;IP:10.231.0.3;"},
                                     {false, "IP:10.231.0.2;"},
                                     {false, "MODEL:L1;IP:10.231.0.3;"}});
    ASSERT_TRUE(printers.listening());
    Outcome o = discover(500, 0);
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.count, 2);
    EXPECT_EQ(text(o), "10.231.0.2@10.231.0.3@");
    // Each entry is 10 characters of address plus its "@", so two entries make 22 bytes. No
    // terminator is counted.
    EXPECT_EQ(o.needBytes, 22u);
    // The probe went out once per family, as the 4 bytes "B[]G".
    std::vector<std::string> probes;
    for (const auto& d : printers.received())
        probes.push_back((d.v6 ? "v6 " : "v4 ") + d.bytes + " to " + d.destination);
    // The order in which the two families' probes are recorded is not fixed. Sorting puts the "v4"
    // line first and makes the comparison stable.
    std::sort(probes.begin(), probes.end());
    EXPECT_EQ(probes,
              (std::vector<std::string>{"v4 B[]G to 255.255.255.255", "v6 B[]G to ff02::1"}));
}

TEST_F(NetDiscovery, EachFamilyReadsItsOwnKey) {
    // The third reply carries both keys and arrives over IPv6, so it must yield one entry, its
    // IPV6 value, and not a second one for 10.231.0.2.
    FakeUdpPrinter printers(*pair_, {{false, "IPV6:fd00:231::7;"},  // IPv4 reply, IPv6 key only
                                     {true, "IP:10.231.0.9;"},      // IPv6 reply, IPv4 key only
                                     {true, "NAME:p2;IPV6:fd00:231::2;IP:10.231.0.2;"}});
    ASSERT_TRUE(printers.listening());
    Outcome o = discover(500, 0);
    EXPECT_EQ(o.count, 1);
    EXPECT_EQ(text(o), "fd00:231::2@");
}

// An address that is part of one already listed is a different printer.
TEST_F(NetDiscovery, AddressInsideAListedOneIsStillListed) {
    FakeUdpPrinter printers(*pair_, {{false, "IP:10.231.0.22;"},
                                     {false, "IP:10.231.0.2;"},
                                     {false, "IP:0.231.0.2;"},
                                     {false, "IP:10.231.0.22;"}});
    ASSERT_TRUE(printers.listening());
    Outcome o = discover(500, 0);
    EXPECT_EQ(o.count, 3);
    EXPECT_EQ(text(o), "10.231.0.22@10.231.0.2@0.231.0.2@");
}

TEST_F(NetDiscovery, ExpectedCountDecidesHowLongDiscoveryRuns) {
    FakeUdpPrinter printers(*pair_, {{false, "IP:10.231.0.2;"}});
    ASSERT_TRUE(printers.listening());
    const unsigned timeout = 2000;
    // Reached: ends two quiet rounds (of a tenth of the time-out) after the reply.
    Outcome reached = discover(timeout, 1);
    EXPECT_EQ(reached.count, 1);
    // With a time-out of 2000 ms a round is 200 ms, so the run should end about 400 ms after the
    // reply. The limit of 1500 ms leaves room for a slow machine yet stays clearly below the full
    // time-out.
    EXPECT_LT(reached.elapsedMs, static_cast<long>(timeout) * 3 / 4);
    // Not reached, or no expectation: the full time-out.
    for (unsigned expected : {0u, 2u}) {
        // One printer answers, so an expectation of 2 is never met, while 0 sets no target at all.
        // Both runs must therefore wait the full 2000 ms in case of later replies.
        Outcome full = discover(timeout, expected);
        EXPECT_EQ(full.count, 1) << expected;
        EXPECT_GE(full.elapsedMs, static_cast<long>(timeout)) << expected;
    }
}

TEST_F(NetDiscovery, BufferOneByteShortGivesCode10AndTheLength) {
    FakeUdpPrinter printers(*pair_, {{false, "IP:10.231.0.2;"}, {false, "IP:10.231.0.3;"}});
    ASSERT_TRUE(printers.listening());
    Outcome o = discover(400, 0, 21);
    EXPECT_EQ(o.code, LPSDK_ERR_INSUFFICIENT_BUFFER);
    // Two entries of 11 bytes need 22, one more than the 21 given. The length is reported even
    // though the call throws, so a caller can allocate that much and try again.
    EXPECT_EQ(o.needBytes, 22u);
    EXPECT_EQ(o.buffer, std::string(21, '\0'));  // untouched
    // Exactly the length fits; no terminator is written.
    Outcome exact = discover(400, 0, 22);
    EXPECT_EQ(exact.code, 0);
    EXPECT_EQ(exact.buffer, "10.231.0.2@10.231.0.3@");
}

TEST_F(NetDiscovery, MalformedAndOversizedRepliesNeverListGarbage) {
    // The complete "IP:...;" field takes the first 14 bytes, so it can be read although the 3000
    // bytes after it overrun the block. This printer must be listed.
    std::string longTail = "IP:10.231.0.4;" + std::string(3000, 'z');  // key inside the block
    // The field starts at offset 1016, so a block of 1024 bytes ends after "IP:10.23". Listing
    // that piece would invent an address, hence the whole reply must be dropped.
    std::string keyCut = std::string(1016, 'y') + "IP:10.231.0.7;";    // ";" beyond 1024 bytes
    // Most of these break one rule each: no closing ";", no key, an empty value, a lower-case key,
    // a zero byte before the key, or an "@" in the value, which would split one entry into two.
    // The explicit length of 15 is needed because a string built from the bare literal would stop
    // at its leading zero byte. Only longTail and the final answer are valid, and they are listed
    // in that order.
    FakeUdpPrinter printers(*pair_, {{false, "IP:10.231.0.9"},
                                     {false, "hello"},
                                     {false, "IP:;"},
                                     {false, "ip:10.231.0.8;"},
                                     {false, std::string("\0IP:10.231.0.5;", 15)},
                                     {false, keyCut},
                                     {false, "IP:10.231.0.6@x;"},
                                     {false, std::string(5000, 'I')},
                                     {false, longTail},
                                     {false, "IP:10.231.0.2;"}});
    ASSERT_TRUE(printers.listening());
    Outcome o = discover(500, 0);
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.count, 2);
    EXPECT_EQ(text(o), "10.231.0.4@10.231.0.2@");
}

TEST_F(NetDiscovery, ProbesFromOtherHostsAreIgnored) {
    // The capture has to exist before discover runs, as the log line checked at the end is written
    // during discovery.
    LogCapture log;
    // Both probe texts, "B[]G" and "BG", come back over both families, as they would when another
    // host is searching at the same time.
    FakeUdpPrinter printers(*pair_, {{false, "B[]G"}, {false, "BG"}, {true, "B[]G"}, {true, "BG"}});
    ASSERT_TRUE(printers.listening());
    Outcome o = discover(400, 3);
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.count, 0);
    // The expected count of 3 went in through this same variable, so 0 shows that it was
    // overwritten even though nothing was listed.
    EXPECT_EQ(o.needBytes, 0u);
    EXPECT_EQ(o.buffer, std::string(256, '\0'));
    EXPECT_TRUE(log.has(ORLN::log::SEV_INFO, "ConnectionNet::discoverDevice--remove BG method "));
}

TEST_F(NetDiscovery, BadArgumentsAreRefusedBeforeAnyProbe) {
    // The answer list is empty because this responder serves only as a recorder: its received()
    // list shows whether a probe went out.
    FakeUdpPrinter printers(*pair_, {});
    ASSERT_TRUE(printers.listening());
    LogCapture log;
    ASSERT_TRUE(pair_->run(NetnsPair::Host, [&] {
        PortInfoNet record{};
        ORLN::ConnectionNet net(&record);
        char buffer[8];
        unsigned need = 0;
        // Turns a throwing call into its error code, with 0 for a normal return, so each bad
        // argument can be checked in one line.
        auto code = [&](const std::function<void()>& f) {
            try {
                f();
            } catch (const ORLN::ExceptionSDK& e) {
                return e.GetErrorCode();
            }
            return 0;
        };
        // Each call spoils one argument and keeps the other two valid, so every check is exercised
        // separately.
        EXPECT_EQ(code([&] { net.discoverDevice(nullptr, 8, &need); }), 2);
        EXPECT_EQ(code([&] { net.discoverDevice(buffer, 0, &need); }), 2);
        EXPECT_EQ(code([&] { net.discoverDevice(buffer, 8, nullptr); }), 2);
    }));
    EXPECT_TRUE(
        log.has(ORLN::log::SEV_ERROR, "ConnectionNet: discoverDevice-----INVALID_PARAMETER. "));
    EXPECT_TRUE(printers.received().empty());
}

TEST_F(NetDiscovery, DiscoverPrinterEntryPoint) {
    FakeUdpPrinter printers(*pair_, {{false, "IP:10.231.0.2;"}, {true, "IPV6:fd00:231::2;"}});
    ASSERT_TRUE(printers.listening());
    ASSERT_TRUE(pair_->run(NetnsPair::Host, [&] {
        char info[64] = {0};
        int length = sizeof info;
        int count = 0;  // no expectation
        EXPECT_EQ(DiscoverPrinter(LPSDK_PORT_NET, info, &length, &count, 400), 0);
        EXPECT_EQ(count, 2);
        EXPECT_EQ(length, 23);
        const std::string listed = info;
        // The two replies come over different families, so either may be read first.
        EXPECT_TRUE(listed == "10.231.0.2@fd00:231::2@" || listed == "fd00:231::2@10.231.0.2@")
            << listed;

        char shortInfo[8] = {0};
        int shortLength = sizeof shortInfo;
        // A null count is accepted here and means that the caller neither sets an expectation nor
        // wants the number back.
        EXPECT_EQ(DiscoverPrinter(LPSDK_PORT_NET, shortInfo, &shortLength, nullptr, 300),
                  LPSDK_ERR_INSUFFICIENT_BUFFER);
        EXPECT_EQ(shortLength, 24);  // the size to retry with, terminator included

        // Room for the text but not its terminator is too small as well.
        char exact[23];
        int exactLength = sizeof exact;
        EXPECT_EQ(DiscoverPrinter(LPSDK_PORT_NET, exact, &exactLength, nullptr, 300),
                  LPSDK_ERR_INSUFFICIENT_BUFFER);
        EXPECT_EQ(exactLength, 24);
        char fits[24];
        int fitsLength = sizeof fits;
        EXPECT_EQ(DiscoverPrinter(LPSDK_PORT_NET, fits, &fitsLength, nullptr, 300), 0);
        EXPECT_EQ(std::strlen(fits), 23u);
    }));
}

TEST_F(NetDiscovery, EnumPrinterIPListsIPv4Printers) {
    FakeUdpPrinter printers(*pair_, {{false, "IP:10.231.0.2;"},
                                     {false, "no key here"},
                                     {false, "IP:10.231.0.3;"},
                                     {true, "IPV6:fd00:231::2;"}});
    ASSERT_TRUE(printers.listening());
    ASSERT_TRUE(pair_->run(NetnsPair::Host, [&] {
        std::unique_ptr<char[]> result(new char[LPSDK_ENUM_PRINTER_IP_MAX]);
        // Filling the block with 'x' makes a missing terminator visible, since the string
        // comparison below would then run on into the filler.
        std::memset(result.get(), 'x', LPSDK_ENUM_PRINTER_IP_MAX);
        EXPECT_EQ(EnumPrinterIP(result.get(), 2), 2);
        EXPECT_STREQ(result.get(), "10.231.0.2@10.231.0.3@");
    }));
    // This entry point sends a single IPv4 broadcast with the shorter text "BG", unlike
    // discoverDevice, which probes both families with "B[]G". The IPv6 printer is therefore absent
    // from the result.
    ASSERT_EQ(printers.received().size(), 1u);
    EXPECT_EQ(printers.received()[0].bytes, "BG");
    EXPECT_EQ(printers.received()[0].destination, "255.255.255.255");
}

TEST_F(NetDiscovery, EnumPrinterIPStopsAtItsDocumentedMaximum) {
    std::vector<Answer> answers;
    for (int i = 0; i < 40; ++i) {
        // The dashes make each address long enough for forty of them to outgrow the result block:
        // 10 entries of 61 bytes and 30 of 62 come to 2470 bytes.
        std::string address = "10.231.0." + std::to_string(i) + std::string(50, '-');
        answers.push_back({false, "IP:" + address + ";"});
    }
    // The longest entry, with a two-digit last number: 11 + 50 + 1 = 62 bytes.
    const size_t entry = ("10.231.0.10" + std::string(50, '-') + "@").size();
    FakeUdpPrinter printers(*pair_, answers);
    ASSERT_TRUE(printers.listening());
    ASSERT_TRUE(pair_->run(NetnsPair::Host, [&] {
        // Exactly the documented size, so that the sanitizer build sees any overrun.
        std::unique_ptr<char[]> result(new char[LPSDK_ENUM_PRINTER_IP_MAX]);
        int count = EnumPrinterIP(result.get(), 2);
        // The bounded search stays inside the block even if no terminator was written; it then
        // returns the maximum itself and the next check fails.
        size_t length = strnlen(result.get(), LPSDK_ENUM_PRINTER_IP_MAX);
        ASSERT_LT(length, static_cast<size_t>(LPSDK_ENUM_PRINTER_IP_MAX));
        // The lower bound keeps an early stop from passing. It sets one byte aside for the
        // terminator and allows 63 bytes per entry, one more than the longest needs.
        EXPECT_GE(count, static_cast<int>((LPSDK_ENUM_PRINTER_IP_MAX - 1) / (entry + 1)));
        EXPECT_LT(count, 40);
        // Each entry ends in "@", so the returned count must equal the separators actually
        // written. A printer that was counted but did not fit would show up here.
        EXPECT_EQ(std::count(result.get(), result.get() + length, '@'), count);
    }));
}

// A responder that answers every second, twenty times in all: listening until
// the line is quiet for 3000 ms would collect all twenty; the overall deadline
// of 3000 ms stops after a few.
TEST_F(NetDiscovery, EnumPrinterIPStopsAtItsDeadlineWhileAResponderKeepsAnswering) {
    // One answer and 19 repeats, 1000 ms apart: the gaps stay well below 3000 ms, so a limit on
    // silence alone would not end the call before the responder does.
    FakeUdpPrinter printers(*pair_, {{false, "IP:10.231.0.2;"}}, 1000, 19);
    ASSERT_TRUE(printers.listening());
    ASSERT_TRUE(pair_->run(NetnsPair::Host, [&] {
        std::unique_ptr<char[]> result(new char[LPSDK_ENUM_PRINTER_IP_MAX]);
        int count = EnumPrinterIP(result.get(), 2);
        EXPECT_GE(count, 1);
        EXPECT_LT(count, 20);
    }));
}

TEST_F(NetDiscovery, UDPBroadcastFlagSendsToTheBroadcastGroups) {
    FakeUdpPrinter printers(*pair_, {});
    ASSERT_TRUE(printers.listening());
    ASSERT_TRUE(pair_->run(NetnsPair::Host, [&] {
        // The address text decides the family: the same two leading numbers give an IPv4 socket
        // here and an IPv6 socket below.
        int v4 = CreateSocketByIPType(2, 1, "10.231.0.1");
        // A failed ASSERT leaves only the lambda, not the test. The code after run still executes
        // and would then report the missing datagrams too.
        ASSERT_GE(v4, 0);
        // Flag 1: the limited broadcast, whatever address the text names.
        EXPECT_EQ(UDPSend(v4, "10.231.0.77", 3000, "all4", 4, 1000, 1), 4);
        // Flag 0: the text's own address.
        EXPECT_EQ(UDPSend(v4, "10.231.0.2", 3000, "one4", 4, 1000, 0), 4);
        CloseSocket(v4);

        int v6 = CreateSocketByIPType(2, 1, "fd00:231::1");
        ASSERT_GE(v6, 0);
        sockaddr_in6 local{};
        socklen_t length = sizeof local;
        getsockname(v6, reinterpret_cast<sockaddr*>(&local), &length);
        EXPECT_EQ(ntohs(local.sin6_port), 3000);  // IPv6 sockets take the discovery port
        // The flag works as for IPv4: the named address fd00:231::77 is ignored and the datagram
        // goes to ff02::1, while the next call reaches the address it names.
        EXPECT_EQ(UDPSend(v6, "fd00:231::77", 3000, "all6", 4, 1000, 1), 4);
        EXPECT_EQ(UDPSend(v6, "fd00:231::2", 3000, "one6", 4, 1000, 0), 4);
        CloseSocket(v6);
    }));
    // Sending returns before the fake printer's threads have recorded the datagrams. The loop
    // polls for up to 100 times 10 ms, about a second, and stops as soon as all four are there.
    for (int i = 0; i < 100 && printers.received().size() < 4; ++i) usleep(10000);
    std::vector<std::string> seen;
    for (const auto& d : printers.received()) seen.push_back(d.bytes + " to " + d.destination);
    // The fake printer listens on each family in its own thread, so only the
    // set of datagrams is fixed, not their order across families.
    EXPECT_THAT(seen,
                ::testing::UnorderedElementsAre("all4 to 255.255.255.255", "one4 to 10.231.0.2",
                                                "all6 to ff02::1", "one6 to fd00:231::2"));
}

// These fail before any socket is made, so they need no namespace.
TEST(NetDiscoveryArguments, EnumPrinterIPRefusesBadArguments) {
    // The marker text shows that a refused call leaves the buffer alone and does not even empty
    // it.
    char result[LPSDK_ENUM_PRINTER_IP_MAX] = "untouched";
    EXPECT_EQ(EnumPrinterIP(result, 1), -2);
    EXPECT_EQ(EnumPrinterIP(result, 0), -2);
    EXPECT_EQ(EnumPrinterIP(nullptr, 2), -2);
    EXPECT_STREQ(result, "untouched");
}

TEST(NetDiscoveryArguments, AddressTextOfEachFamily) {
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    // The bytes 0A 00 01 02 read as 10.0.1.2. htonl is needed because s_addr holds the address in
    // network byte order.
    v4.sin_addr.s_addr = htonl(0x0A000102);
    EXPECT_EQ(ORLN::getAddressIPString(reinterpret_cast<sockaddr*>(&v4)), "10.0.1.2");
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    // s6_addr is a byte array already in network order, so nothing is swapped. The zero bytes
    // between fe80 and the final 1 shrink to "::" in the text.
    v6.sin6_addr.s6_addr[0] = 0xfe;
    v6.sin6_addr.s6_addr[1] = 0x80;
    v6.sin6_addr.s6_addr[15] = 0x01;
    EXPECT_EQ(ORLN::getAddressIPString(reinterpret_cast<sockaddr*>(&v6)), "fe80::1");
    LogCapture log;
    sockaddr_un other{};
    other.sun_family = AF_UNIX;
    // A family that is neither IPv4 nor IPv6 gives an empty string and a warning, not an
    // exception, so callers have to expect empty text.
    EXPECT_EQ(ORLN::getAddressIPString(reinterpret_cast<sockaddr*>(&other)), "");
    EXPECT_TRUE(log.contains(ORLN::log::SEV_WARNING, "Got unknown socket family"));
}

// Where no route leaves the namespace neither probe can be sent: discovery
// fails with code 3 and says, for each probe, why, instead of reporting an
// empty network.
TEST(NetDiscoveryWithoutRoutes, AProbeThatCannotBeSentIsAFailureWithItsReason) {
    std::string why;
    // This test needs a pair of its own, because the shared one has working routes. The unique_ptr
    // removes it when the test ends.
    std::unique_ptr<NetnsPair> alone = NetnsPair::createWithoutRoutes(&why);
    if (!alone) GTEST_SKIP() << "discovery tests skipped: " << why;
    const char* reasons[] = {"no probe could be sent",
                             "IPv4 broadcast to 255.255.255.255:3000: Network is unreachable",
                             "IPv6 multicast to [ff02::1]:3000: Network is unreachable"};
    bool entered = alone->run(NetnsPair::Host, [&] {
        LogCapture log;
        PortInfoNet record{};
        record.size = sizeof record;
        ORLN::ConnectionNet net(&record);
        net.setDiscoverDeviceTimeout(300);
        char buffer[64] = {0};
        unsigned needBytes = 0;
        int code = 0;
        try {
            net.discoverDevice(buffer, sizeof buffer, &needBytes);
        } catch (const ORLN::ExceptionSDK& e) {
            code = e.GetErrorCode();
        }
        EXPECT_EQ(code, 3);
        // The log is checked before DiscoverPrinter is called below, so these entries can come
        // only from the direct discoverDevice call.
        for (const char* reason : reasons)
            EXPECT_TRUE(log.contains(ORLN::log::SEV_ERROR, reason)) << reason << "\n" << log.dump();

        // Through the C interface: the code, and the reasons as the last error.
        char info[64] = "untouched";
        int length = sizeof info;
        int count = -1;
        EXPECT_EQ(DiscoverPrinter(LPSDK_PORT_NET, info, &length, &count, 300),
                  LPSDK_ERR_COMMUNICATION);
        EXPECT_STREQ(info, "untouched");
        // The last error has to hold all three reasons in one text: the summary and the cause for
        // each family. Keeping just the latest would lose the IPv4 one.
        for (const char* reason : reasons)
            EXPECT_THAT(lpsdk_LastError(), ::testing::HasSubstr(reason));
    });
    EXPECT_TRUE(entered) << "could not enter the namespace";
}

}  // namespace
