// Process-wide SDK state: the registry of open device handles.
#pragma once

#include <list>
#include <mutex>

namespace ORLN {

class LabelPrinterSDKInitialize {
  public:
    LabelPrinterSDKInitialize() = default;
    // Handles still registered are neither disconnected nor deleted.
    ~LabelPrinterSDKInitialize() = default;

    // Appends; no duplicate check.
    void addDeviceHandle(void* handle);
    // Logs "findDeviceHandle not get dev " with the handle at error when absent.
    bool findDeviceHandle(void* handle);
    // Removes every entry equal to `handle`; logs and returns false when absent.
    bool removeDeviceHandle(void* handle);
    // Configures the platform logger once per process (the host logger is
    // configured from the environment at library load).
    void initLogger();

  private:
    std::list<void*> handles_;
    std::mutex mutex_;
};

extern LabelPrinterSDKInitialize gSDK;

}  // namespace ORLN
