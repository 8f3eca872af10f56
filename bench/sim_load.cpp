// The lpsdk-sim simulator under load, started as a program (through the
// emulator of a cross build):
//  - its peak resident memory while a client streams 1 GiB of label elements
//    in each language, reconnecting whenever the simulator drops it (target:
//    bounded, whatever the client sends; counter peak_rss_MiB);
//  - the time of a status answer while a 200-label stream is being drawn,
//    against an idle simulator's (target: within 20 ms of it).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LabelPrinterSDK.h"
#include "support/FakeNetPrinter.h"

extern char** environ;

namespace {

// One language: its name, a label's opening and one element of it.
struct Language {
    const char* name;
    const char* open;
    const char* element;
};
const Language kLanguages[] = {
    {"vexz", "^XA", "^FO10,10^GB50,50,2^FS"},
    {"vexe", "N\r\n", "LO10,10,50,2\r\n"},
    {"vexc", "! 0 200 200 100 1\r\n", "LINE 0 0 10 10 1\r\n"},
    {"vext", "SIZE 50 mm,30 mm\r\n", "BAR 10,10,50,2\r\n"},
    {"vexa", "\x02L\r\n", "1X1100000100010b0050005000020002\r\n"},
};

// A simulator process on an address of this process's own, port 9100.
class SimProcess {
  public:
    SimProcess(const char* language, int address, const std::string& outDir = "")
        : address_(lpsdk_test::FakeNetPrinter::loopback(address)) {
        std::vector<std::string> args;
        std::istringstream emulator(LPSDK_BENCH_EMULATOR);
        for (std::string w; std::getline(emulator, w, ';');)
            if (!w.empty()) args.push_back(w);
        args.insert(args.end(), {LPSDK_BENCH_SIM, "--language", language, "--address", address_,
                                 "--port", "9100"});
        if (!outDir.empty()) args.insert(args.end(), {"--out", outDir});
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        std::string first;
        pollfd wait{out[0], POLLIN, 0};
        char c;
        while (poll(&wait, 1, 20000) == 1 && read(out[0], &c, 1) == 1 && c != '\n') first += c;
        ready_ = first.find("listening on") != std::string::npos;
        // Its log is read to the end, so that job lines never fill the pipe.
        logReader_ = std::thread([fd = out[0]] {
            char buffer[4096];
            while (read(fd, buffer, sizeof buffer) > 0) {
            }
            close(fd);
        });
    }
    ~SimProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (logReader_.joinable()) logReader_.join();
    }
    bool ready() const { return ready_; }
    const std::string& address() const { return address_; }

    // A client socket, or -1.
    int client() const {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = lpsdk_test::ipv4Address(address_, 9100);
        if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            close(fd);
            return -1;
        }
        return fd;
    }

    // The process's peak resident memory in MiB (VmHWM), or -1.
    double peakRssMiB() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
        return -1;
    }

  private:
    std::string address_;
    pid_t pid_ = -1;
    bool ready_ = false;
    std::thread logReader_;
};

// Sends all bytes; false once the peer has dropped the connection.
bool sendAll(int fd, const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        ssize_t n = send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n <= 0) return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

void BM_SimPeakRssWhileStreamingOneGiB(benchmark::State& state) {
    const Language& language = kLanguages[state.range(0)];
    state.SetLabel(language.name);
    constexpr std::size_t kTotal = 1ull << 30;
    for (auto _ : state) {
        SimProcess sim(language.name, 210 + static_cast<int>(state.range(0)));
        if (!sim.ready()) return state.SkipWithError("the simulator did not start");
        std::string chunk;
        while (chunk.size() < 256 * 1024) chunk += language.element;
        std::size_t sent = 0;
        long drops = 0;
        while (sent < kTotal) {
            int fd = sim.client();
            if (fd < 0) return state.SkipWithError("cannot connect to the simulator");
            bool open = sendAll(fd, language.open);
            while (open && sent < kTotal) {
                open = sendAll(fd, chunk);
                sent += chunk.size();
            }
            drops += open ? 0 : 1;
            close(fd);
        }
        // The last bytes are taken in before the peak is read.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        state.counters["peak_rss_MiB"] = sim.peakRssMiB();
        state.counters["sent_GiB"] = static_cast<double>(sent) / kTotal;
        state.counters["clients_dropped"] = static_cast<double>(drops);
    }
}
BENCHMARK(BM_SimPeakRssWhileStreamingOneGiB)
    ->DenseRange(0, 4)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// A label worth drawing: text, a Code 128 symbol and a QR symbol.
const char kLabel[] =
    "^XA^PW800^LL1200^FO50,50^A0N,40,40^FDShipping label^FS"
    "^FO50,150^BCN,100,Y,N,N^FD123456789012^FS^FO50,320^BQN,2,6^FDQA,hello world^FS^XZ\r\n";

// One status exchange on a fresh connection, timed alone; with `drawing`,
// each time right after a client sent 200 labels, which the simulator is
// then drawing.
void statusAnswer(benchmark::State& state, bool drawing, int address) {
    const std::string out =
        "lpsdk-bench-sim-" + std::to_string(getpid()) + "-" + std::to_string(address);
    std::filesystem::create_directories(out);
    {
        SimProcess sim("vexz", address, out);
        if (!sim.ready()) return state.SkipWithError("the simulator did not start");
        std::string labels;
        for (int i = 0; i < 200; ++i) labels += kLabel;
        int failures = 0;
        for (auto _ : state) {
            if (drawing) {
                int fd = sim.client();
                failures += fd < 0 || !sendAll(fd, labels);
                if (fd >= 0) close(fd);
            }
            void* h = nullptr;
            if (ConnectPrinter(LPSDK_PORT_NET, sim.address().c_str(), LANGUAGE_VEXZ, &h) != 0) {
                ++failures;
                continue;
            }
            PrinterStatus status{};
            status.size = sizeof status;
            auto start = std::chrono::steady_clock::now();
            failures += GetPrinterStatus(h, &status) != 0;
            auto end = std::chrono::steady_clock::now();
            state.SetIterationTime(std::chrono::duration<double>(end - start).count());
            DisconnectPrinter(h);
        }
        if (failures) state.SkipWithError("a status request or the label stream failed");
    }
    std::filesystem::remove_all(out);
}

void BM_SimStatusIdle(benchmark::State& state) {
    statusAnswer(state, false, 220);
}
BENCHMARK(BM_SimStatusIdle)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SimStatusWhile200LabelsAreDrawn(benchmark::State& state) {
    statusAnswer(state, true, 221);
}
BENCHMARK(BM_SimStatusWhile200LabelsAreDrawn)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
