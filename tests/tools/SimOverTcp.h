// A simulator of one language serving on a loopback address of the test's
// own, with the library connected to it over TCP, and the label jobs it
// received.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "../support/FakeNetPrinter.h"
#include "LabelPrinterSDK.h"
#include "LanguageSim.h"
#include "Server.h"

namespace lpsdk_test {

class SimOverTcp : public ::testing::Test {
  protected:
    // The language by its command-line name and number, and the last byte of
    // the loopback address (FakeNetPrinter::loopback) the simulator listens on.
    SimOverTcp(const char* language, int number, int address)
        : address_(FakeNetPrinter::loopback(address)),
          number_(number),
          server(lpsdk_sim::makeLanguageSim(language), options(address_)) {}

    void SetUp() override {
        server.onJob([this](const lpsdk_sim::Job& job) {
            std::lock_guard<std::mutex> guard(jobsMutex_);
            jobs_.push_back(job);
            jobArrived_.notify_all();
        });
        server.start();
        ASSERT_EQ(ConnectPrinter(LPSDK_PORT_NET, address_.c_str(), number_, &h), 0);
    }
    void TearDown() override {
        if (h) DisconnectPrinter(h);
        server.stop();
    }

    // Runs f(State&) under the simulator's lock.
    template <class F>
    void withState(F f) {
        server.locked([&](lpsdk_sim::State& s, lpsdk_sim::Faults&) {
            f(s);
            return 0;
        });
    }
    long labelsPrinted() {
        return server.locked(
            [](lpsdk_sim::State& s, lpsdk_sim::Faults&) { return s.labelsPrinted; });
    }
    // The jobs received once `count` of them have arrived (fewer on time-out).
    std::vector<lpsdk_sim::Job> jobs(std::size_t count) {
        std::unique_lock<std::mutex> lock(jobsMutex_);
        jobArrived_.wait_for(lock, std::chrono::seconds(10), [&] { return jobs_.size() >= count; });
        return jobs_;
    }
    // A name-list query's text ("A@B@").
    std::string list(int (*query)(void*, char*, int*, int*)) {
        char names[1040] = {0};
        int length = sizeof names;
        int count = 0;
        EXPECT_EQ(query(h, names, &length, &count), 0);
        return names;
    }
    static void clearFaults(lpsdk_sim::State& s) {
        s.paperOut = s.headOpen = s.ribbonOut = s.paused = s.headTooHot = s.bufferFull = false;
    }

  private:
    static lpsdk_sim::ServerOptions options(const std::string& address) {
        lpsdk_sim::ServerOptions o;
        o.address = address;
        return o;
    }
    std::string address_;
    int number_;
    std::mutex jobsMutex_;
    std::condition_variable jobArrived_;
    std::vector<lpsdk_sim::Job> jobs_;

  protected:
    lpsdk_sim::Server server;
    void* h = nullptr;
};

}  // namespace lpsdk_test
