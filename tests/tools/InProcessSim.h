// An in-process simulator on a loopback address of the test's own (port 9100,
// the port the network port-info text implies) with the library connected to
// it, and the label jobs it received.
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

class InProcessSim {
  public:
    // `host` picks the last byte of the test's loopback address.
    InProcessSim(const char* language, int sdkLanguage, int host)
        : ip_(FakeNetPrinter::loopback(host)),
          server_(lpsdk_sim::makeLanguageSim(language), options(ip_)),
          sdkLanguage_(sdkLanguage) {
        server_.onJob([this](const lpsdk_sim::Job& job) {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(job);
            arrived_.notify_all();
        });
        server_.start();
    }
    ~InProcessSim() {
        if (handle) DisconnectPrinter(handle);
        server_.stop();
    }

    // Connects the library; a test asserts on the result.
    int connect() { return ConnectPrinter(LPSDK_PORT_NET, ip_.c_str(), sdkLanguage_, &handle); }

    // Runs f(State&) under the simulator's lock.
    template <class F>
    auto state(F&& f) {
        return server_.locked([&](lpsdk_sim::State& s, lpsdk_sim::Faults&) { return f(s); });
    }
    lpsdk_sim::Server& server() { return server_; }

    // Waits (generously) until `count` jobs have arrived; their streams.
    std::vector<lpsdk_sim::Job> jobs(size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        arrived_.wait_for(lock, std::chrono::seconds(10), [&] { return jobs_.size() >= count; });
        return jobs_;
    }

    // Raw command bytes through the library's own port write.
    int write(const std::string& bytes) {
        int length = static_cast<int>(bytes.size());
        return WritePort(handle, bytes.data(), &length);
    }

    // The library's answers; a failing call is a test failure.
    PrinterStatus status() {
        PrinterStatus record{};
        record.size = sizeof record;
        EXPECT_EQ(GetPrinterStatus(handle, &record), 0);
        return record;
    }
    std::string info(int id) {
        char text[LPSDK_PRINTER_INFO_MAX] = {};
        EXPECT_EQ(GetPrinterInfo(handle, id, text), 0) << id;
        return text;
    }
    // A stored-name list ("A@B@") of GetImageFileNameList and its kin.
    std::string names(int (*list)(void*, char*, int*, int*)) {
        char text[1024] = {};
        int length = sizeof text, count = 0;
        EXPECT_EQ(list(handle, text, &length, &count), 0);
        return text;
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
    std::condition_variable arrived_;
    std::vector<lpsdk_sim::Job> jobs_;
};

}  // namespace lpsdk_test
