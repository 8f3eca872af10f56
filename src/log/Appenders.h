// The two platform appenders of the logger and the trace-module configuration
// file. Both appenders are spdlog sinks that format each record themselves
// and take no lock: the Android log and the trace module are safe for
// concurrent callers.
#pragma once

#include <spdlog/details/log_msg.h>
#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>

#include <string>

namespace plog {

// "[" thread id "] " message: no date, severity, function, line or newline.
struct NoNewLineFormatter {
    static std::string format(const spdlog::details::log_msg& record);
};

// Writes each record to the Android system log under the tag "LabelPrinterSDK"
// as "[tid] [function@line] message", fatal..verbose mapped to the Android
// priorities of the same names.
class AndroidAppender : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
  public:
    explicit AndroidAppender(const char* tag);

  protected:
    void sink_it_(const spdlog::details::log_msg& record) override;
    void flush_() override {}

  private:
    std::string tag_;
};

// Forwards each record to the trace-module library. Construction opens the
// library (by bare name unless a test names another file), looks up its
// fourteen functions and initialises the module from `configPath`; every
// failure is logged at debug severity (never to standard error of its own)
// and leaves the appender dropping records. Neither the module nor the library is ever closed.
template <class Formatter>
class ORLNTraceModuleAppender : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
  public:
    using LogFunction = int (*)(void*, const char*, ...);

    explicit ORLNTraceModuleAppender(const std::string& configPath,
                                     const char* library = "libTraceModule.so");
    ~ORLNTraceModuleAppender() override {}

    // The record's text through Formatter, then "%s" and that text to the
    // function of its severity; nothing without a module or that function.
    void write(const spdlog::details::log_msg& record);
    bool active() const { return moduleHandle_ != nullptr; }

  protected:
    void sink_it_(const spdlog::details::log_msg& record) override { write(record); }
    void flush_() override {}

  private:
    void* moduleHandle_ = nullptr;
    void* libraryHandle_ = nullptr;
    int (*LOG_MODULE_INIT_)(const char*, const char*, void**) = nullptr;
    void* LOG_MODULE_DESTORY_ = nullptr;
    void* LOG_LEVEL_ = nullptr;
    LogFunction LOG_TRACE_ = nullptr;
    LogFunction LOG_DEBUG_ = nullptr;
    LogFunction LOG_INFO_ = nullptr;
    LogFunction LOG_NOTICE_ = nullptr;
    LogFunction LOG_WARN_ = nullptr;
    LogFunction LOG_ERROR_ = nullptr;
    LogFunction LOG_CRIT_ = nullptr;
    LogFunction LOG_FATAL_ = nullptr;
    void* LOG_MSG_FLUSH_ = nullptr;
    void* SourceInfo_ = nullptr;
    void* GetVersionInfo_ = nullptr;
};

extern template class ORLNTraceModuleAppender<NoNewLineFormatter>;

}  // namespace plog

namespace ORLN {
namespace log {

// Section and keys of the trace-module configuration.
constexpr const char* kTraceSection = "log_mode_labelprintersdk";

// Writes DIR/logs/labelprintersdk/LogConfigLabelPrinter.ini through the INI
// library when it does not exist and returns its path; "" (after a
// debug line) when the INI library or its function is missing.
std::string createLogINI(std::string dir, const char* library = "libIniProfile.so");

}  // namespace log
}  // namespace ORLN
