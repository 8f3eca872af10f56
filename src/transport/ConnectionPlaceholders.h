// Two transports that exist only as names: their constructors refuse with
// code 11, so neither can be connected or used for discovery. Their other
// operations only complete the class.
#pragma once

#include "transport/Connection.h"

namespace ORLN {

// The do-nothing operations both placeholders share.
class ConnectionPlaceholder : public Connection {
  public:
    int discoverDevice(char*, unsigned int, unsigned int*) override { return 0; }
    void connect(PortInfo*) override {}
    void read(unsigned char*, int, int*) override {}
    void write(unsigned char*, int, int*) override {}
    using Connection::write;
    void getConnectionInfo(char*, unsigned int, unsigned int*) override {}
    void setReadTimeout(unsigned int) override {}
    void setWriteTimeout(unsigned int) override {}
    void setWaitTimeAfterRead(unsigned int) override {}
    void setWaitTimeAfterWrite(unsigned int) override {}
    void setDiscoverDeviceTimeout(unsigned int) override {}
    void disconnect() override {}
};

// Keeps the base text write, which refuses with 11.
class ConnectionWIFI : public ConnectionPlaceholder {
  public:
    explicit ConnectionWIFI(tagPortInfoNet* info);
};

class ConnectionBlueBLE : public ConnectionPlaceholder {
  public:
    explicit ConnectionBlueBLE(tagPortInfoBlue* info);
    void write(char*) override {}
    using ConnectionPlaceholder::write;
};

}  // namespace ORLN
