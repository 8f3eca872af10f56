// Small helpers shared by the facade bases and the language facades.
#pragma once

#include <cstddef>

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

namespace ORLN {

// Copies the NUL-terminated `source` with its terminator into `target` of
// `size` bytes. Returns false, leaving `target` untouched, when it does not
// fit; never reads more than `size` bytes of `source`.
bool copy_text_bounded(char* target, std::size_t size, const char* source);

}  // namespace ORLN
