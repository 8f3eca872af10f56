#include "languages/vexz/LabelEditVEXZ.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "languages/CommandMethord.h"
#include "languages/vexz/VexzFieldData.h"
#include "log/Log.h"
#include "printer/FacadeSupport.h"
#include "printer/Printer.h"
#include "transport/Connection.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

namespace {

unsigned char* bytesOf(std::string& text) {
    return reinterpret_cast<unsigned char*>(&text[0]);
}

bool isQrEcc(unsigned char ecc) {
    return ecc == 'H' || ecc == 'Q' || ecc == 'M' || ecc == 'L';
}

// Runs one RFID operation; a failure is logged with the operation's name and
// passed on with its code.
template <typename Body>
CommandErrorCode rfidGuarded(const char* operation, Body&& body) {
    try {
        return body();
    } catch (const ExceptionSDK&) {
        LOGE(std::string("LabelEditVEXZ: ") + operation + "-----" + operation + " failed.");
        throw;
    }
}

}  // namespace

CommandErrorCode LabelEditVEXZ::setLabelSize(unsigned width, unsigned height) {
    LPSDK_REFUSE_IF(width < 2, "LabelEditVEXZ::setLabelSize width param too small ");
    LPSDK_REFUSE_IF(width > kMaxCoordinate, "LabelEditVEXZ::setLabelSize width param too large");
    LPSDK_REFUSE_IF(height == 0, "LabelEditVEXZ::setLabelSize height param too small");
    LPSDK_REFUSE_IF(height > kMaxCoordinate, "LabelEditVEXZ::setLabelSize height param too large");
    uint32_t sent = width;
    if (columnCount_ >= 2) sent = width * columnCount_ + columnGap_ * (columnCount_ - 1);
    CommandErrorCode result = getCommandMethord()->setLabelSize(sent, height);
    columnWidth_ = width;
    return result;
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

CommandErrorCode LabelEditVEXZ::printBarcodePDF417(unsigned x, unsigned y, ROTATED rotation,
                                                   unsigned char* content, unsigned contentLength,
                                                   unsigned securityLevel, unsigned moduleWidth,
                                                   unsigned moduleHeight, unsigned rows,
                                                   unsigned columns) {
    LPSDK_REFUSE_IF(content == nullptr, "LabelEditVEXZ::printBarcodePDF417 content is NULL ");
    checkContentLength("LabelEditVEXZ::printBarcodePDF417", contentLength, false);
    LPSDK_REFUSE_IF(x > kMaxCoordinate, "LabelEditVEXZ::printBarcodePDF417 x too large");
    LPSDK_REFUSE_IF(y > kMaxCoordinate, "LabelEditVEXZ::printBarcodePDF417 y too large");
    std::string data = vexzEscapeFieldData(content, contentLength);
    return forEachColumnRefusable("LabelEditVEXZ::printBarcodePDF417", [&](uint32_t dx) {
        return getCommandMethord()->printBarcodePDF417(
            x + dx, y, static_cast<unsigned>(rotation), bytesOf(data),
            static_cast<unsigned>(data.size()), securityLevel, moduleHeight, moduleWidth, rows,
            columns);
    });
}

CommandErrorCode LabelEditVEXZ::printBarcodeQR(unsigned x, unsigned y, ROTATED rotation,
                                               unsigned char* content, unsigned contentLength,
                                               unsigned char ecc, unsigned moduleSize,
                                               unsigned model) {
    LPSDK_REFUSE_IF(content == nullptr, "LabelEditVEXZ::printBarcodeQR content is NULL ");
    checkContentLength("LabelEditVEXZ::printBarcodeQR", contentLength, false);
    LPSDK_REFUSE_IF(x > kMaxCoordinate, "LabelEditVEXZ::printBarcodeQR x too large");
    LPSDK_REFUSE_IF(y > kMaxCoordinate, "LabelEditVEXZ::printBarcodeQR y too large");
    if (!isQrEcc(ecc)) {
        LOGW("LabelEditVEXZ::printBarcodeQR ECC_lever invalid ", static_cast<char>(ecc),
             ", set to defalut 'M'.");
        ecc = 'M';
    }
    if (model != 1 && model != 2) {
        LOGW("LabelEditVEXZ::printBarcodeQR model invalid ", model, ", set to defalut 2.");
        model = 2;
    }
    std::string data = vexzEscapeFieldData(content, contentLength);
    return forEachColumnRefusable("LabelEditVEXZ::printBarcodeQR", [&](uint32_t dx) {
        return getCommandMethord()->printBarcodeQRCODE(
            x + dx, y, static_cast<unsigned>(rotation), bytesOf(data),
            static_cast<unsigned>(data.size()), ecc, moduleSize, model);
    });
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
    std::string data = vexzEscapeFieldData(reinterpret_cast<const char*>(content));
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
    options.drain = false;  // the reply to the request just written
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
        if (buffer == nullptr || length == nullptr) {
            LOGE("LabelEditVEXZ: rfidLogData-----receive_buf is NULL.");
            throw ExceptionSDK(INVALID_BUFFER);
        }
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
        getCommandMethord()->rfidReadFormat(format, start, count, bank);
        takeRfidReply("rfidReadFormat", buffer, length);
        return COMMAND_SUCCESS;
    });
}

CommandErrorCode LabelEditVEXZ::rfidCalibrateTransponderPosition(unsigned char* a, unsigned char* b,
                                                                 unsigned char* c, unsigned char* d,
                                                                 unsigned char e) {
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
