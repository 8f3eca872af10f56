// Reading a reply, written once for every transport.
//
// The loop below receives what the line holds, keeps what fits the caller's
// buffer, receives and drops the rest of a reply that does not fit, and stops
// when the reply is complete, the line has gone quiet, the peer has closed or
// the deadline has passed. A transport plugs in by implementing one primitive,
// Connection::receive(buffer, capacity, wait_ms): "give me what arrives within
// wait_ms" (its own system calls: poll and recv, a terminal read with a
// timer, a Java read with a time-out). It writes no loop, clock or buffer
// handling of its own.
#pragma once

#include <cstddef>
#include <string>

namespace ORLN {

class Connection;

// Where a reply ends.
class ReplyEnd {
  public:
    enum class Kind { Quiet, Bytes, AtLeast, Terminator, AnnouncedLines, FirstReceive };

    // No defined end: over once the line has been quiet for kQuietGapMs
    // (kLongQuietGapMs after a receive of more than kLongBurstBytes).
    static ReplyEnd quiet() { return ReplyEnd(Kind::Quiet); }
    // Exactly `count` bytes.
    static ReplyEnd bytes(size_t count);
    // At least `count` bytes, with whatever the receive that completes them
    // brings; fewer bytes are the reply once the line has been quiet for
    // kQuietGapMs (a short reply is still an answer, a split one is read
    // whole).
    static ReplyEnd atLeast(size_t count);
    // The same, and complete as well once fewer bytes end with a line feed
    // (a short value on a line of its own is answered at once).
    static ReplyEnd atLeastOrLine(size_t count);
    // Complete once `text` has occurred `times` times (an empty text: at the
    // first bytes).
    static ReplyEnd terminator(std::string text, unsigned times = 1);
    // The first line (up to CR LF) holds a decimal count n of the lines that
    // follow; complete with n + 1 line feeds.
    static ReplyEnd announcedLines() { return ReplyEnd(Kind::AnnouncedLines); }
    // Whatever the first receive that brings bytes holds.
    static ReplyEnd firstReceive() { return ReplyEnd(Kind::FirstReceive); }

    // Complete once `text` has occurred `times` times; a reply that has not
    // got there is what came once the line has been quiet for kQuietGapMs
    // (the caller judges it), so a printer that leaves the end out is still
    // answered and garbage is seen as garbage.
    static ReplyEnd terminatorOrQuiet(std::string text, unsigned times = 1);

    // A framed reply: one that begins with `lead` is complete once `text` has
    // occurred `times` times, or ends when the line has been quiet for
    // kLongQuietGapMs (a printer that sends fewer frames; the caller judges
    // what came); one that does not begin with `lead` has no defined end.
    static ReplyEnd framed(char lead, std::string text, unsigned times);

    Kind kind() const { return kind_; }
    // True when the language defines where the reply ends.
    bool defined() const { return kind_ != Kind::Quiet; }
    // The quiet gap that ends the `count` bytes received so far, or 0 when
    // only the defined end (or the deadline) does; `burstGap` is the gap of a
    // reply without an end.
    unsigned quietGap(const char* data, size_t count, unsigned burstGap) const;
    // True when the reply begun with these bytes is incomplete unless its
    // defined end arrives: a reply cut there is no answer.
    bool mustComplete(const char* data, size_t count) const;
    // Whether the `count` bytes at `data` hold the whole reply.
    bool complete(const char* data, size_t count) const;

  private:
    explicit ReplyEnd(Kind kind) : kind_(kind) {}
    Kind kind_;
    size_t bytes_ = 0;
    std::string text_;
    unsigned times_ = 1;
    bool framed_ = false;
    bool optional_ = false;
    bool orLine_ = false;
    char lead_ = 0;
};

constexpr unsigned kQuietGapMs = 100;
constexpr unsigned kLongQuietGapMs = 500;
constexpr size_t kLongBurstBytes = 100;

struct ReplyRead {
    size_t count = 0;       // bytes kept in the buffer
    size_t dropped = 0;     // bytes of the reply beyond the buffer, received and discarded
    bool complete = false;  // the defined end was seen
    bool quiet = false;     // the line went quiet (the end of a reply without one)
    bool closed = false;    // the peer closed, or the input ended
    bool timedOut = false;  // the deadline passed first
};

// Collects one reply into `buffer` (at most `capacity` bytes kept) within
// `timeout_ms`; every quiet gap is at most half of `timeout_ms`. Port failures pass through as
// ExceptionSDK. `who` names the caller in the warning about dropped bytes.
ReplyRead readReply(Connection& connection, char* buffer, size_t capacity, const ReplyEnd& end,
                    unsigned timeout_ms, const char* who);

// Collects a reply without a defined end into `buffer` (at most `capacity`
// bytes kept; the rest of a longer reply is received and dropped) until the
// line has been quiet for kQuietGapMs (kLongQuietGapMs after a receive of more
// than kLongBurstBytes), the peer closes, or `timeout_ms` passes; a negative
// time-out returns at once. Returns the count kept; silence is no failure.
size_t readUntilQuiet(Connection& connection, unsigned char* buffer, size_t capacity,
                      int timeout_ms, const char* who);

struct Drained {
    size_t count = 0;    // bytes discarded
    bool quiet = false;  // the line went quiet (or closed) within the limit
};

// Takes and discards input that is already waiting; with quiet_ms above 0 it
// goes on until the line has been quiet that long (at most half of limit_ms).
// Never longer than limit_ms: input still arriving then is reported as not
// quiet.
Drained drainInput(Connection& connection, unsigned quiet_ms, unsigned limit_ms);

}  // namespace ORLN
