/*
 * Measures at most capacity bytes before copying, so a text without a terminator is not read past
 * them, and keeps one byte for the terminator.
 */
#include "api/BoundedText.h"

#include <cstring>

#include "log/Log.h"

namespace ORLN {
namespace api {

void copyBoundedText(char* buffer, size_t capacity, const char* text, const char* entryPoint) {
    size_t length = strnlen(text, capacity);
    if (length >= capacity) {
        LOGW(entryPoint, "text longer than the buffer, cut to", capacity - 1, "characters");
        length = capacity - 1;
    }
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

}  // namespace api
}  // namespace ORLN
