// lpsdk-sim: a label printer on loopback (or a pseudo-terminal) for
// developing and testing without a printer.
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "ControlLines.h"
#include "DiscoveryResponder.h"
#include "LabelPrinterSDK.h"
#include "PreviewResolutions.h"
#include "Render.h"
#include "Server.h"
#include "ToolLanguages.h"

namespace {

// After "usage: lpsdk-sim --language " and the language names.
const char kUsage[] =
    " [--address 127.0.0.1]\n"
    "                 [--port 9100 (0: any free port)] [--serial] [--allow-remote]\n"
    "                 [--out DIR] [--dpi {dpi list}] [--name NAME] [--paper-out] [--head-open]\n"
    "                 [--delay MS] [--split N] [--no-reply] [--drop-mid-reply] [--long-reply]\n"
    "       lpsdk-sim --help | --version\n"
    "control commands on standard input, one per line: paper-out on|off, head-open on|off,\n"
    "delay MS, split N, no-reply, drop-mid-reply, long-reply, state, quit\n";

// The names are joined with "|" so the result reads as one choice list. kUsage begins with a space
// and carries on the same line, so main joins the two without a separator.
std::string usageStart() {
    return "usage: lpsdk-sim --language " + lpsdk_tools::toolLanguageNames("|");
}

// Held by say() for one whole line; the lock is needed because the main thread, the serving thread
// and the drawing worker all print through it.
std::mutex gOutput;

// Text and newline go out under one lock, so lines from different threads never mix. fwrite takes
// the length, so a zero byte in the text does not cut it short, and the flush lets a program
// reading through a pipe see each line at once.
void say(const std::string& text) {
    std::lock_guard<std::mutex> guard(gOutput);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Returns 2 so that callers can pass it straight on as the exit code; failures after the command
// line was accepted exit with 1 instead.
int usageError(const std::string& message) {
    std::fprintf(stderr, "lpsdk-sim: %s (lpsdk-sim --help shows the options)\n", message.c_str());
    return 2;
}

// What the command line sets, with defaults for options not given. main hands `server` to the
// Server constructor and copies the paper, head, name, dpi and fault values into the simulator
// before it starts.
struct Options {
    std::string language;
    lpsdk_sim::ServerOptions server;
    std::string out;
    std::string name;  // empty: the language's own printer name
    int dpi = lpsdk_tools::kDefaultResolution;
    bool paperOut = false;
    bool headOpen = false;
    lpsdk_sim::Faults faults;
};

// A whole decimal number in [min, max].
bool number(const std::string& text, long min, long max, int& value) {
    // Nine digits at most keeps std::stol from overflowing and the result within int. Digits only
    // means no sign or blank passes, and leading zeros count, so "0000009100" is refused. On
    // failure `value` is left as it was.
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    long v = std::stol(text);
    if (v < min || v > max) return false;
    value = static_cast<int>(v);
    return true;
}

// Parses the command line; returns 0, or the exit code of a usage error.
int parse(int argc, char** argv, Options& o, bool& help, bool& version) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        std::size_t eq = arg.find('=');
        // Splits "--port=9100" at the first "=", so a value may hold more of them: "--name=a=b"
        // gives "a=b". Arguments without the two dashes stay whole.
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        // Without an inline value the next argument is consumed whatever it looks like: "--name
        // --serial" names the printer "--serial". Advancing i keeps the loop from reading it again
        // as an option.
        auto takesValue = [&](std::string& into) {
            if (inlineValue) {
                into = value;
                return true;
            }
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        // A switch takes no value, so "--serial=1" returns false and ends as a usage error.
        auto flag = [&](bool& into) {
            into = true;
            return !inlineValue;
        };
        bool ok = true;
        std::string text;
        // Returns at once, so later arguments go unchecked and --language is not needed; a mistake
        // before it is still reported first.
        if (arg == "--help" || arg == "-h") {
            help = true;
            return 0;
        } else if (arg == "--version") {
            version = true;
            return 0;
        } else if (arg == "--language") {
            ok = takesValue(o.language);
        } else if (arg == "--address") {
            ok = takesValue(o.server.address);
        } else if (arg == "--port") {
            ok = takesValue(text) && number(text, 0, 65535, o.server.port);
        } else if (arg == "--name") {
            // An empty name is refused because empty stands for "not given" in Options.
            ok = takesValue(o.name) && !o.name.empty() && o.name.size() <= 64;
        } else if (arg == "--out") {
            ok = takesValue(o.out) && !o.out.empty();
        } else if (arg == "--dpi") {
            // The range only bounds the parse; isPreviewResolution decides which values are
            // accepted.
            ok = takesValue(text) && number(text, 1, 1 << 16, o.dpi) &&
                 lpsdk_tools::isPreviewResolution(o.dpi);
        } else if (arg == "--delay") {
            ok = takesValue(text) && number(text, 0, 600000, o.faults.delayMs);
        } else if (arg == "--split") {
            ok = takesValue(text) && number(text, 0, 1 << 20, o.faults.split);
        } else if (arg == "--serial") {
            ok = flag(o.server.serial);
        } else if (arg == "--allow-remote") {
            ok = flag(o.server.allowRemote);
        } else if (arg == "--paper-out") {
            ok = flag(o.paperOut);
        } else if (arg == "--head-open") {
            ok = flag(o.headOpen);
        } else if (arg == "--no-reply") {
            ok = flag(o.faults.noReply);
        } else if (arg == "--drop-mid-reply") {
            ok = flag(o.faults.dropMidReply);
        } else if (arg == "--long-reply") {
            ok = flag(o.faults.longReply);
        } else {
            return usageError("unknown option: " + std::string(argv[i]));
        }
        if (!ok) return usageError("bad or missing value for " + arg);
    }
    // Checked after the loop so that the option may stand anywhere; "--language=" with nothing
    // after it ends here too.
    if (o.language.empty()) return usageError("--language is required");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    bool help = false, version = false;
    if (int code = parse(argc, argv, o, help, version)) return code;
    if (help || version) {
        if (help) {
            std::fputs(lpsdk_tools::withResolutions(usageStart() + kUsage).c_str(), stdout);
        } else {
            char library[16] = {0};
            GetSDKVersion(library);
            std::printf("lpsdk-sim %s (LabelPrinterSDK %s)\n", LPSDK_SIM_VERSION, library);
        }
        // A text that did not reach standard output is a failure.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "lpsdk-sim: cannot write to standard output: %s\n",
                         std::strerror(errno));
            return 1;
        }
        return 0;
    }
    // Made before the output directory, so an unknown language leaves no directory behind.
    std::unique_ptr<lpsdk_sim::LanguageSim> sim = lpsdk_sim::makeLanguageSim(o.language);
    if (!sim) return usageError("unknown language: " + o.language);
    if (!o.out.empty()) {
        std::error_code ec;
        // With an error code this does not throw, and a directory that already exists is no error.
        std::filesystem::create_directories(o.out, ec);
        if (ec) {
            std::fprintf(stderr, "lpsdk-sim: cannot create %s: %s\n", o.out.c_str(),
                         ec.message().c_str());
            return 1;
        }
    }

    // SIGINT and SIGTERM end the simulator through the loop below; a client
    // that goes away mid-write must not end it.
    ::signal(SIGPIPE, SIG_IGN);
    // Both signals are blocked before any thread starts, because new threads inherit the mask. A
    // thread with them unblocked could take the signal with its default action and end the process
    // before server.stop(). signalfd also needs them blocked to receive them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    int signalFd = ::signalfd(-1, &signals, SFD_CLOEXEC);

    lpsdk_sim::Server server(std::move(sim), o.server);
    // Done before start(), so the first client already meets these states and faults.
    server.locked([&](lpsdk_sim::State& s, lpsdk_sim::Faults& f) {
        s.paperOut = o.paperOut;
        s.headOpen = o.headOpen;
        s.setSetting("dpi", std::to_string(o.dpi));  // the resolution the printer reports
        if (!o.name.empty()) s.name = o.name;        // any bytes, as a printer may hold
        f = o.faults;
        return 0;
    });
    const std::string out = o.out;
    const int dpi = o.dpi;
    server.onLine(say);
    // Runs on the worker thread and holds `out` and `dpi` by reference, so both must stay alive
    // while jobs are drawn.
    server.onJob([&](const lpsdk_sim::Job& job) { say(lpsdk_sim::renderJob(job, out, dpi)); });
    try {
        server.start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lpsdk-sim: %s\n", e.what());
        return 1;
    }
    // With --port 0 the endpoint printed here shows which port was chosen.
    say(std::string("lpsdk-sim ") + server.languageName() + " listening on " + server.endpoint());
    // On a network address (never loopback, which no probe reaches) it answers
    // the discovery probe as a network printer does.
    lpsdk_sim::DiscoveryResponder discovery(o.server.address, say);
    if (!o.server.serial && !lpsdk_sim::isLoopbackAddress(o.server.address)) {
        std::string why;
        // A failure here is only logged; printing works without discovery.
        if (discovery.start(&why))
            say("answering discovery probes on UDP port 3000");
        else
            say("not answering discovery probes: " + why);
    }

    // Control commands until quit, a signal, or (with standard input closed)
    // a signal alone.
    lpsdk_sim::ControlLines control;
    bool input = true;
    bool quit = false;
    // Runs a batch of lines in order and drops those after a quit.
    auto run = [&](const std::vector<lpsdk_sim::ControlLines::Line>& lines) {
        for (const auto& command : lines) {
            if (quit) return;
            if (command.tooLong) {
                say("error command line too long (more than " +
                    std::to_string(lpsdk_sim::ControlLines::kMaxLine) + " bytes): ignored");
                continue;
            }
            if (command.text.find_first_not_of(" \t") == std::string::npos) continue;
            std::string answer = server.control(command.text);
            say(answer);
            // Only this exact answer ends the loop, so the text that control() returns for quit
            // must stay the same.
            quit = answer == "ok quit";
        }
    };
    while (!quit) {
        // poll skips a negative descriptor. Once standard input has ended, leaving it at 0 would
        // make poll return immediately again and again.
        pollfd p[2] = {{signalFd, POLLIN, 0}, {input ? 0 : -1, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) continue;
        // Checked first, so a signal wins over commands waiting to be read.
        if (p[0].revents & POLLIN) break;
        // A closed pipe may report only a hang-up, without POLLIN; the read below then returns 0
        // and ends the input.
        if (!(p[1].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buffer[4096];
        ssize_t n = ::read(0, buffer, sizeof(buffer));
        if (n <= 0) {
            input = false;
            // Whatever finish() still returns is run too, so a quit among it ends the simulator;
            // otherwise only a signal does.
            run(control.finish());
            continue;
        }
        run(control.feed(buffer, static_cast<std::size_t>(n)));
    }
    // Reached by quit and by signal alike.
    server.stop();
    return 0;
}
