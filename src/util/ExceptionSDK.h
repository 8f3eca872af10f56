// The one exception type that crosses the layers of the library. Every failure
// below the C interface is thrown as an ExceptionSDK carrying a result code;
// the exported functions turn it into their return value.
#pragma once

#include <string>
#include <utility>

namespace ORLN {

// Result codes 1..18 carried by ExceptionSDK. The numbers are part of the
// public interface (see the LPSDK_ERR_* macros of LabelPrinterSDK.h).
enum tagExceptionCommunicationValue : int {
    INVALID_HANDLE = 1,
    INVALID_PARAMETER = 2,
    COMMUNICATION_ERROR = 3,
    LOAD_DLL_ERROR = 4,
    OPEN_FILE_ERROR = 5,
    INVALID_PATH = 6,
    FILE_OPERATE_ERROR = 7,
    MEMORY_OPERATE_ERROR = 8,
    INVALID_BUFFER = 9,
    INSUFFICIENT_BUFFER = 10,
    REQUEST_NOT_SUPPORTED = 11,
    NO_PRINTER_FOUND = 12,
    DEVICE_NOT_INITIALIZED = 13,
    SDK_NOT_INITIALIZED = 14,
    VERSION_MISMATCH = 15,
    OBJECT_EXISTS = 16,
    INVALID_DATA = 17,
    CLOSE_PORT_ERROR = 18,
};

class ExceptionSDK {
  public:
    explicit ExceptionSDK(tagExceptionCommunicationValue code) : code_(code) {}
    // `sentence` says, for the person using the program, what failed, on what,
    // why and what to try ("cannot connect to 127.0.0.9:9100: connection
    // refused (is the printer on and listening?)"). The throw site states it
    // once; it becomes the caller's lpsdk_LastError() text.
    ExceptionSDK(tagExceptionCommunicationValue code, std::string sentence)
        : code_(code), sentence_(std::move(sentence)) {}
    ~ExceptionSDK() {}

    // Fixed message of the code (one table for 1..18); "Other errors" for 18
    // and for any code outside the table.
    const char* what() const;
    int GetErrorCode() const { return code_; }
    // The sentence for people; empty when the throw site gave none.
    const std::string& sentence() const { return sentence_; }

  private:
    int code_;
    std::string sentence_;
};

// Message text of a result code, as ExceptionSDK::what() gives it.
const char* result_code_message(int code);

// The system's text of an errno value in lower case, for the sentences of
// ExceptionSDK ("no such file or directory").
std::string system_reason(int error);

}  // namespace ORLN
