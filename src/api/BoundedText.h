// Texts an entry point hands back into a caller's buffer of a documented
// capacity: never more than that capacity, terminator included.
#pragma once

#include <cstddef>

namespace ORLN {
namespace api {

// Copies `text` into `buffer` (capacity bytes, > 0) with its terminator; a
// longer text is cut to capacity - 1 characters after a warning naming
// `entryPoint`.
void copyBoundedText(char* buffer, size_t capacity, const char* text, const char* entryPoint);

}  // namespace api
}  // namespace ORLN
