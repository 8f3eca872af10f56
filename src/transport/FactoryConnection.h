// The transports: one table row per port type, and the factory that builds
// the transport for a port record and owns the transport it built last.
#pragma once

#include "LabelPrinterSDK.h"
#include "transport/Connection.h"

namespace ORLN {

// One port type, the one place that says what it is: the size its member
// record carries and whether the factory checks it, whether DiscoverPrinter
// hands a search to its transport, the kind of line it is, its port-info
// parser, how its transport is built (null: no transport in this build, code
// 11), and what it completes in the record once built and before it connects
// (may be null).
struct TransportRow {
    uint32_t type;
    uint32_t recordSize;
    bool recordSizeChecked;
    bool discoverable;
    Connection::Line line;
    void (*parse)(const char* text, PortInfo* portInfo);
    Connection* (*make)(PortInfo* portInfo);
    void (*prepare)(Connection& connection, PortInfo* portInfo);
};

// The row of `type`, or null for a type the library does not know.
const TransportRow* findTransport(uint32_t type);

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
