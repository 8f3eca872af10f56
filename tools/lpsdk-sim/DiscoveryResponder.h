// The simulator's discovery side: answers the library's discovery probe
// (the datagrams "B[]G" and "BG" on UDP port 3000) with "IP:<address>;" or,
// for an IPv6 address, "IPV6:<address>;", as a network printer does. Only
// probes that arrive on the network interface holding the simulator's
// address are answered, so a simulator never answers for another network.
#pragma once

#include <functional>
#include <string>
#include <thread>

namespace lpsdk_sim {

class DiscoveryResponder {
  public:
    // `address`: the simulator's numeric IPv4 or IPv6 address; `say` receives
    // one line per answered probe (and why, when the responder cannot start).
    DiscoveryResponder(std::string address, std::function<void(const std::string&)> say);
    ~DiscoveryResponder();
    DiscoveryResponder(const DiscoveryResponder&) = delete;
    DiscoveryResponder& operator=(const DiscoveryResponder&) = delete;

    // Opens port 3000 (shared with other responders) and starts answering;
    // false with the reason in *why.
    bool start(std::string* why);
    void stop();

    // The probes of the library: exactly "B[]G" or "BG".
    static bool isProbe(const char* data, std::size_t size);

  private:
    void serve();
    void answer();

    std::string address_;
    std::function<void(const std::string&)> say_;
    bool v6_ = false;
    unsigned interface_ = 0;  // index of the interface holding address_
    int fd_ = -1;
    int wake_[2] = {-1, -1};
    std::thread thread_;
};

}  // namespace lpsdk_sim
