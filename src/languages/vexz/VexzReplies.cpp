/*
 * Turns raw printer replies into the library's structures. The status decoder reads the whole
 * reply with one sscanf pattern and writes to the caller's struct only once enough fields have
 * converted. The listing parser is a state machine fed one byte at a time: outside a line, a
 * marker byte chooses the kind of line that follows; inside, bytes gather in a fixed buffer until
 * a line feed, when the line is read according to its kind. Bad lines do not stop the parse; they
 * are counted in the returned report and logged at the end.
 */
#include "languages/vexz/VexzReplies.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "log/Log.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

namespace {

// The values of the three host status lines, numbered as the printer numbers them.
struct HS_DATA {
    int line1[12];
    int line2[8];
    long line2_9;  // at most 8 digits
    int line2_10;
    int line2_11;
    char line3Text[12];
    int line3Number;
};

}  // namespace

bool vexzParseHostStatus(const std::string& reply, PrinterStatus* status) {
    if (status == nullptr) return false;
    HS_DATA hs;
    // sscanf stops at the first mismatch and leaves the remaining targets unwritten, so they need
    // a defined value beforehand.
    std::memset(&hs, 0, sizeof(hs));
    int* a = hs.line1;
    int* b = hs.line2;
    // The text of line 3 is bounded to its 11-character field.
    // Twelve numbers on line 1 and eleven on line 2.
    constexpr int kStatusFields = 23;
    // The "\r\n" in the pattern is white space to sscanf and matches any run of it, even none,
    // between the framed lines.
    int fields = std::sscanf(
        reply.c_str(),
        "\2%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\3\r\n\2%d,%d,%d,%d,%d,%d,%d,%d,%8ld,%d,%d\3\r\n"
        "\2%11[^,],%d\3\r\n",
        &a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6], &a[7], &a[8], &a[9], &a[10], &a[11], &b[0],
        &b[1], &b[2], &b[3], &b[4], &b[5], &b[6], &b[7], &hs.line2_9, &hs.line2_10, &hs.line2_11,
        hs.line3Text, &hs.line3Number);
    if (fields < kStatusFields) return false;
    status->is_paper_out = a[1];
    status->is_paused = a[2];
    status->is_printer_busy = a[4] != 0 ? 1 : 0;
    status->is_receive_buffer_full = a[5];
    status->is_head_too_hot = (a[11] == 1 || a[10] == 1) ? 1 : 0;
    status->is_head_opened = b[2];
    status->is_ribbon_out = b[3];
    status->is_paper_near_out = 0;
    status->is_cutter_error = 0;
    status->has_other_error = 0;
    return true;
}

namespace {

// The first number a text carries, as "%d" reads it; false when it holds none.
// Values beyond the int range are clamped.
bool leadingNumber(const char* text, int32_t* out) {
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (end == text) return false;
    // Where long has 64 bits, 3000000000 converts without trouble and has to be cut to 2147483647
    // before the cast.
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    *out = static_cast<int32_t>(value);
    return true;
}

// Gives the kind of a line from the number of dash lines met so far in the listing. With no dash
// yet, or from the fourth on, the current kind stays.
Data_Mode kindAfterDashes(unsigned dashes, Data_Mode current) {
    switch (dashes) {
        case 1:
            return DATA_MODE_SKIP;  // heading line
        case 2:
            return DATA_MODE_FIRST_NUMBER;
        case 3:
            return DATA_MODE_SECOND_NUMBER;
        default:
            return current;
    }
}

}  // namespace

ListingReport vexzParseListing(const char* data, size_t length, FILES_DATA* files) {
    ListingReport report;
    if (files == nullptr) return report;
    if (data == nullptr) length = 0;

    unsigned dashes = 0;
    Data_Mode kind = DATA_MODE_SKIP;
    bool collecting = false;
    bool seenText = false;
    bool overlong = false;
    bool firstFound = false;
    bool secondFound = false;
    char line[kListingLineMax + 1];
    size_t used = 0;
    uint32_t stored = 0;

    auto startLine = [&]() {
        collecting = true;
        seenText = false;
        overlong = false;
        used = 0;
    };
    auto finishLine = [&]() {
        // The buffer has one byte more than kListingLineMax, so the terminator fits even when used
        // has reached 999.
        line[used] = '\0';
        if (overlong) {
            ++report.droppedLongLines;
        } else if (kind == DATA_MODE_FIRST_NUMBER) {
            firstFound = leadingNumber(line, &files->firstNumber) || firstFound;
        } else if (kind == DATA_MODE_SECOND_NUMBER) {
            secondFound = leadingNumber(line, &files->secondNumber) || secondFound;
        } else if (kind == DATA_MODE_FILE_ENTRY) {
            // The name runs up to the first space (or the line end).
            size_t nameLength = std::strcspn(line, " \r\n");
            if (nameLength == 0) {
                // an entry without a name: nothing to keep
            } else if (stored >= kFilesDataMaxNames) {
                ++report.droppedEntries;
            } else if (nameLength >= kFileNameSize) {
                ++report.droppedLongNames;
            } else {
                std::memcpy(files->names[stored], line, nameLength);
                files->names[stored][nameLength] = '\0';
                ++stored;
            }
        }
        // Back to waiting for a marker; until one comes, other bytes between lines are passed
        // over.
        collecting = false;
        kind = DATA_MODE_SKIP;
    };

    for (size_t i = 0; i < length; ++i) {
        char c = data[i];
        if (!collecting) {
            if (c == '\x02' || c == '\x03') {
                kind = DATA_MODE_SKIP;
            } else if (c == '*') {
                kind = DATA_MODE_FILE_ENTRY;
                startLine();
            } else {
                // Only a dash that opens a line is counted, since the rest of that line is
                // collected as text. In a listing with the lines "- x", "- 12" and "- 7", the
                // count is 2 at the second, which makes 12 the first number, and 3 at the third,
                // which makes 7 the second.
                if (c == '-') {
                    ++dashes;
                    startLine();
                }
                kind = kindAfterDashes(dashes, kind);
            }
            continue;
        }
        // Without this, "* NAME" would be stored with its leading space and the search for the
        // first space would find an empty name.
        if (!seenText && c == ' ') continue;
        seenText = true;
        // The line feed is stored too, so a kept line holds at most 998 other bytes.
        if (used < kListingLineMax)
            line[used++] = c;
        else
            overlong = true;
        if (c == '\n') finishLine();
    }
    // Still collecting here means that no line feed came, so finishLine() never ran for the last
    // line and nothing of it was kept.
    report.unterminatedLine = collecting;
    report.numbers = firstFound && secondFound;
    files->count = stored;

    if (report.droppedLongLines)
        LOGW("CommandMethordVEXZ::HWCmdExplain lines longer than", kListingLineMax,
             "dropped:", report.droppedLongLines);
    if (report.droppedLongNames)
        LOGW("CommandMethordVEXZ::HWCmdExplain names longer than", kFileNameSize - 1,
             "dropped:", report.droppedLongNames);
    if (report.droppedEntries)
        LOGW("CommandMethordVEXZ::HWCmdExplain more than", kFilesDataMaxNames,
             "entries, ignored:", report.droppedEntries);
    if (report.unterminatedLine)
        LOGW("CommandMethordVEXZ::HWCmdExplain listing ends inside a line, last line ignored");
    return report;
}

}  // namespace ORLN
