// Two transports that exist only as names: their constructors refuse with
// code 11, so neither can be connected or used for discovery. Their hooks
// only complete the class; they are also the smallest whole transport.
#pragma once

#include "transport/Connection.h"

namespace ORLN {

// The do-nothing hooks both placeholders share.
class ConnectionPlaceholder : public Connection {
  public:
    int discoverDevice(char*, unsigned int, unsigned int*) override { return 0; }
    int receive(unsigned char*, int, int) override { return 0; }

  protected:
    void open(PortInfo*) override {}
    void close() override {}
    void send(const unsigned char*, int, int*) override {}
    void readSome(unsigned char*, int, int*) override {}
    int describe(char*, size_t) const override { return -1; }
};

class ConnectionWIFI : public ConnectionPlaceholder {
  public:
    explicit ConnectionWIFI(tagPortInfoNet* info);
};

class ConnectionBlueBLE : public ConnectionPlaceholder {
  public:
    explicit ConnectionBlueBLE(tagPortInfoBlue* info);
};

}  // namespace ORLN
