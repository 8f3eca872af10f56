// A trace module for the appender tests: LOG_MODULE_INIT accepts any
// configuration, and every per-severity call is kept with its format and
// first argument, readable through RecordedCalls. It lacks LOG_CRIT on
// purpose, and LOG_WARN too, to show that a missing function is never called.
#include <cstdarg>
#include <cstring>
#include <mutex>
#include <string>

namespace {
std::mutex g_mutex;
std::string g_calls;
int g_module = 1;

void keep(const char* level, const char* format, va_list args) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_calls += level;
    g_calls += '|';
    g_calls += format;
    g_calls += '|';
    if (std::strcmp(format, "%s") == 0) g_calls += va_arg(args, const char*);
    g_calls += '\n';
}
}  // namespace

#define RECORDING(name)                                                                          \
    extern "C" __attribute__((visibility("default"))) int name(void*, const char* format, ...) { \
        va_list args;                                                                            \
        va_start(args, format);                                                                  \
        keep(#name, format, args);                                                               \
        va_end(args);                                                                            \
        return 0;                                                                                \
    }

extern "C" __attribute__((visibility("default"))) int LOG_MODULE_INIT(const char* config,
                                                                      const char* section,
                                                                      void** module) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_calls += std::string("INIT|") + config + "|" + section + "\n";
    *module = &g_module;
    return 0;
}
RECORDING(LOG_TRACE)
RECORDING(LOG_DEBUG)
RECORDING(LOG_INFO)
RECORDING(LOG_ERROR)
RECORDING(LOG_FATAL)

extern "C" __attribute__((visibility("default"))) const char* RecordedCalls() {
    static std::string copy;
    std::lock_guard<std::mutex> lock(g_mutex);
    copy = g_calls;
    g_calls.clear();
    return copy.c_str();
}
