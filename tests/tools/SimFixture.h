// The printer simulator in the test's own process, on a loopback address of
// the test's own (port 9100, which the library's network port-info always
// names), and a device handle of the library connected to it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "LabelPrinterSDK.h"
#include "Server.h"
#include "support/FakeNetPrinter.h"

namespace lpsdk_test {

class SimPrinter {
  public:
    // Simulator `language` on 127.X.Y.n; the handle connects in `sdkLanguage`.
    SimPrinter(const char* language, int sdkLanguage, int n)
        : ip_(FakeNetPrinter::loopback(n)),
          server_(lpsdk_sim::makeLanguageSim(language), options(ip_)),
          sdkLanguage_(sdkLanguage) {
        server_.onJob([this](const lpsdk_sim::Job& job) {
            std::lock_guard<std::mutex> guard(mutex_);
            jobs_.push_back(job);
            jobsChanged_.notify_all();
        });
        server_.start();
        connect();
    }
    ~SimPrinter() { disconnect(); }
    SimPrinter(const SimPrinter&) = delete;
    SimPrinter& operator=(const SimPrinter&) = delete;

    int connect() {
        disconnect();
        return ConnectPrinter(LPSDK_PORT_NET, ip_.c_str(), sdkLanguage_, &handle);
    }
    void disconnect() {
        if (handle) DisconnectPrinter(handle);
        handle = nullptr;
    }
    // Shorter time-outs, so the faults that end in a time-out end soon.
    int timeouts(unsigned readMs, unsigned writeMs = 3000) {
        TimeoutParams t{readMs, writeMs, 0, 0};
        return SetPortTimeout(handle, &t);
    }
    lpsdk_sim::Server& server() { return server_; }
    const std::string& ip() const { return ip_; }

    // Waits (generously) until the simulator has reported `count` jobs.
    std::vector<lpsdk_sim::Job> jobs(std::size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        jobsChanged_.wait_for(lock, std::chrono::seconds(10),
                              [&] { return jobs_.size() >= count; });
        return jobs_;
    }
    // Runs f(State&, Faults&) under the simulator's lock.
    template <class F>
    auto locked(F&& f) {
        return server_.locked(std::forward<F>(f));
    }

    void* handle = nullptr;

  private:
    static lpsdk_sim::ServerOptions options(const std::string& ip) {
        lpsdk_sim::ServerOptions o;
        o.address = ip;
        o.port = 9100;
        return o;
    }

    std::string ip_;
    lpsdk_sim::Server server_;
    int sdkLanguage_;
    std::mutex mutex_;
    std::condition_variable jobsChanged_;
    std::vector<lpsdk_sim::Job> jobs_;
};

}  // namespace lpsdk_test
