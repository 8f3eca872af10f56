#include "transport/SocketFunctions.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace ORLN {
namespace net {

namespace {

// Only the family of this text matters: CreateSocket always makes IPv4 sockets.
constexpr const char* kIPv4Text = "127.0.0.1";

}  // namespace

// Looks at punctuation only and does not validate: "a.b" counts as IPv4, and so does a text with
// both '.' and ':', because the dot is tested first. Parsing is left to build_address.
AddressKind address_kind(const char* text) {
    if (std::strchr(text, '.') != nullptr) return AddressKind::IPv4;
    if (std::strchr(text, ':') != nullptr) return AddressKind::IPv6;
    return AddressKind::Unknown;
}

int open_socket(int family, int type) {
    int fd = ::socket(family, type, 0);
    if (fd < 0 || fd > STDERR_FILENO) return fd;
    // F_DUPFD picks the lowest free descriptor from 3 upwards. The low one is closed whether or
    // not this succeeds, so a failure leaves nothing open.
    int moved = ::fcntl(fd, F_DUPFD, STDERR_FILENO + 1);
    // Kept across close(), which may overwrite errno, so that the caller sees the reason fcntl
    // failed.
    int error = errno;
    ::close(fd);
    errno = error;
    return moved;
}

AddressResult build_address(const char* text, uint16_t port, sockaddr_storage* address,
                            socklen_t* length) {
    // Clears the whole record, so fields not set below, such as the IPv6 flow information and
    // scope, are zero.
    std::memset(address, 0, sizeof *address);
    switch (address_kind(text)) {
        case AddressKind::IPv4: {
            auto* v4 = reinterpret_cast<sockaddr_in*>(address);
            v4->sin_family = AF_INET;
            v4->sin_port = htons(port);
            *length = sizeof *v4;
            // The plain dotted quad only: inet_aton would also take "1.2.3"
            // (as 1.2.0.3), octal and hexadecimal parts, and reach another host.
            return inet_pton(AF_INET, text, &v4->sin_addr) == 1 ? AddressResult::Ok
                                                                : AddressResult::Unparsable;
        }
        case AddressKind::IPv6: {
            auto* v6 = reinterpret_cast<sockaddr_in6*>(address);
            v6->sin6_family = AF_INET6;
            v6->sin6_port = htons(port);
            *length = sizeof *v6;
            return inet_pton(AF_INET6, text, &v6->sin6_addr) == 1 ? AddressResult::Ok
                                                                  : AddressResult::Unparsable;
        }
        case AddressKind::Unknown:
            break;
    }
    // Reached for a text with neither '.' nor ':'; the address is then all zero and *length is
    // left as the caller set it.
    return AddressResult::NoFamily;
}

// Any kind other than IPv6 gets the IPv4 broadcast address, so a caller that must refuse Unknown
// has to test for it first, as datagramAddress does.
void build_broadcast_address(AddressKind kind, uint16_t port, sockaddr_storage* address,
                             socklen_t* length) {
    std::memset(address, 0, sizeof *address);
    if (kind == AddressKind::IPv6) {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(address);
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        inet_pton(AF_INET6, "ff02::1", &v6->sin6_addr);
        *length = sizeof *v6;
    } else {
        auto* v4 = reinterpret_cast<sockaddr_in*>(address);
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        v4->sin_addr.s_addr = htonl(INADDR_BROADCAST);
        *length = sizeof *v4;
    }
}

// Splits the time because tv_usec must stay below one million: 1500 ms becomes 1 s and 500000 us.
// A value of 0 gives a zero timeval, which means no time limit to the socket, not an immediate
// return.
int set_socket_timeout(int fd, int option, unsigned int ms) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(ms / 1000);
    tv.tv_usec = static_cast<suseconds_t>((ms % 1000) * 1000);
    return setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv);
}

// poll() instead of select(): an fd_set cannot hold descriptors of 1024 and
// above, which a process with many open files easily reaches.
int wait_for(int fd, short events, int timeout_ms) {
    using Clock = std::chrono::steady_clock;
    // Fixed once before the loop, so repeated signals cannot stretch the total wait.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    pollfd p{fd, events, 0};
    for (;;) {
        int result = poll(&p, 1, timeout_ms);
        if (result >= 0 || errno != EINTR) return result;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // With 1000 ms asked for and a signal after 300, the next poll gets about 700. Time
        // already used up becomes 0, which makes poll check once without blocking; a negative
        // value would make it wait for ever.
        timeout_ms = left.count() > 0 ? static_cast<int>(left.count()) : 0;
    }
}

ssize_t send_no_signal(int fd, const void* data, size_t length, bool no_wait) {
    int flags = no_wait ? MSG_DONTWAIT : 0;
#if defined(MSG_NOSIGNAL)
    return send(fd, data, length, flags | MSG_NOSIGNAL);
#else
    // Platforms without the send flag suppress the signal by a socket option, which has to be set
    // before the send.
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
    return send(fd, data, length, flags);
#endif
}

ssize_t send_parts_no_signal(int fd, const struct iovec* parts, size_t count, bool no_wait) {
    msghdr message{};
    message.msg_iov = const_cast<iovec*>(parts);
    message.msg_iovlen = static_cast<decltype(message.msg_iovlen)>(count);
    int flags = no_wait ? MSG_DONTWAIT : 0;
#if defined(MSG_NOSIGNAL)
    return sendmsg(fd, &message, flags | MSG_NOSIGNAL);
#else
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
    return sendmsg(fd, &message, flags);
#endif
}

bool set_no_delay(int fd) {
    int on = 1;
    return setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) == 0;
}

bool is_discovery_probe(const std::string& text) {
    return text == "BG" || text == "B[]G";
}

bool reply_address(const std::string& reply, const char* key, std::string* address) {
    size_t start = reply.find(key);
    if (start == std::string::npos) return false;
    start += std::strlen(key);
    size_t end = reply.find(';', start);
    if (end == std::string::npos || end == start) return false;
    *address = reply.substr(start, end - start);
    return true;
}

// The search is bounded by `length`, so the data needs no terminator; without a NUL all of it is
// taken.
std::string datagram_text(const char* data, size_t length) {
    const void* nul = std::memchr(data, 0, length);
    return std::string(data, nul ? static_cast<const char*>(nul) - data : length);
}

}  // namespace net
}  // namespace ORLN

using namespace ORLN::net;

namespace {

int setBlocking(int fd, bool blocking) {
    int nonBlocking = blocking ? 0 : 1;
    return ioctl(fd, FIONBIO, &nonBlocking);
}

// Destination of a datagram: the broadcast address for flag 1, the text's own
// address for flag 0.
int datagramAddress(const char* ip, int port, int broadcast, sockaddr_storage* address,
                    socklen_t* length) {
    AddressKind kind = address_kind(ip);
    if (kind == AddressKind::Unknown) return -1;
    if (broadcast == 1) {
        build_broadcast_address(kind, static_cast<uint16_t>(port), address, length);
        return 0;
    }
    if (broadcast != 0) return -2;
    return build_address(ip, static_cast<uint16_t>(port), address, length) == AddressResult::Ok
               ? 0
               : -4;
}

}  // namespace

extern "C" {

// Classifies by punctuation without parsing, so "1.2" also gives 1. A result of 1 or 2 does not
// mean that the address can be used.
int JudgeIPType(const char* ip) {
    if (ip == nullptr) return -2;
    switch (address_kind(ip)) {
        case AddressKind::IPv4:
            return 1;
        case AddressKind::IPv6:
            return 2;
        case AddressKind::Unknown:
            break;
    }
    return -4;
}

int ip_is_invalid(const char* ip) {
    if (ip == nullptr) return -2;
    // A text without a dot passes here unparsed, which lets IPv6 texts through; a malformed one is
    // caught later, when build_address parses it.
    if (std::strchr(ip, '.') == nullptr) return 0;
    in_addr parsed{};
    if (inet_aton(ip, &parsed) == 0) return -4;
    // Only the canonical dotted quad is valid: inet_aton also takes "10.1",
    // "010.0.0.1" (octal) and "0x0a.0.0.1", which print back differently.
    char canonical[INET_ADDRSTRLEN];
    if (inet_ntop(AF_INET, &parsed, canonical, sizeof canonical) == nullptr) return -4;
    return std::strcmp(canonical, ip) == 0 ? 0 : -4;
}

// Type 1 is a stream socket and type 2 a datagram socket; the broadcast flag must be 0 or 1 for
// both, though it takes effect only for type 2.
int CheckParamterCreateSocketByIPType(int type, int broadcast, const char* ip) {
    if (ip == nullptr || (type != 1 && type != 2) || (broadcast != 0 && broadcast != 1)) return -2;
    return 0;
}

int CreateSocketByIPType(int type, int broadcast, const char* ip) {
    if (CheckParamterCreateSocketByIPType(type, broadcast, ip) != 0) return -2;
    AddressKind kind = address_kind(ip);
    if (kind == AddressKind::Unknown) return -2;
    int family = kind == AddressKind::IPv4 ? AF_INET : AF_INET6;
    int fd = open_socket(family, type == 1 ? SOCK_STREAM : SOCK_DGRAM);
    if (fd < 0) return -1;
    if (type == 2 && broadcast == 1) {
        int on = 1;
        // The system refuses to send to the IPv4 broadcast address unless this option is set on
        // the socket.
        if (setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
            close(fd);
            return -1;
        }
    }
    // Zeroed, so the IPv4 branch leaves the port at 0 and bind picks a free one.
    sockaddr_storage local{};
    socklen_t length;
    if (kind == AddressKind::IPv4) {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&local);
        v4->sin_family = AF_INET;
        v4->sin_addr.s_addr = htonl(INADDR_ANY);
        length = sizeof *v4;
    } else {
        // IPv6 sockets take the discovery port, so that replies sent to it arrive.
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&local);
        v6->sin6_family = AF_INET6;
        v6->sin6_addr = in6addr_any;
        v6->sin6_port = htons(kDiscoveryPort);
        length = sizeof *v6;
    }
    // The IPv6 branch asks for a fixed port, so bind can fail when another socket holds it. The
    // descriptor is closed on failure because the caller only gets -1 and could not release it.
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), length) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The address text is a constant IPv4 one, so a bad type or flag is the only argument error
// possible here.
int CreateSocket(int type, int broadcast) {
    return CreateSocketByIPType(type, broadcast, kIPv4Text);
}

// Returns 0 in every case; a negative descriptor, as a failed create returns, is skipped.
int CloseSocket(int fd) {
    if (fd >= 0) close(fd);
    return 0;
}

int checkParamterTCPConnect(int fd, const char* ip, int port, int timeout) {
    if (fd == -1 || ip == nullptr || port < 1 || timeout < 0) return -2;
    if (ip_is_invalid(ip) != 0) return -4;
    return 0;
}

// Connects in non-blocking mode so that `timeout` rather than the system's own limit bounds the
// wait. Returns 0 when connected, -3 when the wait ends without a result, and -1 when the
// connection fails. The socket stays open on failure and remains the caller's to close.
int TCPConnect(int fd, const char* ip, int port, int timeout) {
    int checked = checkParamterTCPConnect(fd, ip, port, timeout);
    if (checked != 0) return checked;
    sockaddr_storage address;
    socklen_t length = 0;
    switch (build_address(ip, static_cast<uint16_t>(port), &address, &length)) {
        case AddressResult::Ok:
            break;
        // A text without '.' or ':' passes the check above and ends here, with -1 instead of -4.
        case AddressResult::NoFamily:
            setBlocking(fd, true);
            return -1;
        case AddressResult::Unparsable:
            return -4;
    }
    // Each return after this point restores blocking mode first, because the time-outs that
    // TCPSend and TCPReceive set have no effect on a non-blocking socket.
    setBlocking(fd, false);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0) {
        setBlocking(fd, true);
        return 0;
    }
    // EINPROGRESS is the normal answer of a non-blocking connect. After EINTR the attempt also
    // goes on in the background, so both continue to the wait.
    if (errno != EINPROGRESS && errno != EINTR) {
        // Refused at once: the pending error is already consumed, so SO_ERROR
        // would read 0 and report a connection that does not exist.
        setBlocking(fd, true);
        return -1;
    }
    // A time-out (0) and a poll error (-1) both give -3.
    if (wait_for(fd, POLLOUT, timeout) <= 0) {
        setBlocking(fd, true);
        return -3;
    }
    // The socket also becomes writable when the attempt has failed, so being writable proves
    // nothing; SO_ERROR tells the two apart, with 0 for a connection that stands.
    int pending = 0;
    socklen_t pendingLength = sizeof pending;
    int got = getsockopt(fd, SOL_SOCKET, SO_ERROR, &pending, &pendingLength);
    setBlocking(fd, true);
    return got != 0 || pending != 0 ? -1 : 0;
}

// May send less than `length`: the result is the count the system accepted, and the caller has to
// send the rest. A `timeout` of 0 waits without limit.
int TCPSend(int fd, const char* data, int length, int timeout) {
    if (fd == -1 || data == nullptr || length < 1 || timeout < 0) return -2;
    if (set_socket_timeout(fd, SO_SNDTIMEO, static_cast<unsigned>(timeout)) != 0) return -3;
    ssize_t sent = send_no_signal(fd, data, static_cast<size_t>(length));
    return sent > 0 ? static_cast<int>(sent) : -1;
}

int TCPReceive(int fd, char* buffer, int size, int timeout) {
    if (buffer == nullptr || fd == -1 || size < 1 || timeout < 0) return -2;
    if (set_socket_timeout(fd, SO_RCVTIMEO, static_cast<unsigned>(timeout)) != 0) return -3;
    ssize_t received = recv(fd, buffer, static_cast<size_t>(size), 0);
    // A peer that closed (0 bytes), a time-out and an error all become -1, so the caller cannot
    // tell them apart by the result.
    return received > 0 ? static_cast<int>(received) : -1;
}

// The broadcast flag is not examined here; UDPSend leaves it to datagramAddress, and UDPReceive
// tests it itself.
int checkParamterUDPSend(int fd, const char* ip, int port, const char* data, int length,
                         int timeout, int /*broadcast*/) {
    if (fd == -1 || ip == nullptr || data == nullptr || port < 1 || length < 1 || timeout < 0)
        return -2;
    if (ip_is_invalid(ip) != 0) return -4;
    return 0;
}

// Receiving needs the same checks, with the buffer and its size in place of the data and its
// length.
int checkParamterUDPReceive(int fd, const char* ip, int port, char* buffer, int size, int timeout,
                            int broadcast) {
    return checkParamterUDPSend(fd, ip, port, buffer, size, timeout, broadcast);
}

int UDPSend(int fd, const char* ip, int port, const char* data, int length, int timeout,
            int broadcast) {
    int checked = checkParamterUDPSend(fd, ip, port, data, length, timeout, broadcast);
    if (checked != 0) return checked;
    if (set_socket_timeout(fd, SO_SNDTIMEO, static_cast<unsigned>(timeout)) != 0) return -3;
    sockaddr_storage destination;
    socklen_t destinationLength = 0;
    // Codes of datagramAddress are passed on unchanged: -1 for an unknown family, -2 for a bad
    // flag, -4 for an address that does not parse.
    int prepared = datagramAddress(ip, port, broadcast, &destination, &destinationLength);
    if (prepared != 0) return prepared;
    ssize_t sent = sendto(fd, data, static_cast<size_t>(length), 0,
                          reinterpret_cast<sockaddr*>(&destination), destinationLength);
    return sent > 0 ? static_cast<int>(sent) : -1;
}

// Takes a datagram from any sender: `ip` and `port` are checked but do not filter. A datagram
// longer than `size` is cut, and the rest is lost.
int UDPReceive(int fd, const char* ip, int port, char* buffer, int size, int timeout,
               int broadcast) {
    int checked = checkParamterUDPReceive(fd, ip, port, buffer, size, timeout, broadcast);
    if (checked != 0) return checked;
    if (set_socket_timeout(fd, SO_RCVTIMEO, static_cast<unsigned>(timeout)) != 0) return -3;
    // The text and flag only choose the family of the source record; the
    // sender's address lands in it and is not handed back.
    if (address_kind(ip) == AddressKind::Unknown) return -1;
    if (broadcast != 0 && broadcast != 1) return -2;
    sockaddr_storage source;
    socklen_t sourceLength = sizeof source;
    ssize_t received = recvfrom(fd, buffer, static_cast<size_t>(size), 0,
                                reinterpret_cast<sockaddr*>(&source), &sourceLength);
    // An empty datagram gives -1, just like a time-out or an error.
    return received > 0 ? static_cast<int>(received) : -1;
}

}  // extern "C"
