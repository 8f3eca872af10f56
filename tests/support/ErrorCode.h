// The result code a piece of work throws as ExceptionSDK, or 0.
#pragma once

#include <functional>

#include "util/ExceptionSDK.h"

namespace lpsdk_test {

inline int codeOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const ORLN::ExceptionSDK& e) {
        return e.GetErrorCode();
    }
    return 0;
}

}  // namespace lpsdk_test
