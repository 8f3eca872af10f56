// Small helpers shared by the facade bases and the language facades.
#pragma once

#include <cstddef>
#include <string>

#include "log/Log.h"
#include "util/ExceptionSDK.h"

// When `failed` holds: logs the items at error severity (in the calling
// function's record) and throws code 2 "Invalid parameter".
#define LPSDK_REFUSE_IF(failed, ...)                               \
    do {                                                           \
        if (failed) {                                              \
            LOGE(__VA_ARGS__);                                     \
            throw ::ORLN::ExceptionSDK(::ORLN::INVALID_PARAMETER); \
        }                                                          \
    } while (0)

// When `value` is above `max`: logs the items at error severity and throws
// code 2 with a sentence naming the argument, its value and its range.
#define LPSDK_REFUSE_ABOVE(value, max, argument, ...)                                    \
    do {                                                                                 \
        if ((value) > (max)) {                                                           \
            LOGE(__VA_ARGS__);                                                           \
            throw ::ORLN::ExceptionSDK(::ORLN::INVALID_PARAMETER,                        \
                                       ::ORLN::rangeSentence(argument, (value), (max))); \
        }                                                                                \
    } while (0)

namespace ORLN {

// "x 40000 is out of range (0 to 32000 dots)"; a value that came in as a
// negative int shows as that.
std::string rangeSentence(const char* argument, unsigned value, unsigned max);

// Copies the NUL-terminated `source` with its terminator into `target` of
// `size` bytes. Returns false, leaving `target` untouched, when it does not
// fit; never reads more than `size` bytes of `source`.
bool copy_text_bounded(char* target, std::size_t size, const char* source);

}  // namespace ORLN
