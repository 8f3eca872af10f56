// Process-wide SDK state: the registry of open device handles.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>

namespace ORLN {

class LabelPrinterSDKInitialize {
  public:
    LabelPrinterSDKInitialize() = default;
    // Handles still registered are neither disconnected nor deleted.
    ~LabelPrinterSDKInitialize() = default;

    // Registers a device object and returns the handle callers get for it. A
    // handle is a number that is never handed out twice in a process, never the
    // object's address: an allocator that reuses the address of a freed device
    // can never make a disconnected handle valid again.
    void* addDeviceHandle(void* device);
    // The device of a registered handle, or null after the error line
    // "findDeviceHandle not get dev " with the handle.
    void* findDeviceHandle(void* handle);
    // Unregisters a handle and returns its device; logs and returns null when
    // the handle is not registered.
    void* removeDeviceHandle(void* handle);
    // Configures the platform logger once per process (the host logger is
    // configured from the environment at library load).
    void initLogger();

  private:
    std::map<uintptr_t, void*> handles_;  // handle -> device
    uintptr_t lastHandle_ = 0;
    std::mutex mutex_;
};

extern LabelPrinterSDKInitialize gSDK;

}  // namespace ORLN
