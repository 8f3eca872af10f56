// The reply loop every transport shares: where each kind of reply ends, and
// how the loop ends over a scripted receive primitive.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "support/FakeConnection.h"
#include "transport/ReplyReader.h"

using namespace ORLN;

namespace {

// The end rule gets the bytes gathered so far as one block, so how they arrived in pieces plays no
// part here; the loop's handling of pieces is tested by ReadReply below.
TEST(ReplyEnd, CompleteWhereEachKindOfReplyEnds) {
    // The literals are split after \x02 because a hex escape takes in as many hex digits as
    // follow: "\x02a" would be the single byte 0x2A. Three frames of 5 bytes make 15, so the first
    // 12 bytes used below hold two whole frames plus \x02 and 'c', which is two terminators where
    // three are asked for.
    const std::string frames =
        "\x02"
        "a\x03\r\n\x02"
        "b\x03\r\n\x02"
        "c\x03\r\n";
    // The rows pin the edges. "2" without a line end is not yet a count, so the reply goes on,
    // while "x\r\n" is a finished count line that holds no number and ends the reply at once. The
    // minimum length counts bytes whatever they are: "00001" has 5 of 6 and goes on,
    // "garbage000085" has 13 and is complete.
    const struct {
        const char* what;
        ReplyEnd end;
        std::string data;
        bool complete;
    } cases[] = {
        {"quiet never by itself", ReplyEnd::quiet(), "anything", false},
        {"bytes short", ReplyEnd::bytes(4), "abc", false},
        {"bytes reached", ReplyEnd::bytes(4), "abcd", true},
        {"terminator inside", ReplyEnd::terminator("^XZ"), "^XA^FD1^XZ", true},
        {"terminator split off", ReplyEnd::terminator("^XZ"), "^XA^FD1^X", false},
        {"second occurrence missing", ReplyEnd::terminator("\x03\r\n", 3), frames.substr(0, 12),
         false},
        {"three frames", ReplyEnd::framed('\x02', "\x03\r\n", 3), frames, true},
        {"empty terminator: first bytes", ReplyEnd::terminator(""), "x", true},
        {"announced 2, two lines short", ReplyEnd::announcedLines(), "2\r\none\r\n", false},
        {"announced 2, complete", ReplyEnd::announcedLines(), "2\r\none\r\ntwo\r\n", true},
        {"no count line yet", ReplyEnd::announcedLines(), "2", false},
        {"count line not a number", ReplyEnd::announcedLines(), "x\r\n", true},
        {"first receive", ReplyEnd::firstReceive(), "z", true},
        {"at least 6, five in", ReplyEnd::atLeast(6), "00001", false},
        {"at least 6, more in", ReplyEnd::atLeast(6), "garbage000085", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.end.complete(c.data.data(), c.data.size()), c.complete) << c.what;
}

// The first byte decides: a reply that opens with the frame start is held to its terminators,
// anything else is left to end with the quiet line.
TEST(ReplyEnd, AFramedReplyMustCompleteOnlyWhenItStartsFramed) {
    ReplyEnd end = ReplyEnd::framed('\x02', "\x03\r\n", 3);
    EXPECT_TRUE(end.mustComplete("\x02partial", 8));
    EXPECT_FALSE(end.mustComplete("garbage", 7));
    // The gap passed in is the caller's default. Unframed bytes get it back unchanged, and a reply
    // that has started framed gets the long gap, so a pause between frames does not cut it.
    EXPECT_EQ(end.quietGap("garbage", 7, kQuietGapMs), kQuietGapMs);
    EXPECT_EQ(end.quietGap("\x02x", 2, kQuietGapMs), kLongQuietGapMs);
    // A gap of 0 means silence does not end the reply. The "never ends" row below shows the
    // effect: it runs to the deadline instead of ending quiet.
    EXPECT_EQ(ReplyEnd::terminator("\x03").quietGap("abc", 3, kQuietGapMs), 0u);
}

// A primitive that hands out scripted pieces, one per receive, then answers
// "nothing within the wait" or "closed".
class Scripted : public lpsdk_test::FakeConnection {
  public:
    std::deque<std::string> pieces;
    bool closeAtEnd = false;
    // The wait is ignored and nothing sleeps, so an exhausted script answers at once.
    int receive(unsigned char* buffer, int capacity, int) override {
        // The close is reported after the last piece has been handed out, so bytes sent before it
        // are still delivered.
        if (pieces.empty()) return closeAtEnd ? kPeerClosed : 0;
        std::string& next = pieces.front();
        // A piece larger than the space offered is handed out in parts, and the rest stays at the
        // front for the next receive. Pieces must not be empty: an empty one would return 0, which
        // reads as silence.
        size_t n = std::min(next.size(), static_cast<size_t>(capacity));
        next.copy(reinterpret_cast<char*>(buffer), n);
        next.erase(0, n);
        // Popping ends the life of the string behind next, so the count to return was taken
        // before.
        if (next.empty()) pieces.pop_front();
        return static_cast<int>(n);
    }
};

TEST(ReadReply, EndsAtItsEndTheQuietLineTheCloseOrTheDeadline) {
    struct Case {
        const char* what;
        std::vector<std::string> pieces;
        bool closeAtEnd;
        ReplyEnd end;
        size_t capacity;
        std::string kept;
        // Exactly one of these is true in each row: a read has one reason for ending.
        bool complete, quiet, closed, timedOut;
        size_t dropped;
    };
    // In the too-long row 10 + 6 = 16 bytes meet a capacity of 8, so 8 are kept and 8 counted as
    // dropped. Silence without a first byte is a time-out, not a quiet end. The split value passes
    // 2 and 5 bytes and ends at 8, because the receive that crosses 6 is kept whole.
    const Case cases[] = {
        {"terminator across pieces",
         {"^XA", "^FD", "1^XZ", "after"},
         false,
         ReplyEnd::terminator("^XZ"),
         100,
         "^XA^FD1^XZ",
         true,
         false,
         false,
         false,
         0},
        {"quiet after the pieces",
         {"ab", "cd"},
         false,
         ReplyEnd::quiet(),
         100,
         "abcd",
         false,
         true,
         false,
         false,
         0},
        {"closed mid-reply",
         {"^XA^F"},
         true,
         ReplyEnd::terminator("^XZ"),
         100,
         "^XA^F",
         false,
         false,
         true,
         false,
         0},
        {"never ends",
         {"^XA"},
         false,
         ReplyEnd::terminator("^XZ"),
         100,
         "^XA",
         false,
         false,
         false,
         true,
         0},
        {"longer than the buffer: the rest dropped",
         {"0123456789", "abcdef"},
         false,
         ReplyEnd::terminator("\x03"),
         8,
         "01234567",
         false,
         true,
         false,
         false,
         8},
        {"silence", {}, false, ReplyEnd::quiet(), 100, "", false, false, false, true, 0},
        {"at least: a split value read whole, up to the receive that completes it",
         {"00", "008", "5\r\n", "later"},
         false,
         ReplyEnd::atLeast(6),
         100,
         "000085\r\n",
         true,
         false,
         false,
         false,
         0},
        {"at least: a shorter reply ends with the quiet line",
         {"1E", "0"},
         false,
         ReplyEnd::atLeast(6),
         100,
         "1E0",
         false,
         true,
         false,
         false,
         0},
    };
    for (const Case& c : cases) {
        Scripted line;
        // Copied, since receive() eats the pieces while the table is const.
        line.pieces.assign(c.pieces.begin(), c.pieces.end());
        line.closeAtEnd = c.closeAtEnd;
        std::vector<char> buffer(c.capacity + 1, 0);
        ReplyRead r = readReply(line, buffer.data(), c.capacity, c.end, 300, "test");
        // The string is built from the returned count, not up to a NUL, so a wrong count fails
        // even when the bytes are right.
        EXPECT_EQ(std::string(buffer.data(), r.count), c.kept) << c.what;
        EXPECT_EQ(r.complete, c.complete) << c.what;
        EXPECT_EQ(r.quiet, c.quiet) << c.what;
        EXPECT_EQ(r.closed, c.closed) << c.what;
        EXPECT_EQ(r.timedOut, c.timedOut) << c.what;
        EXPECT_EQ(r.dropped, c.dropped) << c.what;
    }
}

}  // namespace
