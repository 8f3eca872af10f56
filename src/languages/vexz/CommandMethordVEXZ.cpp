/*
 * Turns print requests into command text for a VEXZ printer and interprets what the printer
 * answers. A label is composed over several calls: setLabelSize opens a format with ^XA, the text,
 * barcode, image and shape methods append fields, and print or endFormat closes it with ^XZ.
 * Settings such as setPrintSpeed send a complete format of their own. Queries send a request, wait
 * under an end condition and parse the reply. Images are compressed whole in PrintImage or row by
 * row in CompressingFieldEncoder, and both routes meet in sendImage. Bad input ends in an
 * exception or in a returned error code, depending on the method.
 */
#include "languages/vexz/CommandMethordVEXZ.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "imaging/Binarize.h"
#include "imaging/ImageEncode.h"
#include "languages/CommandText.h"
#include "languages/vexz/VexzFieldData.h"
#include "languages/vexz/VexzReplies.h"
#include "log/Log.h"
#include "util/ExceptionSDK.h"
#include "util/TextUtil.h"

namespace ORLN {

namespace {

// Formats one command on the stack and writes it whole: no string is built
// for it.
void writeFormatted(CommandMethord& generator, const char* templ, ...)
    __attribute__((format(printf, 2, 3)));
// The format attribute on the declaration lets the compiler check arguments against the template,
// which is why callers pass unsigned values through d() to match %d. The text must stay alive
// until writeCommandPieces returns, since the piece only points into it.
void writeFormatted(CommandMethord& generator, const char* templ, ...) {
    va_list args;
    va_start(args, templ);
    FormattedCommand command(FormattedCommand::FromVaList{}, templ, args);
    va_end(args);
    generator.writeCommandPieces({{command.data(), command.size()}});
}

// Any value other than the three listed rotations, including an unknown one, gives 'N', so a bad
// rotation prints upright instead of failing.
char rotationLetter(unsigned rotation) {
    switch (rotation) {
        case ROTATED_90:
            return 'R';
        case ROTATED_180:
            return 'I';
        case ROTATED_270:
            return 'B';
        default:
            return 'N';
    }
}

// The length test must come first: without it a name shorter than the suffix would make name + n -
// s point before the string. For "A.GRF" and ".GRF", n is 5 and s is 4, so the comparison starts
// at index 1. Case matters.
bool endsWith(const char* name, const char* suffix) {
    size_t n = std::strlen(name);
    size_t s = std::strlen(suffix);
    return n >= s && std::memcmp(name + n - s, suffix, s) == 0;
}

// Frees a reply buffer of the shared exchange operations.
struct FreeReply {
    // Reply buffers come from the C heap, so they must be released with free and not delete.
    void operator()(char* p) const { std::free(p); }
};
using Reply = std::unique_ptr<char, FreeReply>;

// Templates of the one-dimensional barcodes, by BARCODETYPE 1..9. Placeholders:
// x, y, module width, ratio, rotation, height, readable line, line above.
const char* const kBarcodeTemplates[] = {
    "^FO%d,%d^BY%d,%.1f^BC%c,%d,%c,%c^FH_^FD",  // Code 128
    "^FO%d,%d^BY%d,%f^B3%c,,%d,%c,%c^FH_^FD",   // Code 39
    "^FO%d,%d^BY%d,%f^BA%c,%d,%c,%c^FH_^FD",    // Code 93
    "^FO%d,%d^BY%d,%f^B8%c,%d,%c,%c^FH_^FD",    // EAN-8
    "^FO%d,%d^BY%d,%f^BE%c,%d,%c,%c^FH_^FD",    // EAN-13
    "^FO%d,%d^BY%d,%f^BK%c,N,%d,%c,%c^FH_^FD",  // Codabar
    "^FO%d,%d^BY%d,%f^B2%c,%d,%c,%c^FH_^FD",    // Interleaved 2 of 5
    "^FO%d,%d^BY%d,%f^BU%c,%d,%c,%c^FH_^FD",    // UPC-A
    "^FO%d,%d^BY%d,%f^B9%c,%d,%c,%c^FH_^FD",    // UPC-E
};

// Shared by the horizontal and the vertical line.
const char kStraightLine[] = "^FO%d,%d^GB%d,%d,%d,B,0^FS";
// The self-check page and the configuration printout are the same page.
const char kConfigurationPage[] = "~WC";
// Requests the tag data the last RFID operation logged.
const char kRfidLog[] = "~HL";

// ETX, the byte that closes a directory listing; HWCmdExplain stops reading there.
const char kListingEnd[] = "\x03";
// A stored format is returned as its own command text, so its closing ^XZ marks the end of the
// reply.
const char kFormatEnd[] = "^XZ";

// The null entry ends the list, and hasListedExtension loops until it meets it. New extensions go
// before it, in upper case with their dot.
const char* const kImageExtensions[] = {".GRF", ".PNG", ".BMP", ".PCX", nullptr};
const char* const kFontExtensions[] = {".TTF", ".TTE", ".FNT", ".OTF", nullptr};

// A null list accepts every name, which getFormatFileName uses because its pattern already selects
// the extension. The comparison starts at the first dot and must match to the end of the name:
// "E:LOGO.GRF" passes for ".GRF", but "E:LOGO.V2.GRF" is compared as ".V2.GRF" and does not.
bool hasListedExtension(const char* name, const char* const* extensions) {
    if (extensions == nullptr) return true;
    const char* dot = std::strchr(name, '.');
    if (dot == nullptr) return false;
    for (; *extensions; ++extensions)
        if (std::strcmp(dot, *extensions) == 0) return true;
    return false;
}

// Letter of a print mode, or 0 for a value the language does not know.
char printModeLetter(int mode) {
    // Returning 0 for an unknown mode leaves the fallback to the callers: setPrintMode logs a
    // warning and uses 'T', while setPrintPara uses 'T' silently.
    switch (mode) {
        case PRINT_MODE_TEAR_OFF:
            return 'T';
        case PRINT_MODE_PEEL_OFF:
            return 'P';
        case PRINT_MODE_REWIND:
            return 'R';
        case PRINT_MODE_CUTTER:
            return 'C';
        default:
            return 0;
    }
}

// The decimal number after the last '=' of a counter reply, or 0.
int printedCount(const char* reply) {
    // This test also guarantees that an '=' exists, so the strrchr below cannot return null.
    if (std::strstr(reply, "PrintPcsNum=") == nullptr) return 0;
    const char* equals = std::strrchr(reply, '=');
    // strtol stops at the first character that is not a digit, so "PrintPcsNum=12\r\n" gives 12,
    // and a reply with nothing after the '=' gives 0.
    long value = std::strtol(equals + 1, nullptr, 10);
    // Where long is wider than int, a plain cast could turn a huge count into an unrelated number,
    // so the value is held at the limits of int.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

// ---- Status ------------------------------------------------------------------

void CommandMethordVEXZ::getPrinterStatus(PrinterStatus* status) {
    if (status == nullptr) {
        LOGE("CommandMethordVEXZ::getPrinterStatus status is NULL");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    // A reply beginning with STX is complete with its third framed line (ETX
    // CR LF); one that does not ends when the line goes quiet, parsed as it is.
    std::string reply =
        writeAndReadDataAfterClear("~HS\r\n", 100, 0, ReplyEnd::framed('\x02', "\x03\r\n", 3));
    // Silence and an unreadable answer are reported apart: no bytes is a communication error,
    // while bytes that do not parse as a host status are invalid data.
    if (reply.empty()) {
        LOGE("CommandMethordVEXZ::getPrinterStatus read nothing");
        throw ExceptionSDK(COMMUNICATION_ERROR, noAnswerSentence("status request"));
    }
    if (!vexzParseHostStatus(reply, status)) {
        LOGE("CommandMethordVEXZ::getPrinterStatus reply is not a host status ",
             byte_2_str(reply.data(), static_cast<int>(std::min<size_t>(reply.size(), 64))));
        throw ExceptionSDK(INVALID_DATA, notAReplySentence("status request"));
    }
}

void CommandMethordVEXZ::getPrinterStatusEX(PrinterStatus* status) {
    if (status == nullptr) {
        LOGE("CommandMethordVEXZ::getPrinterStatusEX status is NULL");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    // The reply is one byte of flags: complete with the receive that brings it.
    int received = 0;
    Reply reply(ReadStringData("~HQES", &received, ReplyEnd::atLeast(1)));
    // Clears the fields this reply says nothing about, so the caller never sees values left from
    // an earlier query.
    std::memset(status, 0, sizeof(*status));
    unsigned char b = static_cast<unsigned char>(reply.get()[0]);
    // Ready requires the whole byte to be zero, not just the four named bits. 0x05 sets head too
    // hot and other error; 0x08 sets only paper near out, so the printer is then not reported
    // ready; 0x10 sets no field at all.
    if (b == 0) status->is_ready_to_print = 1;
    if (b & 0x01) status->is_head_too_hot = 1;
    if (b & 0x02) status->is_head_opened = 1;
    if (b & 0x04) status->has_other_error = 1;
    if (b & 0x08) status->is_paper_near_out = 1;
}

// ---- Stored files and printer information --------------------------------------

bool CommandMethordVEXZ::HWCmdExplain(const char* pattern, FILES_DATA* files) {
    // Zeroed before the request so that a missing reply leaves count at 0; listNames depends on
    // this because it does not look at the result.
    std::memset(files, 0, sizeof(*files));
    std::string command = command_format("^XA^HW%s^XZ\r\n", text(pattern));
    // The terminator is handed over as a writable array, so the constant is copied, its closing
    // null included.
    char terminator[sizeof(kListingEnd)];
    std::memcpy(terminator, kListingEnd, sizeof(kListingEnd));
    unsigned received = 0;
    Reply reply(ReadStringToString(&command[0], &received, terminator));
    if (reply == nullptr || received == 0) return false;
    // The result tells only whether the memory figures were found. Names may have been filled in
    // even when it is false.
    return vexzParseListing(reply.get(), received, files).numbers;
}

// Asks for a listing, keeps the names whose extension is listed and packs them at the front of the
// caller's array. With names null it only counts, so a caller can size the array with a first
// call. No capacity is passed: a non-null array must have room for every match.
CommandErrorCode CommandMethordVEXZ::listNames(const char* pattern, const char* const* extensions,
                                               tagFileNameANSII* names, unsigned* count,
                                               unsigned* bytes) {
    // The nothrow form turns a failed allocation into the SDK's own exception in place of
    // std::bad_alloc.
    std::unique_ptr<FILES_DATA> files(new (std::nothrow) FILES_DATA);
    if (!files) throw ExceptionSDK(MEMORY_OPERATE_ERROR);
    // The result is ignored on purpose of the contract: a printer that does not answer yields zero
    // names and COMMAND_SUCCESS, the same as an empty memory.
    HWCmdExplain(pattern, files.get());
    unsigned matched = 0;
    // The second bound keeps the loop inside the names array even if count is larger than what the
    // structure can hold.
    for (uint32_t i = 0; i < files->count && i < kFilesDataMaxNames; ++i) {
        const char* name = files->names[i];
        if (!hasListedExtension(name, extensions)) continue;
        if (names != nullptr) std::memcpy(names[matched].fileName, name, kFileNameSize);
        ++matched;
    }
    if (count) *count = matched;
    // The size is in bytes of the fixed-width entries, so three matches give 3 * kFileNameSize,
    // whatever the lengths of the names.
    if (bytes) *bytes = matched * kFileNameSize;
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::getFormatFileName(tagFileNameANSII* names, unsigned* count,
                                                       unsigned* bytes) {
    return listNames("*:*.VXZ", nullptr, names, count, bytes);
}

CommandErrorCode CommandMethordVEXZ::getImageFileName(tagFileNameANSII* names, unsigned* count,
                                                      unsigned* bytes) {
    // The pattern asks for every file on every drive, and the selection by extension happens here,
    // since one pattern cannot name four extensions.
    return listNames("*:*.*", kImageExtensions, names, count, bytes);
}

CommandErrorCode CommandMethordVEXZ::getFontFileName(tagFileNameANSII* names, unsigned* count,
                                                     unsigned* bytes) {
    return listNames("*:*.*", kFontExtensions, names, count, bytes);
}

CommandErrorCode CommandMethordVEXZ::getFormatFileContent(char* name, char* buffer,
                                                          unsigned* length, unsigned* total) {
    // The name is placed in the command as it stands, so it is checked before the command is
    // built.
    vexzRefuseUnsafeName("CommandMethordVEXZ::getFormatFileContent", "name", name);
    std::string command = command_format("^XA^HF%s^XZ\r\n", text(name));
    char terminator[sizeof(kFormatEnd)];
    std::memcpy(terminator, kFormatEnd, sizeof(kFormatEnd));
    unsigned received = 0;
    Reply reply(ReadStringToString(&command[0], &received, terminator));
    // A null reply counts as an empty one, and the method still succeeds with both lengths set to
    // 0. Callers must look at length to learn whether anything came.
    if (reply == nullptr) received = 0;
    // The reply never exceeds the shared reply buffer, which is what the
    // caller's buffer holds.
    if (received > static_cast<unsigned>(kReplyBufferSize)) received = kReplyBufferSize;
    // Copies by count and adds no terminator, so the caller must use length and not treat the
    // buffer as a C string.
    if (buffer && received) std::memcpy(buffer, reply.get(), received);
    if (length) *length = received;
    if (total) *total = received;
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::getRemainingMemory(unsigned* first, unsigned* second) {
    std::unique_ptr<FILES_DATA> files(new (std::nothrow) FILES_DATA);
    if (!files) throw ExceptionSDK(MEMORY_OPERATE_ERROR);
    // Only the memory figures of the listing are needed, so the pattern names a single font and
    // keeps the reply short.
    if (!HWCmdExplain("*:A.FNT", files.get())) {
        LOGE("CommandMethordVEXZ::getRemainingMemory listing carries no memory figures");
        throw ExceptionSDK(INVALID_DATA);
    }
    // The figures are handed over crosswise: with firstNumber 100 and secondNumber 200, first
    // receives 200 and second receives 100. Keep that order when changing either side.
    if (first) *first = static_cast<unsigned>(files->secondNumber);
    if (second) *second = static_cast<unsigned>(files->firstNumber);
    return COMMAND_SUCCESS;
}

// Common path of the name, firmware and serial number queries. The caller's text says which query
// failed in the log, and size limits the copy, so buffer must hold at least the size its public
// method passes.
char* CommandMethordVEXZ::readInformation(const char* request, const char* failure, char* buffer,
                                          unsigned size) {
    std::string reply = writeAndReadDataAfterClear(request, 100, 0);
    if (reply.empty()) {
        LOGE(failure);
        throw ExceptionSDK(COMMUNICATION_ERROR);
    }
    return copy_reply_text(buffer, size, reply.data(), reply.size());
}

char* CommandMethordVEXZ::getPrinterName(char* buffer) {
    return readInformation(kPrinterNameRequest, "CommandMethordVEXZ::getPrinterName read nothing",
                           buffer, kPrinterNameSize);
}

char* CommandMethordVEXZ::getFirmwareVersion(char* buffer) {
    return readInformation(kFirmwareVersionRequest,
                           "CommandMethordVEXZ::getFirmwareVersion read nothing", buffer,
                           kVersionTextSize);
}

char* CommandMethordVEXZ::getSerialNumber(char* buffer) {
    return readInformation(kSerialNumberRequest, "CommandMethordVEXZ::getSerialNumber read nothing",
                           buffer, kVersionTextSize);
}

int CommandMethordVEXZ::getPrintPcsNum(bool noRequest) {
    constexpr size_t kCounterReply = 100;
    static const char kRequest[] = "~wn25@printpcs,r";
    // One byte more than the capacity given to the exchange, leaving room for the terminator that
    // strstr and printedCount need.
    char reply[kCounterReply + 1];
    // The request and both reads form one exchange.
    std::lock_guard<std::recursive_mutex> hold(exchangeLock());
    ReplyOptions options;
    options.end = ReplyEnd::firstReceive();
    options.capacity = kCounterReply;
    // With noRequest set nothing is sent, and the method goes straight to the listening read below
    // with the default settle time.
    if (!noRequest) {
        options.settleMs = 150;
        // The terminating null of the request is not part of the command, hence the - 1.
        size_t received = exchange(kRequest, sizeof kRequest - 1, reply, options);
        // The first receive may hold something other than the counter. In that case the code falls
        // through to one more read, with a longer settle time of 200.
        if (received > 0 && std::strstr(reply, "PrintPcsNum=") != nullptr)
            return printedCount(reply);
        options.settleMs = 200;
    }
    // The second read sends nothing and waits for an answer that may already be on its way, so
    // pending input must not be drained first.
    options.drain = false;
    // Silence returns 0, which a caller cannot tell from a counter that stands at zero.
    if (exchange(nullptr, 0, reply, options) == 0) return 0;
    return printedCount(reply);
}

// ---- Control ---------------------------------------------------------------------

CommandErrorCode CommandMethordVEXZ::print(unsigned count, unsigned copies) {
    // Ends the label that setLabelSize opened: the quantity must come before the closing ^XZ to
    // apply to it. print(5, 2) writes "^PQ5,,2^XZ"; the empty field between the two numbers leaves
    // that parameter at the printer's default.
    writeFormatted(*this, "^PQ%d,,%d^XZ\r\n", d(count), d(copies));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::feedLabel() {
    // Commands with a tilde act at once and need no ^XA and ^XZ around them. The same holds for
    // the other control commands here that start with '~'.
    writeCommand("~PH");
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::cut() {
    // A caret command is valid only inside a format, so this one brings its own ^XA and ^XZ.
    writeCommand("^XA^CN1^XZ\r\n");
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::calibrate() {
    writeCommand("~JC");
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::reboot() {
    writeCommand("~JR");
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::printSelfCheckingPage() {
    writeCommand(kConfigurationPage);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::printConfiguration() {
    writeCommand(kConfigurationPage);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::ContinuePrint() {
    writeCommand("~PS");
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::StopPrint() {
    writeCommand("~PP");
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::CancelAll() {
    writeCommand("~JA");
    return COMMAND_SUCCESS;
}

// ---- Settings and storage ----------------------------------------------------------

CommandErrorCode CommandMethordVEXZ::restoreDefaults() {
    writeCommand("^XA^JUF^XZ\r\n");
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::deleteFile(char* name) {
    // Checked before writing, because the name goes into a delete command and a wildcard or
    // command character in it would change what the command does.
    vexzRefuseUnsafeName("CommandMethordVEXZ::deleteFile", "name", name);
    writeFormatted(*this, "^XA^ID%s^XZ\r\n", text(name));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::formatFlash() {
    writeCommand("^XA^JBE^XZ\r\n");
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::setClock(CLOCK clock) {
    // The printer expects month, day, year and then the time, so the order of the arguments is
    // fixed by the command. The values are sent as given, without a range check.
    writeFormatted(*this, "^XA^ST%d,%d,%d,%d,%d,%d^XZ\r\n", clock.month, clock.day, clock.year,
                   clock.hour, clock.minute, clock.second);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::setPrintSpeed(unsigned speed) {
    writeFormatted(*this, "^XA^PR%d^XZ\r\n", d(speed));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::setDensity(unsigned density) {
    // Only the upper limit needs a test, since density is unsigned. A larger value is lowered to
    // kMaxDensity without an error.
    writeFormatted(*this, "~SD%d\r\n", d(density > kMaxDensity ? kMaxDensity : density));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::setPaperMode(PaperMode paperMode) {
    // Read as a plain integer so that a value outside the enumeration reaches the default case.
    int mode = raw_value(paperMode);
    char letter;
    switch (mode) {
        case PAPER_MODE_GAP:
            letter = 'W';
            break;
        case PAPER_MODE_CONTINUOUS:
            letter = 'N';
            break;
        case PAPER_MODE_BLACK_MARK:
            letter = 'M';
            break;
        default:
            // An unknown mode is not an error: the printer is set to 'W', the letter for gap
            // paper, and a warning is logged.
            LOGW("VEXZ setPaperMode ", mode, " not support, use default value ", "W");
            letter = 'W';
            break;
    }
    writeFormatted(*this, "^XA^JSA^MN%c^XZ\r\n", letter);
    return COMMAND_SUCCESS;
}

// The sign is always written, followed by three digits: 5 becomes "~TA+005" and -5 becomes
// "~TA-005", because the width of four in %04d includes the minus. The width is a minimum, so 1000
// would take four digits and the sign.
CommandErrorCode CommandMethordVEXZ::setTearOffset(int offset) {
    // A negative offset carries its minus sign inside the four positions.
    writeCommand(offset < 0 ? command_format("~TA%04d", offset)
                            : command_format("~TA+%03d", offset));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::setPrintPara(PrintMode printMode, PrintMethod printMethod) {
    char modeLetter = printModeLetter(raw_value(printMode));
    int method = raw_value(printMethod);
    // Opens a format that is still unfinished after this write, so both branches below have to end
    // with ^XZ. A branch without it would leave the printer collecting later commands into the
    // same format.
    writeFormatted(*this, "^XA^MM%c", modeLetter ? modeLetter : 'T');
    if (method == PRINT_METHOD_DIRECT_THERMAL || method == PRINT_METHOD_THERMAL_TRANSFER) {
        writeFormatted(*this, "^MT%c^XZ\r\n", method == PRINT_METHOD_THERMAL_TRANSFER ? 'T' : 'D');
    } else {
        // No method given (a mode-only change): close the format and leave the
        // printer's method as it is.
        writeCommand("^XZ\r\n");
    }
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::setPrintMode(PrintMode printMode) {
    int mode = raw_value(printMode);
    char letter = printModeLetter(mode);
    if (letter == 0) {
        LOGW("VEXZ setPrintMode print_mode not support ", mode, " use default value ", "T");
        letter = 'T';
    }
    writeFormatted(*this, "^XA^MM%c^XZ\r\n", letter);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::setPrintMethod(PrintMethod method) {
    // Here any value other than thermal transfer selects direct thermal, unlike setPrintPara,
    // which leaves the method alone when the value is neither.
    writeFormatted(*this, "^XA^MT%c^XZ\r\n",
                   raw_value(method) == PRINT_METHOD_THERMAL_TRANSFER ? 'T' : 'D');
    return COMMAND_SUCCESS;
}

// The horizontal sign is turned round, so an offset of 20 is sent as ^LS-20, while the vertical
// one goes out unchanged. The negation is done in unsigned arithmetic because negating INT_MIN as
// a signed int is undefined; this way it stays INT_MIN.
CommandErrorCode CommandMethordVEXZ::setLabelOffset(int horizontal, int vertical) {
    // The printer shifts the label left for a positive value.
    int shift = static_cast<int>(0u - static_cast<unsigned>(horizontal));
    writeFormatted(*this, "^XA^LS%d^LT%d^XZ\r\n", shift, vertical);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::setPrintDirection(PrintDirection direction) {
    // Only the inverted value gives 'I'; anything else, unknown values included, prints in the
    // normal direction.
    writeFormatted(*this, "^XA^PO%c^XZ\r\n",
                   raw_value(direction) == PRINT_DIRECTION_INVERTED ? 'I' : 'N');
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::setReference(unsigned x, unsigned y) {
    writeFormatted(*this, "^XA^LH%d,%d^XZ\r\n", d(x), d(y));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::StartingCounter(bool start) {
    // Both settings send the s command, and the flag only decides whether ",a" is added. Passing
    // false therefore does not end counting; StopCounting sends a separate command for that.
    writeCommand(start ? "~wn25@printpcs,s,a" : "~wn25@printpcs,s");
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::StopCounting() {
    writeCommand("~wn25@printpcs,t");
    return COMMAND_SUCCESS;
}

// ---- Downloads and stored formats --------------------------------------------------

CommandErrorCode CommandMethordVEXZ::downloadFormat(unsigned char* data, unsigned length, char*) {
    // A null pointer is accepted when length is 0, and then an empty command is written.
    if (data == nullptr && length > 0) {
        LOGE("CommandMethordVEXZ::downloadFormat data is NULL");
        return COMMAND_INVALID_VALUE;
    }
    // The bytes are sent as they are, so they must already contain the complete storing commands
    // with the format's name. The unnamed last parameter is not used.
    writeCommand(std::string(reinterpret_cast<const char*>(data), data ? length : 0));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::printStoredFormat(char* name, tagFormatKeyValueANSII* fields,
                                                       unsigned count) {
    if (fields == nullptr && count > 0) {
        LOGE("CommandMethordVEXZ::printStoredFormat fields is NULL");
        return COMMAND_INVALID_VALUE;
    }
    vexzRefuseUnsafeName("CommandMethordVEXZ::printStoredFormat", "name", name);
    // Every value is checked before the first byte is written. A refusal halfway through would
    // leave the printer with an open format that has only some of its fields. Values are refused
    // and not escaped because the fields below are sent without ^FH.
    for (unsigned i = 0; i < count; ++i)
        vexzRefuseUnescapedData("CommandMethordVEXZ::printStoredFormat", "value", fields[i].value,
                                strnlen(fields[i].value, kFormatValueSize));
    int written = 0;
    std::string recall = command_format("^XA^XF%s^FS", text(name));
    // Opens the format and recalls the stored one into it, with no ^XZ at the end. The label
    // prints only when print or endFormat closes it.
    writeString(recall.data(), recall.size(), &written);
    for (unsigned i = 0; i < count; ++i) {
        // Fields are matched by position, starting at 0: the values "A" and "B" are sent as
        // ^FN0^FDA^FS^FN1^FDB^FS. The order of the array must therefore follow the field numbers
        // of the stored format.
        std::string number = command_format("^FN%d^FD", d(i));
        writeString(number.data(), number.size(), &written);
        // A value may fill its whole field without a terminator.
        const char* value = fields[i].value;
        writeString(value, strnlen(value, kFormatValueSize), &written);
        writeString("^FS", 3, &written);
    }
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::downloadTTF(unsigned char* data, unsigned length, char* name) {
    if (data == nullptr || length == 0) {
        LOGE("CommandMethordVEXZ::downloadTTF font data is empty");
        return COMMAND_INVALID_VALUE;
    }
    // One drive letter and a terminating null, so it can be formatted with %s below.
    char drive[2] = {0};
    // As long as the whole name with its terminator, so the part SplitPath extracts from it always
    // fits. A null name still gets one byte for an empty string.
    std::vector<char> base(name ? std::strlen(name) + 1 : 1, '\0');
    if (SplitPath(name, drive, base.data()) != 0) {
        LOGE("CommandMethordVEXZ::downloadTTF name invalid ", text(name));
        return COMMAND_INVALID_VALUE;
    }
    // Fonts may be stored only on drives R and E. The test is for upper case, so a lower-case
    // letter is refused unless SplitPath has raised it.
    if (drive[0] != 'R' && drive[0] != 'E') {
        LOGE("CommandMethordVEXZ::downloadTTF drive should be R or E ", text(name));
        return COMMAND_INVALID_VALUE;
    }
    if (!CheckStoredName(base.data())) {
        LOGE("CommandMethordVEXZ::downloadTTF stored name invalid ", base.data());
        return COMMAND_INVALID_VALUE;
    }
    // The header announces length bytes, and the printer takes exactly that many as font data, so
    // the number and the appended data must agree.
    std::string command = command_format(kStoreFontHeader, drive, base.data(), d(length));
    // Appended by count, since font data contains zero bytes that would end a C string.
    command.append(reinterpret_cast<const char*>(data), length);
    writeCommand(std::move(command));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::downloadBMP(unsigned char* data, unsigned length, char* name) {
    if (data == nullptr && length > 0) {
        LOGE("CommandMethordVEXZ::downloadBMP data is NULL");
        return COMMAND_INVALID_VALUE;
    }
    vexzRefuseUnsafeName("CommandMethordVEXZ::downloadBMP", "name", name);
    // The two B parameters announce binary data and a bitmap file. As with fonts, the number must
    // equal the bytes that follow, or the printer would read later commands as image data.
    std::string command = command_format("~DY%s,B,B,%d,,", text(name), d(length));
    if (data) command.append(reinterpret_cast<const char*>(data), length);
    int written = writeCommand(std::move(command));
    LOGD("downloadBMP real write ", written);
    return COMMAND_SUCCESS;
}

std::unique_ptr<char[]> CommandMethordVEXZ::compressionBuffer(uint64_t total,
                                                              uint64_t bytesPerRow) {
    // Worst case: every digit written alone and CR LF after each row.
    uint64_t rows = total / bytesPerRow;
    // Two hexadecimal digits per byte plus two for the line end. For 100 bytes per row and a total
    // of 5000 there are 50 rows, so the worst case is 50 * 202 = 10100 characters, and 10101 are
    // allocated. bytesPerRow must not be zero, because it is the divisor above.
    uint64_t worst = rows * (2ull * bytesPerRow + 2ull);
    // Keeps the compressed length within a signed 32-bit number. The sum is done in 64 bits so
    // that it cannot wrap before this test.
    if (worst > static_cast<uint64_t>(INT32_MAX)) {
        LOGE("CommandMethordVEXZ image too large, total ", total);
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    std::unique_ptr<char[]> data(new (std::nothrow) char[static_cast<size_t>(worst) + 1]);
    if (!data) {
        LOGE("CommandMethordVEXZ no memory for image of ", total, " bytes");
        throw ExceptionSDK(MEMORY_OPERATE_ERROR);
    }
    return data;
}

CommandMethordVEXZ::CompressedRows CommandMethordVEXZ::compressRows(const unsigned char* bits,
                                                                    unsigned total,
                                                                    unsigned bytesPerRow) {
    // Also protects compressionBuffer, which divides by bytesPerRow.
    if (bits == nullptr || total == 0 || bytesPerRow == 0) {
        LOGE("CommandMethordVEXZ image data invalid, total ", total, " bytes per row ",
             bytesPerRow);
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    CompressedRows out;
    // The buffer is sized for the worst case before compression starts, so the compressor needs no
    // growth. Ownership passes to the caller with the returned structure.
    out.data = compressionBuffer(total, bytesPerRow);
    uint32_t length = 0;
    // Any result but 0 means failure; the buffer is then freed as the exception leaves the method.
    if (GRFDataCompress(bits, total, bytesPerRow, out.data.get(), &length) != 0) {
        LOGE("CommandMethordVEXZ image compression failed, total ", total);
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    out.length = length;
    return out;
}

CommandErrorCode CommandMethordVEXZ::downloadGRF(const char* name, unsigned total,
                                                 unsigned bytesPerRow, unsigned char* bits) {
    LOGD("CommandMethordVEXZ::downloadGRF name_for_stored:", text(name), ", image_len:", total,
         ", width:", bytesPerRow);
    // Comes before the compression so that a refused name costs no work and nothing is sent.
    vexzRefuseUnsafeName("CommandMethordVEXZ::downloadGRF", "name", name);
    CompressedRows data = compressRows(bits, total, bytesPerRow);
    LOGI("CommandMethordVEXZ::downloadGRF TotalSize:", total, ", DataSize:", data.length);
    // The total is the size of the uncompressed bitmap, not of the text that follows. An image of
    // 64 rows with 8 bytes each is announced as 512,8, however short its compressed form is.
    std::string command = command_format("~DG%s,%d,%d,", text(name), d(total), d(bytesPerRow));
    // Header and data go out as two pieces of one write, which spares a joined copy of a large
    // image. Their order matters, since the data is read as part of the header's command.
    int written =
        writeCommandPieces({{command.data(), command.size()}, {data.data.get(), data.length}});
    LOGD("CommandMethordVEXZ::downloadGRF write len ", written);
    return COMMAND_SUCCESS;
}

// ---- Label composition ---------------------------------------------------------------

CommandErrorCode CommandMethordVEXZ::setLabelSize(unsigned width, unsigned height) {
    // The format stays open so that the following field methods add to this label. Calling this
    // again before print or endFormat would put a second ^XA inside it.
    writeFormatted(*this, "^XA^PW%d^LL%d", d(width), d(height));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::printText(unsigned x, unsigned y, char* font, char* value,
                                               unsigned, ROTATED rotation, unsigned height,
                                               unsigned width, unsigned reverse) {
    // The font name is not field data and cannot be escaped with ^FH, so it is checked where the
    // text value is escaped.
    vexzRefuseUnsafeName("CommandMethordVEXZ::printText", "font name", font);
    // Only the lowest bit of reverse counts: 1 and 3 add ^FR, 2 does not. Height comes before
    // width in the command, as in the parameters. ^FH_ must precede ^FD, because it makes the
    // printer decode the underscore escapes in the value.
    writeFormatted(*this,
                   (reverse & 1u) ? "^A@%c,%d,%d,%s^FO%d,%d^FH_^FR^FD%s^FS"
                                  : "^A@%c,%d,%d,%s^FO%d,%d^FH_^FD%s^FS",
                   rotationLetter(rotation), d(height), d(width), text(font), d(x), d(y),
                   vexzEscapeFieldData(value).c_str());
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::printBarcode1D(unsigned x, unsigned y, unsigned type,
                                                    unsigned rotation, unsigned char* content,
                                                    unsigned, unsigned height, unsigned hri,
                                                    unsigned narrow, unsigned wide) {
    // The type indexes the template table as type - 1, so this range test is also what keeps the
    // access inside its nine entries.
    if (type < BARCODE_CODE128 || type > BARCODE_UPCE) {
        LOGE("CommandMethordVEXZ::printBarcode1D barcode type not support ", type);
        throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
    }
    // A module width outside 1 to 10 becomes 2, and the ratio is taken from the corrected width.
    // Narrow 2 and wide 5 give 2.5; narrow 0 and wide 5 also give 5 / 2 = 2.5, so there is no
    // division by zero.
    unsigned module = (narrow >= 1 && narrow <= 10) ? narrow : 2;
    double ratio = static_cast<double>(wide) / static_cast<double>(module);
    // The templates share one argument list, so a new one must use the same eight placeholders in
    // the same order. For the readable line, hri 0 gives N,N, hri 4 gives Y,Y with the text above,
    // and any other value gives Y,N.
    std::string command = command_format(kBarcodeTemplates[type - 1], d(x), d(y), d(module), ratio,
                                         rotationLetter(rotation), d(height), hri != 0 ? 'Y' : 'N',
                                         hri == 4 ? 'Y' : 'N');
    command += vexzEscapeFieldData(reinterpret_cast<const char*>(content));
    command += "^FS";
    writeCommand(std::move(command));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::printStoredImage(unsigned x, unsigned y, const char* name) {
    vexzRefuseUnsafeName("CommandMethordVEXZ::printStoredImage", "name", name);
    const char* stored = text(name);
    // Graphics stored as .GRF are recalled with ^XG, which takes the two magnification factors,
    // here 1,1. Other names use ^IM, which has none. The test is case sensitive, so "E:LOGO.grf"
    // takes the second path.
    writeCommand(endsWith(stored, ".GRF")
                     ? command_format("^FO%d,%d^XG%s,1,1^FS", d(x), d(y), stored)
                     : command_format("^FO%d,%d^IM%s^FS", d(x), d(y), stored));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::PrintImage(unsigned x, unsigned y, unsigned bytesPerRow,
                                                unsigned rows, char* bits) {
    // Multiplied in 64 bits because the product can exceed 32: 70000 bytes by 70000 rows is
    // 4,900,000,000, which would wrap to 605,032,704 and pass the size test below.
    uint64_t total64 = static_cast<uint64_t>(bytesPerRow) * rows;
    if (total64 > static_cast<uint64_t>(INT32_MAX)) {
        LOGE("CommandMethordVEXZ::PrintImage image too large ", bytesPerRow, rows);
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    unsigned total = static_cast<unsigned>(total64);
    CompressedRows data = compressRows(reinterpret_cast<unsigned char*>(bits), total, bytesPerRow);
    // The compressed buffer belongs to data and is only borrowed by sendImage, which finishes
    // writing before data is destroyed.
    sendImage(x, y, total, bytesPerRow, data.data.get(), data.length);
    return COMMAND_SUCCESS;
}

void CommandMethordVEXZ::sendImage(unsigned x, unsigned y, unsigned total, unsigned bytesPerRow,
                                   const char* data, size_t length) {
    LOGI("CommandMethordVEXZ::PrintImage TotalSize:", total, ", DataSize:", length);
    // Both byte counts are the uncompressed total, although length characters are sent. With 8
    // bytes per row and 64 rows this gives ^GFA,512,512,8, and then the data. The ^FS piece must
    // follow the data to close the field.
    std::string command =
        command_format("^FO%d,%d^GFA,%d,%d,%d,", d(x), d(y), d(total), d(total), d(bytesPerRow));
    writeCommandPieces({{command.data(), command.size()}, {data, length}, {"^FS", 3}});
}

// Compresses each row as it is decoded: the compressed text alone is kept,
// and it is the text PrintImage writes for the same rows.
class CommandMethordVEXZ::CompressingFieldEncoder : public ImageFieldEncoder {
  public:
    // The typed reference is kept beside the base class because sendImage and compressionBuffer
    // belong to CommandMethordVEXZ. The generator must outlive the encoder.
    explicit CompressingFieldEncoder(CommandMethordVEXZ& generator)
        : ImageFieldEncoder(generator), vexz_(generator) {}

    // First step of the sequence begin, one row call per row from top to bottom, then place. It
    // fixes the size and allocates the buffer, which the later steps rely on.
    void begin(int width, int height) override {
        // Must run first, since the row width and the row count used below come from it.
        takeSize(width, height);
        const uint64_t total = static_cast<uint64_t>(bytesPerRow_) * rows_;
        if (total > static_cast<uint64_t>(INT32_MAX)) {
            LOGE("CommandMethordVEXZ::PrintImage image too large ", bytesPerRow_, rows_);
            throw ExceptionSDK(INVALID_PARAMETER);
        }
        total_ = static_cast<unsigned>(total);
        data_ = compressionBuffer(total, bytesPerRow_);
        // The compressor writes straight into the buffer of data_, so that buffer may not be
        // replaced while rows are coming in.
        compressor_ = std::make_unique<GRFRowCompressor>(data_.get(), bytesPerRow_);
    }
    // Needs the compressor that begin creates, and does not test for it, as this runs once per
    // row.
    void row(const uint8_t* bits) override { compressor_->row(bits); }
    CommandErrorCode place(unsigned x, unsigned y) override {
        // Without begin there is no image to place, so the call is refused.
        if (!compressor_) throw ExceptionSDK(INVALID_PARAMETER);
        // finish ends the compression and gives the number of characters written, which is known
        // only after the last row. Hence the position is asked for here and not in begin.
        vexz_.sendImage(x, y, total_, static_cast<unsigned>(bytesPerRow_), data_.get(),
                        compressor_->finish());
        return COMMAND_SUCCESS;
    }

  private:
    CommandMethordVEXZ& vexz_;
    unsigned total_ = 0;
    // Declared before compressor_, so it is destroyed after it, and the compressor never outlives
    // the buffer it writes to.
    std::unique_ptr<char[]> data_;
    std::unique_ptr<GRFRowCompressor> compressor_;
};

std::unique_ptr<ImageFieldEncoder> CommandMethordVEXZ::imageFieldEncoder() {
    // The caller owns the encoder, which holds a reference to this object and must be gone before
    // it.
    return std::make_unique<CompressingFieldEncoder>(*this);
}

CommandErrorCode CommandMethordVEXZ::PrintRectangle(unsigned x, unsigned y, unsigned width,
                                                    unsigned height, unsigned thickness) {
    // The field origin is the upper left corner, and thickness is the width of the border. A
    // thickness that reaches the shorter side fills the box.
    writeFormatted(*this, "^FO%d,%d^GB%d,%d,%d^FS", d(x), d(y), d(width), d(height), d(thickness));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::PrintEllipse(unsigned x, unsigned y, unsigned width,
                                                  unsigned height, unsigned thickness) {
    writeFormatted(*this, "^FO%d,%d^GE%d,%d,%d,B^FS", d(x), d(y), d(width), d(height),
                   d(thickness));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::PrintLine(unsigned x1, unsigned y1, unsigned x2, unsigned y2,
                                               unsigned thickness) {
    // The left point has the smaller x; with equal x the second point is the left one.
    bool firstIsLeft = x1 < x2;
    // Sorting the points by x makes the result independent of the order in which the caller gives
    // them, and keeps the unsigned subtraction for dx from wrapping.
    unsigned leftX = firstIsLeft ? x1 : x2;
    unsigned leftY = firstIsLeft ? y1 : y2;
    unsigned rightX = firstIsLeft ? x2 : x1;
    unsigned rightY = firstIsLeft ? y2 : y1;
    unsigned dx = rightX - leftX;
    // Subtracts the smaller from the larger, as the values are unsigned and the line may rise or
    // fall.
    unsigned dy = leftY > rightY ? leftY - rightY : rightY - leftY;
    unsigned top = leftY < rightY ? leftY : rightY;
    // A vertical line is a box as wide as the line is thick: (10,20) to (10,120) with thickness 3
    // gives ^FO10,20^GB3,100,3. Two equal points also come here, with a height of 0.
    if (dx == 0) {
        writeFormatted(*this, kStraightLine, d(leftX), d(top), d(thickness), d(dy), d(thickness));
    } else if (dy == 0) {
        // The horizontal case swaps the roles: (10,20) to (110,20) with thickness 3 gives
        // ^GB100,3,3. What remains is a diagonal in its bounding box: (100,50) to (20,10) is
        // sorted to start at 20,10 and sent as ^GD80,40,3,B,L, since it falls to the right.
        writeFormatted(*this, kStraightLine, d(leftX), d(top), d(dx), d(thickness), d(thickness));
    } else {
        // 'R': the line rises to the right.
        writeFormatted(*this, "^FO%d,%d^GD%d,%d,%d,B,%c^FS", d(leftX), d(top), d(dx), d(dy),
                       d(thickness), leftY > rightY ? 'R' : 'L');
    }
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::endFormat() {
    // Closes the label without a ^PQ, so no quantity is set here; print is the counterpart that
    // sets one.
    writeCommand("^XZ");
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::printBarcodePDF417(unsigned x, unsigned y, unsigned rotation,
                                                        unsigned char* content, unsigned,
                                                        unsigned security, unsigned moduleHeight,
                                                        unsigned moduleWidth, unsigned rows,
                                                        unsigned columns) {
    // Values out of range are replaced and not refused: the module width becomes 2, the row height
    // 10 and the security level 0.
    unsigned module = (moduleWidth >= 1 && moduleWidth <= 10) ? moduleWidth : 2;
    unsigned rowHeight = (moduleHeight >= 1 && moduleHeight <= 32000) ? moduleHeight : 10;
    unsigned level = security <= 8 ? security : 0;
    // A count outside its range leaves the parameter empty, so the printer works it out from the
    // data. With 5 columns and 0 rows the command carries "5,,N". Columns come before rows in the
    // command, opposite to the parameters.
    std::string columnText = (columns >= 1 && columns <= 30) ? std::to_string(columns) : "";
    std::string rowText = (rows >= 3 && rows <= 90) ? std::to_string(rows) : "";
    std::string command = command_format("^FO%d,%d^BY%d^B7%c,%d,%d,%s,%s,N^FH_^FD", d(x), d(y),
                                         d(module), rotationLetter(rotation), d(rowHeight),
                                         d(level), columnText.c_str(), rowText.c_str());
    command += text(content);
    command += "^FS";
    writeCommand(std::move(command));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::printBarcodeQRCODE(unsigned x, unsigned y, unsigned rotation,
                                                        unsigned char* content, unsigned length,
                                                        unsigned char ecc, unsigned moduleSize,
                                                        unsigned model) {
    // An empty magnification leaves the choice to the printer, where a number outside 1 to 10
    // would be an invalid parameter.
    std::string magnification =
        (moduleSize >= 1 && moduleSize <= 10) ? std::to_string(moduleSize) : "";
    // The field data begins with the error correction letter and A for automatic input mode, so
    // ecc 'M' gives ^FDMA, and then the content.
    std::string command =
        command_format("^FO%d,%d^BQ%c,%d,%s^FH_^FD%cA,", d(x), d(y), rotationLetter(rotation),
                       d(model), magnification.c_str(), ecc);
    // Appended by length and not as a C string, so the content may include zero bytes and needs no
    // terminator.
    if (content) command.append(reinterpret_cast<const char*>(content), length);
    command += "^FS";
    writeCommand(std::move(command));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::printBarcodeMAXICODE(unsigned x, unsigned y,
                                                          unsigned char* content, unsigned,
                                                          unsigned mode) {
    // The symbology modes accepted are 2 to 6. Another mode is refused rather than replaced,
    // because the mode decides how the printer reads the content.
    if (mode < 2 || mode > 6) {
        LOGE("CommandMethordVEXZ::printBarcodeMAXICODE mode invalid ", mode);
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    // The fixed 1,1 says that this is symbol one of one, so no linked series is printed.
    std::string command = command_format("^FO%d,%d^BD%d,1,1^FH_^FD", d(x), d(y), d(mode));
    command += vexzEscapeFieldData(text(content));
    command += "^FS";
    writeCommand(std::move(command));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::printBarcodeDMATRIX(unsigned x, unsigned y, unsigned rotation,
                                                         unsigned char* content, unsigned,
                                                         unsigned rows, unsigned columns,
                                                         unsigned moduleSize) {
    // An unlisted size leaves both fields empty, so the printer chooses.
    bool listed = ValidRowsColumnsDM(static_cast<int>(rows), static_cast<int>(columns));
    // Both texts are filled or both stay empty; a half-given size cannot reach the printer.
    std::string columnText = listed ? std::to_string(columns) : "";
    std::string rowText = listed ? std::to_string(rows) : "";
    // 200 selects ECC 200, and the doubled backslash puts a single one into the command as the
    // escape character. The last number is the shape: 1 for square when rows equal columns, 2 for
    // rectangular. Rows and columns both 0 count as equal and ask for a square of automatic size.
    std::string command = command_format(
        "^FO%d,%d^BX%c,%d,200,%s,%s,,\\,%d^FH_^FD", d(x), d(y), rotationLetter(rotation),
        d(moduleSize), columnText.c_str(), rowText.c_str(), rows == columns ? 1 : 2);
    command += text(content);
    command += "^FS";
    int written = writeCommand(std::move(command));
    LOGV("CommandMethordVEXZ::printBarcodeDMATRIX end writeCommand Len=", written);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::selectPrinterCodepage(int codepage) {
    // Set by each case that leaves the switch with break; the remaining cases throw or return, so
    // the write after the switch never sees null. A new case must keep to this.
    const char* command = nullptr;
    switch (codepage) {
        case CODEPAGE_DEFAULT:
            command = "^CI0";
            break;
        case CODEPAGE_UTF8:
            command = "^CI28";
            break;
        case CODEPAGE_FURTHER_2:
            // The numbers run opposite to the names: CODEPAGE_FURTHER_2 is sent as 29 and
            // CODEPAGE_FURTHER_1 as 30.
            command = "^CI29";
            break;
        case CODEPAGE_FURTHER_1:
            command = "^CI30";
            break;
        case CODEPAGE_850:
            command = "^CI13";
            break;
        case CODEPAGE_WIN1250:
            command = "^CI31";
            break;
        case CODEPAGE_WIN1251:
            command = "^CI33";
            break;
        case CODEPAGE_WIN1252:
            command = "^CI27";
            break;
        case CODEPAGE_WIN1253:
            command = "^CI34";
            break;
        case CODEPAGE_WIN1254:
            command = "^CI35";
            break;
        case CODEPAGE_WIN1255:
            command = "^CI36";
            break;
        case CODEPAGE_RESERVED:
            // No character set behind it: refused, as any code page a language lacks.
            LOGE("CommandMethordVEXZ::selectPrinterCodepage code page", codepage, "is reserved");
            throw ExceptionSDK(INVALID_PARAMETER);
        default:
            // Any other value is the printer's own code page number.
            writeFormatted(*this, "^CI%d", codepage);
            return COMMAND_SUCCESS;
    }
    writeCommand(command);
    return COMMAND_SUCCESS;
}

// ---- RFID encoding ---------------------------------------------------------------------

CommandErrorCode CommandMethordVEXZ::rfidLogData() {
    // Only sends the request; the answer is not read here, so the caller has to fetch it.
    writeCommand(kRfidLog);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::rfidCalibrateTransponderPosition(
    unsigned char* a, unsigned char* b, unsigned char* c, unsigned char* fourth, unsigned char e) {
    writeFormatted(*this, "^XA^HR%s,%s,%s,%s,%c^XZ", text(a), text(b), text(c), text(fourth), e);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::rfidWriteFormat(unsigned char, unsigned, unsigned,
                                                     unsigned char, char*, unsigned) {
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::rfidReadFormat(unsigned char format_, unsigned start,
                                                    unsigned count, unsigned char bank) {
    // Ends with ^XZ because the printer carries out the read only once the format is complete. The
    // opening ^XA is not written here and must come from an earlier call.
    writeFormatted(*this, "^RFR,%c,%d,%d,%c^XZ", format_, d(start), d(count), bank);
    // The log describes the last operation, so asking for it too early would not give the data of
    // this read. The delay gives the printer time to reach the tag.
    sleep_ms(rfidReadDelayMs_);
    writeCommand(kRfidLog);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::rfidRetriesNum(unsigned retries) {
    // Like the power, verify and lock commands below, this is a bare fragment without ^XA and ^XZ.
    // It takes effect as part of a format that the caller has open.
    writeFormatted(*this, "^RR%d", d(retries));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::rfidReadAndWritePowerLevel(unsigned read, unsigned write) {
    writeFormatted(*this, "^RW%d,%d", d(read), d(write));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::rfidVerifyEncoding(unsigned char verify) {
    writeFormatted(*this, "^WV%c", verify);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::rfidLockOrUnlockTagMemory(unsigned char a, unsigned char b,
                                                               unsigned char c,
                                                               unsigned char fourth) {
    writeFormatted(*this, "^RLM,%c,%c,%c,%c", a, b, c, fourth);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXZ::rfidLockMemorySectionPermanently(unsigned a, unsigned b) {
    writeFormatted(*this, "^RLB,%d,%d", d(a), d(b));
    return COMMAND_SUCCESS;
}

// No parameter here may be called d, since that would hide the d() conversion used for the numbers
// in the call.
CommandErrorCode CommandMethordVEXZ::rfidSetUpParameters(unsigned a, unsigned char* b, unsigned c,
                                                         unsigned fourth, unsigned char e,
                                                         unsigned char f, unsigned g) {
    writeFormatted(*this, "^RS%d,%s,%d,%d,%c,%c,,%d", d(a), text(b), d(c), d(fourth), e, f, d(g));
    return COMMAND_NOT_SUPPORTED;
}

}  // namespace ORLN
