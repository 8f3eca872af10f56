// Pieces the command generators share. FormattedCommand: a command formatted
// from a printf template, for the generators that build their commands piece
// by piece (numbers are placed with std::to_chars, not printf). Short commands
// stay on the stack; a command that carries a long
// name or text is formatted again at its full length on the heap, so nothing
// is ever cut. command_format gives the same text as a string.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <string>

namespace ORLN {

class FormattedCommand {
  public:
    explicit FormattedCommand(const char* templ, ...) __attribute__((format(printf, 2, 3)));
    // The same with the arguments as a va_list.
    struct FromVaList {};
    FormattedCommand(FromVaList, const char* templ, va_list args)
        __attribute__((format(printf, 3, 0)));
    FormattedCommand(const FormattedCommand&) = delete;
    FormattedCommand& operator=(const FormattedCommand&) = delete;

    const char* data() const { return data_; }
    size_t size() const { return size_; }
    std::string str() const { return std::string(data_, size_); }

  private:
    void format(const char* templ, va_list args);

    static constexpr size_t kStackSize = 256;
    char stack_[kStackSize];
    std::string heap_;
    const char* data_ = stack_;
    size_t size_ = 0;
};

// vsnprintf's contract (at most capacity - 1 bytes and a terminator stored;
// returns the length the whole text needs, or -1): the conversions the
// command templates use are formatted in place, any other through vsnprintf.
int command_vformat_to(char* buffer, size_t capacity, const char* templ, va_list args)
    __attribute__((format(printf, 3, 0)));
// Appends the command formatted from `templ` to the end of `out`;
// false, with `out` unchanged, when it would make `out` longer than `limit`.
bool command_vappend(std::string& out, size_t limit, const char* templ, va_list args)
    __attribute__((format(printf, 3, 0)));
// Formats one command from its printf-style template, as FormattedCommand does.
// Bytes that "%c" places, NUL included, stay part of the result.
std::string command_format(const char* templ, ...) __attribute__((format(printf, 1, 2)));
// The same with the arguments as a va_list (for a generator's own formatter).
std::string command_vformat(const char* templ, va_list args) __attribute__((format(printf, 1, 0)));

// "%d" placeholders take the unsigned arguments as the printer reads them.
inline int d(unsigned value) {
    return static_cast<int>(value);
}

// A caller's text for a "%s" placeholder: a null pointer is the empty text.
inline const char* text(const char* value) {
    return value ? value : "";
}
inline const char* text(const unsigned char* value) {
    return value ? reinterpret_cast<const char*>(value) : "";
}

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
