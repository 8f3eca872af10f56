// A gtest fixture around SimPrinter (the simulator in process, the library
// connected to it) with the helpers the answerer tests share.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimFixture.h"

namespace lpsdk_test {

class SimOverTcp : public ::testing::Test {
  protected:
    // The language by its command-line name and number, and the last byte of
    // the loopback address (FakeNetPrinter::loopback) the simulator listens on.
    SimOverTcp(const char* language, int number, int address)
        : sim(language, number, address), h(sim.handle) {}

    void SetUp() override { ASSERT_NE(h, nullptr) << "the library did not connect"; }

    // Runs f(State&) under the simulator's lock.
    template <class F>
    void withState(F f) {
        sim.locked([&](lpsdk_sim::State& s, lpsdk_sim::Faults&) {
            f(s);
            return 0;
        });
    }
    long labelsPrinted() {
        return sim.locked([](lpsdk_sim::State& s, lpsdk_sim::Faults&) { return s.labelsPrinted; });
    }
    std::vector<lpsdk_sim::Job> jobs(std::size_t count) { return sim.jobs(count); }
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

    SimPrinter sim;
    void* h;
};

}  // namespace lpsdk_test
