/*
 * Writes leveled, timestamped lines to log files that rotate by size, behind a C interface.
 * LOG_MODULE_INIT turns one configuration section into a Module with an open file and hands it out
 * as an opaque handle, which the caller owns until LOG_MODULE_DESTORY. The level functions all go
 * through writeLine, which builds the line on the calling thread and takes the module's mutex only
 * for the file work. SourceInfo leaves its text in a thread-local string, which the next line
 * built on that thread uses up.
 */
#include "TraceModule.h"

#include <sys/stat.h>
#include <sys/time.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// writeLine and LOG_MSG_FLUSH hold `mutex` while they touch `file`, `size` and `pending`. `size`
// counts the bytes of the current file, `pending` those written since the last flush.
struct Module {
    std::mutex mutex;
    std::string fileName;
    std::string name;
    int level = TRACE_LEVEL_INFO;
    unsigned long long maxFileSize = 0;
    int maxBackup = 1;
    unsigned long long flushSize = 0;
    FILE* file = nullptr;
    unsigned long long size = 0;
    unsigned long long pending = 0;
};

thread_local std::string t_source;

// Indexed by level number, so the order must follow the TRACE_LEVEL_* enum, starting at 0.
const char* const kLevelNames[] = {"TRACE", "DEBUG", "INFO", "NOTICE",
                                   "WARN",  "ERROR", "CRIT", "FATAL"};

// Stripping '\r' lets configuration files with CRLF line ends work.
std::string trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// Succeeds if the section header was seen, even with no keys under it. A section that appears
// twice is merged, and the later value of a repeated key wins.
bool readSection(const char* path, const char* section, std::map<std::string, std::string>* keys) {
    std::ifstream in(path);
    if (!in) return false;
    const std::string header = "[" + std::string(section) + "]";
    bool inSection = false, seen = false;
    for (std::string line; std::getline(in, line);) {
        std::string t = trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t[0] == '[') {
            inSection = (t == header);
            seen = seen || inSection;
            continue;
        }
        // Splits at the first '=', so "key = a=b" gives the value "a=b".
        size_t eq = t.find('=');
        if (inSection && eq != std::string::npos)
            (*keys)[trim(t.substr(0, eq))] = trim(t.substr(eq + 1));
    }
    return seen;
}

int levelFromName(const std::string& name) {
    static const std::map<std::string, int> names = {
        {"Log_Level_Trace", TRACE_LEVEL_TRACE}, {"Log_Level_Debug", TRACE_LEVEL_DEBUG},
        {"Log_Level_Info", TRACE_LEVEL_INFO},   {"Log_Level_Notice", TRACE_LEVEL_NOTICE},
        {"Log_Level_Warn", TRACE_LEVEL_WARN},   {"Log_Level_Error", TRACE_LEVEL_ERROR},
        {"Log_Level_Crit", TRACE_LEVEL_CRIT},   {"Log_Level_Fatal", TRACE_LEVEL_FATAL}};
    auto it = names.find(name);
    return it == names.end() ? TRACE_LEVEL_INFO : it->second;
}

// A missing or empty value, or one with trailing text, gives the fallback: "10MB" is not read as
// 10.
unsigned long long number(const std::map<std::string, std::string>& keys, const char* key,
                          unsigned long long fallback) {
    auto it = keys.find(key);
    if (it == keys.end() || it->second.empty()) return fallback;
    char* end = nullptr;
    unsigned long long value = std::strtoull(it->second.c_str(), &end, 10);
    return *end ? fallback : value;
}

// For "/var/log/a.log" this makes "/var", then "/var/log"; the last component is left to fopen.
// The search starts at 1 to skip the root slash, and EEXIST is the normal case.
bool makeParents(const std::string& path) {
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
        std::string dir = path.substr(0, at);
        if (mkdir(dir.c_str(), 0775) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool openFile(Module* m) {
    m->file = std::fopen(m->fileName.c_str(), "ab");
    if (!m->file) return false;
    struct stat st {};
    // The file is opened for appending, so bytes from earlier runs must count towards the rotation
    // limit.
    m->size = stat(m->fileName.c_str(), &st) == 0 ? static_cast<unsigned long long>(st.st_size) : 0;
    return true;
}

// file -> file.1 -> ... -> file.N; the oldest goes.
void rotate(Module* m) {
    std::fclose(m->file);
    m->file = nullptr;
    if (m->maxBackup > 0) {
        // Counts down so that no file is overwritten before it has moved: with maxBackup 3, .2
        // becomes .3, .1 becomes .2, then the log becomes .1. Renames of backups that do not exist
        // yet simply fail.
        for (int i = m->maxBackup - 1; i >= 1; --i)
            std::rename((m->fileName + "." + std::to_string(i)).c_str(),
                        (m->fileName + "." + std::to_string(i + 1)).c_str());
        std::rename(m->fileName.c_str(), (m->fileName + ".1").c_str());
    } else {
        std::remove(m->fileName.c_str());
    }
    // On failure `file` stays null, which writeLine tests right after the rotation.
    openFile(m);
}

int writeLine(void* handle, int level, const char* format, va_list args) {
    Module* m = static_cast<Module*>(handle);
    if (!m || !format) return -1;
    if (level < m->level) return 0;
    // Measuring consumes a va_list, so it works on a copy and leaves `args` for the real
    // formatting.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) return -1;
    std::string message(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(&message[0], message.size(), format, args);
    message.resize(static_cast<size_t>(n));

    timeval now{};
    gettimeofday(&now, nullptr);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03ld", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<long>(now.tv_usec / 1000));
    std::string line = std::string(stamp) + " " + kLevelNames[level] + " ";
    if (!m->name.empty()) line += m->name + " ";
    line += t_source;
    t_source.clear();
    line += message;
    line += '\n';

    std::lock_guard<std::mutex> lock(m->mutex);
    if (!m->file) return -1;
    // With a limit of 100 and 80 bytes in the file, a 20-byte line still fits and a 30-byte line
    // rotates first. An empty file is not rotated, so a line longer than the limit is written
    // whole.
    if (m->maxFileSize > 0 && m->size > 0 && m->size + line.size() > m->maxFileSize) rotate(m);
    if (!m->file) return -1;
    std::fwrite(line.data(), 1, line.size(), m->file);
    m->size += line.size();
    m->pending += line.size();
    // A flushSize of 0 makes this true for every line.
    if (m->pending >= m->flushSize) {
        std::fflush(m->file);
        m->pending = 0;
    }
    return 0;
}

}  // namespace

extern "C" {

int LOG_MODULE_INIT(const char* configPath, const char* sectionName, void** moduleHandle) {
    if (!configPath || !sectionName || !moduleHandle) return 1;
    std::map<std::string, std::string> keys;
    if (!readSection(configPath, sectionName, &keys)) return 2;
    auto file = keys.find("file_name");
    if (file == keys.end() || file->second.empty()) return 3;
    Module* m = new Module();
    m->fileName = file->second;
    m->level = levelFromName(keys.count("level") ? keys["level"] : "");
    m->maxFileSize = number(keys, "max_file_size", 0);
    m->maxBackup = static_cast<int>(number(keys, "max_backup_index", 1));
    m->flushSize = number(keys, "flush_size", 0);
    m->name = keys.count("module_name") ? keys["module_name"] : "";
    // The directories come first because fopen does not create them. *moduleHandle is set only on
    // success.
    if (!makeParents(m->fileName) || !openFile(m)) {
        delete m;
        return 4;
    }
    *moduleHandle = m;
    return 0;
}

// The mutex dies with the module, so no other thread may still be using the handle.
int LOG_MODULE_DESTORY(void* moduleHandle) {
    Module* m = static_cast<Module*>(moduleHandle);
    if (!m) return -1;
    if (m->file) std::fclose(m->file);
    delete m;
    return 0;
}

int LOG_LEVEL(void* moduleHandle, int level) {
    Module* m = static_cast<Module*>(moduleHandle);
    if (!m || level < TRACE_LEVEL_TRACE || level > TRACE_LEVEL_FATAL) return -1;
    m->level = level;
    return 0;
}

// A variadic function cannot pass its "..." on, so each level function wraps it in a va_list for
// writeLine.
#define TRACE_LEVEL_FUNCTION(name, level)                     \
    int name(void* moduleHandle, const char* format, ...) {   \
        va_list args;                                         \
        va_start(args, format);                               \
        int r = writeLine(moduleHandle, level, format, args); \
        va_end(args);                                         \
        return r;                                             \
    }
TRACE_LEVEL_FUNCTION(LOG_TRACE, TRACE_LEVEL_TRACE)
TRACE_LEVEL_FUNCTION(LOG_DEBUG, TRACE_LEVEL_DEBUG)
TRACE_LEVEL_FUNCTION(LOG_INFO, TRACE_LEVEL_INFO)
TRACE_LEVEL_FUNCTION(LOG_NOTICE, TRACE_LEVEL_NOTICE)
TRACE_LEVEL_FUNCTION(LOG_WARN, TRACE_LEVEL_WARN)
TRACE_LEVEL_FUNCTION(LOG_ERROR, TRACE_LEVEL_ERROR)
TRACE_LEVEL_FUNCTION(LOG_CRIT, TRACE_LEVEL_CRIT)
TRACE_LEVEL_FUNCTION(LOG_FATAL, TRACE_LEVEL_FATAL)

int LOG_MSG_FLUSH(void* moduleHandle) {
    Module* m = static_cast<Module*>(moduleHandle);
    if (!m) return -1;
    std::lock_guard<std::mutex> lock(m->mutex);
    if (m->file) std::fflush(m->file);
    // The next automatic flush counts from here.
    m->pending = 0;
    return 0;
}

int SourceInfo(void* moduleHandle, const char* file, int line) {
    if (!moduleHandle || !file) return -1;
    t_source = std::string(file) + ":" + std::to_string(line) + " ";
    return 0;
}

const char* GetVersionInfo(void) {
    return "TraceModule 1.0";
}

}  // extern "C"
