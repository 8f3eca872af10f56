// Logging call sites. Each statement is a list of items, every item followed by
// one space: integers in decimal, pointers as addresses, a null text as
// "(null)". A record carries the function's full signature and the line.
//
//   LOGE("findDeviceHandle not get dev ", handle);
//
// When no logger is installed, or the severity is above the installed maximum,
// a statement costs one load and one compare and evaluates none of its items
// (error statements inside an exported function also test one thread-local flag).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <type_traits>

namespace ORLN {
namespace log {

// Severity numbers of the library: fatal 1 ... verbose 6; 0 means "no logger".
enum Severity : int {
    SEV_NONE = 0,
    SEV_FATAL = 1,
    SEV_ERROR = 2,
    SEV_WARNING = 3,
    SEV_INFO = 4,
    SEV_DEBUG = 5,
    SEV_VERBOSE = 6,
};

// Highest severity that is written; 0 while no logger exists.
extern std::atomic<int> g_maxSeverity;

inline bool enabled(int severity) {
    return severity <= g_maxSeverity.load(std::memory_order_relaxed);
}

// True on a thread while it runs an exported function: its error statements
// are then built even without a logger, so that the first one becomes the
// thread's last-error text if the function fails (see LastError.h).
inline thread_local bool t_captureErrors = false;

// Builds the message text of one statement.
class Line {
  public:
    void add(const char* text) { text_ += text ? text : "(null)"; }
    void add(char* text) { add(static_cast<const char*>(text)); }
    void add(const std::string& text) { text_ += text; }
    void add(char c) { text_ += c; }
    void add(bool b) { text_ += b ? '1' : '0'; }
    void add(double v);
    void add(float v) { add(static_cast<double>(v)); }
    void add(const void* p);
    void add(long long v);
    void add(unsigned long long v);

    template <typename T>
    void add(T v) {
        if constexpr (std::is_enum_v<T>) {
            add(static_cast<long long>(v));
        } else if constexpr (std::is_pointer_v<T>) {
            add(static_cast<const void*>(v));
        } else if constexpr (std::is_signed_v<T>) {
            add(static_cast<long long>(v));
        } else {
            add(static_cast<unsigned long long>(v));
        }
    }

    template <typename T>
    Line& item(const T& v) {
        add(v);
        text_ += ' ';
        return *this;
    }

    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// Writes one finished record; called only after enabled() passed.
void write(int severity, const char* function, int line, const std::string& message);

// Never throws: a line that cannot be built (out of memory) is dropped.
template <typename... Items>
void emit(int severity, const char* function, int line, const Items&... items) noexcept {
    try {
        Line l;
        (l.item(items), ...);
        write(severity, function, line, l.text());
    } catch (...) {
    }
}

}  // namespace log
}  // namespace ORLN

// The function text a record carries. An exported function declares
// LPSDK_ENTRY_POINT() first, so that the lines its helper lambdas write carry
// the entry point's own signature; everywhere else this null global applies
// and a record carries the enclosing function.
constexpr const char* lpsdk_entry_function = nullptr;
#define LPSDK_ENTRY_POINT() \
    [[maybe_unused]] const char* const lpsdk_entry_function = __PRETTY_FUNCTION__

#define LPSDK_LOG_AS(function, severity, ...)                                       \
    do {                                                                            \
        if (::ORLN::log::enabled(severity) ||                                       \
            ((severity) <= ::ORLN::log::SEV_ERROR && ::ORLN::log::t_captureErrors)) \
            ::ORLN::log::emit(severity, function, __LINE__, __VA_ARGS__);           \
    } while (0)

#define LPSDK_LOG(severity, ...)                                                              \
    LPSDK_LOG_AS(lpsdk_entry_function ? lpsdk_entry_function : __PRETTY_FUNCTION__, severity, \
                 __VA_ARGS__)

#define LOGF(...) LPSDK_LOG(::ORLN::log::SEV_FATAL, __VA_ARGS__)
#define LOGE(...) LPSDK_LOG(::ORLN::log::SEV_ERROR, __VA_ARGS__)
#define LOGW(...) LPSDK_LOG(::ORLN::log::SEV_WARNING, __VA_ARGS__)
#define LOGI(...) LPSDK_LOG(::ORLN::log::SEV_INFO, __VA_ARGS__)
#define LOGD(...) LPSDK_LOG(::ORLN::log::SEV_DEBUG, __VA_ARGS__)
#define LOGV(...) LPSDK_LOG(::ORLN::log::SEV_VERBOSE, __VA_ARGS__)
