// A purely native process: no Java VM was ever created in it. These cases
// must run before any other case of this program creates one, which ctest
// ensures by running each case in a process of its own.
#include <gtest/gtest.h>

#include "LabelPrinterSDK.h"
#include "platform/JvmAccess.h"

namespace {

TEST(WithoutJavaVm, JavaPortsFailWithCodesAndNeverCallJava) {
    if (ORLN::g_jvm != nullptr)
        GTEST_SKIP() << "another case of this process created a Java VM; ctest runs this one alone";
    EXPECT_EQ(ORLN::GetEnv(), nullptr);
    struct Case {
        int portType;
        const char* portInfo;
    };
    for (const Case& c : {Case{LPSDK_PORT_USB, "1@LP"}, Case{LPSDK_PORT_USB, ""},
                          Case{LPSDK_PORT_BLUETOOTH, "00:11:22:33:44:55"}}) {
        void* h = nullptr;
        EXPECT_EQ(ConnectPrinter(c.portType, c.portInfo, LANGUAGE_VEXZ, &h),
                  LPSDK_ERR_SDK_NOT_INITIALIZED)
            << c.portType << " " << c.portInfo;
        EXPECT_EQ(h, nullptr);
        char info[64] = "untouched";
        int length = sizeof info, count = 0;
        EXPECT_EQ(DiscoverPrinter(c.portType, info, &length, &count, 100),
                  LPSDK_ERR_SDK_NOT_INITIALIZED);
        EXPECT_STREQ(info, "untouched");
    }
}

}  // namespace
