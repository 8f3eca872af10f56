// A scripted network printer on a loopback TCP port, for the tests and the
// benchmarks of the TCP transport. It accepts one connection at a time,
// records every byte it receives and answers requests with scripted replies:
//
//   lpsdk_test::FakeNetPrinter printer(lpsdk_test::FakeNetPrinter::loopback(21));
//   printer.answer("~HS", Reply().send("\x02status\x03"));
//   printer.answer("^HH", Reply().send(part1).pause(50).send(part2));
//   printer.answer("X", Reply().send(std::string(30000, 'a')));
//   printer.answer("Y", Reply().send("half").close());
//
// Every address of 127.0.0.0/8 is loopback on Linux, so each test takes its
// own 127.X.Y.N and tests run in parallel on the port 9100 that the port-info
// parser always uses: N is the test's own, X.Y comes from the process id, so
// two suites running at once on one machine do not meet either. A request
// that matches no rule gets no answer.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ScriptedPeer.h"

namespace lpsdk_test {

// Socket addresses of a numeric text ("" for the wildcard address) and a port.
inline sockaddr_in ipv4Address(const std::string& ip, uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (!ip.empty() && inet_pton(AF_INET, ip.c_str(), &address.sin_addr) != 1)
        throw std::runtime_error("bad IPv4 address " + ip);
    return address;
}
inline sockaddr_in6 ipv6Address(const std::string& ip, uint16_t port) {
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(port);
    if (!ip.empty() && inet_pton(AF_INET6, ip.c_str(), &address.sin6_addr) != 1)
        throw std::runtime_error("bad IPv6 address " + ip);
    return address;
}

// A listener on ip:9100 whose accept queue is full: the kernel drops further
// handshakes, so a connect to it can only end by its own time-out.
class StalledListener {
  public:
    explicit StalledListener(const std::string& ip) {
        sockaddr_in address = ipv4Address(ip, 9100);
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        filler_ = socket(AF_INET, SOCK_STREAM, 0);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 0) != 0 ||
            connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("StalledListener: cannot fill the queue of " + ip);
        // The queue is full only once the filler's handshake has completed on
        // the listening side, which loopback does a moment after connect returns.
        pollfd queued{listener_, POLLIN, 0};
        if (poll(&queued, 1, 3000) != 1)
            throw std::runtime_error("StalledListener: filler not queued on " + ip);
    }
    ~StalledListener() {
        close(filler_);
        close(listener_);
    }
    StalledListener(const StalledListener&) = delete;
    StalledListener& operator=(const StalledListener&) = delete;

  private:
    int listener_ = -1;
    int filler_ = -1;
};

class FakeNetPrinter : public ScriptedPeer {
  public:
    static std::string loopback(int n) {
        static const unsigned pid = static_cast<unsigned>(getpid());
        return "127." + std::to_string((pid >> 8) & 0xff) + "." + std::to_string(pid & 0xff) + "." +
               std::to_string(n);
    }

    // Listens on ip:port (IPv4 or IPv6 literal); port 0 takes a free port.
    explicit FakeNetPrinter(const std::string& ip, uint16_t port = 9100) : ip_(ip) {
        sockaddr_storage address{};
        socklen_t length;
        if (ip.find(':') != std::string::npos) {
            sockaddr_in6 v6 = ipv6Address(ip, port);
            std::memcpy(&address, &v6, sizeof v6);
            length = sizeof v6;
        } else {
            sockaddr_in v4 = ipv4Address(ip, port);
            std::memcpy(&address, &v4, sizeof v4);
            length = sizeof v4;
        }
        listen_ = socket(address.ss_family, SOCK_STREAM, 0);
        int on = 1;
        setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (bind(listen_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listen_, 4) != 0) {
            int error = errno;
            ::close(listen_);
            throw std::runtime_error("FakeNetPrinter: cannot listen on " + ip + ": " +
                                     std::strerror(error));
        }
        length = sizeof address;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.ss_family == AF_INET6
                          ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                          : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
        thread_ = std::thread([this] { serve(); });
    }

    ~FakeNetPrinter() {
        stop_ = true;
        thread_.join();
        ::close(listen_);
    }

    FakeNetPrinter(const FakeNetPrinter&) = delete;
    FakeNetPrinter& operator=(const FakeNetPrinter&) = delete;

    const std::string& ip() const { return ip_; }
    uint16_t port() const { return port_; }

    // Played as soon as a connection is accepted.
    void onAccept(const Reply& reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        greeting_ = reply;
    }

    // Waits until the connection numbered `connection` (1 = the first) has been
    // accepted and closed again by either side.
    bool waitForDisconnect(int connection = 1, int timeoutMs = 3000) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [&] { return accepted_ >= connection && !connected_; });
    }
    int connectionsAccepted() {
        std::lock_guard<std::mutex> lock(mutex_);
        return accepted_;
    }

  private:
    void serve() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            int client = accept(listen_, nullptr, nullptr);
            if (client < 0) continue;
            int on = 1;
            setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            Reply greeting;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ++accepted_;
                connected_ = true;
                greeting = greeting_;
            }
            bool open = play(client, greeting);
            while (open && !stop_) open = serveOnce(client);
            ::close(client);
            forgetPending();
            {
                std::lock_guard<std::mutex> lock(mutex_);
                connected_ = false;
            }
            changed_.notify_all();
        }
    }

    // Reads what has arrived and answers it; false once the connection is over.
    bool serveOnce(int client) {
        pollfd p{client, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) return true;
        char block[65536];
        ssize_t n = recv(client, block, sizeof block, 0);
        if (n <= 0) return false;
        for (const Reply& reply : take(block, static_cast<size_t>(n)))
            if (!play(client, reply)) return false;
        return true;
    }

    static bool play(int client, const Reply& reply) {
        return reply.play([client](const std::string& bytes) {
            size_t sent = 0;
            while (sent < bytes.size()) {
                ssize_t n = ::send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) return false;
                sent += static_cast<size_t>(n);
            }
            return true;
        });
    }

    std::string ip_;
    uint16_t port_ = 0;
    int listen_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    Reply greeting_;
    int accepted_ = 0;
    bool connected_ = false;
};

}  // namespace lpsdk_test
