// Any bytes as a port-info text of any port type: the first byte picks the
// type, the rest (up to a NUL) is the text. A parser either refuses the text
// with an ExceptionSDK or fills a record whose texts are terminated inside
// their fields and whose size field names its member record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "transport/PortInfoParsers.h"
#include "util/ExceptionSDK.h"

namespace {

template <size_t N>
void mustBeTerminated(const char (&field)[N]) {
    if (std::memchr(field, 0, N) == nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const uint32_t kTypes[] = {
        LPSDK_PORT_COM, LPSDK_PORT_USB,       LPSDK_PORT_NET,  LPSDK_PORT_WIFI,
        LPSDK_PORT_BLE, LPSDK_PORT_BLUETOOTH, LPSDK_PORT_FILE, 0};
    uint32_t type = kTypes[data[0] % (sizeof kTypes / sizeof kTypes[0])];
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    bool null = !text.empty() && text[0] == '\x7f';  // a null text as well
    PortInfo record;
    std::memset(&record, 0, sizeof record);
    record.type = type;
    try {
        ORLN::parsePortInfo(null ? nullptr : text.c_str(), &record);
    } catch (const ORLN::ExceptionSDK&) {
        return 0;
    }
    switch (type) {
        case LPSDK_PORT_COM:
            if (record.com.size != sizeof(PortInfoCOM) || record.com.baudrate < 1) std::abort();
            mustBeTerminated(record.com.portName);
            break;
        case LPSDK_PORT_USB:
            if (record.usb.size != sizeof(PortInfoUSBClass)) std::abort();
            mustBeTerminated(record.usb.printerName);
            // The same text as the transport's list of attached printers.
            try {
                ORLN::completeUsbInfo(text.c_str(), &record);
            } catch (const ORLN::ExceptionSDK&) {
                return 0;  // a first name too long for its field is refused
            }
            mustBeTerminated(record.usb.printerName);
            break;
        case LPSDK_PORT_NET:
        case LPSDK_PORT_WIFI:
            if (record.net.size != sizeof(PortInfoNet) || record.net.port != 9100) std::abort();
            mustBeTerminated(record.net.ip);
            break;
        case LPSDK_PORT_BLE:
        case LPSDK_PORT_BLUETOOTH:
            if (record.blue.size != sizeof(PortInfoBlue)) std::abort();
            mustBeTerminated(record.blue.mac);
            break;
        case LPSDK_PORT_FILE:
            if (record.file.size != sizeof(PortInfoFile)) std::abort();
            mustBeTerminated(record.file.outputPath);
            mustBeTerminated(record.file.inputPath);
            break;
        default:
            std::abort();  // an unknown type is always refused
    }
    return 0;
}
