// Installing and removing the logger behind the LOG* statements of Log.h.
// The platform appenders (Android system log, trace module) are spdlog sinks
// added with addSink; the host configuration comes from the environment:
//   LABELPRINTER_LOG_LEVEL  verbose | debug | info | warning | error
//   LABELPRINTER_LOG_FILE   path of a file to append to (standard error when unset)
#pragma once

#include <spdlog/logger.h>

#include <memory>
#include <string>
#include <vector>

namespace ORLN {
namespace log {

// Makes `logger` the one logger and lets severities up to `maxSeverity` through.
void install(std::shared_ptr<spdlog::logger> logger, int maxSeverity);
// Removes the logger; every statement is skipped again.
void uninstall();
// The installed logger, or null.
std::shared_ptr<spdlog::logger> current();
// Adds a sink to the installed logger; creates a logger at verbose when none exists.
void addSink(spdlog::sink_ptr sink);

// Adds the platform sinks. `sinks` (the Android log) take the level the
// environment set, or warning when it set none, as the sinks already
// installed do; `selfFiltering` sinks (the trace module, which filters by its
// own configuration) get every record.
void installPlatformSinks(const std::vector<spdlog::sink_ptr>& sinks,
                          const std::vector<spdlog::sink_ptr>& selfFiltering = {});

// Parses a severity word of LABELPRINTER_LOG_LEVEL; returns 0 for an unknown word.
int severityFromName(const std::string& name);

// Reads the two environment variables once and installs a logger when the
// level is set. Called at library load; later calls do nothing.
void configureFromEnvironment();
// Reads the two variables now and installs a logger when the level is set.
void installFromEnvironment();

}  // namespace log
}  // namespace ORLN

namespace ORLN {
namespace log {

// Run-time control, for the exported logging functions. Both are safe while
// other threads log: a change builds a new logger and swaps it in.
using RecordCallback = void (*)(int severity, const char* text, void* user);
// 0 turns logging off; 1..6 sets the maximum of every destination but the
// trace module, starting a standard-error logger when none exists.
void setMaxSeverity(int severity);
// Adds (or, for a null callback, removes) the callback destination.
void setCallback(RecordCallback callback, void* user);

}  // namespace log
}  // namespace ORLN
