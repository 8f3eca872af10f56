// The SDK's version text: the project version of the build (CMakeLists.txt),
// written by GetSDKVersion and GetPrinterInfo.
#pragma once

namespace ORLN {

constexpr const char* kSdkVersion = LPSDK_VERSION_TEXT;

}  // namespace ORLN
