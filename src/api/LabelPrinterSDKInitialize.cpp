#include "api/LabelPrinterSDKInitialize.h"

#include <cstdio>
#include <memory>
#include <mutex>

#include "api/Version.h"
#include "log/Appenders.h"
#include "log/LastError.h"
#include "log/Log.h"
#include "log/Logger.h"
#include "platform/JvmAccess.h"
#include "util/TextUtil.h"

namespace ORLN {

LabelPrinterSDKInitialize gSDK;

namespace {
// Handles count up from here in steps of 16, so they look like (and print as)
// addresses but are never reused.
constexpr uintptr_t kFirstHandle = 0x10000;
constexpr uintptr_t kHandleStep = 0x10;

std::string unknownHandleSentence(void* handle) {
    if (handle == nullptr)
        return "no printer handle: the handle is null (did the connect succeed?)";
    char text[96];
    std::snprintf(text, sizeof text, "no printer handle %p (already disconnected?)", handle);
    return text;
}
}  // namespace

void* LabelPrinterSDKInitialize::addDeviceHandle(void* device) {
    std::lock_guard<std::mutex> lock(mutex_);
    lastHandle_ = lastHandle_ == 0 ? kFirstHandle : lastHandle_ + kHandleStep;
    handles_[lastHandle_] = device;
    return reinterpret_cast<void*>(lastHandle_);
}

void* LabelPrinterSDKInitialize::findDeviceHandle(void* handle) {
    void* device = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = handles_.find(reinterpret_cast<uintptr_t>(handle));
        if (it != handles_.end()) device = it->second;
    }
    if (device == nullptr) {
        LOGE("findDeviceHandle not get dev ", handle);
        log::noteSentence(unknownHandleSentence(handle));
    }
    return device;
}

void* LabelPrinterSDKInitialize::removeDeviceHandle(void* handle) {
    void* device = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = handles_.find(reinterpret_cast<uintptr_t>(handle));
        if (it != handles_.end()) {
            device = it->second;
            handles_.erase(it);
        }
    }
    if (device == nullptr) {
        LOGE("removeDeviceHandle not get dev ", handle);
        log::noteSentence(unknownHandleSentence(handle));
    }
    return device;
}

void LabelPrinterSDKInitialize::initLogger() {
    // Once per process, whichever thread comes first; the others wait for it.
    static std::once_flag once;
    std::call_once(once, [] {
        log::configureFromEnvironment();
        std::string moduleDir = GetModuleDir();
        std::string filesDir = applicationFilesDir(GetEnv());
        // Without an application files directory there is nowhere to put the
        // configuration: the trace module then gets an empty path.
        std::string configPath;
        if (filesDir.empty()) {
            LOGD("LabelPrinterSDKInitialize no external files directory");
        } else {
            configPath = log::createLogINI(filesDir);
        }
        static std::shared_ptr<plog::AndroidAppender> androidAppender =
            std::make_shared<plog::AndroidAppender>("LabelPrinterSDK");
        static std::shared_ptr<plog::ORLNTraceModuleAppender<plog::NoNewLineFormatter>>
            traceModuleAppender =
                std::make_shared<plog::ORLNTraceModuleAppender<plog::NoNewLineFormatter>>(
                    configPath);
        // The Android log is quiet below warning unless LABELPRINTER_LOG_LEVEL or
        // lpsdk_SetLogLevel asks for more; the trace module filters by its own
        // configuration file, and gets nothing while it is not initialised.
        if (traceModuleAppender->active())
            log::installPlatformSinks({androidAppender}, {traceModuleAppender});
        else
            log::installPlatformSinks({androidAppender});
        LOGI("LabelPrinterSDKInitialize::loggerInitalize end, Module Dir:", moduleDir,
             ", log config path:", configPath);
        LOGI("LabelPrinterSDK VERSION:", kSdkVersion);
    });
}

}  // namespace ORLN
