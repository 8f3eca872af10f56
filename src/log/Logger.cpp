/*
 * Implements the process-wide logger behind the log macros. A record passes two gates:
 * g_maxSeverity, read without a lock before the message is even built, and then the level of each
 * sink. write() takes its own reference to the current logger, so one that is replaced meanwhile
 * lives until the record is out. Changes to the sink set mostly build a new logger from the old
 * one's sinks and swap it in under g_installMutex. The environment is read once, while the library
 * loads, and later calls build on what that left.
 */
#include "log/Logger.h"

#include <spdlog/sinks/base_sink.h>
// The compiled spdlog instantiates base_sink for std::mutex only; the
// recursive one of CallbackSink is instantiated here.
#include <spdlog/sinks/base_sink-inl.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "log/LastError.h"
#include "log/Log.h"

namespace ORLN {
namespace log {

// Constant-initialised, so a log statement in another file's static initialiser already finds a
// valid "no logger" value.
std::atomic<int> g_maxSeverity{SEV_NONE};

namespace {

// Not recursive. Code that holds it uses applyLevels() and swapLogger(), which do not lock;
// calling install() or setMaxSeverity() there would deadlock.
std::mutex g_installMutex;
std::shared_ptr<spdlog::logger> g_logger;  // guarded by atomic_load/atomic_store
// What the environment or lpsdk_SetLogLevel asked for: the level of every sink
// but those that filter by a configuration of their own (the trace module).
int g_userSeverity = SEV_NONE;                  // guarded by g_installMutex
std::vector<spdlog::sink_ptr> g_selfFiltering;  // guarded by g_installMutex

// The two scales run in opposite directions: here a larger number means more detail, in spdlog a
// higher level means more severe. Numbers outside the enum give trace.
spdlog::level::level_enum toSpdlog(int severity) {
    switch (severity) {
        case SEV_NONE:
            return spdlog::level::off;
        case SEV_FATAL:
            return spdlog::level::critical;
        case SEV_ERROR:
            return spdlog::level::err;
        case SEV_WARNING:
            return spdlog::level::warn;
        case SEV_INFO:
            return spdlog::level::info;
        case SEV_DEBUG:
            return spdlog::level::debug;
        default:
            return spdlog::level::trace;
    }
}

// "%!" and "%#" print the function and line from the source_loc that write() passes.
constexpr const char* kPattern = "%Y-%m-%d %H:%M:%S.%e %-8l [%t] %! line %#: %v";

}  // namespace

void Line::add(double v) {
    char buf[64];
    // "%g" keeps six significant digits, so 1234567.0 is logged as 1.23457e+06.
    std::snprintf(buf, sizeof buf, "%g", v);
    text_ += buf;
}

void Line::add(const void* p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%" PRIxPTR, reinterpret_cast<std::uintptr_t>(p));
    text_ += buf;
}

void Line::add(long long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", v);
    text_ += buf;
}

void Line::add(unsigned long long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%llu", v);
    text_ += buf;
}

void write(int severity, const char* function, int line, const std::string& message) {
    // Has to come before the severity check: inside an exported function error statements arrive
    // even without a logger, and the last-error text would be lost if the check returned first.
    if (severity <= SEV_ERROR) noteError(message);
    if (!enabled(severity)) return;
    std::shared_ptr<spdlog::logger> logger = std::atomic_load(&g_logger);
    if (!logger) return;
    logger->log(spdlog::source_loc{"", line, function}, toSpdlog(severity), message);
}

namespace {

// Compares sinks by identity, not by type. It reads g_selfFiltering, so the caller must hold
// g_installMutex.
bool filtersItself(const spdlog::sink_ptr& sink) {
    for (const spdlog::sink_ptr& own : g_selfFiltering)
        if (own == sink) return true;
    return false;
}

// Gives each sink of `logger` its level (the user's, or everything for a sink
// that filters itself) and sets the maximum severity that is built: the
// user's, or verbose while a self-filtering sink is attached. Called with
// g_installMutex held.
void applyLevels(const std::shared_ptr<spdlog::logger>& logger) {
    if (!logger || g_userSeverity <= SEV_NONE) {
        g_maxSeverity.store(SEV_NONE, std::memory_order_relaxed);
        return;
    }
    bool selfFiltering = false;
    for (const spdlog::sink_ptr& sink : logger->sinks()) {
        const bool own = filtersItself(sink);
        selfFiltering = selfFiltering || own;
        sink->set_level(own ? spdlog::level::trace : toSpdlog(g_userSeverity));
    }
    // With the user's severity at warning (3) and a self-filtering sink attached, a debug record
    // (5) must still be built. That sink receives it, while the others drop it by the level set in
    // the loop above.
    g_maxSeverity.store(selfFiltering ? SEV_VERBOSE : g_userSeverity, std::memory_order_relaxed);
}

}  // namespace

void install(std::shared_ptr<spdlog::logger> logger, int maxSeverity) {
    std::lock_guard<std::mutex> lock(g_installMutex);
    g_userSeverity = logger ? maxSeverity : SEV_NONE;
    g_selfFiltering.clear();
    if (logger) {
        // Wide open on purpose, since the logger's own level would otherwise default to info and
        // hold back debug and verbose records that g_maxSeverity lets through.
        logger->set_level(spdlog::level::trace);
        logger->set_pattern(kPattern);
    }
    std::atomic_store(&g_logger, std::move(logger));
    // The parameter was moved from in the line above, so whether a logger exists is asked of the
    // global.
    g_maxSeverity.store(std::atomic_load(&g_logger) ? maxSeverity : SEV_NONE,
                        std::memory_order_relaxed);
}

void uninstall() {
    install(nullptr, SEV_NONE);
}

std::shared_ptr<spdlog::logger> current() {
    return std::atomic_load(&g_logger);
}

void addSink(spdlog::sink_ptr sink) {
    std::shared_ptr<spdlog::logger> logger = current();
    if (!logger) {
        install(std::make_shared<spdlog::logger>("LabelPrinterSDK", sink), SEV_VERBOSE);
        return;
    }
    // The logger's set_pattern reaches only the sinks attached when it is called, so a sink added
    // later needs the pattern itself.
    sink->set_pattern(kPattern);
    logger->sinks().push_back(std::move(sink));
}

void installPlatformSinks(const std::vector<spdlog::sink_ptr>& sinks,
                          const std::vector<spdlog::sink_ptr>& selfFiltering) {
    std::lock_guard<std::mutex> lock(g_installMutex);
    std::shared_ptr<spdlog::logger> existing = std::atomic_load(&g_logger);
    std::vector<spdlog::sink_ptr> all;
    if (existing) all = existing->sinks();
    // Quiet unless asked: without the environment's level, warnings and errors only.
    if (!existing || g_userSeverity <= SEV_NONE) g_userSeverity = SEV_WARNING;
    all.insert(all.end(), sinks.begin(), sinks.end());
    all.insert(all.end(), selfFiltering.begin(), selfFiltering.end());
    g_selfFiltering.insert(g_selfFiltering.end(), selfFiltering.begin(), selfFiltering.end());
    // A new logger instead of appending to the existing one: a thread still logging through the
    // old logger walks a sink list that does not change under it.
    auto logger = std::make_shared<spdlog::logger>("LabelPrinterSDK", all.begin(), all.end());
    logger->set_level(spdlog::level::trace);
    logger->set_pattern(kPattern);
    std::atomic_store(&g_logger, logger);
    applyLevels(logger);
}

// Ignores case. Any name but the five below, "fatal" included, gives SEV_NONE, which
// installFromEnvironment() reports as not recognised.
int severityFromName(const std::string& name) {
    std::string lower;
    // std::tolower is defined only for EOF and unsigned char values, hence the cast for bytes from
    // 0x80 up.
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "verbose") return SEV_VERBOSE;
    if (lower == "debug") return SEV_DEBUG;
    if (lower == "info") return SEV_INFO;
    if (lower == "warning") return SEV_WARNING;
    if (lower == "error") return SEV_ERROR;
    return SEV_NONE;
}

void installFromEnvironment() {
    {
        const char* level = std::getenv("LABELPRINTER_LOG_LEVEL");
        if (!level || !*level) return;
        int severity = severityFromName(level);
        if (severity == SEV_NONE) {
            // Goes straight to stderr because no logger is installed at this point.
            std::fprintf(stderr,
                         "LabelPrinterSDK: LABELPRINTER_LOG_LEVEL=%s is not one of verbose, "
                         "debug, info, warning, error; logging stays off\n",
                         level);
            return;
        }
        const char* file = std::getenv("LABELPRINTER_LOG_FILE");
        // The file sink throws when its file cannot be opened. This runs during static
        // initialisation, where an escaping exception would end the process; caught here, it only
        // leaves logging off.
        try {
            spdlog::sink_ptr sink;
            if (file && *file) {
                // The false means "do not truncate": records are appended to a file that already
                // exists.
                sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file, false);
            } else {
                sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
            }
            auto logger = std::make_shared<spdlog::logger>("LabelPrinterSDK", sink);
            // Trace is the lowest level, so each record is flushed as it is written and the output
            // is not lost if the process dies.
            logger->flush_on(spdlog::level::trace);
            install(std::move(logger), severity);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "LabelPrinterSDK: cannot open log file %s: %s\n",
                         file ? file : "(null)", e.what());
        }
    }
}

namespace {

// Hands each record's severity and message text to a caller's function. The
// mutex is recursive: a record logged by the callback itself reaches the
// callback again on the same thread instead of waiting for itself.
class CallbackSink final : public spdlog::sinks::base_sink<std::recursive_mutex> {
  public:
    CallbackSink(RecordCallback callback, void* user) : callback_(callback), user_(user) {}

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // Copied to get a terminating NUL. The copy dies when this method returns, so the callback
        // must not keep the pointer.
        std::string text(msg.payload.data(), msg.payload.size());
        // Runs with the sink's mutex held, so a slow callback makes other threads that log wait.
        callback_(fromSpdlog(msg.level), text.c_str(), user_);
    }
    void flush_() override {}

  private:
    // The reverse of toSpdlog(), so the callback sees the library's own numbers; trace comes back
    // as verbose.
    static int fromSpdlog(spdlog::level::level_enum level) {
        switch (level) {
            case spdlog::level::critical:
                return SEV_FATAL;
            case spdlog::level::err:
                return SEV_ERROR;
            case spdlog::level::warn:
                return SEV_WARNING;
            case spdlog::level::info:
                return SEV_INFO;
            case spdlog::level::debug:
                return SEV_DEBUG;
            default:
                return SEV_VERBOSE;
        }
    }

    RecordCallback callback_;
    void* user_;
};

// Replaces the logger by one with `sinks` (none: no logger) at `severity`.
// Called with g_installMutex held.
void swapLogger(std::vector<spdlog::sink_ptr> sinks, int severity) {
    // g_userSeverity is not touched in this branch, so a callback set after the last sink was
    // removed starts with the severity used before.
    if (sinks.empty()) {
        std::atomic_store(&g_logger, std::shared_ptr<spdlog::logger>());
        g_maxSeverity.store(SEV_NONE, std::memory_order_relaxed);
        return;
    }
    auto logger = std::make_shared<spdlog::logger>("LabelPrinterSDK", sinks.begin(), sinks.end());
    logger->set_level(spdlog::level::trace);
    logger->set_pattern(kPattern);
    logger->flush_on(spdlog::level::trace);
    std::atomic_store(&g_logger, logger);
    // Must precede applyLevels(), which reads the sink levels and the maximum from it.
    g_userSeverity = severity;
    applyLevels(logger);
}

}  // namespace

void setMaxSeverity(int severity) {
    std::lock_guard<std::mutex> lock(g_installMutex);
    std::shared_ptr<spdlog::logger> logger = std::atomic_load(&g_logger);
    // Asking for a severity while nothing is installed turns logging on, to stderr. With 0 or less
    // and no logger, the code below merely records "off".
    if (!logger && severity > SEV_NONE) {
        swapLogger({std::make_shared<spdlog::sinks::stderr_sink_mt>()}, severity);
        return;
    }
    // At 0 the logger and its sinks stay installed and only the gate closes, so a later call with
    // a higher number brings the same outputs back.
    g_userSeverity = severity < SEV_NONE ? SEV_NONE : severity;
    applyLevels(logger);
}

void setCallback(RecordCallback callback, void* user) {
    std::lock_guard<std::mutex> lock(g_installMutex);
    std::shared_ptr<spdlog::logger> logger = std::atomic_load(&g_logger);
    std::vector<spdlog::sink_ptr> sinks;
    if (logger) {
        // An earlier callback is left out, so at most one remains attached; a null callback thus
        // just removes it. The other sinks move to the new logger.
        for (const auto& sink : logger->sinks())
            if (!std::dynamic_pointer_cast<CallbackSink>(sink)) sinks.push_back(sink);
    }
    if (callback) sinks.push_back(std::make_shared<CallbackSink>(callback, user));
    // With no severity chosen yet, a callback would receive nothing, so info is used.
    swapLogger(std::move(sinks), g_userSeverity <= SEV_NONE ? SEV_INFO : g_userSeverity);
}

void configureFromEnvironment() {
    // The initialiser of kConfiguredAtLoad makes the first call, and later ones do nothing.
    // Globals of one file are initialised in order of definition, so that constant has to stay
    // below the globals that install() uses.
    static std::once_flag once;
    std::call_once(once, installFromEnvironment);
}

namespace {
// Configures the host logger once when the library is loaded.
[[maybe_unused]] const bool kConfiguredAtLoad = (configureFromEnvironment(), true);
}  // namespace

}  // namespace log
}  // namespace ORLN
