/*
 * Supplies the Bluetooth part of a Java-backed connection: the texts that name the Java classes
 * and log lines, and the MAC address kept in info_. takeRecord() stores the address that
 * openPort() later passes to Java and describe() prints.
 */
#include "transport/ConnectionBluetooth.h"

#include <cstdio>
#include <cstring>

#include "log/Log.h"
#include "platform/JvmAccess.h"

namespace ORLN {

namespace {

// The not-connected texts of this class are those its callers have always seen.
const ConnectionJava::Texts kBluetoothTexts = {
    "com/orln/sdk/BluetoothInterfaceImpl",
    "com/orln/sdk/BluetoothEnum",
    "getBondedDevices",
    1024,
    false,
    "ConnectionBluetooth",
    "ConnectionUSB: read-----handle_port is NULL.",
    "ConnectionUSB: read-----handle_port is NULL.",
    "ConnectionUSB: read-----handle_port is NULL.",
    "ConnectionNet::discoverDevice  port_info_bytes is not enough. port_info_bytes:",
};

}  // namespace

ConnectionBluetooth::ConnectionBluetooth(tagPortInfoBlue* info)
    : ConnectionJava(kBluetoothTexts, false) {
    if (info) info_ = *info;
}

bool ConnectionBluetooth::takeRecord(PortInfo* portInfo) {
    // Tested before info_ is touched, so a refused record leaves the kept address as it was. The
    // record must not be null.
    if (portInfo->type != LPSDK_PORT_BLUETOOTH) return false;
    info_ = portInfo->blue;
    // The caller's array may be full without a closing zero; the log, openPort() and describe()
    // read it as a C string.
    info_.mac[sizeof info_.mac - 1] = '\0';
    LOGI("ConnectionBluetooth::connect mac ", info_.mac);
    return true;
}

int ConnectionBluetooth::openPort(JNIEnv* env) {
    return callOpenPort(env, "(Ljava/lang/String;)I", info_.mac, nullptr);
}

int ConnectionBluetooth::describe(char* text, size_t size) const {
    return std::snprintf(text, size, "MAC:%s", info_.mac);
}

}  // namespace ORLN
