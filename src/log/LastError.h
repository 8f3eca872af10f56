// The per-thread last error of the exported functions, in two forms: a
// sentence for people (what failed, on what, why, what to try) and the
// internal detail (the first error line the call wrote). An exported function
// brackets its work with CallScope. The sentence comes from the ExceptionSDK
// that ended the call, or else from the first noteSentence() of the call, or
// else from the fixed message of the code; the detail is the first error
// statement of the call, or the fixed message of its code when it logged
// none. A successful call leaves both as they were.
#pragma once

#include <string>

namespace ORLN {
namespace log {

// Called by the log writer for every error statement built on this thread.
void noteError(const std::string& message) noexcept;
// The sentence of a failure that is reported without an exception (a handle
// that is not registered); the first of a call is kept.
void noteSentence(const std::string& sentence) noexcept;
// The sentence of the ExceptionSDK that ended the running call; replaces a
// noted one. An empty text changes nothing.
void setFailureSentence(const std::string& sentence) noexcept;
// True when the running call has a sentence already.
bool haveSentence() noexcept;

// The thread's last-error sentence; empty until a function failed on this thread.
const char* lastError() noexcept;
// The internal error line behind it.
const char* lastErrorDetail() noexcept;

class CallScope {
  public:
    CallScope() noexcept;
    ~CallScope();
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;
    // Records the outcome: a non-zero code makes the kept texts the last error.
    // A call that ends without finish() but wrote an error line failed too.
    int finish(int code) noexcept;

  private:
    bool outer_;
    bool finished_ = false;
};

}  // namespace log
}  // namespace ORLN
