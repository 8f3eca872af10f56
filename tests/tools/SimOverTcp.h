// A gtest fixture around SimPrinter (the simulator in process, the library
// connected to it) with the helpers the answerer tests share.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LabelPrinterSDK.h"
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

    // A state flag (none: a printer without faults) and the status field it
    // must set, while the printer is ready only without one.
    struct StatusFlagCase {
        const char* what;
        bool lpsdk_sim::State::*flag;
        int PrinterStatus::*field;
    };
    void expectStatusFlags(const std::vector<StatusFlagCase>& cases) {
        for (const StatusFlagCase& c : cases) {
            withState([&](lpsdk_sim::State& s) {
                clearFaults(s);
                if (c.flag) s.*c.flag = true;
            });
            PrinterStatus status{};
            status.size = sizeof status;
            ASSERT_EQ(GetPrinterStatus(h, &status), 0) << c.what;
            EXPECT_EQ(status.*c.field, 1) << c.what;
            EXPECT_EQ(status.is_ready_to_print, c.flag ? 0 : 1) << c.what;
        }
    }

    // The name, firmware and serial of the state are what GetPrinterInfo 1, 2
    // and 3 give.
    void expectIdentityFromState() {
        withState([](lpsdk_sim::State& s) {
            s.name = "DESK 7";
            s.firmware = "V4.2";
            s.serial = "SN-1234";
        });
        const struct {
            int id;
            const char* text;
        } cases[] = {{1, "DESK 7"}, {2, "V4.2"}, {3, "SN-1234"}};
        for (const auto& c : cases) {
            char text[260] = {0};
            ASSERT_EQ(GetPrinterInfo(h, c.id, text), 0) << c.id;
            EXPECT_STREQ(text, c.text) << c.id;
        }
    }

    SimPrinter sim;
    void* h;
};

}  // namespace lpsdk_test
