#include "languages/vexe/CommandMethordVEXE.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "languages/CommandText.h"
#include "languages/vexe/VexeReplies.h"
#include "log/Log.h"
#include "printer/Printer.h"
#include "util/ExceptionSDK.h"
#include "util/TextUtil.h"

namespace ORLN {

namespace {

// A set of byte values, looked up in one step.
class ByteSet {
  public:
    // Reads up to the terminating NUL, so NUL can never be a member, and find() passes over a NUL
    // in caller data.
    explicit ByteSet(const char* bytes) {
        // Without the cast, a byte of 0x80 or above would be a negative index where char is
        // signed.
        for (; *bytes; ++bytes) has_[static_cast<unsigned char>(*bytes)] = true;
    }
    // Index of the first byte of the set in data, or length when there is none.
    size_t find(const void* data, size_t length) const {
        const unsigned char* bytes = static_cast<const unsigned char*>(data);
        // The length is tested before the byte, so with length 0 the data pointer is not read and
        // may be null.
        size_t i = 0;
        while (i < length && !has_[bytes[i]]) ++i;
        return i;
    }

  private:
    bool has_[256] = {};
};

// The printer reads a double quote as the end of a quoted field and CR or LF
// as the end of the command; an unquoted parameter also ends at a comma. The
// language has no escape for any of them.
const ByteSet kQuotedDelimiters("\"\r\n");
const ByteSet kLineDelimiters("\r\n");
const ByteSet kParameterDelimiters(",\"\r\n");
// Data that is the printer's own command text.
const ByteSet kNoDelimiters("");

// Closes every quoted element.
const char kQuoteEnd[] = "\"\r\n";
const char kLineEnd[] = "\r\n";

// The one rule for caller data: refuses (code 2) bytes that would end the field.
void refuseDelimiters(const char* operation, const char* field, const void* data, size_t length,
                      const ByteSet& delimiters) {
    // The whole call is refused; nothing is stripped or replaced. For the 7-byte text 5" pipe and
    // the quoted set, the search stops at 1, which differs from 7, so the exception follows.
    size_t at = delimiters.find(data, length);
    if (at == length) return;
    LOGE(std::string(operation) + field, "holds the byte",
         byte_2_str(static_cast<const char*>(data) + at, 1), "that would end its field, at", at);
    throw ExceptionSDK(INVALID_PARAMETER);
}

// Caller data of an element: present, not longer than a write can carry, not
// empty unless the element may be, and free of the bytes that would end it.
void checkData(const char* operation, const char* field, const void* data, unsigned length,
               bool mayBeEmpty, const ByteSet& delimiters) {
    // A null pointer passes only together with length 0, and only where the element may be empty.
    // The upper bound keeps the length within a signed 32-bit value.
    if ((data == nullptr && length > 0) || length > static_cast<unsigned>(INT32_MAX) ||
        (length == 0 && !mayBeEmpty)) {
        LOGE(std::string(operation) + field, "invalid, length", length);
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    refuseDelimiters(operation, field, data, length, delimiters);
}

// A stored name in double quotes: not empty, no quote, CR or LF.
void checkName(const char* operation, const char* name) {
    // This has to come before the strlen below, which needs a real string.
    if (name == nullptr || name[0] == '\0') {
        LOGE(operation, "name invalid");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    refuseDelimiters(operation, " name", name, std::strlen(name), kQuotedDelimiters);
}

// One character of an unquoted parameter.
void checkParameter(const char* operation, const char* field, char c) {
    // NUL is not in the delimiter set, so it is tested here. printText also passes it to stand for
    // a null font pointer, which makes a missing font and an empty one the same error.
    if (c == '\0') {
        LOGE(std::string(operation) + field, "is empty");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    refuseDelimiters(operation, field, &c, 1, kParameterDelimiters);
}

// Marked noreturn so that callers can end a switch or a non-void function with it and need no
// return value after it.
[[noreturn]] void refuseValue(const char* operation, int value) {
    LOGE(operation, "value not supported", value);
    throw ExceptionSDK(INVALID_PARAMETER);
}

// A rotation that is not one of the three constants prints unrotated; it is not reported as an
// error.
char rotationDigit(unsigned rotation) {
    switch (rotation) {
        case ROTATED_90:
            return '1';
        case ROTATED_180:
            return '2';
        case ROTATED_270:
            return '3';
        default:
            return '0';
    }
}

// Type codes of the B command, by BARCODETYPE 1..9.
const char* const kBarcodeCodes[] = {"1", "3", "9", "E80", "E30", "K", "2", "UA0", "UE0"};

// Pairs a selector with its complete command, line end included, so a new code page needs only a
// table row.
struct CodePage {
    int selector;
    const char* command;
};
const CodePage kCodePages[] = {
    {CODEPAGE_DEFAULT, "I8,0,001\r\n"}, {CODEPAGE_850, "I8,1,001\r\n"},
    {CODEPAGE_WIN1250, "I8,B,001\r\n"}, {CODEPAGE_WIN1251, "I8,C,001\r\n"},
    {CODEPAGE_WIN1252, "I8,A,001\r\n"}, {CODEPAGE_WIN1253, "I8,D,001\r\n"},
    {CODEPAGE_WIN1254, "I8,E,001\r\n"}, {CODEPAGE_WIN1255, "I8,F,001\r\n"},
};

// Darkness of density steps 1..15.
const unsigned kDensitySteps[] = {1, 2, 3, 4, 5, 6, 8, 12, 14, 15, 16, 18, 20, 26, 30};

// Maps a requested darkness to the step whose table value is nearest, with the lower step winning
// a tie. The table must stay in ascending order, because the search stops at the first value not
// below the request.
unsigned densityStep(unsigned density) {
    const unsigned steps = sizeof(kDensitySteps) / sizeof(kDensitySteps[0]);
    // Anything above the last table value, 30, gets the highest step, 15.
    if (density > kDensitySteps[steps - 1]) return steps;
    unsigned previous = 0;
    for (unsigned i = 0; i < steps; ++i) {
        unsigned above = kDensitySteps[i];
        // Compares the distance to the value below with the distance to the value above. Density
        // 11 lies 3 above 8 and 1 below 12, so it gives step 8; density 10 is 2 from both and
        // stays at step 7. An exact match has distance 0 above and gives its own step. Density 0
        // gives 0.
        if (above >= density) return density - previous > above - density ? i + 1 : i;
        previous = above;
    }
    return steps;
}

// After-print commands of PRINT_MODE_TEAR_OFF .. PRINT_MODE_CUTTER; null outside.
const char* printModeCommand(int mode) {
    // Indexed by mode - 1, so the order of the entries must follow the print mode constants.
    static const char* const kCommands[] = {"JF\r\n", "OP\r\n", "JB\r\n", "OC\r\n"};
    return mode >= PRINT_MODE_TEAR_OFF && mode <= PRINT_MODE_CUTTER ? kCommands[mode - 1] : nullptr;
}

// Built from a pointer into the command, which therefore has to outlive the write. A temporary
// inside the writeCommandPieces call does, since it lasts until the full expression ends.
CommandMethord::CommandPiece piece(const FormattedCommand& command) {
    return {command.data(), command.size()};
}
// Measured with strlen, so this form suits text only; binary data needs a piece with an explicit
// length.
CommandMethord::CommandPiece piece(const char* text) {
    return {text, std::strlen(text)};
}

// Replies are released with free, not delete, so the read functions have to return malloc memory.
struct FreeReply {
    void operator()(char* p) const { std::free(p); }
};
using Reply = std::unique_ptr<char, FreeReply>;

}  // namespace

// ---- Writing ---------------------------------------------------------------------------

void CommandMethordVEXE::send(const char* command) {
    writeCommandPieces({piece(command)});
}

// The header must already end with the opening quote; the closing quote and line end are added
// here. The data goes out unexamined, so callers run checkData first.
void CommandMethordVEXE::sendQuoted(const char* header, size_t headerLength,
                                    const unsigned char* data, size_t length) {
    writeCommandPieces(
        {{header, headerLength}, {reinterpret_cast<const char*>(data), length}, piece(kQuoteEnd)});
}

// ---- Status --------------------------------------------------------------------------

void CommandMethordVEXE::getPrinterStatus(PrinterStatus* status) {
    if (status == nullptr) {
        LOGE("CommandMethordVEXE::getPrinterStatus status is NULL");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    int received = 0;
    // Two hexadecimal digits and CR LF: the exchange ends at the line end.
    Reply reply(ReadStringData("^ee\r\n", &received, ReplyEnd::terminatorOrQuiet("\r\n")));
    unsigned code = 0;
    if (!vexeParseStatusCode(reply.get(), static_cast<size_t>(received), &code)) {
        LOGE("CommandMethordVEXE::getPrinterStatus reply is not a status code:",
             byte_2_str_space(reply.get(), received < 16 ? received : 16));
        throw ExceptionSDK(INVALID_DATA, received == 0 ? noAnswerSentence("status request")
                                                       : notAReplySentence("status request"));
    }
    vexeApplyStatusCode(code, status);
}

// ---- Stored files and printer information ----------------------------------------------

void CommandMethordVEXE::FileCmdExplain(const char* command, FILES_DATA* files) {
    // Cleared before the exchange, so if the read throws, the caller is left with an empty listing
    // and not with old names.
    std::memset(files, 0, sizeof(*files));
    unsigned received = 0;
    Reply reply(ReadStringDataByExplain(const_cast<char*>(command), &received));
    VexeListingReport report = vexeParseListing(reply.get(), received, files);
    // Dropped or missing entries are only logged. The names that could be kept are still returned,
    // and the caller gets no error for a partial listing.
    if (report.droppedNames > 0)
        LOGW("CommandMethordVEXE::FileCmdExplain names too long or holding a NUL byte dropped:",
             report.droppedNames);
    if (report.droppedEntries > 0)
        LOGW("CommandMethordVEXE::FileCmdExplain entries beyond", kFilesDataMaxNames,
             "dropped:", report.droppedEntries);
    if (report.missingEntries > 0)
        LOGW("CommandMethordVEXE::FileCmdExplain listing announced", report.announced,
             "entries, missing", report.missingEntries);
}

// Shared by the three listing calls, which differ only in the command. Each output is optional:
// with names null, a caller learns the count and byte size first and can then allocate and call
// again. Each call asks the printer anew, so the count may change between the two.
CommandErrorCode CommandMethordVEXE::listNames(const char* command, tagFileNameANSII* names,
                                               unsigned* count, unsigned* bytes) {
    std::unique_ptr<FILES_DATA> files(new FILES_DATA());
    FileCmdExplain(command, files.get());
    // No capacity is passed in and the incoming count is not read, so the array must have room for
    // every name listed.
    for (unsigned i = 0; names != nullptr && i < files->count; ++i)
        std::memcpy(names[i].fileName, files->names[i], kFileNameSize);
    // Both figures describe the names kept, not those dropped: 3 kept names give a count of 3 and
    // 3 * kFileNameSize bytes.
    if (count != nullptr) *count = files->count;
    if (bytes != nullptr) *bytes = files->count * kFileNameSize;
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXE::getFormatFileName(tagFileNameANSII* names, unsigned* count,
                                                       unsigned* bytes) {
    return listNames("UF\r\n", names, count, bytes);
}

CommandErrorCode CommandMethordVEXE::getImageFileName(tagFileNameANSII* names, unsigned* count,
                                                      unsigned* bytes) {
    return listNames("UG\r\n", names, count, bytes);
}

CommandErrorCode CommandMethordVEXE::getFontFileName(tagFileNameANSII* names, unsigned* count,
                                                     unsigned* bytes) {
    return listNames("UE\r\n", names, count, bytes);
}

// Nothing is sent to the printer: both lengths come back as 0 with success, and the two buffers
// stay untouched.
CommandErrorCode CommandMethordVEXE::getFormatFileContent(char*, char*, unsigned* length,
                                                          unsigned* total) {
    if (length != nullptr) *length = 0;
    if (total != nullptr) *total = 0;
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXE::getRemainingMemory(unsigned* first, unsigned* second) {
    if (first == nullptr || second == nullptr) {
        LOGE("CommandMethordVEXE::getRemainingMemory param invalid");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    int received = 0;
    Reply reply(ReadStringData("UM\r\n", &received, ReplyEnd::terminatorOrQuiet("\r\n")));
    unsigned bytes = 0;
    if (!vexeParseFreeMemory(reply.get(), static_cast<size_t>(received), &bytes)) {
        LOGE("CommandMethordVEXE::getRemainingMemory reply is not a memory report:",
             byte_2_str_space(reply.get(), received < 32 ? received : 32));
        throw ExceptionSDK(INVALID_DATA);
    }
    *first = bytes;
    *second = 0;
    return COMMAND_SUCCESS;
}

// Sends a request and hands the reply back as a C string, without parsing or trimming it; line
// ends the printer sends stay in the text. The return value is the caller's own buffer.
char* CommandMethordVEXE::readInformation(const char* request, char* buffer) {
    if (buffer == nullptr) {
        LOGE("CommandMethordVEXE information buffer is NULL");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    int received = 0;
    Reply reply(ReadStringData(request, &received));
    // The reply is copied by its length and the NUL is added after it, so the buffer needs one
    // byte more than the reply: 12 bytes received take up 13.
    std::memcpy(buffer, reply.get(), static_cast<size_t>(received));
    buffer[received] = '\0';
    return buffer;
}

char* CommandMethordVEXE::getPrinterName(char* buffer) {
    return readInformation("~WN00@ini,r,PrinterName~\r\n", buffer);
}

char* CommandMethordVEXE::getFirmwareVersion(char* buffer) {
    return readInformation("~WN01@version~\r\n", buffer);
}

char* CommandMethordVEXE::getSerialNumber(char* buffer) {
    return readInformation("~WN00@ini,r,Serial0~\r\n", buffer);
}

CommandErrorCode CommandMethordVEXE::getSDKVersion(char* buffer) {
    static const char kVersion[] = "FV1.000.00";
    // sizeof counts the terminating NUL, so 11 bytes are written for the 10 characters. A null
    // buffer is accepted and still reports success.
    if (buffer != nullptr) std::memcpy(buffer, kVersion, sizeof(kVersion));
    return COMMAND_SUCCESS;
}

// ---- Control ---------------------------------------------------------------------------

CommandErrorCode CommandMethordVEXE::print(unsigned count, unsigned copies) {
    writeCommandPieces({piece(FormattedCommand("P%d,%d\r\n", d(count), d(copies)))});
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXE::feedLabel() {
    send("~PH");
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXE::cut() {
    send("C\r\n");
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXE::calibrate() {
    send("xa\r\n");
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXE::reboot() {
    send("^@\r\n");
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXE::printSelfCheckingPage() {
    // The self-check page and the configuration printout are the same page.
    return printConfiguration();
}

CommandErrorCode CommandMethordVEXE::printConfiguration() {
    send("U\r\n");
    return COMMAND_SUCCESS;
}

// ---- Settings and storage ----------------------------------------------------------------

CommandErrorCode CommandMethordVEXE::restoreDefaults() {
    send("^default\r\n");
    return COMMAND_SUCCESS;
}

// The caller does not say what kind of file the name belongs to, so a delete is sent for a form, a
// font and a graphic of that name. For LOGO this is FK"LOGO", EK"LOGO" and GK"LOGO", in one write.
CommandErrorCode CommandMethordVEXE::deleteFile(char* name) {
    checkName("CommandMethordVEXE::deleteFile", name);
    FormattedCommand form("FK\"%s\"\r\n", name);
    FormattedCommand font("EK\"%s\"\r\n", name);
    FormattedCommand graphic("GK\"%s\"\r\n", name);
    writeCommandPieces({piece(form), piece(font), piece(graphic)});
    return COMMAND_SUCCESS;
}

// The same three delete commands as deleteFile, with * in place of a name to cover all stored
// fonts, forms and graphics.
CommandErrorCode CommandMethordVEXE::formatFlash() {
    send("EK\"*\"\r\nFK\"*\"\r\nGK\"*\"\r\n");
    return COMMAND_SUCCESS;
}

// The command wants month and day before the year. The fields are sent as given, without a range
// check.
CommandErrorCode CommandMethordVEXE::setClock(CLOCK clock) {
    writeCommandPieces(
        {piece(FormattedCommand("TS%d,%d,%d,%d,%d,%d\r\n", clock.month, clock.day, clock.year,
                                clock.hour, clock.minute, clock.second))});
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXE::setPrintSpeed(unsigned speed) {
    writeCommandPieces({piece(FormattedCommand("S%d\r\n", d(speed)))});
    return COMMAND_SUCCESS;
}

// Takes a darkness on the table's scale of 1 to 30, not a step number: 30 is sent as D15, and 15
// as D10.
CommandErrorCode CommandMethordVEXE::setDensity(unsigned density) {
    writeCommandPieces({piece(FormattedCommand("D%d\r\n", d(densityStep(density))))});
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXE::setPaperMode(PaperMode paperMode) {
    // Switching on the plain integer also catches a value cast into the enum from outside its
    // range, which ends in the default branch.
    int mode = static_cast<int>(paperMode);
    switch (mode) {
        case PAPER_MODE_GAP:
            send("Q1,16\r\n");
            break;
        case PAPER_MODE_CONTINUOUS:
            send("Q1,0\r\n");
            break;
        case PAPER_MODE_BLACK_MARK:
            send("Q1,B16\r\n");
            break;
        default:
            refuseValue("CommandMethordVEXE::setPaperMode", mode);
    }
    return COMMAND_SUCCESS;
}

// Sets mode and method together and is more lenient than the two single setters: an unknown mode
// falls back to tear-off, and a method other than direct thermal counts as thermal transfer.
CommandErrorCode CommandMethordVEXE::setPrintPara(PrintMode printMode, PrintMethod printMethod) {
    const char* modeCommand = printModeCommand(static_cast<int>(printMode));
    bool directThermal = static_cast<int>(printMethod) == PRINT_METHOD_DIRECT_THERMAL;
    // O must come first. On its own it selects thermal transfer, as in setPrintMethod, so sent
    // after OD it would undo direct thermal. The null piece of length 0 adds nothing to the write.
    writeCommandPieces({piece("O\r\n"),
                        piece(modeCommand ? modeCommand : printModeCommand(PRINT_MODE_TEAR_OFF)),
                        directThermal ? piece("OD\r\n") : CommandPiece{nullptr, 0}});
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXE::setPrintMode(PrintMode printMode) {
    int mode = static_cast<int>(printMode);
    const char* command = printModeCommand(mode);
    // Has to precede send, which measures the command with strlen and cannot take null.
    if (command == nullptr) refuseValue("CommandMethordVEXE::setPrintMode", mode);
    send(command);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXE::setPrintMethod(PrintMethod printMethod) {
    int method = static_cast<int>(printMethod);
    if (method == PRINT_METHOD_DIRECT_THERMAL)
        send("OD\r\n");
    else if (method == PRINT_METHOD_THERMAL_TRANSFER)
        send("O\r\n");
    else
        refuseValue("CommandMethordVEXE::setPrintMethod", method);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXE::setPrintDirection(PrintDirection printDirection) {
    int direction = static_cast<int>(printDirection);
    if (direction == PRINT_DIRECTION_NORMAL)
        send("ZT\r\n");
    else if (direction == PRINT_DIRECTION_INVERTED)
        send("ZB\r\n");
    else
        refuseValue("CommandMethordVEXE::setPrintDirection", direction);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXE::setReference(unsigned x, unsigned y) {
    writeCommandPieces({piece(FormattedCommand("R%d,%d\r\n", d(x), d(y)))});
    return COMMAND_SUCCESS;
}

// ---- Downloads and stored formats ------------------------------------------------------

CommandErrorCode CommandMethordVEXE::downloadFormat(unsigned char* data, unsigned length,
                                                    char* name) {
    // The name goes into a quoted field and is checked for delimiters, while the data below is
    // checked for presence and size only.
    checkName("CommandMethordVEXE::downloadFormat", name);
    // The form definition is the printer's own command text: sent as it is.
    checkData("CommandMethordVEXE::downloadFormat", " data", data, length, false, kNoDelimiters);
    // This is the same delete that deleteFile sends for a form, so an existing form of that name
    // goes before the new text arrives. No store command is added here; the caller's data has to
    // contain it.
    FormattedCommand header("FK \"%s\"\r\n", name);
    writeCommandPieces(
        {piece(header), {reinterpret_cast<const char*>(data), length}, piece(kLineEnd)});
    return COMMAND_SUCCESS;
}

// Recalls a stored form and answers its prompts with the values, one line each, in array order.
// All values are checked before the first write: a bad third value would otherwise throw with the
// form already started and only two values delivered. Quotes are allowed, since only CR or LF ends
// a value line.
CommandErrorCode CommandMethordVEXE::printStoredFormat(char* name, tagFormatKeyValueANSII* fields,
                                                       unsigned count) {
    checkName("CommandMethordVEXE::printStoredFormat", name);
    if (fields == nullptr && count > 0) {
        LOGE("CommandMethordVEXE::printStoredFormat fields are NULL");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    // Each value is a line of its own.
    for (unsigned i = 0; i < count; ++i)
        refuseDelimiters("CommandMethordVEXE::printStoredFormat", " value", fields[i].value,
                         strnlen(fields[i].value, kFormatValueSize), kLineDelimiters);
    FormattedCommand header("FR \"%s\"\r\n", name);
    // Held until the last value is out, so that no other thread using this lock can slip a command
    // in where the printer expects a value. The mutex is recursive, so locking it again on this
    // thread inside a write does not deadlock.
    std::lock_guard<std::recursive_mutex> lock(exchangeLock());
    writeCommandPieces({piece(header), piece("?\r\n")});
    // strnlen is used because a value may fill its array with no NUL; at most kFormatValueSize
    // bytes are read.
    for (unsigned i = 0; i < count; ++i)
        writeCommandPieces(
            {{fields[i].value, strnlen(fields[i].value, kFormatValueSize)}, piece(kLineEnd)});
    return COMMAND_SUCCESS;
}

// Stores a graphic under a name, replacing one that is already there. Unlike the other downloads
// it reports bad input through the return code, so callers must check the result.
CommandErrorCode CommandMethordVEXE::downloadPCX(unsigned char* data, unsigned length, char* name) {
    // A PCX file starts with a 128-byte header.
    constexpr unsigned kPcxHeaderSize = 128;
    // The tests depend on their order: the length check ensures a full header for IsBlackWhitePCX
    // below, and strlen runs only on a name CheckStoredName has accepted.
    if (data == nullptr || length < kPcxHeaderSize || length > static_cast<unsigned>(INT32_MAX) ||
        !CheckStoredName(name) ||
        kQuotedDelimiters.find(name, std::strlen(name)) != std::strlen(name)) {
        LOGE("CommandMethordVEXE::downloadPCX data or name invalid, length", length);
        return COMMAND_INVALID_VALUE;
    }
    if (!IsBlackWhitePCX(data)) {
        LOGE("CommandMethordVEXE::downloadPCX not a 1-bit single-plane PCX file");
        return COMMAND_INVALID_VALUE;
    }
    // The old graphic is deleted before the new one is stored under the same name.
    FormattedCommand erase("GK%c%s%c%c%c", '"', name, '"', '\r', '\n');
    // The command announces the byte count, so the data may hold quotes and line ends and needs no
    // terminator. A 200-byte file named LOGO is sent as GK"LOGO", then GM"LOGO"200, then the 200
    // bytes.
    FormattedCommand store("GM%c%s%c%d%c%c", '"', name, '"', d(length), '\r', '\n');
    std::string header = erase.str() + store.str();
    writeCommandPieces({piece(header.c_str()), {reinterpret_cast<const char*>(data), length}});
    return COMMAND_SUCCESS;
}

// ---- Label composition -------------------------------------------------------------------

CommandErrorCode CommandMethordVEXE::setLabelSize(unsigned width, unsigned) {
    writeCommandPieces({piece(FormattedCommand("q%d\r\n", d(width)))});
    return COMMAND_SUCCESS;
}

// Only the first character of font is used. Empty text is allowed and gives a pair of quotes with
// nothing between them.
CommandErrorCode CommandMethordVEXE::printText(unsigned x, unsigned y, char* font, char* text,
                                               unsigned length, ROTATED rotation, unsigned height,
                                               unsigned width, unsigned reverse) {
    const char* operation = "CommandMethordVEXE::printText";
    checkParameter(operation, " font", font ? font[0] : '\0');
    checkData(operation, " text", text, length, true, kQuotedDelimiters);
    // Width goes before height here, the reverse of the parameter order. Position 10,20 with
    // ROTATED_90, font 3, width 1, height 2 and no reverse gives A10,20,1,3,1,2,N," and then the
    // text.
    FormattedCommand header("A%d,%d,%c,%c,%d,%d,%c,\"", d(x), d(y), rotationDigit(rotation),
                            font[0], d(width), d(height), reverse != 0 ? 'R' : 'N');
    sendQuoted(header.data(), header.size(), reinterpret_cast<unsigned char*>(text), length);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXE::printBarcode1D(unsigned x, unsigned y, unsigned type,
                                                    unsigned rotation, unsigned char* content,
                                                    unsigned length, unsigned height, unsigned hri,
                                                    unsigned narrow, unsigned wide) {
    const char* operation = "CommandMethordVEXE::printBarcode1D";
    // This range check also guards the table lookup below, which uses type - 1 as its index.
    if (type < BARCODE_CODE128 || type > BARCODE_UPCE) refuseValue(operation, d(type));
    checkData(operation, " content", content, length, false, kQuotedDelimiters);
    // Type 1 at 10,20, unrotated, with narrow 2, wide 4, height 80 and hri set, gives
    // B10,20,0,1,2,4,80,B," followed by the content. Any nonzero hri counts as set.
    FormattedCommand header("B%d,%d,%c,%s,%d,%d,%d,%c,\"", d(x), d(y), rotationDigit(rotation),
                            kBarcodeCodes[type - 1], d(narrow), d(wide), d(height),
                            hri != 0 ? 'B' : 'N');
    sendQuoted(header.data(), header.size(), content, length);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXE::printStoredImage(unsigned x, unsigned y, const char* name) {
    checkName("CommandMethordVEXE::printStoredImage", name);
    writeCommandPieces({piece(FormattedCommand("GG%d,%d,\"%s\"\r\n", d(x), d(y), name))});
    return COMMAND_SUCCESS;
}

// Sends a bitmap straight to the label without storing it. The pixel bytes are not searched for
// delimiters, because their number follows from the two sizes in the header: 50 bytes per row and
// 100 rows make 5000 bytes.
CommandErrorCode CommandMethordVEXE::PrintImage(unsigned x, unsigned y, unsigned bytesPerRow,
                                                unsigned rows, char* bits) {
    // Multiplied in 64 bits, since 65536 * 65536 would wrap to 0 in 32 bits and larger products
    // could wrap to a small, plausible size.
    uint64_t total = static_cast<uint64_t>(bytesPerRow) * rows;
    if (bits == nullptr || total == 0 || total > static_cast<uint64_t>(INT32_MAX)) {
        LOGE("CommandMethordVEXE::PrintImage image invalid", bytesPerRow, rows);
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    FormattedCommand header("GW%d,%d,%d,%d,", d(x), d(y), d(bytesPerRow), d(rows));
    writeCommandPieces({piece(header), {bits, static_cast<size_t>(total)}, piece(kLineEnd)});
    return COMMAND_SUCCESS;
}

// Draws the frame as four filled bars that lie inside the given width and height and overlap at
// the corners.
CommandErrorCode CommandMethordVEXE::PrintRectangle(unsigned x, unsigned y, unsigned width,
                                                    unsigned height, unsigned thickness) {
    // Limiting the thickness to the shorter side keeps height - t and width - t from wrapping
    // below zero. A thickness of 80 on a 100 by 50 frame becomes 50 and fills the whole area.
    unsigned t = std::min(thickness, std::min(width, height));
    const char* bar = "LO%d,%d,%d,%d\r\n";
    FormattedCommand top(bar, d(x), d(y), d(width), d(t));
    // For a 100 by 50 frame at 10,20 with thickness 4, this bar starts at y 20 + 50 - 4 = 66 and
    // the right one at x 10 + 100 - 4 = 106.
    FormattedCommand bottom(bar, d(x), d(y + height - t), d(width), d(t));
    FormattedCommand left(bar, d(x), d(y), d(t), d(height));
    FormattedCommand right(bar, d(x + width - t), d(y), d(t), d(height));
    writeCommandPieces({piece(top), piece(bottom), piece(left), piece(right)});
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXE::PrintLine(unsigned x1, unsigned y1, unsigned x2, unsigned y2,
                                               unsigned thickness) {
    // The end with the smaller x is sent first. Both coordinates swap together, so the slope is
    // kept: a line from 200,10 to 50,80 goes out as 50,80, the thickness, then 200,10. With equal
    // x the given order stays.
    bool secondFirst = x2 < x1;
    writeCommandPieces({piece(
        FormattedCommand("LS%d,%d,%d,%d,%d\r\n", d(secondFirst ? x2 : x1), d(secondFirst ? y2 : y1),
                         d(thickness), d(secondFirst ? x1 : x2), d(secondFirst ? y1 : y2)))});
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXE::clearPrintBuffer() {
    send("N\r\n");
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXE::printBarcodePDF417(unsigned x, unsigned y, unsigned rotation,
                                                        unsigned char* content, unsigned length,
                                                        unsigned, unsigned moduleHeight,
                                                        unsigned moduleWidth, unsigned rows,
                                                        unsigned columns) {
    // Empty content is refused here, as for the other barcodes, while printText accepts it.
    checkData("CommandMethordVEXE::printBarcodePDF417", " content", content, length, false,
              kQuotedDelimiters);
    // The security level is left to the printer (f0).
    FormattedCommand header("b%d,%d,P,999,999,f0,x%d,y%d,r%d,l%d,o%c,\"", d(x), d(y),
                            d(moduleWidth), d(moduleHeight), d(rows), d(columns),
                            rotationDigit(rotation));
    sendQuoted(header.data(), header.size(), content, length);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXE::printBarcodeQRCODE(unsigned x, unsigned y, unsigned,
                                                        unsigned char* content, unsigned length,
                                                        unsigned char ecc, unsigned moduleSize,
                                                        unsigned model) {
    const char* operation = "CommandMethordVEXE::printBarcodeQRCODE";
    // The ecc character stands outside the quotes, so a comma or quote in it would shift the
    // fields after it; the content below only has to avoid ending its quoted field.
    checkParameter(operation, " ecc", static_cast<char>(ecc));
    checkData(operation, " content", content, length, false, kQuotedDelimiters);
    FormattedCommand header("b%d,%d,Q,m%d,s%d,e%c,iA,\"", d(x), d(y), d(model), d(moduleSize), ecc);
    sendQuoted(header.data(), header.size(), content, length);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXE::printBarcodeMAXICODE(unsigned x, unsigned y,
                                                          unsigned char* content, unsigned length,
                                                          unsigned mode) {
    const char* operation = "CommandMethordVEXE::printBarcodeMAXICODE";
    // Only these four modes are passed on; 5 is refused although it lies inside the range.
    if (mode != 2 && mode != 3 && mode != 4 && mode != 6) refuseValue(operation, d(mode));
    checkData(operation, " content", content, length, false, kQuotedDelimiters);
    FormattedCommand header("b%d,%d,M,m%d,\"", d(x), d(y), d(mode));
    sendQuoted(header.data(), header.size(), content, length);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXE::printBarcodeDMATRIX(unsigned x, unsigned y, unsigned,
                                                         unsigned char* content, unsigned length,
                                                         unsigned rows, unsigned columns,
                                                         unsigned moduleSize) {
    const char* operation = "CommandMethordVEXE::printBarcodeDMATRIX";
    // Size and dimensions are settled before the content is looked at, and nothing is sent until
    // all checks have passed.
    if (moduleSize < 1 || moduleSize > 40) refuseValue(operation, d(moduleSize));
    if (!ValidRowsColumnsDM(d(rows), d(columns))) {
        LOGE(operation, "rows and columns invalid", rows, columns);
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    checkData(operation, " content", content, length, false, kQuotedDelimiters);
    // Built in steps because rows and columns are optional: a 0 leaves its field out. At 10,20
    // with module size 4, a 16 by 16 symbol gives b10,20,D,r16,c16,h4," and 0 by 0 gives
    // b10,20,D,h4,".
    std::string header = FormattedCommand("b%d,%d,D", d(x), d(y)).str();
    if (rows != 0) header += FormattedCommand(",r%d", d(rows)).str();
    if (columns != 0) header += FormattedCommand(",c%d", d(columns)).str();
    header += FormattedCommand(",h%d", d(moduleSize)).str();
    header += ",\"";
    sendQuoted(header.data(), header.size(), content, length);
    return COMMAND_SUCCESS;
}

// An unlisted code page is refused before anything is sent, so the printer keeps its current one.
CommandErrorCode CommandMethordVEXE::selectPrinterCodepage(int codepage) {
    for (const CodePage& page : kCodePages) {
        if (page.selector == codepage) {
            writeCommand(page.command);
            return COMMAND_SUCCESS;
        }
    }
    // Reached only when no row matched; the call does not return, which is why no return statement
    // follows.
    refuseValue("CommandMethordVEXE::selectPrinterCodepage", codepage);
}

// ---- RFID encoding -----------------------------------------------------------------------

}  // namespace ORLN
