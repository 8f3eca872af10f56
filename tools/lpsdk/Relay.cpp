/*
 * Copies bytes between one accepted loopback connection and a printer socket on a background
 * thread. start() connects to the printer first, then creates the wake pipe and the listener, and
 * starts pump() last, so the thread finds every descriptor in place. start() does not clean up
 * when it fails: what it had opened stays in the members for the destructor to close.
 */
#include "Relay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace lpsdk_tool {

namespace {

// The longest the relay waits for the library to connect to it.
constexpr int kAcceptMs = 10000;
// The longest the relay waits for the rest of a closing connection.
constexpr int kDrainMs = 2000;

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// send() may take just part of the data, so this repeats with what is left. MSG_NOSIGNAL turns a
// write to a closed peer into an error return, where SIGPIPE would by default end the process.
bool sendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

// The byte in the pipe gets pump() out of poll(). The descriptors are closed after the join,
// because the thread uses them until it returns.
Relay::~Relay() {
    if (wake_[1] >= 0) {
        char c = 0;
        (void)!::write(wake_[1], &c, 1);
    }
    if (thread_.joinable()) thread_.join();
    closeFd(upstream_);
    closeFd(listener_);
    closeFd(wake_[0]);
    closeFd(wake_[1]);
}

bool Relay::start(const std::string& ip, int port, long timeoutMs, std::string* why) {
    sockaddr_storage address{};
    socklen_t length = 0;
    // A colon marks IPv6 text. Host names are refused here; the caller has to resolve them first.
    if (ip.find(':') != std::string::npos) {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(port));
        if (inet_pton(AF_INET6, ip.c_str(), &v6->sin6_addr) != 1) {
            *why = "not an address: " + ip;
            return false;
        }
        length = sizeof *v6;
    } else {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(port));
        if (inet_pton(AF_INET, ip.c_str(), &v4->sin_addr) != 1) {
            *why = "not an address: " + ip;
            return false;
        }
        length = sizeof *v4;
    }
    // Non-blocking, so that connect() returns at once and the poll() below can limit the wait to
    // timeoutMs.
    upstream_ = ::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (upstream_ < 0) {
        *why = std::string("no socket: ") + std::strerror(errno);
        return false;
    }
    int rc = ::connect(upstream_, reinterpret_cast<sockaddr*>(&address), length);
    if (rc != 0 && errno == EINPROGRESS) {
        pollfd wait{upstream_, POLLOUT, 0};
        rc = ::poll(&wait, 1, static_cast<int>(timeoutMs));
        if (rc == 0) {
            *why = "no answer within " + std::to_string(timeoutMs) + " ms";
            return false;
        }
        // Being writable says that the attempt has ended, not how. SO_ERROR tells, and its value
        // goes into errno for the strerror() below.
        int error = 0;
        socklen_t size = sizeof error;
        ::getsockopt(upstream_, SOL_SOCKET, SO_ERROR, &error, &size);
        errno = error;
        rc = error == 0 ? 0 : -1;
    }
    if (rc != 0) {
        *why = std::strerror(errno);
        return false;
    }
    // Back to blocking: sendAll() would take EAGAIN from a full send buffer for a lost connection.
    int flags = ::fcntl(upstream_, F_GETFL);
    ::fcntl(upstream_, F_SETFL, flags & ~O_NONBLOCK);
    int on = 1;
    ::setsockopt(upstream_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (::pipe2(wake_, O_CLOEXEC) != 0 || !listenOnLoopback(why)) return false;
    thread_ = std::thread([this] { pump(); });
    return true;
}

bool Relay::listenOnLoopback(std::string* why) {
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Random bits 0x123456 become 0x123457 with the last bit set, which gives 127.18.52.87.
        // The odd last number rules out addresses ending in .0.
        uint32_t host = (127u << 24) | (random() & 0x00fffffeu) | 1u;  // 127.x.y.(odd)
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(9100);
        local.sin_addr.s_addr = htonl(host);
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener_ >= 0 &&
            ::bind(listener_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
            ::listen(listener_, 1) == 0) {
            char text[INET_ADDRSTRLEN] = {0};
            inet_ntop(AF_INET, &local.sin_addr, text, sizeof text);
            // Written before the thread exists, so localIp() needs no lock.
            localIp_ = text;
            return true;
        }
        closeFd(listener_);
    }
    *why = "no free loopback address for the relay to port 9100";
    return false;
}

void Relay::pump() {
    // The library's one connection.
    pollfd accepting[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    // Also returns when the destructor's byte arrives before any connection does.
    if (::poll(accepting, 2, kAcceptMs) <= 0 || !(accepting[0].revents & POLLIN)) return;
    int down = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    // One connection is all the relay takes. closeFd() leaves -1 behind, so the destructor does
    // not close the number again.
    closeFd(listener_);
    if (down < 0) return;
    int on = 1;
    ::setsockopt(down, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    char buffer[65536];
    // Once the tool is done with the library's connection, what the library
    // sent is still forwarded until it closes, at most kDrainMs of silence.
    bool stopping = false;
    for (;;) {
        // The wake byte is not read, so the pipe stays readable; once stopping, -1 makes poll()
        // skip it instead of returning at once each time.
        pollfd p[3] = {
            {down, POLLIN, 0}, {upstream_, POLLIN, 0}, {stopping ? -1 : wake_[0], POLLIN, 0}};
        int ready = ::poll(p, 3, stopping ? kDrainMs : -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        if (p[2].revents) stopping = true;
        bool open = true;
        for (int i = 0; i < 2 && open; ++i) {
            // A hang-up or error may come without POLLIN; recv() then reports it as the end.
            if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            ssize_t n = ::recv(p[i].fd, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR) continue;
            open = n > 0 && sendAll(i == 0 ? upstream_ : down, buffer, static_cast<size_t>(n));
            if (!open && i == 0) {
                // The library closed: the printer gets every byte, then the end.
                ::shutdown(upstream_, SHUT_WR);
                pollfd end{upstream_, POLLIN, 0};
                // Replies arriving now have no reader and are dropped. The wait ends when the
                // printer closes or stays silent for kDrainMs.
                while (::poll(&end, 1, kDrainMs) == 1 &&
                       ::recv(upstream_, buffer, sizeof buffer, 0) > 0) {
                }
            }
        }
        if (!open) break;
    }
    // The printer closing closes the library's side: it sees what the printer did.
    ::shutdown(down, SHUT_RDWR);
    ::close(down);
    ::shutdown(upstream_, SHUT_RDWR);
}

}  // namespace lpsdk_tool
