/*
 * Turns reply bytes into status flags and file records without talking to the printer. The two
 * bytes that vexaStatusBytes finds are the input of vexaSetStatusFlags, while a directory listing
 * is read in a single pass that alternates between header lines and the lines of a block. No state
 * is kept between calls.
 */
#include "languages/vexa/VexaReplies.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace ORLN {

namespace {

constexpr size_t kLineBufferSize = 300;  // 299 characters and the terminator
constexpr size_t kNameLineLimit = 20;    // shorter lines name a file
const char kRamHeader[] = "MODULE: RAM\r\n";
const char kFlashHeader[] = "MODULE: FLASH\r\n";
const char kAvailablePrefix[] = "AVAILABLE BYTES IN MODULE: ";

bool lineIs(const char* line, size_t length, const char* text, size_t textLength) {
    return length == textLength && std::memcmp(line, text, textLength) == 0;
}

// The decimal number after the prefix, as "%d" reads it; false when there is none.
bool availableBytes(const char* line, size_t length, int32_t* value) {
    const size_t prefix = sizeof(kAvailablePrefix) - 1;
    if (length < prefix || std::memcmp(line, kAvailablePrefix, prefix) != 0) return false;
    char text[kLineBufferSize];
    // The line points into the reply and has no terminator, so up to 299 bytes are copied and a
    // NUL is added for strtoll.
    size_t n = length < kLineBufferSize - 1 ? length : kLineBufferSize - 1;
    std::memcpy(text, line, n);
    text[n] = '\0';
    const char* from = text + prefix;
    char* end = nullptr;
    errno = 0;
    long long number = std::strtoll(from, &end, 10);
    if (end == from) return false;
    // On overflow strtoll returns the limit nearest to the number, so its sign still tells the
    // direction. A figure of 99999999999 fits a long long but becomes 2147483647 here; a negative
    // one becomes 0.
    if (errno == ERANGE || number > INT32_MAX) number = number < 0 ? 0 : INT32_MAX;
    if (number < 0) number = 0;
    *value = static_cast<int32_t>(number);
    return true;
}

}  // namespace

bool vexaStatusBytes(const std::string& reply, bool network, unsigned char* a, unsigned char* b) {
    const auto at = [&reply](size_t i) { return static_cast<unsigned char>(reply[i]); };
    // The network form carries the bytes in the opposite order: 01 20 00 40 gives A 0x40 and B
    // 0x20. Byte 2 is NUL here and CR in the other form, so no reply matches both.
    if (network && reply.size() >= 4 && at(0) == 0x01 && at(2) == 0x00) {
        *a = at(3);
        *b = at(1);
        return true;
    }
    if (reply.size() >= 3 && at(2) == '\r') {
        *a = at(0);
        *b = at(1);
        return true;
    }
    return false;
}

void vexaSetStatusFlags(unsigned char a, unsigned char b, PrinterStatus* status) {
    // Each bit is tested on its own, so several flags can be set at once: A 0x44 means paper out
    // and paused.
    if (a & 0x40) status->is_paper_out = 1;
    if (a & 0x20) status->is_ribbon_out = 1;
    if (a & 0x08) status->is_printer_busy = 1;
    if (a & 0x04) status->is_paused = 1;
    if (b & 0x20) status->is_head_too_hot = 1;
    if (b & 0x08) status->is_head_opened = 1;
    if (b & 0x04) status->is_cutter_error = 1;
}

bool vexaParseListing(const char* reply, size_t length, FILES_DATA* files) {
    std::memset(files, 0, sizeof(*files));
    if (reply == nullptr) return false;
    bool ramFound = false;
    bool flashFound = false;
    bool ram = true;
    bool header = true;
    size_t start = 0;
    for (size_t i = 0; i < length; ++i) {
        if (reply[i] != '\n') continue;
        const char* line = reply + start;
        // The length includes the LF, which is why the header texts it is compared with end in CR
        // LF.
        size_t lineLength = i + 1 - start;
        start = i + 1;
        if (header) {
            if (lineIs(line, lineLength, kRamHeader, sizeof(kRamHeader) - 1)) ram = true;
            if (lineIs(line, lineLength, kFlashHeader, sizeof(kFlashHeader) - 1)) ram = false;
            header = false;
        } else if (lineLength < kNameLineLimit) {
            // For LOGO.PCX with CR LF the line has 10 bytes and n is 8. As the line is under 20
            // bytes and ends in LF, n is at most 18.
            size_t n = std::strcspn(std::string(line, lineLength).c_str(), "\r\n");
            if (n == 0 || files->count >= kFilesDataMaxNames) continue;
            std::memcpy(files->names[files->count], line, n);
            files->names[files->count][n] = '\0';
            ++files->count;
        } else {
            header = true;
            int32_t value = 0;
            if (availableBytes(line, lineLength, &value)) {
                (ram ? files->firstNumber : files->secondNumber) = value;
                (ram ? ramFound : flashFound) = true;
            }
        }
    }
    return ramFound || flashFound;
}

}  // namespace ORLN
