// A scripted serial printer on the master side of a pseudo-terminal. The
// transport under test opens the slave's path (slavePath()); the fake records
// every byte it writes and answers requests with scripted replies (see
// ScriptedPeer.h). A reply's close() hangs the line up: the master is closed.
//
//   lpsdk_test::FakeSerialPrinter printer;
//   printer.answer("~HS", Reply().send(part1).pause(50).send(part2));
//   ConnectPrinter(1, (printer.slavePath() + "|9600").c_str(), ...);
//
// The fake keeps a descriptor of the slave open for the whole test, so the
// terminal lives on between connections and the settings a transport applied
// can be read back (slaveSettings()).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "ScriptedPeer.h"

namespace lpsdk_test {

class FakeSerialPrinter : public ScriptedPeer {
  public:
    FakeSerialPrinter() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[64] = {0};
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 ||
            ptsname_r(master_, name, sizeof name) != 0) {
            if (master_ >= 0) ::close(master_);
            throw std::runtime_error("FakeSerialPrinter: no pseudo-terminal");
        }
        slavePath_ = name;
        slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave_ < 0) {
            ::close(master_);
            throw std::runtime_error("FakeSerialPrinter: cannot open " + slavePath_);
        }
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        thread_ = std::thread([this] { serve(); });
    }

    ~FakeSerialPrinter() {
        stop_ = true;
        thread_.join();
        if (master_ >= 0) ::close(master_);
        ::close(slave_);
    }

    FakeSerialPrinter(const FakeSerialPrinter&) = delete;
    FakeSerialPrinter& operator=(const FakeSerialPrinter&) = delete;

    const std::string& slavePath() const { return slavePath_; }
    // The fake's own descriptor of the slave: termios read and set through it
    // are those of the line the transport has open.
    int slave() const { return slave_; }
    termios slaveSettings() const {
        termios t;
        std::memset(&t, 0, sizeof t);
        tcgetattr(slave_, &t);
        return t;
    }

    // Sends bytes unasked, from the fake's own thread, as if the printer spoke.
    void say(const Reply& reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        unasked_.push_back(reply);
    }
    // While held, the fake reads nothing: what the transport writes piles up
    // until the line takes no more.
    void holdInput(bool hold) { hold_ = hold; }
    // Closes the master now (the line hangs up) and waits until it is done.
    void hangUp() {
        hangUpRequested_ = true;
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(3), [&] { return master_ < 0; });
    }

  private:
    void serve() {
        char block[65536];
        while (!stop_) {
            std::vector<Reply> replies;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                replies.swap(unasked_);
            }
            if (hangUpRequested_ || !playAll(replies)) closeMaster();
            if (master_ < 0 || hold_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN)) continue;
            ssize_t n = ::read(master_, block, sizeof block);
            if (n <= 0) continue;  // no slave open right now
            if (!playAll(take(block, static_cast<size_t>(n)))) closeMaster();
        }
    }

    bool playAll(const std::vector<Reply>& replies) {
        for (const Reply& reply : replies)
            if (!reply.play([this](const std::string& bytes) { return writeAll(bytes); }))
                return false;
        return true;
    }

    // Writes into the master as fast as the line takes the bytes in.
    bool writeAll(const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size() && !stop_) {
            ssize_t n = ::write(master_, bytes.data() + sent, bytes.size() - sent);
            if (n > 0) {
                sent += static_cast<size_t>(n);
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                return false;
            } else {
                pollfd p{master_, POLLOUT, 0};
                poll(&p, 1, 20);
            }
        }
        return sent == bytes.size();
    }

    void closeMaster() {
        if (master_ < 0) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ::close(master_);
            master_ = -1;
        }
        changed_.notify_all();
    }

    std::string slavePath_;
    int master_ = -1;
    int slave_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<bool> hold_{false};
    std::atomic<bool> hangUpRequested_{false};
    std::vector<Reply> unasked_;
    std::thread thread_;
};

}  // namespace lpsdk_test
