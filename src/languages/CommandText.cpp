#include "languages/CommandText.h"

#include <cstdarg>
#include <cstdio>

namespace ORLN {

std::string command_vformat(const char* templ, va_list args) {
    char buffer[300];
    va_list again;
    va_copy(again, args);
    int length = std::vsnprintf(buffer, sizeof(buffer), templ, args);
    std::string command;
    if (length > 0 && static_cast<size_t>(length) < sizeof(buffer)) {
        command.assign(buffer, static_cast<size_t>(length));
    } else if (length > 0) {
        command.resize(static_cast<size_t>(length));
        std::vsnprintf(&command[0], command.size() + 1, templ, again);
    }
    va_end(again);
    return command;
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
