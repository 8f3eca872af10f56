// Queries against the simulator in this process, on loopback: GetPrinterStatus
// in every language next to a raw exchange of the same bytes (a socket that
// sends the request and reads until the reply's bytes are in), measured in
// the same run; and GetPrintParams in VEXZ (twelve register reads).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "LabelPrinterSDK.h"
#include "Server.h"
#include "support/FakeNetPrinter.h"

namespace {

struct Language {
    const char* sim;
    int sdk;
    // The status questions one GetPrinterStatus sends, in order.
    std::vector<std::string> questions;
};

const Language kLanguages[] = {
    {"vexz", LANGUAGE_VEXZ, {"~HS\r\n"}},
    {"vexa", LANGUAGE_VEXA, {"\x01H\r\n"}},
    {"vexc", LANGUAGE_VEXC, {"\x10\x04\x02", "\x10\x04\x03"}},
    {"vexe", LANGUAGE_VEXE, {"^ee\r\n"}},
    {"vext", LANGUAGE_VEXT, {"\x1b!S\r\n"}},
};

// The simulator of one language on a loopback address of this process.
struct Sim {
    explicit Sim(const Language& l, int n)
        : ip(lpsdk_test::FakeNetPrinter::loopback(n)),
          server(lpsdk_sim::makeLanguageSim(l.sim), options(ip)) {
        server.start();
    }
    static lpsdk_sim::ServerOptions options(const std::string& ip) {
        lpsdk_sim::ServerOptions o;
        o.address = ip;
        o.port = 9100;
        return o;
    }
    std::string ip;
    lpsdk_sim::Server server;
};

// Everything that arrives on fd until it has been quiet for quietMs.
std::string readQuiet(int fd, int quietMs) {
    std::string got;
    char buffer[4096];
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, quietMs) > 0) {
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        got.append(buffer, static_cast<size_t>(n));
    }
    return got;
}

// Reads exactly `count` bytes; false when the line fails or closes first.
bool readCount(int fd, size_t count) {
    char buffer[4096];
    while (count > 0) {
        ssize_t n = recv(fd, buffer, std::min(count, sizeof buffer), 0);
        if (n <= 0) return false;
        count -= static_cast<size_t>(n);
    }
    return true;
}

void BM_GetPrinterStatus(benchmark::State& state) {
    const Language& l = kLanguages[state.range(0)];
    Sim sim(l, 60 + static_cast<int>(state.range(0)));
    void* h = nullptr;
    if (ConnectPrinter(LPSDK_PORT_NET, sim.ip.c_str(), l.sdk, &h) != 0) {
        state.SkipWithError("ConnectPrinter failed");
        return;
    }
    PrinterStatus status;
    for (auto _ : state) {
        std::memset(&status, 0, sizeof status);
        status.size = sizeof status;
        if (GetPrinterStatus(h, &status) != 0) {
            state.SkipWithError("GetPrinterStatus failed");
            break;
        }
    }
    DisconnectPrinter(h);
    state.SetLabel(l.sim);
}

// The floor: the same questions over a plain socket, each reply read by its
// byte count (learnt from a first exchange).
void BM_RawStatusExchange(benchmark::State& state) {
    const Language& l = kLanguages[state.range(0)];
    Sim sim(l, 70 + static_cast<int>(state.range(0)));
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = lpsdk_test::ipv4Address(sim.ip, 9100);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        state.SkipWithError("connect failed");
        close(fd);
        return;
    }
    std::vector<size_t> lengths;
    for (const std::string& q : l.questions) {
        send(fd, q.data(), q.size(), MSG_NOSIGNAL);
        lengths.push_back(readQuiet(fd, 300).size());
    }
    for (auto _ : state) {
        for (size_t i = 0; i < l.questions.size(); ++i) {
            const std::string& q = l.questions[i];
            if (send(fd, q.data(), q.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(q.size()) ||
                !readCount(fd, lengths[i])) {
                state.SkipWithError("raw exchange failed");
                break;
            }
        }
    }
    close(fd);
    state.SetLabel(l.sim);
}

void BM_GetPrintParamsVEXZ(benchmark::State& state) {
    Sim sim(kLanguages[0], 80);
    void* h = nullptr;
    if (ConnectPrinter(LPSDK_PORT_NET, sim.ip.c_str(), LANGUAGE_VEXZ, &h) != 0) {
        state.SkipWithError("ConnectPrinter failed");
        return;
    }
    for (auto _ : state) {
        PrintParams params{};
        if (GetPrintParams(h, &params) != 0) {
            state.SkipWithError("GetPrintParams failed");
            break;
        }
    }
    DisconnectPrinter(h);
}

}  // namespace

BENCHMARK(BM_GetPrinterStatus)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawStatusExchange)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetPrintParamsVEXZ)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
