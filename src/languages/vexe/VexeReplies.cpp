/*
 * Turns raw reply bytes into values without reading past the given length. The status decoder
 * looks at the first two bytes itself, while the memory report and the listing header are read
 * through a Cursor. The two decoders that return a bool write their result only on success. The
 * listing parser has no failure result: it keeps what it can and counts the rest in its report.
 */
#include "languages/vexe/VexeReplies.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace ORLN {

namespace {

// Returns -1 for anything else, since 0 is a valid digit.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A bounded reader over a reply that need not be terminated.
struct Cursor {
    // The readers below move `at` past what they accept. After a failure it stays put, except for
    // leading spaces already skipped.
    const char* at;
    const char* end;

    bool literal(const char* text) {
        size_t n = std::strlen(text);
        if (static_cast<size_t>(end - at) < n || std::memcmp(at, text, n) != 0) return false;
        at += n;
        return true;
    }
    // CR and LF count as space too, so only `end` keeps a number from being found on a later line.
    // The cast is needed because isspace is undefined for a negative char.
    void skipSpace() {
        while (at < end && std::isspace(static_cast<unsigned char>(*at))) ++at;
    }
    // An optionally signed decimal integer.
    bool integer(long long* value) {
        skipSpace();
        const char* p = at;
        bool negative = false;
        if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
        const char* digits = p;
        long long v = 0;
        for (; p < end && *p >= '0' && *p <= '9'; ++p) {
            // Checked before the multiplication: up to this limit v * 10 + 9 still fits, so the
            // next line cannot overflow.
            if (v > (LLONG_MAX - 9) / 10) return false;
            v = v * 10 + (*p - '0');
        }
        if (p == digits) return false;
        *value = negative ? -v : v;
        at = p;
        return true;
    }
    // A decimal number with an optional fraction and exponent; its value is not needed.
    bool decimal() {
        skipSpace();
        const char* p = at;
        if (p < end && (*p == '+' || *p == '-')) ++p;
        const char* start = p;
        while (p < end && *p >= '0' && *p <= '9') ++p;
        if (p < end && *p == '.') ++p;
        while (p < end && *p >= '0' && *p <= '9') ++p;
        // Refuses an empty number and a lone point; "5." and ".5" both pass.
        if (p == start || (p == start + 1 && *start == '.')) return false;
        if (p < end && (*p == 'e' || *p == 'E')) {
            const char* q = p + 1;
            if (q < end && (*q == '+' || *q == '-')) ++q;
            const char* exponent = q;
            while (q < end && *q >= '0' && *q <= '9') ++q;
            // An exponent counts only with a digit after it. For "12e," the reader stops before
            // the "e", and the caller's check for a comma then fails.
            if (q != exponent) p = q;
        }
        at = p;
        return true;
    }
};

}  // namespace

bool vexeParseStatusCode(const char* reply, size_t length, unsigned* code) {
    if (reply == nullptr || length == 0) return false;
    int first = hexDigit(reply[0]);
    if (first < 0) return false;
    // A reply "50" gives 5 * 16 + 0 = 0x50; a reply "7" followed by CR gives 7, the same code as
    // "07".
    int second = length > 1 ? hexDigit(reply[1]) : -1;
    *code = second < 0 ? static_cast<unsigned>(first) : static_cast<unsigned>(first * 16 + second);
    return true;
}

void vexeApplyStatusCode(unsigned code, PrinterStatus* status) {
    switch (code) {
        case 0x00:
            status->is_ready_to_print = 1;
            break;
        case 0x07:
            status->is_paper_out = 1;
            status->is_ribbon_out = 1;
            break;
        case 0x11:
            status->is_head_opened = 1;
            break;
        case 0x12:
            status->is_paused = 1;
            break;
        case 0x50:
            status->is_printer_busy = 1;
            break;
        case 0x81:
            status->is_cutter_error = 1;
            break;
        default:
            status->has_other_error = 1;
            break;
    }
    status->is_paper_near_out = 0;
    status->is_head_too_hot = 0;
    status->is_receive_buffer_full = 0;
}

bool vexeParseFreeMemory(const char* reply, size_t length, unsigned* bytes) {
    if (reply == nullptr) return false;
    Cursor in{reply, reply + length};
    long long first = 0;
    long long freeKilobytes = 0;
    // The terms run left to right, each from where the last one stopped. "UM1,0.5,2048,x" reaches
    // 2048 and yields 2097152 bytes.
    if (!in.literal("UM") || !in.integer(&first) || !in.literal(",") || !in.decimal() ||
        !in.literal(",") || !in.integer(&freeKilobytes))
        return false;
    // The largest value accepted is 4194303 kilobytes; 4194304 * 1024 would wrap to 0 in 32 bits.
    if (freeKilobytes < 0 || freeKilobytes > static_cast<long long>(UINT_MAX / 1024u)) return false;
    *bytes = static_cast<unsigned>(freeKilobytes) * 1024u;
    return true;
}

VexeListingReport vexeParseListing(const char* data, size_t length, FILES_DATA* files) {
    VexeListingReport report;
    if (data == nullptr || files == nullptr) return report;
    const char* end = data + length;
    const char* lineEnd = static_cast<const char*>(std::memchr(data, '\n', length));
    const char* next = lineEnd ? lineEnd + 1 : end;

    Cursor header{data, lineEnd ? lineEnd : end};
    long long announced = 0;
    if (!header.integer(&announced) || announced < 0) announced = 0;
    // The report holds a long, which has 32 bits on some platforms.
    if (announced > LONG_MAX) announced = LONG_MAX;
    report.announced = static_cast<long>(announced);

    unsigned long long entries = 0;  // entry lines met, up to the announced number
    for (const char* line = next;
         line < end && entries < static_cast<unsigned long long>(announced); line = next) {
        lineEnd =
            static_cast<const char*>(std::memchr(line, '\n', static_cast<size_t>(end - line)));
        next = lineEnd ? lineEnd + 1 : end;
        const char* stop = lineEnd ? lineEnd : end;
        const char* comma = static_cast<const char*>(std::memchr(line, ',', stop - line));
        const char* nameEnd = comma ? comma : stop;
        // With a comma present the CR lies behind it, outside the name, so it is trimmed only
        // without one.
        if (!comma && nameEnd > line && nameEnd[-1] == '\r') --nameEnd;
        size_t nameLength = static_cast<size_t>(nameEnd - line);
        // A blank line does not use up the announced number. "3", "A,1", an empty line and "B"
        // give two entries and one missing.
        if (nameLength == 0) continue;
        ++entries;
        // Counted as met before it is dropped, so it is not reported as missing as well. The
        // longest name kept leaves one byte for the terminator.
        if (nameLength >= kFileNameSize || std::memchr(line, '\0', nameLength) != nullptr) {
            ++report.droppedNames;
            continue;
        }
        if (files->count >= kFilesDataMaxNames) {
            ++report.droppedEntries;
            continue;
        }
        std::memcpy(files->names[files->count], line, nameLength);
        files->names[files->count][nameLength] = '\0';
        ++files->count;
    }
    if (entries < static_cast<unsigned long long>(announced))
        report.missingEntries =
            static_cast<unsigned>(std::min<unsigned long long>(announced - entries, UINT_MAX));
    return report;
}

}  // namespace ORLN
