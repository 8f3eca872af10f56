// Bluetooth (port type 7) through the Java object com.orln.sdk.BluetoothInterfaceImpl.
#pragma once

#include "transport/ConnectionJava.h"

namespace ORLN {

class ConnectionBluetooth : public ConnectionJava {
  public:
    explicit ConnectionBluetooth(tagPortInfoBlue* info);

  protected:
    bool takeRecord(PortInfo* portInfo) override;
    int openPort(JNIEnv* env) override;
    int describe(char* text, size_t size) const override;

  private:
    tagPortInfoBlue info_{};
};

}  // namespace ORLN
