#include "languages/CommandText.h"

#include <sys/types.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace ORLN {

namespace {

// length >= sizeof(Word) bytes as a head and a tail Word that may overlap.
template <typename Word>
inline void copyHeadAndTail(char* to, const char* from, size_t length) {
    Word head, tail;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + length - sizeof tail, sizeof tail);
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + length - sizeof tail, &tail, sizeof tail);
}

// Most pieces of a command are a few bytes: copied in place by fixed-size
// moves, not by a call (a byte loop becomes one).
inline void copySmall(char* to, const char* from, size_t length) {
    if (length > 16) {
        std::memcpy(to, from, length);
    } else if (length >= 8) {
        copyHeadAndTail<uint64_t>(to, from, length);
    } else if (length >= 4) {
        copyHeadAndTail<uint32_t>(to, from, length);
    } else if (length > 0) {
        to[0] = from[0];
        to[length / 2] = from[length / 2];
        to[length - 1] = from[length - 1];
    }
}

// Appends to the stack buffer while the text fits, then to the heap string.
class Output {
  public:
    Output(char* stack, size_t capacity, std::string& heap)
        : stack_(stack), capacity_(capacity), heap_(heap) {}

    void put(const char* text, size_t length) {
        if (!spilled_ && size_ + length < capacity_) {
            copySmall(stack_ + size_, text, length);
        } else {
            if (!spilled_) {
                heap_.assign(stack_, size_);
                spilled_ = true;
            }
            heap_.append(text, length);
        }
        size_ += length;
    }
    void fill(char c, size_t count) {
        if (count == 0) return;
        char run[32];
        std::memset(run, c, sizeof run);
        for (; count > sizeof run; count -= sizeof run) put(run, sizeof run);
        put(run, count);
    }
    bool spilled() const { return spilled_; }
    size_t size() const { return size_; }

  private:
    char* stack_;
    size_t capacity_;
    std::string& heap_;
    size_t size_ = 0;
    bool spilled_ = false;
};

// vsnprintf's output rule: every byte counts, those that fit (one byte is
// kept for the terminator) are stored.
class Bounded {
  public:
    Bounded(char* buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {}

    void put(const char* text, size_t length) {
        if (size_ + 1 < capacity_) {
            size_t room = capacity_ - 1 - size_;
            copySmall(buffer_ + size_, text, length < room ? length : room);
        }
        size_ += length;
    }
    void fill(char c, size_t count) {
        if (size_ + 1 < capacity_) {
            size_t room = capacity_ - 1 - size_;
            std::memset(buffer_ + size_, c, count < room ? count : room);
        }
        size_ += count;
    }
    void terminate() {
        if (capacity_ > 0) buffer_[size_ < capacity_ ? size_ : capacity_ - 1] = '\0';
    }
    size_t size() const { return size_; }

  private:
    char* buffer_;
    size_t capacity_;
    size_t size_ = 0;
};

// One conversion's flags, width and precision.
struct Spec {
    bool left = false, zero = false, plus = false, space = false, alternate = false;
    size_t width = 0;
    int precision = -1;  // none
};

// Places `body` (digits, or text) in the field: sign or prefix first, then the
// zeros of the precision and of the '0' flag, padded to the width.
template <typename Sink>
void putField(Sink& out, const Spec& spec, const char* prefix, size_t prefixLength,
              size_t leadingZeros, const char* body, size_t length, bool zeroPad) {
    size_t used = prefixLength + leadingZeros + length;
    if (used >= spec.width && leadingZeros == 0) {  // nearly every field: nothing to pad
        if (prefixLength) out.put(prefix, prefixLength);
        out.put(body, length);
        return;
    }
    size_t pad = spec.width > used ? spec.width - used : 0;
    if (!spec.left && !zeroPad) out.fill(' ', pad);
    if (prefixLength) out.put(prefix, prefixLength);
    if (zeroPad && !spec.left) out.fill('0', pad);
    out.fill('0', leadingZeros);
    out.put(body, length);
    if (spec.left) out.fill(' ', pad);
}

template <typename Sink>
void putDecimal(Sink& out, int value) {
    // to_chars writes two digits a step. (Room past the eleven characters an
    // int takes keeps the compiler's bounds analysis of put quiet.)
    char digits[32];
    std::to_chars_result r = std::to_chars(digits, digits + sizeof(digits), value);
    out.put(digits, static_cast<size_t>(r.ptr - digits));
}

template <typename Sink>
void putInteger(Sink& out, const Spec& spec, bool negative, unsigned long long magnitude, int base,
                bool upper, bool isSigned) {
    char digits[24];
    std::to_chars_result r =
        magnitude <= UINT_MAX
            ? (base == 10
                   ? std::to_chars(digits, digits + sizeof digits, static_cast<unsigned>(magnitude))
                   : std::to_chars(digits, digits + sizeof digits, static_cast<unsigned>(magnitude),
                                   16))
            : std::to_chars(digits, digits + sizeof digits, magnitude, base);
    size_t length = static_cast<size_t>(r.ptr - digits);
    if (upper)
        for (size_t i = 0; i < length; ++i)
            if (digits[i] >= 'a') digits[i] = static_cast<char>(digits[i] - 'a' + 'A');
    // A precision of 0 prints no digit for the value 0.
    if (spec.precision == 0 && magnitude == 0) length = 0;
    char prefix[2];
    size_t prefixLength = 0;
    if (isSigned) {
        if (negative)
            prefix[prefixLength++] = '-';
        else if (spec.plus)
            prefix[prefixLength++] = '+';
        else if (spec.space)
            prefix[prefixLength++] = ' ';
    } else if (spec.alternate && base == 16 && magnitude != 0) {
        prefix[prefixLength++] = '0';
        prefix[prefixLength++] = upper ? 'X' : 'x';
    }
    size_t precision = spec.precision > 0 ? static_cast<size_t>(spec.precision) : 0;
    size_t leadingZeros = precision > length ? precision - length : 0;
    putField(out, spec, prefix, prefixLength, leadingZeros, digits, length,
             spec.zero && spec.precision < 0);
}

// Fixed notation, correctly rounded as printf rounds; false for a value that
// is not finite (printf's own spelling is kept for those).
template <typename Sink>
bool putFixed(Sink& out, const Spec& spec, double value) {
    if (!std::isfinite(value)) return false;
    char digits[400];
    int precision = spec.precision < 0 ? 6 : spec.precision;
    if (precision > 60) return false;
    bool negative = std::signbit(value);
    std::to_chars_result r =
        std::to_chars(digits, digits + sizeof digits, negative ? -value : value,
                      std::chars_format::fixed, precision);
    if (r.ec != std::errc()) return false;
    size_t length = static_cast<size_t>(r.ptr - digits);
    if (spec.alternate && precision == 0) digits[length++] = '.';
    char prefix = negative ? '-' : spec.plus ? '+' : spec.space ? ' ' : '\0';
    putField(out, spec, &prefix, prefix ? 1 : 0, 0, digits, length, spec.zero);
    return true;
}

// The conversions of the command templates, formatted in place: d, i, u, x,
// X, c, s, f and %%, with flags, width, precision and the h, hh, l, ll and z
// sizes. False (with nothing settled) for any other, which then goes through
// vsnprintf.
template <typename Sink>
bool formatTemplate(Sink& out, const char* templ, va_list args) {
    for (const char* p = templ; *p; ++p) {
        const char* run = p;
        while (*p && *p != '%') ++p;
        if (p > run) out.put(run, static_cast<size_t>(p - run));
        if (*p == '\0') break;
        ++p;
        // The plain conversions, which nearly every field is.
        if (*p == 'd') {
            putDecimal(out, va_arg(args, int));
            continue;
        }
        if (*p == 'c') {
            char c = static_cast<char>(va_arg(args, int));
            out.put(&c, 1);
            continue;
        }
        if (*p == 's') {
            const char* text = va_arg(args, const char*);
            if (text == nullptr) text = "(null)";
            out.put(text, std::strlen(text));
            continue;
        }
        Spec spec;
        for (;; ++p) {
            if (*p == '-')
                spec.left = true;
            else if (*p == '0')
                spec.zero = true;
            else if (*p == '+')
                spec.plus = true;
            else if (*p == ' ')
                spec.space = true;
            else if (*p == '#')
                spec.alternate = true;
            else
                break;
        }
        if (*p == '*') return false;
        for (; *p >= '0' && *p <= '9'; ++p) {
            spec.width = spec.width * 10 + static_cast<size_t>(*p - '0');
            if (spec.width > 4096) return false;
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') return false;
            spec.precision = 0;
            for (; *p >= '0' && *p <= '9'; ++p) {
                spec.precision = spec.precision * 10 + (*p - '0');
                if (spec.precision > 4096) return false;
            }
        }
        int size = 0;  // -2 hh, -1 h, 0 int, 1 long, 2 long long, 3 size_t
        if (*p == 'h') {
            size = p[1] == 'h' ? -2 : -1;
            p += p[1] == 'h' ? 2 : 1;
        } else if (*p == 'l') {
            size = p[1] == 'l' ? 2 : 1;
            p += p[1] == 'l' ? 2 : 1;
        } else if (*p == 'z') {
            size = 3;
            ++p;
        }
        switch (*p) {
            case 'd':
            case 'i': {
                long long value = size == 1   ? va_arg(args, long)
                                  : size == 2 ? va_arg(args, long long)
                                  : size == 3 ? static_cast<long long>(va_arg(args, ssize_t))
                                              : va_arg(args, int);
                if (size == -1) value = static_cast<short>(value);
                if (size == -2) value = static_cast<signed char>(value);
                unsigned long long magnitude = value < 0
                                                   ? 0ull - static_cast<unsigned long long>(value)
                                                   : static_cast<unsigned long long>(value);
                putInteger(out, spec, value < 0, magnitude, 10, false, true);
                break;
            }
            case 'u':
            case 'x':
            case 'X': {
                unsigned long long value = size == 1   ? va_arg(args, unsigned long)
                                           : size == 2 ? va_arg(args, unsigned long long)
                                           : size == 3 ? va_arg(args, size_t)
                                                       : va_arg(args, unsigned);
                if (size == -1) value = static_cast<unsigned short>(value);
                if (size == -2) value = static_cast<unsigned char>(value);
                putInteger(out, spec, false, value, *p == 'u' ? 10 : 16, *p == 'X', false);
                break;
            }
            case 'c': {
                if (size != 0) return false;
                char c = static_cast<char>(va_arg(args, int));
                putField(out, spec, nullptr, 0, 0, &c, 1, false);
                break;
            }
            case 's': {
                if (size != 0) return false;
                const char* text = va_arg(args, const char*);
                if (text == nullptr) {
                    if (spec.precision >= 0 && spec.precision < 6)
                        text = "";
                    else
                        text = "(null)";
                }
                size_t length = spec.precision < 0
                                    ? std::strlen(text)
                                    : strnlen(text, static_cast<size_t>(spec.precision));
                putField(out, spec, nullptr, 0, 0, text, length, false);
                break;
            }
            case 'f':
                if (size != 0 && size != 1) return false;
                if (!putFixed(out, spec, va_arg(args, double))) return false;
                break;
            case '%':
                if (p[-1] != '%') return false;
                out.put("%", 1);
                break;
            default:
                return false;
        }
    }
    return true;
}

}  // namespace

int command_vformat_to(char* buffer, size_t capacity, const char* templ, va_list args) {
    va_list fast;
    va_copy(fast, args);
    Bounded out(buffer, capacity);
    const bool done = formatTemplate(out, templ, fast);
    va_end(fast);
    if (!done) return std::vsnprintf(buffer, capacity, templ, args);
    out.terminate();
    return out.size() > static_cast<size_t>(INT_MAX) ? -1 : static_cast<int>(out.size());
}

bool command_vappend(std::string& out, size_t limit, const char* templ, va_list args) {
    // Most commands fit this first buffer, so they are formatted once.
    char first[256];
    va_list again;
    va_copy(again, args);
    const int length = command_vformat_to(first, sizeof first, templ, args);
    const size_t needed = length < 0 ? 0 : static_cast<size_t>(length);
    const bool fits = needed <= limit && out.size() <= limit - needed;
    if (fits && needed < sizeof first) {
        out.append(first, needed);
    } else if (fits) {
        const size_t mark = out.size();
        out.resize(mark + needed + 1);
        command_vformat_to(&out[mark], needed + 1, templ, again);
        out.resize(mark + needed);
    }
    va_end(again);
    return fits;
}

FormattedCommand::FormattedCommand(const char* templ, ...) {
    va_list args;
    va_start(args, templ);
    format(templ, args);
    va_end(args);
}

FormattedCommand::FormattedCommand(FromVaList, const char* templ, va_list args) {
    format(templ, args);
}

void FormattedCommand::format(const char* templ, va_list args) {
    va_list simple;
    va_copy(simple, args);
    Output out(stack_, sizeof(stack_), heap_);
    const bool done = formatTemplate(out, templ, simple);
    va_end(simple);
    if (done) {
        size_ = out.size();
        if (out.spilled())
            data_ = heap_.data();
        else
            stack_[size_] = '\0';
        return;
    }
    // A conversion of another kind: printf formats the whole template.
    heap_.clear();
    data_ = stack_;
    va_list first;
    va_copy(first, args);
    int length = std::vsnprintf(stack_, sizeof(stack_), templ, first);
    va_end(first);
    if (length < 0) {
        length = 0;
        stack_[0] = '\0';
    } else if (static_cast<size_t>(length) >= sizeof(stack_)) {
        va_list second;
        va_copy(second, args);
        heap_.resize(static_cast<size_t>(length));
        std::vsnprintf(&heap_[0], heap_.size() + 1, templ, second);
        va_end(second);
        data_ = heap_.data();
    }
    size_ = static_cast<size_t>(length);
}

std::string command_vformat(const char* templ, va_list args) {
    return FormattedCommand(FormattedCommand::FromVaList{}, templ, args).str();
}

std::string command_format(const char* templ, ...) {
    va_list args;
    va_start(args, templ);
    std::string command = command_vformat(templ, args);
    va_end(args);
    return command;
}

char* copy_reply_text(char* buffer, unsigned size, const char* reply, size_t length) {
    if (buffer == nullptr || size == 0) return buffer;
    size_t n = length < size - 1 ? length : size - 1;
    if (n > 0) std::memcpy(buffer, reply, n);
    buffer[n] = '\0';
    return buffer;
}

}  // namespace ORLN
