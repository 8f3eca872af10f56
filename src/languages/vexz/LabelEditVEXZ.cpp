#include "languages/vexz/LabelEditVEXZ.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "languages/vexz/VexzFieldData.h"
#include "log/Log.h"
#include "printer/CommandMethord.h"
#include "printer/FacadeSupport.h"
#include "printer/Printer.h"
#include "transport/Connection.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

namespace {

// The generator takes a mutable unsigned char*, so this gives out the string's own storage and no
// copy. The pointer holds until the string is changed or destroyed; for an empty string it points
// at the terminating NUL.
unsigned char* bytesOf(std::string& text) {
    return reinterpret_cast<unsigned char*>(&text[0]);
}

// Runs one RFID operation; a failure is logged with the operation's name and
// passed on with its code.
template <typename Body>
CommandErrorCode rfidGuarded(const char* operation, Body&& body) {
    try {
        return body();
    } catch (const ExceptionSDK&) {
        LOGE(std::string("LabelEditVEXZ: ") + operation + "-----" + operation + " failed.");
        // A bare throw passes on the caught object itself, so its code reaches the caller
        // unchanged. Exceptions of other types are not caught and leave no log line here.
        throw;
    }
}

}  // namespace

const LabelEdit::LabelSizeRule& LabelEditVEXZ::labelSizeRule() const {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const LabelSizeRule rule{kMaxCoordinate,
                                    kMaxCoordinate,
                                    "LabelEditVEXZ::setLabelSize width param too small ",
                                    "LabelEditVEXZ::setLabelSize width param too large",
                                    "LabelEditVEXZ::setLabelSize height param too small",
                                    "LabelEditVEXZ::setLabelSize height param too large",
                                    false};
    return rule;
}

// Goes by length and not by a NUL, so zero bytes inside binary content are kept. Escaping can make
// the result up to three times as long as the input, so its end must be taken from the returned
// string's size.
std::string LabelEditVEXZ::symbolContent(const unsigned char* content, unsigned length) const {
    return vexzEscapeFieldData(content, length);
}

CommandErrorCode LabelEditVEXZ::endFormat() {
    try {
        return getCommandMethord()->endFormat();
    } catch (const ExceptionSDK&) {
        LOGE("LabelEditVEXZ: endFormat-----endFormat failed.");
        throw;
    }
}

CommandErrorCode LabelEditVEXZ::clearPrintBuffer() {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

CommandErrorCode LabelEditVEXZ::printBarcodeDataMatrix(unsigned x, unsigned y, ROTATED rotation,
                                                       unsigned char* content,
                                                       unsigned contentLength, unsigned rows,
                                                       unsigned columns, unsigned moduleSize) {
    LPSDK_REFUSE_IF(content == nullptr, "LabelEditVEXZ::printBarcodeDataMatrix content is NULL");
    checkContentLength("LabelEditVEXZ::printBarcodeDataMatrix", contentLength, true);
    LPSDK_REFUSE_IF(x > kMaxCoordinate, "LabelEditVEXZ::printBarcodeDataMatrix x too large");
    LPSDK_REFUSE_IF(y > kMaxCoordinate, "LabelEditVEXZ::printBarcodeDataMatrix y too large");
    LPSDK_REFUSE_IF(moduleSize > kMaxCoordinate,
                    "LabelEditVEXZ::printBarcodeDataMatrix module_size too large");
    // contentLength bytes when given; a length of 0 takes the text up to its NUL.
    std::string data = contentLength > 0
                           ? vexzEscapeFieldData(content, contentLength)
                           : vexzEscapeFieldData(reinterpret_cast<const char*>(content));
    return forEachColumnRefusable("LabelEditVEXZ::printBarcodeDataMatrix", [&](uint32_t dx) {
        return getCommandMethord()->printBarcodeDMATRIX(
            x + dx, y, static_cast<unsigned>(rotation), bytesOf(data),
            static_cast<unsigned>(data.size()), rows, columns, moduleSize);
    });
}

// ---- RFID ------------------------------------------------------------------------

void LabelEditVEXZ::takeRfidReply(const char* operation, unsigned char* buffer, unsigned* length) {
    std::vector<char> reply(CommandMethord::kReplyBufferSize + 1, 0);
    CommandMethord::ReplyOptions options;
    options.drain = false;           // the reply to the request just written
    options.silenceIsAnswer = true;  // refused below as code 18
    unsigned count =
        static_cast<unsigned>(getCommandMethord()->exchange(nullptr, 0, reply.data(), options));
    if (count == 0 || *length < count) {
        LOGE("LabelEditVEXZ:", operation, "received", count, "bytes, buffer holds", *length);
        *length = count;
        throw ExceptionSDK(CLOSE_PORT_ERROR);  // code 18, "Other errors"
    }
    std::memcpy(buffer, reply.data(), count);
    *length = count;
}

CommandErrorCode LabelEditVEXZ::rfidLogData(unsigned char* buffer, unsigned* length) {
    return rfidGuarded("rfidLogData", [&] {
        // Tested before the request is written, since a request with no place for its answer would
        // leave that answer unread. The throw happens inside the guarded body, so rfidGuarded adds
        // its own log line to this one.
        if (buffer == nullptr || length == nullptr) {
            LOGE("LabelEditVEXZ: rfidLogData-----receive_buf is NULL.");
            throw ExceptionSDK(INVALID_BUFFER);
        }
        // Held from request to reply, so another thread that takes this lock cannot start its own
        // exchange in between and receive this answer. The mutex is recursive, so the same thread
        // may lock it again further down.
        std::lock_guard<std::recursive_mutex> hold(getCommandMethord()->exchangeLock());
        getCommandMethord()->rfidLogData();
        takeRfidReply("rfidLogData", buffer, length);
        return COMMAND_SUCCESS;
    });
}

CommandErrorCode LabelEditVEXZ::rfidReadFormat(unsigned char format, unsigned start, unsigned count,
                                               unsigned char bank, unsigned char* buffer,
                                               unsigned* length) {
    return rfidGuarded("rfidReadFormat", [&] {
        if (buffer == nullptr || length == nullptr) {
            LOGE("LabelEditVEXZ: rfidReadFormat-----receive_buf is NULL.");
            throw ExceptionSDK(INVALID_BUFFER);
        }
        std::lock_guard<std::recursive_mutex> hold(getCommandMethord()->exchangeLock());
        // The order is fixed, as in rfidLogData: takeRfidReply sends nothing itself, so the
        // request must go out first and under the same lock.
        getCommandMethord()->rfidReadFormat(format, start, count, bank);
        takeRfidReply("rfidReadFormat", buffer, length);
        return COMMAND_SUCCESS;
    });
}

CommandErrorCode LabelEditVEXZ::rfidCalibrateTransponderPosition(unsigned char* a, unsigned char* b,
                                                                 unsigned char* c, unsigned char* d,
                                                                 unsigned char e) {
    // The arguments are captured by reference, which works because rfidGuarded runs the body
    // before it returns; a body stored for later would be left with dangling references.
    return rfidGuarded("rfidCalibrateTransponderPosition", [&] {
        return getCommandMethord()->rfidCalibrateTransponderPosition(a, b, c, d, e);
    });
}

CommandErrorCode LabelEditVEXZ::rfidWriteFormat(unsigned char format, unsigned start,
                                                unsigned count, unsigned char bank, char* data,
                                                unsigned length) {
    return rfidGuarded("rfidWriteFormat", [&] {
        return getCommandMethord()->rfidWriteFormat(format, start, count, bank, data, length);
    });
}

CommandErrorCode LabelEditVEXZ::rfidRetriesNum(unsigned retries) {
    return rfidGuarded("rfidRetriesNum",
                       [&] { return getCommandMethord()->rfidRetriesNum(retries); });
}

CommandErrorCode LabelEditVEXZ::rfidReadAndWritePowerLevel(unsigned readLevel,
                                                           unsigned writeLevel) {
    return rfidGuarded("rfidReadAndWritePowerLevel", [&] {
        return getCommandMethord()->rfidReadAndWritePowerLevel(readLevel, writeLevel);
    });
}

CommandErrorCode LabelEditVEXZ::rfidVerifyEncoding(unsigned char verify) {
    return rfidGuarded("rfidVerifyEncoding",
                       [&] { return getCommandMethord()->rfidVerifyEncoding(verify); });
}

CommandErrorCode LabelEditVEXZ::rfidLockOrUnlockTagMemory(unsigned char a, unsigned char b,
                                                          unsigned char c, unsigned char d) {
    return rfidGuarded("rfidLockOrUnlockTagMemory",
                       [&] { return getCommandMethord()->rfidLockOrUnlockTagMemory(a, b, c, d); });
}

CommandErrorCode LabelEditVEXZ::rfidLockMemorySectionPermanently(unsigned a, unsigned b) {
    return rfidGuarded("rfidLockMemorySectionPermanently",
                       [&] { return getCommandMethord()->rfidLockMemorySectionPermanently(a, b); });
}

CommandErrorCode LabelEditVEXZ::rfidSetUpParameters(unsigned a, unsigned char* b, unsigned c,
                                                    unsigned d, unsigned char e, unsigned char f,
                                                    unsigned g) {
    return rfidGuarded("rfidSetUpParameters", [&] {
        return getCommandMethord()->rfidSetUpParameters(a, b, c, d, e, f, g);
    });
}

}  // namespace ORLN
