// lpsdk: a CUPS backend that sends a job's printer commands through the SDK
// (its transports, time-outs and status) to a printer of one of its five
// languages. The device URI forms are those of DeviceUri.h.
//
//   lpsdk                                   lists the printers discovery finds
//   lpsdk job user title copies options [file]
//
// Before sending, and while the printer reports a fault, the backend reports
// the printer's state to CUPS ("STATE: +media-empty-error" while the paper is
// out, "+cover-open-report" while the head is open, the ribbon as a marker)
// and waits until the fault clears; then it sends the job. Exit codes are the
// CUPS backend codes: 0 printed, 4 (stop the queue) for a URI that cannot
// work, 6 (retry the job later) when the printer cannot be reached or stops
// taking the job.
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "DeviceUri.h"
#include "LabelPrinterSDK.h"
#include "ToolLanguages.h"

using namespace lpsdk_cups;

namespace {

enum BackendExit : int {
    kOk = 0,
    kFailed = 1,
    kStop = 4,
    kRetry = 6,
};

volatile std::sig_atomic_t gCancelled = 0;
void onTerm(int) {
    gCancelled = 1;
}

std::string sentence() {
    const char* text = lpsdk_LastError();
    return text && *text ? text : "no further detail";
}

// Waits ms milliseconds, in short steps so that a cancel ends the wait.
void pause(int ms) {
    for (int waited = 0; waited < ms && !gCancelled; waited += 100)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

int envInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    return (*end == '\0' && v >= 0 && v < 86400000) ? static_cast<int>(v) : fallback;
}

// The printer-state reasons a status record holds, and whether any of them
// keeps a job from printing.
struct Reasons {
    std::set<std::string> set;
    bool blocking = false;
    std::string why;
};

Reasons reasonsOf(const PrinterStatus& s) {
    Reasons r;
    auto add = [&](bool on, const char* reason, bool blocks, const char* text) {
        if (!on) return;
        r.set.insert(reason);
        if (blocks) {
            r.blocking = true;
            if (!r.why.empty()) r.why += ", ";
            r.why += text;
        }
    };
    add(s.is_paper_out != 0, "media-empty-error", true, "the paper is out");
    add(s.is_paper_near_out != 0, "media-low-report", false, "");
    add(s.is_head_opened != 0, "cover-open-report", true, "the head is open");
    add(s.is_ribbon_out != 0, "marker-supply-empty-error", true, "the ribbon is out");
    add(s.is_ribbon_near_out != 0, "marker-supply-low-warning", false, "");
    add(s.is_head_too_hot != 0, "other-warning", false, "");
    add(s.is_cutter_error != 0, "other-error", true, "the cutter reports an error");
    return r;
}

// Sends the STATE: lines that turn the reasons reported before into now's.
void report(const std::set<std::string>& before, const std::set<std::string>& now) {
    for (const std::string& r : before)
        if (!now.count(r)) std::fprintf(stderr, "STATE: -%s\n", r.c_str());
    for (const std::string& r : now)
        if (!before.count(r)) std::fprintf(stderr, "STATE: +%s\n", r.c_str());
}

void reportRibbon(const PrinterStatus& s) {
    int level = s.is_ribbon_out ? 0 : s.is_ribbon_near_out ? 5 : -3;  // -3: level unknown
    std::fprintf(stderr,
                 "ATTR: marker-colors=#000000 marker-names=Ribbon marker-types=ribbon-wax "
                 "marker-levels=%d\n",
                 level);
}

// Waits until the printer reports nothing that keeps the job from printing.
// A language or port without a status answer prints without waiting. false
// when the job was cancelled meanwhile.
bool waitUntilReady(void* dev, std::set<std::string>* shown) {
    const int pollMs = envInt("LPSDK_BACKEND_POLL_MS", 2000);
    bool ribbonShown = false;
    for (;;) {
        if (gCancelled) return false;
        PrinterStatus status;
        std::memset(&status, 0, sizeof status);
        status.size = sizeof status;
        int rc = GetPrinterStatus(dev, &status);
        if (rc == LPSDK_ERR_NOT_SUPPORTED) return true;
        if (rc != LPSDK_OK) {
            std::fprintf(stderr,
                         "WARNING: the printer did not report its status (code %d: %s); "
                         "sending the job anyway\n",
                         rc, sentence().c_str());
            return true;
        }
        Reasons r = reasonsOf(status);
        report(*shown, r.set);
        *shown = r.set;
        if (!ribbonShown || status.is_ribbon_out || status.is_ribbon_near_out) {
            reportRibbon(status);
            ribbonShown = true;
        }
        if (!r.blocking) return true;
        std::fprintf(stderr, "INFO: waiting: %s\n", r.why.c_str());
        pause(pollMs);
    }
}

// After the last byte of a job: a printer answers the questions a job holds
// (a language's media question before each label), and answers that reach a
// closed connection make the host reset it, which can discard the end of the
// job before the printer read it. So the answers are read until the line
// stays quiet, then one status exchange shows that the printer took every
// byte before it (it answers in order) and reports the state after the job.
void finish(void* dev, std::set<std::string>* shown) {
    TimeoutParams saved{}, quiet{};
    if (GetPortTimeout(dev, &saved) == LPSDK_OK) {
        quiet = saved;
        quiet.read_timeout = 300;
        SetPortTimeout(dev, &quiet);
        char answers[4096];
        auto start = std::chrono::steady_clock::now();
        for (;;) {
            int length = static_cast<int>(sizeof answers);
            if (ReadPort(dev, answers, &length) != LPSDK_OK || length <= 0) break;
            std::fprintf(stderr, "DEBUG: the printer answered %d bytes\n", length);
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) break;
        }
        SetPortTimeout(dev, &saved);
    }
    PrinterStatus status;
    std::memset(&status, 0, sizeof status);
    status.size = sizeof status;
    if (GetPrinterStatus(dev, &status) == LPSDK_OK) {
        Reasons r = reasonsOf(status);
        report(*shown, r.set);
        *shown = r.set;
    }
}

// Lists the printers the SDK's discovery finds, in the form lpinfo -v reads.
int listDevices() {
    std::printf("network lpsdk \"Unknown\" \"Label printer through LabelPrinterSDK\"\n");
    std::vector<char> buffer(8192, '\0');
    int length = static_cast<int>(buffer.size());
    int count = 0;
    int rc = DiscoverPrinter(LPSDK_PORT_NET, buffer.data(), &length, &count,
                             envInt("LPSDK_BACKEND_DISCOVERY_MS", 1500));
    if (rc != LPSDK_OK) {
        std::fprintf(stderr, "DEBUG: discovery failed (code %d: %s)\n", rc, sentence().c_str());
        return kOk;
    }
    buffer.back() = '\0';
    std::string all(buffer.data());
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('@', start);
        if (end == std::string::npos) end = all.size();
        std::string address = all.substr(start, end - start);
        start = end + 1;
        if (address.empty()) continue;
        bool clean = true;
        for (char c : address)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == ':' || c == '-'))
                clean = false;
        if (!clean) continue;  // a datagram is untrusted: print no text it made up
        std::string host = address.find(':') != std::string::npos ? "[" + address + "]" : address;
        // The probe's answer names no language: the queue starts with the first.
        std::printf(
            "network lpsdk://%s/?language=%s \"ORLN label printer\" \"%s (LabelPrinterSDK)\"\n",
            host.c_str(), lpsdk_tools::kToolLanguages[0].name, address.c_str());
    }
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stderr, nullptr, _IOLBF, 0);
    if (argc == 1) return listDevices();
    if (argc < 6 || argc > 7) {
        std::fprintf(stderr, "Usage: %s job-id user title copies options [file]\n", argv[0]);
        return kFailed;
    }
    std::signal(SIGTERM, onTerm);
    std::signal(SIGPIPE, SIG_IGN);
    const char* uriText = std::getenv("DEVICE_URI");
    if (uriText == nullptr) uriText = argv[0];
    DeviceUri uri;
    std::string why;
    if (!parseDeviceUri(uriText, &uri, &why)) {
        std::fprintf(stderr, "ERROR: %s\n", why.c_str());
        return kStop;
    }
    int input = 0;
    int copies = 1;
    if (argc == 7) {
        input = open(argv[6], O_RDONLY);
        if (input < 0) {
            std::fprintf(stderr, "ERROR: cannot open the print file %s: %s\n", argv[6],
                         std::strerror(errno));
            return kFailed;
        }
        // An unfiltered file is sent once per copy; a filter makes its copies itself.
        copies = std::atoi(argv[4]) > 0 ? std::atoi(argv[4]) : 1;
    }

    // Connect, retrying while the printer cannot be reached.
    const int retryMs = envInt("LPSDK_BACKEND_RETRY_MS", 5000);
    const int giveUpMs = envInt("LPSDK_BACKEND_GIVE_UP_MS", 300000);
    void* dev = nullptr;
    std::fprintf(stderr, "STATE: +connecting-to-device\n");
    for (int waited = 0;; waited += retryMs) {
        int rc = ConnectPrinter(uri.portType, uri.portInfo.c_str(), uri.language, &dev);
        if (rc == LPSDK_OK) break;
        // Only a printer that cannot be reached now may be reachable later.
        const bool retryable = uri.portType != LPSDK_PORT_FILE &&
                               (rc == LPSDK_ERR_INVALID_HANDLE || rc == LPSDK_ERR_COMMUNICATION ||
                                rc == LPSDK_ERR_NO_PRINTER);
        if (!retryable || gCancelled) {
            std::fprintf(stderr, "ERROR: cannot use %s (code %d: %s)\n", uri.display.c_str(), rc,
                         sentence().c_str());
            std::fprintf(stderr, "STATE: -connecting-to-device\n");
            return gCancelled ? kOk : kStop;
        }
        if (waited >= giveUpMs) {
            std::fprintf(stderr, "ERROR: %s cannot be reached (code %d: %s)\n", uri.display.c_str(),
                         rc, sentence().c_str());
            std::fprintf(stderr, "STATE: -connecting-to-device\n");
            return kRetry;
        }
        std::fprintf(stderr, "INFO: %s cannot be reached (%s); retrying in %d s\n",
                     uri.display.c_str(), sentence().c_str(), retryMs / 1000);
        pause(retryMs);
    }
    std::fprintf(stderr, "STATE: -connecting-to-device\n");
    std::fprintf(stderr, "INFO: connected to %s (%s)\n", uri.display.c_str(),
                 uri.languageName.c_str());

    std::set<std::string> shown;
    int result = kOk;
    long long sent = 0;
    std::vector<char> buffer(64 * 1024);
    for (int copy = 0; copy < copies && result == kOk && !gCancelled; ++copy) {
        if (uri.portType != LPSDK_PORT_FILE && !waitUntilReady(dev, &shown)) break;
        if (copy > 0 && lseek(input, 0, SEEK_SET) != 0) break;
        for (;;) {
            if (gCancelled) break;
            ssize_t n = read(input, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                std::fprintf(stderr, "ERROR: reading the job failed: %s\n", std::strerror(errno));
                result = kFailed;
                break;
            }
            if (n == 0) break;
            int length = static_cast<int>(n);
            int rc = WritePort(dev, buffer.data(), &length);
            if (rc != LPSDK_OK) {
                std::fprintf(stderr, "ERROR: sending to %s failed after %lld bytes (code %d: %s)\n",
                             uri.display.c_str(), sent, rc, sentence().c_str());
                result = kRetry;
                break;
            }
            sent += n;
            std::fprintf(stderr, "DEBUG: sent %lld bytes\n", sent);
        }
    }
    if (result == kOk && !gCancelled && uri.portType != LPSDK_PORT_FILE) finish(dev, &shown);
    report(shown, {});
    int rc = DisconnectPrinter(dev);
    if (result == kOk && rc != LPSDK_OK && !gCancelled) {
        std::fprintf(stderr, "ERROR: the job could not be finished on %s (code %d: %s)\n",
                     uri.display.c_str(), rc, sentence().c_str());
        result = kRetry;
    }
    if (result == kOk && !gCancelled)
        std::fprintf(stderr, "INFO: sent %lld bytes to %s\n", sent, uri.display.c_str());
    if (input > 0) close(input);
    return result;
}
