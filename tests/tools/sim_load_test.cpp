// The simulator under load: what a client may make an answerer hold, the
// last command of a client that closes without its line end, jobs drawn on
// a worker while the line is answered, and control lines of any length.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ControlLines.h"
#include "LabelPrinterSDK.h"
#include "Server.h"
#include "support/FakeNetPrinter.h"

namespace {

using lpsdk_test::FakeNetPrinter;

// One language: a label's opening, one element and a whole label whose last
// command has no line end.
struct Language {
    const char* name;
    std::string open;
    std::string element;
    std::string lastWithoutLineEnd;
};
const Language kLanguages[] = {
    {"vexz", "^XA", "^FO10,10^GB50,50,2^FS", "^XA^FO10,10^GB50,50,2^FS^XZ"},
    {"vexe", "N\r\n", "LO10,10,50,2\r\n", "N\r\nLO10,10,50,2\r\nP1"},
    {"vexc", "! 0 200 200 100 1\r\n", "LINE 0 0 10 10 1\r\n",
     "! 0 200 200 100 1\r\nLINE 0 0 10 10 1\r\nPRINT"},
    {"vext", "SIZE 50 mm,30 mm\r\n", "BAR 10,10,50,2\r\n",
     "SIZE 50 mm,30 mm\r\nBAR 10,10,50,2\r\nPRINT 1"},
    {"vexa", "\x02L\r\n", "1X1100000100010b0050005000020002\r\n",
     "\x02L\r\n1X1100000100010b0050005000020002\r\nE"},
};

// The simulator of one language on a loopback address of the test's own,
// with the lines and jobs it reported.
class Sim {
  public:
    Sim(const char* language, int address, lpsdk_sim::ServerOptions options = {})
        : ip_(FakeNetPrinter::loopback(address)) {
        options.address = ip_;
        options.port = 9100;  // the port a network port-info names
        server_.reset(new lpsdk_sim::Server(lpsdk_sim::makeLanguageSim(language), options));
        server_->onLine([this](const std::string& text) {
            std::lock_guard<std::mutex> guard(mutex_);
            lines_.push_back(text);
            changed_.notify_all();
        });
        server_->onJob([this](const lpsdk_sim::Job& job) {
            if (jobHook) jobHook(job);
            std::lock_guard<std::mutex> guard(mutex_);
            jobs_.push_back(job.number);
            changed_.notify_all();
        });
    }
    ~Sim() { server_->stop(); }

    void start() { server_->start(); }
    // A client socket connected to the simulator (-1 on failure).
    int client() const {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = lpsdk_test::ipv4Address(ip_, static_cast<uint16_t>(server_->port()));
        timeval limit{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    const std::string& ip() const { return ip_; }
    // Waits (generously) until `count` jobs were drawn; returns their numbers.
    std::vector<long> jobs(std::size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return jobs_.size() >= count; });
        return jobs_;
    }
    // Waits until a line starting with `start` was logged; returns it ("" if none).
    std::string lineStarting(const std::string& start) {
        std::unique_lock<std::mutex> lock(mutex_);
        std::string found;
        changed_.wait_for(lock, std::chrono::seconds(10), [&] {
            for (const std::string& l : lines_)
                if (l.rfind(start, 0) == 0) found = l;
            return !found.empty();
        });
        return found;
    }

    std::function<void(const lpsdk_sim::Job&)> jobHook;  // set before start()

  private:
    std::string ip_;
    std::unique_ptr<lpsdk_sim::Server> server_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    std::vector<long> jobs_;
};

// Sends all bytes; false once the peer has closed the connection.
bool sendAll(int fd, const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n <= 0) return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

TEST(SimLoad, AClientThatMakesAnAnswererHoldPastTheLimitIsDroppedInEveryLanguage) {
    constexpr std::size_t kLimit = 1 << 20;
    int address = 60;
    for (const Language& l : kLanguages) {
        SCOPED_TRACE(l.name);
        lpsdk_sim::ServerOptions options;
        options.maxHeldBytes = kLimit;
        Sim sim(l.name, address++, options);
        sim.start();
        int fd = sim.client();
        ASSERT_GE(fd, 0);
        // Elements of one label, never printed, up to eight times the limit.
        std::string chunk;
        while (chunk.size() < 64 * 1024) chunk += l.element;
        bool open = sendAll(fd, l.open);
        for (std::size_t sent = 0; open && sent < 8 * kLimit; sent += chunk.size())
            open = sendAll(fd, chunk);
        EXPECT_FALSE(open) << "the simulator took every byte";
        std::string dropped = sim.lineStarting("client dropped: it left ");
        EXPECT_NE(dropped.find("above the limit of " + std::to_string(kLimit)), std::string::npos)
            << dropped;
        ::close(fd);
        // The next client is served by a fresh answerer.
        fd = sim.client();
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(sendAll(fd, l.lastWithoutLineEnd + "\r\n"));
        ::shutdown(fd, SHUT_WR);
        EXPECT_EQ(sim.jobs(1).size(), 1u);
        ::close(fd);
    }
}

TEST(SimLoad, TheLastCommandOfAClientThatClosesWithoutItsLineEndRunsInEveryLanguage) {
    int address = 70;
    for (const Language& l : kLanguages) {
        SCOPED_TRACE(l.name);
        Sim sim(l.name, address++);
        sim.start();
        int fd = sim.client();
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(sendAll(fd, l.lastWithoutLineEnd));
        ::shutdown(fd, SHUT_WR);
        EXPECT_EQ(sim.jobs(1), std::vector<long>{1});
        ::close(fd);
    }
}

TEST(SimLoad, TheLineIsAnsweredWhileJobsAreDrawnAndAJobPastTheQueueIsLoggedAsNotDrawn) {
    lpsdk_sim::ServerOptions options;
    options.maxQueuedJobs = 2;
    Sim sim("vexz", 80, options);
    // The drawing of each job waits until the test lets it go.
    std::mutex mutex;
    std::condition_variable changed;
    bool release = false;
    int entered = 0;
    sim.jobHook = [&](const lpsdk_sim::Job&) {
        std::unique_lock<std::mutex> lock(mutex);
        ++entered;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return release; });
    };
    sim.start();
    void* h = nullptr;
    ASSERT_EQ(ConnectPrinter(LPSDK_PORT_NET, sim.ip().c_str(), LANGUAGE_VEXZ, &h), 0);
    TimeoutParams t{2000, 3000, 0, 0};
    ASSERT_EQ(SetPortTimeout(h, &t), 0);
    auto label = [&] { return SetLabelSize(h, 200, 100) | PrintLabel(h, 1, 1); };
    ASSERT_EQ(label(), 0);
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return entered == 1; }));
    }
    // Job 1 is being drawn; 2 and 3 fill the queue; 4 finds it full.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(label(), 0);
    PrinterStatus status{};
    status.size = sizeof status;
    EXPECT_EQ(GetPrinterStatus(h, &status), 0);
    EXPECT_EQ(status.is_ready_to_print, 1);
    EXPECT_NE(sim.lineStarting("job 4: 1 label(s) printed, not drawn: 2 job(s) of "), "");
    {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    changed.notify_all();
    EXPECT_EQ(sim.jobs(3), (std::vector<long>{1, 2, 3}));
    DisconnectPrinter(h);
}

TEST(SimControlLines, ALineIsTakenWholeAndOneTooLongIsRefusedOnceAsOneLine) {
    using Lines = std::vector<std::string>;
    const std::size_t max = lpsdk_sim::ControlLines::kMaxLine;
    const struct {
        const char* what;
        std::string input;
        std::size_t piece;  // fed in pieces of this many bytes
        Lines lines;        // "!" stands for a refused line
    } cases[] = {
        {"two lines, CR LF and LF", "state\r\npaper-out on\n", 3, {"state", "paper-out on"}},
        {"a line of the limit", std::string(max, 'x') + "\n", 4096, {std::string(max, 'x')}},
        {"one byte beyond", std::string(max + 1, 'x') + "\nstate\n", 4096, {"!", "state"}},
        {"10000 bytes in 4096-byte reads",
         std::string(10000, 'y') + "\nstate\n",
         4096,
         {"!", "state"}},
        {"a last line without its end", "state\nquit", 2, {"state", "quit"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lpsdk_sim::ControlLines control;
        Lines got;
        auto take = [&](const std::vector<lpsdk_sim::ControlLines::Line>& lines) {
            for (const auto& l : lines) got.push_back(l.tooLong ? "!" : l.text);
        };
        for (std::size_t at = 0; at < c.input.size(); at += c.piece)
            take(control.feed(c.input.data() + at, std::min(c.piece, c.input.size() - at)));
        take(control.finish());
        EXPECT_EQ(got, c.lines);
    }
}

}  // namespace
