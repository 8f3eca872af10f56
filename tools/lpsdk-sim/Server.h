// The printer simulator's transport and fault machinery around one language
// answerer: a TCP listener on a loopback address (or a pseudo-terminal), one
// client at a time, the faults a test or a user switches on, and the jobs the
// answerer reports.
//
// Clients are served one after the other, as a printer's raw port serves
// them: a second client's connection waits in the listen queue until the
// first one has closed. A client that disconnects (cleanly or not) leaves the
// simulator running and its state as it was; the next client starts with a
// fresh answerer of the same language, so what the last one left unfinished
// is dropped. A client that closes its side cleanly has its last command run
// even without its line end. A client that makes the answerer hold more than
// its limit is dropped with a log line.
//
// Jobs are handed to a worker thread through a bounded queue, so a line is
// answered while the labels before are drawn; a job that finds the queue
// full is logged as not drawn.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "LanguageSim.h"

namespace lpsdk_sim {

// The faults of the transport. The status faults (paper out, head open) live
// in State, where the answerer reports them.
struct Faults {
    int delayMs = 0;            // every reply waits this long before it is sent
    int split = 0;              // replies go out in pieces of this many bytes (0: whole)
    bool noReply = false;       // the next reply is never sent
    bool dropMidReply = false;  // the next reply is cut halfway and the connection closed
                                // (a pseudo-terminal stays open: the rest is not sent)
    bool longReply = false;     // the next reply comes after filler lines, past 10 KiB
};

// The pause between the pieces of a split reply: long enough for the pieces
// to arrive as separate reads, shorter than the quiet gap a client waits
// before it takes a reply as complete.
constexpr int kSplitPauseMs = 20;
// A long reply holds at least this many bytes.
constexpr std::size_t kLongReplyBytes = 11 * 1024;

// Jobs waiting to be drawn, at most.
constexpr std::size_t kMaxQueuedJobs = 1000;
constexpr std::size_t kMaxQueuedBytes = 128u * 1024 * 1024;

struct ServerOptions {
    std::string address = "127.0.0.1";
    int port = 9100;  // 0: any free port
    bool allowRemote = false;
    bool serial = false;  // a pseudo-terminal in place of TCP
    // The limits above (smaller ones let tests reach them quickly).
    std::size_t maxHeldBytes = kMaxHeldBytes;
    std::size_t maxQueuedJobs = kMaxQueuedJobs;
    std::size_t maxQueuedBytes = kMaxQueuedBytes;
};

// One label stream the client printed.
struct Job {
    long number = 0;     // 1, 2, ... in the order received
    int language = 0;    // the SDK's language number
    std::string stream;  // the label's command stream
    long printed = 1;    // labels printed from it, copies included
};

// A failure to start (address refused, port taken, no pseudo-terminal).
class ServerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// True for 127.0.0.0/8 and ::1 (and "localhost").
bool isLoopbackAddress(const std::string& address);

class Server {
  public:
    Server(std::unique_ptr<LanguageSim> sim, ServerOptions options = {});
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Opens the listener (or the pseudo-terminal) and starts serving on a
    // thread of its own. Throws ServerError with a plain message.
    void start();
    // Closes the client and the listener and joins the thread. Idempotent.
    void stop();

    // The TCP port listened on (after start; the chosen one for port 0).
    int port() const { return port_; }
    // "address:port", or the pseudo-terminal's path.
    std::string endpoint() const;
    const char* languageName() const { return sim_->name(); }
    int language() const { return sim_->language(); }

    // Runs f(State&, Faults&) under the simulator's lock and returns its result.
    template <class F>
    auto locked(F&& f) {
        std::lock_guard<std::mutex> guard(mutex_);
        return f(state_, faults_);
    }
    // Waits until pred(State) holds (checked after every batch of bytes the
    // answerer consumed) or timeoutMs passes; returns whether it held.
    bool waitFor(const std::function<bool(const State&)>& pred, int timeoutMs);

    // Handlers called outside the lock: every label job (on the worker, one
    // job at a time), and every line for the log (answerer events,
    // connections, jobs not drawn; on the serving thread). Set them before
    // start().
    void onJob(std::function<void(const Job&)> handler) { jobHandler_ = std::move(handler); }
    void onLine(std::function<void(const std::string&)> handler) {
        lineHandler_ = std::move(handler);
    }

    // One control command ("paper-out on", "split 4", "state", ...): the
    // answer line, "ok ..." or "error ...". `quit` is the caller's to handle.
    std::string control(const std::string& line);
    // The state in one line.
    std::string describe();

  private:
    void openTcp();
    void openSerial();
    void serve();
    void serveClient(int fd, bool closeable);
    // Feeds bytes to the answerer (none: the input has ended) and acts on
    // what it produced; false when the connection was dropped on purpose.
    bool consume(int fd, const char* data, std::size_t size, bool closeable);
    // Hands a job to the worker, or logs it as not drawn.
    void queueJob(Job job);
    void drawJobs();
    // Sends the reply with the faults that apply; false when it dropped the
    // connection.
    bool sendReply(int fd, std::string reply, bool closeable);
    bool sendAll(int fd, const char* data, std::size_t size);
    // Sleeps ms unless stop() comes first; false when stopping.
    bool pause(int ms);
    void line(const std::string& text);

    std::unique_ptr<LanguageSim> sim_;
    ServerOptions options_;
    std::mutex mutex_;
    std::condition_variable changed_;
    State state_;
    Faults faults_;
    long jobNumber_ = 0;
    std::function<void(const Job&)> jobHandler_;
    std::function<void(const std::string&)> lineHandler_;

    int listenFd_ = -1;
    int ptyMaster_ = -1;
    int ptySlave_ = -1;  // held open so the line stays up between clients
    std::string ptyPath_;
    int port_ = 0;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread thread_;

    std::mutex queueMutex_;
    std::condition_variable queueChanged_;
    std::deque<Job> queue_;
    std::size_t queuedBytes_ = 0;
    bool drawing_ = false;  // the worker runs (guarded by queueMutex_)
    std::thread worker_;
};

}  // namespace lpsdk_sim
