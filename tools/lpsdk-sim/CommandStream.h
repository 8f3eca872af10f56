// The receiving side of an answerer whose commands arrive as a byte stream:
// the bytes are kept until a command is complete, then taken one command at
// a time. Text without a line end is bounded; binary data whose length a
// command announced is waited for in full.
#pragma once

#include <cstddef>
#include <string>

#include "LanguageSim.h"

namespace lpsdk_sim {

class CommandStream : public LanguageSim {
  public:
    // A line without its end longer than this is not a command of any of the
    // languages: it is dropped rather than kept without bound.
    static constexpr std::size_t kMaxLine = 64 * 1024;
    // The most binary data one command may announce.
    static constexpr unsigned long long kMaxData = 64ull * 1024 * 1024;

    void receive(const char* data, std::size_t size, State& state, Output& out) final {
        in_.append(data, size);
        std::size_t at = 0;
        while (at < in_.size()) {
            waitingForData_ = false;
            std::size_t used = step(in_.data() + at, in_.size() - at, state, out);
            if (used == 0) break;
            at += used;
        }
        in_.erase(0, at);
        if (!waitingForData_ && in_.size() > kMaxLine) {
            out.events.push_back("dropped " + std::to_string(in_.size()) +
                                 " bytes without a line end");
            in_.clear();
        }
    }
    void endOfInput(State& state, Output& out) final {
        if (!waitingForData_ && holdsCommand(in_)) receive("\r\n", 2, state, out);
    }
    std::size_t heldBytes() const final { return in_.size() + heldByCommands(); }

  protected:
    // One command from the start of p (n > 0 bytes): the bytes it took, or 0
    // when it is not complete yet. A command that waits for announced binary
    // data calls waitForData() so that the wait is not cut short.
    virtual std::size_t step(const char* p, std::size_t n, State& state, Output& out) = 0;
    void waitForData() { waitingForData_ = true; }
    // The bytes the language's own state holds (the label, a format ...).
    virtual std::size_t heldByCommands() const = 0;

  private:
    std::string in_;
    bool waitingForData_ = false;
};

}  // namespace lpsdk_sim
