#include "api/LabelPrinterSDKInitialize.h"

#include <mutex>

#include "log/Log.h"
#include "log/Logger.h"

namespace ORLN {

LabelPrinterSDKInitialize gSDK;

namespace {
// Handles count up from here in steps of 16, so they look like (and print as)
// addresses but are never reused.
constexpr uintptr_t kFirstHandle = 0x10000;
constexpr uintptr_t kHandleStep = 0x10;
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
    if (device == nullptr) LOGE("findDeviceHandle not get dev ", handle);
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
    if (device == nullptr) LOGE("removeDeviceHandle not get dev ", handle);
    return device;
}

void LabelPrinterSDKInitialize::initLogger() {
    // Once per process, whichever thread comes first; the others wait for it.
    static std::once_flag once;
    std::call_once(once, [] {
        // The host logger comes from the environment; the Android system-log and
        // trace-module sinks are added here by the platform layer (log::addSink).
        log::configureFromEnvironment();
    });
}

}  // namespace ORLN
