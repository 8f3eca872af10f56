#include "transport/ConnectionUSB.h"

#include <cstdio>
#include <cstring>

#include "log/Log.h"
#include "platform/JvmAccess.h"

namespace ORLN {

namespace {

const ConnectionJava::Texts kUsbTexts = {
    "com/orln/sdk/UsbInterfaceImpl",
    "com/orln/sdk/USBEnum",
    "USBClassDevice",
    2048,
    true,
    "ConnectionUSB",
    "ConnectionUSB: setReadTimeout-----handle_port is NULL.",
    "ConnectionUSB: setWriteTimeout-----handle_port is NULL.",
    "ConnectionUSB: write-----handle_port is NULL.",
    "ConnectionUSB::discoverDevice  port_info_bytes is not enough. port_info_bytes:",
};

}  // namespace

ConnectionUSB::ConnectionUSB(tagPortInfoUSBClass* info) : ConnectionJava(kUsbTexts, true) {
    if (info) info_ = *info;
}

bool ConnectionUSB::takeRecord(PortInfo* portInfo) {
    if (portInfo->type != LPSDK_PORT_USB) return false;
    info_ = portInfo->usb;
    // A caller's name may fill the whole array; the forced terminator bounds the log line, the
    // Java string and the describe text.
    info_.printerName[sizeof info_.printerName - 1] = '\0';
    LOGI("ConnectionUSB::connect printer name:", info_.printerName, "UsbNo:", info_.usbNo);
    return true;
}

int ConnectionUSB::openPort(JNIEnv* env) {
    const jint number = static_cast<jint>(info_.usbNo);
    return callOpenPort(env, "(ILjava/lang/String;)I", info_.printerName, &number);
}

int ConnectionUSB::describe(char* text, size_t size) const {
    return std::snprintf(text, size, "PrinterName:%s,UsbNo:%d", info_.printerName,
                         static_cast<int>(info_.usbNo));
}

}  // namespace ORLN
