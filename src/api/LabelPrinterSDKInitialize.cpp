#include "api/LabelPrinterSDKInitialize.h"

#include <algorithm>

#include "log/Log.h"
#include "log/Logger.h"

namespace ORLN {

LabelPrinterSDKInitialize gSDK;

void LabelPrinterSDKInitialize::addDeviceHandle(void* handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    handles_.push_back(handle);
}

bool LabelPrinterSDKInitialize::findDeviceHandle(void* handle) {
    bool found;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        found = std::find(handles_.begin(), handles_.end(), handle) != handles_.end();
    }
    if (!found) LOGE("findDeviceHandle not get dev ", handle);
    return found;
}

bool LabelPrinterSDKInitialize::removeDeviceHandle(void* handle) {
    bool found;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        size_t before = handles_.size();
        handles_.remove(handle);
        found = handles_.size() != before;
    }
    if (!found) LOGE("removeDeviceHandle not get dev ", handle);
    return found;
}

void LabelPrinterSDKInitialize::initLogger() {
    static bool initialised = false;
    if (initialised) return;
    initialised = true;
    // The host logger comes from the environment; the Android system-log and
    // trace-module sinks are added here by the platform layer (log::addSink).
    log::configureFromEnvironment();
}

}  // namespace ORLN
