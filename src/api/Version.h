// The SDK's version text: the project version of the build (CMakeLists.txt),
// written by GetSDKVersion and GetPrinterInfo.
#pragma once

#include "LabelPrinterSDK.h"

namespace ORLN {

constexpr const char* kSdkVersion = LPSDK_VERSION_TEXT;

namespace version_check {
#define LPSDK_STRINGIFY_(x) #x
#define LPSDK_STRINGIFY(x) LPSDK_STRINGIFY_(x)
constexpr bool sameText(const char* a, const char* b) {
    return *a == *b && (*a == '\0' || sameText(a + 1, b + 1));
}
// The header's version macros are the project version of the build.
static_assert(
    sameText(
        LPSDK_VERSION_TEXT,
        LPSDK_STRINGIFY(LPSDK_VERSION_MAJOR) "." LPSDK_STRINGIFY(LPSDK_VERSION_MINOR) "." LPSDK_STRINGIFY(
            LPSDK_VERSION_PATCH) "." LPSDK_STRINGIFY(LPSDK_VERSION_TWEAK)),
    "LPSDK_VERSION_* in the public header differ from the project version in CMakeLists.txt");
#undef LPSDK_STRINGIFY
#undef LPSDK_STRINGIFY_
}  // namespace version_check

}  // namespace ORLN
