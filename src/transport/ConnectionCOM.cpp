#include "transport/ConnectionCOM.h"

#include <poll.h>
#include <termios.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "log/Log.h"
#include "transport/ReplyReader.h"
#include "transport/SocketFunctions.h"
#include "util/Clock.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

namespace {

// The input queue is looked at at least this often while waiting.
constexpr int kQueuePollMs = 10;

bool startsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

bool com_device_path(const char* name, char (&path)[32]) {
    const char* prefix = "/dev/tty";
    if (name[0] == '\0' || startsWith(name, "/dev/"))
        prefix = "";
    else if (startsWith(name, "tty"))
        prefix = "/dev/";
    const char* rest = name[0] == '\0' ? "/dev/tty" : name;
    if (std::strlen(prefix) + std::strlen(rest) > kComPathMax) return false;
    std::snprintf(path, sizeof path, "%s%s", prefix, rest);
    return true;
}

unsigned char com_vtime(unsigned ms) {
    unsigned char tenths = static_cast<unsigned char>((ms / 100) & 0xff);
    return tenths == 0 ? 255 : tenths;
}

ConnectionCOM::ConnectionCOM(const tagPortInfoCOM* info)
    : ConnectionCOM(info, std::unique_ptr<CCOMPort>(new CCOMPort())) {}

ConnectionCOM::ConnectionCOM(const tagPortInfoCOM* info, std::unique_ptr<CCOMPort> port)
    : port_(std::move(port)) {
    std::memset(&info_, 0, sizeof info_);
    if (info != nullptr) info_ = *info;
    info_.portName[sizeof info_.portName - 1] = '\0';
}

ConnectionCOM::~ConnectionCOM() = default;

void ConnectionCOM::connect(PortInfo* portInfo) {
    if (connectedFlag == 1) disconnect();
    if (portInfo != nullptr) {
        if (portInfo->type != LPSDK_PORT_COM) {
            LOGE("ConnectionCOM: connect-----INVALID_PARAMETER.");
            throw ExceptionSDK(INVALID_PARAMETER);
        }
        info_ = portInfo->com;
        info_.portName[sizeof info_.portName - 1] = '\0';
    }
    LOGI("ConnectionCOM::connect start name ", info_.portName, " baudrate ", info_.baudrate,
         " flow_control ", info_.flowControl);

    ComPortParams params;
    std::memset(&params, 0, sizeof params);
    if (!com_device_path(info_.portName, params.path)) {
        LOGE("ConnectionCOM: connect-----device path too long ", info_.portName,
             "max:", kComPathMax);
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    params.baudrate = info_.baudrate;
    params.dataBits = info_.dataBits;
    params.stopBits = info_.stopBits != 0 ? 1 : 0;
    params.parity = info_.parity;
    params.flowControl = info_.flowControl;

    int result = port_->OpenPort(&params);
    if (result != CCOMPort::OK) {
        LOGE("ConnectionCOM: connect-----OpenPort failed. ", result);
        throw ExceptionSDK(INVALID_HANDLE,
                           std::string("cannot open the serial port ") + params.path +
                               " (is the device there, and may this program use it?)");
    }
    portTimeouts_ = TimeoutConfigRec{kConnectTimeoutMs, kConnectTimeoutMs, 0, 0};
    if (port_->SetTimeouts(portTimeouts_) != CCOMPort::OK) {
        LOGE("ConnectionCOM: connect-----SetCommTimeouts is COMMUNICATION_ERROR.");
        port_->ClosePort();
        throw ExceptionSDK(COMMUNICATION_ERROR);
    }
    connectedFlag = 1;
}

void ConnectionCOM::checkReadArguments(const unsigned char* buffer, const int* count) const {
    if (buffer == nullptr) {
        LOGE("ConnectionCOM: read-----receive_buf is NULL.");
        throw ExceptionSDK(INVALID_BUFFER);
    }
    if (count == nullptr) {
        LOGE("ConnectionCOM: read-----real_read_len is invalid.");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
}

void ConnectionCOM::read(unsigned char* receive_buf, int need_read_len, int* real_read_len) {
    checkReadArguments(receive_buf, real_read_len);
    if (need_read_len > 0) {
        LOGD("COMReadNormal need read len ", need_read_len);
        int waiting = 0;
        if (port_->GetComReadCount(&waiting) != CCOMPort::OK || waiting == 0) {
            LOGD("ConnectionCOM: read-----iLen is 0.");
            *real_read_len = 0;
        }
        int result =
            port_->ReadPort(reinterpret_cast<char*>(receive_buf), need_read_len, real_read_len);
        if (result != CCOMPort::OK) {
            LOGE("ConnectionCOM: read-----ReadFile failed.", result);
            throw ExceptionSDK(COMMUNICATION_ERROR);
        }
    } else {
        readUntilTimeout(receive_buf, real_read_len, static_cast<int>(readTimeout));
    }
    if (waitTimeAfterRead != 0) sleep_ms(waitTimeAfterRead);
}

int ConnectionCOM::receive(unsigned char* buffer, int capacity, int wait_ms) {
    const Deadline deadline(wait_ms > 0 ? static_cast<unsigned>(wait_ms) : 0);
    for (;;) {
        int waiting = 0;
        int result = port_->GetComReadCount(&waiting);
        if (result != CCOMPort::OK) {
            LOGE("ConnectionCOM: read-----GetComReadCount failed ", result);
            throw ExceptionSDK(COMMUNICATION_ERROR);
        }
        if (waiting > 0) {
            int count = 0;
            result = port_->ReadPort(reinterpret_cast<char*>(buffer), std::min(waiting, capacity),
                                     &count);
            if (result != CCOMPort::OK) {
                LOGE("ConnectionCOM: read-----ReadFile failed 2. ret ", result);
                throw ExceptionSDK(COMMUNICATION_ERROR);
            }
            return count;
        }
        const unsigned left = deadline.remainingMs();
        if (left == 0) return 0;
        long fd = -1;
        port_->GetHandle(&fd);
        // Wakes as soon as input arrives; a hang-up shows in the next count.
        net::wait_for(static_cast<int>(fd), POLLIN,
                      static_cast<int>(std::min(left, static_cast<unsigned>(kQueuePollMs))));
    }
}

void ConnectionCOM::readUntilTimeout(unsigned char* buffer, int* read_len, int timeout_ms) {
    checkReadArguments(buffer, read_len);
    *read_len = 0;
    if (timeout_ms < 0) return;
    ReplyRead reply = readReply(*this, reinterpret_cast<char*>(buffer), kReadUntilTimeoutCapacity,
                                ReplyEnd::quiet(), static_cast<unsigned>(timeout_ms),
                                "ConnectionCOM::readUntilTimeout");
    *read_len = static_cast<int>(reply.count);
    if (*read_len == 0) LOGD("ConnectionCOM: read-----iLen is 0.");
}

void ConnectionCOM::write(unsigned char* data, int data_len, int* real_write_len) {
    if (data == nullptr || real_write_len == nullptr) {
        LOGE("ConnectionCOM: write-----INVALID_PARAMETER.");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    *real_write_len = 0;
    while (*real_write_len < data_len) {
        const int block = std::min(kWriteBlock, data_len - *real_write_len);
        writeBlock(reinterpret_cast<const char*>(data + *real_write_len), block, real_write_len);
    }
    if (waitTimeAfterWrite != 0) sleep_ms(waitTimeAfterWrite);
}

void ConnectionCOM::writePieces(const Piece* pieces, size_t count, int* real_write_len) {
    if (real_write_len == nullptr || (pieces == nullptr && count > 0)) {
        LOGE("ConnectionCOM: write-----INVALID_PARAMETER.");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    // The pieces joined into blocks of the port's write size, so a command of
    // small pieces is one port write.
    char block[kWriteBlock];
    int filled = 0;
    *real_write_len = 0;
    for (size_t i = 0; i < count; ++i) {
        const char* data = pieces[i].data;
        size_t left = pieces[i].length;
        if (left > 0 && data == nullptr) {
            LOGE("ConnectionCOM: write-----INVALID_PARAMETER.");
            throw ExceptionSDK(INVALID_PARAMETER);
        }
        while (left > 0) {
            size_t take = std::min(left, static_cast<size_t>(kWriteBlock - filled));
            std::memcpy(block + filled, data, take);
            filled += static_cast<int>(take);
            data += take;
            left -= take;
            if (filled == kWriteBlock) {
                writeBlock(block, filled, real_write_len);
                filled = 0;
            }
        }
    }
    if (filled > 0) writeBlock(block, filled, real_write_len);
    if (waitTimeAfterWrite != 0) sleep_ms(waitTimeAfterWrite);
}

void ConnectionCOM::writeBlock(const char* data, int length, int* real_write_len) {
    long sent = 0;
    int result = port_->WritePort(data, length, &sent);
    *real_write_len += static_cast<int>(sent);
    if (result != CCOMPort::OK || sent != length) {
        if (length == kWriteBlock)
            LOGE("ConnectionCOM: write-----real_write_len != BytesOnce.", result);
        else
            LOGE("ConnectionCOM: write-----real_write_len != Remain.", result);
        throw ExceptionSDK(COMMUNICATION_ERROR);
    }
}

void ConnectionCOM::getConnectionInfo(char* buffer, unsigned int size, unsigned int* need_bytes) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "PortName:%s, Baudrate:%d, Data bits:%d, Stop bits:%d, Parity:%d, Flow "
                  "control:%d",
                  info_.portName, info_.baudrate, info_.dataBits, info_.stopBits, info_.parity,
                  info_.flowControl);
    copyConnectionInfo("ConnectionCOM", text, buffer, size, need_bytes);
}

// Log texts of one time-out setter.
struct ConnectionCOM::TimeoutMessages {
    const char* invalid;
    const char* noHandle;
    const char* getFailed;
    const char* setFailed;
};

void ConnectionCOM::applyTimeout(unsigned int ms, bool forRead, const TimeoutMessages& text) {
    if (ms == 0) {
        LOGE(text.invalid);
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    checkTimeoutRange(ms, text.invalid);
    const unsigned t = std::max(ms, 100u);
    long fd = -1;
    int result = port_->GetHandle(&fd);
    if (result != CCOMPort::OK || fd < 0) {
        LOGE(text.noHandle, result);
        throw ExceptionSDK(COMMUNICATION_ERROR);
    }
    termios settings;
    if (tcgetattr(static_cast<int>(fd), &settings) != 0) {
        LOGE(text.getFailed);
        throw ExceptionSDK(COMMUNICATION_ERROR);
    }
    settings.c_cc[VTIME] = com_vtime(t);
    if (!forRead) settings.c_cc[VMIN] = 0;
    if (tcsetattr(static_cast<int>(fd), TCSANOW, &settings) != 0) {
        LOGE(text.setFailed);
        throw ExceptionSDK(COMMUNICATION_ERROR);
    }
    (forRead ? portTimeouts_.readTimeout : portTimeouts_.writeTimeout) = t;
    port_->SetTimeouts(portTimeouts_);
    (forRead ? readTimeout : writeTimeout) = t;
}

void ConnectionCOM::setReadTimeout(unsigned int ms) {
    static const TimeoutMessages text{"ConnectionCOM: setReadTimeout-----timeout is invalid.",
                                      "ConnectionCOM: setReadTimeout-----GetHandle failed.",
                                      "ConnectionCOM: setReadTimeout-----tcgetattr failed.",
                                      "ConnectionCOM: setReadTimeout-----tcsetattr failed."};
    applyTimeout(ms, true, text);
}

void ConnectionCOM::setWriteTimeout(unsigned int ms) {
    static const TimeoutMessages text{"ConnectionCOM: setWriteTimeout-----timeout is invalid.",
                                      "ConnectionCOM: setWriteTimeout-----GetHandle failed.",
                                      "ConnectionCOM: setWriteTimeout-----tcgetattr failed.",
                                      "ConnectionCOM: setWriteTimeout-----tcsetattr failed."};
    applyTimeout(ms, false, text);
}

void ConnectionCOM::setWaitTimeAfterRead(unsigned int ms) {
    waitTimeAfterRead = ms;
}

void ConnectionCOM::setWaitTimeAfterWrite(unsigned int ms) {
    waitTimeAfterWrite = ms;
}

void ConnectionCOM::setDiscoverDeviceTimeout(unsigned int ms) {
    discoverDeviceTimeout = ms;
}

void ConnectionCOM::disconnect() {
    port_->ClosePort();
    connectedFlag = 0;
}

}  // namespace ORLN
