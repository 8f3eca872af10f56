// The lpsdk tool end to end against the lpsdk-sim simulator over loopback,
// each iteration one run of the tool as a user starts it:
//  - print of a command file of 100 labels (target: 5 000 labels per second
//    or more, counter labels_per_s);
//  - status (target: the status exchange itself, BM_StatusExchange, plus at
//    most 20 ms).
// The simulator speaks VEXZ, the tool's default language.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LabelPrinterSDK.h"

extern char** environ;

namespace {

const char* const kLanguage = "vexz";

std::vector<std::string> emulator() {
    std::vector<std::string> words;
    std::istringstream in(LPSDK_BENCH_EMULATOR);
    for (std::string w; std::getline(in, w, ';');)
        if (!w.empty()) words.push_back(w);
    return words;
}

// Starts a program of the build (through the emulator of a cross build);
// its standard output on *out when out is given, else discarded.
pid_t spawn(const std::vector<std::string>& args, int* out) {
    std::vector<std::string> all = emulator();
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeFds[2] = {-1, -1};
    if (out != nullptr && pipe(pipeFds) == 0) {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (out != nullptr) {
        close(pipeFds[1]);
        *out = pipeFds[0];
    }
    return pid;
}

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
    std::string address;
    std::string commandFile;
    pid_t pid = -1;
    std::string failure;

    Simulator() {
        unsigned p = static_cast<unsigned>(getpid());
        address =
            "127." + std::to_string((p >> 8) & 0xff) + "." + std::to_string(p & 0xff) + ".200";
        int out = -1;
        pid = spawn(
            {LPSDK_BENCH_SIM, "--language", kLanguage, "--address", address, "--port", "9100"},
            &out);
        std::string first;
        pollfd wait{out, POLLIN, 0};
        char c;
        while (poll(&wait, 1, 20000) == 1 && read(out, &c, 1) == 1 && c != '\n') first += c;
        if (first.find("listening on") == std::string::npos) {
            failure = "the simulator did not start: " + first;
            return;
        }
        drain(out);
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
    ~Simulator() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }

    // Keeps reading the simulator's log in a child of our own, so that its
    // job lines never fill the pipe.
    static void drain(int fd) {
        if (fork() == 0) {
            char buffer[4096];
            while (read(fd, buffer, sizeof buffer) > 0) {
            }
            _exit(0);
        }
        close(fd);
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
