/*
 * Gives a printer language its base: default answers for operations the language lacks, plus the
 * plumbing that sends commands and collects replies. The request helpers build a ReplyOptions and
 * hand it to exchange(), which holds the printer's command lock while it drops stale input, writes
 * the request, reads the reply and judges it. An unacceptable reply leaves exchange() as an
 * ExceptionSDK. Two pieces of state outlive a call: replyUnfinished_, which makes the next
 * exchange wait for a late reply to end, and lastSentNs_, from which waitSinceLastSend() measures
 * the gap between commands. ImageFieldEncoder gathers packed rows and prints them through the
 * language's own PrintImage; it needs begin(), then one row() per image row, then place().
 */
#include "printer/CommandMethord.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "imaging/Binarize.h"
#include "log/Log.h"
#include "printer/Printer.h"
#include "transport/Connection.h"
#include "util/Clock.h"
#include "util/ExceptionSDK.h"
#include "util/TextUtil.h"

namespace ORLN {

namespace {

// A zeroed reply buffer with one spare byte, so it always holds a terminated text.
struct ReplyBuffer {
    char* data = static_cast<char*>(std::calloc(CommandMethord::kReplyBufferSize + 1, 1));
    ReplyBuffer() {
        // A throw from the constructor means no ReplyBuffer with a null pointer ever exists, so
        // users need not test data before a read.
        if (!data) throw ExceptionSDK(MEMORY_OPERATE_ERROR);
    }
    ~ReplyBuffer() { std::free(data); }
    // Hands the memory to the caller, who must free it with std::free since it came from calloc.
    // The null left behind turns the destructor's free into a no-op; without it the caller would
    // hold a freed pointer.
    char* release() {
        char* d = data;
        data = nullptr;
        return d;
    }
};

// Bounds a byte count reported by a connection before it is used as a length: a negative count
// becomes 0, and one above kReplyBufferSize becomes kReplyBufferSize.
int clampCount(int n) {
    return std::max(0, std::min(n, CommandMethord::kReplyBufferSize));
}

// Decides whether what readReply() collected counts as the reply. The order of the tests matters:
// lost bytes spoil even a reply whose end was seen, and a seen end settles the matter before the
// state of the line is looked at.
bool isAnswer(const ReplyRead& got, const CommandMethord::ReplyOptions& options,
              const char* reply) {
    if (got.dropped != 0) return false;
    if (got.complete) return true;
    // With no defined end, only the line can tell. Say 12 bytes came: they are the answer if the
    // line then went quiet or closed, but not if bytes were still arriving at the deadline. With 0
    // bytes, only a time-out on a request that allows silence passes; a closed connection does
    // not.
    if (options.end.kind() == ReplyEnd::Kind::Quiet)
        return got.count > 0 ? got.quiet || got.closed : options.silenceIsAnswer && got.timedOut;
    if (got.quiet) return true;
    // For the other kinds of end, the ReplyEnd itself says whether these bytes may stand without
    // it. A closed connection needs at least one byte as well, while a time-out with none can pass
    // if the end is optional.
    const bool mayStop = !options.end.mustComplete(reply, got.count);
    return got.closed ? mayStop && got.count > 0 : mayStop;
}

// Wording for the log. It is meant for a reply that isAnswer() refused, so the last line is simply
// what remains: some bytes came, none were lost, the line stayed open and the end was not seen.
const char* whyUnfinished(const ReplyRead& r) {
    if (r.dropped != 0) return "the reply is longer than the buffer";
    if (r.closed) return "the printer closed the connection before the reply was complete";
    if (r.count == 0) return "no reply before the read timeout";
    return "the reply was not complete before the read timeout";
}

// The same for people.
std::string unfinishedSentence(const ReplyRead& r, unsigned timeout) {
    // The closed test must come before the count test: a connection closed with 0 bytes received
    // would otherwise be reported as a printer that did not answer in time, and send the user
    // looking at the power switch.
    if (r.closed) return "the printer closed the connection before its reply was complete";
    if (r.dropped != 0) return "the printer's reply is longer than the library accepts";
    if (r.count == 0)
        return "the printer did not answer within " + std::to_string(timeout) +
               " ms (is it switched on, connected and not busy?)";
    return "the printer's reply was not complete within " + std::to_string(timeout) + " ms";
}

}  // namespace

// The slots a language may lack. Each writes nothing; most languages that lack
// one answer COMMAND_SUCCESS for the first group and COMMAND_NOT_SUPPORTED for
// the second. A language overrides what it has (its slot table test lists
// what it leaves here).
#define LPSDK_WRITES_NOTHING(result, slot, ...)          \
    CommandErrorCode CommandMethord::slot(__VA_ARGS__) { \
        return notInLanguage(#slot, result);             \
    }
// Each use expands to a whole method that passes its own name, through #slot, to notInLanguage()
// and returns the given result. The parameters are unnamed and untouched, so COMMAND_SUCCESS here
// does not mean output was filled in: after the default readCount() the three pointed-to values
// are what the caller put there.
LPSDK_WRITES_NOTHING(COMMAND_SUCCESS, printTextUseTTF, unsigned, unsigned, char*, float, char*,
                     ROTATED, unsigned, unsigned, unsigned, unsigned)
LPSDK_WRITES_NOTHING(COMMAND_SUCCESS, printBarcode, unsigned, unsigned, unsigned, unsigned,
                     unsigned char*, unsigned)
LPSDK_WRITES_NOTHING(COMMAND_SUCCESS, PrintImagePure, unsigned, unsigned, unsigned, unsigned, char*)
LPSDK_WRITES_NOTHING(COMMAND_SUCCESS, setColumn, unsigned)
LPSDK_WRITES_NOTHING(COMMAND_SUCCESS, setMeasuringUnit, MeasuringUnit)
LPSDK_WRITES_NOTHING(COMMAND_SUCCESS, clearPrintBuffer)
LPSDK_WRITES_NOTHING(COMMAND_SUCCESS, vexclabelstart, unsigned, unsigned, unsigned, unsigned,
                     unsigned)
LPSDK_WRITES_NOTHING(COMMAND_SUCCESS, PrintEllipse, unsigned, unsigned, unsigned, unsigned,
                     unsigned)
LPSDK_WRITES_NOTHING(COMMAND_SUCCESS, SelfCheck)
LPSDK_WRITES_NOTHING(COMMAND_SUCCESS, ContinuePrint)
LPSDK_WRITES_NOTHING(COMMAND_SUCCESS, StopPrint)
LPSDK_WRITES_NOTHING(COMMAND_SUCCESS, CancelAll)
LPSDK_WRITES_NOTHING(COMMAND_SUCCESS, setClock, CLOCK)
LPSDK_WRITES_NOTHING(COMMAND_SUCCESS, setTearOffset, int)
LPSDK_WRITES_NOTHING(COMMAND_SUCCESS, setLabelOffset, int, int)
LPSDK_WRITES_NOTHING(COMMAND_SUCCESS, bindPrinter, char*)
LPSDK_WRITES_NOTHING(COMMAND_SUCCESS, setSensorMode, SensorMode)
LPSDK_WRITES_NOTHING(COMMAND_SUCCESS, downloadFormat, unsigned char*, unsigned, char*)
LPSDK_WRITES_NOTHING(COMMAND_SUCCESS, printStoredFormat, char*, tagFormatKeyValueANSII*, unsigned)
LPSDK_WRITES_NOTHING(COMMAND_SUCCESS, getSDKVersion, char*)
LPSDK_WRITES_NOTHING(COMMAND_SUCCESS, readCount, int*, int*, Data_Status*)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, endFormat)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, selectPrinterCodepage, int)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, downloadTTF, unsigned char*, unsigned, char*)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, downloadPCX, unsigned char*, unsigned, char*)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, SetEnglishFont, char*, int)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, TearModePostionSet, int)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, printBarcodeMAXICODE, unsigned, unsigned,
                     unsigned char*, unsigned, unsigned)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, setReference, unsigned, unsigned)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, StartingCounter, bool)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, StopCounting)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, rfidLogData)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, rfidCalibrateTransponderPosition, unsigned char*,
                     unsigned char*, unsigned char*, unsigned char*, unsigned char)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, rfidWriteFormat, unsigned char, unsigned, unsigned,
                     unsigned char, char*, unsigned)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, rfidReadFormat, unsigned char, unsigned, unsigned,
                     unsigned char)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, rfidRetriesNum, unsigned)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, rfidReadAndWritePowerLevel, unsigned, unsigned)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, rfidVerifyEncoding, unsigned char)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, rfidLockOrUnlockTagMemory, unsigned char, unsigned char,
                     unsigned char, unsigned char)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, rfidLockMemorySectionPermanently, unsigned, unsigned)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, rfidSetUpParameters, unsigned, unsigned char*, unsigned,
                     unsigned, unsigned char, unsigned char, unsigned)
// Operations every language of the library has today, refused by default.
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, print, unsigned, unsigned)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, feedLabel)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, cut)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, calibrate)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, reboot)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, printSelfCheckingPage)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, printConfiguration)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, restoreDefaults)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, deleteFile, char*)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, formatFlash)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, setPrintSpeed, unsigned)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, setDensity, unsigned)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, setPaperMode, PaperMode)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, setPrintPara, PrintMode, PrintMethod)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, setPrintMode, PrintMode)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, setPrintMethod, PrintMethod)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, setPrintDirection, PrintDirection)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, setLabelSize, unsigned, unsigned)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, printText, unsigned, unsigned, char*, char*, unsigned,
                     ROTATED, unsigned, unsigned, unsigned)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, printBarcode1D, unsigned, unsigned, unsigned, unsigned,
                     unsigned char*, unsigned, unsigned, unsigned, unsigned, unsigned)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, printStoredImage, unsigned, unsigned, const char*)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, PrintImage, unsigned, unsigned, unsigned, unsigned,
                     char*)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, PrintRectangle, unsigned, unsigned, unsigned, unsigned,
                     unsigned)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, PrintLine, unsigned, unsigned, unsigned, unsigned,
                     unsigned)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, printBarcodePDF417, unsigned, unsigned, unsigned,
                     unsigned char*, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, printBarcodeQRCODE, unsigned, unsigned, unsigned,
                     unsigned char*, unsigned, unsigned char, unsigned, unsigned)
LPSDK_WRITES_NOTHING(COMMAND_NOT_SUPPORTED, printBarcodeDMATRIX, unsigned, unsigned, unsigned,
                     unsigned char*, unsigned, unsigned, unsigned, unsigned)
#undef LPSDK_WRITES_NOTHING

// The values a language cannot read back: code 11, nothing written.
#define LPSDK_CANNOT_TELL(type, slot, ...)           \
    type CommandMethord::slot(__VA_ARGS__) {         \
        notInLanguage(#slot, COMMAND_NOT_SUPPORTED); \
        throw ExceptionSDK(REQUEST_NOT_SUPPORTED);   \
    }
LPSDK_CANNOT_TELL(char*, getPrinterName, char*)
LPSDK_CANNOT_TELL(char*, getFirmwareVersion, char*)
LPSDK_CANNOT_TELL(char*, getSerialNumber, char*)
LPSDK_CANNOT_TELL(int, getPrintSpeed)
LPSDK_CANNOT_TELL(int, getPrintDensity)
LPSDK_CANNOT_TELL(PaperMode, getPaperMode)
LPSDK_CANNOT_TELL(int, getResolution)
LPSDK_CANNOT_TELL(SensorMode, getSensorMode)
LPSDK_CANNOT_TELL(int, getLabellength)
LPSDK_CANNOT_TELL(int, getTearOffset)
LPSDK_CANNOT_TELL(PrintMode, getPrintMode)
LPSDK_CANNOT_TELL(PrintMethod, getPrintMethod)
LPSDK_CANNOT_TELL(int, getPrintVerticalOffset)
LPSDK_CANNOT_TELL(int, getprintHorizontalOffset)
LPSDK_CANNOT_TELL(PrintDirection, getPrintDirection)
#undef LPSDK_CANNOT_TELL

void CommandMethord::getPrinterStatusEX(PrinterStatus*) {
    // Does not throw, unlike the getters above. The status object is left as the caller passed it,
    // so it should be initialised before the call.
    notInLanguage("getPrinterStatusEX", COMMAND_SUCCESS);
}

int CommandMethord::getPrintPcsNum(bool) {
    // Also returns instead of throwing; the int is the numeric value of COMMAND_SUCCESS, not a
    // count that came from the printer.
    return notInLanguage("getPrintPcsNum", COMMAND_SUCCESS);
}

// A file list the language cannot give: no names, code 2.
#define LPSDK_NO_FILE_LIST(slot)                                                                 \
    CommandErrorCode CommandMethord::slot(tagFileNameANSII*, unsigned* count, unsigned* bytes) { \
        if (count) *count = 0;                                                                   \
        if (bytes) *bytes = 0;                                                                   \
        return notInLanguage(#slot, COMMAND_NOT_SUPPORTED);                                      \
    }
// Both totals are zeroed when their pointers are given, while the name array is left alone. A
// caller that loops up to *count therefore reads no unset names even if it ignores the result.
LPSDK_NO_FILE_LIST(getFormatFileName)
LPSDK_NO_FILE_LIST(getImageFileName)
LPSDK_NO_FILE_LIST(getFontFileName)
#undef LPSDK_NO_FILE_LIST

CommandErrorCode CommandMethord::getRemainingMemory(unsigned* first, unsigned* second) {
    // The outputs are set before the refusal, so a caller that looks only at the numbers finds 0
    // and not leftovers. Either pointer may be null.
    if (first) *first = 0;
    if (second) *second = 0;
    return notInLanguage("getRemainingMemory", COMMAND_NOT_SUPPORTED);
}

CommandErrorCode CommandMethord::getFormatFileContent(char*, char*, unsigned* length,
                                                      unsigned* total) {
    // Only the two lengths are cleared; the text buffer keeps its old content, so it must be read
    // by length and not up to a terminator.
    if (length) *length = 0;
    if (total) *total = 0;
    return notInLanguage("getFormatFileContent", COMMAND_NOT_SUPPORTED);
}

void CommandMethord::afterConnect(const PortInfo&) {}

// Common end of the default slots. It records the slot's name in lastDefaultSlot_, which shows
// afterwards that the default ran and not an override, and passes the result through so that
// callers can return it in one statement.
CommandErrorCode CommandMethord::notInLanguage(const char* slot, CommandErrorCode result) {
    lastDefaultSlot_ = slot;
    LOGD("CommandMethord:", slot, "is not in this language, nothing written, result", result);
    return result;
}

// Draws the three sides with PrintLine, so a language that overrides PrintLine gets triangles
// without writing its own. The sides go out as three separate commands, and each corner is shared
// by two of them.
CommandErrorCode CommandMethord::PrintTriangle(unsigned x1, unsigned y1, unsigned x2, unsigned y2,
                                               unsigned x3, unsigned y3, unsigned thickness) {
    PrintLine(x1, y1, x2, y2, thickness);
    PrintLine(x1, y1, x3, y3, thickness);
    PrintLine(x2, y2, x3, y3, thickness);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethord::downloadBMP(unsigned char*, unsigned, char*) {
    return notInLanguage("downloadBMP", COMMAND_NOT_SUPPORTED);
}

// Answers COMMAND_SUCCESS where downloadBMP answers COMMAND_NOT_SUPPORTED, so success from this
// default is no sign that an image is stored in the printer.
CommandErrorCode CommandMethord::downloadGRF(const char*, unsigned, unsigned, unsigned char*) {
    return notInLanguage("downloadGRF", COMMAND_SUCCESS);
}

// For callers that must keep several commands together. The mutex is recursive, so a thread that
// holds it can still call exchange(), write() or writeCommand(), which take it again.
std::recursive_mutex& CommandMethord::exchangeLock() {
    return printer_->commandLock();
}

// Sends one request and returns the length of its reply, throwing if no acceptable one comes. The
// reply array must have room for options.capacity bytes plus one for the terminator. The lock is
// held to the end, so another thread's command cannot slip in between a request and its answer.
size_t CommandMethord::exchange(const char* request, size_t length, char* reply,
                                const ReplyOptions& options) {
    std::lock_guard<std::recursive_mutex> lock(printer_->commandLock());
    Connection* connection = printer_->getConnection();
    reply[0] = '\0';
    if (options.drain && connection->dropsStaleInput()) {
        // After an unfinished reply its rest may still be arriving: wait for
        // the line to go quiet, at most a read time-out.
        unsigned quiet = replyUnfinished_ ? options.clearMs : 0;
        // Both limits bound the drain. With a read time-out of 5000 ms and a loop limit of 3000
        // ms, it gives up after 3000 ms.
        unsigned limit = std::min(connection->getReadTimeout(), replyLoopLimitMs_);
        Drained stale = drainInput(*connection, quiet, limit);
        if (stale.count != 0)
            LOGD("CommandMethord::exchange stale input dropped, length", stale.count);
        if (!stale.quiet) {
            // The rest of an earlier reply is still arriving: a request sent
            // now would have its answer mixed with it.
            replyUnfinished_ = true;
            LOGE("CommandMethord::exchange earlier reply still arriving after", limit,
                 "ms, dropped:", stale.count, ", request not sent");
            // Nothing of the new request has gone out at this point, and replyUnfinished_ stays
            // set, so the next exchange that drains waits for quiet again.
            throw ExceptionSDK(COMMUNICATION_ERROR);
        }
        // Cleared only here, once the line has been seen quiet. An exchange that skips the drain
        // leaves the flag as it was.
        replyUnfinished_ = false;
    }
    // An empty request is allowed and means read only, which is how readCommandTimeout() uses it.
    // No send time is noted then.
    if (length != 0) {
        int written = 0;
        connection->write(reinterpret_cast<unsigned char*>(const_cast<char*>(request)),
                          static_cast<int>(length), &written);
        // Noted before the length check, so a request that went out only in part still counts as
        // the last send.
        noteSent();
        // The sign is tested first because a negative count cast to size_t would turn into a huge
        // number. After a short write no reply is read, since the printer does not have the whole
        // request.
        if (written < 0 || static_cast<size_t>(written) != length) {
            LOGE("CommandMethord::exchange request not sent whole, written:", written,
                 "length:", length);
            throw ExceptionSDK(COMMUNICATION_ERROR);
        }
    }
    if (options.settleMs != 0) sleep_ms(options.settleMs);
    unsigned timeout = options.readTimeoutMs == kUseReadTimeout ? connection->getReadTimeout()
                                                                : options.readTimeoutMs;
    // The loop limit caps a time-out named by the request as well as the connection's own. The
    // capped figure is also the one shown in the log and in the error sentence.
    timeout = std::min(timeout, replyLoopLimitMs_);
    ReplyRead got = readReply(*connection, reply, options.capacity, options.end, timeout,
                              "CommandMethord::exchange");
    reply[got.count] = '\0';
    connection->waitAfterRead();
    // Set even when the silence is accepted as an answer below: a reply that comes late would
    // otherwise be taken for the answer to the next request.
    if (got.timedOut) replyUnfinished_ = true;  // the rest may still come

    // What arrived is the answer when its end was seen and it fits the
    // buffer. A reply without a defined end is one only when the line went
    // quiet (or closed) after it within the deadline: still arriving at the
    // deadline, or nothing at all, is no answer (unless a silent line is one
    // for this request). A reply whose end is optional (a short register
    // value, a frame that never came) is judged as the line left it.
    if (!isAnswer(got, options, reply)) {
        LOGE("CommandMethord::exchange", whyUnfinished(got), "received:", got.count,
             "timeout:", timeout);
        throw ExceptionSDK(COMMUNICATION_ERROR, unfinishedSentence(got, timeout));
    }
    return got.count;
}

std::string CommandMethord::noAnswerSentence(const char* request) const {
    std::string within = "in time";
    try {
        // The same deadline exchange() uses when a request names no read time-out of its own.
        unsigned ms = std::min(printer_->getConnection()->getReadTimeout(), replyLoopLimitMs_);
        within = "within " + std::to_string(ms) + " ms";
    } catch (const ExceptionSDK&) {
        // a connection marked closed: the sentence goes without the figure
    }
    return std::string("the printer did not answer the ") + request + " " + within +
           " (is it switched on, connected and not busy?)";
}

std::string CommandMethord::notAReplySentence(const char* request) const {
    return std::string("the printer's answer to the ") + request +
           " is not one (is the printer set to the language this connection uses?)";
}

// Convenience form that returns the reply as a string. The capacity is cut to kReplyBufferSize,
// because the buffer allocated below has exactly that size plus one.
std::string CommandMethord::exchange(const std::string& request, const ReplyOptions& options) {
    ReplyOptions bounded = options;
    bounded.capacity = std::min(options.capacity, static_cast<size_t>(kReplyBufferSize));
    // Short answers (a status byte, the media answer) are read into the
    // stack: no buffer to allocate and clear on every question.
    char small[64 + 1];
    // True for capacities up to 64, which leaves the 65th byte of the array for the terminator
    // that the other overload writes.
    if (bounded.capacity < sizeof small) {
        size_t count = exchange(request.data(), request.size(), small, bounded);
        return std::string(small, count);
    }
    ReplyBuffer buffer;
    size_t count = exchange(request.data(), request.size(), buffer.data, bounded);
    // Built from the count and not from the terminator, so a zero byte inside a binary reply does
    // not cut the string short.
    return std::string(buffer.data, count);
}

CommandErrorCode CommandMethord::read(unsigned char* buffer, int length, int* received) {
    printer_->getConnection()->read(buffer, length, received);
    return COMMAND_SUCCESS;
}

// The result is COMMAND_SUCCESS whatever number of bytes went out; a caller that cares about a
// short write compares *written with length. The lock covers this one write only, so pairing it
// with a later read needs exchangeLock() held around both.
CommandErrorCode CommandMethord::write(unsigned char* data, int length, int* written) {
    std::lock_guard<std::recursive_mutex> lock(printer_->commandLock());
    printer_->getConnection()->write(data, length, written);
    noteSent();
    return COMMAND_SUCCESS;
}

void CommandMethord::readString(char* buffer, unsigned length, int* received) {
    printer_->getConnection()->read(reinterpret_cast<unsigned char*>(buffer),
                                    static_cast<int>(length), received);
    // The count may be missing or negative here, so only a clamped number of bytes is logged, and
    // none when received is null.
    LOGV(printer_, "CommandMethord::readString ",
         byte_2_str_space(buffer, received ? clampCount(*received) : 0));
}

// The length passes through int on its way to the connection, so it must not exceed the largest
// int.
CommandErrorCode CommandMethord::writeString(const char* data, unsigned long length, int* written) {
    return write(reinterpret_cast<unsigned char*>(const_cast<char*>(data)),
                 static_cast<int>(length), written);
}

// Fixes how many bytes each row() call copies and how many rows place() announces. A height below
// 1 gives 0 rows; without the test a negative height would become an enormous size_t.
void ImageFieldEncoder::takeSize(int width, int height) {
    bytesPerRow_ = packedRowBytes(width);
    rows_ = height < 1 ? 0 : static_cast<size_t>(height);
}

void ImageFieldEncoder::begin(int width, int height) {
    takeSize(width, height);
    bits_.clear();
    // Reserves the whole image at once, so appending the rows does not reallocate and copy what is
    // already there.
    bits_.reserve(bytesPerRow_ * rows_);
}

// The source must hold at least bytesPerRow_ readable bytes. Rows are appended in call order and
// not counted.
void ImageFieldEncoder::row(const uint8_t* bits) {
    bits_.insert(bits_.end(), bits, bits + bytesPerRow_);
}

// Announces the row count taken from the height, not the number of rows received, so row() must
// have been called rows_ times before this. Otherwise PrintImage would be told of more or fewer
// bytes than bits_ holds.
CommandErrorCode ImageFieldEncoder::place(unsigned x, unsigned y) {
    return generator_.PrintImage(x, y, static_cast<unsigned>(bytesPerRow_),
                                 static_cast<unsigned>(rows_),
                                 reinterpret_cast<char*>(bits_.data()));
}

std::unique_ptr<ImageFieldEncoder> CommandMethord::imageFieldEncoder() {
    // The encoder calls back into this object when it places the image, so it must not outlive it.
    return std::make_unique<ImageFieldEncoder>(*this);
}

// Sends a command that expects no answer. A short write does not throw here as it does in
// exchange(); the caller gets the number of bytes written and can compare it.
int CommandMethord::writeCommand(const std::string& command) {
    LOGV(printer_, "CommandMethord::writeCommand in data:\r\n", command);
    int written = 0;
    std::lock_guard<std::recursive_mutex> lock(printer_->commandLock());
    // Transports never modify what they send.
    printer_->getConnection()->write(
        reinterpret_cast<unsigned char*>(const_cast<char*>(command.data())),
        static_cast<int>(command.size()), &written);
    noteSent();
    LOGV("CommandMethord::writeCommand out real_len:", written);
    return written;
}

int CommandMethord::writeCommandPieces(std::initializer_list<CommandPiece> pieces) {
    return writeCommandPieces(pieces.begin(), pieces.size());
}

// Hands the pieces to the connection in one call under one lock, so a command made of a header and
// a large body needs no joining first and no other locked send can land between its parts.
int CommandMethord::writeCommandPieces(const CommandPiece* pieces, size_t count) {
    int written = 0;
    std::lock_guard<std::recursive_mutex> lock(printer_->commandLock());
    LOGV(printer_, "CommandMethord::writeCommandPieces pieces:", count);
    printer_->getConnection()->writePieces(pieces, count, &written);
    noteSent();
    return written;
}

std::string CommandMethord::writeAndReadData(std::string command) {
    LOGV("CommandMethord::writeAndReadData in data:\r\n", command);
    ReplyOptions options;
    options.silenceIsAnswer = true;  // every caller refuses it with its own line
    std::string reply = exchange(command, options);
    LOGV("CommandMethord::writeAndReadData out readData:\r\n", reply);
    return reply;
}

std::string CommandMethord::writeAndReadDataAfterClear(std::string command, int clearTimeout,
                                                       int readTimeout) {
    return writeAndReadDataAfterClear(command, clearTimeout, readTimeout, ReplyEnd::quiet());
}

// Despite the name, clearTimeout is not a wait made every time: it becomes clearMs, which
// exchange() uses only while an earlier reply is unfinished. A readTimeout below 1 leaves the
// default in place. The silence option matters only to an end of kind Quiet; with another end,
// isAnswer() asks the end itself, and silence may still throw.
std::string CommandMethord::writeAndReadDataAfterClear(const std::string& command, int clearTimeout,
                                                       int readTimeout, const ReplyEnd& end) {
    LOGV("CommandMethord::writeAndReadDataAfterClear in data:\r\n", command);
    ReplyOptions options;
    options.end = end;
    options.silenceIsAnswer = true;  // every caller refuses it with its own line
    options.clearMs = clearTimeout > 0 ? static_cast<unsigned>(clearTimeout) : 0;
    if (readTimeout >= 1) options.readTimeoutMs = static_cast<unsigned>(readTimeout);
    std::string reply = exchange(command, options);
    LOGV("CommandMethord::writeAndReadDataAfterClear out readData:\r\n", reply);
    return reply;
}

std::string CommandMethord::readCommandTimeout(int timeout) {
    LOGV("CommandMethord::readCommandTimeout start, timeout=", timeout);
    ReplyOptions options;
    // Input already waiting is what this call is after, so it must not be drained as stale.
    options.drain = false;
    options.silenceIsAnswer = true;
    // A negative time-out becomes 0; cast directly, it would turn into a wait of many days before
    // the loop limit is applied.
    options.readTimeoutMs = timeout > 0 ? static_cast<unsigned>(timeout) : 0;
    std::string data = exchange(std::string(), options);
    if (!data.empty()) LOGD("CommandMethord::readCommandTimeout read length", data.size());
    LOGV("CommandMethord::readCommandTimeout out readData:\r\n", data);
    return data;
}

namespace {

// Nanoseconds of the monotonic clock (never 0 once the system is up).
unsigned long long monotonicNs() {
    struct timespec now;
    // The monotonic clock does not jump when the system time is set, so a gap measured with it
    // cannot suddenly shrink or stretch.
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<unsigned long long>(now.tv_sec) * 1000000000ull +
           static_cast<unsigned long long>(now.tv_nsec);
}

// How much before the deadline the sleep ends: a timer wakes late by its
// slack and the scheduler's delay, so the last stretch is waited by watching
// the clock, and the gap is kept without overshooting it.
constexpr unsigned long long kFinalWaitNs = 200000;

void waitUntilNs(unsigned long long deadline) {
    unsigned long long now = monotonicNs();
    // A deadline 5 ms away is slept for 4.8 ms and watched for the last 0.2 ms. One that is nearer
    // than 0.2 ms is only watched, and one already past returns at once.
    if (deadline > now + kFinalWaitNs) {
        const unsigned long long wake = deadline - kFinalWaitNs;
        struct timespec at;
        at.tv_sec = static_cast<time_t>(wake / 1000000000ull);
        at.tv_nsec = static_cast<long>(wake % 1000000000ull);
        // A signal can end the sleep early. The wake time is absolute, so the same call is simply
        // repeated and the interruptions do not add up to a longer wait.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
        }
    }
    while (monotonicNs() < deadline) {
    }
}

}  // namespace

// lastSentNs_ holds the monotonic clock in nanoseconds: a gap counted in
// whole milliseconds would be up to one short or one long.
void CommandMethord::noteSent() {
    // A trace file keeps no gap between commands, so its sends go untimed: a
    // clock read is about a tenth of what a small element costs on that path.
    try {
        if (printer_->getConnection()->line() == Connection::Line::File) return;
    } catch (const ExceptionSDK&) {
        return;  // a line marked closed: nothing is sent on it
    }
    // Relaxed order is enough: the number stands alone and no other data is published through it.
    lastSentNs_.store(monotonicNs(), std::memory_order_relaxed);
}

// Waits until at least ms milliseconds have passed since the last noted send. With 20 ms, the
// deadline is 20,000,000 ns after that send, so time already spent elsewhere is deducted.
void CommandMethord::waitSinceLastSend(unsigned ms) {
    const unsigned long long last = lastSentNs_.load(std::memory_order_relaxed);
    // Zero means that no send has been timed, as on a trace file, so there is no gap to keep.
    if (last == 0) return;
    waitUntilNs(last + static_cast<unsigned long long>(ms) * 1000000ull);
}

int CommandMethord::getPortType() {
    return static_cast<int>(printer_->getConnection()->getPortType());
}

namespace {

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The widest value the register request `command` asks for: its last two
// fields are the first and last bit ("~WN00@eep,r,0x18,0,7~"); six
// hexadecimal digits when the request names no range.
unsigned registerBits(const char* command) {
    unsigned first = 0;
    unsigned last = 0;
    const char* lastComma = std::strrchr(command, ',');
    // The second test keeps the backward search from starting in front of the string when the only
    // comma is its first character.
    if (lastComma == nullptr || lastComma == command) return 24;
    const char* before = lastComma - 1;
    while (before > command && *before != ',') --before;
    // For the request above, the fields read 0 and 7 (the scan stops at the tilde), which gives 7
    // - 0 + 1 = 8 bits. The test for first > last comes before the subtraction, since an unsigned
    // difference would wrap. A range of more than 24 bits falls back to 24, the width of six
    // digits.
    if (*before != ',' || std::sscanf(before + 1, "%u", &first) != 1 ||
        std::sscanf(lastComma + 1, "%u", &last) != 1 || first > last || last - first >= 24)
        return 24;
    return last - first + 1;
}

}  // namespace

// Asks for one register and returns its value. Throws COMMUNICATION_ERROR when no acceptable reply
// comes and INVALID_DATA when the reply is not a number that fits the requested bits.
int CommandMethord::ReadFromEEP(const char* command) {
    const char* text = command ? command : "";
    ReplyOptions options;
    // A register value is six hexadecimal digits, or fewer on a line of their
    // own: a reply that arrives in pieces is collected until six bytes or a
    // line end are in, and a shorter one ends when the line goes quiet. The
    // reply is awaited, not slept for.
    options.end = ReplyEnd::atLeastOrLine(6);
    options.capacity = kLoopReadSize;
    char reply[kLoopReadSize + 1];
    size_t received = exchange(text, std::strlen(text), reply, options);
    LOGV(printer_, "CommandMethord::readString ", byte_2_str_space(reply, received));
    // A printer that does not answer has given no value: reading it as 0
    // would report a setting it never stated.
    if (received == 0) {
        LOGE("CommandMethord::ReadFromEEP no reply to", text);
        throw ExceptionSDK(COMMUNICATION_ERROR);
    }
    // The value is the last six bytes of the reply (its line end aside): one
    // to six hexadecimal digits (after a "0x"), within the bits the request
    // names. Anything else is no register value.
    size_t end = received;
    while (end > 0 && (reply[end - 1] == '\r' || reply[end - 1] == '\n')) --end;
    // Two traces: "0x0000FF" has 8 bytes, so reading starts at byte 2 and gives 255; "0x1F" has 4,
    // so it starts at 0, the prefix is skipped below and the value is 31.
    size_t from = end > 6 ? end - 6 : 0;
    if (end - from > 2 && reply[from] == '0' && (reply[from + 1] == 'x' || reply[from + 1] == 'X'))
        from += 2;
    unsigned long value = 0;
    // Starts false for a reply that held nothing but line ends, so that is refused and not
    // returned as 0.
    bool digits = end > from;
    for (size_t i = from; i < end && digits; ++i) {
        int digit = hexDigitValue(reply[i]);
        digits = digit >= 0;
        value = value * 16 + static_cast<unsigned>(digit < 0 ? 0 : digit);
    }
    const unsigned bits = registerBits(text);
    // For bits 0 to 7 the limit is 1 << 8 = 256: FF passes and 100 is refused. With 24 bits the
    // limit is above anything six digits can express, so only the digit test can fail.
    if (!digits || value >= (1ul << bits)) {
        LOGE("CommandMethord::ReadFromEEP reply is not a register value of", bits,
             "bits:", byte_2_str_space(reply, std::min<size_t>(received, 32)));
        throw ExceptionSDK(INVALID_DATA);
    }
    return static_cast<int>(value);
}

char* CommandMethord::ReadStringData(const char* command, int* received) {
    return ReadStringData(command, received, ReplyEnd::quiet());
}

// Returns the reply in memory the caller must free with std::free. If exchange() throws, the
// ReplyBuffer frees it on the way out.
char* CommandMethord::ReadStringData(const char* command, int* received, const ReplyEnd& end) {
    const char* text = command ? command : "";
    ReplyBuffer buffer;
    ReplyOptions options;
    options.end = end;
    options.silenceIsAnswer = true;  // refused below, with its own line
    size_t count = exchange(text, std::strlen(text), buffer.data, options);
    // Stored before the empty test, so a caller that catches the exception finds 0 here and not an
    // old length.
    if (received) *received = static_cast<int>(count);
    if (count == 0) {
        LOGE("ReadStringData read length 0");
        throw ExceptionSDK(COMMUNICATION_ERROR);
    }
    return buffer.release();
}

// Reads until the given terminator is seen. The returned text is the caller's to free with
// std::free, and *received is left alone when exchange() throws.
char* CommandMethord::ReadStringToString(char* command, unsigned* received, char* terminator) {
    const char* text = command ? command : "";
    ReplyOptions options;
    options.end = ReplyEnd::terminator(terminator ? terminator : "");
    ReplyBuffer buffer;
    size_t count = exchange(text, std::strlen(text), buffer.data, options);
    if (received) *received = static_cast<unsigned>(count);
    return buffer.release();
}

// Works like ReadStringToString, but the reply itself announces how many lines follow, and that
// decides when it is complete.
char* CommandMethord::ReadStringDataByExplain(char* command, unsigned* received) {
    const char* text = command ? command : "";
    ReplyOptions options;
    options.end = ReplyEnd::announcedLines();
    ReplyBuffer buffer;
    size_t count = exchange(text, std::strlen(text), buffer.data, options);
    if (received) *received = static_cast<unsigned>(count);
    return buffer.release();
}

// Splits "C:\fonts\a.ttf" into drive "C" and name "fonts\a.ttf" and returns 0. Anything without a
// letter, colon and slash or backslash at the start returns 3, although "C:a.ttf" still fills in
// the drive. The drive buffer needs 2 bytes, and the name buffer room for the rest of the path;
// either may be null.
int CommandMethord::SplitPath(char* path, char* drive, char* name) {
    if (drive) drive[0] = '\0';
    if (name) name[0] = '\0';
    // The tests run from left to right, so path[1] is not read when the string is empty.
    if (path == nullptr || path[0] == '\0' || path[1] == '\0' || path[1] != ':') return 3;
    if (drive) {
        drive[0] = path[0];
        drive[1] = '\0';
    }
    if (path[2] == '\\' || path[2] == '/') {
        if (name) std::strcpy(name, path + 3);
        return 0;
    }
    return 3;
}

bool CommandMethord::IsBlackWhitePCX(unsigned char* header) {
    // In a PCX header, byte 0 is the format mark, byte 3 the bits per pixel and byte 65 the number
    // of colour planes; one bit in one plane is black and white. The caller must supply at least
    // 66 bytes.
    return header != nullptr && header[0] == 0x0A && header[3] == 1 && header[65] == 1;
}

// Accepts names of 1 to 8 bytes without a slash or backslash. The length is in bytes, so a name
// with multi-byte characters reaches the limit sooner.
bool CommandMethord::CheckStoredName(char* name) {
    if (name == nullptr) return false;
    size_t length = std::strlen(name);
    if (length < 1 || length > 8) return false;
    return std::strpbrk(name, "/\\") == nullptr;
}

// Accepts a Data Matrix size only as an exact pair, rows first: 8 by 18 passes and 18 by 8 does
// not. The pair 0 by 0 is in the table too and passes.
bool CommandMethord::ValidRowsColumnsDM(int rows, int columns) {
    static const int kSizes[][2] = {
        {8, 18},  {8, 32},  {12, 26},   {12, 36},   {16, 36},   {16, 48},   {10, 10}, {12, 12},
        {14, 14}, {16, 16}, {18, 18},   {20, 20},   {22, 22},   {24, 24},   {26, 26}, {32, 32},
        {36, 36}, {40, 40}, {44, 44},   {48, 48},   {52, 52},   {64, 64},   {72, 72}, {80, 80},
        {88, 88}, {96, 96}, {104, 104}, {120, 120}, {132, 132}, {144, 144}, {0, 0},
    };
    for (const auto& size : kSizes)
        if (size[0] == rows && size[1] == columns) return true;
    return false;
}

// Copies the bytes up to and including the terminator without converting them. The last two
// parameters are ignored, so target must be large enough for the whole source; a null pointer on
// either side makes this a no-op.
void wchar2char(char* source, char* target, unsigned, unsigned*) {
    if (source && target) std::strcpy(target, source);
}

// The same plain copy as wchar2char, with the same demand on the size of target.
void char2wchar(char* source, char* target, unsigned, unsigned*) {
    if (source && target) std::strcpy(target, source);
}

}  // namespace ORLN
