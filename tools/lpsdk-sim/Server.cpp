/*
 * Runs the simulated printer behind a TCP port or a pseudo-terminal, with one thread that talks to
 * the client and one that draws finished jobs. Received bytes go through consume to the language
 * answerer; its label streams are queued for drawJobs and its reply leaves through sendReply,
 * which applies the faults set by control. mutex_ guards the answerer, the printer state and the
 * faults, while queueMutex_ guards the job queue, and log lines are written with neither held. A
 * wake pipe interrupts the waits of the client thread: stop writes one byte that is never read, so
 * each later poll returns at once. stop ends the client thread before the drawing thread, since
 * the former feeds the latter.
 */
#include "Server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <sstream>
#include <vector>

namespace lpsdk_sim {

namespace {

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    // The reset to -1 makes a second call on the same descriptor harmless, so cleanup can name
    // descriptors that were never opened.
    fd = -1;
}

const char* onOff(bool b) {
    return b ? "on" : "off";
}

std::string peerText(const sockaddr_storage& peer) {
    // A peer of neither family keeps the preset text and is shown as "[?]:0".
    char text[INET6_ADDRSTRLEN] = "?";
    if (peer.ss_family == AF_INET) {
        const auto* a = reinterpret_cast<const sockaddr_in*>(&peer);
        ::inet_ntop(AF_INET, &a->sin_addr, text, sizeof(text));
        return std::string(text) + ":" + std::to_string(ntohs(a->sin_port));
    }
    int port = 0;
    if (peer.ss_family == AF_INET6) {
        const auto* a = reinterpret_cast<const sockaddr_in6*>(&peer);
        ::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof(text));
        port = ntohs(a->sin6_port);
    }
    return "[" + std::string(text) + "]:" + std::to_string(port);
}

// Parses a whole decimal number in [0, max].
bool parseCount(const std::string& text, long max, long& value) {
    // Nine digits at most, so stol cannot overflow even a 32-bit long: 999999999 is below
    // 2147483647. A sign is refused by the digit test below.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    value = std::stol(text);
    return value <= max;
}

}  // namespace

bool isLoopbackAddress(const std::string& address) {
    if (address == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, address.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

Server::Server(std::unique_ptr<LanguageSim> sim, ServerOptions options)
    : sim_(std::move(sim)), options_(std::move(options)) {
    // Refused here because the other methods use sim_ without a null test.
    if (!sim_) throw ServerError("no language answerer");
}

Server::~Server() {
    stop();
}

void Server::start() {
    // A joined thread is no longer joinable, so start may be called again after stop; it then gets
    // a new pipe, and the printer state carries over.
    if (thread_.joinable()) throw ServerError("already started");
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw ServerError(systemError("pipe"));
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    stopping_ = false;
    try {
        if (options_.serial)
            openSerial();
        else
            openTcp();
    } catch (...) {
        // stop cannot do this cleanup: it returns at once while thread_ is not running.
        closeFd(listenFd_);
        closeFd(ptyMaster_);
        closeFd(ptySlave_);
        closeFd(wakeRead_);
        closeFd(wakeWrite_);
        throw;
    }
    {
        // Set before the worker exists, because drawJobs returns as soon as it finds drawing_
        // false.
        std::lock_guard<std::mutex> guard(queueMutex_);
        drawing_ = true;
    }
    worker_ = std::thread([this] { drawJobs(); });
    thread_ = std::thread([this] { serve(); });
}

void Server::openTcp() {
    // inet_pton takes numeric addresses only, so the one accepted name is translated first.
    std::string address = options_.address == "localhost" ? "127.0.0.1" : options_.address;
    if (!options_.allowRemote && !isLoopbackAddress(address))
        throw ServerError("refusing to listen on " + options_.address +
                          ": not a loopback address (--allow-remote permits it)");
    if (options_.port < 0 || options_.port > 65535)
        throw ServerError("port out of range: " + std::to_string(options_.port));
    sockaddr_storage storage{};
    socklen_t length = 0;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    if (inet_pton(AF_INET, address.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(options_.port));
        length = sizeof(*v4);
    } else if (inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(options_.port));
        length = sizeof(*v6);
    } else {
        throw ServerError("not a numeric IP address: " + options_.address);
    }
    listenFd_ = ::socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw ServerError(systemError("socket"));
    // Lets a restarted simulator bind the port while connections of the previous run are still in
    // TIME_WAIT.
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&storage), length) != 0)
        throw ServerError(systemError("cannot listen on " + options_.address + ":" +
                                      std::to_string(options_.port)));
    if (::listen(listenFd_, 8) != 0) throw ServerError(systemError("listen"));
    // Asks for the port actually bound: with port 0 in the options the system picks a free one,
    // and endpoint must report that one.
    sockaddr_storage bound{};
    socklen_t boundLength = sizeof(bound);
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&bound), &boundLength);
    port_ = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                              : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
}

void Server::openSerial() {
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the process.
    ptyMaster_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (ptyMaster_ < 0) throw ServerError(systemError("posix_openpt"));
    ::fcntl(ptyMaster_, F_SETFL, ::fcntl(ptyMaster_, F_GETFL) | O_NONBLOCK);
    // Both calls have to succeed before the terminal side can be opened below.
    if (::grantpt(ptyMaster_) != 0 || ::unlockpt(ptyMaster_) != 0)
        throw ServerError(systemError("pseudo-terminal"));
    char path[128];
    if (::ptsname_r(ptyMaster_, path, sizeof(path)) != 0) throw ServerError(systemError("ptsname"));
    ptyPath_ = path;
    // The simulator keeps the terminal side open: a client that closes it
    // leaves the line up for the next one, and the line is raw until a
    // client sets it up its own way.
    ptySlave_ = ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (ptySlave_ < 0) throw ServerError(systemError(std::string("open ") + path));
    termios tio{};
    if (::tcgetattr(ptySlave_, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(ptySlave_, TCSANOW, &tio);
    }
}

std::string Server::endpoint() const {
    if (options_.serial) return ptyPath_;
    std::string address = options_.address;
    // An IPv6 address is bracketed, so ::1 with port 9100 reads "[::1]:9100".
    if (address.find(':') != std::string::npos) address = "[" + address + "]";
    return address + ":" + std::to_string(port_);
}

void Server::stop() {
    if (!thread_.joinable()) return;
    // Set before the byte is written, so the woken thread finds the flag already true.
    stopping_ = true;
    char byte = 1;
    if (::write(wakeWrite_, &byte, 1) < 0) {
        // The thread also checks stopping_ at each wake-up.
    }
    // Once this thread has ended, no further job can be queued, so the count taken below is final.
    thread_.join();
    std::size_t left = 0;
    {
        // Changed under the lock so that the worker cannot test drawing_, miss the change and then
        // sleep through the notification. A job already being drawn is finished, as the join below
        // waits for it; only jobs still in the queue are dropped and counted.
        std::lock_guard<std::mutex> guard(queueMutex_);
        drawing_ = false;
        left = queue_.size();
        queue_.clear();
        queuedBytes_ = 0;
    }
    queueChanged_.notify_all();
    worker_.join();
    if (left > 0) line(std::to_string(left) + " job(s) not drawn: the simulator stopped");
    closeFd(listenFd_);
    closeFd(ptyMaster_);
    closeFd(ptySlave_);
    closeFd(wakeRead_);
    closeFd(wakeWrite_);
}

// Sleeps on the wake pipe instead of a timer, so stop cuts the wait short. The result tells the
// caller whether to carry on; a wait of 0 only tests the flag.
bool Server::pause(int ms) {
    if (ms <= 0) return !stopping_;
    pollfd p{wakeRead_, POLLIN, 0};
    ::poll(&p, 1, ms);
    return !stopping_;
}

// Called from the client thread, from the drawing thread and from the caller of stop, so the
// handler has to cope with more than one thread. As no lock is held here, it may call describe or
// control.
void Server::line(const std::string& text) {
    if (lineHandler_) lineHandler_(text);
}

// The predicate runs with mutex_ held, so it must not call describe, control or anything else that
// takes that lock. consume wakes the wait after each piece of input; on a timeout the result is
// the predicate's last value.
bool Server::waitFor(const std::function<bool(const State&)>& pred, int timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return pred(state_); });
}

// Serves one client at a time; others wait in the listen backlog until the current one is gone. A
// serial line has no connections, so it is a single session that lasts until stop.
void Server::serve() {
    if (options_.serial) {
        serveClient(ptyMaster_, false);
        return;
    }
    while (!stopping_) {
        pollfd p[2] = {{listenFd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (stopping_) return;
        if (!(p[0].revents & POLLIN)) continue;
        sockaddr_storage peer{};
        socklen_t peerLength = sizeof(peer);
        int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&peer), &peerLength,
                           SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) continue;
        // Sends small pieces at once. Otherwise the system could merge the pieces that the split
        // fault sends separately.
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        line("connected " + peerText(peer));
        serveClient(fd, true);
        ::close(fd);
        // A fresh answerer for the next client: a command this client left
        // unfinished (a download cut short) does not swallow the next one's
        // bytes, nor keeps its memory. The printer's state lives on in state_.
        if (std::unique_ptr<LanguageSim> fresh = makeLanguageSim(sim_->name())) {
            // The lock is needed because describe reads sim_ from other threads.
            std::lock_guard<std::mutex> guard(mutex_);
            sim_ = std::move(fresh);
        }
        line("disconnected");
    }
}

void Server::serveClient(int fd, bool closeable) {
    std::vector<char> buffer(64 * 1024);
    while (!stopping_) {
        pollfd p[2] = {{fd, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (stopping_) return;
        // A hang-up or an error also goes on to read, which tells the end of the input from a
        // failure.
        if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n == 0 && closeable) {
            // The client closed its side: its last command runs.
            consume(fd, nullptr, 0, closeable);
            return;
        }
        if (n <= 0) {
            // A failed connection ends here without the end-of-input step, so an unfinished last
            // command does not run, unlike after an orderly close.
            if (closeable) return;
            // A pseudo-terminal reports no end while the simulator holds its
            // other side; a failed read is waited out.
            if (!pause(50)) return;
            continue;
        }
        if (!consume(fd, buffer.data(), static_cast<std::size_t>(n), closeable)) return;
    }
}

// Feeds one piece of input to the answerer and passes on what it produced; null data stands for
// the end of the input. False tells serveClient to end the session.
bool Server::consume(int fd, const char* data, std::size_t size, bool closeable) {
    Output out;
    std::vector<Job> jobs;
    std::size_t held = 0;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        // Remembered to find out below whether the answerer did its own counting.
        long labelsBefore = state_.labelsPrinted;
        long jobsBefore = state_.jobs;
        if (data == nullptr)
            sim_->endOfInput(state_, out);
        else
            sim_->receive(data, size, state_, out);
        // Measured before the answerer may be replaced, since both the second limit test and the
        // log line below need the old figure.
        held = sim_->heldBytes();
        if (out.dropClient || held > options_.maxHeldBytes) {
            // What the client left unfinished goes with it.
            if (std::unique_ptr<LanguageSim> fresh = makeLanguageSim(sim_->name()))
                sim_ = std::move(fresh);
        }
        // The answerer counts labels, copies included, and jobs when it knows
        // them; otherwise each label stream counts once.
        std::size_t count = out.labels.size();
        // Two streams with out.printed holding just {3} add 3 for the first and 1 for the second,
        // so 4 labels. When the answerer has already moved the counter, nothing is added.
        if (state_.labelsPrinted == labelsBefore) {
            for (std::size_t i = 0; i < count; ++i)
                state_.labelsPrinted += i < out.printed.size() ? out.printed[i] : 1;
        }
        if (state_.jobs == jobsBefore) state_.jobs += static_cast<long>(count);
        for (std::size_t i = 0; i < count; ++i) {
            Job job;
            job.number = ++jobNumber_;
            job.language = sim_->language();
            job.stream = std::move(out.labels[i]);
            // A missing, zero or negative count becomes 1, so a job stands for at least one label.
            job.printed = i < out.printed.size() && out.printed[i] > 0 ? out.printed[i] : 1;
            jobs.push_back(std::move(job));
        }
    }
    // Notified after the lock is released, so a woken waitFor can take it at once.
    changed_.notify_all();
    for (const std::string& event : out.events) line(event);
    // Comes before the limit test, so labels completed in the same piece of input are still drawn
    // when the client is dropped. The reply of that piece, however, is not sent.
    for (Job& job : jobs) queueJob(std::move(job));
    if (out.dropClient || held > options_.maxHeldBytes) {
        line((closeable ? "client dropped: " : "input dropped: ") +
             (out.dropClient
                  ? std::string("it passed a limit of the answerer")
                  : "it left " + std::to_string(held) + " bytes unfinished, above the limit of " +
                        std::to_string(options_.maxHeldBytes)));
        // A TCP client is disconnected. A serial line cannot be, so there only the unfinished
        // input is lost and the session goes on with the new answerer.
        if (closeable) {
            ::shutdown(fd, SHUT_RDWR);
            return false;
        }
        return true;
    }
    if (out.reply.empty()) return true;
    return sendReply(fd, std::move(out.reply), closeable);
}

// Never waits for the drawing: a job that does not fit is logged and left out, so a slow renderer
// cannot hold up the client. With maxQueuedJobs at 2 and two jobs waiting, a third is refused even
// if its bytes would fit.
void Server::queueJob(Job job) {
    std::size_t waiting = 0, bytes = 0;
    bool fits = false;
    {
        std::lock_guard<std::mutex> guard(queueMutex_);
        waiting = queue_.size();
        bytes = queuedBytes_;
        // One job always fits an empty queue, whatever its size.
        fits = waiting == 0 || (waiting < options_.maxQueuedJobs &&
                                bytes + job.stream.size() <= options_.maxQueuedBytes);
        // The job is moved only when it fits, so the log line at the end can still read its number
        // and count.
        if (fits) {
            queuedBytes_ += job.stream.size();
            queue_.push_back(std::move(job));
        }
    }
    if (fits) {
        queueChanged_.notify_one();
        return;
    }
    line("job " + std::to_string(job.number) + ": " + std::to_string(job.printed) +
         " label(s) printed, not drawn: " + std::to_string(waiting) + " job(s) of " +
         std::to_string(bytes) + " bytes wait to be drawn");
}

void Server::drawJobs() {
    std::unique_lock<std::mutex> lock(queueMutex_);
    for (;;) {
        // The condition is tested before sleeping, so a job queued while the previous one was
        // being drawn is not missed.
        queueChanged_.wait(lock, [&] { return !drawing_ || !queue_.empty(); });
        // Tested ahead of the queue, so stop does not wait for the remaining jobs to be drawn.
        if (!drawing_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Taken off before the drawing starts: the job in hand no longer counts towards the queue
        // limits.
        queuedBytes_ -= job.stream.size();
        // Drawing runs unlocked so that queueJob can add jobs meanwhile.
        lock.unlock();
        if (jobHandler_)
            jobHandler_(job);
        else
            line("job " + std::to_string(job.number) + ": " + std::to_string(job.printed) +
                 " label(s) printed");
        lock.lock();
    }
}

bool Server::sendReply(int fd, std::string reply, bool closeable) {
    // Works on a copy, so control can change the faults during a long delay without touching this
    // reply. Delay and split stay set; the three flags are cleared together, so a suppressed reply
    // also uses up the other two if they were armed.
    Faults f;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        f = faults_;
        faults_.noReply = false;
        faults_.dropMidReply = false;
        faults_.longReply = false;
    }
    if (f.noReply) {
        line("fault: reply of " + std::to_string(reply.size()) + " byte(s) not sent");
        return true;
    }
    if (f.longReply) {
        // The reply comes last, after filler lines: a long reply whose
        // meaningful end lies past 10 KiB.
        std::size_t original = reply.size();
        // Whole lines of 24 bytes are added, so the result passes kLongReplyBytes by at most 23
        // bytes. A reply that is already long enough gets none.
        std::string filler;
        while (filler.size() + original < kLongReplyBytes) filler += "long reply filler line\r\n";
        reply = filler + reply;
        line("fault: reply of " + std::to_string(original) + " byte(s) padded to " +
             std::to_string(reply.size()));
    }
    if (!pause(f.delayMs)) return false;
    std::size_t length = reply.size();
    // Rounded down: of 25 bytes 12 are sent, and of a single byte none.
    if (f.dropMidReply) length = reply.size() / 2;
    // Without a split the whole length is one piece. A length of 10 with a split of 4 goes out as
    // 4, 4 and 2 bytes, with a pause before the second and the third.
    std::size_t piece = f.split > 0 ? static_cast<std::size_t>(f.split) : length;
    for (std::size_t at = 0; at < length; at += piece) {
        if (at > 0 && !pause(kSplitPauseMs)) return false;
        if (!sendAll(fd, reply.data() + at, std::min(piece, length - at))) return false;
    }
    if (f.dropMidReply) {
        line("fault: reply cut after " + std::to_string(length) + " of " +
             std::to_string(reply.size()) + " byte(s), connection dropped");
        // On a serial line the reply is merely cut short and the session continues.
        if (closeable) {
            ::shutdown(fd, SHUT_RDWR);
            return false;
        }
    }
    return true;
}

// Loops because one call may accept only part of the data. The pseudo-terminal is not a socket and
// needs write; for TCP, MSG_NOSIGNAL turns a vanished client into an error instead of a SIGPIPE
// that would end the process.
bool Server::sendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n =
            options_.serial ? ::write(fd, data, size) : ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // The client does not read: wait until it does, or stop.
                pollfd p[2] = {{fd, POLLOUT, 0}, {wakeRead_, POLLIN, 0}};
                if (::poll(p, 2, -1) < 0 && errno != EINTR) return false;
                // stop must be able to end this wait too, or a client that never reads would block
                // the join.
                if (stopping_ || (p[0].revents & (POLLERR | POLLHUP))) return false;
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string Server::describe() {
    // Takes mutex_ itself, so a caller must not hold it.
    std::lock_guard<std::mutex> guard(mutex_);
    const State& s = state_;
    std::ostringstream o;
    o << "language=" << sim_->name() << " paper-out=" << onOff(s.paperOut)
      << " head-open=" << onOff(s.headOpen) << " ribbon-out=" << onOff(s.ribbonOut)
      << " paused=" << onOff(s.paused) << " delay=" << faults_.delayMs << " split=" << faults_.split
      << " no-reply=" << onOff(faults_.noReply) << " drop-mid-reply=" << onOff(faults_.dropMidReply)
      << " long-reply=" << onOff(faults_.longReply) << " jobs=" << s.jobs
      << " labels=" << s.labelsPrinted << " files=" << s.files.size()
      << " memory-free=" << (s.memoryTotal - s.memoryUsed()) << " settings=" << s.settings.size();
    return o.str();
}

// Runs one control line and returns its answer, starting with "ok" or "error". Words are split at
// any blanks, and the changes are made under mutex_, so it can be called while a client is being
// served.
std::string Server::control(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (words.empty()) return "error empty command";
    const std::string& command = words[0];
    // Counts the arguments without the command word: "delay 200" has arity 1.
    auto arity = [&](std::size_t n) { return words.size() == n + 1; };
    if ((command == "paper-out" || command == "head-open") && arity(1)) {
        if (words[1] != "on" && words[1] != "off") return "error " + command + " takes on or off";
        bool on = words[1] == "on";
        {
            std::lock_guard<std::mutex> guard(mutex_);
            (command == "paper-out" ? state_.paperOut : state_.headOpen) = on;
        }
        return "ok " + command + " " + onOff(on);
    }
    if ((command == "delay" || command == "split") && arity(1)) {
        long value = 0;
        // The upper limits are 600000 milliseconds, which is ten minutes, and 1048576 bytes; both
        // fit an int. A value of 0 turns the fault off.
        if (!parseCount(words[1], command == "delay" ? 600000 : 1 << 20, value))
            return "error " + command + " takes a whole number of " +
                   (command == "delay" ? "milliseconds" : "bytes");
        std::lock_guard<std::mutex> guard(mutex_);
        (command == "delay" ? faults_.delayMs : faults_.split) = static_cast<int>(value);
        return "ok " + command + " " + std::to_string(value);
    }
    if ((command == "no-reply" || command == "drop-mid-reply" || command == "long-reply") &&
        arity(0)) {
        // The flag stays set until sendReply takes it, so arming the same fault twice before a
        // reply affects just one reply.
        std::lock_guard<std::mutex> guard(mutex_);
        (command == "no-reply"         ? faults_.noReply
         : command == "drop-mid-reply" ? faults_.dropMidReply
                                       : faults_.longReply) = true;
        return "ok " + command + " armed for the next reply";
    }
    // No lock is held at this point, as describe takes it.
    if (command == "state" && arity(0)) return "ok " + describe();
    // Only acknowledged here; nothing is stopped by this method.
    if (command == "quit" && arity(0)) return "ok quit";
    // Reached when no branch above matched, so a known name at this point means a wrong number of
    // arguments.
    for (const char* known : {"paper-out", "head-open", "delay", "split", "no-reply",
                              "drop-mid-reply", "long-reply", "state", "quit"})
        if (command == known) return "error wrong arguments for " + command;
    return "error unknown command: " + command;
}

}  // namespace lpsdk_sim
