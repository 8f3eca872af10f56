// The boundary helpers every exported function stands in. No exception leaves
// the library: `boundary` wraps a whole entry point, `guarded` its work step.
#pragma once

#include <exception>
#include <new>

#include "LabelPrinterSDK.h"
#include "api/LabelPrinterSDKInitialize.h"
#include "api/ORLNLabelPrinter.h"
#include "log/Log.h"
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
template <typename Body>
int boundary(const char* entryPoint, Body&& body) noexcept {
    try {
        return body();
    } catch (const ExceptionSDK& e) {
        return e.GetErrorCode();
    } catch (...) {
        return unexpectedException(entryPoint);
    }
}

// The registered handle, or null (the registry logs the miss).
inline ORLNLabelPrinter* findHandle(void* hDev) {
    return gSDK.findDeviceHandle(hDev) ? static_cast<ORLNLabelPrinter*>(hDev) : nullptr;
}

}  // namespace api
}  // namespace ORLN
