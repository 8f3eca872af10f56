#include "transport/Connection.h"

#include <cstring>
#include <string>
#include <thread>

#include "log/Log.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

int Connection::discoverDevice(char*, unsigned int, unsigned int*) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

void Connection::writePieces(const Piece* pieces, size_t count, int* real_write_len) {
    int total = 0;
    for (size_t i = 0; i < count; ++i) {
        if (pieces[i].length == 0) continue;
        int written = 0;
        write(reinterpret_cast<unsigned char*>(const_cast<char*>(pieces[i].data)),
              static_cast<int>(pieces[i].length), &written);
        total += written;
    }
    if (real_write_len != nullptr) *real_write_len = total;
}

void Connection::write(char*) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

void Connection::setDiscoverDeviceTimeout(unsigned int ms) {
    LOGV("Connection::setDiscoverDeviceTimeout-----in.", ms);
    discoverDeviceTimeout = ms;
    LOGV("Connection::setDiscoverDeviceTimeout-----out.");
}

void Connection::readUntilTimeout(unsigned char*, int*, int) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

void Connection::copyConnectionInfo(const char* transport, const char* text, char* buffer,
                                    unsigned int size, unsigned int* need_bytes) {
    if (buffer == nullptr || size == 0 || need_bytes == nullptr) {
        LOGE(std::string(transport) + ": getConnectionInfo-----INVALID_PARAMETER.");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    *need_bytes = static_cast<unsigned>(std::strlen(text)) + 1;
    if (size < *need_bytes) {
        LOGE(std::string(transport) + ": getConnectionInfo-----INSUFFICIENT_BUFFER.");
        throw ExceptionSDK(INSUFFICIENT_BUFFER);
    }
    std::memcpy(buffer, text, *need_bytes);
}

int Connection::receive(unsigned char* buffer, int capacity, int wait_ms) {
    int received = 0;
    read(buffer, capacity, &received);
    // A transport without a wait of its own answers at once: pause a moment so
    // that the reply loop does not spin while it waits.
    if (received <= 0 && wait_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return received < 0 ? 0 : received;
}

void Connection::checkTimeoutRange(unsigned int ms, const char* who) {
    if (ms > kMaxTimeoutMs) {
        LOGE(who, "timeout too large:", ms, "max:", kMaxTimeoutMs);
        throw ExceptionSDK(INVALID_PARAMETER);
    }
}

TimeoutParams Connection::getTimeouts() const {
    return TimeoutParams{readTimeout, writeTimeout, waitTimeAfterRead, waitTimeAfterWrite};
}

}  // namespace ORLN
