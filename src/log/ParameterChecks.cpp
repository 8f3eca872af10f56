/*
 * Turns a failed check into an ExceptionSDK, writing any non-empty message to the log first,
 * because nothing after the throw would run.
 */
#include "log/ParameterChecks.h"

#include <utility>

#include "log/Log.h"

namespace ORLN {

void check_parameter_invalid(bool failed, std::string message, std::string sentence) {
    if (!failed) return;
    if (!message.empty()) LOGE(message);
    throw ExceptionSDK(INVALID_PARAMETER, std::move(sentence));
}

void check_load_dll_error(bool failed, std::string message) {
    if (!failed) return;
    if (!message.empty()) LOGE(message);
    throw ExceptionSDK(LOAD_DLL_ERROR);
}

}  // namespace ORLN
