// Records every log line written while it lives, for assertions on the exact
// text and severity. Installs itself as the library's logger and puts the
// previous logger (if any) back on destruction, so captures may nest.
#pragma once

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "log/Log.h"
#include "log/Logger.h"

namespace lpsdk_test {

struct LogRecord {
    int severity;          // ORLN::log::SEV_*
    std::string function;  // full signature text
    int line;
    std::string message;
};

class RecordingSink : public spdlog::sinks::base_sink<std::mutex> {
  public:
    std::vector<LogRecord> records() {
        std::lock_guard<std::mutex> lock(mutex_);
        return records_;
    }

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        records_.push_back({toSeverity(msg.level), msg.source.funcname ? msg.source.funcname : "",
                            msg.source.line, std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}

  private:
    static int toSeverity(spdlog::level::level_enum level) {
        switch (level) {
            case spdlog::level::critical:
                return ORLN::log::SEV_FATAL;
            case spdlog::level::err:
                return ORLN::log::SEV_ERROR;
            case spdlog::level::warn:
                return ORLN::log::SEV_WARNING;
            case spdlog::level::info:
                return ORLN::log::SEV_INFO;
            case spdlog::level::debug:
                return ORLN::log::SEV_DEBUG;
            default:
                return ORLN::log::SEV_VERBOSE;
        }
    }
    std::vector<LogRecord> records_;
};

class LogCapture {
  public:
    explicit LogCapture(int maxSeverity = ORLN::log::SEV_VERBOSE)
        : sink_(std::make_shared<RecordingSink>()),
          previous_(ORLN::log::current()),
          previousSeverity_(ORLN::log::g_maxSeverity.load()) {
        ORLN::log::install(std::make_shared<spdlog::logger>("test", sink_), maxSeverity);
    }
    ~LogCapture() {
        if (previous_)
            ORLN::log::install(previous_, previousSeverity_);
        else
            ORLN::log::uninstall();
    }

    std::vector<LogRecord> records() { return sink_->records(); }

    // True when a record of `severity` has exactly the message `message`.
    bool has(int severity, const std::string& message) {
        for (const auto& r : records())
            if (r.severity == severity && r.message == message) return true;
        return false;
    }
    // True when a record of `severity` contains `fragment`.
    bool contains(int severity, const std::string& fragment) {
        for (const auto& r : records())
            if (r.severity == severity && r.message.find(fragment) != std::string::npos)
                return true;
        return false;
    }
    // Every message joined by newlines, for failure output.
    std::string dump() {
        std::string all;
        for (const auto& r : records()) all += std::to_string(r.severity) + " " + r.message + "\n";
        return all;
    }

  private:
    std::shared_ptr<RecordingSink> sink_;
    std::shared_ptr<spdlog::logger> previous_;
    int previousSeverity_;
};

}  // namespace lpsdk_test
