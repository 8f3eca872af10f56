// The lpsdk tool end to end against the lpsdk-sim simulator over loopback,
// each iteration one run of the tool as a user starts it:
//  - print of a command file of 100 labels (target: 5 000 labels per second
//    or more, counter labels_per_s);
//  - status (target: the status exchange itself, BM_StatusExchange, plus at
//    most 20 ms).
// The simulator speaks VEXZ, the tool's default language.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "LabelPrinterSDK.h"
#include "simulator.h"

namespace {

const char* const kLanguage = "vexz";

using lpsdk_bench::spawn;

int runTool(const std::vector<std::string>& args) {
    std::vector<std::string> all = {LPSDK_BENCH_TOOL};
    all.insert(all.end(), args.begin(), args.end());
    pid_t pid = spawn(all, nullptr);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One simulator for the whole program, on an address of this process's own.
struct Simulator {
    lpsdk_bench::SimulatorProcess process{kLanguage, 200};
    const std::string& address = process.address;
    std::string commandFile;
    std::string failure = process.failure;

    Simulator() {
        if (!failure.empty()) return;
        // The label the tool composes, written through the file trace,
        // repeated 100 times.
        std::string one = "lpsdk-bench-label.prn";
        if (runTool({"test-label", "--language", kLanguage, "--port-type", "file", one}) != 0) {
            failure = "cannot compose the label";
            return;
        }
        std::ifstream in(one, std::ios::binary);
        std::string label((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        commandFile = "lpsdk-bench-100.prn";
        std::ofstream file(commandFile, std::ios::binary);
        for (int i = 0; i < 100; ++i) file << label;
    }
};

Simulator& simulator() {
    static Simulator sim;
    return sim;
}

void BM_PrintHundredLabels(benchmark::State& state) {
    Simulator& sim = simulator();
    if (!sim.failure.empty()) return state.SkipWithError(sim.failure.c_str());
    int failures = 0;
    for (auto _ : state)
        failures += runTool({"print", "--language", kLanguage, sim.address, sim.commandFile}) != 0;
    if (failures) state.SkipWithError("lpsdk print failed");
    state.counters["labels_per_s"] = benchmark::Counter(
        100.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrintHundredLabels)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Status(benchmark::State& state) {
    Simulator& sim = simulator();
    if (!sim.failure.empty()) return state.SkipWithError(sim.failure.c_str());
    int failures = 0;
    for (auto _ : state) failures += runTool({"status", "--language", kLanguage, sim.address}) != 0;
    if (failures) state.SkipWithError("lpsdk status failed");
}
BENCHMARK(BM_Status)->UseRealTime()->Unit(benchmark::kMillisecond);

// The protocol's own share: one status exchange on an open connection.
void BM_StatusExchange(benchmark::State& state) {
    Simulator& sim = simulator();
    if (!sim.failure.empty()) return state.SkipWithError(sim.failure.c_str());
    void* h = nullptr;
    if (ConnectPrinter(LPSDK_PORT_NET, sim.address.c_str(), LANGUAGE_VEXZ, &h) != LPSDK_OK)
        return state.SkipWithError("ConnectPrinter failed");
    int failures = 0;
    for (auto _ : state) {
        PrinterStatus status{};
        status.size = sizeof status;
        failures += GetPrinterStatus(h, &status) != LPSDK_OK;
    }
    DisconnectPrinter(h);
    if (failures) state.SkipWithError("GetPrinterStatus failed");
}
BENCHMARK(BM_StatusExchange)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
