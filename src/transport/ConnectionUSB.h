// USB (port type 3) through the Java object com.orln.sdk.UsbInterfaceImpl.
#pragma once

#include "transport/ConnectionJava.h"

namespace ORLN {

class ConnectionUSB : public ConnectionJava {
  public:
    explicit ConnectionUSB(tagPortInfoUSBClass* info);

  protected:
    bool takeRecord(PortInfo* portInfo) override;
    int openPort(JNIEnv* env) override;
    int describe(char* text, size_t size) const override;

  private:
    tagPortInfoUSBClass info_{};
};

}  // namespace ORLN
