#include "transport/ConnectionNet.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "log/Log.h"
#include "transport/SocketFunctions.h"
#include "util/Clock.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

namespace {

const Connection::Checks kNetChecks = [] {
    Connection::Checks checks;
    checks.name = "ConnectionNet";
    checks.readNotOpen = "ConnectionNet: read-----handle_port is NULL.";
    checks.writeNotOpen = "ConnectionNet: write-----handle_port is NULL.";
    checks.piecesNotOpen = "ConnectionNet: writePieces-----handle_port is NULL.";
    checks.setReadNotOpen = "ConnectionNet: setReadTimeout-----handle_port is NULL.";
    checks.setWriteNotOpen = "ConnectionNet: setWriteTimeout-----handle_port is NULL.";
    checks.emptyWriteRefused = true;
    checks.timeoutRangeChecked = true;
    checks.quietReadCapacity = ConnectionNet::kReadUntilTimeoutCapacity;
    return checks;
}();

}  // namespace

ConnectionNet::ConnectionNet(const PortInfoNet* info) : Connection(kNetChecks) {
    std::memset(&info_, 0, sizeof info_);
    if (info != nullptr) info_ = *info;
    info_.ip[sizeof info_.ip - 1] = '\0';
}

ConnectionNet::~ConnectionNet() {
    if (handle_port > 0) ::close(handle_port);
}

// "address:port" of a socket address, for error lines.
std::string describeAddress(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = "?";
    unsigned port = 0;
    if (address->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(address);
        inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
        port = ntohs(in->sin_port);
    } else if (address->sa_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
        inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
        port = ntohs(in6->sin6_port);
    }
    return std::string(text) + ":" + std::to_string(port);
}

std::string connectFailureSentence(const std::string& address, int reason, int timeout_ms) {
    std::string text = "cannot connect to " + address + ": ";
    switch (reason) {
        case ECONNREFUSED:
            return text + "connection refused (is the printer on and listening?)";
        case ETIMEDOUT:
            return text + "no answer within " + std::to_string(timeout_ms) +
                   " ms (is the address right and the printer on?)";
        case ENETUNREACH:
            return text + "network unreachable (is this machine on the printer's network?)";
        case EHOSTUNREACH:
            return text + "host unreachable (is the address right and the printer on?)";
        default:
            break;
    }
    return text + system_reason(reason);
}

namespace {
std::string badAddressSentence(const char* ip) {
    return std::string("the printer address \"") + ip +
           "\" is not an IPv4 or IPv6 address (write it as 192.168.1.20 or fe80::1)";
}
}  // namespace

int connect_with_timeout(int fd, const sockaddr* address, socklen_t length, int timeout_ms,
                         int* reason) {
    int ignored = 0;
    int& why = reason ? *reason : ignored;
    why = 0;
    int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0) {
        why = errno;
        LOGE("ConnectionNet: connect-----F_GETFL failed  ", flags, " errorno ", strerror(errno));
        return -1;
    }
    if (fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
        why = errno;
        LOGE("ConnectionNet: connect-----F_SETFL failed  errorno", strerror(errno));
        return -1;
    }
    int result = ::connect(fd, address, length);
    if (result < 0) {
        if (errno != EINPROGRESS && errno != EINTR) {
            const int error = errno;
            why = error;
            LOGE("ConnectionNet: connect-----TCP ::connect failed  ", result, " errorno ",
                 strerror(error), "address", describeAddress(address));
            return -1;
        }
        LOGD("ConnectionNet::connect EINPROGRESS in selecting\n");
        int ready = net::wait_for(fd, POLLOUT, timeout_ms);
        if (ready <= 0) {
            why = ready == 0 ? ETIMEDOUT : errno;
            LOGE("ConnectionNet::connect-----select failed or timeout  ", ready, " error ",
                 ready == 0 ? "timeout" : strerror(errno), "address", describeAddress(address));
            return -1;
        }
        int pending = 0;
        socklen_t pendingLength = sizeof pending;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &pending, &pendingLength) < 0) {
            why = errno;
            LOGE("ConnectionNet::connect-----getsockopt error  ", strerror(errno));
            return -1;
        }
        if (pending != 0) {
            why = pending;
            LOGE("ConnectionNet::connect-----Error in delayed  ", pending, " error ",
                 strerror(pending), "address", describeAddress(address));
            return -1;
        }
    }
    if (fcntl(fd, F_SETFL, flags) < 0) {
        why = errno;
        LOGE("ConnectionNet: connect-----F_SETFL back failed  errorno", strerror(errno));
        return -1;
    }
    return 0;
}

void ConnectionNet::open(PortInfo* portInfo) {
    LOGD("ConnectionNet: connect-----in.");
    checkRecordType(portInfo, LPSDK_PORT_NET, "ConnectionNet");
    if (portInfo != nullptr) {
        info_ = portInfo->net;
        info_.ip[sizeof info_.ip - 1] = '\0';
    }
    char ip[sizeof info_.ip];
    std::memcpy(ip, info_.ip, sizeof ip);
    LOGI("ConnectionNet::connect ip ", ip, ", port:", info_.port);
    if (info_.port == 0 || info_.port > 65535) {
        LOGE("ConnectionNet: connect-----invalid port ", info_.port);
        throw ExceptionSDK(INVALID_PARAMETER, "port " + std::to_string(info_.port) +
                                                  " is not a TCP port (1 to 65535)");
    }

    sockaddr_storage address;
    socklen_t length = 0;
    switch (net::build_address(ip, static_cast<uint16_t>(info_.port), &address, &length)) {
        case net::AddressResult::Ok:
            break;
        case net::AddressResult::NoFamily:
            throw ExceptionSDK(INVALID_PARAMETER, badAddressSentence(ip));
        case net::AddressResult::Unparsable:
            // Connecting to what a failed parse leaves (the broadcast address, or
            // "::", which is this host) would reach the wrong peer.
            LOGE("ConnectionNet: connect-----invalid address ", ip);
            throw ExceptionSDK(INVALID_PARAMETER, badAddressSentence(ip));
    }

    int fd = net::open_socket(address.ss_family, SOCK_STREAM);
    if (fd < 0) {
        LOGE("ConnectionNet: connect-----CreateSocket failed  ", fd);
        throw ExceptionSDK(INVALID_HANDLE);
    }
    int reason = 0;
    if (connect_with_timeout(fd, reinterpret_cast<sockaddr*>(&address), length, kConnectTimeoutMs,
                             &reason) != 0) {
        ::close(fd);
        throw ExceptionSDK(
            INVALID_HANDLE,
            connectFailureSentence(describeAddress(reinterpret_cast<sockaddr*>(&address)), reason,
                                   kConnectTimeoutMs));
    }
    handle_port = fd;
    // Commands are small and often followed by a question: sent at once, not
    // held back until the printer acknowledges what went before.
    if (!net::set_no_delay(fd)) LOGW("ConnectionNet: connect-----TCP_NODELAY not set", errno);
    // The write time-out holds from the start, also before a caller sets one.
    net::set_socket_timeout(fd, SO_SNDTIMEO, writeTimeout);
    LOGD("ConnectionNet: connect-----out success.");
}

void ConnectionNet::readSome(unsigned char* buffer, int need, int* count) {
    ssize_t received = recv(handle_port, buffer, static_cast<size_t>(need), 0);
    if (received < 0) {
        int error = errno;
        *count = 0;
        LOGE("ConnectionNet: read-----TCPReceive failed ", received, " errorno", strerror(error));
        throw ExceptionSDK(COMMUNICATION_ERROR);
    }
    *count = static_cast<int>(received);
}

int ConnectionNet::receive(unsigned char* buffer, int capacity, int wait_ms) {
    requireOpen(checks().readNotOpen);
    int ready = net::wait_for(handle_port, POLLIN, wait_ms < 0 ? 0 : wait_ms);
    if (ready < 0) {
        LOGE("ConnectionNet::readUntilTimeout-----select errorno ", strerror(errno));
        throw ExceptionSDK(COMMUNICATION_ERROR);
    }
    if (ready == 0) return 0;
    ssize_t n = recv(handle_port, buffer, static_cast<size_t>(capacity), MSG_DONTWAIT);
    if (n > 0) return static_cast<int>(n);
    // A closed socket stays readable: waiting on would only spin.
    if (n == 0) return kPeerClosed;
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
    LOGE("ConnectionNet::readUntilTimeout-----recv errorno ", strerror(errno));
    throw ExceptionSDK(COMMUNICATION_ERROR);
}

void ConnectionNet::send(const unsigned char* data, int length, int* sent) {
    LOGD("ConnectionNet: write-----in. data_len ", length);
    iovec part{const_cast<unsigned char*>(data), static_cast<size_t>(length)};
    sendAll(&part, 1, part.iov_len, sent);
    LOGD("ConnectionNet: write-----out. real_write_len ", *sent);
}

void ConnectionNet::sendPieces(const Piece* pieces, size_t count, int* real_write_len) {
    if (real_write_len == nullptr || (pieces == nullptr && count > 0)) {
        LOGE("ConnectionNet: writePieces-----INVALID_PARAMETER.");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    // A command has a handful of pieces; more go out in groups.
    constexpr size_t kGroup = 16;
    *real_write_len = 0;
    size_t next = 0;
    while (next < count) {
        iovec parts[kGroup];
        size_t used = 0, total = 0;
        for (; next < count && used < kGroup; ++next) {
            if (pieces[next].length == 0) continue;
            if (pieces[next].data == nullptr ||
                total + pieces[next].length > static_cast<size_t>(INT32_MAX) - *real_write_len) {
                LOGE("ConnectionNet: writePieces-----INVALID_PARAMETER.");
                throw ExceptionSDK(INVALID_PARAMETER);
            }
            parts[used++] = iovec{const_cast<char*>(pieces[next].data), pieces[next].length};
            total += pieces[next].length;
        }
        if (used == 0) break;
        int sent = 0;
        try {
            sendAll(parts, used, total, &sent);
        } catch (...) {
            *real_write_len += sent;
            throw;
        }
        *real_write_len += sent;
    }
    LOGD("ConnectionNet: writePieces-----out. real_write_len ", *real_write_len);
}

void ConnectionNet::sendAll(iovec* parts, size_t count, size_t total, int* real_write_len) {
    // The whole block goes out within the write time-out, or the write fails:
    // a printer that stops reading never holds a caller longer than that.
    const Deadline deadline(writeTimeout);
    size_t sent = 0;
    while (sent < total) {
        ssize_t n = net::send_parts_no_signal(handle_port, parts, count, true);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            // Drop what went out: whole parts first, then the front of the next.
            size_t done = static_cast<size_t>(n);
            while (count > 0 && done >= parts->iov_len) {
                done -= parts->iov_len;
                ++parts;
                --count;
            }
            if (count > 0) {
                parts->iov_base = static_cast<char*>(parts->iov_base) + done;
                parts->iov_len -= done;
            }
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            *real_write_len = static_cast<int>(sent);
            const int error = errno;
            LOGE("ConnectionNet: write-----send failed ", n, strerror(error));
            throw ExceptionSDK(COMMUNICATION_ERROR,
                               "cannot send to the printer: " + system_reason(error) +
                                   " (is it still on and connected?)");
        }
        unsigned left = deadline.remainingMs();
        if (left == 0 || net::wait_for(handle_port, POLLOUT, static_cast<int>(left)) <= 0) {
            *real_write_len = static_cast<int>(sent);
            LOGE("ConnectionNet: write-----send timed out, sent:", sent, "of", total,
                 "write timeout:", writeTimeout.load());
            throw ExceptionSDK(COMMUNICATION_ERROR,
                               "the printer took " + std::to_string(sent) + " of " +
                                   std::to_string(total) + " bytes within " +
                                   std::to_string(writeTimeout.load()) +
                                   " ms and no more (is it paused, or out of paper?)");
        }
    }
    *real_write_len = static_cast<int>(sent);
}

int ConnectionNet::describe(char* text, size_t size) const {
    return std::snprintf(text, size, "IP:%s, Port:%d", info_.ip, static_cast<int>(info_.port));
}

void ConnectionNet::setSocketTimeout(int option, unsigned int ms, const char* failed) {
    if (net::set_socket_timeout(handle_port, option, ms) != 0) {
        LOGE(failed, strerror(errno));
        throw ExceptionSDK(COMMUNICATION_ERROR);
    }
}

unsigned ConnectionNet::applyReadTimeout(unsigned ms) {
    setSocketTimeout(SO_RCVTIMEO, ms, "ConnectionNet::setReadTimeout-----setsockopt error.");
    return ms;
}

unsigned ConnectionNet::applyWriteTimeout(unsigned ms) {
    setSocketTimeout(SO_SNDTIMEO, ms, "ConnectionNet::setWriteTimeout-----setsockopt error ");
    return ms;
}

void ConnectionNet::close() {
    LOGD("ConnectionNet: disconnect-----in.");
    if (handle_port > 0) {
        ::close(handle_port);
        handle_port = 0;
    }
}

}  // namespace ORLN
