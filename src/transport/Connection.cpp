#include "transport/Connection.h"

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

TimeoutParams Connection::getTimeouts() const {
    return TimeoutParams{readTimeout, writeTimeout, waitTimeAfterRead, waitTimeAfterWrite};
}

}  // namespace ORLN
