// One device handle of each language shared by eight threads over TCP: every
// status poll gets its own answer, and the handle's time-outs are what the
// caller set, however the polls overlap. SetPortTimeout may run while
// exchanges are under way. (The concurrency tests also run under
// ThreadSanitizer: scripts/test, build-tsan.)
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "LabelPrinterSDK.h"
#include "support/FakeNetPrinter.h"
#include "support/VexzOverTcp.h"

namespace {

using lpsdk_test::FakeNetPrinter;
using lpsdk_test::Reply;

struct Flags {
    int paperOut, paused, headOpen;
};

struct LanguageCase {
    const char* name;
    int language;
    // Request and reply pairs that together make one status: paper out,
    // paused and head open where the language reports them.
    std::vector<std::pair<std::string, std::string>> answers;
    Flags flags;
};

const std::vector<LanguageCase>& languages() {
    static const std::vector<LanguageCase> cases = {
        {"VEXZ",
         LANGUAGE_VEXZ,
         {{"~HS\r\n",
           lpsdk_test::hostStatus("030,1,1,0,0,0,0,0,0,0,0,0", "0,0,1,0,0,0,0,0,00000000,0,0")}},
         {1, 1, 1}},
        {"VEXA", LANGUAGE_VEXA, {{"\x01H\r\n", std::string("\x44\x08\r\n", 4)}}, {1, 1, 1}},
        {"VEXE", LANGUAGE_VEXE, {{"^ee\r\n", "11\r\n"}}, {0, 0, 1}},
        {"VEXT", LANGUAGE_VEXT, {{"\x1b!S\r\n", "\x02`@@`\x03"}}, {0, 1, 1}},
        // Two questions with different answers: a reply taken by the wrong
        // question shows in the flags.
        {"VEXC",
         LANGUAGE_VEXC,
         {{"\x10\x04\x02", "\x24"}, {"\x10\x04\x03", std::string(1, '\0')}},
         {1, 0, 1}},
    };
    return cases;
}

class SharedHandle : public ::testing::TestWithParam<size_t> {
  protected:
    const LanguageCase& c() const { return languages()[GetParam()]; }
};

TEST_P(SharedHandle, EightThreadsPollingStatusEachGetTheirOwnAnswerAndTheTimeoutsStay) {
    FakeNetPrinter printer(FakeNetPrinter::loopback(40 + static_cast<int>(GetParam())));
    for (const auto& a : c().answers) printer.answer(a.first, Reply().send(a.second));
    void* h = nullptr;
    ASSERT_EQ(ConnectPrinter(LPSDK_PORT_NET, printer.ip().c_str(), c().language, &h), 0);
    TimeoutParams set{1600, 3000, 0, 0};
    ASSERT_EQ(SetPortTimeout(h, &set), 0);

    std::atomic<int> failed{0};
    std::atomic<int> wrong{0};
    auto poller = [&] {
        for (int i = 0; i < 40; ++i) {
            PrinterStatus s{};
            s.size = sizeof s;
            if (GetPrinterStatus(h, &s) != 0)
                ++failed;
            else if (s.is_paper_out != c().flags.paperOut || s.is_paused != c().flags.paused ||
                     s.is_head_opened != c().flags.headOpen)
                ++wrong;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) threads.emplace_back(poller);
    for (auto& t : threads) t.join();

    EXPECT_EQ(failed.load(), 0) << c().name;
    EXPECT_EQ(wrong.load(), 0) << c().name;
    TimeoutParams got{};
    ASSERT_EQ(GetPortTimeout(h, &got), 0);
    EXPECT_EQ(got.read_timeout, set.read_timeout) << c().name;
    EXPECT_EQ(got.write_timeout, set.write_timeout) << c().name;
    DisconnectPrinter(h);
}

TEST_P(SharedHandle, SetPortTimeoutWhileExchangesRun) {
    FakeNetPrinter printer(FakeNetPrinter::loopback(50 + static_cast<int>(GetParam())));
    for (const auto& a : c().answers) printer.answer(a.first, Reply().send(a.second));
    void* h = nullptr;
    ASSERT_EQ(ConnectPrinter(LPSDK_PORT_NET, printer.ip().c_str(), c().language, &h), 0);

    std::atomic<bool> done{false};
    std::atomic<int> failed{0};
    std::thread setter([&] {
        for (unsigned i = 0; !done.load(); ++i) {
            TimeoutParams t{1500 + i % 500, 3000, i % 2, 0};
            if (SetPortTimeout(h, &t) != 0) ++failed;
            std::this_thread::yield();
        }
    });
    std::vector<std::thread> pollers;
    for (int t = 0; t < 3; ++t)
        pollers.emplace_back([&] {
            for (int i = 0; i < 30; ++i) {
                PrinterStatus s{};
                s.size = sizeof s;
                if (GetPrinterStatus(h, &s) != 0) ++failed;
            }
        });
    for (auto& t : pollers) t.join();
    done = true;
    setter.join();
    EXPECT_EQ(failed.load(), 0) << c().name;
    DisconnectPrinter(h);
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, SharedHandle, ::testing::Range<size_t>(0, 5),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(languages()[info.param].name);
                         });

}  // namespace
