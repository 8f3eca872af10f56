// UDP discovery of network printers. A probe goes to port 3000 as an IPv4
// limited broadcast and as an IPv6 all-nodes multicast; every printer answers
// with a datagram that holds "IP:<address>;" (over IPv4) or "IPV6:<address>;"
// (over IPv6). Replies are untrusted: they are read into a fixed block and
// only searched as text.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "log/Log.h"
#include "transport/ConnectionNet.h"
#include "transport/SocketFunctions.h"
#include "util/Clock.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

namespace {

// Largest reply datagram read; longer datagrams are cut to it by the kernel.
constexpr size_t kReplyBlock = 1024;
// The probe of discoverDevice (EnumPrinterIP sends "BG").
constexpr char kProbe[] = "B[]G";
constexpr int kProbeSendTimeoutMs = 2000;

// The length must match the family for bind. Any family other than AF_INET6 gets the IPv4 size.
socklen_t addressLength(const sockaddr* address) {
    return address->sa_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
}

// Distinct printers in order of arrival; the result text is "a@b@...".
class FoundPrinters {
  public:
    // False when the address is already listed, or cannot be listed.
    bool add(const std::string& address) {
        // An '@' inside an address would read as two entries to whoever splits the result text.
        if (address.find('@') != std::string::npos) {
            LOGW("ConnectionNet::discoverDevice--address holds the separator, ignored:", address);
            return false;
        }
        // Duplicates are compared as text, so a printer that repeats its answer counts once, while
        // one that answers with both an IPv4 and an IPv6 address counts twice.
        if (std::find(addresses_.begin(), addresses_.end(), address) != addresses_.end())
            return false;
        addresses_.push_back(address);
        text_ += address;
        text_ += '@';
        return true;
    }
    int count() const { return static_cast<int>(addresses_.size()); }
    const std::string& text() const { return text_; }

  private:
    // Both members grow together in add: after a, b and a again, the list holds two entries and
    // the text is "a@b@", with a separator after the last entry too.
    std::vector<std::string> addresses_;
    std::string text_;
};

// Reads one reply from a readable probe socket and lists the address it names.
void receiveReply(int fd, FoundPrinters& found) {
    // The local address serves only the log line below; it plays no part in choosing the printer's
    // address.
    sockaddr_storage local{};
    socklen_t localLength = sizeof local;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0) {
        LOGW("ConnectionNet::discoverDevice--getsockname failed. err", strerror(errno));
        return;
    }
    LOGD("ConnectionNet::discoverDevice--socket ", fd,
         "is ready to read, local addr:", getAddressIPString(reinterpret_cast<sockaddr*>(&local)));

    char block[kReplyBlock] = {0};
    sockaddr_storage remote{};
    socklen_t remoteLength = sizeof remote;
    ssize_t n =
        recvfrom(fd, block, sizeof block, 0, reinterpret_cast<sockaddr*>(&remote), &remoteLength);
    if (n < 0) {
        LOGW("ConnectionNet::discoverDevice--recv failed. err", strerror(errno));
        return;
    }
    // On a datagram socket 0 means an empty datagram, not a closed connection, so the socket stays
    // in the poll set.
    if (n == 0) {
        LOGW("ConnectionNet::discoverDevice--recv closed", 0);
        return;
    }
    std::string text = net::datagram_text(block, static_cast<size_t>(n));
    // A datagram that is itself a probe comes from another searcher and names no printer, so it is
    // dropped before the address search.
    if (net::is_discovery_probe(text)) {
        LOGI("ConnectionNet::discoverDevice--remove BG method");
        return;
    }
    LOGD("ConnectionNet::discoverDevice--socket ", fd,
         " recv data, remote addr:", getAddressIPString(reinterpret_cast<sockaddr*>(&remote)),
         ", data:", text);
    // The sender's family only selects the key to search for. The address listed is the one
    // written in the reply text, not the one the datagram came from.
    const char* key = remote.ss_family == AF_INET6 ? "IPV6:" : "IP:";
    std::string address;
    // A reply without the key is ignored, and the result of add is not needed because a repeated
    // address changes nothing.
    if (net::reply_address(text, key, &address)) found.add(address);
}

}  // namespace

std::string getAddressIPString(const sockaddr* address) {
    // INET6_ADDRSTRLEN is long enough for either family, terminator included. The zero fill is
    // what makes an unknown family return an empty string.
    char text[INET6_ADDRSTRLEN] = {0};
    if (address->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text,
                  sizeof text);
    } else if (address->sa_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
                  sizeof text);
    } else {
        LOGW("\t\tGot unknown socket family", address->sa_family);
    }
    return text;
}

void checkParamterDiscoverDevice(char* port_info, unsigned int port_info_bytes,
                                 unsigned int* need_bytes) {
    if (port_info == nullptr || port_info_bytes == 0 || need_bytes == nullptr) {
        LOGE("ConnectionNet: discoverDevice-----INVALID_PARAMETER.");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
}

int startCheckSocket(const sockaddr* local, std::string* why) {
    std::string localText = getAddressIPString(local);
    LOGI("--startCheckSocket-- addr:", localText);
    // The step that failed (none: the send) and the system's reason; discoverDevice reports
    // them as its error when no probe went out at all.
    auto failed = [&](int fd, const char* step) {
        const int error = errno;
        if (why) *why = step ? std::string(step) + ": " + strerror(error) : strerror(error);
        if (fd >= 0) close(fd);
        return -1;
    };
    int fd = net::open_socket(local->sa_family, SOCK_DGRAM);
    if (fd < 0) {
        LOGW("--startCheckSocket-- socket function failed with error =", strerror(errno));
        return failed(fd, "cannot open a socket");
    }
    if (bind(fd, local, addressLength(local)) != 0) {
        LOGW("--startCheckSocket-- bind failed with error", strerror(errno), ", at", localText);
        return failed(fd, "cannot bind the socket");
    }
    int on = 1;
    if (setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        LOGW("--startCheckSocket--  setsockopt SO_BROADCAST error", strerror(errno));
        return failed(fd, "cannot enable broadcasts");
    }
    if (net::set_socket_timeout(fd, SO_SNDTIMEO, kProbeSendTimeoutMs) != 0) {
        LOGW("--startCheckSocket--  setsockopt send timeout error", strerror(errno));
        return failed(fd, "cannot set the send time-out");
    }
    const bool v6 = local->sa_family == AF_INET6;
    sockaddr_storage target;
    socklen_t targetLength = 0;
    net::build_broadcast_address(v6 ? net::AddressKind::IPv6 : net::AddressKind::IPv4,
                                 net::kDiscoveryPort, &target, &targetLength);
    if (sendto(fd, kProbe, sizeof kProbe - 1, 0, reinterpret_cast<sockaddr*>(&target),
               targetLength) < 0) {
        if (v6) {
            LOGW("--startCheckSocket-- ipv6 send data BG error", strerror(errno));
        } else {
            LOGW("--startCheckSocket-- ipv4 sendto error", strerror(errno));
        }
        return failed(fd, nullptr);
    }
    return fd;
}

int ConnectionNet::discoverDevice(char* port_info, unsigned int port_info_bytes,
                                  unsigned int* need_bytes) {
    checkParamterDiscoverDevice(port_info, port_info_bytes, need_bytes);
    LOGD("ConnectionNet: discoverDevice-----in.  timeout ", discoverDeviceTimeout.load(),
         ", need_bytes:", *need_bytes);
    const unsigned expected = *need_bytes;

    sockaddr_in any4{};
    any4.sin_family = AF_INET;
    any4.sin_addr.s_addr = htonl(INADDR_ANY);
    sockaddr_in6 any6{};
    any6.sin6_family = AF_INET6;
    any6.sin6_addr = in6addr_any;
    struct Probe {
        const sockaddr* local;
        const char* name;  // where the probe goes
    };
    const Probe probes[] = {
        {reinterpret_cast<const sockaddr*>(&any4), "IPv4 broadcast to 255.255.255.255:3000"},
        {reinterpret_cast<const sockaddr*>(&any6), "IPv6 multicast to [ff02::1]:3000"},
    };
    std::vector<pollfd> sockets;
    std::string reasons;
    for (const Probe& probe : probes) {
        std::string why;
        int fd = startCheckSocket(probe.local, &why);
        if (fd >= 0) {
            sockets.push_back(pollfd{fd, POLLIN, 0});
        } else {
            reasons += (reasons.empty() ? "" : "; ") + std::string(probe.name) + ": " + why;
        }
    }
    // No probe went out on any interface: nobody could have answered, which is
    // a failure of its own, not an empty network.
    if (sockets.empty()) {
        LOGW("ConnectionNet::discoverDevice no socket start check!");
        LOGE("ConnectionNet::discoverDevice no probe could be sent:", reasons);
        throw ExceptionSDK(COMMUNICATION_ERROR,
                           "no probe could be sent, so no printer can answer (" + reasons +
                               "; is the machine on a network?)");
    }

    // The budget is counted in elapsed milliseconds, so a wrap of the 32-bit
    // tick during discovery neither ends nor prolongs it.
    const unsigned timeout = discoverDeviceTimeout;
    const int round = static_cast<int>(std::min<unsigned>(timeout / 10, INT32_MAX));
    int64_t budget = timeout;
    const unsigned start = GetTickCount();
    FoundPrinters found;
    unsigned elapsed = 0;
    do {
        for (pollfd& p : sockets) p.revents = 0;
        int ready = poll(sockets.data(), sockets.size(), round);
        int error = errno;
        elapsed = GetTickCount() - start;
        if (ready < 0) {
            LOGE("ConnectionNet::discoverDevice----select error ", strerror(error));
        } else if (ready == 0) {
            LOGW("ConnectionNet::discoverDevice--select timeout");
            if (expected >= 1 && static_cast<unsigned>(found.count()) >= expected) {
                LOGD(
                    "ConnectionNet::discoverDevice--get expected deivces, reduce timeout, "
                    "expect_count:",
                    expected);
                budget -= timeout / 2;
            }
        } else {
            for (const pollfd& p : sockets)
                if (p.revents != 0) receiveReply(p.fd, found);
        }
    } while (static_cast<int64_t>(elapsed) <= budget);

    for (const pollfd& p : sockets) ::close(p.fd);

    const std::string& text = found.text();
    *need_bytes = static_cast<unsigned>(text.size());
    if (port_info_bytes < text.size()) {
        LOGW("ConnectionNet::discoverDevice  port_info_bytes is not enough. port_info_bytes:",
             port_info_bytes, ", need_bytes", text.size());
        throw ExceptionSDK(INSUFFICIENT_BUFFER);
    }
    std::memcpy(port_info, text.data(), text.size());
    LOGD("ConnectionNet: discoverDevice-----out. count: ", found.count());
    return found.count();
}

}  // namespace ORLN

// Searches over IPv4 only and returns the number of entries written, -2 for unusable arguments or
// -1 when the socket or the send fails. `result` must have room for LPSDK_ENUM_PRINTER_IP_MAX
// bytes, as no size is passed. It is written only once listening has begun, so the negative
// returns leave it untouched.
extern "C" int EnumPrinterIP(char* result, int socketType) {
    using namespace ORLN::net;
    if (result == nullptr || socketType != 2) return -2;
    // Any IPv4 text: it only chooses the family of the socket.
    static const char kIPv4Text[] = "255.255.255.255";
    int fd = CreateSocketByIPType(2, 1, kIPv4Text);
    if (fd < 0) return -1;
    if (UDPSend(fd, kIPv4Text, kDiscoveryPort, "BG", 2, 3000, 1) < 0) {
        CloseSocket(fd);
        return -1;
    }
    // One byte of the block stays zero, so a full datagram is still a text.
    char block[2048];
    size_t used = 0;
    int count = 0;
    // One overall deadline, as discoverDevice has: a responder that keeps
    // answering cannot keep the caller waiting.
    constexpr int kListenMs = 3000;
    // The steady clock keeps a change of the system time from stretching or cutting the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kListenMs);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        // The remainder is cut to whole milliseconds, so less than 1 ms left also ends the search.
        if (left <= 0) break;
        // Clears the previous datagram, so that a shorter one is not followed by its remains.
        std::memset(block, 0, sizeof block);
        int n = UDPReceive(fd, kIPv4Text, kDiscoveryPort, block, sizeof block - 1,
                           static_cast<int>(left), 1);
        // Ends the listening but keeps what was found so far; this is not reported as a failure.
        if (n <= 0) break;
        std::string address;
        if (!reply_address(datagram_text(block, static_cast<size_t>(n)), "IP:", &address)) continue;
        // address, "@" and the final NUL must fit in the documented maximum.
        if (used + address.size() + 2 > LPSDK_ENUM_PRINTER_IP_MAX) continue;
        std::memcpy(result + used, address.data(), address.size());
        used += address.size();
        result[used++] = '@';
        ++count;
    }
    // With no answers this makes the result an empty string.
    result[used] = '\0';
    CloseSocket(fd);
    return count;
}
