#include "util/ExceptionSDK.h"

#include <cctype>
#include <cstring>

#include "LabelPrinterSDK.h"

namespace ORLN {

// The codes callers see are the codes the library throws.
static_assert(INVALID_HANDLE == LPSDK_ERR_INVALID_HANDLE &&
                  INVALID_PARAMETER == LPSDK_ERR_INVALID_PARAMETER &&
                  COMMUNICATION_ERROR == LPSDK_ERR_COMMUNICATION &&
                  LOAD_DLL_ERROR == LPSDK_ERR_LOAD_DLL && OPEN_FILE_ERROR == LPSDK_ERR_OPEN_FILE &&
                  INVALID_PATH == LPSDK_ERR_INVALID_PATH &&
                  FILE_OPERATE_ERROR == LPSDK_ERR_FILE_OPERATION &&
                  MEMORY_OPERATE_ERROR == LPSDK_ERR_MEMORY_OPERATION &&
                  INVALID_BUFFER == LPSDK_ERR_INVALID_BUFFER &&
                  INSUFFICIENT_BUFFER == LPSDK_ERR_INSUFFICIENT_BUFFER &&
                  REQUEST_NOT_SUPPORTED == LPSDK_ERR_NOT_SUPPORTED &&
                  NO_PRINTER_FOUND == LPSDK_ERR_NO_PRINTER &&
                  DEVICE_NOT_INITIALIZED == LPSDK_ERR_DEVICE_NOT_INITIALIZED &&
                  SDK_NOT_INITIALIZED == LPSDK_ERR_SDK_NOT_INITIALIZED &&
                  VERSION_MISMATCH == LPSDK_ERR_VERSION_MISMATCH &&
                  OBJECT_EXISTS == LPSDK_ERR_OBJECT_EXISTS &&
                  INVALID_DATA == LPSDK_ERR_INVALID_DATA &&
                  CLOSE_PORT_ERROR == LPSDK_ERR_CLOSE_PORT,
              "result codes of ExceptionSDK and of LabelPrinterSDK.h");

// The code is the index into the table, so the order of the texts must follow the enum: 3 gives
// "Communication error". The texts are static and must not be freed.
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
        "Other errors",
    };
    // The size is tied to CLOSE_PORT_ERROR, 18, which means 19 entries with index 0 as the
    // fallback. A code added after it needs a new text and a new upper bound both here and in the
    // range test.
    static_assert(sizeof kMessages / sizeof kMessages[0] == CLOSE_PORT_ERROR + 1,
                  "one message per code");
    // Tested before indexing, so 0, -5 or 19 yields the fallback text instead of a read outside
    // the table.
    if (code < 1 || code > CLOSE_PORT_ERROR) return kMessages[0];
    return kMessages[code];
}

const char* ExceptionSDK::what() const {
    return result_code_message(code_);
}

std::string system_reason(int error) {
    std::string text = error != 0 ? std::strerror(error) : "unknown system error";
    if (!text.empty() && std::isupper(static_cast<unsigned char>(text[0])) &&
        !(text.size() > 1 && std::isupper(static_cast<unsigned char>(text[1]))))
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

}  // namespace ORLN
