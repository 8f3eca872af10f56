/*
 * Answers UDP discovery probes from a background thread, but only those that arrived on the
 * interface holding the configured address. start resolves that interface, binds the port and
 * opens a wake pipe before it launches the thread, so serve and answer read these members without
 * a lock. serve polls the socket and the pipe together and hands each readable datagram to answer.
 * stop writes to the pipe, joins the thread and only then closes the descriptors; the destructor
 * and a failed bind go through it too.
 */
#include "DiscoveryResponder.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace lpsdk_sim {

namespace {

constexpr uint16_t kDiscoveryPort = 3000;

std::string systemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// The index of the interface that holds `address`, or 0.
unsigned interfaceOf(const std::string& address, bool v6) {
    // Both sides are compared in binary, so another spelling of the same IPv6 address, such as
    // 0:0:0:0:0:0:0:1 for ::1, still matches. Text that is not a numeric address gives 0, which is
    // never a valid interface index.
    in_addr v4addr{};
    in6_addr v6addr{};
    if (v6 ? inet_pton(AF_INET6, address.c_str(), &v6addr) != 1
           : inet_pton(AF_INET, address.c_str(), &v4addr) != 1)
        return 0;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return 0;
    unsigned index = 0;
    for (ifaddrs* i = list; i != nullptr && index == 0; i = i->ifa_next) {
        // getifaddrs lists interfaces without an address as well, with a null ifa_addr.
        if (i->ifa_addr == nullptr) continue;
        if (!v6 && i->ifa_addr->sa_family == AF_INET &&
            reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr == v4addr.s_addr)
            index = if_nametoindex(i->ifa_name);
        if (v6 && i->ifa_addr->sa_family == AF_INET6 &&
            std::memcmp(&reinterpret_cast<sockaddr_in6*>(i->ifa_addr)->sin6_addr, &v6addr,
                        sizeof v6addr) == 0)
            index = if_nametoindex(i->ifa_name);
    }
    freeifaddrs(list);
    return index;
}

std::string peerText(const sockaddr_storage& peer) {
    char text[INET6_ADDRSTRLEN] = {0};
    // IPv6 addresses get brackets so that the port stays distinct from the colons of the address.
    if (peer.ss_family == AF_INET6) {
        const auto* a = reinterpret_cast<const sockaddr_in6*>(&peer);
        inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
        return "[" + std::string(text) + "]:" + std::to_string(ntohs(a->sin6_port));
    }
    const auto* a = reinterpret_cast<const sockaddr_in*>(&peer);
    inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(a->sin_port));
}

}  // namespace

DiscoveryResponder::DiscoveryResponder(std::string address,
                                       std::function<void(const std::string&)> say)
    : address_(std::move(address)), say_(std::move(say)) {}

DiscoveryResponder::~DiscoveryResponder() {
    stop();
}

bool DiscoveryResponder::isProbe(const char* data, std::size_t size) {
    // The size is compared first, so memcmp stays inside the data and a probe with anything
    // appended, such as a three-byte "BG" plus line feed, is refused.
    return (size == 4 && std::memcmp(data, "B[]G", 4) == 0) ||
           (size == 2 && std::memcmp(data, "BG", 2) == 0);
}

bool DiscoveryResponder::start(std::string* why) {
    // A colon occurs in every IPv6 text and in no IPv4 one, so it decides the family of the
    // socket, the options and the reply.
    v6_ = address_.find(':') != std::string::npos;
    interface_ = interfaceOf(address_, v6_);
    if (interface_ == 0) {
        *why = "no network interface holds " + address_;
        return false;
    }
    fd_ = socket(v6_ ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        *why = systemError("socket");
        return false;
    }
    // Every simulator of a network takes the probes: the port is shared, and
    // a broadcast or multicast datagram reaches each of them.
    int on = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_storage local{};
    socklen_t length = 0;
    if (v6_) {
        // Limits the socket to IPv6, so it does not claim the IPv4 side of the port, which a
        // responder with an IPv4 address binds.
        setsockopt(fd_, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
        setsockopt(fd_, IPPROTO_IPV6, IPV6_RECVPKTINFO, &on, sizeof on);
        auto* a = reinterpret_cast<sockaddr_in6*>(&local);
        a->sin6_family = AF_INET6;
        a->sin6_addr = in6addr_any;
        a->sin6_port = htons(kDiscoveryPort);
        length = sizeof *a;
    } else {
        // Makes the kernel attach the arrival interface to each datagram. Without it answer would
        // find index 0, which never equals interface_, and would drop every probe.
        setsockopt(fd_, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
        auto* a = reinterpret_cast<sockaddr_in*>(&local);
        a->sin_family = AF_INET;
        a->sin_addr.s_addr = htonl(INADDR_ANY);
        a->sin_port = htons(kDiscoveryPort);
        length = sizeof *a;
    }
    if (bind(fd_, reinterpret_cast<sockaddr*>(&local), length) != 0 ||
        pipe2(wake_, O_CLOEXEC) != 0) {
        *why = systemError("UDP port 3000");
        stop();
        return false;
    }
    thread_ = std::thread([this] { serve(); });
    return true;
}

void DiscoveryResponder::stop() {
    if (thread_.joinable()) {
        char byte = 0;
        if (write(wake_[1], &byte, 1) < 0) {
            // The thread is woken by the closed pipe below as well.
        }
        // The join comes before the closing, so the thread never polls a descriptor that is closed
        // or already reused for something else.
        thread_.join();
    }
    for (int* fd : {&fd_, &wake_[0], &wake_[1]}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

void DiscoveryResponder::serve() {
    for (;;) {
        pollfd p[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // The pipe is looked at first, so a stop request wins over datagrams still waiting.
        if (p[1].revents != 0) return;
        if (p[0].revents & POLLIN) answer();
    }
}

// Reads one datagram; a probe that came in on this simulator's interface is
// answered with the address, anything else is dropped unread.
void DiscoveryResponder::answer() {
    char data[64];
    sockaddr_storage peer{};
    alignas(cmsghdr) char control[256];
    iovec io{data, sizeof data};
    msghdr message{};
    message.msg_name = &peer;
    message.msg_namelen = sizeof peer;
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t n = recvmsg(fd_, &message, MSG_DONTWAIT);
    // The order matters: a negative n ends the test before it is cast to an unsigned size.
    // MSG_TRUNC marks a datagram longer than the 64 bytes of the buffer.
    if (n < 0 || (message.msg_flags & MSG_TRUNC) || !isProbe(data, static_cast<std::size_t>(n)))
        return;
    unsigned arrivedOn = 0;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
        if (!v6_ && c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
            in_pktinfo info;
            // Copied out because CMSG_DATA need not be aligned for the structure.
            std::memcpy(&info, CMSG_DATA(c), sizeof info);
            arrivedOn = static_cast<unsigned>(info.ipi_ifindex);
        }
        if (v6_ && c->cmsg_level == IPPROTO_IPV6 && c->cmsg_type == IPV6_PKTINFO) {
            in6_pktinfo info;
            std::memcpy(&info, CMSG_DATA(c), sizeof info);
            arrivedOn = info.ipi6_ifindex;
        }
    }
    if (arrivedOn != interface_) return;
    const std::string reply =
        std::string(v6_ ? "MODEL:LPSDK-SIM;IPV6:" : "MODEL:LPSDK-SIM;IP:") + address_ + ";";
    // recvmsg has set msg_namelen to the real length of the sender's address, which sendto needs.
    // The log line appears only when the whole reply was accepted for sending.
    if (sendto(fd_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&peer),
               message.msg_namelen) == static_cast<ssize_t>(reply.size()))
        say_("discovery probe from " + peerText(peer) + " answered");
}

}  // namespace lpsdk_sim
