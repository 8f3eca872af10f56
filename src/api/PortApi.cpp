// Port and frame entry points: connect, disconnect, raw reads and writes,
// time-outs, discovery and the version texts.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "LabelPrinterSDK.h"
#include "api/EntryPoint.h"
#include "api/Version.h"
#include "languages/FactoryPrinter.h"
#include "languages/LanguageRegistry.h"
#include "log/ParameterChecks.h"
#include "printer/CommandMethord.h"
#include "printer/Printer.h"
#include "transport/Connection.h"
#include "transport/FactoryConnection.h"
#include "transport/PortInfoParsers.h"
#include "util/TextUtil.h"

using namespace ORLN;

namespace {

// Reported only by GetDllVersionInfo; GetSDKVersion answers with kSdkVersion, so the two texts
// change independently.
constexpr const char* kDllVersion = "V1.0.2.1";
constexpr int kDefaultDiscoverCapacity = 260;

}  // namespace

extern "C" {

// Builds the handle, opens its connection, attaches the language's printer and registers the
// result. *hDev is written only once registration has returned, so a failure before that leaves
// the caller's variable as it was. DisconnectPrinter takes the registered object back and deletes
// it.
LPSDK_API int ConnectPrinter(int portType, const char* portInfo, int language, void** hDev) {
    LPSDK_ENTRY(entry);
    LOGI("ConnectPrinter start portType:", portType, ", portInfo:", portInfo,
         ", language:", language);
    if (hDev == nullptr) {
        LOGE("ConnectPrinter hDev is NULL");
        return LPSDK_ERR_INVALID_PARAMETER;
    }
    void* address = nullptr;
    int code = entry.run(
        [&] {
            // Owns the new object until release() below, so an exception from parsing, connecting
            // or the printer set-up deletes it instead of leaking it.
            std::unique_ptr<ORLNLabelPrinter> handle(new ORLNLabelPrinter());
            address = handle.get();
            PortInfo record;
            // Fields that the parser does not fill for this port type are then zero rather than
            // indeterminate.
            std::memset(&record, 0, sizeof record);
            record.type = static_cast<uint32_t>(portType);
            parsePortInfo(portInfo, &record);
            Connection* connection = handle->getFactoryConnection()->createConnection(&record);
            handle->setConnection(connection);
            const TransportRow* transport = findTransport(record.type);
            // The step is optional per transport. It must come before connect(), because it
            // receives the same writable record and connection that connect() then uses.
            if (transport->prepare) transport->prepare(*connection, &record);
            connection->connect(&record);
            Printer* printer = handle->getFactoryPrinter()->createPrinter(
                connection, languageArgument(language, "ConnectPrinter"));
            handle->setPrinter(printer);
            handle->setLanguage(language);
            // Set before afterConnect, so any read done there already runs under this limit. It
            // stays in force until SetPortTimeout replaces it.
            connection->setReadTimeout(2000);
            // Runs while the handle is still unregistered: if it throws, the caller never receives
            // a handle to a half-prepared printer.
            printer->getCommandMethord()->afterConnect(record);
            *hDev = gSDK.addDeviceHandle(address);
            // Ownership passes to the registry only after addDeviceHandle has returned; releasing
            // earlier would leak the object if registration threw.
            ORLNLabelPrinter* registered = handle.release();
            LOGI(registered->getPrinter(), " ConnectPrinter success. portType=", portType,
                 ", portInfo=", portInfo, ", hdev=", *hDev);
        },
        "ConnectPrinter exception ", "ConnectPrinter unexpect exception ");
    LOGI("ConnectPrinter end, code:", code, ", hdev:", address);
    return code;
}

LPSDK_API int DisconnectPrinter(void* hDev) {
    LPSDK_ENTRY(entry);
    LOGI("DisconnectPrinter start hDev=", hDev);
    // Declared outside the lambda so that the object outlives entry.run: the closing log still
    // needs its printer. It is deleted when the function returns, whether or not disconnect()
    // succeeded.
    std::unique_ptr<ORLNLabelPrinter> handle;
    int code = entry.run([&]() -> int {
        // Taken out of the registry before the port is closed, so a failing disconnect() cannot
        // leave a registered handle whose object is about to be deleted.
        handle.reset(static_cast<ORLNLabelPrinter*>(gSDK.removeDeviceHandle(hDev)));
        if (!handle) return LPSDK_ERR_DEVICE_NOT_INITIALIZED;
        if (handle->getConnection()) handle->getConnection()->disconnect();
        return LPSDK_OK;
    });
    // Without a handle there is no printer to log against, so the code goes straight back.
    if (!handle) return code;
    LOGI(handle->getPrinter(), " DisconnectPrinter end ", hDev, "code", code);
    return code;
}

// On entry *deviceInfoLen is the buffer's capacity; on return it is the length found or, after a
// short buffer, the size to retry with. The transport writes to a private buffer first, so
// deviceInfo changes only when the whole text fits.
LPSDK_API int DiscoverPrinter(int portType, char* deviceInfo, int* deviceInfoLen, int* deviceCount,
                              int timeout) {
    LPSDK_ENTRY(entry);
    LOGI("DiscoverPrinter start, portType:", portType);
    // With a null deviceInfoLen, the caller's buffer is taken to hold 260 bytes.
    int capacity = deviceInfoLen ? *deviceInfoLen : kDefaultDiscoverCapacity;
    // *deviceCount is read here before it is written, so it must hold a value on entry.
    unsigned int bytesNeeded = deviceCount ? static_cast<unsigned int>(*deviceCount) : 0;
    int code = entry.run(
        [&] {
            // Refusals run inside the entry too, so that they become the last error.
            const TransportRow* transport = findTransport(static_cast<uint32_t>(portType));
            // A null row means the port type is unknown; a known one may still not support
            // searching. Both get the same answer.
            if (transport == nullptr || !transport->discoverable) {
                LOGW("DiscoverPrinter end ", LPSDK_ERR_NOT_SUPPORTED);
                throw ExceptionSDK(REQUEST_NOT_SUPPORTED,
                                   "cannot search for printers over port type " +
                                       std::to_string(portType) +
                                       ": only USB (3), the network (4) and "
                                       "Bluetooth (7) are searched");
            }
            check_parameter_invalid(deviceInfo == nullptr, "DiscoverPrinter deviceInfo is NULL",
                                    "no buffer for the printers found (deviceInfo is null)");
            // Must precede the allocation: converted to size_t, a capacity of -5 would ask for
            // almost the whole address space.
            check_parameter_invalid(
                capacity < 1,
                "DiscoverPrinter deviceInfoLen is invalid " + std::to_string(capacity),
                "the buffer capacity " + std::to_string(capacity) + " is below 1 byte");
            PortInfo record;
            std::memset(&record, 0, sizeof record);
            record.type = static_cast<uint32_t>(portType);
            record.net.size = transport->recordSize;  // every member starts with size
            // One spare zero byte keeps the text terminated whatever the transport writes.
            std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(capacity) + 1]());
            FactoryConnection factory;
            Connection* connection = factory.createConnection(&record);
            // Zero or a negative value keeps the connection's own discovery time-out.
            if (timeout > 0) connection->setDiscoverDeviceTimeout(static_cast<unsigned>(timeout));
            int found = connection->discoverDevice(
                buffer.get(), static_cast<unsigned int>(capacity), &bytesNeeded);
            // Both results are stored before the size test, so a caller with a short buffer still
            // learns how many printers were found.
            if (deviceCount) *deviceCount = found;
            if (deviceInfoLen) *deviceInfoLen = static_cast<int>(bytesNeeded);
            // The text and its terminator must fit the caller's capacity.
            size_t length = strnlen(buffer.get(), static_cast<size_t>(capacity));
            // With a capacity of 260, a text of 259 characters plus its terminator just fits; at
            // 260 characters strnlen returns 260 and the call is refused.
            if (length >= static_cast<size_t>(capacity)) {
                LOGW("DiscoverPrinter deviceInfo too small, need", length + 1);
                throw ExceptionSDK(INSUFFICIENT_BUFFER);
            }
            std::memcpy(deviceInfo, buffer.get(), length + 1);
            LOGI("DiscoverPrinter deviceInfo:", deviceInfo);
        },
        "discover_device exception ");
    // A short buffer reports the size to retry with, terminator included.
    if (code == LPSDK_ERR_INSUFFICIENT_BUFFER && deviceInfoLen)
        *deviceInfoLen = static_cast<int>(bytesNeeded) + 1;
    LOGI("DiscoverPrinter end, code:", code);
    return code;
}

LPSDK_API int WritePort(void* hDev, const char* buffer, int* bufLen) {
    LPSDK_ENTRY(entry);
    entry.start(hDev);
    if (buffer == nullptr || bufLen == nullptr) {
        LOGE("WritePort buffer or bufLen is NULL");
        return LPSDK_ERR_INVALID_PARAMETER;
    }
    // Zero is let through to the connection; only negative lengths are refused.
    if (*bufLen < 0) {
        LOGE("WritePort bufLen is negative", *bufLen);
        return LPSDK_ERR_INVALID_PARAMETER;
    }
    return entry.onDevice(hDev, [&](ORLNLabelPrinter& handle) {
        Printer* printer = handle.getPrinter();
        LOGD(printer, "WritePort len", *bufLen);
        // Keeps these raw bytes from landing in the middle of a command sent by another thread
        // that holds the same lock.
        std::lock_guard<std::recursive_mutex> lock(printer->commandLock());
        // Copied first because bufLen is also handed to write() as its output, which may overwrite
        // the requested length.
        int length = *bufLen;
        handle.getConnection()->write(reinterpret_cast<unsigned char*>(const_cast<char*>(buffer)),
                                      length, bufLen);
    });
}

LPSDK_API int ReadPort(void* hDev, char* buffer, int* bufLen) {
    LPSDK_ENTRY(entry);
    entry.start(hDev);
    if (buffer == nullptr || bufLen == nullptr) {
        LOGE("ReadPort buffer or bufLen is NULL");
        return LPSDK_ERR_INVALID_PARAMETER;
    }
    // The count is the capacity of the caller's buffer: a read "until quiet"
    // (count 0) would have no bound, so it is refused.
    if (*bufLen < 1) {
        LOGE("ReadPort bufLen must be the buffer capacity, at least 1:", *bufLen);
        return LPSDK_ERR_INVALID_PARAMETER;
    }
    return entry.onDevice(hDev, [&](ORLNLabelPrinter& handle) {
        int capacity = *bufLen;
        // Starts at 0, and *bufLen is replaced only after read() returns. If read() throws, the
        // caller's capacity value is still there.
        int received = 0;
        handle.getConnection()->read(reinterpret_cast<unsigned char*>(buffer), capacity, &received);
        *bufLen = received;
        // The length is passed along because received data may contain zero bytes and nothing here
        // terminates it.
        LOGD(handle.getPrinter(), "ReadPort result ", byte_2_str(buffer, *bufLen));
    });
}

LPSDK_API int SetPortTimeout(void* hDev, TimeoutParams* params) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, params);
    if (params == nullptr) {
        LOGE("SetPortTimeout params is NULL");
        return LPSDK_ERR_INVALID_PARAMETER;
    }
    return entry.onDevice(hDev, [&](ORLNLabelPrinter& handle) {
        // A refused value skips the setters after it.
        Connection* connection = handle.getConnection();
        // Nothing is rolled back: if the write time-out is refused, the new read time-out is
        // already in force.
        connection->setReadTimeout(params->read_timeout);
        connection->setWriteTimeout(params->write_timeout);
        connection->setWaitTimeAfterRead(params->wait_time_after_read);
        connection->setWaitTimeAfterWrite(params->wait_time_after_write);
    });
}

LPSDK_API int GetPortTimeout(void* hDev, TimeoutParams* params) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, params);
    if (params == nullptr) {
        LOGE("GetPortTimeout params is NULL");
        return LPSDK_ERR_INVALID_PARAMETER;
    }
    return entry.onDevice(
        hDev, [&](ORLNLabelPrinter& handle) { *params = handle.getConnection()->getTimeouts(); });
}

// There is no size parameter, so the buffer must hold the version text and its terminator.
LPSDK_API int GetSDKVersion(char* version) {
    if (version == nullptr) return LPSDK_ERR_INVALID_PARAMETER;
    std::memcpy(version, kSdkVersion, std::strlen(kSdkVersion) + 1);
    return LPSDK_OK;
}

LPSDK_API int GetDllVersionInfo(char* info) {
    if (info == nullptr) return LPSDK_ERR_INVALID_PARAMETER;
    // Writes 25 bytes for the present version: 16 of prefix, 8 of version and the terminator.
    std::sprintf(info, "ProductVersion: %s", kDllVersion);
    return LPSDK_OK;
}

}  // extern "C"
