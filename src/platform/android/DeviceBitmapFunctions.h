// Installs the Android decoder with the device's bitmap functions; does
// nothing off Android, where the host decoders serve.
#pragma once

#include "platform/android/AndroidBitmapDecoder.h"

namespace ORLN {

void installDeviceBitmapDecoder();

}  // namespace ORLN
