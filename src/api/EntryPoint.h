// The one helper every exported function stands in. An entry point declares
//
//     LPSDK_ENTRY(entry);                       // or LPSDK_ENTRY_AS(entry, severity, others)
//     entry.start(hDev, "width", width);        // "<name> start <hDev> width <width>"
//     return entry.onPrinter(hDev, [&](Printer& p) { ... });
//
// The name is the function's own (__func__) and the records carry its full
// signature and the line of LPSDK_ENTRY. No exception leaves an entry point:
// an ExceptionSDK becomes its code; any other becomes LPSDK_ERR_UNEXPECTED,
// or LPSDK_ERR_STD_EXCEPTION for a standard exception in the entry points
// declared with Others::StdException; each with an error line.
#pragma once

#include <exception>
#include <string>
#include <type_traits>
#include <utility>

#include "LabelPrinterSDK.h"
#include "api/LabelPrinterSDKInitialize.h"
#include "api/ORLNLabelPrinter.h"
#include "languages/LanguageRegistry.h"
#include "log/LastError.h"
#include "log/Log.h"
#include "printer/Printer.h"
#include "util/ExceptionSDK.h"

namespace ORLN {
namespace api {

// The registered handle, or null (the registry logs the miss).
inline ORLNLabelPrinter* findHandle(void* hDev) {
    return static_cast<ORLNLabelPrinter*>(gSDK.findDeviceHandle(hDev));
}

class Entry {
  public:
    // What becomes of an exception that is not an ExceptionSDK.
    enum class Others { Unexpected, StdException };

    Entry(const char* name, const char* function, int line, int severity = log::SEV_INFO,
          Others others = Others::Unexpected) noexcept
        : name_(name), function_(function), line_(line), severity_(severity), others_(others) {}
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    // "<name> <items>" at the entry point's severity.
    template <typename... Items>
    void log(const Items&... items) const noexcept {
        if (log::enabled(severity_)) log::emit(severity_, function_, line_, name_, items...);
    }
    template <typename... Items>
    void start(const Items&... items) const noexcept {
        log("start", items...);
    }
    // "<printer> <name> end <hDev>  code  <code>".
    void end(const Printer* printer, void* hDev, int code) const noexcept {
        if (log::enabled(severity_))
            log::emit(severity_, function_, line_, printer, name_, "end", hDev, " code ", code);
    }

    // The work's own code (0 for work that returns nothing), or the code of
    // what it throws. `failure`, when given, is logged at error before an
    // ExceptionSDK's message; `unexpected` replaces the error line of any
    // other exception.
    template <typename Work>
    int run(Work&& work, const char* failure = nullptr,
            const char* unexpected = nullptr) const noexcept {
        return finish(runCaught(std::forward<Work>(work), failure, unexpected));
    }

    // Handle check (13, no end line), the work on the registered handle, the end line.
    template <typename Work>
    int onDevice(void* hDev, Work&& work) const noexcept {
        ORLNLabelPrinter* handle = nullptr;
        int code = runCaught([&] {
            handle = findHandle(hDev);
            if (handle) work(*handle);
        });
        if (handle == nullptr)
            return finish(code == LPSDK_OK ? LPSDK_ERR_DEVICE_NOT_INITIALIZED : code);
        end(handle->getPrinter(), hDev, code);
        if (code == LPSDK_ERR_NOT_SUPPORTED && !log::haveSentence())
            log::noteSentence(std::string(languageName(handle->getLanguage())) +
                              " printers do not support " + name_ +
                              " (the language has no such command)");
        return finish(code);
    }

  private:
    template <typename Work>
    int runCaught(Work&& work, const char* failure = nullptr,
                  const char* unexpected = nullptr) const noexcept {
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                return LPSDK_OK;
            } else {
                return work();
            }
        } catch (const ExceptionSDK& e) {
            log::setFailureSentence(e.sentence());
            if (failure && log::enabled(log::SEV_ERROR))
                log::emit(log::SEV_ERROR, function_, line_, failure, e.what());
            return e.GetErrorCode();
        } catch (const std::exception& e) {
            if (unexpected) return unexpectedCode(unexpected);
            bool standard = others_ == Others::StdException;
            error(standard ? "exception" : "unexpected exception", e.what());
            return standard ? LPSDK_ERR_STD_EXCEPTION : LPSDK_ERR_UNEXPECTED;
        } catch (...) {
            return unexpectedCode(unexpected ? unexpected : nullptr);
        }
    }

  public:
    // The same, for work on the handle's Printer.
    template <typename Work>
    int onPrinter(void* hDev, Work&& work) const noexcept {
        return onDevice(hDev, [&](ORLNLabelPrinter& handle) { work(*handle.getPrinter()); });
    }
    // Handle check (13) and the work's own code (0 for work that returns
    // nothing), no lines of its own.
    template <typename Work>
    int onHandle(void* hDev, Work&& work, const char* failure = nullptr) const noexcept {
        return run(
            [&]() -> int {
                ORLNLabelPrinter* handle = findHandle(hDev);
                if (handle == nullptr) return LPSDK_ERR_DEVICE_NOT_INITIALIZED;
                if constexpr (std::is_void_v<decltype(work(*handle))>) {
                    work(*handle);
                    return LPSDK_OK;
                } else {
                    return work(*handle);
                }
            },
            failure);
    }

  private:
    // The call's outcome, with a sentence for people also where the failure
    // site gave none: the entry point and the code's fixed message.
    int finish(int code) const noexcept {
        if (code != LPSDK_OK && !log::haveSentence()) {
            try {
                log::noteSentence(std::string(name_) + " failed: " + result_code_message(code) +
                                  " (code " + std::to_string(code) + ")");
            } catch (...) {
            }
        }
        return scope_.finish(code);
    }
    static const char* languageName(int language) noexcept {
        const LanguageInfo* row = findLanguage(language);
        return row ? row->name : "These";
    }

    template <typename... Items>
    void error(const Items&... items) const noexcept {
        if (log::enabled(log::SEV_ERROR))
            log::emit(log::SEV_ERROR, function_, line_, name_, items...);
    }
    int unexpectedCode(const char* text) const noexcept {
        if (log::enabled(log::SEV_ERROR)) {
            if (text)
                log::emit(log::SEV_ERROR, function_, line_, text);
            else
                log::emit(log::SEV_ERROR, function_, line_, name_, "unexpected exception");
        }
        return LPSDK_ERR_UNEXPECTED;
    }

    // Keeps the first error line of this call as the thread's last error when
    // it fails (see log/LastError.h).
    mutable log::CallScope scope_;
    const char* name_;
    const char* function_;
    int line_;
    int severity_;
    Others others_;
};

}  // namespace api
}  // namespace ORLN

#define LPSDK_ENTRY(var) LPSDK_ENTRY_AS(var, ::ORLN::log::SEV_INFO, Unexpected)
#define LPSDK_ENTRY_AS(var, severity, others)                                        \
    LPSDK_ENTRY_POINT();                                                             \
    const ::ORLN::api::Entry var(__func__, lpsdk_entry_function, __LINE__, severity, \
                                 ::ORLN::api::Entry::Others::others)
