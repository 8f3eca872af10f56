// Small text and storage helpers shared by the answerers of the line
// languages: splitting a command into its fields, reading numbers the way a
// printer reads them, and keeping the stored files of one drive or module.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "LanguageSim.h"

namespace lpsdk_sim {
namespace text {

// Most bytes a client may leave unfinished: a command that grows beyond it
// without ending is dropped, so a stream without line ends cannot eat memory.
constexpr std::size_t kMaxPending = 64u * 1024 * 1024;
// Longest line a command may have before its line end.
constexpr std::size_t kMaxLine = 64u * 1024;

inline std::string format(const char* templ, ...) __attribute__((format(printf, 1, 2)));
inline std::string format(const char* templ, ...) {
    char small[256];
    va_list args;
    va_start(args, templ);
    int n = std::vsnprintf(small, sizeof small, templ, args);
    va_end(args);
    if (n < 0) return std::string();
    if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, n);
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    va_start(args, templ);
    std::vsnprintf(&big[0], big.size(), templ, args);
    va_end(args);
    big.resize(static_cast<std::size_t>(n));
    return big;
}

inline std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return std::string();
    std::size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Fields separated by commas, each trimmed; a comma inside double quotes
// belongs to its field.
inline std::vector<std::string> fields(const std::string& s) {
    std::vector<std::string> out;
    std::string field;
    bool quoted = false;
    for (char c : s) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) {
            out.push_back(trim(field));
            field.clear();
        } else {
            field += c;
        }
    }
    out.push_back(trim(field));
    return out;
}

// The text between the first pair of double quotes, or the text itself.
inline std::string unquote(const std::string& s) {
    std::size_t open = s.find('"');
    if (open == std::string::npos) return s;
    std::size_t close = s.find('"', open + 1);
    if (close == std::string::npos) return s.substr(open + 1);
    return s.substr(open + 1, close - open - 1);
}

// Numbers a printer reads: within a 32-bit integer's range.
constexpr long kLargestNumber = 2147483647L;

// A leading decimal number (blanks and a sign allowed), or fallback.
inline long number(const std::string& s, long fallback = 0) {
    const char* start = s.c_str();
    char* end = nullptr;
    long value = std::strtol(start, &end, 10);
    if (end == start) return fallback;
    return value > kLargestNumber    ? kLargestNumber
           : value < -kLargestNumber ? -kLargestNumber
                                     : value;
}
inline double decimal(const std::string& s, double fallback = 0) {
    const char* start = s.c_str();
    char* end = nullptr;
    double value = std::strtod(start, &end);
    if (end == start || value != value) return fallback;
    const double largest = static_cast<double>(kLargestNumber);
    return value > largest ? largest : value < -largest ? -largest : value;
}

// Counts the labels of a job (sets x copies, both positive) without running
// over, in the state and in the output; returns the job's count.
inline long countLabels(State& state, Output& out, long sets, long copies) {
    const long most = std::numeric_limits<long>::max();
    long n = sets > most / copies ? most : sets * copies;
    state.labelsPrinted = state.labelsPrinted > most - n ? most : state.labelsPrinted + n;
    ++state.jobs;
    out.printed.push_back(n);
    return n;
}

inline bool startsWith(const std::string& s, const char* prefix) {
    return s.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// ---- Stored files, by the drive (or module) letter that prefixes their name ----

inline char driveOf(const StoredFile& f) {
    return f.name.size() >= 2 && f.name[1] == ':' ? f.name[0] : '\0';
}
inline std::string bareName(const StoredFile& f) {
    return driveOf(f) ? f.name.substr(2) : f.name;
}
// The stored file of that name: the whole name ("E:LOGO.PCX") first, then the
// name without its drive; null when there is none.
inline const StoredFile* findStored(const State& state, const std::string& name) {
    for (const StoredFile& f : state.files)
        if (f.name == name) return &f;
    for (const StoredFile& f : state.files)
        if (bareName(f) == name) return &f;
    return nullptr;
}
inline long usedOn(const State& state, char drive) {
    long used = 0;
    for (const StoredFile& f : state.files)
        if (driveOf(f) == drive) used += static_cast<long>(f.bytes.size());
    return used;
}
// Stores (or replaces) a file on a drive offering `capacity` bytes; false,
// with nothing changed, when it does not fit.
inline bool store(State& state, StoredFile file, long capacity) {
    long used = usedOn(state, driveOf(file));
    for (auto it = state.files.begin(); it != state.files.end(); ++it)
        if (it->name == file.name) {
            if (used - static_cast<long>(it->bytes.size()) + static_cast<long>(file.bytes.size()) >
                capacity)
                return false;
            *it = std::move(file);
            return true;
        }
    if (used + static_cast<long>(file.bytes.size()) > capacity) return false;
    state.files.push_back(std::move(file));
    return true;
}

}  // namespace text
}  // namespace lpsdk_sim
