// C-linkage forms of the functions exported under C++-linkage names, the
// result-code texts, the per-thread last error and run-time logging control.
#include <cstring>
#include <string>

#include "LabelPrinterSDK.h"
#include "api/EntryPoint.h"
#include "log/LastError.h"
#include "log/Log.h"
#include "log/Logger.h"
#include "log/ParameterChecks.h"
#include "printer/PrinterStatusText.h"
#include "util/ExceptionSDK.h"

extern "C" {

// The functions here that take hDev pass their arguments to the C++-linkage function of the same
// name without the prefix and return its code unchanged, so they open no LPSDK_ENTRY themselves.
// The remaining ones, for result texts, the last error and logging, do their work without a device
// handle.
LPSDK_API int lpsdk_CutPaper(void* hDev) {
    return CutPaper(hDev);
}

LPSDK_API int lpsdk_RebootPrinter(void* hDev) {
    return RebootPrinter(hDev);
}

LPSDK_API int lpsdk_DeletePrinterFile(void* hDev, const char* fileName) {
    // The cast only matches the target's parameter type; no copy is made. A caller may pass a
    // string literal, so nothing behind DeletePrinterFile may write through the pointer.
    return DeletePrinterFile(hDev, const_cast<char*>(fileName));
}

LPSDK_API int lpsdk_FormatPrinterFlash(void* hDev) {
    return FormatPrinterFlash(hDev);
}

LPSDK_API int lpsdk_PrintEllipse(void* hDev, int x, int y, int radiusH, int radiusV,
                                 int thickness) {
    return PrintEllipse(hDev, x, y, radiusH, radiusV, thickness);
}

LPSDK_API int lpsdk_PrintTriangle(void* hDev, int x1, int y1, int x2, int y2, int x3, int y3,
                                  int thickness) {
    return PrintTriangle(hDev, x1, y1, x2, y2, x3, y3, thickness);
}

LPSDK_API int lpsdk_GetPrintParams(void* hDev, PrintParams* params) {
    return GetPrintParams(hDev, params);
}

LPSDK_API int lpsdk_SetPrintParams(void* hDev, PrintParams* params) {
    return SetPrintParams(hDev, params);
}

LPSDK_API int lpsdk_GetFormatFileNameList(void* hDev, char* buffer, int* bufLen, int* count) {
    return GetFormatFileNameList(hDev, buffer, bufLen, count);
}

LPSDK_API int lpsdk_GetImageFileNameList(void* hDev, char* buffer, int* bufLen, int* count) {
    return GetImageFileNameList(hDev, buffer, bufLen, count);
}

LPSDK_API int lpsdk_GetFontFileNameList(void* hDev, char* buffer, int* bufLen, int* count) {
    return GetFontFileNameList(hDev, buffer, bufLen, count);
}

LPSDK_API int lpsdk_GetFormatFileContent(void* hDev, const char* fileName, char* buffer,
                                         int* bufLen) {
    return GetFormatFileContent(hDev, const_cast<char*>(fileName), buffer, bufLen);
}

LPSDK_API int lpsdk_GetRemainingMemory(void* hDev, int* first, int* second) {
    return GetRemainingMemory(hDev, first, second);
}

LPSDK_API int lpsdk_PrinterStatusToString(const PrinterStatus* status, char* buffer, int* bufLen) {
    LPSDK_ENTRY(entry);
    return entry.run([&]() -> int {
        // buffer is left out of this check because a null buffer is a valid size query; status and
        // bufLen are needed in either case.
        ORLN::check_parameter_invalid(status == nullptr || bufLen == nullptr,
                                      "lpsdk_PrinterStatusToString null status or bufLen");
        std::string text = ORLN::printerStatusText(const_cast<PrinterStatus*>(status));
        // The size includes the terminator on the failure path but not on success: a 12-character
        // text asks for 13 bytes through *bufLen, and once copied sets *bufLen to 12.
        const int needed = static_cast<int>(text.size()) + 1;
        // A null buffer and a short one both return the needed size, but only the short one is
        // logged, since asking for the size first is normal use.
        if (buffer == nullptr || *bufLen < needed) {
            if (buffer != nullptr)
                LOGE("lpsdk_PrinterStatusToString buffer too small capacity", *bufLen, "needed",
                     needed);
            *bufLen = needed;
            return LPSDK_ERR_INSUFFICIENT_BUFFER;
        }
        std::memcpy(buffer, text.c_str(), static_cast<size_t>(needed));
        *bufLen = needed - 1;
        return LPSDK_OK;
    });
}

LPSDK_API const char* lpsdk_ResultText(int code) {
    switch (code) {
        case LPSDK_OK:
            return "Success";
        case LPSDK_ERR_CLOSE_PORT:
            // The exception's own text for 18 is the generic one.
            return "USB or Bluetooth port failed to close";
        case LPSDK_ERR_STD_EXCEPTION:
            return "Text conversion failure";
        case LPSDK_ERR_UNEXPECTED:
            return "Unexpected failure";
        default:
            // The range keeps codes that result_code_message is not meant for away from it; the
            // named cases above are matched first, and what is left gets the fixed text.
            if (code >= 1 && code <= 17) return ORLN::result_code_message(code);
            return "Unknown result code";
    }
}

LPSDK_API const char* lpsdk_LastError(void) {
    return ORLN::log::lastError();
}

LPSDK_API const char* lpsdk_LastErrorDetail(void) {
    return ORLN::log::lastErrorDetail();
}

LPSDK_API int lpsdk_SetLogLevel(int severity) {
    LPSDK_ENTRY(entry);
    return entry.run([&] {
        // Both limits are accepted. The message is an argument, so it is built on each call, even
        // for a valid severity.
        ORLN::check_parameter_invalid(
            severity < LPSDK_LOG_OFF || severity > LPSDK_LOG_VERBOSE,
            "lpsdk_SetLogLevel severity out of range " + std::to_string(severity));
        ORLN::log::setMaxSeverity(severity);
    });
}

LPSDK_API int lpsdk_SetLogCallback(lpsdk_log_callback callback, void* user) {
    LPSDK_ENTRY(entry);
    // The pair is handed over unchecked, so a null callback reaches setCallback as it is.
    return entry.run([&] { ORLN::log::setCallback(callback, user); });
}

}  // extern "C"
