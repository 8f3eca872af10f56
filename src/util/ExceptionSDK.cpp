#include "util/ExceptionSDK.h"

#include "log/Log.h"

namespace ORLN {

const char* result_code_message(int code) {
    static const char* const kMessages[] = {
        "Other errors",
        "Invalid handle",
        "Invalid parameter",
        "Communication error",
        "Fail to load DLL",
        "Fail to open or create file",
        "Invalid path.",
        "File operating error",
        "Internal memory operating error",
        "Invalid buffer",
        "Insufficient buffer",
        "Not supported request or operation",
        "No available printer is found",
        "The device or printer is not initialize",
        "The SDK is not initialized",
        "The version of SDK does not match",
        "The object has already existed",
        "Return invalid data",
    };
    if (code < 1 || code > 17) return kMessages[0];
    return kMessages[code];
}

const char* ExceptionSDK::what() const {
    return result_code_message(code_);
}

void check_parameter_invalid(bool failed, std::string message) {
    if (!failed) return;
    if (!message.empty()) LOGE(message);
    throw ExceptionSDK(INVALID_PARAMETER);
}

void check_load_dll_error(bool failed, std::string message) {
    if (!failed) return;
    if (!message.empty()) LOGE(message);
    throw ExceptionSDK(LOAD_DLL_ERROR);
}

}  // namespace ORLN
