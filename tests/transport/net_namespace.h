// Two private network namespaces joined by a veth pair, for the discovery
// tests: broadcasts and multicasts sent inside them never reach a real network.
//
//   "host" side     va  10.231.0.1/24  fd00:231::1/64   (default route via va)
//   "printers" side vb  10.231.0.2/24, 10.231.0.3/24, fd00:231::2/64
//
// Code runs inside a namespace on a thread of its own (setns changes only the
// calling thread's network namespace); a thread that cannot enter its
// namespace runs nothing.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/FakeNetPrinter.h"

namespace lpsdk_test {

class NetnsPair {
  public:
    enum Side { Host, Printers };

    // The pair, or null with the reason in *why.
    static std::unique_ptr<NetnsPair> create(std::string* why) {
        if (geteuid() != 0) {
            *why = "network namespaces need root";
            return nullptr;
        }
        removeStale();
        std::unique_ptr<NetnsPair> pair(new NetnsPair());
        const std::string& a = pair->names_[Host];
        const std::string& b = pair->names_[Printers];
        const std::string dad =
            " sysctl -qw net.ipv6.conf.all.accept_dad=0 net.ipv6.conf.default.accept_dad=0";
        const std::vector<std::string> steps = {
            "ip netns add " + a,
            "ip netns add " + b,
            "ip netns exec " + a + dad,
            "ip netns exec " + b + dad,
            "ip -n " + a + " link add va type veth peer name vb netns " + b,
            "ip -n " + a + " addr add 10.231.0.1/24 dev va",
            "ip -n " + a + " addr add fd00:231::1/64 dev va nodad",
            "ip -n " + b + " addr add 10.231.0.2/24 dev vb",
            "ip -n " + b + " addr add 10.231.0.3/24 dev vb",
            "ip -n " + b + " addr add fd00:231::2/64 dev vb nodad",
            "ip -n " + a + " link set lo up",
            "ip -n " + b + " link set lo up",
            "ip -n " + a + " link set va up",
            "ip -n " + b + " link set vb up",
            // The limited broadcast needs a route to leave by.
            "ip -n " + a + " route add default dev va",
        };
        if (!pair->build(steps, why)) return nullptr;  // the destructor removes what was made
        if (!pair->linkReady()) {
            *why = "the veth link between the namespaces did not come up";
            return nullptr;
        }
        return pair;
    }

    // One namespace (the Host side) with its loopback up and nothing else: no
    // route leaves it, so no broadcast or multicast can be sent from it.
    static std::unique_ptr<NetnsPair> createWithoutRoutes(std::string* why) {
        if (geteuid() != 0) {
            *why = "network namespaces need root";
            return nullptr;
        }
        removeStale();
        std::unique_ptr<NetnsPair> alone(new NetnsPair());
        std::string& name = alone->names_[Host];
        name = name.substr(0, name.rfind('-')) + "-alone";
        alone->names_[Printers].clear();
        const std::string& a = alone->names_[Host];
        if (!alone->build({"ip netns add " + a, "ip -n " + a + " link set lo up"}, why))
            return nullptr;
        return alone;
    }

    ~NetnsPair() {
        if (!made_) return;
        for (const std::string& name : names_)
            if (!name.empty()) std::system(("ip netns del " + name + " >/dev/null 2>&1").c_str());
    }

    // Runs `work` on a thread inside `side` and waits for it; false (and
    // nothing run) when the thread could not enter the namespace.
    bool run(Side side, const std::function<void()>& work) {
        bool entered = false;
        std::thread t([&] {
            entered = enter(side);
            if (entered) work();
        });
        t.join();
        return entered;
    }

    // Enters `side` on the calling thread; false when that fails.
    bool enter(Side side) {
        int fd = open(("/var/run/netns/" + names_[side]).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        bool ok = setns(fd, CLONE_NEWNET) == 0;
        close(fd);
        return ok;
    }

  private:
    static constexpr uint16_t kReadyPort = 3001;

    // Runs the set-up commands in order; false with the failing one in *why.
    bool build(const std::vector<std::string>& steps, std::string* why) {
        for (const std::string& step : steps) {
            if (std::system((step + " >/dev/null 2>&1").c_str()) != 0) {
                *why = "cannot set up network namespaces (`" + step + "` failed)";
                return false;
            }
            made_ = true;
        }
        return true;
    }

    // A fresh veth link drops IPv6 multicast for a moment after it comes up:
    // waits until an all-nodes datagram and a limited broadcast from the host
    // side both arrive on the printer side (UDP port 3001), at most 5 s.
    bool linkReady() {
        bool arrived[2] = {false, false};
        std::atomic<bool> done{false};
        std::atomic<bool> listening{false};
        std::thread listener([&] {
            if (!enter(Printers)) {
                listening = true;
                return;
            }
            int v4 = socket(AF_INET, SOCK_DGRAM, 0);
            int v6 = socket(AF_INET6, SOCK_DGRAM, 0);
            int on = 1;
            setsockopt(v6, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
            sockaddr_in a4 = ipv4Address("", kReadyPort);
            sockaddr_in6 a6 = ipv6Address("", kReadyPort);
            bind(v4, reinterpret_cast<sockaddr*>(&a4), sizeof a4);
            bind(v6, reinterpret_cast<sockaddr*>(&a6), sizeof a6);
            listening = true;
            pollfd p[2] = {{v4, POLLIN, 0}, {v6, POLLIN, 0}};
            while (!done && !(arrived[0] && arrived[1])) {
                if (poll(p, 2, 20) <= 0) continue;
                char b[16];
                for (int i = 0; i < 2; ++i)
                    if ((p[i].revents & POLLIN) && recv(p[i].fd, b, sizeof b, 0) >= 0)
                        arrived[i] = true;
            }
            close(v4);
            close(v6);
        });
        while (!listening) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        bool entered = run(Host, [&] {
            int v4 = socket(AF_INET, SOCK_DGRAM, 0);
            int v6 = socket(AF_INET6, SOCK_DGRAM, 0);
            int on = 1;
            setsockopt(v4, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
            sockaddr_in b4 = ipv4Address("255.255.255.255", kReadyPort);
            sockaddr_in6 b6 = ipv6Address("ff02::1", kReadyPort);
            for (int i = 0; i < 250 && !(arrived[0] && arrived[1]); ++i) {
                sendto(v4, "up", 2, 0, reinterpret_cast<sockaddr*>(&b4), sizeof b4);
                sendto(v6, "up", 2, 0, reinterpret_cast<sockaddr*>(&b6), sizeof b6);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            close(v4);
            close(v6);
        });
        done = true;
        listener.join();
        return entered && arrived[0] && arrived[1];
    }

    NetnsPair() {
        const std::string prefix = "lpsdk" + std::to_string(getpid());
        names_[Host] = prefix + "-host";
        names_[Printers] = prefix + "-prn";
    }

    // Namespaces left by a test program that died before removing them.
    static void removeStale() {
        FILE* list = popen("ip netns list 2>/dev/null", "r");
        if (list == nullptr) return;
        char line[256];
        while (std::fgets(line, sizeof line, list)) {
            unsigned pid = 0;
            char side[16] = {0};
            if (std::sscanf(line, "lpsdk%u-%15[a-z]", &pid, side) != 2) continue;
            if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
            std::system(
                ("ip netns del lpsdk" + std::to_string(pid) + "-" + side + " >/dev/null 2>&1")
                    .c_str());
        }
        pclose(list);
    }

    std::string names_[2];
    bool made_ = false;
};

// A printer side answering discovery probes on UDP port 3000, over IPv4 and
// IPv6. Every datagram it receives is recorded with its destination address;
// each one is answered with the scripted datagrams of its family.
class FakeUdpPrinter {
  public:
    struct Answer {
        bool v6;
        std::string bytes;
    };
    struct Datagram {
        bool v6;
        std::string bytes;
        std::string destination;
    };

    // After a probe, the answers are sent again every `repeatEveryMs` (when
    // above 0), `repeatTimes` more times: a responder that keeps answering.
    FakeUdpPrinter(NetnsPair& pair, std::vector<Answer> answers, int repeatEveryMs = 0,
                   int repeatTimes = 0)
        : answers_(std::move(answers)), repeatEveryMs_(repeatEveryMs), repeatTimes_(repeatTimes) {
        thread_ = std::thread([this, &pair] {
            bool ok = pair.enter(NetnsPair::Printers) && open();
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ready_ = true;
                listening_ = ok;
            }
            changed_.notify_all();
            if (ok) serve();
            for (int fd : fds_) close(fd);
        });
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return ready_; });
    }
    ~FakeUdpPrinter() {
        stop_ = true;
        thread_.join();
    }

    bool listening() const { return listening_; }
    std::vector<Datagram> received() {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }

  private:
    bool open() {
        int v4 = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a4 = ipv4Address("", 3000);
        int on = 1;
        setsockopt(v4, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
        if (bind(v4, reinterpret_cast<sockaddr*>(&a4), sizeof a4) != 0) return false;
        fds_.push_back(v4);
        int v6 = socket(AF_INET6, SOCK_DGRAM, 0);
        setsockopt(v6, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
        setsockopt(v6, IPPROTO_IPV6, IPV6_RECVPKTINFO, &on, sizeof on);
        sockaddr_in6 a6 = ipv6Address("", 3000);
        if (bind(v6, reinterpret_cast<sockaddr*>(&a6), sizeof a6) != 0) return false;
        fds_.push_back(v6);
        return true;
    }

    void serve() {
        using Clock = std::chrono::steady_clock;
        Clock::time_point nextRepeat{};
        while (!stop_) {
            if (repeatsLeft_ > 0 && Clock::now() >= nextRepeat) {
                answer(lastFd_, lastV6_, lastFrom_, lastFromLength_);
                --repeatsLeft_;
                nextRepeat = Clock::now() + std::chrono::milliseconds(repeatEveryMs_);
            }
            pollfd p[2] = {{fds_[0], POLLIN, 0}, {fds_[1], POLLIN, 0}};
            if (poll(p, 2, 20) <= 0) continue;
            for (int i = 0; i < 2; ++i)
                if (p[i].revents & POLLIN) receiveOne(p[i].fd, i == 1);
            if (repeatEveryMs_ > 0 && repeatsLeft_ > 0)
                nextRepeat = Clock::now() + std::chrono::milliseconds(repeatEveryMs_);
        }
    }

    void answer(int fd, bool v6, const sockaddr_storage& from, socklen_t length) {
        for (const Answer& answer : answers_) {
            if (answer.v6 != v6) continue;
            sendto(fd, answer.bytes.data(), answer.bytes.size(), 0,
                   reinterpret_cast<const sockaddr*>(&from), length);
        }
    }

    void receiveOne(int fd, bool v6) {
        char data[4096];
        char control[256];
        sockaddr_storage from{};
        iovec io{data, sizeof data};
        msghdr message{};
        message.msg_name = &from;
        message.msg_namelen = sizeof from;
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        ssize_t n = recvmsg(fd, &message, 0);
        if (n < 0) return;
        char destination[INET6_ADDRSTRLEN] = {0};
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
                in_pktinfo info;
                std::memcpy(&info, CMSG_DATA(c), sizeof info);
                inet_ntop(AF_INET, &info.ipi_addr, destination, sizeof destination);
            } else if (c->cmsg_level == IPPROTO_IPV6 && c->cmsg_type == IPV6_PKTINFO) {
                in6_pktinfo info;
                std::memcpy(&info, CMSG_DATA(c), sizeof info);
                inet_ntop(AF_INET6, &info.ipi6_addr, destination, sizeof destination);
            }
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            received_.push_back({v6, std::string(data, static_cast<size_t>(n)), destination});
        }
        answer(fd, v6, from, message.msg_namelen);
        if (repeatEveryMs_ > 0) {
            lastFd_ = fd;
            lastV6_ = v6;
            lastFrom_ = from;
            lastFromLength_ = message.msg_namelen;
            repeatsLeft_ = repeatTimes_;
        }
    }

    std::vector<Answer> answers_;
    int repeatEveryMs_;
    int repeatTimes_;
    int repeatsLeft_ = 0;
    int lastFd_ = -1;
    bool lastV6_ = false;
    sockaddr_storage lastFrom_{};
    socklen_t lastFromLength_ = 0;
    std::vector<int> fds_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool ready_ = false;
    bool listening_ = false;
    std::vector<Datagram> received_;
};

}  // namespace lpsdk_test
