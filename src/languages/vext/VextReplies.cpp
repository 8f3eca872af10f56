/*
 * Decodes raw reply bytes into status flags, file names and memory sizes, and tests names for
 * known extensions. The parsers keep nothing between calls; results go to the caller's record or
 * pointers. The status and memory decoders check the reply before storing anything, while the file
 * list is taken name by name and what is left out is counted in the returned report.
 */
#include "languages/vext/VextReplies.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace ORLN {

namespace {

constexpr char kSTX = 0x02;
constexpr char kETX = 0x03;
constexpr char kGrave = 0x60;
constexpr char kListEnd = 0x1A;
constexpr size_t kStatusReplyLength = 6;

bool holdsAny(const char* name, const char* const* extensions) {
    if (name == nullptr) return false;
    for (; *extensions; ++extensions)
        if (std::strstr(name, *extensions) != nullptr) return true;
    return false;
}

const char* const kImageExtensions[] = {".BMP", ".PCX", ".GRF", ".PNG", nullptr};
const char* const kFontExtensions[] = {".TTF", ".TTE", ".FNT", ".OTF", nullptr};

// A decimal number as "%d" reads it (leading blanks, a sign), clamped to the
// int range; 0 and false when there is none. `end` is set past it.
bool readNumber(const std::string& text, size_t& at, int& value) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    // c_str() ends in NUL, so strtoll cannot run past the text; a number beyond the long long
    // range comes back as its limit and is then clamped to int.
    const char* start = text.c_str() + at;
    char* end = nullptr;
    long long number = std::strtoll(start, &end, 10);
    if (end == start) return false;
    if (number > INT_MAX) number = INT_MAX;
    if (number < INT_MIN) number = INT_MIN;
    value = static_cast<int>(number);
    at += static_cast<size_t>(end - start);
    return true;
}

bool readLiteral(const std::string& text, size_t& at, const char* literal) {
    // A blank in the pattern stands for any run of white space, as in scanf.
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    size_t n = std::strlen(literal);
    // A text with fewer characters left than the literal compares unequal, and at never exceeds
    // size(), so compare does not throw.
    if (text.compare(at, n, literal) != 0) return false;
    at += n;
    return true;
}

}  // namespace

bool vextParseStatus(const char* reply, size_t length, PrinterStatus* status) {
    if (reply == nullptr || status == nullptr || length != kStatusReplyLength || reply[0] != kSTX ||
        reply[5] != kETX)
        return false;
    // For example, the reply 02 40 48 40 41 03 (hex) sets ready to print, receive buffer full and
    // paper out.
    std::memset(status, 0, sizeof(*status));
    // Each byte is compared with one value after the other: at most one flag
    // comes from each of bytes 1, 3 and 4.
    if (reply[1] == kGrave)
        status->is_paused = 1;
    else if (reply[1] == 'P')
        status->is_printer_busy = 1;
    else if (reply[1] == '@')
        status->is_ready_to_print = 1;
    if (reply[2] == 'H') status->is_receive_buffer_full = 1;
    if (reply[3] == 'H')
        status->is_cutter_error = 1;
    else if (reply[3] == 'A')
        status->is_head_too_hot = 1;
    if (reply[4] == kGrave)
        status->is_head_opened = 1;
    else if (reply[4] == 'H')
        status->is_ribbon_out = 1;
    else if (reply[4] == 'A')
        status->is_paper_out = 1;
    return true;
}

FileListReport vextParseFileList(const char* data, size_t length, FILES_DATA* files) {
    FileListReport report;
    if (data == nullptr || files == nullptr) return report;
    const char* endMark = static_cast<const char*>(std::memchr(data, kListEnd, length));
    if (endMark != nullptr)
        length = static_cast<size_t>(endMark - data);
    else
        report.unterminated = true;
    size_t start = 0;
    for (size_t i = 0; i < length; ++i) {
        if (data[i] != '\r') continue;
        size_t nameLength = i - start;
        const char* name = data + start;
        // Moved on before the checks, so a dropped name is skipped whole and the next starts right
        // after its CR.
        start = i + 1;
        // Tested first: once the table is full, each further name counts here, even one that is
        // too long. count is not reset, so names already in the record take up room.
        if (files->count >= kFilesDataMaxNames) {
            ++report.droppedEntries;
        } else if (nameLength >= kFileNameSize) {
            // A name of exactly kFileNameSize bytes is dropped too, since its ending NUL would not
            // fit.
            ++report.droppedLongNames;
        } else if (std::memchr(name, '\0', nameLength) != nullptr) {
            ++report.droppedNulNames;
        } else {
            std::memcpy(files->names[files->count], name, nameLength);
            files->names[files->count][nameLength] = '\0';
            ++files->count;
        }
    }
    return report;
}

bool vextParseMemory(const char* reply, size_t length, unsigned* flash, unsigned* dram) {
    // The copy stops at length or the first NUL, so the reply need not be terminated; a null reply
    // becomes an empty text and fails below.
    std::string text = reply ? std::string(reply, strnlen(reply, length)) : std::string();
    int dramKb = 0;
    int flashKb = 0;
    size_t at = 0;
    // The first failed read ends the chain, so DRAM must come before FLASH. The CR between them is
    // skipped as white space: DRAM:8192, CR, FLASH:4096 gives 8388608 and 4194304 bytes.
    bool whole = readLiteral(text, at, "DRAM:") && readNumber(text, at, dramKb) &&
                 readLiteral(text, at, "FLASH:") && readNumber(text, at, flashKb);
    if (!whole || dramKb < 0 || flashKb < 0) return false;
    if (flash) *flash = static_cast<unsigned>(flashKb) * 1024u;
    if (dram) *dram = static_cast<unsigned>(dramKb) * 1024u;
    return true;
}

bool checkImageExtVEXZ(const char* name) {
    return holdsAny(name, kImageExtensions);
}

bool checkFontExtVEXZ(const char* name) {
    return holdsAny(name, kFontExtensions);
}

}  // namespace ORLN
