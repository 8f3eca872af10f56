#include "transport/FactoryConnection.h"

#include <memory>

#include "log/Log.h"
#include "transport/ConnectionBluetooth.h"
#include "transport/ConnectionCOM.h"
#include "transport/ConnectionFile.h"
#include "transport/ConnectionNet.h"
#include "transport/ConnectionPlaceholders.h"
#include "transport/ConnectionUSB.h"
#include "transport/PortInfoParsers.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

namespace {

template <typename Transport>
Connection* makeNet(PortInfo* portInfo) {
    return new Transport(&portInfo->net);
}

Connection* makeCom(PortInfo* portInfo) {
    return new ConnectionCOM(&portInfo->com);
}

Connection* makeBle(PortInfo* portInfo) {
    return new ConnectionBlueBLE(&portInfo->blue);
}

Connection* makeUsb(PortInfo* portInfo) {
    return new ConnectionUSB(&portInfo->usb);
}

Connection* makeBluetooth(PortInfo* portInfo) {
    return new ConnectionBluetooth(&portInfo->blue);
}

Connection* makeFile(PortInfo*) {
    return new ConnectionFile();
}

// A USB text without a name takes the first printer the transport lists.
void firstUsbPrinter(Connection& connection, PortInfo* portInfo) {
    // A name given in the text wins, and no search is made.
    if (portInfo->usb.printerName[0] != '\0') return;
    char found[260] = {0};
    unsigned int needed = 0;
    // One byte is held back and stays zero, because discoverDevice may fill its buffer without a
    // terminator and completeUsbInfo reads a C string.
    connection.discoverDevice(found, sizeof found - 1, &needed);
    completeUsbInfo(found, portInfo);
}

using Line = Connection::Line;

// USB (3) and classic Bluetooth (7) go through Java port objects and need the
// Java VM that loaded the library. The serial and file trace records are not
// size-checked. The two placeholders (5, 6) are searched like the others:
// their transports refuse with code 11 as they are built.
const TransportRow kTransports[] = {
    {LPSDK_PORT_COM, sizeof(PortInfoCOM), false, false, Line::Serial, parseComInfo, makeCom,
     nullptr},
    {LPSDK_PORT_USB, sizeof(PortInfoUSBClass), true, true, Line::Java, parseUsbInfo, makeUsb,
     firstUsbPrinter},
    {LPSDK_PORT_NET, sizeof(PortInfoNet), true, true, Line::Network, parseNetInfo,
     makeNet<ConnectionNet>, nullptr},
    {LPSDK_PORT_WIFI, sizeof(PortInfoNet), true, true, Line::Network, parseNetInfo,
     makeNet<ConnectionWIFI>, nullptr},
    {LPSDK_PORT_BLE, sizeof(PortInfoBlue), true, true, Line::Java, parseBthInfo, makeBle, nullptr},
    {LPSDK_PORT_BLUETOOTH, sizeof(PortInfoBlue), true, true, Line::Java, parseBthInfo,
     makeBluetooth, nullptr},
    {LPSDK_PORT_FILE, sizeof(PortInfoFile), false, false, Line::File, parseFileInfo, makeFile,
     nullptr},
};

}  // namespace

const TransportRow* findTransport(uint32_t type) {
    for (const TransportRow& row : kTransports)
        if (row.type == type) return &row;
    return nullptr;
}

FactoryConnection::~FactoryConnection() {
    delete connection_;
    connection_ = nullptr;
}

// The current transport is destroyed first, so earlier pointers to it become invalid and the
// argument must be a different object.
Connection* FactoryConnection::adopt(Connection* connection) {
    delete connection_;
    connection_ = connection;
    return connection_;
}

Connection* FactoryConnection::createConnection(PortInfo* portInfo) {
    LOGV("FactoryConnection::createConnection-----in.");
    if (portInfo == nullptr) throw ExceptionSDK(INVALID_PARAMETER);
    const TransportRow* row = findTransport(portInfo->type);
    if (row == nullptr) throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
    // Every member record starts with its size.
    if (row->recordSizeChecked && portInfo->net.size != row->recordSize)
        throw ExceptionSDK(VERSION_MISMATCH);
    if (row->make == nullptr) throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
    std::unique_ptr<Connection> created(row->make(portInfo));
    created->setPortType(portInfo->type);
    connection_ = created.release();
    return connection_;
}

}  // namespace ORLN
