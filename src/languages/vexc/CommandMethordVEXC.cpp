/*
 * Builds the commands of a VEXC printer and runs the exchanges that need a reply. Text, barcodes,
 * raster images and lines are collected in label_; print then sets the header line, asks the
 * printer for its paper mode and writes the label with a matching ending. Settings, file commands
 * and recalls of stored images or formats are written directly. Names, text and barcode content
 * pass refuseFieldEnd first, because a line end, or a space within a word, would split the
 * command. Sequences that other threads must not interrupt hold the recursive exchange lock.
 */
#include "languages/vexc/CommandMethordVEXC.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "languages/CommandText.h"
#include "log/Log.h"
#include "printer/Printer.h"
#include "util/ExceptionSDK.h"
#include "util/TextUtil.h"

namespace ORLN {

namespace {

// Frees a reply buffer of the shared exchange operations.
struct FreeReply {
    void operator()(char* p) const { std::free(p); }
};
using Reply = std::unique_ptr<char, FreeReply>;

// Requests; the control bytes are ESC 0x1B, GS 0x1D, DLE 0x10, EOT 0x04, FF 0x0C.
const char kFirstStatus[] = "\x10\x04\x02";
const char kSecondStatus[] = "\x10\x04\x03";
const char kPaperMode[] = "\x1B\x6A\x12";
const char kPrinterName[] = "\x1D\x49\x43";
const char kFirmware[] = "\x1D\x99\x42\x45\x92\x9A\x35";
const char kSerial[] = "\x1D\x49\x44";
const char kFeed[] = "\x0C";
const char kDirectory[] = "! U1 DIR\r\n";
// Marks the end of a directory listing; listNames passes it on as the terminator to read up to.
const char kDirectoryEnd[] = " Free\r\n";
// The self-check page and the configuration printout are the same page.
const char kConfigurationList[] = "! U1 PRN-CONFIG-LIST\r\n";

// The order must follow the barcode type values from BARCODE_CODE128 to BARCODE_UPCE, because
// VexcBarTypeChangeStr uses the distance from the first one as the index.
const char* const kBarcodeNames[] = {"128",     "39",     "93",   "EAN8", "EAN13",
                                     "CODABAR", "I2OF5C", "UPCA", "UPCE"};

// The one line of a print-mode or direction command, or null.
const char* printModeCommand(int mode) {
    switch (mode) {
        case PRINT_MODE_TEAR_OFF:
            return "! U1 PRINT-MODE T N\r\n";
        case PRINT_MODE_PEEL_OFF:
            return "! U1 PRINT-MODE P N\r\n";
        case PRINT_MODE_REWIND:
            return "! U1 PRINT-MODE R N\r\n";
        case PRINT_MODE_CUTTER:
            return "! U1 PRINT-MODE C N\r\n";
        default:
            return nullptr;
    }
}

// The search is case-sensitive and matches anywhere in the name: A.PCX contains .PCX, a.pcx does
// not.
bool containsText(const char* name, const char* part) {
    return name != nullptr && std::strstr(name, part) != nullptr;
}

}  // namespace

// ---- Caller data ------------------------------------------------------------------

void CommandMethordVEXC::refuseFieldEnd(const char* operation, const char* what, const void* data,
                                        size_t length, Field field) {
    // A Line field ends at CR or LF, a Word field also at a space or tab. The name MY FILE is
    // therefore refused as a word, at index 2, but accepted as a line. Other control bytes are not
    // looked for.
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    // Null has no bytes to check. Whether null is acceptable is for the callers to decide, and
    // several of them test it against the length first.
    if (bytes == nullptr) return;
    // A text ends only at a line end: most texts have none, which the
    // library's byte search finds at once.
    if (field == Field::Line && std::memchr(bytes, '\r', length) == nullptr &&
        std::memchr(bytes, '\n', length) == nullptr)
        return;
    // No byte that ends a field is above the space: most bytes pass one test.
    for (size_t i = 0; i < length; ++i) {
        // Taken as unsigned so that bytes from 0x80 up count as above the space and leave by the
        // quick test.
        const unsigned char c = bytes[i];
        if (c > ' ') continue;
        bool ends = c == '\r' || c == '\n' || (field == Field::Word && (c == ' ' || c == '\t'));
        if (ends) {
            LOGE(operation, what, "holds a byte that would end its field:",
                 static_cast<unsigned>(static_cast<unsigned char>(c)), "at", i);
            throw ExceptionSDK(INVALID_PARAMETER);
        }
    }
}

// ---- Exchanges ----------------------------------------------------------------------

std::string CommandMethordVEXC::askForByte(const char* request, unsigned length, int clearMs) {
    // Built from pointer and length, so a request with a zero byte in it would still go out whole.
    std::string command(request, length);
    // The answer is one byte: the exchange ends the moment it is in, and
    // bytes that came with it in the same receive make it a reply of
    // another form. (The input file of a trace holds the replies in order,
    // so there it is exactly the next byte, and nothing is dropped before
    // the request.)
    ReplyOptions options;
    options.end = ReplyEnd::bytes(1);
    if (getPrinter()->getConnection()->line() == Connection::Line::File) {
        options.capacity = 1;
        options.drain = false;
    } else {
        options.capacity = 16;
        // A clearMs of 0 or less selects kQuietGapMs. The callers pass 100 for the first status
        // byte, 0 for the second and 20 for the paper mode.
        options.clearMs = clearMs > 0 ? static_cast<unsigned>(clearMs) : kQuietGapMs;
    }
    try {
        return exchange(command, options);
    } catch (const ExceptionSDK& e) {
        // No byte came (in time, or the input ended): no reply, which the
        // callers report.
        if (e.GetErrorCode() != COMMUNICATION_ERROR) throw;
        return std::string();
    }
}

// Writes a command for which no reply is read here. The count of bytes written is not passed on to
// the caller.
void CommandMethordVEXC::writeNow(const std::string& command) {
    int written = 0;
    writeString(command.data(), command.size(), &written);
}

// Sends a request and copies the reply as a C string of at most size - 1 characters. With a size
// of 20 and 25 bytes received, 19 are copied and index 19 holds the NUL. With a null buffer the
// exchange still takes place and null is returned.
char* CommandMethordVEXC::readInformation(const char* request, char* buffer, unsigned size) {
    int received = 0;
    // The smart pointer releases the reply buffer on every way out of the method.
    Reply reply(ReadStringData(request, &received));
    if (buffer != nullptr && size > 0) {
        size_t n =
            static_cast<unsigned>(received) < size - 1 ? static_cast<size_t>(received) : size - 1;
        std::memcpy(buffer, reply.get(), n);
        buffer[n] = '\0';
    }
    return buffer;
}

// ---- Status ---------------------------------------------------------------------------

void CommandMethordVEXC::afterConnect(const PortInfo& record) {
    // Only a USB connection with number 0 gets the reset. The port type is tested first, so the
    // usb part of the record is read for USB ports alone.
    if (record.type != LPSDK_PORT_USB || record.usb.usbNo != 0) return;
    // The array contains a zero byte and has no terminator, so it must be sent by its size; read
    // as a C string it would end after two bytes.
    static const char kReset[] = {0x1D, 0x61, 0x00};  // GS a 0
    writeCommand(std::string(kReset, sizeof kReset));
}

// Asks two one-byte questions in turn and enters each answer into the record as soon as it is
// checked. If the second question fails, the exception leaves the flags of the first answer
// already set.
void CommandMethordVEXC::getPrinterStatus(PrinterStatus* status) {
    if (status == nullptr) {
        LOGE("CommandMethordVEXC::getPrinterStatus status is NULL");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    const VexcReplySentences sentences{noAnswerSentence("status request"),
                                       notAReplySentence("status request")};
    unsigned char s1 =
        vexcReplyByte(askForByte(kFirstStatus, 3, 100),
                      "CommandMethordVEXC::getPrinterStatus check status 02 error",
                      "CommandMethordVEXC::getPrinterStatus status 02 reply invalid", &sentences);
    vexcApplyFirstStatus(s1, status);
    unsigned char s2 =
        vexcReplyByte(askForByte(kSecondStatus, 3, 0),
                      "CommandMethordVEXC::getPrinterStatus check status 03 error",
                      "CommandMethordVEXC::getPrinterStatus status 03 reply invalid", &sentences);
    vexcApplySecondStatus(s2, status);
}

PaperMode CommandMethordVEXC::getPaperMode() {
    unsigned char value = vexcReplyByte(askForByte(kPaperMode, 3, 20),
                                        "CommandMethordVEXC::getPaperMode receive nothing!",
                                        "CommandMethordVEXC::getPaperMode unexpected data");
    PaperMode mode = vexcPaperMode(value);
    LOGI("CommandMethordVEXC::getPaperMode recv", static_cast<unsigned>(value));
    // Stored only after the answer has passed the checks above, so a question that throws leaves
    // the previously known mode in place.
    paperMode_.store(static_cast<int>(mode));
    return mode;
}

// ---- Stored files and printer information ---------------------------------------------

CommandErrorCode CommandMethordVEXC::listNames(VexcFileKind kind, tagFileNameANSII* names,
                                               unsigned* count, unsigned* bytes) {
    // Fetches the whole directory and picks out the names of one kind, since the printer is asked
    // for all files at once. The record with its 100 name slots lives on the heap, and the nothrow
    // form lets a failed allocation be reported as an ExceptionSDK.
    std::unique_ptr<FILES_DATA> files(new (std::nothrow) FILES_DATA);
    if (!files) throw ExceptionSDK(MEMORY_OPERATE_ERROR);
    char command[sizeof(kDirectory)];
    char terminator[sizeof(kDirectoryEnd)];
    // The sizes include the terminating NUL, so both local copies are complete C strings.
    std::memcpy(command, kDirectory, sizeof(kDirectory));
    std::memcpy(terminator, kDirectoryEnd, sizeof(kDirectoryEnd));
    unsigned received = 0;
    Reply reply(ReadStringToString(command, &received, terminator));
    // A null reply is parsed with length 0, whatever the received count says.
    VexcListingReport report = vexcParseListing(reply.get(), reply ? received : 0, files.get());
    reply.reset();
    // What the parser had to drop is only logged. The call still succeeds with the names that were
    // kept.
    if (report.droppedLongNames || report.droppedBadNames || report.droppedEntries ||
        report.unterminatedLine || report.missingFreeLine)
        LOGW("CommandMethordVEXC::listNames kept", files->count, "of", report.entries,
             "entries; names too long", report.droppedLongNames, "names with control bytes",
             report.droppedBadNames, "beyond the first 100", report.droppedEntries,
             "unterminated line", report.unterminatedLine, "no free-space line",
             report.missingFreeLine);
    // With names null, the loop only counts, so a caller can learn the size first: three matching
    // files give a count of 3 and three times kFileNameSize bytes. When names is given, it must
    // have room for every match, which can be up to 100.
    unsigned kept = 0;
    for (uint32_t i = 0; i < files->count; ++i) {
        const char* name = files->names[i];
        if (!vexcIsFileOfKind(name, kind)) continue;
        // The whole fixed-size slot is copied, not just the characters up to the NUL.
        if (names != nullptr) std::memcpy(names[kept].fileName, name, kFileNameSize);
        ++kept;
    }
    if (count) *count = kept;
    if (bytes) *bytes = kept * kFileNameSize;
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXC::getFormatFileName(tagFileNameANSII* names, unsigned* count,
                                                       unsigned* bytes) {
    return listNames(VexcFileKind::Format, names, count, bytes);
}

CommandErrorCode CommandMethordVEXC::getImageFileName(tagFileNameANSII* names, unsigned* count,
                                                      unsigned* bytes) {
    return listNames(VexcFileKind::Image, names, count, bytes);
}

CommandErrorCode CommandMethordVEXC::getFontFileName(tagFileNameANSII* names, unsigned* count,
                                                     unsigned* bytes) {
    return listNames(VexcFileKind::Font, names, count, bytes);
}

CommandErrorCode CommandMethordVEXC::getRemainingMemory(unsigned* first, unsigned* second) {
    const char* requests[] = {"! U1 getvar \"memory.flash_free\"\r\n",
                              "! U1 getvar \"memory.ram_free\"\r\n"};
    // Entry i receives the answer to request i, flash first and RAM second, so the two arrays must
    // keep the same order.
    unsigned* figures[] = {first, second};
    for (int i = 0; i < 2; ++i) {
        int received = 0;
        // A quoted value: the exchange ends at its closing quote.
        Reply reply(ReadStringData(requests[i], &received, ReplyEnd::terminatorOrQuiet("\"", 2)));
        unsigned value = vexcMemoryFigure(std::string(reply.get(), static_cast<size_t>(received)));
        // Null skips only the storing; both questions are asked in either case.
        if (figures[i]) *figures[i] = value;
    }
    return COMMAND_SUCCESS;
}

// The buffer must hold kPrinterNameSize bytes, and kVersionTextSize for the two methods below.
// Longer replies are cut to fit.
char* CommandMethordVEXC::getPrinterName(char* buffer) {
    return readInformation(kPrinterName, buffer, kPrinterNameSize);
}

char* CommandMethordVEXC::getFirmwareVersion(char* buffer) {
    return readInformation(kFirmware, buffer, kVersionTextSize);
}

char* CommandMethordVEXC::getSerialNumber(char* buffer) {
    return readInformation(kSerial, buffer, kVersionTextSize);
}

CommandErrorCode CommandMethordVEXC::getSDKVersion(char* buffer) {
    // Eleven bytes are the ten characters and their NUL.
    if (buffer) std::memcpy(buffer, "FV1.000.00", 11);
    return COMMAND_SUCCESS;
}

// A fixed figure; the printer is not asked.
int CommandMethordVEXC::getPrintDensity() {
    return 2;
}

// ---- Control ----------------------------------------------------------------------------

CommandErrorCode CommandMethordVEXC::print(unsigned count, unsigned) {
    // The media question and the label it decides go out as one exchange: no
    // other thread's command comes between them.
    std::lock_guard<std::recursive_mutex> together(exchangeLock());
    // The offset and height were collected earlier by setLabelOffset and setLabelSize. The label
    // count is known only now, which is why the header line is set here and not when the label is
    // started.
    const VexcLabelBuffer::PrintStart start = label_.printStart();
    vexclabelstart(static_cast<unsigned>(start.offset), kHeaderResolution, kHeaderResolution,
                   start.height, count);
    // An empty or unexpected answer throws here, before anything is written;
    // the label stays for the next print.
    PaperMode mode = getPaperMode();
    // FORM advances to the start of the next label. Continuous paper has no such position, so
    // there the command is left out.
    const char* closing = mode == PAPER_MODE_CONTINUOUS ? "PRINT\r\n" : "FORM\r\nPRINT\r\n";
    // The text of a label is assembled where the last one was (the lock above
    // keeps it to one print at a time); a large one is not kept afterwards.
    if (label_.assembleInto(closing, printText_)) {
        writeCommand(printText_);
        // Swapping with an empty string gives the memory back, which clear would not do. Up to
        // kKeptPrintTextBytes the allocation stays for the next label.
        if (printText_.capacity() > kKeptPrintTextBytes) std::string().swap(printText_);
    } else {
        // When assembleInto declines, the label is written as a list of pieces instead of one
        // joined text.
        std::vector<CommandPiece> pieces = label_.pieces(closing);
        writeCommandPieces(pieces.data(), pieces.size());
    }
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXC::feedLabel() {
    writeCommand(kFeed);
    return COMMAND_SUCCESS;
}

// A missing function is reported here by return value, whereas setPrintMethod and the TrueType
// case of printText throw. Callers have to be ready for both.
CommandErrorCode CommandMethordVEXC::cut() {
    return COMMAND_NOT_SUPPORTED;
}

CommandErrorCode CommandMethordVEXC::calibrate() {
    writeNow("! U1 MEDIA-CALIBRATE\r\n");
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXC::reboot() {
    writeNow("! U1 do \"device.reset\" \"\"\r\n");
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXC::printSelfCheckingPage() {
    writeNow(kConfigurationList);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXC::printConfiguration() {
    writeNow(kConfigurationList);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXC::SelfCheck() {
    return COMMAND_NOT_SUPPORTED;
}

// ---- Settings and storage ------------------------------------------------------------------

CommandErrorCode CommandMethordVEXC::restoreDefaults() {
    writeNow("RECOVER-FACTORY\r\n");
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXC::deleteFile(char* name) {
    // The name is the single argument of DEL, so it is checked as a word and may hold neither
    // spaces nor line ends.
    const char* stored = text(name);
    refuseFieldEnd("CommandMethordVEXC::deleteFile", "file name", stored, std::strlen(stored),
                   Field::Word);
    writeNow(vexcFormat("! U1 DEL %s\r\n", stored));
    return COMMAND_SUCCESS;
}

// Carried out as a deletion of all files by wildcard, through the same DEL command that deleteFile
// uses.
CommandErrorCode CommandMethordVEXC::formatFlash() {
    writeNow("! U1 DEL *.*\r\n");
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXC::setClock(CLOCK clock) {
    // The date goes out month first, and the figures are not padded with zeros: a time of 9:07:03
    // is sent as 9:7:3.
    writeNow(vexcFormat("! U1\r\nSET-DATE %d-%d-%d\r\n! U1\r\nSET-TIME %d:%d:%d\r\n", clock.month,
                        clock.day, clock.year, clock.hour, clock.minute, clock.second));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXC::setPrintSpeed(unsigned speed) {
    // The command counts one lower than the caller: speed 5 is sent as 4. Zero is handled apart,
    // because subtracting 1 from an unsigned 0 would wrap round.
    writeNow(vexcFormat("! U1 SPEED %d\r\n", speed == 0 ? 0 : d(speed - 1)));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXC::setDensity(unsigned density) {
    // Each density step is worth 10 tone units, starting from -100: 1 gives -90, 10 gives 0 and 12
    // gives 20. Values above 30 are held at 30, which is tone 200. Density 0 is a case of its own
    // with -99, not the -100 of the formula.
    int tone = density == 0 ? -99 : d(density < 30 ? density : 30) * 10 - 100;
    writeCommand(vexcFormat("! U1 TONE %d\r\n", tone));
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXC::setPaperMode(PaperMode mode) {
    // Gap and continuous are the two modes with a command here; other values return an error code
    // and send nothing.
    switch (static_cast<int>(mode)) {
        case PAPER_MODE_GAP:
            writeCommand("! U1 MN W 0\r\n");
            return COMMAND_SUCCESS;
        case PAPER_MODE_CONTINUOUS:
            writeCommand("! U1 MN N 0\r\n");
            return COMMAND_SUCCESS;
        default:
            return COMMAND_INVALID_VALUE;
    }
}

CommandErrorCode CommandMethordVEXC::setSensorMode(SensorMode mode) {
    int value = static_cast<int>(mode);
    if (value == SENSOR_MODE_BLACK_MARK) writeNow("! U1 setvar \"media.sense_mode\" \"bar\"\r\n");
    if (value == SENSOR_MODE_GAP) writeNow("! U1 setvar \"media.sense_mode\" \"gap\"\r\n");
    return COMMAND_NOT_SUPPORTED;
}

CommandErrorCode CommandMethordVEXC::setTearOffset(int offset) {
    writeNow(vexcFormat("! U1 POST-TENSION %d\r\n", offset));
    return COMMAND_SUCCESS;
}

// The print method is ignored, so a caller who sets both at once is not refused, while a direct
// call of setPrintMethod throws.
CommandErrorCode CommandMethordVEXC::setPrintPara(PrintMode mode, PrintMethod) {
    return setPrintMode(mode);
}

CommandErrorCode CommandMethordVEXC::setPrintMode(PrintMode mode) {
    const char* command = printModeCommand(static_cast<int>(mode));
    // A mode outside the four in printModeCommand is reported by return value, with nothing sent.
    if (command == nullptr) return COMMAND_INVALID_VALUE;
    writeNow(command);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXC::setPrintMethod(PrintMethod) {
    LOGE("CommandMethordVEXC::setPrintMethod REQUEST_NOT_SUPPORTED");
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

CommandErrorCode CommandMethordVEXC::setLabelOffset(int horizontal, int) {
    // Nothing is sent now: the horizontal offset reaches the printer in the header line that print
    // writes. The vertical offset is not used.
    label_.setOffset(horizontal);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXC::setPrintDirection(PrintDirection direction) {
    switch (static_cast<int>(direction)) {
        case PRINT_DIRECTION_NORMAL:
            writeNow("! U1 PRINT-ORIENT N\r\n");
            return COMMAND_SUCCESS;
        case PRINT_DIRECTION_INVERTED:
            writeNow("! U1 PRINT-ORIENT I\r\n");
            return COMMAND_SUCCESS;
        default:
            return COMMAND_INVALID_VALUE;
    }
}

CommandErrorCode CommandMethordVEXC::bindPrinter(char*) {
    return COMMAND_NOT_SUPPORTED;
}

// ---- Downloads and stored formats -------------------------------------------------------

CommandErrorCode CommandMethordVEXC::downloadFormat(unsigned char* data, unsigned length, char*) {
    if (data == nullptr || length == 0) {
        LOGE("CommandMethordVEXC::downloadFormat data is empty");
        return COMMAND_INVALID_VALUE;
    }
    // The bytes go out exactly as given, so the caller must supply a complete format. The last
    // parameter is not used.
    int written = 0;
    writeString(reinterpret_cast<const char*>(data), length, &written);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXC::printStoredFormat(char* name, tagFormatKeyValueANSII* fields,
                                                       unsigned count) {
    // Null fields are fine with a count of 0; then only the format itself is recalled.
    if (fields == nullptr && count > 0) {
        LOGE("CommandMethordVEXC::printStoredFormat fields is NULL");
        return COMMAND_INVALID_VALUE;
    }
    const char* stored = text(name);
    refuseFieldEnd("CommandMethordVEXC::printStoredFormat", "format name", stored,
                   std::strlen(stored), Field::Word);
    // Each value is one line; all are checked before anything is written.
    for (unsigned i = 0; i < count; ++i)
        refuseFieldEnd("CommandMethordVEXC::printStoredFormat", "field value", fields[i].value,
                       strnlen(fields[i].value, kFormatValueSize), Field::Line);
    // The recall and its values go out together: no other command between them.
    std::lock_guard<std::recursive_mutex> together(exchangeLock());
    // The recall line comes first, then one line per field in array order. Only the values are
    // sent, so the array must follow the order in which the format takes them. Format F with the
    // values A and B goes out as ! UF F, then A, then B.
    writeNow(vexcFormat("! UF %s\r\n", stored));
    for (unsigned i = 0; i < count; ++i) {
        int written = 0;
        // A value may fill its whole field without a terminator.
        writeString(fields[i].value, strnlen(fields[i].value, kFormatValueSize), &written);
        writeString("\r\n", 2, &written);
    }
    return COMMAND_SUCCESS;
}

void CommandMethordVEXC::storeFile(const char* templ, unsigned char* data, unsigned length,
                                   const char* name) {
    // The checksum is the two's complement of the low 16 bits of the byte sum, so sum and checksum
    // add up to 0 in 16 bits. The bytes 01 and 02 sum to 3 and give FFFD; a sum of 0 gives 0000
    // thanks to the outer mask. Wrap-round of the 32-bit sum does no harm, as only its low 16 bits
    // are used.
    unsigned sum = 0;
    for (unsigned i = 0; i < length; ++i) sum += data[i];
    unsigned checksum = (0x10000u - (sum & 0xFFFFu)) & 0xFFFFu;
    // The template must take exactly these arguments in this order, with each CR and LF as a %c.
    // For 300 bytes named LOGO the lines are ! CISDF, LOGO.PCX, 0000012C and the four-digit
    // checksum.
    std::string header =
        vexcFormat(templ, '\r', '\n', name, '\r', '\n', length, '\r', '\n', checksum, '\r', '\n');
    // The header and the file go out together: no other command between them.
    writeCommandPieces({{header.data(), header.size()},
                        {reinterpret_cast<const char*>(data), static_cast<size_t>(length)}});
}

CommandErrorCode CommandMethordVEXC::downloadPCX(unsigned char* data, unsigned length, char* name) {
    // A PCX header is 128 bytes; the kind of file is read from it.
    constexpr unsigned kPcxHeader = 128;
    if (data == nullptr || length == 0 || !CheckStoredName(name)) {
        LOGE("CommandMethordVEXC::downloadPCX data or name invalid", text(name));
        return COMMAND_INVALID_VALUE;
    }
    // In the header the name stands on a line of its own, so only line ends are refused here, not
    // spaces.
    refuseFieldEnd("CommandMethordVEXC::downloadPCX", "stored name", name, std::strlen(name),
                   Field::Line);
    // The length test has to stand before IsBlackWhitePCX, which receives no length and reads the
    // header from the data.
    if (length < kPcxHeader || length > static_cast<unsigned>(INT32_MAX) ||
        !IsBlackWhitePCX(data)) {
        LOGE("CommandMethordVEXC::downloadPCX not a 1-bit single-plane PCX file, length", length);
        return COMMAND_INVALID_VALUE;
    }
    // The template adds the extension, so name comes without it. printStoredImage, in contrast,
    // needs the full stored name including .PCX.
    storeFile("! CISDF%c%c%s.PCX%c%c%08X%c%c%04X%c%c", data, length, name);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXC::downloadTTF(unsigned char* data, unsigned length, char* name) {
    // Unlike a PCX file, the font data is not inspected; it only has to be non-empty and no longer
    // than INT32_MAX.
    if (data == nullptr || length == 0 || length > static_cast<unsigned>(INT32_MAX) ||
        !CheckStoredName(name)) {
        LOGE("CommandMethordVEXC::downloadTTF data or name invalid", text(name));
        return COMMAND_INVALID_VALUE;
    }
    refuseFieldEnd("CommandMethordVEXC::downloadTTF", "stored name", name, std::strlen(name),
                   Field::Line);
    storeFile("! CISDF%c%c%s.TTF%c%c%08X%c%c%04X%c%c", data, length, name);
    return COMMAND_SUCCESS;
}

// ---- Label composition ------------------------------------------------------------------------

CommandErrorCode CommandMethordVEXC::setLabelSize(unsigned width, unsigned height) {
    // Call this before adding elements, since it starts the label and its size lines become the
    // first entries. The height is also handed to start, because print needs it again for the
    // header line.
    label_.start(height);
    label_.append("CommandMethordVEXC::setLabelSize", [&](VexcLabelBuffer::Element& out) {
        out.put("IN-DOTS\r\nPW ", d(width), "\r\nPH ", d(height), "\r\n");
    });
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXC::vexclabelstart(unsigned offset, unsigned horizontal,
                                                    unsigned vertical, unsigned height,
                                                    unsigned quantity) {
    // Offset 0, resolutions 200 and 200, height 400 and quantity 2 give the line ! 0 200 200 400
    // 2. It is set as the header, apart from the elements, so it can be written after they have
    // been added and still stand first.
    const FormattedCommand header("! %d %d %d %d %d\r\n", d(offset), d(horizontal), d(vertical),
                                  d(height), d(quantity));
    label_.setHeader(header.data(), header.size());
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXC::printText(unsigned x, unsigned y, char* font, char* value,
                                               unsigned length, ROTATED rotation, unsigned height,
                                               unsigned, unsigned) {
    const char* fontName = text(font);
    // downloadTTF can store such a font, but the TEXT command built here is not used with one, so
    // the name is refused before anything is added to the label.
    if (containsText(fontName, ".TTF") || containsText(fontName, ".CSF")) {
        LOGE("CommandMethordVEXC::printText TrueType font not supported", fontName);
        throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
    }
    unsigned size = height;
    // The height argument serves as the size number of the font, 0 to 8. A larger one is not an
    // error: 9 is logged and printed as size 0.
    if (size > 8) {
        LOGE("CommandMethordVEXC::printText TEXT font size out of range, set it to 0.");
        size = 0;
    }
    const char* command;
    switch (static_cast<int>(rotation)) {
        case ROTATED_0:
            command = "TEXT ";
            break;
        case ROTATED_90:
            command = "TEXT90 ";
            break;
        case ROTATED_180:
            command = "TEXT180 ";
            break;
        case ROTATED_270:
            command = "TEXT270 ";
            break;
        default:
            LOGE("CommandMethordVEXC::printText rotate not support", static_cast<int>(rotation));
            throw ExceptionSDK(INVALID_PARAMETER);
    }
    // Null is accepted together with length 0 and gives an empty text.
    if (value == nullptr && length > 0) throw ExceptionSDK(INVALID_PARAMETER);
    // Both checks run before append, so a refused text leaves the label as it was.
    refuseFieldEnd("CommandMethordVEXC::printText", "font name", fontName, std::strlen(fontName),
                   Field::Word);
    refuseFieldEnd("CommandMethordVEXC::printText", "text", value, length, Field::Line);
    label_.append("CommandMethordVEXC::printText", [&](VexcLabelBuffer::Element& out) {
        out.put(VexcLabelBuffer::Element::run(command), VexcLabelBuffer::Element::run(fontName),
                " ", d(size), " ", d(x), " ", d(y), " ");
        // Copied by length, so the text needs no terminator.
        out.bytes(value, length);
        out.text("\r\n");
    });
    return COMMAND_SUCCESS;
}

unsigned CommandMethordVEXC::VexcRatioChange(unsigned narrow, unsigned wide) {
    // Ten times the wide to narrow ratio, rounded down. The product is formed in 64 bits so that a
    // large width cannot overflow it, and a narrow width of 0 is caught before the division.
    unsigned r = narrow == 0 ? 0 : static_cast<unsigned>(static_cast<uint64_t>(wide) * 10 / narrow);
    // The ratios 1.5, 2, 2.5, 3 and 3.5 become the codes 0 to 4: narrow 2 and wide 5 give 25,
    // hence code 2. This test must come first, or 20, 25 and 30 would be returned as they are by
    // the next one. Others from 21 to 29 stand for themselves, such as 22; anything else becomes
    // 0, for example 33 from narrow 3 and wide 10.
    if (r == 15 || r == 20 || r == 25 || r == 30 || r == 35) return r / 5 - 3;
    if (r >= 20 && r <= 30) return r;
    return 0;
}

const char* CommandMethordVEXC::VexcBarTypeChangeStr(unsigned type) {
    if (type < BARCODE_CODE128 || type > BARCODE_UPCE) {
        LOGE("CommandMethordVEXC::VexcBarTypeChangeStr not find barcode_type", type);
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    return kBarcodeNames[type - BARCODE_CODE128];
}

CommandErrorCode CommandMethordVEXC::printBarcode1D(unsigned x, unsigned y, unsigned type,
                                                    unsigned rotation, unsigned char* content,
                                                    unsigned length, unsigned height, unsigned hri,
                                                    unsigned narrow, unsigned wide) {
    // Looked up first, so an unknown type throws before the label is touched.
    const char* name = VexcBarTypeChangeStr(type);
    const char* command;
    // The barcode command exists in a horizontal and a vertical form only, so 180 and 270 degrees
    // are refused along with invalid values.
    if (rotation == ROTATED_0) {
        command = "BARCODE ";
    } else if (rotation == ROTATED_90) {
        command = "VBARCODE ";
    } else {
        LOGE("CommandMethordVEXC::printBarcode1D rotate not support", rotation);
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    if (content == nullptr && length > 0) throw ExceptionSDK(INVALID_PARAMETER);
    refuseFieldEnd("CommandMethordVEXC::printBarcode1D", "content", content, length, Field::Line);
    unsigned ratio = VexcRatioChange(narrow, wide);
    LOGD("CommandMethordVEXC::printBarcode1D VexcRatioChange from NarrowbarWidth:", narrow,
         " WideBarwidth:", wide, " to Ratio:", ratio);
    label_.append("CommandMethordVEXC::printBarcode1D", [&](VexcLabelBuffer::Element& out) {
        // The BT setting applies to the barcodes that follow it. It is therefore written with each
        // one, also to switch the text off, or a barcode would inherit the choice of the one
        // before it.
        out.text(hri != 0 ? "BT 7 0 5\r\n" : "BT OFF\r\n");
        // The wide bar goes out as the ratio code, not as a width. Code 128 with narrow 2, wide 5
        // and height 80 at 10,20 begins BARCODE 128 2 2 80 10 20, followed by the content.
        out.put(VexcLabelBuffer::Element::run(command), VexcLabelBuffer::Element::run(name), " ",
                d(narrow), " ", d(ratio), " ", d(height), " ", d(x), " ", d(y), " ");
        out.bytes(content, length);
        out.text("\r\n");
    });
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXC::printStoredImage(unsigned x, unsigned y, const char* name) {
    const char* stored = text(name);
    // Stored images are recognised by an upper-case .PCX in the name; without it nothing is sent.
    if (!containsText(stored, ".PCX")) return COMMAND_NOT_SUPPORTED;
    refuseFieldEnd("CommandMethordVEXC::printStoredImage", "image name", stored,
                   std::strlen(stored), Field::Word);
    writeNow(vexcFormat("PCX %d %d !<%s\r\n", d(x), d(y), stored));
    return COMMAND_SUCCESS;
}

namespace {

// The image line of the label; `raster` puts its bytes, copied or shared.
template <typename Raster>
void appendImage(VexcLabelBuffer& label, unsigned x, unsigned y, unsigned bytesPerRow,
                 unsigned rows, Raster&& raster) {
    label.append("CommandMethordVEXC::PrintImage", [&](VexcLabelBuffer::Element& out) {
        // The raster is binary and has no end mark: the printer takes bytesPerRow times rows bytes
        // after this line. The callback must put exactly that many, or the following commands
        // would be read as image data.
        out.format("CG %d %d %d %d ", d(bytesPerRow), d(rows), d(x), d(y));
        raster(out);
        out.text("\r\n");
    });
}

}  // namespace

CommandErrorCode CommandMethordVEXC::PrintImage(unsigned x, unsigned y, unsigned bytesPerRow,
                                                unsigned rows, char* bits) {
    // Multiplied in 64 bits, because two 32-bit sizes can exceed 32 bits: 70000 by 70000 is
    // 4900000000.
    uint64_t total = static_cast<uint64_t>(bytesPerRow) * rows;
    if (bits == nullptr && total > 0) throw ExceptionSDK(INVALID_PARAMETER);
    appendImage(label_, x, y, bytesPerRow, rows, [&](VexcLabelBuffer::Element& out) {
        // The raster is copied into the label, so bits need to stay valid only until this call
        // returns.
        out.bytes(bits, static_cast<size_t>(total));
    });
    return COMMAND_SUCCESS;
}

namespace {

// An image field whose raster the label keeps a share of, rather than a copy,
// once it is large: the image is then held once, however often it is placed.
class VexcImageFieldEncoder : public ImageFieldEncoder {
  public:
    // This is 1048576 bytes. An image 832 dots wide has 104 bytes per row and reaches it at 10083
    // rows.
    static constexpr size_t kSharedFromBytes = 1u << 20;

    VexcImageFieldEncoder(CommandMethordVEXC& generator, VexcLabelBuffer& label)
        : ImageFieldEncoder(generator), label_(label) {}

    void begin(int width, int height) override {
        // Must come first, since it provides the row size and row count used for the reservation.
        takeSize(width, height);
        // Each image gets a new vector. The label may still hold a share of the previous one,
        // whose bytes must not change under it.
        bits_ = std::make_shared<std::vector<uint8_t>>();
        bits_->reserve(bytesPerRow_ * rows_);
    }
    // Rows are joined in the order of the calls, and bits must point to a full row of bytesPerRow_
    // bytes. begin has to run first, as it creates the vector.
    void row(const uint8_t* bits) override {
        bits_->insert(bits_->end(), bits, bits + bytesPerRow_);
    }
    CommandErrorCode place(unsigned x, unsigned y) override {
        // Smaller rasters take the copying way through PrintImage, after which the label no longer
        // depends on bits_.
        if (bits_->size() < kSharedFromBytes)
            return generator_.PrintImage(x, y, static_cast<unsigned>(bytesPerRow_),
                                         static_cast<unsigned>(rows_),
                                         reinterpret_cast<char*>(bits_->data()));
        // From here on the label holds the same vector, so a row added later would alter the image
        // already placed. A different image has to start with begin; placing the same one again
        // only adds another share.
        appendImage(label_, x, y, static_cast<unsigned>(bytesPerRow_), static_cast<unsigned>(rows_),
                    [&](VexcLabelBuffer::Element& out) { out.shared(bits_); });
        return COMMAND_SUCCESS;
    }

  private:
    VexcLabelBuffer& label_;
    std::shared_ptr<std::vector<uint8_t>> bits_;
};

}  // namespace

// The encoder keeps references to this generator and its label, so it must not outlive them.
std::unique_ptr<ImageFieldEncoder> CommandMethordVEXC::imageFieldEncoder() {
    return std::make_unique<VexcImageFieldEncoder>(*this, label_);
}

CommandErrorCode CommandMethordVEXC::PrintRectangle(unsigned x, unsigned y, unsigned width,
                                                    unsigned height, unsigned thickness) {
    label_.append("CommandMethordVEXC::PrintRectangle", [&](VexcLabelBuffer::Element& out) {
        // BOX takes two opposite corners rather than a size: a box of 100 by 50 at 10,20 with
        // thickness 3 is sent as BOX 10 20 110 70 3.
        out.put("BOX ", d(x), " ", d(y), " ", d(x + width), " ", d(y + height), " ", d(thickness),
                "\r\n");
    });
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXC::PrintEllipse(unsigned, unsigned, unsigned, unsigned,
                                                  unsigned) {
    return COMMAND_NOT_SUPPORTED;
}

namespace {

void lineOf(VexcLabelBuffer::Element& out, unsigned x1, unsigned y1, unsigned x2, unsigned y2,
            unsigned thickness) {
    out.put("LINE ", d(x1), " ", d(y1), " ", d(x2), " ", d(y2), " ", d(thickness), "\r\n");
}

}  // namespace

CommandErrorCode CommandMethordVEXC::PrintLine(unsigned x1, unsigned y1, unsigned x2, unsigned y2,
                                               unsigned thickness) {
    label_.append("CommandMethordVEXC::PrintLine",
                  [&](VexcLabelBuffer::Element& out) { lineOf(out, x1, y1, x2, y2, thickness); });
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXC::PrintTriangle(unsigned x1, unsigned y1, unsigned x2,
                                                   unsigned y2, unsigned x3, unsigned y3,
                                                   unsigned thickness) {
    // The three sides go in with one append, so the triangle is a single element of the label. The
    // language command used is the same LINE as for PrintLine.
    label_.append("CommandMethordVEXC::PrintTriangle", [&](VexcLabelBuffer::Element& out) {
        lineOf(out, x1, y1, x2, y2, thickness);
        lineOf(out, x1, y1, x3, y3, thickness);
        lineOf(out, x2, y2, x3, y3, thickness);
    });
    return COMMAND_SUCCESS;
}

// Neither the printer nor the label being composed is changed.
CommandErrorCode CommandMethordVEXC::clearPrintBuffer() {
    return COMMAND_NOT_SUPPORTED;
}

CommandErrorCode CommandMethordVEXC::printBarcodePDF417(unsigned x, unsigned y, unsigned rotation,
                                                        unsigned char* content, unsigned length,
                                                        unsigned security, unsigned moduleHeight,
                                                        unsigned moduleWidth, unsigned,
                                                        unsigned columns) {
    // A rotation other than 0 or 90 is answered with an error code here, while printBarcode1D
    // throws for it.
    const char* templ;
    if (rotation == ROTATED_0)
        templ = "B PDF-417 %d %d XD %d YD %d C %d S %d\r\n";
    else if (rotation == ROTATED_90)
        templ = "VB PDF-417 %d %d XD %d YD %d C %d S %d\r\n";
    else
        return COMMAND_INVALID_VALUE;
    // Sizes outside their range are logged and replaced, not refused, so a caller can pass 0 to
    // get the default. The same holds for the height and columns below: zeros for all three give
    // XD 2, YD 6 and C 3.
    if (moduleWidth < 1 || moduleWidth > 32) {
        LOGW("CommandMethordVEXC::printBarcodePDF417 ModuleWidth invalid", moduleWidth,
             ", set to default 2");
        moduleWidth = 2;
    }
    if (moduleHeight < 1 || moduleHeight > 32) {
        LOGW("CommandMethordVEXC::printBarcodePDF417 ModuleHeight invalid", moduleHeight,
             ", set to default 6");
        moduleHeight = 6;
    }
    if (columns < 1 || columns > 30) {
        LOGW("CommandMethordVEXC::printBarcodePDF417 col invalid", columns, ", set to default 3");
        columns = 3;
    }
    if (content == nullptr && length > 0) return COMMAND_INVALID_VALUE;
    // The content is one data line of the symbol, so a CR or LF inside it is refused before the
    // label changes.
    refuseFieldEnd("CommandMethordVEXC::printBarcodePDF417", "content", content, length,
                   Field::Line);
    label_.append("CommandMethordVEXC::printBarcodePDF417", [&](VexcLabelBuffer::Element& out) {
        out.format(templ, d(x), d(y), d(moduleWidth), d(moduleHeight), d(columns), d(security));
        out.bytes(content, length);
        // The first CR LF ends the content; ENDPDF on its own line then closes the symbol, so
        // later elements are read as commands again.
        out.text("\r\nENDPDF\r\n");
    });
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXC::printBarcodeQRCODE(unsigned x, unsigned y, unsigned rotation,
                                                        unsigned char* content, unsigned length,
                                                        unsigned char ecc, unsigned moduleSize,
                                                        unsigned model) {
    // As with PDF417, a size outside 1 to 32 falls back to a default instead of failing.
    if (moduleSize < 1 || moduleSize > 32) {
        LOGW("CommandMethordVEXC::printBarcodeQR CellWidth invalid", moduleSize,
             ", set to defalut 6.");
        moduleSize = 6;
    }
    const char* templ;
    if (rotation == ROTATED_0) {
        // The second line starts with the error correction letter, then A for automatic data mode
        // and a comma: level M with the content HELLO becomes MA,HELLO.
        templ = "B QR %d %d M %d U %d\r\n%cA,";
    } else if (rotation == ROTATED_90) {
        templ = "VB QR %d %d M %d U %d\r\n%cA,";
    } else {
        LOGE("CommandMethordVEXC::printBarcodeQRCODE rotate not support", rotation);
        return COMMAND_INVALID_VALUE;
    }
    if (content == nullptr && length > 0) return COMMAND_INVALID_VALUE;
    refuseFieldEnd("CommandMethordVEXC::printBarcodeQRCODE", "content", content, length,
                   Field::Line);
    // The level is written as a raw character in front of the data, so a line end, space or tab is
    // refused. Other values are not checked against the levels of the symbol.
    refuseFieldEnd("CommandMethordVEXC::printBarcodeQRCODE", "error correction", &ecc, 1,
                   Field::Word);
    label_.append("CommandMethordVEXC::printBarcodeQRCODE", [&](VexcLabelBuffer::Element& out) {
        // Only model 1 is passed on as such; every other value, 0 included, selects model 2.
        out.format(templ, d(x), d(y), model == 1 ? 1 : 2, d(moduleSize), ecc);
        out.bytes(content, length);
        out.text("\r\nENDQR\r\n");
    });
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethordVEXC::printBarcodeDMATRIX(unsigned, unsigned, unsigned,
                                                         unsigned char*, unsigned, unsigned,
                                                         unsigned, unsigned) {
    return COMMAND_SUCCESS;
}

}  // namespace ORLN
