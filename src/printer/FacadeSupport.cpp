#include "printer/FacadeSupport.h"

#include <cstring>

namespace ORLN {

bool copy_text_bounded(char* target, std::size_t size, const char* source) {
    if (target == nullptr || source == nullptr || size == 0) return false;
    std::size_t length = strnlen(source, size);
    // With size 4, "abc" is copied as 4 bytes, while "abcd" leaves no room for the terminator and
    // is refused.
    if (length >= size) return false;
    std::memcpy(target, source, length + 1);
    return true;
}

}  // namespace ORLN

namespace ORLN {

std::string rangeSentence(const char* argument, unsigned value, unsigned max) {
    const long long shown = value > static_cast<unsigned>(INT32_MAX)
                                ? static_cast<long long>(static_cast<int>(value))
                                : static_cast<long long>(value);
    return std::string(argument) + " " + std::to_string(shown) + " is out of range (0 to " +
           std::to_string(max) + " dots)";
}

}  // namespace ORLN
