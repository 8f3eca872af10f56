#include "log/LastError.h"

#include <cstdio>

#include "log/Log.h"
#include "util/ExceptionSDK.h"

namespace ORLN {
namespace log {

namespace {
thread_local std::string t_pending;          // first error line of the running call
thread_local std::string t_pendingSentence;  // sentence of the running call
thread_local std::string t_last;             // sentence of the last failed call
thread_local std::string t_lastDetail;       // error line of the last failed call
thread_local bool t_havePending = false;

// The texts of a failed call become the thread's last error.
void keep(int code) {
    char fixed[160];
    std::snprintf(fixed, sizeof fixed, "%s (code %d)", result_code_message(code), code);
    t_lastDetail = t_havePending ? t_pending : std::string(fixed);
    t_last = t_pendingSentence.empty() ? std::string(fixed) : t_pendingSentence;
}
}  // namespace

void noteError(const std::string& message) noexcept {
    if (!t_captureErrors || t_havePending) return;
    try {
        // Log items each end in a space, so the trailing blanks are cut. The flag is set last, so
        // a failed copy leaves room for a later line.
        t_pending = message;
        while (!t_pending.empty() && t_pending.back() == ' ') t_pending.pop_back();
        t_havePending = true;
    } catch (...) {
    }
}

void noteSentence(const std::string& sentence) noexcept {
    if (!t_captureErrors || !t_pendingSentence.empty()) return;
    try {
        t_pendingSentence = sentence;
    } catch (...) {
    }
}

void setFailureSentence(const std::string& sentence) noexcept {
    if (!t_captureErrors || sentence.empty()) return;
    try {
        t_pendingSentence = sentence;
    } catch (...) {
    }
}

bool haveSentence() noexcept {
    return !t_pendingSentence.empty();
}

const char* lastError() noexcept {
    // The pointer is valid until the next failure on this thread rewrites the text.
    return t_last.c_str();
}

const char* lastErrorDetail() noexcept {
    return t_lastDetail.c_str();
}

CallScope::CallScope() noexcept : outer_(!t_captureErrors) {
    if (!outer_) return;  // a nested exported call belongs to the outer one
    t_captureErrors = true;
    t_havePending = false;
    t_pending.clear();
    t_pendingSentence.clear();
}

CallScope::~CallScope() {
    if (!outer_) return;
    if (!finished_ && t_havePending) {
        try {
            t_lastDetail = t_pending;
            t_last = t_pendingSentence.empty() ? t_pending : t_pendingSentence;
        } catch (...) {
        }
    }
    t_captureErrors = false;
}

int CallScope::finish(int code) noexcept {
    if (!outer_) return code;
    finished_ = true;
    if (code == 0) return code;
    try {
        keep(code);
    } catch (...) {
    }
    return code;
}

}  // namespace log
}  // namespace ORLN
