// Starting the build's programs from a benchmark (through the emulator of a
// cross build) and the lpsdk-sim simulator on a loopback address of this
// process's own. Needs LPSDK_BENCH_SIM and LPSDK_BENCH_EMULATOR.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace lpsdk_bench {

inline std::vector<std::string> emulator() {
    std::vector<std::string> words;
    std::istringstream in(LPSDK_BENCH_EMULATOR);
    for (std::string w; std::getline(in, w, ';');)
        if (!w.empty()) words.push_back(w);
    return words;
}

// Starts a program of the build; its standard output on *out when out is
// given, else discarded.
inline pid_t spawn(const std::vector<std::string>& args, int* out) {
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

// lpsdk-sim in `language` on 127.x.y.`host` port 9100 (x.y from this
// process's id); `failure` says why it did not start. Stopped on destruction.
struct SimulatorProcess {
    std::string address;
    pid_t pid = -1;
    std::string failure;

    SimulatorProcess(const std::string& language, int host) {
        unsigned p = static_cast<unsigned>(getpid());
        address = "127." + std::to_string((p >> 8) & 0xff) + "." + std::to_string(p & 0xff) + "." +
                  std::to_string(host);
        int out = -1;
        pid =
            spawn({LPSDK_BENCH_SIM, "--language", language, "--address", address, "--port", "9100"},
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
    }
    ~SimulatorProcess() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

  private:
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

}  // namespace lpsdk_bench
