// Builds the transport for a port record and owns the transport it built last.
#pragma once

#include "LabelPrinterSDK.h"

namespace ORLN {

class Connection;

class FactoryConnection {
  public:
    FactoryConnection() = default;
    FactoryConnection(const FactoryConnection&) = delete;
    FactoryConnection& operator=(const FactoryConnection&) = delete;
    ~FactoryConnection();

    // Builds the transport for portInfo->type and sets its port type. Throws 11
    // for a type without transport, 15 when the member record's size does not
    // match; a constructor that throws leaves the previous transport in place.
    Connection* createConnection(PortInfo* portInfo);
    Connection* getConnection() const { return connection_; }
    // Takes ownership of a transport built elsewhere (a test double, or a
    // platform transport constructed outside the factory) as the current one.
    Connection* adopt(Connection* connection);

  private:
    Connection* connection_ = nullptr;
};

}  // namespace ORLN
