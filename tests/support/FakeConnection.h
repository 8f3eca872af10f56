// A scripted Connection for the tests of the generators, facades and entry
// points. It records every byte written and serves reads from scripted input:
//   - input()      bytes already waiting on the line (drained by any read);
//   - answer(...)  one reply per later write: the n-th write makes the n-th
//                  scripted answer arrive on the line.
// A read with requested length below 1 takes everything waiting, up to the
// 10240-byte reply buffer the generators pass; a sized read takes at most the
// requested count and leaves the rest waiting. Safe to use from several threads.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "transport/Connection.h"
#include "util/ExceptionSDK.h"

namespace lpsdk_test {

class FakeConnection : public ORLN::Connection {
  public:
    static constexpr int kDefaultCapacity = 10240;

    explicit FakeConnection(unsigned portType = LPSDK_PORT_FILE, bool connected = true) {
        this->portType = portType;
        connectedFlag = connected ? 1 : 0;
    }

    // ---- scripting ----
    void input(const std::string& bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_ += bytes;
    }
    void answer(const std::string& reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_.push_back(reply);
    }
    // Called with each write's bytes; returns the bytes that then arrive on the line.
    void respondWith(std::function<std::string(const std::string&)> responder) {
        std::lock_guard<std::mutex> lock(mutex_);
        responder_ = std::move(responder);
    }
    // Makes the next write fail with ExceptionSDK `code`, or with a
    // std::runtime_error when `code` is kStdException.
    static constexpr int kStdException = -1;
    void failNextWrite(int code) {
        std::lock_guard<std::mutex> lock(mutex_);
        failWriteCode_ = code;
    }

    // ---- observations ----
    std::string written() {
        std::lock_guard<std::mutex> lock(mutex_);
        return written_;
    }
    std::vector<std::string> writes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return writes_;
    }
    // What a socket would send: one entry per write() and one per
    // writePieces() (its pieces joined), where writes() lists the pieces.
    std::vector<std::string> sends() {
        std::lock_guard<std::mutex> lock(mutex_);
        return sends_;
    }
    void clearWritten() {
        std::lock_guard<std::mutex> lock(mutex_);
        written_.clear();
        writes_.clear();
        sends_.clear();
    }
    // The read time-out in force at each read, in order.
    std::vector<unsigned> readTimeoutsSeen() {
        std::lock_guard<std::mutex> lock(mutex_);
        return readTimeouts_;
    }
    int disconnectCalls() const { return disconnects_; }
    // The longest wait any receive was given (the reply loop's deadline).
    int longestReceiveWait() {
        std::lock_guard<std::mutex> lock(mutex_);
        return longestWait_;
    }
    // The receives that were allowed to wait (a reply awaited, or a quiet
    // gap waited out), since the last call.
    int takeWaitingReceives() {
        std::lock_guard<std::mutex> lock(mutex_);
        int n = waitingReceives_;
        waitingReceives_ = 0;
        return n;
    }

    // ---- Connection ----
    // What is waiting, at once; with nothing there and a wait asked for, a
    // pause of 1 ms so that the reply loop does not spin.
    int receive(unsigned char* buffer, int capacity, int wait_ms) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            longestWait_ = std::max(longestWait_, wait_ms);
            if (wait_ms > 0) ++waitingReceives_;
        }
        int received = 0;
        readSome(buffer, capacity, &received);
        if (received <= 0 && wait_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return received;
    }

  protected:
    void open(PortInfo*) override {}
    void close() override { ++disconnects_; }
    void readSome(unsigned char* buf, int need, int* got) override {
        std::lock_guard<std::mutex> lock(mutex_);
        readTimeouts_.push_back(readTimeout);
        size_t cap = need < 1 ? kDefaultCapacity : static_cast<size_t>(need);
        size_t n = std::min(cap, pending_.size());
        std::memcpy(buf, pending_.data(), n);
        pending_.erase(0, n);
        if (got) *got = static_cast<int>(n);
    }
    void send(const unsigned char* data, int len, int* real) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (failWriteCode_) {
            int code = failWriteCode_;
            failWriteCode_ = 0;
            if (code == kStdException) throw std::runtime_error("fake transport failure");
            throw ORLN::ExceptionSDK(static_cast<ORLN::tagExceptionCommunicationValue>(code));
        }
        std::string bytes(reinterpret_cast<const char*>(data), static_cast<size_t>(len));
        written_ += bytes;
        writes_.push_back(bytes);
        if (!inPieces_) sends_.push_back(bytes);
        if (!answers_.empty()) {
            pending_ += answers_.front();
            answers_.pop_front();
        }
        if (responder_) pending_ += responder_(bytes);
        if (real) *real = len;
    }
    // The base's one send per piece (so writes() keeps the pieces), seen as
    // one send.
    void sendPieces(const Piece* pieces, size_t count, int* real) override {
        std::string joined;
        for (size_t i = 0; i < count; ++i) joined.append(pieces[i].data, pieces[i].length);
        inPieces_ = true;
        try {
            ORLN::Connection::sendPieces(pieces, count, real);
        } catch (...) {
            inPieces_ = false;
            throw;
        }
        inPieces_ = false;
        std::lock_guard<std::mutex> lock(mutex_);
        if (!joined.empty()) sends_.push_back(joined);
    }
    int describe(char*, size_t) const override { return -1; }

  private:
    std::mutex mutex_;
    std::string pending_;
    std::deque<std::string> answers_;
    std::function<std::string(const std::string&)> responder_;
    std::string written_;
    std::vector<std::string> writes_;
    std::vector<std::string> sends_;
    // Set while writePieces runs; only its own thread writes then (the
    // generators write under the printer's command lock).
    std::atomic<bool> inPieces_{false};
    std::vector<unsigned> readTimeouts_;
    int failWriteCode_ = 0;
    int disconnects_ = 0;
    int longestWait_ = 0;
    int waitingReceives_ = 0;
};

}  // namespace lpsdk_test
