/*
 * Drives a serial line through a CCOMPort it owns, translating the port's result codes into
 * exceptions. open() turns the kept record into a device path and line parameters, then gives the
 * port its first waits. Outgoing bytes pass through writeBlock(), which adds to the caller's
 * count, whether they come from send() or are first joined by sendPieces(). Incoming bytes are
 * looked for in the input queue before the port is asked to read. The time-out hooks need an open
 * port, since they change the termios settings of its descriptor and then the waits kept in
 * portTimeouts_.
 */
#include "transport/ConnectionCOM.h"

#include <poll.h>
#include <termios.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "log/Log.h"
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

// Builds the device path from a port name: "S0" gives "/dev/ttyS0", "ttyUSB0" gives
// "/dev/ttyUSB0", a name under "/dev/" stays as it is, and an empty name gives "/dev/tty".
bool com_device_path(const char* name, char (&path)[32]) {
    const char* prefix = "/dev/tty";
    if (name[0] == '\0' || startsWith(name, "/dev/"))
        prefix = "";
    else if (startsWith(name, "tty"))
        prefix = "/dev/";
    const char* rest = name[0] == '\0' ? "/dev/tty" : name;
    // Refused before anything is written, because a path cut short by snprintf could name a
    // different device.
    if (std::strlen(prefix) + std::strlen(rest) > kComPathMax) return false;
    std::snprintf(path, sizeof path, "%s%s", prefix, rest);
    return true;
}

// VTIME counts tenths of a second in one byte: 2000 ms gives 20. A result of 0, as from 50 ms, is
// replaced by 255, since 0 would switch the timer off.
unsigned char com_vtime(unsigned ms) {
    unsigned char tenths = static_cast<unsigned char>((ms / 100) & 0xff);
    return tenths == 0 ? 255 : tenths;
}

ConnectionCOM::ConnectionCOM(const tagPortInfoCOM* info)
    : ConnectionCOM(info, std::unique_ptr<CCOMPort>(new CCOMPort())) {}

namespace {

// The port reports a closed line itself (code 3), and a write of no bytes
// writes nothing.
const Connection::Checks kComChecks = [] {
    Connection::Checks checks;
    checks.name = "ConnectionCOM";
    checks.timeoutRangeChecked = true;
    checks.quietReadCapacity = ConnectionCOM::kReadUntilTimeoutCapacity;
    return checks;
}();

}  // namespace

// Takes ownership of the port, which must not be null because the other methods use it untested. A
// null info leaves a zeroed record until open() receives one.
ConnectionCOM::ConnectionCOM(const tagPortInfoCOM* info, std::unique_ptr<CCOMPort> port)
    : Connection(kComChecks), port_(std::move(port)) {
    std::memset(&info_, 0, sizeof info_);
    if (info != nullptr) info_ = *info;
    info_.portName[sizeof info_.portName - 1] = '\0';
}

ConnectionCOM::~ConnectionCOM() = default;

void ConnectionCOM::open(PortInfo* portInfo) {
    checkRecordType(portInfo, LPSDK_PORT_COM, "ConnectionCOM");
    // A null record reopens with the settings kept from the constructor or the last open().
    if (portInfo != nullptr) {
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
    // The port knows only 0 for one stop bit and 1 for two, so a record value of 2 is passed as 1.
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
    // Each open starts again from the connect waits, whatever an earlier time-out setter left in
    // portTimeouts_. The base class's readTimeout and writeTimeout fields are not changed by this.
    portTimeouts_ = TimeoutConfigRec{kConnectTimeoutMs, kConnectTimeoutMs, 0, 0};
    if (port_->SetTimeouts(portTimeouts_) != CCOMPort::OK) {
        LOGE("ConnectionCOM: connect-----SetCommTimeouts is COMMUNICATION_ERROR.");
        // connect() has not set connectedFlag yet, so a later connect() would not disconnect
        // first; the device is released here.
        port_->ClosePort();
        throw ExceptionSDK(COMMUNICATION_ERROR);
    }
}

void ConnectionCOM::readSome(unsigned char* buffer, int need, int* count) {
    LOGD("COMReadNormal need read len ", need);
    int waiting = 0;
    if (port_->GetComReadCount(&waiting) != CCOMPort::OK || waiting == 0) {
        LOGD("ConnectionCOM: read-----iLen is 0.");
        *count = 0;
    }
    int result = port_->ReadPort(reinterpret_cast<char*>(buffer), need, count);
    if (result != CCOMPort::OK) {
        LOGE("ConnectionCOM: read-----ReadFile failed.", result);
        throw ExceptionSDK(COMMUNICATION_ERROR);
    }
}

// Alternates between counting the queued bytes and a short wait. It does not return kPeerClosed: a
// line that hangs up makes the count fail, which is thrown as COMMUNICATION_ERROR.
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
            // Asks for no more than is queued, so the read need not wait for further bytes. With
            // 30 waiting and a capacity of 8 it takes 8 and leaves 22 for the next call.
            result = port_->ReadPort(reinterpret_cast<char*>(buffer), std::min(waiting, capacity),
                                     &count);
            if (result != CCOMPort::OK) {
                LOGE("ConnectionCOM: read-----ReadFile failed 2. ret ", result);
                throw ExceptionSDK(COMMUNICATION_ERROR);
            }
            return count;
        }
        // Tested after the count, so a wait of 0 still picks up bytes that are already there. With
        // 25 ms left and no input, the waits are about 10, 10 and 5 ms.
        const unsigned left = deadline.remainingMs();
        if (left == 0) return 0;
        long fd = -1;
        port_->GetHandle(&fd);
        // Wakes as soon as input arrives; a hang-up shows in the next count.
        net::wait_for(static_cast<int>(fd), POLLIN,
                      static_cast<int>(std::min(left, static_cast<unsigned>(kQueuePollMs))));
    }
}

void ConnectionCOM::send(const unsigned char* data, int length, int* sent) {
    *sent = 0;
    // writeBlock() advances *sent, which is both the loop position and the caller's count. After a
    // failure it therefore still tells how much went out, and a length of 0 writes nothing.
    while (*sent < length) {
        const int block = std::min(kWriteBlock, length - *sent);
        writeBlock(reinterpret_cast<const char*>(data + *sent), block, sent);
    }
}

void ConnectionCOM::sendPieces(const Piece* pieces, size_t count, int* real_write_len) {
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
        // A bad piece is noticed when its turn comes. Full blocks from earlier pieces have then
        // been written and counted, while bytes still gathered in the block are dropped.
        if (left > 0 && data == nullptr) {
            LOGE("ConnectionCOM: write-----INVALID_PARAMETER.");
            throw ExceptionSDK(INVALID_PARAMETER);
        }
        while (left > 0) {
            // The space left is at least 1, because a full block is written and emptied at once
            // below; otherwise take could be 0 and the loop would not end. A piece longer than the
            // space is split across blocks.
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
    // Sends the last, partly filled block. Pieces of 10, 0 and 5 bytes reach this point as one
    // write of 15 when the block size is larger than that.
    if (filled > 0) writeBlock(block, filled, real_write_len);
}

// Adds to *real_write_len and does not reset it, so callers set it to 0 first. Bytes of a partial
// write are counted before the exception leaves.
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

// Prints the record as given, not the values passed to the port: a stopBits of 2 shows as 2
// although the port received 1.
int ConnectionCOM::describe(char* text, size_t size) const {
    return std::snprintf(text, size,
                         "PortName:%s, Baudrate:%d, Data bits:%d, Stop bits:%d, Parity:%d, Flow "
                         "control:%d",
                         info_.portName, info_.baudrate, info_.dataBits, info_.stopBits,
                         info_.parity, info_.flowControl);
}

// Log texts of one time-out setter.
struct ConnectionCOM::TimeoutMessages {
    const char* noHandle;
    const char* getFailed;
    const char* setFailed;
};

unsigned ConnectionCOM::applyTimeout(unsigned int ms, bool forRead, const TimeoutMessages& text) {
    // Raises short time-outs to 100 ms, one VTIME tenth. A request for 30 is applied, kept and
    // returned as 100.
    const unsigned t = std::max(ms, 100u);
    long fd = -1;
    int result = port_->GetHandle(&fd);
    if (result != CCOMPort::OK || fd < 0) {
        LOGE(text.noHandle, result);
        throw ExceptionSDK(COMMUNICATION_ERROR);
    }
    termios settings;
    // Reads the current settings first, so that speed, parity and the rest are written back
    // unchanged.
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
    // Reached only after the device took the setting, so a failure leaves the old waits in force.
    // The whole record is handed over, which keeps the wait of the other direction.
    port_->SetTimeouts(portTimeouts_);
    return t;
}

unsigned ConnectionCOM::applyReadTimeout(unsigned int ms) {
    static const TimeoutMessages text{"ConnectionCOM: setReadTimeout-----GetHandle failed.",
                                      "ConnectionCOM: setReadTimeout-----tcgetattr failed.",
                                      "ConnectionCOM: setReadTimeout-----tcsetattr failed."};
    return applyTimeout(ms, true, text);
}

unsigned ConnectionCOM::applyWriteTimeout(unsigned int ms) {
    static const TimeoutMessages text{"ConnectionCOM: setWriteTimeout-----GetHandle failed.",
                                      "ConnectionCOM: setWriteTimeout-----tcgetattr failed.",
                                      "ConnectionCOM: setWriteTimeout-----tcsetattr failed."};
    return applyTimeout(ms, false, text);
}

void ConnectionCOM::close() {
    // ClosePort() always reports success, so disconnect() goes on to clear connectedFlag.
    port_->ClosePort();
}

}  // namespace ORLN
