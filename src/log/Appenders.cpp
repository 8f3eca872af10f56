/*
 * Carries log records to the Android log and to a native trace library that is looked up at run
 * time. Both sinks build their text from the record itself, so a pattern set on the logger does
 * not shape it. The trace functions are kept as pointers that may be null, and records are
 * forwarded only after the module's init function has returned 0. createLogINI() returns the path
 * of a configuration file holding the section that the trace sink's constructor names to that init
 * function.
 */
#include "log/Appenders.h"

#include <android/log.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "log/Log.h"

namespace plog {

std::string NoNewLineFormatter::format(const spdlog::details::log_msg& record) {
    std::string text = "[" + std::to_string(record.thread_id) + "] ";
    // The payload is a view without a terminating NUL, so its size has to go with it.
    text.append(record.payload.data(), record.payload.size());
    return text;
}

AndroidAppender::AndroidAppender(const char* tag) : tag_(tag) {}

void AndroidAppender::sink_it_(const spdlog::details::log_msg& record) {
    // By spdlog level: trace, debug, info, warn, err, critical, off.
    static constexpr int kPriority[] = {ANDROID_LOG_VERBOSE, ANDROID_LOG_DEBUG, ANDROID_LOG_INFO,
                                        ANDROID_LOG_WARN,    ANDROID_LOG_ERROR, ANDROID_LOG_FATAL,
                                        ANDROID_LOG_VERBOSE};
    // As unsigned, a negative level becomes a huge number, and the single bound check below covers
    // both ends of the table.
    const unsigned level = static_cast<unsigned>(record.level);
    const int priority = level < std::size(kPriority) ? kPriority[level] : ANDROID_LOG_VERBOSE;
    std::string text = "[" + std::to_string(record.thread_id) + "] [";
    // Null for a record logged without a source location, and a null pointer must not be appended
    // to a std::string.
    if (record.source.funcname) text += record.source.funcname;
    text += "@" + std::to_string(record.source.line) + "] ";
    text.append(record.payload.data(), record.payload.size());
    __android_log_write(priority, tag_.c_str(), text.c_str());
}

template <class Formatter>
ORLNTraceModuleAppender<Formatter>::ORLNTraceModuleAppender(const std::string& configPath,
                                                            const char* library) {
    libraryHandle_ = dlopen(library, RTLD_LAZY);
    if (libraryHandle_ == nullptr) LOGD("ORLNTraceModuleAppender load dll failed", library);
    // With no library this gives null for every name, so a failed dlopen needs no early return:
    // the constructor ends at the null check of LOG_MODULE_INIT_.
    auto find = [this](const char* name) {
        return libraryHandle_ ? dlsym(libraryHandle_, name) : nullptr;
    };
    // dlsym returns an untyped address. The cast supplies the signature used for the call, and
    // nothing verifies it against the library.
    LOG_MODULE_INIT_ =
        reinterpret_cast<int (*)(const char*, const char*, void**)>(find("LOG_MODULE_INIT"));
    LOG_MODULE_DESTORY_ = find("LOG_MODULE_DESTORY");
    LOG_LEVEL_ = find("LOG_LEVEL");
    LOG_TRACE_ = reinterpret_cast<LogFunction>(find("LOG_TRACE"));
    LOG_DEBUG_ = reinterpret_cast<LogFunction>(find("LOG_DEBUG"));
    LOG_INFO_ = reinterpret_cast<LogFunction>(find("LOG_INFO"));
    LOG_NOTICE_ = reinterpret_cast<LogFunction>(find("LOG_NOTICE"));
    LOG_WARN_ = reinterpret_cast<LogFunction>(find("LOG_WARN"));
    LOG_ERROR_ = reinterpret_cast<LogFunction>(find("LOG_ERROR"));
    LOG_CRIT_ = reinterpret_cast<LogFunction>(find("LOG_CRIT"));
    LOG_FATAL_ = reinterpret_cast<LogFunction>(find("LOG_FATAL"));
    LOG_MSG_FLUSH_ = find("LOG_MSG_FLUSH");
    SourceInfo_ = find("SourceInfo");
    GetVersionInfo_ = find("GetVersionInfo");
    if (LOG_MODULE_INIT_ == nullptr) {
        LOGD("ORLN_LOG_MODULE_INIT NULL");
        return;
    }
    // Received in a local first, because a non-null moduleHandle_ is what write() and active()
    // take as "initialised"; a failed init must leave it null.
    void* module = nullptr;
    int result = LOG_MODULE_INIT_(configPath.c_str(), ORLN::log::kTraceSection, &module);
    if (result != 0) {
        LOGD("ORLN_LOG_MODULE_INIT call failed:", result);
        return;
    }
    moduleHandle_ = module;
    if (LOG_DEBUG_) LOG_DEBUG_(moduleHandle_, "LOG_MODULE_INIT SUCCESS");
}

template <class Formatter>
void ORLNTraceModuleAppender<Formatter>::write(const spdlog::details::log_msg& record) {
    std::string text = Formatter::format(record);
    if (moduleHandle_ == nullptr) return;
    // By spdlog level: trace, debug, info, warn, err, critical (off: none).
    LogFunction const ORLNTraceModuleAppender::*const kFunction[] = {
        &ORLNTraceModuleAppender::LOG_TRACE_, &ORLNTraceModuleAppender::LOG_DEBUG_,
        &ORLNTraceModuleAppender::LOG_INFO_,  &ORLNTraceModuleAppender::LOG_WARN_,
        &ORLNTraceModuleAppender::LOG_ERROR_, &ORLNTraceModuleAppender::LOG_FATAL_};
    // The level indexes a table of pointers to members, which this->* resolves to this object's
    // function. A warning has level 3 and selects LOG_WARN_; off is 6, past the six entries, and
    // gives null.
    const unsigned level = static_cast<unsigned>(record.level);
    LogFunction function = level < std::size(kFunction) ? this->*kFunction[level] : nullptr;
    // The text goes in as an argument and not as the format, so a percent sign in a message is not
    // taken for a conversion.
    if (function) function(moduleHandle_, "%s", text.c_str());
}

// The template's members are defined in this file and the header declares this instantiation
// extern, so another Formatter needs a line of its own here.
template class ORLNTraceModuleAppender<NoNewLineFormatter>;

}  // namespace plog

namespace ORLN {
namespace log {

namespace {

// Key and value pairs in the order they are written.
const char* const kTraceKeys[][2] = {
    {"encrypt", "0"},
    {"PidAndTid", "%N%P"},
    {"module_name", "[LabelPrinterSDK]"},
    {"SysConfFormat", "%N%O"},
    {"format", "%D%T%E%F%L%N"},
    {"flush_size", "0"},
    {"max_file_size", "20971520"},
    {"mode", "Log_Mode_Date"},
    {"level", "Log_Level_Info"},
    {"max_backup_index", "1"},
    {"time_span", "5"},
};

}  // namespace

std::string createLogINI(std::string dir, const char* library) {
    const std::string folder = dir + "/logs/labelprintersdk";
    const std::string configPath = folder + "/LogConfigLabelPrinter.ini";
    const std::string logPath = folder + "/LabelPrinterSDK.log";
    struct stat st {};
    // A file that is already there is left alone: edits made to it survive, and changes to
    // kTraceKeys do not reach it.
    if (stat(configPath.c_str(), &st) == 0) return configPath;
    void* ini = dlopen(library, RTLD_LAZY);
    if (ini == nullptr) {
        LOGD("LabelPrinterSDKInitialize createLogINI load dll failed", library);
        return std::string();
    }
    using WriteFunction = int (*)(const char*, const char*, const char*, const char*);
    auto writeKey = reinterpret_cast<WriteFunction>(dlsym(ini, "WriteConfigFileString"));
    if (writeKey == nullptr) {
        LOGD(
            "LabelPrinterSDKInitialize createLogINI load dll failed WriteConfigFileString == NULL");
        dlclose(ini);
        return std::string();
    }
    for (const auto& pair : kTraceKeys)
        writeKey(kTraceSection, pair[0], pair[1], configPath.c_str());
    writeKey(kTraceSection, "file_name", logPath.c_str(), configPath.c_str());
    // Only after the last writeKey call, as the pointer leads into this library and is dead once
    // it is unloaded.
    dlclose(ini);
    return configPath;
}

}  // namespace log
}  // namespace ORLN
