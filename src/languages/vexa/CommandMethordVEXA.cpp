/*
 * Turns label, setting, file and status calls into the line commands of the VEXA language and
 * reads the replies of its queries. Most methods check their arguments, format a command and pass
 * it to writeCommand; the replies are parsed by the helpers of VexaReplies.h. A label is opened by
 * setLabelSize, filled by the field methods and closed by print. The print mode and the tear
 * position are remembered here, because print and TearModePostionSet choose their commands by
 * them, so the mode has to be set first.
 */
#include "languages/vexa/CommandMethordVEXA.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "imaging/Binarize.h"
#include "languages/CommandText.h"
#include "languages/vexa/VexaReplies.h"
#include "log/Log.h"
#include "printer/Printer.h"
#include "util/ExceptionSDK.h"
#include "util/TextUtil.h"

// The two command prefixes, written before a quoted text as their own literal
// (a hexadecimal escape would otherwise swallow a following digit or letter).
#define VEXA_SOH "\x01"
#define VEXA_STX "\x02"

namespace ORLN {

namespace {

// Single characters for the "%c" places of templates; the string macros above serve where literals
// are joined.
constexpr char kSTX = 0x02;
constexpr char kCR = '\r';
constexpr char kLF = '\n';

// Coordinates and sizes of a field record are four digits.
constexpr unsigned kFieldLimit = 10000;
// Seven characters of record type, eight digits of position, a CR and four size bytes make 20.
constexpr size_t kImageHeaderBytes = 20;

// ReadStringData's buffers are released with std::free, not delete; holding them in a Reply frees
// them also when a later step throws.
struct FreeReply {
    void operator()(char* p) const { std::free(p); }
};
using Reply = std::unique_ptr<char, FreeReply>;

// Field records are lines and system commands start with SOH or STX, and the
// language has no escape: caller data holding CR, LF, SOH or STX would end its
// field or start a command of its own, so it is refused with code 2.
void refuseFieldBreaks(const char* operation, const char* field, const void* data, size_t length) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    // Null data passes whatever its length, matching withData, which then appends nothing.
    for (size_t i = 0; bytes != nullptr && i < length; ++i) {
        unsigned char c = bytes[i];
        if (c == '\r' || c == '\n' || c == 0x01 || c == 0x02) {
            LOGE(operation, field, "holds the byte", static_cast<unsigned>(c), "at", i,
                 "which would end its field");
            throw ExceptionSDK(INVALID_PARAMETER);
        }
    }
}

// For terminated names; a null name counts as empty and passes.
void refuseNameBreaks(const char* operation, const char* field, const char* name) {
    refuseFieldBreaks(operation, field, name, name ? std::strlen(name) : 0);
}

// Gives the numbers 1 to 4, not the characters '1' to '4', so the result has to be printed with
// "%d". Any angle other than the three listed, 0 included, is unrotated.
char rotationDigit(unsigned rotation) {
    switch (rotation) {
        case ROTATED_90:
            return 2;
        case ROTATED_180:
            return 3;
        case ROTATED_270:
            return 4;
        default:
            return 1;
    }
}

// Bar and module widths: 0..9 as the digit, above 9 the character 56 + v.
char widthCharacter(unsigned value) {
    return static_cast<char>(value <= 9 ? '0' + value : 56 + value);
}

// Letters of the one-dimensional symbologies, by BARCODETYPE 1..9.
const char kBarcodeLetters[] = "EAOGFIDBC";

// The field data and the CR LF that end a record, after its header.
std::string withData(std::string header, const void* data, unsigned length) {
    // One reservation covers header, data and line end. The data is appended by its length, so NUL
    // bytes inside it survive, and null data leaves a record of header and CR LF.
    header.reserve(header.size() + length + 2);
    if (data != nullptr) header.append(static_cast<const char*>(data), length);
    header += "\r\n";
    return header;
}

// A register write: the bits of `mask` take those of `value`.
std::string registerWrite(const char* templ, unsigned mask, unsigned value) {
    // Mask 0x40 with value 0x40 on register 2 gives STX, "j24040", CR, LF. The template must take
    // a character, two hexadecimal numbers and two characters in this order.
    return command_format(templ, kSTX, mask, value, kCR, kLF);
}

// An image download: its header, the file bytes, then the end of the download.
std::string imageDownload(std::string header, const unsigned char* data, unsigned length) {
    // The file bytes are appended by length and never pass through a format, since they may hold
    // NUL or "%".
    if (data != nullptr) header.append(reinterpret_cast<const char*>(data), length);
    header += command_format("%sH%s%s", VEXA_STX, "\r", "\n");
    return header;
}

// Several setters share register 2 and are kept apart by their masks: 0x40 for continuous paper,
// 0x30 for the print mode, 0x80 for the print method. A wider mask in one of them would overwrite
// the settings of the others.
const char kRegisterWrite2[] = "%cj2%02x%02x%c%c";

// Needs a non-null font; the callers pass theirs through text() first. True selects the header
// form with a single font digit.
bool isOneDigit(const char* font) {
    return std::strlen(font) == 1 && font[0] >= '0' && font[0] <= '9';
}

}  // namespace

// Status and firmware requests depend on this, because the status reply has another layout on a
// network port and the firmware reply is read in another way there.
bool CommandMethordVEXA::onNetworkPort() {
    return getPrinter()->getConnection()->line() == Connection::Line::Network;
}

// ---- Status ------------------------------------------------------------------

void CommandMethordVEXA::getPrinterStatus(PrinterStatus* status) {
    getPrinterStatus(status, kUseReadTimeout);
}

// The flags in `status` are set last, after the reply has been recognised, so a call that throws
// leaves the caller's structure as it was. No reply at all is a COMMUNICATION_ERROR, while a reply
// that cannot be read is INVALID_DATA.
void CommandMethordVEXA::getPrinterStatus(PrinterStatus* status, unsigned readTimeoutMs) {
    if (status == nullptr) {
        LOGE("CommandMethordVEXA::getPrinterStatus status is NULL");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    bool network = onNetworkPort();
    // Two status bytes and CR LF, or on a network port SOH, B, NUL, A: four
    // bytes either way. A shorter reply ends when the line goes quiet.
    ReplyOptions options;
    options.end = ReplyEnd::atLeast(4);
    options.readTimeoutMs = readTimeoutMs;
    std::string reply = exchange(VEXA_SOH "H\r\n", options);
    if (reply.empty()) {
        LOGE(network ? "CommandMethordVEXA::getPrinterStatus net read nothing"
                     : "CommandMethordVEXA::getPrinterStatus read nothing");
        throw ExceptionSDK(COMMUNICATION_ERROR, noAnswerSentence("status request"));
    }
    unsigned char a = 0;
    unsigned char b = 0;
    // The port decides which of the two layouts is looked for; both yield the same two status
    // bytes, so the flags are set in one way.
    if (!vexaStatusBytes(reply, network, &a, &b)) {
        LOGE(network ? "CommandMethordVEXA::getPrinterStatus net status error"
                     : "CommandMethordVEXA::getPrinterStatus status error",
             byte_2_str_space(reply));
        throw ExceptionSDK(INVALID_DATA, notAReplySentence("status request"));
    }
    LOGD("CommandMethordVEXA::getPrinterStatus status", byte_2_str_space(reply));
    vexaSetStatusFlags(a, b, status);
}

// ---- Stored files and printer information --------------------------------------

CommandErrorCode CommandMethordVEXA::FileCmdExplain(const char* command, FILES_DATA* result) {
    // The outcome of vexaParseListing is not passed on: COMMAND_SUCCESS tells that the exchange
    // was made, not that the listing was complete. getRemainingMemory needs that outcome and so
    // reads the listing itself.
    if (result == nullptr) {
        LOGE("CommandMethordVEXA::FileCmdExplain result is NULL");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    int received = 0;
    Reply reply(ReadStringData(command, &received));
    vexaParseListing(reply.get(), static_cast<size_t>(received), result);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXA::listNames(const char* command, tagFileNameANSII* names,
                                               unsigned* count, unsigned* bytes) {
    // The nothrow form lets a failed allocation end as the library's own MEMORY_OPERATE_ERROR
    // instead of std::bad_alloc.
    std::unique_ptr<FILES_DATA> files(new (std::nothrow) FILES_DATA);
    if (!files) throw ExceptionSDK(MEMORY_OPERATE_ERROR);
    FileCmdExplain(command, files.get());
    unsigned listed = files->count;
    // Without an array or a count the names are skipped and just the size is reported, so a caller
    // can ask for `bytes` first and allocate. The array must have room for all listed names, since
    // *count is written here and not read.
    if (names != nullptr && count != nullptr) {
        for (unsigned i = 0; i < listed; ++i)
            std::memcpy(names[i].fileName, files->names[i], kFileNameSize);
        *count = listed;
    }
    if (bytes) *bytes = listed * kFileNameSize;
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXA::getImageFileName(tagFileNameANSII* names, unsigned* count,
                                                      unsigned* bytes) {
    return listNames(VEXA_STX "WG\r\n", names, count, bytes);
}

CommandErrorCode CommandMethordVEXA::getFontFileName(tagFileNameANSII* names, unsigned* count,
                                                     unsigned* bytes) {
    return listNames(VEXA_STX "WF\r\n", names, count, bytes);
}

// The free memory comes with the font listing, so this sends the same request as getFontFileName.
// A listing without the numbers throws before either output is written.
CommandErrorCode CommandMethordVEXA::getRemainingMemory(unsigned* first, unsigned* second) {
    std::unique_ptr<FILES_DATA> files(new (std::nothrow) FILES_DATA);
    if (!files) throw ExceptionSDK(MEMORY_OPERATE_ERROR);
    int received = 0;
    Reply reply(ReadStringData(VEXA_STX "WF\r\n", &received));
    if (!vexaParseListing(reply.get(), static_cast<size_t>(received), files.get())) {
        LOGE("CommandMethordVEXA::getRemainingMemory listing carries no free memory:",
             byte_2_str_space(reply.get(), received < 32 ? received : 32));
        throw ExceptionSDK(INVALID_DATA);
    }
    // The numbers change places: `first` receives the second number of the listing and `second`
    // the first. Either pointer may be null.
    if (first) *first = static_cast<unsigned>(files->secondNumber);
    if (second) *second = static_cast<unsigned>(files->firstNumber);
    return COMMAND_SUCCESS;
}

char* CommandMethordVEXA::getPrinterName(char* buffer) {
    // Spelled byte by byte with its own terminating 0. The cast is needed because 0x99 does not
    // fit a signed char, which a braced list would reject.
    const char request[] = {0x1D, 'I', static_cast<char>(0x99), kCR, kLF, 0};
    int received = 0;
    Reply reply(ReadStringData(request, &received));
    const char* name = reply.get();
    size_t length = static_cast<size_t>(received);
    // The name is what stands before the first "(": a reply of "ABC(1)" gives "ABC".
    const void* open = std::memchr(name, '(', length);
    // Without a "(" the last byte (the line end) is not part of the name.
    length = open ? static_cast<size_t>(static_cast<const char*>(open) - name) : length - 1;
    // The buffer must hold kPrinterNameSize bytes, as that is the size the copy is allowed to
    // fill.
    return copy_reply_text(buffer, kPrinterNameSize, name, length);
}

char* CommandMethordVEXA::getFirmwareVersion(char* buffer) {
    const char request[] = {kSTX, 'v', kCR, kLF, 0};
    bool network = onNetworkPort();
    std::string reply =
        network ? writeAndReadDataAfterClear(request, 100, 0) : writeAndReadData(request);
    if (reply.empty()) {
        LOGE(network ? "CommandMethordVEXA::getFirmwareVersion net read nothing"
                     : "CommandMethordVEXA::getFirmwareVersion read nothing");
        throw ExceptionSDK(COMMUNICATION_ERROR);
    }
    return copy_reply_text(buffer, kVersionTextSize, reply.data(), reply.size());
}

// Reads the same way on all ports, unlike getFirmwareVersion. The buffer must hold
// kVersionTextSize bytes.
char* CommandMethordVEXA::getSerialNumber(char* buffer) {
    std::string reply = writeAndReadDataAfterClear(VEXA_STX "#Y\r\n", 100, 0);
    if (reply.empty()) {
        LOGE("CommandMethordVEXA::getSerialNumber read nothing");
        throw ExceptionSDK(COMMUNICATION_ERROR);
    }
    return copy_reply_text(buffer, kVersionTextSize, reply.data(), reply.size());
}

// Settings cannot be read back in this language; no facade asks.
int CommandMethordVEXA::getPrintSpeed() {
    return 2;
}
int CommandMethordVEXA::getPrintDensity() {
    return 2;
}
int CommandMethordVEXA::getResolution() {
    return 2;
}
int CommandMethordVEXA::getLabellength() {
    return 2;
}
int CommandMethordVEXA::getTearOffset() {
    return 2;
}
int CommandMethordVEXA::getPrintVerticalOffset() {
    return 2;
}
int CommandMethordVEXA::getprintHorizontalOffset() {
    return 2;
}
// Like the numbers above, these answers are constants. The setters below do not change them, so
// they must not be used as the state of the printer.
PaperMode CommandMethordVEXA::getPaperMode() {
    return PAPER_MODE_GAP;
}
SensorMode CommandMethordVEXA::getSensorMode() {
    return SENSOR_MODE_UNSPECIFIED;
}
PrintMode CommandMethordVEXA::getPrintMode() {
    return PRINT_MODE_TEAR_OFF;
}
PrintMethod CommandMethordVEXA::getPrintMethod() {
    return PRINT_METHOD_DIRECT_THERMAL;
}
PrintDirection CommandMethordVEXA::getPrintDirection() {
    return PRINT_DIRECTION_NORMAL;
}

// ---- Control ---------------------------------------------------------------------

CommandErrorCode CommandMethordVEXA::print(unsigned count, unsigned) {
    // "Q" carries the number of copies and "E" ends the label that setLabelSize opened, so both
    // must come after the last field. A count of 5 is sent as "Q0005".
    writeCommand(command_format("Q%04d\r\nE\r\n", d(count)));
    // The remembered tear position is sent in tear-off and rewind mode, 25 as "JP025"; the other
    // modes leave the command out.
    if (printMode_ == PRINT_MODE_TEAR_OFF || printMode_ == PRINT_MODE_REWIND)
        writeCommand(command_format("%cJP%03d%c%c", kSTX, tearPosition_, kCR, kLF));
    // "H" after STX is another command than the "H" after SOH in getPrinterStatus; no reply is
    // read here.
    writeCommand(VEXA_STX "H\r\n");
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXA::feedLabel() {
    writeCommand(VEXA_STX "F\r\n");
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXA::cut() {
    const char command[] = {kSTX, 'o', kCR, kLF, 0};
    writeCommand(command);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXA::calibrate() {
    writeCommand(VEXA_STX "JC\r\n");
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXA::reboot() {
    const char command[] = {0x01, '#', kCR, kLF, 0};
    writeCommand(command);
    return COMMAND_SUCCESS;
}

// The self-check page and the configuration printout are the same page.
CommandErrorCode CommandMethordVEXA::printSelfCheckingPage() {
    writeCommand(VEXA_STX "Z\r\n");
    return COMMAND_SUCCESS;
}
CommandErrorCode CommandMethordVEXA::printConfiguration() {
    return printSelfCheckingPage();
}

// ---- Settings and storage ----------------------------------------------------------

CommandErrorCode CommandMethordVEXA::restoreDefaults() {
    writeCommand(VEXA_STX "KrEEP\r\n");
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXA::formatFlash() {
    writeCommand(VEXA_STX "qB\r\n");
    return COMMAND_SUCCESS;
}

// The caller gives neither module nor kind of file, so the name is deleted in all six
// combinations. No reply is read, and a name that was not stored is not reported.
CommandErrorCode CommandMethordVEXA::deleteFile(char* name) {
    refuseNameBreaks("CommandMethordVEXA::deleteFile", "file name", name);
    const char* stored = text(name);
    // From modules A and B, as image (G), as label (L) and as font (F).
    writeCommand(command_format(VEXA_STX "xAG%s\r\n" VEXA_STX "xBG%s\r\n", stored, stored));
    writeCommand(command_format(VEXA_STX "xAL%s\r\n" VEXA_STX "xBL%s\r\n", stored, stored));
    writeCommand(command_format(VEXA_STX "xAF%s\r\n" VEXA_STX "xBF%s\r\n", stored, stored));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXA::setPrintSpeed(unsigned speed) {
    // One step of speed moves the letter by two: speed 4 gives 64 + 8 = 72, "H". Speeds 1 to 13
    // give the letters "B" to "Z".
    char letter = static_cast<char>((64 + 2 * speed) & ~1u);
    writeCommand(command_format(VEXA_STX "L\r\nP%c\r\nX\r\n", letter));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXA::setDensity(unsigned density) {
    // Values above 30 are sent as 30, so 45 gives "H30"; 5 gives "H05". The field is two digits
    // wide.
    writeCommand(command_format(VEXA_STX "L\r\nH%02d\r\nX\r\n", d(density > 30 ? 30 : density)));
    return COMMAND_SUCCESS;
}

// The paper mode is spread over two registers. Black mark clears bit 0x80 of register 4, and
// continuous sets bit 0x40 of register 2. Continuous therefore sends "j48080" and "j24040", gap
// "j48080" and "j24000", black mark "j48000" and "j24000"; an unknown mode is sent as gap.
CommandErrorCode CommandMethordVEXA::setPaperMode(PaperMode paperMode) {
    int mode = raw_value(paperMode);
    writeCommand(
        registerWrite("%cj4%02x%02x%c%c", 0x80, mode == PAPER_MODE_BLACK_MARK ? 0x00 : 0x80));
    writeCommand(registerWrite(kRegisterWrite2, 0x40, mode == PAPER_MODE_CONTINUOUS ? 0x40 : 0x00));
    return COMMAND_SUCCESS;
}

// COMMAND_SUCCESS is returned also when the mode has no command and nothing was sent.
CommandErrorCode CommandMethordVEXA::setSensorMode(SensorMode sensorMode) {
    int mode = raw_value(sensorMode);
    // Any other value has no command.
    if (mode == SENSOR_MODE_BLACK_MARK) writeCommand(command_format("%cr%c%c", kSTX, kCR, kLF));
    if (mode == SENSOR_MODE_GAP) writeCommand(command_format("%ce%c%c", kSTX, kCR, kLF));
    return COMMAND_SUCCESS;
}

namespace {

// Register bits of the print modes 1, 2, 3 (0 for any other).
unsigned modeBits(int mode, unsigned tearOff, unsigned peelOff, unsigned rewind) {
    // The callers bring their own bits because they differ for tear-off: setPrintPara passes 0x30
    // and setPrintMode 0x20. Cutter falls to the default and gets 0.
    switch (mode) {
        case PRINT_MODE_TEAR_OFF:
            return tearOff;
        case PRINT_MODE_PEEL_OFF:
            return peelOff;
        case PRINT_MODE_REWIND:
            return rewind;
        default:
            return 0;
    }
}

}  // namespace

CommandErrorCode CommandMethordVEXA::setPrintPara(PrintMode printMode, PrintMethod printMethod) {
    // Kept as the caller's raw number for print and TearModePostionSet, which compare it later.
    printMode_ = raw_value(printMode);
    unsigned value = modeBits(printMode_, 0x30, 0x10, 0x30);
    // Adding acts as setting the bit, because no print mode uses 0x80. Peel-off with thermal
    // transfer is 0x10 + 0x80 = 0x90, sent as "j2b090"; mask 0xb0 covers mode and method in one
    // write.
    if (raw_value(printMethod) == PRINT_METHOD_THERMAL_TRANSFER) value += 0x80;
    writeCommand(registerWrite(kRegisterWrite2, 0xb0, value));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXA::setPrintMode(PrintMode printMode) {
    printMode_ = raw_value(printMode);
    // Mask 0x30 leaves the method bit 0x80 alone, so a print method set earlier stays in force.
    writeCommand(registerWrite(kRegisterWrite2, 0x30, modeBits(printMode_, 0x20, 0x10, 0x30)));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXA::setPrintMethod(PrintMethod method) {
    bool transfer = raw_value(method) == PRINT_METHOD_THERMAL_TRANSFER;
    writeCommand(registerWrite(kRegisterWrite2, 0x80, transfer ? 0x80 : 0x00));
    return COMMAND_SUCCESS;
}

// Any value other than inverted is sent as the normal direction.
CommandErrorCode CommandMethordVEXA::setPrintDirection(PrintDirection direction) {
    writeCommand(raw_value(direction) == PRINT_DIRECTION_INVERTED ? VEXA_STX "u1\r\n"
                                                                  : VEXA_STX "u0\r\n");
    return COMMAND_SUCCESS;
}

// `x` goes into the "C" line and `y` into the "R" line, four digits each.
CommandErrorCode CommandMethordVEXA::setReference(unsigned x, unsigned y) {
    writeCommand(command_format("C%04d\r\nR%04d\r\n", d(x), d(y)));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXA::TearModePostionSet(int position) {
    // The command has three digits for the position, hence 0 to 999.
    if (position < 0 || position >= 1000) {
        LOGE("CommandMethordVEXA::TearModePostionSet position invalid ", position);
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    // Remembered in all modes, also when 0 is sent below, because print uses the position in
    // rewind mode too.
    tearPosition_ = position;
    // Tear-off and peel-off send the position itself, 120 as "f120"; other modes send "f000". The
    // mode is the one known at this moment: changing it later does not send the position again.
    if (printMode_ == PRINT_MODE_TEAR_OFF || printMode_ == PRINT_MODE_PEEL_OFF)
        writeCommand(command_format(VEXA_STX "N\r\n%cf%03d\r\n", kSTX, position));
    else
        writeCommand(command_format("%cf%03d\r\n", kSTX, 0));
    return COMMAND_SUCCESS;
}

// ---- Downloads and stored formats --------------------------------------------------

CommandErrorCode CommandMethordVEXA::downloadBMP(unsigned char* data, unsigned length, char* name) {
    std::string stored = text(name);
    // "A:" or "B:" takes 2 characters, the name 1 to 8 and ".BMP" 4, which makes 7 to 14. A null
    // name became the empty text above and is refused here.
    if (stored.size() < 7 || stored.size() > 14) {
        LOGW("CommandMethordVEXA::downloadBMP file name length should between 1 and 8");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    if (!str_starts_with(stored, "A:") && !str_starts_with(stored, "B:")) {
        LOGW("CommandMethordVEXA::downloadBMP should store in A: or B: ");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    if (!str_ends_with(stored, ".BMP")) {
        LOGW(" CommandMethordVEXA::downloadBMP should format as .BMP");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    refuseNameBreaks("CommandMethordVEXA::downloadBMP", "name", name);
    // Null data is accepted with length 0; the download then holds no image bytes.
    if (data == nullptr && length > 0) {
        LOGE("CommandMethordVEXA::downloadBMP data is NULL");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    // Drops the two characters of the module and the four of the extension: "A:LOGO.BMP" has 10
    // characters, so 4 are taken from position 2, "LOGO".
    std::string image = stored.substr(2, stored.size() - 6);
    // The module letter comes from the name and the "B" after it marks a BMP file. The header ends
    // in a CR alone, and the image bytes follow it directly.
    std::string command = command_format("%sD%s%s%sI%cB%s%s", VEXA_SOH, "\r", "\n", VEXA_STX,
                                         stored[0], image.c_str(), "\r");
    int written = writeCommand(imageDownload(std::move(command), data, length));
    LOGD("CommandMethordVEXA::downloadBMP write len ", written);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXA::downloadPCX(unsigned char* data, unsigned length, char* path) {
    // The header fields checked below lie within the first 66 bytes.
    if (data == nullptr || length < 66) return COMMAND_INVALID_VALUE;
    char drive[2] = {0};
    // Sized for the whole path, since the name taken out of it cannot be longer; a null path gets
    // a single NUL.
    std::vector<char> name(path ? std::strlen(path) + 1 : 1, '\0');
    int split = SplitPath(path, drive, name.data());
    if (split != 0) return static_cast<CommandErrorCode>(split);
    if ((drive[0] != 'R' && drive[0] != 'E') || !CheckStoredName(name.data()))
        return COMMAND_INVALID_VALUE;
    refuseNameBreaks("CommandMethordVEXA::downloadPCX", "name", name.data());
    // IsBlackWhitePCX is given no length, so the test for 66 bytes above has to come first.
    if (!IsBlackWhitePCX(data)) return COMMAND_INVALID_VALUE;
    // Drive R is stored in module A and drive E in module B; "P" marks a PCX file.
    std::string command = command_format("%sD%s%s%sI%cP%s%s", VEXA_SOH, "\r", "\n", VEXA_STX,
                                         drive[0] == 'R' ? 'A' : 'B', name.data(), "\r");
    writeCommand(imageDownload(std::move(command), data, length));
    return COMMAND_SUCCESS;
}

// ---- Label composition ---------------------------------------------------------------

CommandErrorCode CommandMethordVEXA::setLabelSize(unsigned width, unsigned height) {
    // A printer needs 50 ms after the last command before a new label opens;
    // a trace file does not. Only what is left of that gap is waited.
    if (getPrinter()->getConnection()->line() != Connection::Line::File)
        waitSinceLastSend(kNewLabelGapMs);
    writeCommand(VEXA_SOH "D\r\n");
    // Width and height go first, then "L" opens the label, and the field records that follow
    // belong to it until print sends "E". A width of 800 is written "Kw0800". Calling a field
    // method before this one would send its record outside a label.
    writeCommand(command_format(VEXA_STX "N\r\n" VEXA_STX "Kw%04d\r\n" VEXA_STX "c%04d\r\n" VEXA_STX
                                         "L\r\nA2\r\n",
                                d(width), d(height)));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXA::printText(unsigned x, unsigned y, char* font, char* value,
                                               unsigned length, ROTATED rotation, unsigned height,
                                               unsigned width, unsigned reverse) {
    const char* fontName = text(font);
    refuseNameBreaks("CommandMethordVEXA::printText", "font name", fontName);
    refuseFieldBreaks("CommandMethordVEXA::printText", "text", value, value ? length : 0);
    int r = rotationDigit(static_cast<unsigned>(rotation));
    // Each scale has one digit in the header, so a value outside 1 to 8 is replaced by 1 with a
    // warning instead of being refused.
    if (width < 1 || width > 8) {
        LOGW("CommandMethordVEXA::printText font_size_horizontal param invalid ", width,
             " set to default 1");
        width = 1;
    }
    if (height < 1 || height > 8) {
        LOGW("CommandMethordVEXA::printText font_size_vertical param invalid ", height,
             " set to default 1");
        height = 1;
    }
    LOGD("CommandMethordVEXA::printText reverse ", reverse);
    std::string header;
    // A one-digit font stands in the header itself. Font "2" at x 100, y 50, unrotated and
    // unscaled gives "121100000500100": rotation, font, width, height, "000", then y before x.
    if (isOneDigit(fontName)) {
        header = command_format("%d%d%d%d000%04d%04d", r, fontName[0] - '0', d(width), d(height),
                                d(y), d(x));
    } else if (std::strlen(fontName) == 3) {
        // A three-character font is announced by a 9 in the place of the font digit and takes the
        // place of the "000": "A05" with the same values gives "1911A0500500100".
        header = command_format("%d9%d%d%s%04d%04d", r, d(width), d(height), fontName, d(y), d(x));
    } else {
        LOGE("CommandMethordVEXA::printText font_name param invalid ", fontName);
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    writeCommand(withData(std::move(header), value, length));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXA::printBarcode1D(unsigned x, unsigned y, unsigned type,
                                                    unsigned rotation, unsigned char* content,
                                                    unsigned length, unsigned height, unsigned hri,
                                                    unsigned narrow, unsigned wide) {
    // The range test also keeps the index into kBarcodeLetters valid, so it must precede the
    // lookup.
    if (type < BARCODE_CODE128 || type > BARCODE_UPCE) {
        LOGE("CommandMethordVEXA::printBarcode1D barcode type not support ", type);
        throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
    }
    refuseFieldBreaks("CommandMethordVEXA::printBarcode1D", "content", content,
                      content ? length : 0);
    char letter = kBarcodeLetters[type - 1];
    // A capital letter prints the readable text under the bars and the small letter leaves it out;
    // adding 0x20 turns "E" into "e".
    if (hri == 0) letter = static_cast<char>(letter + 0x20);
    std::string header =
        command_format("%d%c%c%c%03d%04d%04d", rotationDigit(rotation), letter,
                       widthCharacter(wide), widthCharacter(narrow), d(height), d(y), d(x));
    writeCommand(withData(std::move(header), content, length));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXA::printStoredImage(unsigned x, unsigned y, const char* name) {
    refuseNameBreaks("CommandMethordVEXA::printStoredImage", "image name", name);
    // The record ends with the name as it was stored, without module or extension; a null name is
    // sent as empty.
    writeCommand(command_format("1Y%d%d000%04d%04d%s%c%c", 1, 1, d(y), d(x), text(name), kCR, kLF));
    return COMMAND_SUCCESS;
}

std::string CommandMethordVEXA::imageHeader(unsigned x, unsigned y, uint64_t bytesPerRow,
                                            uint64_t rows) {
    // A fifth digit would push the binary size bytes out of their fixed places, so positions stop
    // at 9999.
    if (x >= kFieldLimit || y >= kFieldLimit) {
        LOGE("CommandMethordVEXA::PrintImage position out of range ", x, y);
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    // The header carries the dot width and the row count as 16 bits each.
    uint64_t dots = bytesPerRow * 8u;
    // The product is formed in 64 bits, so a huge row length cannot wrap around and pass. 8191
    // bytes, 65528 dots, is the widest row accepted.
    if (dots > 0xFFFFu || rows > 0xFFFFu) {
        LOGE("CommandMethordVEXA::PrintImage image size invalid ", bytesPerRow, rows);
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    // The sizes go low byte first: 400 dots is 0x0190, sent as 0x90 and 0x01. These bytes may be
    // NUL, which command_format keeps in its result.
    std::string header = command_format(
        "1Y11001%04d%04d%c%c%c%c%c", d(y), d(x), kCR, static_cast<char>(dots & 0xFF),
        static_cast<char>(dots >> 8), static_cast<char>(rows & 0xFF), static_cast<char>(rows >> 8));
    header.resize(kImageHeaderBytes);
    return header;
}

CommandErrorCode CommandMethordVEXA::PrintImage(unsigned x, unsigned y, unsigned bytesPerRow,
                                                unsigned rows, char* bits) {
    // Builds the header first, as that refuses sizes which do not fit before the product below is
    // used as a length.
    std::string command = imageHeader(x, y, bytesPerRow, rows);
    if (bits == nullptr) {
        LOGE("CommandMethordVEXA::PrintImage image size invalid ", bytesPerRow, rows);
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    // `bits` must hold bytesPerRow times rows bytes. They are not searched for line breaks: image
    // bytes may take any value, and the header tells the size.
    command.append(bits, static_cast<size_t>(bytesPerRow) * rows);
    command += "\r\n";
    int written = writeCommand(command);
    LOGD("CommandMethordVEXA::PrintImage write len ", written);
    return COMMAND_SUCCESS;
}

// Builds the same command as PrintImage while the rows arrive one at a time, so the caller needs
// no buffer for the whole picture. The order is begin, row for each line from the top, then place,
// which may be repeated to send the picture at further positions.
class CommandMethordVEXA::ImageCommandEncoder : public ImageFieldEncoder {
  public:
    explicit ImageCommandEncoder(CommandMethordVEXA& generator)
        : ImageFieldEncoder(generator), vexa_(generator) {}

    void begin(int width, int height) override {
        takeSize(width, height);
        imageHeader(0, 0, bytesPerRow_, rows_);  // refuses a size the header cannot carry
        command_.reserve(kImageHeaderBytes + bytesPerRow_ * rows_ + 2);
        // Leaves room for the header, whose position is not known until place; the rows are
        // appended behind it.
        command_.assign(kImageHeaderBytes, '\0');
    }
    void row(const uint8_t* bits) override {
        // Copies the row at once, so the caller may reuse its buffer. `bits` must hold
        // bytesPerRow_ bytes.
        command_.append(reinterpret_cast<const char*>(bits), bytesPerRow_);
    }
    CommandErrorCode place(unsigned x, unsigned y) override {
        // An empty command means that begin has not run.
        if (command_.empty()) throw ExceptionSDK(INVALID_PARAMETER);
        const std::string header = imageHeader(x, y, bytesPerRow_, rows_);
        // The new header has exactly the length of the old one, so the rows behind it stay where
        // they are.
        command_.replace(0, kImageHeaderBytes, header);
        // The line end is added at the first placing only; a second one would otherwise send an
        // extra CR LF.
        if (!ended_) command_ += "\r\n";
        ended_ = true;
        int written = vexa_.writeCommand(command_);
        LOGD("CommandMethordVEXA::PrintImage write len ", written);
        return COMMAND_SUCCESS;
    }

  private:
    // A plain reference: the generator has to outlive its encoder.
    CommandMethordVEXA& vexa_;
    std::string command_;
    bool ended_ = false;
};

std::unique_ptr<ImageFieldEncoder> CommandMethordVEXA::imageFieldEncoder() {
    return std::make_unique<ImageCommandEncoder>(*this);
}

CommandErrorCode CommandMethordVEXA::PrintRectangle(unsigned x, unsigned y, unsigned width,
                                                    unsigned height, unsigned thickness) {
    // Values of five digits would shift the fields after them. Here they are answered with a
    // return value, where imageHeader throws.
    if (x >= kFieldLimit || y >= kFieldLimit || width >= kFieldLimit || height >= kFieldLimit ||
        thickness >= kFieldLimit)
        return COMMAND_INVALID_VALUE;
    // The thickness fills two fields of the record, so all sides are equally thick.
    writeCommand(command_format("1X11000%04d%04db%04d%04d%04d%04d%c%c", d(y), d(x), d(width),
                                d(height), d(thickness), d(thickness), kCR, kLF));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXA::PrintLine(unsigned x1, unsigned y1, unsigned x2, unsigned y2,
                                               unsigned thickness) {
    // Drawn from the left point to the right one and back.
    bool secondFirst = x1 > x2;
    // Both coordinates of a point move together, so the slope is kept: 300,50 to 100,80 is drawn
    // from 100,80 to 300,50. Points with equal x keep their order.
    unsigned xs = secondFirst ? x2 : x1;
    unsigned ys = secondFirst ? y2 : y1;
    unsigned xe = secondFirst ? x1 : x2;
    unsigned ye = secondFirst ? y1 : y2;
    // The start point appears twice, as the beginning and as the last point after the end point.
    // Coordinates have four digits and the thickness three, and the caller has to stay within
    // them.
    writeCommand(command_format("1X11%03d%04d%04dP0010001%04d%04d%04d%04d%c%c", d(thickness), d(ys),
                                d(xs), d(ye), d(xe), d(ys), d(xs), kCR, kLF));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXA::printBarcodePDF417(unsigned x, unsigned y, unsigned rotation,
                                                        unsigned char* content, unsigned length,
                                                        unsigned security, unsigned moduleHeight,
                                                        unsigned moduleWidth, unsigned rows,
                                                        unsigned columns) {
    refuseFieldBreaks("CommandMethordVEXA::printBarcodePDF417", "content", content,
                      content ? length : 0);
    // Out-of-range sizes do not stop the barcode: columns and rows become 0, the module height 2
    // and the module width 4, with a warning for each.
    if (columns > 30) {
        LOGW(" printBarcodePDF417 col param invalid ", columns, " set to default 0 ");
        columns = 0;
    }
    if (rows < 3 || rows > 90) {
        LOGW(" printBarcodePDF417 row param invalid ", rows, " set to default 0 ");
        rows = 0;
    }
    if (moduleHeight < 1 || moduleHeight > 24) {
        LOGW("VEXA::printBarcodePDF417 ModuleHeight param invalid  ", moduleHeight,
             "  set to default 2 ");
        moduleHeight = 2;
    }
    char widthChar = widthCharacter(moduleWidth);
    if (moduleWidth < 1 || moduleWidth > 24) {
        LOGW("VEXA::printBarcodePDF417 ModuleWidth param invalid  ", moduleWidth,
             "  set to default 4 ");
        // The fallback is already the finished character, while the height above falls back to a
        // number that is converted in the header.
        widthChar = '4';
    }
    // Module width comes before module height. The security level is written without padding and
    // needs to be a single digit; rows and columns have two, so a fallback of 0 is sent as "00".
    std::string header = command_format(
        "%dz%c%c000%04d%04dF%d%d%d%02d%02d", rotationDigit(rotation), widthChar,
        widthCharacter(moduleHeight), d(y), d(x), d(security), 0, 0, d(rows), d(columns));
    writeCommand(withData(std::move(header), content, length));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXA::printBarcodeQRCODE(unsigned x, unsigned y, unsigned rotation,
                                                        unsigned char* content, unsigned length,
                                                        unsigned char ecc, unsigned moduleSize,
                                                        unsigned model) {
    if (length == 0) return COMMAND_INVALID_VALUE;
    refuseFieldBreaks("CommandMethordVEXA::printBarcodeQRCODE", "content", content,
                      content ? length : 0);
    // A module size outside 1 to 10 becomes 10, the largest, without a warning.
    unsigned size = (moduleSize >= 1 && moduleSize <= 10) ? moduleSize : 10;
    std::string header =
        command_format("%dv00000%04d%04d%02d%d%d%04d%cA,", rotationDigit(rotation), d(y), d(x),
                       d(size), model == 1 ? 1 : 2, 0, d(length + 3), ecc);
    writeCommand(withData(std::move(header), content, length));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXA::printBarcodeMAXICODE(unsigned x, unsigned y,
                                                          unsigned char* content, unsigned length,
                                                          unsigned) {
    refuseFieldBreaks("CommandMethordVEXA::printBarcodeMAXICODE", "content", content,
                      content ? length : 0);
    // The leading 1 fixes the field as unrotated, and the unnamed last argument has no place in
    // the record.
    writeCommand(withData(command_format("1u00000%04d%04d", d(y), d(x)), content, length));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXA::printBarcodeDMATRIX(unsigned x, unsigned y, unsigned,
                                                         unsigned char* content, unsigned length,
                                                         unsigned rows, unsigned columns,
                                                         unsigned moduleSize) {
    refuseFieldBreaks("CommandMethordVEXA::printBarcodeDMATRIX", "content", content,
                      content ? length : 0);
    unsigned size = (moduleSize >= 1 && moduleSize <= 10) ? moduleSize : 10;
    // Rows and columns are not sent; they just decide the flag before the length, 0 when equal and
    // 1 for a rectangular symbol. The rotation argument is not used either, and the content length
    // is announced in four digits.
    std::string header = command_format("1w00000%04d%04d%02d%d%d%04d", d(y), d(x), d(size), 1,
                                        rows != columns ? 1 : 0, d(length));
    writeCommand(withData(std::move(header), content, length));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXA::SetEnglishFont(char* font, int offset) {
    // Offset and font are both checked before anything is written, so a refused call leaves the
    // printer unchanged.
    if (offset < -999 || offset > 999) return COMMAND_INVALID_VALUE;
    const char* name = text(font);
    refuseNameBreaks("CommandMethordVEXA::SetEnglishFont", "font name", name);
    if (isOneDigit(name))
        writeCommand(command_format("#A000%01d%c%c", name[0] - '0', kCR, kLF));
    else if (std::strlen(name) == 3)
        writeCommand(command_format("#A9%s%c%c", name, kCR, kLF));
    else
        return COMMAND_INVALID_VALUE;
    // The sign is a character of its own and the number is sent without it: -25 gives "#B-025".
    // This keeps three digits for either sign, hence the limit of 999.
    writeCommand(offset >= 0 ? command_format("#B+%03d%c%c", offset, kCR, kLF)
                             : command_format("#B-%03d%c%c", -offset, kCR, kLF));
    return COMMAND_SUCCESS;
}

}  // namespace ORLN
