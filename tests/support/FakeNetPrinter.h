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

// What the fake does when a request arrives: send bytes, pause, close.
class Reply {
  public:
    Reply& send(const std::string& bytes) {
        steps_.push_back({Step::Send, bytes, 0});
        return *this;
    }
    Reply& pause(int ms) {
        steps_.push_back({Step::Pause, {}, ms});
        return *this;
    }
    // Closes the connection; the fake then waits for the next one.
    Reply& close() {
        steps_.push_back({Step::Close, {}, 0});
        return *this;
    }

    struct Step {
        enum Kind { Send, Pause, Close } kind;
        std::string bytes;
        int ms;
    };
    const std::vector<Step>& steps() const { return steps_; }

  private:
    std::vector<Step> steps_;
};

class FakeNetPrinter {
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

    // Every time the bytes received since the last match contain `trigger`,
    // plays `reply` (rules are tried in the order they were added).
    void answer(const std::string& trigger, const Reply& reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        rules_.push_back({trigger, reply, false});
    }
    // The same, for the first match only.
    void answerOnce(const std::string& trigger, const Reply& reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        rules_.push_back({trigger, reply, true});
    }
    // Played as soon as a connection is accepted.
    void onAccept(const Reply& reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        greeting_ = reply;
    }

    // Off: only counts the bytes (for long benchmark runs).
    void keepReceived(bool keep) {
        std::lock_guard<std::mutex> lock(mutex_);
        keep_ = keep;
    }
    size_t bytesReceived() {
        std::lock_guard<std::mutex> lock(mutex_);
        return total_;
    }
    // Everything received so far, over all connections.
    std::string received() {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }
    void clearReceived() {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.clear();
        total_ = 0;
    }
    // Waits until at least `count` bytes have arrived in total; false on time-out.
    bool waitForBytes(size_t count, int timeoutMs = 3000) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [&] { return total_ >= count; });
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
    static constexpr size_t kPendingLimit = 4096;

    struct Rule {
        std::string trigger;
        Reply reply;
        bool once;
    };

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
            {
                std::lock_guard<std::mutex> lock(mutex_);
                connected_ = false;
                pending_.clear();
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
        std::vector<Reply> replies;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            total_ += static_cast<size_t>(n);
            if (keep_) received_.append(block, static_cast<size_t>(n));
            pending_.append(block, static_cast<size_t>(n));
            matchRules(replies);
            // Bytes no rule can match any more need not be searched again.
            if (pending_.size() > kPendingLimit) pending_.erase(0, pending_.size() - kPendingLimit);
        }
        changed_.notify_all();
        for (const Reply& reply : replies)
            if (!play(client, reply)) return false;
        return true;
    }

    // Takes every rule whose trigger occurs in the pending bytes, in order of
    // occurrence; the bytes up to each match are consumed.
    void matchRules(std::vector<Reply>& replies) {
        for (;;) {
            size_t best = std::string::npos;
            size_t bestEnd = 0;
            size_t bestRule = 0;
            for (size_t i = 0; i < rules_.size(); ++i) {
                size_t at = pending_.find(rules_[i].trigger);
                if (at != std::string::npos && (best == std::string::npos || at < best)) {
                    best = at;
                    bestEnd = at + rules_[i].trigger.size();
                    bestRule = i;
                }
            }
            if (best == std::string::npos) return;
            replies.push_back(rules_[bestRule].reply);
            if (rules_[bestRule].once) rules_.erase(rules_.begin() + bestRule);
            pending_.erase(0, bestEnd);
        }
    }

    static bool play(int client, const Reply& reply) {
        for (const Reply::Step& step : reply.steps()) {
            switch (step.kind) {
                case Reply::Step::Send: {
                    size_t sent = 0;
                    while (sent < step.bytes.size()) {
                        ssize_t n = ::send(client, step.bytes.data() + sent,
                                           step.bytes.size() - sent, MSG_NOSIGNAL);
                        if (n <= 0) return false;
                        sent += static_cast<size_t>(n);
                    }
                    break;
                }
                case Reply::Step::Pause:
                    std::this_thread::sleep_for(std::chrono::milliseconds(step.ms));
                    break;
                case Reply::Step::Close:
                    return false;
            }
        }
        return true;
    }

    std::string ip_;
    uint16_t port_ = 0;
    int listen_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Rule> rules_;
    Reply greeting_;
    std::string received_;
    std::string pending_;
    size_t total_ = 0;
    bool keep_ = true;
    int accepted_ = 0;
    bool connected_ = false;
};

}  // namespace lpsdk_test
