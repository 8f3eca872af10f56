/*
 * Turns label, setting, file and query calls into VEXT text commands and decodes the replies. A
 * typical call checks its values, formats one line into a fixed buffer with VEXT_LINE and hands it
 * to writeCommandPieces; elements with caller content go through sendQuoted, which adds the quotes
 * and the line end. Caller text is checked before it is written, because the language has no
 * escape. Refusals take two forms: some methods throw ExceptionSDK, others return a code, so
 * callers must handle both. Queries hold the reply in an owning pointer and pass it to the parsers
 * of VextReplies.h or copy it out.
 */
#include "languages/vext/CommandMethordVEXT.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "languages/CommandText.h"
#include "languages/vext/VextReplies.h"
#include "log/Log.h"
#include "printer/Printer.h"
#include "util/ExceptionSDK.h"
#include "util/TextUtil.h"

namespace ORLN {

namespace {

// A command line formatted into its fixed buffer.
template <size_t N>
struct Formatted {
    // Holds the terminator too, so the longest command is N - 1 characters.
    char text[N];  // terminated by the formatter
    size_t length = 0;
};

// Declared apart from its definition because GCC does not take the attribute on a definition. It
// makes the compiler check literal templates (argument 2) against the values from argument 3 on.
template <size_t N>
Formatted<N> formatLine(const char* operation, const char* templ, ...)
    __attribute__((format(printf, 2, 3)));
template <size_t N>
Formatted<N> formatLine(const char* operation, const char* templ, ...) {
    // A result that does not fit is refused, not cut, since a shortened command could still mean
    // something to the printer. With N = 8, a length of 7 passes and 8 throws, because the
    // terminator needs the last byte.
    Formatted<N> line;
    va_list args;
    va_start(args, templ);
    int length = command_vformat_to(line.text, N, templ, args);
    va_end(args);
    if (length < 0 || static_cast<size_t>(length) >= N) {
        LOGE(operation, "command does not fit its", N, "byte buffer");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    line.length = static_cast<size_t>(length);
    return line;
}

using Line = Formatted<CommandMethordVEXT::kCommandSize>;
// Lines from this macro share the kCommandSize limit. Names formatted into the line count against
// it; barcode and text content does not, as sendQuoted passes it as a separate piece.
#define VEXT_LINE(operation, ...) \
    formatLine<CommandMethordVEXT::kCommandSize>(operation, __VA_ARGS__)

// Caller data inside a command. The language has no escape, so a byte that
// would end the field it sits in, or start an immediate command, is refused.
enum class Field {
    Quoted,  // between quote bytes: the quote byte, CR and LF end it
    Line,    // bare up to the line end: CR and LF end it
    Header,  // a field of a download header: the comma, CR and LF end it
};

// The first offending byte of `data` for a field of `kind`, or null.
const char* fieldEnd(const char* data, size_t length, Field kind) {
    // A Line field has no end byte of its own beyond CR and LF, so it repeats CR here, which adds
    // nothing to the test below.
    const char own = kind == Field::Quoted ? '"' : kind == Field::Header ? ',' : '\r';
    for (size_t i = 0; i < length; ++i) {
        char c = data[i];
        // Scanning goes by length and not by a terminator, so binary content with NUL bytes is
        // searched to its end. For the content A"B in a quoted field the result points at index 1.
        if (c == '\r' || c == '\n' || c == own) return data + i;
        // ESC '!' and "~!" open an immediate command wherever they stand.
        if ((c == 0x1B || c == '~') && i + 1 < length && data[i + 1] == '!') return data + i;
    }
    // An ESC or tilde as the last byte passes: what follows it in the command is the field's own
    // end, not an exclamation mark.
    return nullptr;
}

// Throws before the caller has written anything, so a refused field leaves no half command at the
// printer. Null data counts as having no bad byte; whether null is acceptable is for the caller to
// decide.
void refuseFieldEnd(const char* operation, const char* field, const char* data, size_t length,
                    Field kind) {
    const char* bad = data ? fieldEnd(data, length, kind) : nullptr;
    if (bad == nullptr) return;
    LOGE(operation, field, "holds byte", byte_2_str(bad, 1), "at", bad - data,
         "which would end its field");
    throw ExceptionSDK(INVALID_PARAMETER);
}

// The form for terminated names: the length is measured here, and a null name is treated as empty.
void refuseName(const char* operation, const char* field, const char* name, Field kind) {
    refuseFieldEnd(operation, field, name, name ? std::strlen(name) : 0, kind);
}

// Must not return: the switch defaults that call it leave their command pointer null, and the code
// after the switch takes its length.
[[noreturn]] void refuseSetting(const char* operation, int value) {
    LOGE(operation, "value", value, "has no command in this language");
    throw ExceptionSDK(INVALID_PARAMETER);
}

// The symbology name of printBarcode1D, written into a zeroed buffer; a type
// outside 1..9 leaves it empty.
void VextBarTypeChangeStr(unsigned type, char* name, size_t size) {
    // The order must follow the barcode type values, as the index is the type less
    // BARCODE_CODE128: type 5 reads entry 4, EAN13. A new type needs both an entry here and a
    // wider range check.
    static const char* const kNames[] = {"128",  "39",  "93",   "EAN8", "EAN13",
                                         "CODA", "25C", "UPCA", "UPCE"};
    std::memset(name, 0, size);
    if (type >= BARCODE_CODE128 && type <= BARCODE_UPCE)
        std::snprintf(name, size, "%s", kNames[type - BARCODE_CODE128]);
}

// Gives the whole command line with its CR LF, or null for a mode without one. Null is not an
// error here: setPrintPara lets it pass for mode 0, while setPrintMode refuses it. Tear-off and
// rewind are the same setting switched on and off.
const char* modeLine(int mode) {
    switch (mode) {
        case PRINT_MODE_TEAR_OFF:
            return "SET TEAR ON\r\n";
        case PRINT_MODE_PEEL_OFF:
            return "SET PEEL ON\r\n";
        case PRINT_MODE_REWIND:
            return "SET TEAR OFF\r\n";
        case PRINT_MODE_CUTTER:
            return "SET CUTTER BATCH\r\n";
        default:
            return nullptr;
    }
}

// Works like modeLine for the ribbon setting: direct thermal switches the ribbon off, thermal
// transfer switches it on, and another value gives null.
const char* methodLine(int method) {
    switch (method) {
        case PRINT_METHOD_DIRECT_THERMAL:
            return "SET RIBBON OFF\r\n";
        case PRINT_METHOD_THERMAL_TRANSFER:
            return "SET RIBBON ON\r\n";
        default:
            return nullptr;
    }
}

// Reply buffers are released with free, so they must not be given to a default unique_ptr, which
// would use delete. The owner also releases them when a parser's refusal throws.
struct FreeReply {
    void operator()(char* p) const { std::free(p); }
};
using Reply = std::unique_ptr<char, FreeReply>;

// These are arrays and not pointers so that sizeof gives their size with the terminator. The
// self-test line, for instance, has 10 characters and a sizeof of 11, hence the "- 1" where it is
// written.
const char kStatusRequest[] = "\x1b!S\r\n";
const char kFileListRequest[] = "~!F\r\n";
const char kFileListEnd[] = "\x1a";
const char kSelfTest[] = "SELFTEST\r\n";
const char kLineEnd[] = "\r\n";
const char kQuote[] = "\"";
// Largest length a write takes.
constexpr unsigned kMaxLength = INT32_MAX;
// Bytes of a PCX file header.
constexpr unsigned kPcxHeaderSize = 128;

}  // namespace

// ---- Writing ---------------------------------------------------------------------------

void CommandMethordVEXT::sendQuoted(const char* operation, const char* line, size_t lineLength,
                                    const unsigned char* content, unsigned length,
                                    bool mayBeEmpty) {
    // The upper limit keeps the length within a signed 32-bit number. Null content is accepted
    // just with length 0, and length 0 just where the caller sets mayBeEmpty: printText does, the
    // barcode methods do not.
    if (length > kMaxLength || (length == 0 && !mayBeEmpty) || (content == nullptr && length)) {
        LOGE(operation, "content length invalid", static_cast<int>(length));
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    const char* data = reinterpret_cast<const char*>(content);
    refuseFieldEnd(operation, "content", data, length, Field::Quoted);
    // The line must stop right before the opening quote, since both quotes and the CR LF are added
    // here. The content goes out as its own piece, without a copy into the line buffer.
    writeCommandPieces(
        {{line, lineLength}, {kQuote, 1}, {data, length}, {kQuote, 1}, {kLineEnd, 2}});
}

// ---- Status ---------------------------------------------------------------------------

void CommandMethordVEXT::getPrinterStatus(PrinterStatus* status) {
    // Tested before the request is sent, so a refused call causes no traffic.
    if (status == nullptr) {
        LOGE("CommandMethordVEXT::getPrinterStatus status is NULL");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    // STX, four status letters, ETX: the exchange ends at the ETX. A reply
    // that does not begin with STX ends when the line goes quiet, and is
    // refused.
    int received = 0;
    Reply reply(ReadStringData(kStatusRequest, &received, ReplyEnd::framed('\x02', "\x03", 1)));
    // The reply length is passed along, so the parser does not depend on a terminator. An empty
    // reply fails here as well.
    if (!vextParseStatus(reply.get(), static_cast<size_t>(received), status)) {
        LOGE("CommandMethordVEXT::getPrinterStatus reply is not a status reply",
             byte_2_str_space(reply.get(), received));
        // The code is the same in both cases; the sentence tells the user whether the printer was
        // silent or sent something else.
        throw ExceptionSDK(INVALID_DATA, received == 0 ? noAnswerSentence("status request")
                                                       : notAReplySentence("status request"));
    }
}

// ---- Stored files and printer information ---------------------------------------------

CommandErrorCode CommandMethordVEXT::listFiles(bool (*keep)(const char*), tagFileNameANSII* names,
                                               unsigned* count, unsigned* bytes) {
    // The record holds the whole name table, so it lives on the heap and not on the stack. The
    // nothrow form turns a failed allocation into the SDK's own error code in place of
    // std::bad_alloc.
    std::unique_ptr<FILES_DATA> files(new (std::nothrow) FILES_DATA);
    if (!files) throw ExceptionSDK(MEMORY_OPERATE_ERROR);
    std::memset(files.get(), 0, sizeof(FILES_DATA));
    char request[sizeof(kFileListRequest)];
    // The request and the end mark are copied with their terminators into local buffers, and these
    // are handed to the read call in place of the constants.
    std::memcpy(request, kFileListRequest, sizeof(request));
    char end[sizeof(kFileListEnd)];
    std::memcpy(end, kFileListEnd, sizeof(end));
    unsigned received = 0;
    Reply reply(ReadStringToString(request, &received, end));
    // A null reply is parsed as zero bytes, whatever the received count says, and so leads to an
    // empty list.
    FileListReport report = vextParseFileList(reply.get(), reply ? received : 0, files.get());
    // Names left out are logged but do not fail the call: the caller gets COMMAND_SUCCESS with a
    // shorter list.
    if (report.droppedEntries || report.droppedLongNames || report.droppedNulNames)
        LOGW("CommandMethordVEXT file list left out names beyond 100:", report.droppedEntries,
             "too long:", report.droppedLongNames, "holding NUL:", report.droppedNulNames);
    if (report.unterminated) LOGW("CommandMethordVEXT file list ended without its end mark");
    unsigned kept = 0;
    // Kept names are packed together, so the output index runs behind the input index: if files 0
    // and 2 of three pass the filter, they land in names[0] and names[1] and the count is 2. With
    // names null the loop just counts, and otherwise the array must have room for every kept name.
    for (uint32_t i = 0; i < files->count; ++i) {
        if (!keep(files->names[i])) continue;
        if (names != nullptr) std::memcpy(names[kept].fileName, files->names[i], kFileNameSize);
        ++kept;
    }
    // Either output may be null. The byte figure counts whole records of kFileNameSize, not the
    // characters in the names.
    if (count) *count = kept;
    if (bytes) *bytes = kept * kFileNameSize;
    return COMMAND_SUCCESS;
}

// Asks the printer for its full file list and picks the images on this side with the extension
// filter. The fonts come from the same request with another filter, so calling both methods reads
// the list twice.
CommandErrorCode CommandMethordVEXT::getImageFileName(tagFileNameANSII* names, unsigned* count,
                                                      unsigned* bytes) {
    return listFiles(checkImageExtVEXZ, names, count, bytes);
}

CommandErrorCode CommandMethordVEXT::getFontFileName(tagFileNameANSII* names, unsigned* count,
                                                     unsigned* bytes) {
    return listFiles(checkFontExtVEXZ, names, count, bytes);
}

CommandErrorCode CommandMethordVEXT::getRemainingMemory(unsigned* first, unsigned* second) {
    int received = 0;
    // "DRAM:<kB>" CR "FLASH:<kB>" CR: the exchange ends at the second CR.
    Reply reply(ReadStringData("~!A\r\n", &received, ReplyEnd::terminatorOrQuiet("\r", 2)));
    // The parser writes the two figures straight to the caller's pointers and works by length, so
    // a short or empty reply is refused here.
    if (!vextParseMemory(reply.get(), static_cast<size_t>(received), first, second)) {
        // The log shows at most the first 32 bytes, which keeps a long stray reply from flooding
        // it.
        LOGE("CommandMethordVEXT::getRemainingMemory reply is not a memory report:",
             byte_2_str_space(reply.get(), received < 32 ? received : 32));
        throw ExceptionSDK(INVALID_DATA);
    }
    return COMMAND_SUCCESS;
}

char* CommandMethordVEXT::readText(const char* request, char* buffer, unsigned size) {
    int received = 0;
    Reply reply(ReadStringData(request, &received));
    // The request has been sent and its reply read by now, even when there is no buffer to fill. A
    // longer reply is cut to leave room for the terminator: with size 32 and 40 bytes received, 31
    // are copied and buffer[31] is the NUL.
    if (buffer != nullptr && size > 0) {
        size_t n =
            static_cast<size_t>(received) < size - 1 ? static_cast<size_t>(received) : size - 1;
        std::memcpy(buffer, reply.get(), n);
        buffer[n] = '\0';
    }
    return buffer;
}

// The size given here is a fixed constant and not the caller's real size, so the buffer must hold
// at least kPrinterNameSize bytes.
char* CommandMethordVEXT::getPrinterName(char* buffer) {
    return readText(kPrinterNameRequest, buffer, kPrinterNameSize);
}

// The buffer must hold kVersionTextSize bytes; the same holds for the serial number below.
char* CommandMethordVEXT::getFirmwareVersion(char* buffer) {
    return readText(kFirmwareVersionRequest, buffer, kVersionTextSize);
}

char* CommandMethordVEXT::getSerialNumber(char* buffer) {
    return readText(kSerialNumberRequest, buffer, kVersionTextSize);
}

CommandErrorCode CommandMethordVEXT::getSDKVersion(char* buffer) {
    // Answered without asking the printer. The copy takes 11 bytes, 10 characters and the
    // terminator; a null buffer is skipped and still reported as success.
    if (buffer) std::memcpy(buffer, "FV1.000.00", sizeof("FV1.000.00"));
    return COMMAND_SUCCESS;
}

// ---- Control ---------------------------------------------------------------------------

CommandErrorCode CommandMethordVEXT::print(unsigned count, unsigned copies) {
    // Bad counts are returned as a code, not thrown. The limits keep both numbers in the range of
    // %d, so neither can come out negative.
    if (count == 0 || count > kMaxLength || copies > kMaxLength) {
        LOGE("CommandMethordVEXT::print label count", d(count), "copies", d(copies), "invalid");
        return COMMAND_INVALID_VALUE;
    }
    // Zero copies means that the second number is left out: count 2 gives "PRINT 2", and count 2
    // with copies 3 gives "PRINT 2,3".
    Line line = copies == 0 ? VEXT_LINE("CommandMethordVEXT::print", "PRINT %d\r\n", d(count))
                            : VEXT_LINE("CommandMethordVEXT::print", "PRINT %d,%d\r\n", d(count),
                                        d(copies));
    writeCommandPieces({{line.text, line.length}});
    return COMMAND_SUCCESS;
}

// An immediate command, opened by ESC and an exclamation mark. The length beside the literal is
// counted by hand (ESC, !, F, CR, LF make 5) and must change with the text; the same goes for the
// other fixed commands written this way.
CommandErrorCode CommandMethordVEXT::feedLabel() {
    writeCommandPieces({{"\x1b!F\r\n", 5}});
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXT::cut() {
    writeCommandPieces({{"CUT\r\n", 5}});
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXT::calibrate() {
    writeCommandPieces({{"AUTODETECT\r\n", 12}});
    return COMMAND_SUCCESS;
}

// Also an immediate command. Success means that the bytes were handed over; no reply is read to
// confirm the restart.
CommandErrorCode CommandMethordVEXT::reboot() {
    writeCommandPieces({{"\x1b!C\r\n", 5}});
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXT::printSelfCheckingPage() {
    writeCommandPieces({{kSelfTest, sizeof(kSelfTest) - 1}});
    return COMMAND_SUCCESS;
}

// Sends the same self-test command, so the two calls print the same page.
CommandErrorCode CommandMethordVEXT::printConfiguration() {
    return printSelfCheckingPage();
}

// ---- Settings and storage ----------------------------------------------------------

CommandErrorCode CommandMethordVEXT::restoreDefaults() {
    writeCommandPieces({{"INITIALPRINTER\r\n", 16}});
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXT::deleteFile(char* name) {
    const char* stored = text(name);
    // A name holding "F," names the flash drive and brings its own quotes.
    bool bare = std::strstr(stored, "F,") != nullptr;
    // The bare form may contain quotes, because the caller supplies them, so CR, LF and immediate
    // commands are what it is checked for. The other form is wrapped in quotes below and must not
    // hold one: LOGO.PCX becomes KILL "LOGO.PCX", while F,"LOGO.PCX" is sent as it stands after
    // KILL.
    refuseName("CommandMethordVEXT::deleteFile", "name", stored,
               bare ? Field::Line : Field::Quoted);
    Line line = bare ? VEXT_LINE("CommandMethordVEXT::deleteFile", "KILL %s\r\n", stored)
                     : VEXT_LINE("CommandMethordVEXT::deleteFile", "KILL \"%s\"\r\n", stored);
    writeCommandPieces({{line.text, line.length}});
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXT::formatFlash() {
    // Two wildcard deletes, one without a drive and one for the flash drive, since a KILL line
    // addresses one place. Both go out in a single write.
    static const char kKillAll[] = "KILL \"*\"\r\nKILL F,\"*\"\r\n";
    writeCommandPieces({{kKillAll, sizeof(kKillAll) - 1}});
    return COMMAND_SUCCESS;
}

// Writes six assignments as one block, so the clock is not set by separate writes. The numbers are
// sent unpadded and as given: month 3 goes out as "3", and the year is not shortened or extended.
CommandErrorCode CommandMethordVEXT::setClock(CLOCK clock) {
    Line line =
        VEXT_LINE("CommandMethordVEXT::setClock",
                  "@YEAR = \"%d\"\r\n@MONTH = \"%d\"\r\n@DATE = \"%d\"\r\n@HOUR = "
                  "\"%d\"\r\n@MINUTE = \"%d\"\r\n@SECOND = \"%d\"\r\n",
                  clock.year, clock.month, clock.day, clock.hour, clock.minute, clock.second);
    writeCommandPieces({{line.text, line.length}});
    return COMMAND_SUCCESS;
}

// The value goes out in the printer's own unit without conversion, and density below is handled
// alike.
CommandErrorCode CommandMethordVEXT::setPrintSpeed(unsigned speed) {
    Line line = VEXT_LINE("CommandMethordVEXT::setPrintSpeed", "SPEED %d\r\n", d(speed));
    writeCommandPieces({{line.text, line.length}});
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXT::setDensity(unsigned density) {
    Line line = VEXT_LINE("CommandMethordVEXT::setDensity", "DENSITY %d\r\n", d(density));
    writeCommandPieces({{line.text, line.length}});
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXT::setPaperMode(PaperMode paperMode) {
    // Gap and black mark use a fixed length of 2 mm, which the caller cannot change through this
    // method. Continuous paper is expressed as a gap of zero.
    const char* command = nullptr;
    switch (raw_value(paperMode)) {
        case PAPER_MODE_GAP:
            command = "GAP 2 mm,0\r\n";
            break;
        case PAPER_MODE_CONTINUOUS:
            command = "GAP 0,0\r\n";
            break;
        case PAPER_MODE_BLACK_MARK:
            command = "BLINE 2 mm,0\r\n";
            break;
        default:
            refuseSetting("CommandMethordVEXT::setPaperMode", raw_value(paperMode));
    }
    writeCommandPieces({{command, std::strlen(command)}});
    return COMMAND_SUCCESS;
}

// Returns a code and writes nothing. It does not throw, unlike the unsupported MaxiCode below, so
// a caller that ignores the result will not notice.
CommandErrorCode CommandMethordVEXT::setSensorMode(SensorMode) {
    return COMMAND_NOT_SUPPORTED;
}

// The offset is signed and counted in dots: -8 gives "OFFSET -8 dot".
CommandErrorCode CommandMethordVEXT::setTearOffset(int offset) {
    Line line = VEXT_LINE("CommandMethordVEXT::setTearOffset", "OFFSET %d dot\r\n", offset);
    writeCommandPieces({{line.text, line.length}});
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXT::setPrintPara(PrintMode printMode, PrintMethod printMethod) {
    int mode = raw_value(printMode);
    int method = raw_value(printMethod);
    // Both halves are looked up and checked before the write, so a bad method cannot leave the
    // printer with just the new mode. Zero leaves a half unchanged: mode 0 with thermal transfer
    // sends "SET RIBBON ON" alone.
    const char* modeCommand = modeLine(mode);
    const char* methodCommand = methodLine(method);
    if (mode != 0 && modeCommand == nullptr)
        refuseSetting("CommandMethordVEXT::setPrintPara print mode", mode);
    if (method != 0 && methodCommand == nullptr)
        refuseSetting("CommandMethordVEXT::setPrintPara print method", method);
    // A half left out is an empty piece, which is not written.
    writeCommandPieces({{text(modeCommand), std::strlen(text(modeCommand))},
                        {text(methodCommand), std::strlen(text(methodCommand))}});
    return COMMAND_SUCCESS;
}

// There is no value for "leave unchanged" here: a mode without a command line throws.
CommandErrorCode CommandMethordVEXT::setPrintMode(PrintMode printMode) {
    const char* command = modeLine(raw_value(printMode));
    if (command == nullptr) refuseSetting("CommandMethordVEXT::setPrintMode", raw_value(printMode));
    writeCommandPieces({{command, std::strlen(command)}});
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXT::setPrintMethod(PrintMethod printMethod) {
    const char* command = methodLine(raw_value(printMethod));
    if (command == nullptr)
        refuseSetting("CommandMethordVEXT::setPrintMethod", raw_value(printMethod));
    writeCommandPieces({{command, std::strlen(command)}});
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXT::setLabelOffset(int, int) {
    return COMMAND_NOT_SUPPORTED;
}

CommandErrorCode CommandMethordVEXT::setPrintDirection(PrintDirection direction) {
    const char* command = nullptr;
    // Unknown values throw inside refuseSetting, so the command is set whenever the write is
    // reached.
    switch (raw_value(direction)) {
        case PRINT_DIRECTION_NORMAL:
            command = "DIRECTION 0\r\n";
            break;
        case PRINT_DIRECTION_INVERTED:
            command = "DIRECTION 1\r\n";
            break;
        default:
            refuseSetting("CommandMethordVEXT::setPrintDirection", raw_value(direction));
    }
    writeCommandPieces({{command, std::strlen(command)}});
    return COMMAND_SUCCESS;
}

// Sends the x and y of the reference point as one line, in that order and without a range check
// here.
CommandErrorCode CommandMethordVEXT::setReference(unsigned x, unsigned y) {
    Line line = VEXT_LINE("CommandMethordVEXT::setReference", "REFERENCE %d,%d\r\n", d(x), d(y));
    writeCommandPieces({{line.text, line.length}});
    return COMMAND_SUCCESS;
}

// ---- Downloads and stored formats --------------------------------------------------

CommandErrorCode CommandMethordVEXT::storeFile(const char* operation, const char* headerTemplate,
                                               unsigned char* data, unsigned length, char* path) {
    // Bad input up to the header is reported by return code; just a header too long for its buffer
    // throws. Nothing is written until every check has passed.
    if (data == nullptr || length == 0 || length > kMaxLength) {
        LOGE(operation, "file data invalid, length", d(length));
        return COMMAND_INVALID_VALUE;
    }
    char drive[2] = {0};
    // Sized from the whole path plus a terminator, so the name part cut out of it fits. A null
    // path still gets one byte, which gives SplitPath a valid empty buffer.
    std::vector<char> name(path ? std::strlen(path) + 1 : 1, '\0');
    int split = SplitPath(path, drive, name.data());
    // A result other than 0 is itself the error code and is passed on unchanged.
    if (split != 0) {
        LOGE(operation, "path invalid", text(path));
        return static_cast<CommandErrorCode>(split);
    }
    if (drive[0] != 'R' && drive[0] != 'E') {
        LOGE(operation, "drive should be R or E", text(path));
        return COMMAND_INVALID_VALUE;
    }
    // The name stands between commas in the header, so A,B.PCX would end its field after the A and
    // shift the fields behind it. This check comes on top of the general rule for stored names.
    if (!CheckStoredName(name.data()) ||
        fieldEnd(name.data(), std::strlen(name.data()), Field::Header) != nullptr) {
        LOGE(operation, "stored name invalid", name.data());
        return COMMAND_INVALID_VALUE;
    }
    // The template must take the drive, the name and the length in this order. It arrives as a
    // variable, so the compiler cannot check it here. For drive R, name LOGO.PCX and 5000 bytes,
    // the PCX template gives "~DYR:LOGO.PCX,B,X,5000,,".
    Formatted<kHeaderSize> header =
        formatLine<kHeaderSize>(operation, headerTemplate, drive, name.data(), d(length));
    // The file follows the header directly, without a line end. Its bytes need no check like that
    // of quoted content, because the header announces their number.
    writeCommandPieces(
        {{header.text, header.length}, {reinterpret_cast<const char*>(data), length}});
    return COMMAND_SUCCESS;
}

// The font data itself is not examined, unlike a PCX file; storeFile checks that it is present and
// that the path is valid.
CommandErrorCode CommandMethordVEXT::downloadTTF(unsigned char* data, unsigned length, char* path) {
    return storeFile("CommandMethordVEXT::downloadTTF", kStoreFontHeader, data, length, path);
}

CommandErrorCode CommandMethordVEXT::downloadPCX(unsigned char* data, unsigned length, char* path) {
    // The length test must come first: IsBlackWhitePCX receives just the pointer, so it cannot
    // know whether a whole header is there to read.
    if (data == nullptr || length < kPcxHeaderSize || !IsBlackWhitePCX(data)) {
        LOGE("CommandMethordVEXT::downloadPCX not a 1-bit PCX file, length", d(length));
        return COMMAND_INVALID_VALUE;
    }
    return storeFile("CommandMethordVEXT::downloadPCX", "~DY%s:%s,B,X,%d,,", data, length, path);
}

// ---- Label composition ---------------------------------------------------------------

CommandErrorCode CommandMethordVEXT::setLabelSize(unsigned width, unsigned height) {
    // Both sizes are given in dots, so no resolution is needed to convert them.
    Line line = VEXT_LINE("CommandMethordVEXT::setLabelSize", "SIZE %d dot,%d dot\r\n", d(width),
                          d(height));
    writeCommandPieces({{line.text, line.length}});
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXT::printText(unsigned x, unsigned y, char* font, char* value,
                                               unsigned length, ROTATED rotation, unsigned height,
                                               unsigned width, unsigned) {
    const char* operation = "CommandMethordVEXT::printText";
    // The font name becomes part of the line, which sendQuoted does not examine, so it has to be
    // checked here before formatting.
    refuseName(operation, "font name", text(font), Field::Quoted);
    // The horizontal size comes before the vertical one.
    Line line = VEXT_LINE(operation, "TEXT %d,%d,\"%s\",%d,%d,%d,0,", d(x), d(y), text(font),
                          raw_value(rotation), d(width), d(height));
    // Empty text is allowed, which sends an empty pair of quotes. Font A at 10,20 with rotation 0,
    // width 12 and height 24 gives the line TEXT 10,20,"A",0,12,24,0, and the text follows it.
    sendQuoted(operation, line.text, line.length, reinterpret_cast<unsigned char*>(value), length,
               true);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXT::printBarcode1D(unsigned x, unsigned y, unsigned type,
                                                    unsigned rotation, unsigned char* content,
                                                    unsigned length, unsigned height, unsigned hri,
                                                    unsigned narrow, unsigned wide) {
    const char* operation = "CommandMethordVEXT::printBarcode1D";
    // Without this check an unknown type would leave the name empty and send a barcode command
    // without a symbology.
    if (type < BARCODE_CODE128 || type > BARCODE_UPCE) {
        LOGE(operation, "barcode type not support", type);
        throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
    }
    char name[8];
    VextBarTypeChangeStr(type, name, sizeof(name));
    // The command wants height and text setting before the rotation, whereas the parameters start
    // with the rotation. Swapped values would still compile, as they are all numbers.
    Line line = VEXT_LINE(operation, "BARCODE %d,%d,\"%s\",%d,%d,%d,%d,%d,", d(x), d(y), name,
                          d(height), d(hri), d(rotation), d(narrow), d(wide));
    sendQuoted(operation, line.text, line.length, content, length, false);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXT::printStoredImage(unsigned x, unsigned y, const char* name) {
    const char* operation = "CommandMethordVEXT::printStoredImage";
    const char* stored = text(name);
    // The extension picks the command and is matched in capitals, so logo.pcx is refused. PCX is
    // tested first and wins if a name holds both.
    const char* templ = std::strstr(stored, ".PCX")   ? "PUTPCX %d,%d,\"%s\"\r\n"
                        : std::strstr(stored, ".BMP") ? "PUTBMP %d,%d,\"%s\"\r\n"
                                                      : nullptr;
    if (templ == nullptr) {
        LOGE(operation, "name holds neither .PCX nor .BMP", stored);
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    refuseName(operation, "name", stored, Field::Quoted);
    Line line = VEXT_LINE(operation, templ, d(x), d(y), stored);
    writeCommandPieces({{line.text, line.length}});
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXT::PrintImage(unsigned x, unsigned y, unsigned bytesPerRow,
                                                unsigned rows, char* bits) {
    const char* operation = "CommandMethordVEXT::PrintImage";
    // Multiplied in 64 bits: 65536 bytes per row times 65536 rows would wrap to 0 in 32 bits. The
    // caller's buffer must hold this many bytes, as its real size is not known here.
    uint64_t total = static_cast<uint64_t>(bytesPerRow) * rows;
    if (bits == nullptr || total == 0 || total > kMaxLength) {
        LOGE(operation, "image invalid, bytes per row", bytesPerRow, "rows", rows);
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    Line line =
        VEXT_LINE(operation, "BITMAP %d,%d,%d,%d,%d,", d(x), d(y), d(bytesPerRow), d(rows), 1);
    // The raster is raw data and may hold quotes or line ends. Its length follows from the row
    // size and row count in the line, so it is neither checked for such bytes nor closed with CR
    // LF.
    writeCommandPieces({{line.text, line.length}, {bits, static_cast<size_t>(total)}});
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXT::PrintRectangle(unsigned x, unsigned y, unsigned width,
                                                    unsigned height, unsigned thickness) {
    // BOX takes two opposite corners, not a size: x 10, y 20, width 100 and height 50 are sent as
    // 10,20,110,70.
    Line line = VEXT_LINE("CommandMethordVEXT::PrintRectangle", "BOX %d,%d,%d,%d,%d\r\n", d(x),
                          d(y), d(x + width), d(y + height), d(thickness));
    writeCommandPieces({{line.text, line.length}});
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXT::PrintEllipse(unsigned x, unsigned y, unsigned width,
                                                  unsigned height, unsigned thickness) {
    // Unlike BOX, this command takes width and height as they are, so nothing is added to x and y.
    Line line = VEXT_LINE("CommandMethordVEXT::PrintEllipse", "ELLIPSE %d,%d,%d,%d,%d\r\n", d(x),
                          d(y), d(width), d(height), d(thickness));
    writeCommandPieces({{line.text, line.length}});
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXT::PrintLine(unsigned x1, unsigned y1, unsigned x2, unsigned y2,
                                               unsigned thickness) {
    // One command serves lines of any slope, horizontal and vertical ones included, and the ends
    // are sent in the order given.
    Line line = VEXT_LINE("CommandMethordVEXT::PrintLine", "DIAGONAL %d,%d,%d,%d,%d\r\n", d(x1),
                          d(y1), d(x2), d(y2), d(thickness));
    writeCommandPieces({{line.text, line.length}});
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXT::PrintTriangle(unsigned x1, unsigned y1, unsigned x2,
                                                   unsigned y2, unsigned x3, unsigned y3,
                                                   unsigned thickness) {
    // Draws the sides 1-2, 1-3 and 2-3 as three lines. They are formatted into one buffer and
    // written together, so the whole triangle has to fit kCommandSize.
    Line line = VEXT_LINE(
        "CommandMethordVEXT::PrintTriangle",
        "DIAGONAL %d,%d,%d,%d,%d\r\nDIAGONAL %d,%d,%d,%d,%d\r\nDIAGONAL %d,%d,%d,%d,%d\r\n", d(x1),
        d(y1), d(x2), d(y2), d(thickness), d(x1), d(y1), d(x3), d(y3), d(thickness), d(x2), d(y2),
        d(x3), d(y3), d(thickness));
    writeCommandPieces({{line.text, line.length}});
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXT::clearPrintBuffer() {
    writeCommandPieces({{"CLS\r\n", 5}});
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXT::printBarcodePDF417(unsigned x, unsigned y, unsigned rotation,
                                                        unsigned char* content, unsigned length,
                                                        unsigned security, unsigned moduleHeight,
                                                        unsigned moduleWidth, unsigned rows,
                                                        unsigned columns) {
    const char* operation = "CommandMethordVEXT::printBarcodePDF417";
    // The module width comes before the height.
    Line line =
        VEXT_LINE(operation, "PDF417 %d,%d,%d,%d,%d,E%d,W%d,H%d,R%d,C%d,", d(x), d(y), 9999, 9999,
                  d(rotation), d(security), d(moduleWidth), d(moduleHeight), d(rows), d(columns));
    sendQuoted(operation, line.text, line.length, content, length, false);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXT::printBarcodeQRCODE(unsigned x, unsigned y, unsigned rotation,
                                                        unsigned char* content, unsigned length,
                                                        unsigned char ecc, unsigned moduleSize,
                                                        unsigned model) {
    const char* operation = "CommandMethordVEXT::printBarcodeQRCODE";
    // The error correction level is written as a character, so the caller passes the letter and
    // not a number. Level M at 10,20 with module size 5, rotation 0 and model 2 gives "QRCODE
    // 10,20,M,5,A,0,M2,".
    Line line = VEXT_LINE(operation, "QRCODE %d,%d,%c,%d,%c,%d,M%d,", d(x), d(y), ecc,
                          d(moduleSize), 'A', d(rotation), d(model));
    sendQuoted(operation, line.text, line.length, content, length, false);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXT::printBarcodeMAXICODE(unsigned, unsigned, unsigned char*,
                                                          unsigned, unsigned) {
    LOGE("CommandMethordVEXT::printBarcodeMAXICODE not supported by this language");
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

CommandErrorCode CommandMethordVEXT::printBarcodeDMATRIX(unsigned x, unsigned y, unsigned rotation,
                                                         unsigned char* content, unsigned length,
                                                         unsigned rows, unsigned columns,
                                                         unsigned moduleSize) {
    const char* operation = "CommandMethordVEXT::printBarcodeDMATRIX";
    // Size and symbol shape are checked before formatting, so a bad pair of rows and columns
    // throws here and is not left to the printer.
    if (moduleSize < 1 || moduleSize > 40) {
        LOGE(operation, "module size invalid", moduleSize);
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    if (!ValidRowsColumnsDM(d(rows), d(columns))) {
        LOGE(operation, "rows", d(rows), "columns", d(columns), "not a symbol size");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    // No comma between the last number and the opening quote.
    Line line = VEXT_LINE(operation, "DMATRIX %d,%d,%d,%d,X%d,R%d,%d,%d", d(x), d(y), 0, 0,
                          d(moduleSize), d(rotation), d(rows), d(columns));
    sendQuoted(operation, line.text, line.length, content, length, false);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXT::selectPrinterCodepage(int codepage) {
    const char* command = nullptr;
    switch (codepage) {
        case CODEPAGE_WIN1255:
            command = "CODEPAGE 1255\r\n";
            break;
        case CODEPAGE_WIN1254:
            command = "CODEPAGE 1254\r\n";
            break;
        case CODEPAGE_WIN1253:
            command = "CODEPAGE 1253\r\n";
            break;
        case CODEPAGE_WIN1252:
            command = "CODEPAGE 1252\r\n";
            break;
        case CODEPAGE_WIN1251:
            command = "CODEPAGE 1251\r\n";
            break;
        case CODEPAGE_WIN1250:
            command = "CODEPAGE 1250\r\n";
            break;
        // The default selector shares the command of code page 850, so choosing it still writes a
        // command and replaces an earlier selection.
        case CODEPAGE_850:
        case CODEPAGE_DEFAULT:
            command = "CODEPAGE 850\r\n";
            break;
        case CODEPAGE_UTF8:
            command = "CODEPAGE UTF-8\r\n";
            break;
        default:
            LOGE("CommandMethordVEXT::selectPrinterCodepage code page", codepage, "not supported");
            // An unknown selector returns a code and leaves the current code page alone, whereas
            // unknown paper modes and directions throw. Returning here also keeps a null command
            // from reaching strlen.
            return COMMAND_NOT_SUPPORTED;
    }
    writeCommandPieces({{command, std::strlen(command)}});
    return COMMAND_SUCCESS;
}

}  // namespace ORLN
