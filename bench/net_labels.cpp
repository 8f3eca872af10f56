// 10-element labels over loopback TCP to lpsdk-sim, one simulator per
// language: composed and printed through the C interface, against a raw
// client that sends the same bytes, in the library's sends (one per call; the
// floor) and as one send per label. Items are labels. Where the language asks
// a question before it prints (VEXC's media question) the raw client asks it
// too and waits for the answer byte, so both sides make the same exchange.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LabelPrinterSDK.h"
#include "log/Logger.h"
#include "simulator.h"
#include "support/TestDevice.h"
#include "ten_element_label.h"

namespace {

struct Language {
    const char* name;
    PrinterLanguage number;
    int host;  // last part of the simulator's loopback address
};

const Language kLanguages[] = {
    {"vexz", LANGUAGE_VEXZ, 210}, {"vexe", LANGUAGE_VEXE, 211}, {"vexc", LANGUAGE_VEXC, 212},
    {"vext", LANGUAGE_VEXT, 213}, {"vexa", LANGUAGE_VEXA, 214},
};

// VEXC's media question, asked before each label.
const std::string kVexcQuestion = "\x1B\x6A\x12";

lpsdk_bench::SimulatorProcess& simulator(const Language& language) {
    static std::map<int, std::unique_ptr<lpsdk_bench::SimulatorProcess>> running;
    auto& slot = running[language.number];
    if (!slot) slot.reset(new lpsdk_bench::SimulatorProcess(language.name, language.host));
    return *slot;
}

// The library's sends of one label, in order, as a connection records them
// (VEXC's question is answered with continuous media).
std::vector<std::string> labelSends(const Language& language) {
    lpsdk_test::TestDevice device(language.number, LPSDK_PORT_NET);
    device.connection().respondWith([](const std::string& written) {
        return written == kVexcQuestion ? std::string(1, '\0') : std::string();
    });
    composeTenElementLabel(device.hDev());
    return device.connection().sends();
}

void BM_LabelsThroughTheCInterface(benchmark::State& state, const Language& language) {
    ORLN::log::uninstall();
    lpsdk_bench::SimulatorProcess& sim = simulator(language);
    if (!sim.failure.empty()) return state.SkipWithError(sim.failure.c_str());
    void* h = nullptr;
    if (ConnectPrinter(LPSDK_PORT_NET, sim.address.c_str(), language.number, &h) != 0)
        return state.SkipWithError("ConnectPrinter failed");
    const int labels = static_cast<int>(state.range(0));
    for (auto _ : state)
        for (int i = 0; i < labels; ++i) composeTenElementLabel(h);
    // One last exchange: every label has reached the simulator.
    PrinterStatus status{};
    status.size = sizeof status;
    GetPrinterStatus(h, &status);
    DisconnectPrinter(h);
    state.SetItemsProcessed(state.iterations() * labels);
}

// VEXA's gap before a new label, kept from the last send: a sleep to shortly
// before the end and the rest waited on the clock, as the library waits.
constexpr long long kVexaGapNs = 50 * 1000000ll;

long long nanoseconds(const timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1000000000ll + t.tv_nsec;
}

void waitGapAfter(const timespec& lastSend) {
    const long long deadline = nanoseconds(lastSend) + kVexaGapNs;
    const long long wake = deadline - 200000;
    timespec at{static_cast<time_t>(wake / 1000000000ll), static_cast<long>(wake % 1000000000ll)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
    timespec now{};
    do clock_gettime(CLOCK_MONOTONIC, &now);
    while (nanoseconds(now) < deadline);
}

// range(1) 1: the library's sends (the floor: the same bytes in the same
// sends, without the library); 0: the whole label in one send. range(2) 1:
// VEXA's gap before each label but the first, kept as the library keeps it.
void BM_LabelsRawSend(benchmark::State& state, const Language& language) {
    lpsdk_bench::SimulatorProcess& sim = simulator(language);
    if (!sim.failure.empty()) return state.SkipWithError(sim.failure.c_str());
    std::vector<std::string> sends = labelSends(language);
    if (sends.empty()) return state.SkipWithError("cannot compose the label");
    std::string label;
    for (const std::string& piece : sends)
        if (piece != kVexcQuestion) label += piece;
    if (state.range(1) == 0) {
        // VEXC still asks its question before the label.
        bool asks = sends.front() == kVexcQuestion;
        sends = {label};
        if (asks) sends.insert(sends.begin(), kVexcQuestion);
    }
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(9100);
    inet_pton(AF_INET, sim.address.c_str(), &address.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return state.SkipWithError("connect failed");
    }
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const int labels = static_cast<int>(state.range(0));
    const bool keepsGap = state.range(2) != 0;
    bool failed = false;
    for (auto _ : state) {
        timespec lastSend{};
        for (int i = 0; i < labels && !failed; ++i) {
            if (keepsGap && i > 0) waitGapAfter(lastSend);
            for (const std::string& piece : sends) {
                for (size_t sent = 0; sent < piece.size() && !failed;) {
                    ssize_t n = send(fd, piece.data() + sent, piece.size() - sent, MSG_NOSIGNAL);
                    failed = n <= 0;
                    if (n > 0) sent += static_cast<size_t>(n);
                }
                if (keepsGap) clock_gettime(CLOCK_MONOTONIC, &lastSend);
                char answer = 0;
                if (piece == kVexcQuestion && !failed) failed = recv(fd, &answer, 1, 0) != 1;
            }
        }
    }
    close(fd);
    if (failed) state.SkipWithError("send failed");
    state.SetItemsProcessed(state.iterations() * labels);
}

// 1000 labels each run; the languages that still wait between exchanges or
// before a label also run 20, for a figure in reasonable time.
void registerAll() {
    for (const Language& language : kLanguages) {
        for (auto body : {&BM_LabelsThroughTheCInterface, &BM_LabelsRawSend}) {
            std::string name =
                std::string(body == &BM_LabelsRawSend ? "BM_LabelsRawSend/"
                                                      : "BM_LabelsThroughTheCInterface/") +
                language.name;
            auto* b = benchmark::RegisterBenchmark(name.c_str(), body, language);
            if (body == &BM_LabelsRawSend) {
                b->Args({20, 1, 0})->Args({1000, 1, 0})->Args({1000, 0, 0});
                if (language.number == LANGUAGE_VEXA) b->Args({20, 1, 1});
            } else {
                b->Arg(20)->Arg(1000);
            }
            b->UseRealTime()->Unit(benchmark::kMillisecond);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
