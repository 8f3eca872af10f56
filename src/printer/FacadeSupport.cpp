/*
 * Copies a C string whole, terminator included, or not at all, so a target never receives a
 * cut-off text.
 */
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
