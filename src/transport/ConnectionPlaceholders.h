// Two transports that exist only as names: their constructors refuse with
// code 11, so neither can be connected or used for discovery.
#pragma once

#include "transport/Connection.h"

namespace ORLN {

class ConnectionWIFI : public Connection {
  public:
    explicit ConnectionWIFI(tagPortInfoNet* info);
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

class ConnectionBlueBLE : public Connection {
  public:
    explicit ConnectionBlueBLE(tagPortInfoBlue* info);
    int discoverDevice(char*, unsigned int, unsigned int*) override { return 0; }
    void connect(PortInfo*) override {}
    void read(unsigned char*, int, int*) override {}
    void write(unsigned char*, int, int*) override {}
    void write(char*) override {}
    void getConnectionInfo(char*, unsigned int, unsigned int*) override {}
    void setReadTimeout(unsigned int) override {}
    void setWriteTimeout(unsigned int) override {}
    void setWaitTimeAfterRead(unsigned int) override {}
    void setWaitTimeAfterWrite(unsigned int) override {}
    void setDiscoverDeviceTimeout(unsigned int) override {}
    void disconnect() override {}
};

}  // namespace ORLN
