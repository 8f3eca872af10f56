// Small pieces the command generators of every language share: formatting one
// command from its template, reading a settings argument as the number the
// caller passed, and the bounded copy of a reply text into a caller's buffer.
#pragma once

#include <cstdarg>
#include <cstring>
#include <string>

namespace ORLN {

// Formats one command from its printf-style template. Nothing is ever cut: a
// command longer than the stack buffer is formatted again at its full length.
// Bytes that "%c" places, NUL included, stay part of the result.
std::string command_format(const char* templ, ...) __attribute__((format(printf, 1, 2)));
// The same with the arguments as a va_list (for a generator's own formatter).
std::string command_vformat(const char* templ, va_list args) __attribute__((format(printf, 1, 0)));

// The number a setting argument carries. Callers of the C interface pass any
// int, so it is read as bytes rather than as an enumerator.
template <typename Enum>
int raw_value(const Enum& value) {
    static_assert(sizeof(Enum) == sizeof(int), "settings enumerations are int-sized");
    int number;
    std::memcpy(&number, &value, sizeof(number));
    return number;
}

// Copies at most size - 1 bytes of `reply` into `buffer` and terminates it;
// nothing happens for a null buffer or a size of 0. Returns `buffer`.
char* copy_reply_text(char* buffer, unsigned size, const char* reply, size_t length);

}  // namespace ORLN
