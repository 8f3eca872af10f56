#include "transport/Connection.h"

#include <thread>

#include "log/Log.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

int Connection::discoverDevice(char*, unsigned int, unsigned int*) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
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
