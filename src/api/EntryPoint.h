// The boundary helpers every exported function stands in. No exception leaves
// the library: `boundary` wraps a whole entry point, `guarded` its work step.
#pragma once

#include <exception>
#include <new>

#include "LabelPrinterSDK.h"
#include "api/LabelPrinterSDKInitialize.h"
#include "api/ORLNLabelPrinter.h"
#include "log/LastError.h"
#include "log/Log.h"
#include "printer/Printer.h"
#include "util/ExceptionSDK.h"

namespace ORLN {
namespace api {

// Code of an exception that is not an ExceptionSDK, after an error line naming
// the entry point. Called from inside a catch block.
int unexpectedException(const char* entryPoint) noexcept;

// Runs the work step of an entry point: 0 when it returns, the code of an
// ExceptionSDK it throws, LPSDK_ERR_UNEXPECTED for anything else.
template <typename Work>
int guarded(const char* entryPoint, Work&& work) noexcept {
    try {
        work();
        return LPSDK_OK;
    } catch (const ExceptionSDK& e) {
        return e.GetErrorCode();
    } catch (...) {
        return unexpectedException(entryPoint);
    }
}

// Runs a whole entry point body (which returns its code); anything thrown
// from it, logging included, becomes LPSDK_ERR_UNEXPECTED.
// A failing entry point leaves its first error line as the thread's last error.
template <typename Body>
int boundary(const char* entryPoint, Body&& body) noexcept {
    log::CallScope scope;
    try {
        return scope.finish(body());
    } catch (const ExceptionSDK& e) {
        return scope.finish(e.GetErrorCode());
    } catch (...) {
        return scope.finish(unexpectedException(entryPoint));
    }
}

// The registered handle, or null (the registry logs the miss).
inline ORLNLabelPrinter* findHandle(void* hDev) {
    return static_cast<ORLNLabelPrinter*>(gSDK.findDeviceHandle(hDev));
}

// Steps of every handle-taking entry point after its start line: handle check
// (13, no end line), one call into the printer, its ExceptionSDK turned into
// the code, the end line "<endText> <handle> code <code>" at `severity`.
// `function` is the entry point's signature, for the end line's record; the
// work gets the registered device handle.
template <typename Work>
int onDevice(const char* function, const char* endText, void* hDev, Work&& work,
             int severity = log::SEV_INFO) {
    ORLNLabelPrinter* handle = findHandle(hDev);
    if (!handle) return LPSDK_ERR_DEVICE_NOT_INITIALIZED;
    int code = guarded(function, [&] { work(*handle); });
    LPSDK_LOG_AS(function, severity, handle->getPrinter(), endText, hDev, " code ", code);
    return code;
}

// The same, for work on the handle's Printer.
template <typename Work>
int onPrinter(const char* function, const char* endText, void* hDev, Work&& work,
              int severity = log::SEV_INFO) {
    return onDevice(
        function, endText, hDev, [&](ORLNLabelPrinter& handle) { work(*handle.getPrinter()); },
        severity);
}

}  // namespace api
}  // namespace ORLN
