// The per-thread last-error text of the exported functions. An exported
// function brackets its work with CallScope; the first error statement it
// makes is kept, and if the function fails that text (or the fixed message of
// its code when it logged nothing) becomes the thread's last error. A
// successful call leaves the last error as it was.
#pragma once

#include <string>

namespace ORLN {
namespace log {

// Called by the log writer for every error statement built on this thread.
void noteError(const std::string& message) noexcept;

// The thread's last-error text; empty until a function failed on this thread.
const char* lastError() noexcept;

class CallScope {
  public:
    CallScope() noexcept;
    ~CallScope();
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;
    // Records the outcome: a non-zero code makes the kept text the last error.
    // A call that ends without finish() but wrote an error line failed too.
    int finish(int code) noexcept;

  private:
    bool outer_;
    bool finished_ = false;
};

}  // namespace log
}  // namespace ORLN
