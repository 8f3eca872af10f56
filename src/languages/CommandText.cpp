#include "languages/CommandText.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace ORLN {

namespace {

// Appends to the stack buffer while the text fits, then to the heap string.
class Output {
  public:
    Output(char* stack, size_t capacity, std::string& heap)
        : stack_(stack), capacity_(capacity), heap_(heap) {}

    void put(const char* text, size_t length) {
        if (!spilled_ && size_ + length < capacity_) {
            std::memcpy(stack_ + size_, text, length);
        } else {
            if (!spilled_) {
                heap_.assign(stack_, size_);
                spilled_ = true;
            }
            heap_.append(text, length);
        }
        size_ += length;
    }
    void put(char c) { put(&c, 1); }
    void putDecimal(int value) {
        char digits[12];
        char* end = digits + sizeof(digits);
        char* p = end;
        unsigned magnitude =
            value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
        do {
            *--p = static_cast<char>('0' + magnitude % 10u);
            magnitude /= 10u;
        } while (magnitude != 0);
        if (value < 0) *--p = '-';
        put(p, static_cast<size_t>(end - p));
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

// The conversions the command templates use: %d, %c, %s and %%. False (with
// nothing settled) for any other, which then goes through vsnprintf.
bool formatSimple(Output& out, const char* templ, va_list args) {
    for (const char* p = templ; *p; ++p) {
        const char* run = p;
        while (*p && *p != '%') ++p;
        if (p > run) out.put(run, static_cast<size_t>(p - run));
        if (*p == '\0') break;
        switch (*++p) {
            case 'd':
                out.putDecimal(va_arg(args, int));
                break;
            case 'c':
                out.put(static_cast<char>(va_arg(args, int)));
                break;
            case 's': {
                const char* text = va_arg(args, const char*);
                if (text == nullptr) text = "(null)";
                out.put(text, std::strlen(text));
                break;
            }
            case '%':
                out.put('%');
                break;
            default:
                return false;
        }
    }
    return true;
}

}  // namespace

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
    const bool done = formatSimple(out, templ, simple);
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
