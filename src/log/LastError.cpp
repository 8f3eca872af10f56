/*
 * Keeps two texts per thread: the first error line of the running call and the text of the last
 * failed call. CallScope opens the capture, noteError fills the pending text, and finish or the
 * destructor promotes it. Being thread-local, none of this needs a lock.
 */
#include "log/LastError.h"

#include <cstdio>

#include "log/Log.h"
#include "util/ExceptionSDK.h"

namespace ORLN {
namespace log {

namespace {
thread_local std::string t_pending;  // first error line of the running call
thread_local std::string t_last;     // text of the last failed call
thread_local bool t_havePending = false;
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

const char* lastError() noexcept {
    // The pointer is valid until the next failure on this thread rewrites the text.
    return t_last.c_str();
}

CallScope::CallScope() noexcept : outer_(!t_captureErrors) {
    if (!outer_) return;  // a nested exported call belongs to the outer one
    t_captureErrors = true;
    t_havePending = false;
    t_pending.clear();
}

CallScope::~CallScope() {
    if (!outer_) return;
    // Covers leaving by an exception, where finish() was not reached.
    if (!finished_ && t_havePending) {
        try {
            t_last = t_pending;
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
        if (t_havePending) {
            t_last = t_pending;
        } else {
            // The fixed text is used only when no error line was captured.
            char text[160];
            std::snprintf(text, sizeof text, "%s (code %d)", result_code_message(code), code);
            t_last = text;
        }
    } catch (...) {
    }
    return code;
}

}  // namespace log
}  // namespace ORLN
