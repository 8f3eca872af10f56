/*
 * Hands a connect, read, write or time-out request to the hook a transport supplies, after testing
 * it against the Checks record given at construction. A read goes to readSome() or, for a size
 * below 1 on a line with a quietReadCapacity, through collectUntilQuiet() to the shared reply
 * loop, which draws its bytes from receive(). Two fields steer the flow: connectedFlag, which
 * connect() sets once open() has returned, and checks_.name, without which reads and writes skip
 * the tests and the waits. Failures leave as exceptions, so the steps after a hook run only when
 * it succeeded.
 */
#include "transport/Connection.h"

#include <cstring>
#include <string>

#include "log/Log.h"
#include "transport/FactoryConnection.h"
#include "transport/ReplyReader.h"
#include "util/Clock.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

Connection::Connection() = default;

// Copies the record but not its texts: the strings it points to must outlive the connection, as
// string literals do.
Connection::Connection(const Checks& checks) : checks_(checks) {}

int Connection::discoverDevice(char*, unsigned int, unsigned int*) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

void Connection::connect(PortInfo* portInfo) {
    // The flag is 0 again before open() runs, so an open() that throws needs no clean-up of the
    // flag here.
    if (connectedFlag == 1) disconnect();
    open(portInfo);
    connectedFlag = 1;
}

void Connection::disconnect() {
    close();
    connectedFlag = 0;
}

void Connection::checkRecordType(const PortInfo* portInfo, uint32_t type, const char* transport) {
    if (portInfo != nullptr && portInfo->type != type) {
        LOGE(std::string(transport) + ": connect-----INVALID_PARAMETER.");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
}

void Connection::requireOpen(const char* text) const {
    if (text != nullptr && connectedFlag != 1) {
        LOGE(text);
        throw ExceptionSDK(INVALID_HANDLE);
    }
}

// A closed port is reported ahead of a bad argument, so a null buffer on a closed line gives code
// 1 and not 9.
void Connection::checkReadArguments(const unsigned char* buffer, const int* count, int size) const {
    requireOpen(checks_.readNotOpen);
    if (buffer == nullptr) {
        LOGE(std::string(checks_.name) + ": read-----receive_buf is NULL.");
        throw ExceptionSDK(INVALID_BUFFER);
    }
    if (count == nullptr || (checks_.negativeReadRefused && size < 0)) {
        LOGE(std::string(checks_.name) + ": read-----real_read_len is invalid.");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
}

void Connection::read(unsigned char* receive_buf, int need_read_len, int* real_read_len) {
    if (checks_.name == nullptr) return readSome(receive_buf, need_read_len, real_read_len);
    LOGD(std::string(checks_.name) + ": read-----in  need_read_len ", need_read_len,
         ", read_timeout", readTimeout.load());
    checkReadArguments(receive_buf, real_read_len, need_read_len);
    // With a capacity of 10240, sizes 0 and -1 collect until quiet and size 5 goes to readSome();
    // with negativeReadRefused set, -1 has already been refused above.
    if (need_read_len < 1 && checks_.quietReadCapacity > 0)
        collectUntilQuiet(receive_buf, real_read_len, static_cast<int>(readTimeout));
    else
        readSome(receive_buf, need_read_len, real_read_len);
    waitAfterRead();
    LOGD(std::string(checks_.name) + ": read-----out. real_read_len ", *real_read_len);
}

void Connection::readUntilTimeout(unsigned char* buffer, int* read_len, int timeout_ms) {
    if (checks_.quietReadCapacity < 1) throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
    // The size 0 stands for "no size given" and passes the negative-size test. This path does not
    // sleep the wait after a read.
    checkReadArguments(buffer, read_len, 0);
    collectUntilQuiet(buffer, read_len, timeout_ms);
}

// The buffer must hold quietReadCapacity bytes, because its real size is not known here. A line
// that sets a capacity must also set a name, since the log prefix is built from it.
void Connection::collectUntilQuiet(unsigned char* buffer, int* count, int timeout_ms) {
    *count = 0;
    const std::string who = std::string(checks_.name) + "::readUntilTimeout";
    *count = static_cast<int>(readUntilQuiet(
        *this, buffer, static_cast<size_t>(checks_.quietReadCapacity), timeout_ms, who.c_str()));
}

void Connection::write(unsigned char* data, int data_len, int* real_write_len) {
    if (checks_.name != nullptr) {
        requireOpen(checks_.writeNotOpen);
        if (data == nullptr || real_write_len == nullptr ||
            (checks_.emptyWriteRefused && data_len < 1)) {
            LOGE(std::string(checks_.name) + ": write-----INVALID_PARAMETER.");
            throw ExceptionSDK(INVALID_PARAMETER);
        }
    }
    send(data, data_len, real_write_len);
    if (checks_.name != nullptr) waitAfterWrite();
}

void Connection::writePieces(const Piece* pieces, size_t count, int* real_write_len) {
    if (checks_.name != nullptr) requireOpen(checks_.piecesNotOpen);
    sendPieces(pieces, count, real_write_len);
    if (checks_.name != nullptr) waitAfterWrite();
}

// The total is stored after the last piece, so a throw part way leaves *real_write_len untouched.
// Pieces of 5, 0 and 3 bytes make two sends and a total of 8.
void Connection::sendPieces(const Piece* pieces, size_t count, int* real_write_len) {
    int total = 0;
    for (size_t i = 0; i < count; ++i) {
        if (pieces[i].length == 0) continue;
        if (pieces[i].data == nullptr) {
            if (checks_.name) LOGE(std::string(checks_.name) + ": write-----INVALID_PARAMETER.");
            throw ExceptionSDK(INVALID_PARAMETER);
        }
        int written = 0;
        send(reinterpret_cast<const unsigned char*>(pieces[i].data),
             static_cast<int>(pieces[i].length), &written);
        total += written;
    }
    if (real_write_len != nullptr) *real_write_len = total;
}

void Connection::write(char*) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

void Connection::getConnectionInfo(char* buffer, unsigned int size, unsigned int* need_bytes) {
    char text[256];
    // The hook's result serves only as a has-description test. The length is later measured on the
    // text itself, so a description cut to 255 characters is still reported with the right size.
    if (describe(text, sizeof text) < 0) return;
    copyConnectionInfo(checks_.name ? checks_.name : "Connection", text, buffer, size, need_bytes);
}

void Connection::setReadTimeout(unsigned int ms) {
    setTimeout(ms, true);
}

void Connection::setWriteTimeout(unsigned int ms) {
    setTimeout(ms, false);
}

void Connection::setTimeout(unsigned int ms, bool forRead) {
    if (checks_.name != nullptr) {
        requireOpen(forRead ? checks_.setReadNotOpen : checks_.setWriteNotOpen);
        const std::string invalid = std::string(checks_.name) +
                                    (forRead ? ": setReadTimeout" : ": setWriteTimeout") +
                                    "-----timeout is invalid.";
        if (ms == 0) {
            LOGE(invalid);
            throw ExceptionSDK(INVALID_PARAMETER);
        }
        if (checks_.timeoutRangeChecked) checkTimeoutRange(ms, invalid.c_str());
    }
    // The hook runs before the store: if it throws, the old time-out stays. The stored value is
    // the hook's, not the caller's; a serial line turns 30 into 100.
    if (forRead)
        readTimeout = applyReadTimeout(ms);
    else
        writeTimeout = applyWriteTimeout(ms);
}

void Connection::setDiscoverDeviceTimeout(unsigned int ms) {
    LOGV("Connection::setDiscoverDeviceTimeout-----in.", ms);
    discoverDeviceTimeout = ms;
    LOGV("Connection::setDiscoverDeviceTimeout-----out.");
}

void Connection::waitAfterRead() const {
    // Copied once, so the value tested is the value slept even if a setter changes the field in
    // between.
    const unsigned ms = waitTimeAfterRead;
    if (ms != 0) sleep_ms(ms);
}

void Connection::waitAfterWrite() const {
    const unsigned ms = waitTimeAfterWrite;
    if (ms != 0) sleep_ms(ms);
}

Connection::Line Connection::line() const {
    // Looked up on each call, so a later setPortType() changes the answer; a type without a table
    // row gives Unknown.
    const TransportRow* row = findTransport(portType);
    return row ? row->line : Line::Unknown;
}

void Connection::copyConnectionInfo(const char* transport, const char* text, char* buffer,
                                    unsigned int size, unsigned int* need_bytes) {
    if (buffer == nullptr || size == 0 || need_bytes == nullptr) {
        LOGE(std::string(transport) + ": getConnectionInfo-----INVALID_PARAMETER.");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    *need_bytes = static_cast<unsigned>(std::strlen(text)) + 1;
    // The needed size is already stored, so the caller can retry with it. The text "MAC:AB" needs
    // 7 bytes: size 6 is refused, size 7 takes the text and its closing zero.
    if (size < *need_bytes) {
        LOGE(std::string(transport) + ": getConnectionInfo-----INSUFFICIENT_BUFFER.");
        throw ExceptionSDK(INSUFFICIENT_BUFFER);
    }
    std::memcpy(buffer, text, *need_bytes);
}

void Connection::checkTimeoutRange(unsigned int ms, const char* who) {
    if (ms > kMaxTimeoutMs) {
        LOGE(who, "timeout too large:", ms, "max:", kMaxTimeoutMs);
        throw ExceptionSDK(INVALID_PARAMETER);
    }
}

TimeoutParams Connection::getTimeouts() const {
    // The four fields are loaded one after another, so a setter running at the same time can yield
    // a mix of old and new values.
    return TimeoutParams{readTimeout, writeTimeout, waitTimeAfterRead, waitTimeAfterWrite};
}

}  // namespace ORLN
