// What the Connection base does for every transport before and after its
// hooks: the refusals (code and error line) of a closed port and of bad
// arguments, the time-out fields, connect and disconnect, the pieces, and the
// read-until-quiet form over the receive primitive. A small line that records
// its hook calls stands in for a transport; the kind of line comes from the
// transport table.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "support/ErrorCode.h"
#include "support/FakeConnection.h"
#include "support/LogCapture.h"
#include "transport/Connection.h"
#include "transport/FactoryConnection.h"

namespace {

using lpsdk_test::codeOf;
using lpsdk_test::LogCapture;
using ORLN::Connection;
using ORLN::log::SEV_ERROR;

// Most tests here run with these checks. The name and the five closed-port texts come back in the
// error lines the refusal table expects, where the line carries one more space after the text's
// final period. The quiet-read capacity of 8 is small on purpose of the overflow test, whose nine
// scripted bytes must not fit. A test that needs a different line changes a copy or passes its own
// Checks to Probe.
Connection::Checks probeChecks() {
    Connection::Checks checks;
    checks.name = "ConnectionProbe";
    checks.readNotOpen = "ConnectionProbe: read-----closed.";
    checks.writeNotOpen = "ConnectionProbe: write-----closed.";
    checks.piecesNotOpen = "ConnectionProbe: writePieces-----closed.";
    checks.setReadNotOpen = "ConnectionProbe: setReadTimeout-----closed.";
    checks.setWriteNotOpen = "ConnectionProbe: setWriteTimeout-----closed.";
    checks.emptyWriteRefused = true;
    checks.negativeReadRefused = true;
    checks.timeoutRangeChecked = true;
    checks.quietReadCapacity = 8;
    return checks;
}

// Records each hook call ("open", "close", "send:abc", "readSome:4",
// "readTimeout:150"); receive hands out scripted pieces, then the close.
class Probe : public Connection {
  public:
    explicit Probe(const Checks& checks = probeChecks()) : Connection(checks) {}

    // In call order, so a test can compare whole sequences. describe is const and leaves no entry
    // here.
    std::vector<std::string> calls;
    // Scripted input: one element is the most a single receive returns, so the split into strings
    // decides where the receives end. An empty queue means the peer has closed.
    std::deque<std::string> input;
    // Seven characters, so with the terminator the text needs exactly 8 bytes; the connection-info
    // test relies on that size.
    std::string description = "Probe:1";
    // A time-out the line raises, as a serial line raises short ones.
    unsigned raiseTo = 0;

    // The time-out argument is ignored, so no test here waits for real. A piece larger than the
    // capacity is handed out over several calls: "abcde" with a capacity of 3 gives "abc" and
    // leaves "de" for the next call.
    int receive(unsigned char* buffer, int capacity, int) override {
        calls.push_back("receive");
        if (input.empty()) return kPeerClosed;
        std::string& next = input.front();
        size_t n = std::min(next.size(), static_cast<size_t>(capacity));
        std::memcpy(buffer, next.data(), n);
        next.erase(0, n);
        if (next.empty()) input.pop_front();
        return static_cast<int>(n);
    }

  protected:
    void open(PortInfo*) override { calls.push_back("open"); }
    void close() override { calls.push_back("close"); }
    void send(const unsigned char* data, int length, int* sent) override {
        calls.push_back("send:" + std::string(reinterpret_cast<const char*>(data),
                                              static_cast<size_t>(length)));
        // Reports the full length as sent, so this line never produces a partial send.
        if (sent) *sent = length;
    }
    void readSome(unsigned char*, int need, int* count) override {
        calls.push_back("readSome:" + std::to_string(need));
        if (count) *count = 0;
    }
    // snprintf returns the length of the full text even when it had to cut it, 7 for "Probe:1" at
    // whatever size. That is how a caller can learn the size it needs from a buffer that is too
    // small.
    int describe(char* text, size_t size) const override {
        return std::snprintf(text, size, "%s", description.c_str());
    }
    // The return value is the time-out the base stores. With raiseTo at 100, a request for 50
    // returns 100 and one for 700 stays 700; with the default of 0 the request comes back
    // unchanged.
    unsigned applyReadTimeout(unsigned ms) override {
        calls.push_back("readTimeout:" + std::to_string(ms));
        return ms < raiseTo ? raiseTo : ms;
    }
};

// Each row runs one call on a new probe and checks four things: the error code, the error line,
// that no hook ran, and that both time-outs kept their starting values. The closed rows pass
// otherwise valid arguments, so the closed port is the one reason left for the refusal.
TEST(ConnectionBase, RefusalsCarryTheirCodeAndLineAndReachNoHook) {
    unsigned char buffer[16] = {0};
    int count = 0;
    Connection::Piece piece{"ab", 2};
    struct Case {
        const char* what;
        bool connected;
        std::function<void(Probe&)> call;
        int code;
        const char* line;  // null: no error line
    } cases[] = {
        {"read, closed", false, [&](Probe& p) { p.read(buffer, 4, &count); }, 1,
         "ConnectionProbe: read-----closed. "},
        {"read until quiet, closed", false, [&](Probe& p) { p.read(buffer, 0, &count); }, 1,
         "ConnectionProbe: read-----closed. "},
        {"write, closed", false, [&](Probe& p) { p.write(buffer, 4, &count); }, 1,
         "ConnectionProbe: write-----closed. "},
        {"pieces, closed", false, [&](Probe& p) { p.writePieces(&piece, 1, &count); }, 1,
         "ConnectionProbe: writePieces-----closed. "},
        {"read time-out, closed", false, [&](Probe& p) { p.setReadTimeout(500); }, 1,
         "ConnectionProbe: setReadTimeout-----closed. "},
        {"write time-out, closed", false, [&](Probe& p) { p.setWriteTimeout(500); }, 1,
         "ConnectionProbe: setWriteTimeout-----closed. "},
        {"read, no buffer", true, [&](Probe& p) { p.read(nullptr, 4, &count); }, 9,
         "ConnectionProbe: read-----receive_buf is NULL. "},
        {"read, no count", true, [&](Probe& p) { p.read(buffer, 4, nullptr); }, 2,
         "ConnectionProbe: read-----real_read_len is invalid. "},
        {"read, negative size", true, [&](Probe& p) { p.read(buffer, -1, &count); }, 2,
         "ConnectionProbe: read-----real_read_len is invalid. "},
        {"write, no data", true, [&](Probe& p) { p.write(nullptr, 4, &count); }, 2,
         "ConnectionProbe: write-----INVALID_PARAMETER. "},
        {"write, no count", true, [&](Probe& p) { p.write(buffer, 4, nullptr); }, 2,
         "ConnectionProbe: write-----INVALID_PARAMETER. "},
        {"write, no bytes", true, [&](Probe& p) { p.write(buffer, 0, &count); }, 2,
         "ConnectionProbe: write-----INVALID_PARAMETER. "},
        {"piece without data", true,
         [&](Probe& p) {
             // Missing data is refused because the length is 3. A null piece of length 0 is
             // accepted and skipped, as the pieces test below shows.
             Connection::Piece bad{nullptr, 3};
             p.writePieces(&bad, 1, &count);
         },
         2, "ConnectionProbe: write-----INVALID_PARAMETER. "},
        {"read time-out 0", true, [&](Probe& p) { p.setReadTimeout(0); }, 2,
         "ConnectionProbe: setReadTimeout-----timeout is invalid. "},
        {"write time-out 0", true, [&](Probe& p) { p.setWriteTimeout(0); }, 2,
         "ConnectionProbe: setWriteTimeout-----timeout is invalid. "},
        {"read time-out of 2^31 ms", true, [&](Probe& p) { p.setReadTimeout(0x80000000u); }, 2,
         nullptr},
        {"text write", true, [&](Probe& p) { p.write(const_cast<char*>("text")); }, 11, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        Probe probe;
        // Sets the flag directly instead of calling connect, which would record "open" and spoil
        // the check for an empty call list.
        probe.setConnectedFlag(c.connected ? 1 : 0);
        EXPECT_EQ(codeOf([&] { c.call(probe); }), c.code);
        // gtest evaluates the streamed part only when the check fails, so front() is not called on
        // an empty vector.
        EXPECT_TRUE(probe.calls.empty()) << probe.calls.front();
        if (c.line) {
            EXPECT_TRUE(log.has(SEV_ERROR, c.line)) << log.dump();
        }
        // 90000 and 3000 are the values a new connection starts with. A refused setter must not
        // have stored its argument on the way.
        EXPECT_EQ(probe.getReadTimeout(), 90000u);
        EXPECT_EQ(probe.getWriteTimeout(), 3000u);
    }
}

// The second connect finds the port open and has to close it before opening again, or the first
// line would be lost. A null record is enough here because Probe's open ignores it.
TEST(ConnectionBase, ConnectOpensAfterClosingAnOpenPortAndAFailedOpenLeavesItClosed) {
    Probe probe;
    probe.connect(nullptr);
    probe.connect(nullptr);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"open", "close", "open"}));
    EXPECT_EQ(probe.getConnectedFlag(), 1u);
    probe.disconnect();
    EXPECT_EQ(probe.getConnectedFlag(), 0u);

    // Throws from the open hook the way a transport reports a failed open. The error has to reach
    // the caller, and the connected flag has to stay 0.
    struct FailingOpen : Probe {
        void open(PortInfo*) override { throw ORLN::ExceptionSDK(ORLN::INVALID_HANDLE); }
    } failing;
    EXPECT_EQ(codeOf([&] { failing.connect(nullptr); }), 1);
    EXPECT_EQ(failing.getConnectedFlag(), 0u);
}

TEST(ConnectionBase, TimeoutsStoreWhatTheLineApplied) {
    Probe probe;
    probe.setConnectedFlag(1);
    // The line now raises short read time-outs, so the 50 asked for below must read back as 100.
    // Storing the request instead would make the getter disagree with what the line really
    // applies.
    probe.raiseTo = 100;
    probe.setReadTimeout(50);
    EXPECT_EQ(probe.getReadTimeout(), 100u);
    probe.setWriteTimeout(700);
    // A wait of 0 is a valid setting, unlike a time-out of 0, which these checks refuse.
    probe.setWaitTimeAfterRead(0);
    probe.setWaitTimeAfterWrite(5);
    const TimeoutParams stored = probe.getTimeouts();
    EXPECT_EQ(stored.read_timeout, 100u);
    EXPECT_EQ(stored.write_timeout, 700u);
    EXPECT_EQ(stored.wait_time_after_read, 0u);
    EXPECT_EQ(stored.wait_time_after_write, 5u);
    // The hook sees the requested 50, not the raised 100. Probe records no hook for the write
    // time-out or the waits, so this is the one entry.
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"readTimeout:50"}));
}

TEST(ConnectionBase, PiecesGoOutOneSendEachWithEmptyOnesSkipped) {
    Probe probe;
    probe.setConnectedFlag(1);
    // Two kinds of empty piece, one with a pointer and one without. Both must be skipped before
    // the send hook, which would otherwise record "send:" with nothing after it.
    const Connection::Piece pieces[] = {{"^XA", 3}, {"", 0}, {nullptr, 0}, {"^XZ", 3}};
    // Starts at -1 so that the 6 below (3 + 0 + 0 + 3) can only come from the call.
    int sent = -1;
    probe.writePieces(pieces, 4, &sent);
    EXPECT_EQ(sent, 6);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"send:^XA", "send:^XZ"}));
}

TEST(ConnectionBase, AReadBelowOneCollectsUntilTheLineEndsAndKeepsWhatFits) {
    // Nine bytes in two receives and then the close: the buffer keeps the
    // eight the line allows, the ninth is received and dropped.
    Probe probe;
    probe.setConnectedFlag(1);
    // The first receive fills five of the eight places, the second brings four bytes: "fgh" fits
    // and "i" is dropped.
    probe.input = {"abcde", "fghi"};
    // One byte larger than the capacity, so that a write past the eighth byte would show in the
    // last place.
    unsigned char buffer[9] = {0};
    int count = -1;
    probe.read(buffer, 0, &count);
    EXPECT_EQ(count, 8);
    // Both strings are built with an explicit length of 9, so the comparison includes the final
    // zero byte and proves it untouched.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 9), std::string("abcdefgh\0", 9));
    // The dropped byte was taken off the line as well; left there, it would turn up at the start
    // of the next reply.
    EXPECT_TRUE(probe.input.empty());

    // A sized read is the line's own.
    probe.calls.clear();
    probe.read(buffer, 4, &count);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"readSome:4"}));

    // readUntilTimeout is the same collection with a time-out of its own; a
    // negative one returns at once with nothing.
    probe.input = {"xyz"};
    probe.readUntilTimeout(buffer, &count, 1000);
    EXPECT_EQ(count, 3);
    probe.input = {"late"};
    probe.readUntilTimeout(buffer, &count, -1);
    EXPECT_EQ(count, 0);
    // The text is still queued, so the negative time-out ended the call before a single receive.
    EXPECT_EQ(probe.input.size(), 1u);
}

TEST(ConnectionBase, ALineWithoutTheQuietFormRefusesItAndReadsItsOwnWay) {
    Connection::Checks checks = probeChecks();
    // A capacity of 0 switches the read-until-quiet form off for this line.
    checks.quietReadCapacity = 0;
    Probe probe(checks);
    probe.setConnectedFlag(1);
    probe.input = {"abc"};
    unsigned char buffer[8];
    int count = -1;
    EXPECT_EQ(codeOf([&] { probe.readUntilTimeout(buffer, &count, 100); }), 11);
    probe.read(buffer, 0, &count);
    // The refused readUntilTimeout left no entry, and the read of size 0 went to the line's own
    // hook with its size unchanged instead of being collected through receive.
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"readSome:0"}));
}

TEST(ConnectionBase, ConnectionInfoFollowsOneRuleAndALineWithoutOneLeavesTheBuffer) {
    Probe probe;
    char text[8];
    unsigned need = 0;
    // One byte short of the eight that "Probe:1" and its terminator take. The call fails, yet
    // still reports the needed size, so a caller can allocate and try again.
    EXPECT_EQ(codeOf([&] { probe.getConnectionInfo(text, 7, &need); }), 10);
    EXPECT_EQ(need, 8u);
    probe.getConnectionInfo(text, sizeof text, &need);
    EXPECT_STREQ(text, "Probe:1");
    EXPECT_EQ(codeOf([&] { probe.getConnectionInfo(nullptr, 8, &need); }), 2);

    // A negative result from describe means the line has no description. The call then succeeds
    // without touching its outputs, which the values "kept" and 99 make visible.
    struct Silent : Probe {
        int describe(char*, size_t) const override { return -1; }
    } silent;
    std::strcpy(text, "kept");
    need = 99;
    silent.getConnectionInfo(text, sizeof text, &need);
    EXPECT_STREQ(text, "kept");
    EXPECT_EQ(need, 99u);
}

TEST(ConnectionBase, AConnectionWithoutANameLeavesEveryCheckToItsHooks) {
    // A trace file or a test double: a write without a count, a time-out of
    // 0 and a read while closed all reach the line.
    Probe probe{Connection::Checks()};
    // The flag is not set in this test, so all three calls below run on a closed connection.
    unsigned char data[] = "x";
    probe.write(data, 1, nullptr);
    probe.setReadTimeout(0);
    probe.read(data, 0, nullptr);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"send:x", "readTimeout:0", "readSome:0"}));
    // Without the range check, 0 goes through the hook and is stored like another value.
    EXPECT_EQ(probe.getReadTimeout(), 0u);
}

TEST(ConnectionBase, EachPortTypeIsOneKindOfLine) {
    using Line = Connection::Line;
    // The type is a plain number, so the table can also hold values that belong to no port. For
    // those, line() must give Unknown and the transport table must have no row; for the others
    // there must be a row with a parse function.
    const struct {
        unsigned type;
        Line line;
    } cases[] = {
        {LPSDK_PORT_COM, Line::Serial},
        {LPSDK_PORT_USB, Line::Java},
        {LPSDK_PORT_NET, Line::Network},
        {LPSDK_PORT_WIFI, Line::Network},
        {LPSDK_PORT_BLE, Line::Java},
        {LPSDK_PORT_BLUETOOTH, Line::Java},
        {LPSDK_PORT_FILE, Line::File},
        {2, Line::Unknown},
        {0, Line::Unknown},
        {99, Line::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        lpsdk_test::FakeConnection connection(c.type);
        EXPECT_EQ(connection.line(), c.line);
        const ORLN::TransportRow* row = ORLN::findTransport(c.type);
        EXPECT_EQ(row != nullptr, c.line != Line::Unknown);
        if (row) {
            EXPECT_NE(row->parse, nullptr);
        }
    }
}

}  // namespace
