#include "transport/FactoryConnection.h"

#include <memory>

#include "log/Log.h"
#include "transport/ConnectionBluetooth.h"
#include "transport/ConnectionFile.h"
#include "transport/ConnectionNet.h"
#include "transport/ConnectionPlaceholders.h"
#include "transport/ConnectionUSB.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

namespace {

void checkSize(uint32_t actual, uint32_t expected) {
    if (actual != expected) throw ExceptionSDK(VERSION_MISMATCH);
}

}  // namespace

FactoryConnection::~FactoryConnection() {
    delete connection_;
    connection_ = nullptr;
}

Connection* FactoryConnection::adopt(Connection* connection) {
    delete connection_;
    connection_ = connection;
    return connection_;
}

Connection* FactoryConnection::createConnection(PortInfo* portInfo) {
    LOGV("FactoryConnection::createConnection-----in.");
    if (portInfo == nullptr) throw ExceptionSDK(INVALID_PARAMETER);
    std::unique_ptr<Connection> created;
    switch (portInfo->type) {
        case LPSDK_PORT_USB:
            checkSize(portInfo->usb.size, sizeof(PortInfoUSBClass));
            created.reset(new ConnectionUSB(&portInfo->usb));
            break;
        case LPSDK_PORT_NET:
            checkSize(portInfo->net.size, sizeof(PortInfoNet));
            created.reset(new ConnectionNet(&portInfo->net));
            break;
        case LPSDK_PORT_WIFI:
            checkSize(portInfo->net.size, sizeof(PortInfoNet));
            created.reset(new ConnectionWIFI(&portInfo->net));
            break;
        case LPSDK_PORT_BLE:
            checkSize(portInfo->blue.size, sizeof(PortInfoBlue));
            created.reset(new ConnectionBlueBLE(&portInfo->blue));
            break;
        case LPSDK_PORT_BLUETOOTH:
            checkSize(portInfo->blue.size, sizeof(PortInfoBlue));
            created.reset(new ConnectionBluetooth(&portInfo->blue));
            break;
        case LPSDK_PORT_FILE:
            created.reset(new ConnectionFile());
            break;
        case LPSDK_PORT_COM:  // serial transport not built yet
        default:
            throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
    }
    created->setPortType(portInfo->type);
    connection_ = created.release();
    return connection_;
}

}  // namespace ORLN
