#include "transport/ReplyReader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "log/Log.h"
#include "transport/Connection.h"
#include "util/Clock.h"

namespace ORLN {

namespace {

constexpr size_t kScratchSize = 1024;

// Counts hits that do not overlap, since the search resumes behind each one: "aa" is found twice
// in "aaaa". It stops at `enough`. The text must not be empty, or the position would not advance;
// terminator() ensures that by turning an empty text into another kind.
size_t occurrences(const char* data, size_t count, const std::string& text, unsigned enough) {
    size_t found = 0;
    const char* at = data;
    const char* end = data + count;
    while (found < enough && static_cast<size_t>(end - at) >= text.size()) {
        const char* hit = std::search(at, end, text.begin(), text.end());
        if (hit == end) break;
        ++found;
        at = hit + text.size();
    }
    return found;
}

// For "2\r\nA\r\nB\r\n" the first line gives 2 and the buffer holds 3 line feeds, so the reply is
// complete. Everything is recounted from the start on each call, so a line split between two
// receives does no harm.
bool announcedLinesComplete(const char* data, size_t count) {
    const char* end = data + count;
    static const char kLineEnd[] = "\r\n";
    const char* first = std::search(data, end, kLineEnd, kLineEnd + 2);
    if (first == end) return false;
    // One byte is held back so that the zeroed array stays terminated for strtol; a longer first
    // line is cut to 99 characters.
    char line[100] = {0};
    size_t length = std::min(static_cast<size_t>(first - data), sizeof line - 1);
    std::memcpy(line, data, length);
    // A first line without a leading number reads as 0, and a negative one is raised to 0; either
    // way the first line's own feed is then enough.
    long lines = std::strtol(line, nullptr, 10);
    if (lines < 0) lines = 0;
    long feeds = static_cast<long>(std::count(data, end, '\n'));
    return feeds >= lines + 1;
}

}  // namespace

ReplyEnd ReplyEnd::bytes(size_t count) {
    ReplyEnd end(Kind::Bytes);
    end.bytes_ = count;
    return end;
}

ReplyEnd ReplyEnd::atLeast(size_t count) {
    ReplyEnd end(Kind::AtLeast);
    end.bytes_ = count;
    return end;
}

ReplyEnd ReplyEnd::atLeastOrLine(size_t count) {
    ReplyEnd end = atLeast(count);
    end.orLine_ = true;
    return end;
}

ReplyEnd ReplyEnd::terminator(std::string text, unsigned times) {
    ReplyEnd end(text.empty() ? Kind::FirstReceive : Kind::Terminator);
    end.text_ = std::move(text);
    end.times_ = times < 1 ? 1 : times;
    return end;
}

ReplyEnd ReplyEnd::terminatorOrQuiet(std::string text, unsigned times) {
    ReplyEnd end = terminator(std::move(text), times);
    end.optional_ = true;
    return end;
}

// Builds on terminator(), so the rules for an empty text and for `times` below 1 apply here too;
// the frame flag then changes the quiet gap and mustComplete().
ReplyEnd ReplyEnd::framed(char lead, std::string text, unsigned times) {
    ReplyEnd end = terminator(std::move(text), times);
    end.framed_ = true;
    end.lead_ = lead;
    return end;
}

unsigned ReplyEnd::quietGap(const char* data, size_t count, unsigned burstGap) const {
    if (kind_ == Kind::Quiet) return burstGap;
    if (kind_ == Kind::AtLeast) return count < bytes_ ? kQuietGapMs : 0;
    if (optional_) return kQuietGapMs;
    if (!framed_) return 0;
    return count > 0 && data[0] == lead_ ? kLongQuietGapMs : burstGap;
}

bool ReplyEnd::mustComplete(const char* data, size_t count) const {
    if (kind_ == Kind::Quiet || kind_ == Kind::FirstReceive || kind_ == Kind::AtLeast || optional_)
        return false;
    if (framed_) return count > 0 && data[0] == lead_;
    return true;
}

bool ReplyEnd::complete(const char* data, size_t count) const {
    switch (kind_) {
        case Kind::Quiet:
            return false;
        case Kind::Bytes:
            return count >= bytes_;
        case Kind::AtLeast:
            return count >= bytes_ || (orLine_ && count > 0 && data[count - 1] == '\n');
        case Kind::Terminator:
            return occurrences(data, count, text_, times_) >= times_;
        case Kind::AnnouncedLines:
            return announcedLinesComplete(data, count);
        case Kind::FirstReceive:
            return count > 0;
    }
    return false;
}

ReplyRead readReply(Connection& connection, char* buffer, size_t capacity, const ReplyEnd& end,
                    unsigned timeout_ms, const char* who) {
    ReplyRead result;
    const Deadline deadline(timeout_ms);
    unsigned gap = kQuietGapMs;
    // A wait shorter than two gaps still leaves room to see the line go
    // quiet: the gap is at most half of it.
    const unsigned gapLimit = std::max(1u, timeout_ms / 2);
    unsigned long long lastData = 0;
    char scratch[kScratchSize];
    // The first receive waits the whole time-out: the deadline was set just
    // now, so reading the clock again would give the same.
    bool first = true;

    for (;;) {
        // A reply that did not fit is received to its end and dropped; its end
        // is then the quiet line, whatever end was asked for.
        const bool overflow = result.count >= capacity;
        const unsigned quietGap =
            std::min(gapLimit, overflow ? gap : end.quietGap(buffer, result.count, gap));
        const bool started = result.count + result.dropped > 0;
        unsigned wait = first ? timeout_ms : deadline.remainingMs();
        first = false;
        if (quietGap != 0 && started) {
            unsigned long long quietAt = lastData + quietGap;
            unsigned long long now = monotonicMs();
            unsigned untilQuiet = quietAt > now ? static_cast<unsigned>(quietAt - now) : 0;
            wait = std::min(wait, untilQuiet);
        }
        char* into = overflow ? scratch : buffer + result.count;
        size_t room = overflow ? sizeof scratch : capacity - result.count;
        int n = connection.receive(reinterpret_cast<unsigned char*>(into),
                                   static_cast<int>(std::min(room, static_cast<size_t>(1) << 20)),
                                   static_cast<int>(wait));
        if (n == Connection::kPeerClosed) {
            result.closed = true;
            break;
        }
        if (n > 0) {
            size_t got = std::min(static_cast<size_t>(n), room);
            (overflow ? result.dropped : result.count) += got;
            if (got > kLongBurstBytes) gap = kLongQuietGapMs;
            if (!overflow && end.complete(buffer, result.count)) {
                result.complete = true;
                break;
            }
            lastData = monotonicMs();  // only a reply still to come needs it
            if (deadline.passed()) {
                result.timedOut = true;
                break;
            }
            continue;
        }
        if (quietGap != 0 && started && monotonicMs() >= lastData + quietGap) {
            result.quiet = true;
            break;
        }
        if (deadline.passed()) {
            result.timedOut = true;
            break;
        }
    }
    if (result.dropped != 0) {
        LOGW(who, "reply longer than the buffer, bytes dropped:", result.dropped,
             ", kept:", result.count);
    }
    return result;
}

size_t readUntilQuiet(Connection& connection, unsigned char* buffer, size_t capacity,
                      int timeout_ms, const char* who) {
    if (timeout_ms < 0) return 0;
    return readReply(connection, reinterpret_cast<char*>(buffer), capacity, ReplyEnd::quiet(),
                     static_cast<unsigned>(timeout_ms), who)
        .count;
}

Drained drainInput(Connection& connection, unsigned quiet_ms, unsigned limit_ms) {
    const Deadline deadline(limit_ms);
    // As in a reply, the gap is at most half of the limit.
    if (quiet_ms != 0) quiet_ms = std::min(quiet_ms, std::max(1u, limit_ms / 2));
    unsigned char scratch[kScratchSize];
    Drained drained;
    for (;;) {
        unsigned wait = quiet_ms == 0 ? 0 : std::min(quiet_ms, deadline.remainingMs());
        int n = connection.receive(scratch, sizeof scratch, static_cast<int>(wait));
        if (n <= 0) {
            // Closed, or quiet for the whole gap; a wait the limit cut short
            // proves nothing.
            drained.quiet = n < 0 || wait == quiet_ms;
            break;
        }
        drained.count += static_cast<size_t>(n);
        if (deadline.passed()) break;
    }
    return drained;
}

}  // namespace ORLN
