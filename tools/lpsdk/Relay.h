// The library reaches network printers on TCP port 9100 only. For a printer
// on another port the tool connects there itself and hands the library a
// relay: a listener on port 9100 of a loopback address of its own, which
// takes the library's one connection and forwards the bytes both ways until
// either side closes.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace lpsdk_tool {

class Relay {
  public:
    Relay() = default;
    ~Relay();
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    // Connects to ip:port within timeoutMs and opens the listener; false with
    // the reason in *why.
    bool start(const std::string& ip, int port, long timeoutMs, std::string* why);
    // The loopback address the library is to connect to (port 9100).
    const std::string& localIp() const { return localIp_; }

  private:
    bool listenOnLoopback(std::string* why);
    void pump();

    int upstream_ = -1;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::string localIp_;
    std::thread thread_;
};

}  // namespace lpsdk_tool
