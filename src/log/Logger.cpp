#include "log/Logger.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "log/Log.h"

namespace ORLN {
namespace log {

std::atomic<int> g_maxSeverity{SEV_NONE};

namespace {

std::mutex g_installMutex;
std::shared_ptr<spdlog::logger> g_logger;  // guarded by atomic_load/atomic_store

spdlog::level::level_enum toSpdlog(int severity) {
    switch (severity) {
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

constexpr const char* kPattern = "%Y-%m-%d %H:%M:%S.%e %-8l [%t] %! line %#: %v";

}  // namespace

void Line::add(double v) {
    char buf[64];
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
    std::shared_ptr<spdlog::logger> logger = std::atomic_load(&g_logger);
    if (!logger) return;
    logger->log(spdlog::source_loc{"", line, function}, toSpdlog(severity), message);
}

void install(std::shared_ptr<spdlog::logger> logger, int maxSeverity) {
    std::lock_guard<std::mutex> lock(g_installMutex);
    if (logger) {
        logger->set_level(spdlog::level::trace);
        logger->set_pattern(kPattern);
    }
    std::atomic_store(&g_logger, std::move(logger));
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
    sink->set_pattern(kPattern);
    logger->sinks().push_back(std::move(sink));
}

void installPlatformSinks(const std::vector<spdlog::sink_ptr>& sinks) {
    std::shared_ptr<spdlog::logger> existing = current();
    std::vector<spdlog::sink_ptr> all;
    if (existing) {
        spdlog::level::level_enum level = toSpdlog(g_maxSeverity.load());
        for (const spdlog::sink_ptr& sink : existing->sinks()) {
            sink->set_level(level);
            all.push_back(sink);
        }
    }
    all.insert(all.end(), sinks.begin(), sinks.end());
    auto logger = std::make_shared<spdlog::logger>("LabelPrinterSDK", all.begin(), all.end());
    install(std::move(logger), SEV_VERBOSE);
}

int severityFromName(const std::string& name) {
    std::string lower;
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
            std::fprintf(stderr,
                         "LabelPrinterSDK: LABELPRINTER_LOG_LEVEL=%s is not one of verbose, "
                         "debug, info, warning, error; logging stays off\n",
                         level);
            return;
        }
        const char* file = std::getenv("LABELPRINTER_LOG_FILE");
        try {
            spdlog::sink_ptr sink;
            if (file && *file) {
                sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file, false);
            } else {
                sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
            }
            auto logger = std::make_shared<spdlog::logger>("LabelPrinterSDK", sink);
            logger->flush_on(spdlog::level::trace);
            install(std::move(logger), severity);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "LabelPrinterSDK: cannot open log file %s: %s\n",
                         file ? file : "(null)", e.what());
        }
    }
}

void configureFromEnvironment() {
    static std::once_flag once;
    std::call_once(once, installFromEnvironment);
}

namespace {
// Configures the host logger once when the library is loaded.
[[maybe_unused]] const bool kConfiguredAtLoad = (configureFromEnvironment(), true);
}  // namespace

}  // namespace log
}  // namespace ORLN
