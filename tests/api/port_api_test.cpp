// The frame entry points: handles, refusals, raw port access, time-outs,
// discovery refusals, version texts and the exception boundary.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "LabelPrinterSDK.h"
#include "api/EntryPoint.h"
#include "log/ParameterChecks.h"
#include "support/LogCapture.h"
#include "support/TestDevice.h"

using lpsdk_test::LogCapture;
using lpsdk_test::TestDevice;

namespace {

// The process id keeps test processes that run at the same time off each other's file. Within one
// process the path is the same on each call, so a test can remove what its connects left behind.
std::string tracePath() {
    return "/tmp/lpsdk_api_" + std::to_string(getpid()) + ".prn";
}

// The buffer, the length and the time-out block are all valid here, so 13 can only come from the
// handle. With a null buffer the same bad handle gives 2, because that check comes first.
TEST(HandleRegistry, PointersNeverReturnedAreRefusedBy13) {
    int notAHandle = 0;
    void* h = &notAHandle;
    char buffer[8] = {0};
    int length = 4;
    TimeoutParams t{};
    EXPECT_EQ(DisconnectPrinter(h), 13);
    EXPECT_EQ(DisconnectPrinter(nullptr), 13);
    EXPECT_EQ(WritePort(h, buffer, &length), 13);
    EXPECT_EQ(ReadPort(h, buffer, &length), 13);
    EXPECT_EQ(SetPortTimeout(h, &t), 13);
    EXPECT_EQ(GetPortTimeout(h, &t), 13);
}

TEST(HandleRegistry, TheMissIsLoggedWithTheHandle) {
    LogCapture log;
    int notAHandle = 0;
    EXPECT_EQ(DisconnectPrinter(&notAHandle), 13);
    char address[32];
    // The expected line carries the pointer as text, so it is built with the same %p form,
    // followed by one space.
    std::snprintf(address, sizeof address, "%p", static_cast<void*>(&notAHandle));
    EXPECT_TRUE(log.has(ORLN::log::SEV_ERROR,
                        std::string("removeDeviceHandle not get dev  ") + address + " "))
        << log.dump();
}

// The refusals are logged in two ways: 0, 2, 9 and -1 give the REQUEST_NOT_SUPPORTED line, while 5
// and 6 give the line of a caught exception. The caller sees 11 for both.
TEST(ConnectPrinterTest, UnsupportedPortTypesLeaveTheHandleUntouched) {
    struct Case {
        int portType;
        const char* line;  // error line expected
    };
    const Case cases[] = {
        {0, "ConnectPrinter REQUEST_NOT_SUPPORTED "},
        {2, "ConnectPrinter REQUEST_NOT_SUPPORTED "},
        {9, "ConnectPrinter REQUEST_NOT_SUPPORTED "},
        {-1, "ConnectPrinter REQUEST_NOT_SUPPORTED "},
        {5, "ConnectPrinter exception  Not supported request or operation "},
        {6, "ConnectPrinter exception  Not supported request or operation "},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // A marker that is neither null nor a real address, and is only compared. It shows a write
        // of null to the output as well, which a handle starting as null would hide.
        void* sentinel = reinterpret_cast<void*>(0x1234);
        void* h = sentinel;
        EXPECT_EQ(ConnectPrinter(c.portType, "127.0.0.1", LANGUAGE_VEXZ, &h), 11) << c.portType;
        EXPECT_EQ(h, sentinel);
        EXPECT_TRUE(log.has(ORLN::log::SEV_ERROR, c.line)) << c.portType << "\n" << log.dump();
    }
}

// The port type and path are usable, so the language is the one thing wrong. The caller must get 2
// and a handle that is still null, not a connection it would have to close.
TEST(ConnectPrinterTest, UnknownLanguagesAreRefusedWith2AndDisconnected) {
    for (int language : {0, 1, 7, 100}) {
        LogCapture log;
        void* h = nullptr;
        EXPECT_EQ(ConnectPrinter(LPSDK_PORT_FILE, tracePath().c_str(), language, &h), 2)
            << language;
        EXPECT_EQ(h, nullptr);
        EXPECT_TRUE(log.has(ORLN::log::SEV_ERROR, "ConnectPrinter exception  Invalid parameter "))
            << log.dump();
    }
    // A refused connect may already have created the trace file, so it is removed after the last
    // round.
    std::remove(tracePath().c_str());
}

TEST(ConnectPrinterTest, TransportAndParserFailuresReturnTheirCodes) {
    struct Case {
        int portType;
        const char* info;
        int code;
    };
    // 71 characters with the slash. It gives 2, where a path that merely cannot be created gives
    // 5. The string must outlive the table, which keeps only its c_str() pointer.
    const std::string tooLong = "/" + std::string(70, 'x');
    const Case cases[] = {
        {LPSDK_PORT_FILE, "/nonexistent-dir/trace.prn", 5},  // output cannot be created
        {LPSDK_PORT_FILE, tooLong.c_str(), 2},
        {LPSDK_PORT_COM, nullptr, 2},
        {LPSDK_PORT_COM, "ttyS1|fast", 2},  // a field without a number
        {LPSDK_PORT_COM, "/dev/ttyNoSuchPort9|9600", 1},
    };
    for (const Case& c : cases) {
        void* h = nullptr;
        // One row has a null info text. Streaming a null char pointer is undefined, so the failure
        // message puts "(null)" in its place.
        EXPECT_EQ(ConnectPrinter(c.portType, c.info, LANGUAGE_VEXZ, &h), c.code)
            << c.portType << " " << (c.info ? c.info : "(null)");
        EXPECT_EQ(h, nullptr);
    }
}

TEST(ConnectPrinterTest, AFieldWithoutANumberIsLoggedAsAnInvalidParameter) {
    LogCapture log;
    void* h = nullptr;
    EXPECT_EQ(ConnectPrinter(LPSDK_PORT_COM, "ttyS1|fast", LANGUAGE_VEXZ, &h), 2);
    // The code alone would not tell where the bad number was noticed. The log must name the field
    // and must not hold the line for unexpected exceptions.
    EXPECT_FALSE(log.contains(ORLN::log::SEV_ERROR, "ConnectPrinter unexpect exception"));
    EXPECT_TRUE(log.contains(ORLN::log::SEV_ERROR, "baudrate is not a number")) << log.dump();
}

TEST(ConnectPrinterTest, NullHandleOutputIsRefused) {
    EXPECT_EQ(ConnectPrinter(LPSDK_PORT_FILE, tracePath().c_str(), LANGUAGE_VEXZ, nullptr), 2);
}

// Each call has two faults, a null pointer and an unknown handle. Getting 2 instead of 13 fixes
// the order of the checks, which callers can observe.
TEST(PortEntryPoints, NullBuffersAreCheckedBeforeTheHandle) {
    int notAHandle = 0;
    char buffer[4];
    int length = 4;
    EXPECT_EQ(WritePort(&notAHandle, nullptr, &length), 2);
    EXPECT_EQ(WritePort(&notAHandle, buffer, nullptr), 2);
    EXPECT_EQ(ReadPort(&notAHandle, nullptr, &length), 2);
    EXPECT_EQ(ReadPort(&notAHandle, buffer, nullptr), 2);
    EXPECT_EQ(SetPortTimeout(&notAHandle, nullptr), 2);
    EXPECT_EQ(GetPortTimeout(&notAHandle, nullptr), 2);
}

TEST(PortEntryPoints, WriteAndReadPassRawBytesAndCounts) {
    TestDevice device;
    // The length goes in as the number of bytes to send and comes back as the number sent: '~',
    // 'H', 'S', CR and LF make 5.
    int length = 5;
    EXPECT_EQ(WritePort(device.hDev(), "~HS\r\n", &length), 0);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(device.connection().written(), "~HS\r\n");

    device.connection().input("ABCDEFGH");
    char buffer[16] = {0};
    // Eight bytes are waiting but the caller has asked for three, so the read must stop at "ABC"
    // and report 3.
    length = 3;
    EXPECT_EQ(ReadPort(device.hDev(), buffer, &length), 0);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(std::string(buffer, 3), "ABC");
    length = 0;  // no capacity: would be unbounded
    EXPECT_EQ(ReadPort(device.hDev(), buffer, &length), 2);
}

TEST(PortEntryPoints, TransportFailuresComeBackAsTheirCode) {
    TestDevice device;
    int length = 1;
    // The failure applies to one write only. That is why the last write of this test can succeed
    // on the same device, provided the lock was released.
    device.connection().failNextWrite(3);
    EXPECT_EQ(WritePort(device.hDev(), "x", &length), 3);
    // A standard exception below an entry point is contained and returned as 153.
    LogCapture log;
    device.connection().failNextWrite(lpsdk_test::FakeConnection::kStdException);
    EXPECT_EQ(WritePort(device.hDev(), "x", &length), LPSDK_ERR_UNEXPECTED);
    EXPECT_TRUE(log.contains(ORLN::log::SEV_ERROR, "unexpected exception fake transport failure"))
        << log.dump();
    // The command lock was released both times.
    EXPECT_EQ(WritePort(device.hDev(), "y", &length), 0);
}

TEST(PortEntryPoints, TimeoutsRoundTrip) {
    TestDevice device;
    // Four different values, so a field that is dropped or swapped with another on the way shows
    // up in the comparison below.
    TimeoutParams in{1500, 2500, 10, 20};
    EXPECT_EQ(SetPortTimeout(device.hDev(), &in), 0);
    TimeoutParams out{};
    EXPECT_EQ(GetPortTimeout(device.hDev(), &out), 0);
    EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
}

// The second call passes the same pointer value again. It must be refused by lookup alone, since
// the device behind it is gone, and a write through it gets the same 13.
TEST(PortEntryPoints, DisconnectTwiceGives0Then13) {
    TestDevice device;
    EXPECT_EQ(DisconnectPrinter(device.hDev()), 0);
    EXPECT_EQ(DisconnectPrinter(device.hDev()), 13);
    int length = 1;
    EXPECT_EQ(WritePort(device.hDev(), "x", &length), 13);
}

TEST(DiscoverPrinterTest, RefusalsAndPlaceholders) {
    char info[300] = "untouched";
    // 300 matches the buffer size and 7 is an arbitrary marker. Both must survive the refusals of
    // types 1 and 8 along with the text.
    int length = 300, count = 7;
    EXPECT_EQ(DiscoverPrinter(1, info, &length, &count, 0), 11);
    EXPECT_EQ(DiscoverPrinter(8, info, &length, &count, 0), 11);
    EXPECT_STREQ(info, "untouched");
    EXPECT_EQ(length, 300);
    EXPECT_EQ(count, 7);
    LogCapture log;
    EXPECT_EQ(DiscoverPrinter(5, info, &length, &count, 0), 11);
    // Null length and count still give 11, so for this type the refusal comes before any complaint
    // about the pointers.
    EXPECT_EQ(DiscoverPrinter(6, info, nullptr, nullptr, 100), 11);
    EXPECT_TRUE(log.has(ORLN::log::SEV_ERROR,
                        "discover_device exception  Not supported request or operation "))
        << log.dump();
    // Type 4 gets as far as the buffer checks: a null buffer gives 2, and so does a length of zero
    // with a valid buffer.
    EXPECT_EQ(DiscoverPrinter(4, nullptr, &length, &count, 0), 2);
    length = 0;
    EXPECT_EQ(DiscoverPrinter(4, info, &length, &count, 0), 2);
}

TEST(VersionTexts, ExactBytes) {
    char version[16];
    std::memset(version, 'x', sizeof version);
    EXPECT_EQ(GetSDKVersion(version), 0);
    // In the literal, \0 ends before the 'x', which is no octal digit. The nine bytes compared are
    // seven characters, the terminator and one byte of the earlier fill.
    EXPECT_EQ(std::memcmp(version, "2.3.2.1\0x", 9), 0);  // 8 bytes written, the 9th untouched
    EXPECT_EQ(GetSDKVersion(nullptr), 2);
    char info[64];
    EXPECT_EQ(GetDllVersionInfo(info), 0);
    EXPECT_STREQ(info, "ProductVersion: V1.0.2.1");
    EXPECT_EQ(GetDllVersionInfo(nullptr), 2);
}

TEST(ResultCodes, EveryCodeHasItsMessage) {
    // The index is the result code, so the order of the entries matters. Entry 0 is the fallback
    // text, checked through the second loop below.
    const char* expected[] = {"Other errors",
                              "Invalid handle",
                              "Invalid parameter",
                              "Communication error",
                              "Fail to load DLL",
                              "Fail to open or create file",
                              "Invalid path.",
                              "File operating error",
                              "Internal memory operating error",
                              "Invalid buffer",
                              "Insufficient buffer",
                              "Not supported request or operation",
                              "No available printer is found",
                              "The device or printer is not initialize",
                              "The SDK is not initialized",
                              "The version of SDK does not match",
                              "The object has already existed",
                              "Return invalid data"};
    for (int code = 1; code <= 17; ++code)
        EXPECT_STREQ(
            ORLN::ExceptionSDK(static_cast<ORLN::tagExceptionCommunicationValue>(code)).what(),
            expected[code])
            << code;
    // Codes on both sides of the range 1 to 17 must fall back to the general text instead of
    // indexing past the table.
    for (int code : {0, 18, 19, 153, -1})
        EXPECT_STREQ(ORLN::result_code_message(code), "Other errors") << code;
}

TEST(ResultCodes, CheckHelpersThrowAfterLogging) {
    LogCapture log;
    EXPECT_NO_THROW(ORLN::check_parameter_invalid(false, "never"));
    try {
        // FAIL() returns from the test, so it is reached only if the helper did not throw. The
        // message is logged with a space added at its end, as the check below expects.
        ORLN::check_parameter_invalid(true, "LabelEdit::printText x too large");
        FAIL();
    } catch (const ORLN::ExceptionSDK& e) {
        EXPECT_EQ(e.GetErrorCode(), 2);
    }
    try {
        ORLN::check_load_dll_error(true, "");
        FAIL();
    } catch (const ORLN::ExceptionSDK& e) {
        EXPECT_EQ(e.GetErrorCode(), 4);
    }
    EXPECT_TRUE(log.has(ORLN::log::SEV_ERROR, "LabelEdit::printText x too large "));
    // Of the three calls, the false condition logs nothing and the empty message logs nothing,
    // which leaves the one record of the invalid parameter.
    EXPECT_EQ(log.records().size(), 1u);  // an empty message logs nothing
}

// Every kind of exception becomes a code; the standard-exception variant
// gives 19 for standard exceptions and 153 for anything else.
TEST(Boundary, NothingEscapesAnEntryPoint) {
    using ORLN::api::Entry;
    const Entry plain("t", "t", 1);
    const Entry standard("t", "t", 1, ORLN::log::SEV_INFO, Entry::Others::StdException);
    // The lambdas that only throw need the explicit int return type, or it would be deduced as
    // void and not fit the function type. The last row shows that a normal result passes through
    // unchanged.
    const struct {
        const char* what;
        std::function<int()> thrower;
        int plainCode, standardCode;
    } cases[] = {
        {"bad_alloc", []() -> int { throw std::bad_alloc(); }, 153, 19},
        {"runtime_error", []() -> int { throw std::runtime_error("x"); }, 153, 19},
        {"not an exception", []() -> int { throw 42; }, 153, 153},
        {"ExceptionSDK", []() -> int { throw ORLN::ExceptionSDK(ORLN::INVALID_PATH); }, 6, 6},
        {"returns", []() -> int { return 7; }, 7, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plain.run(c.thrower), c.plainCode) << c.what;
        EXPECT_EQ(standard.run(c.thrower), c.standardCode) << c.what;
    }
}

}  // namespace

namespace {

// The allocator gives a new connection the memory of the one just freed; the
// handle of the freed one must stay dead all the same.
TEST(StaleHandles, ADisconnectedHandleNeverComesBack) {
    // Holds each handle already disconnected. Every round checks the new handle against all of
    // them, 199 in the last round, or 19,900 pairs in total.
    std::vector<void*> stale;
    for (int i = 0; i < 200; ++i) {
        void* h = nullptr;
        // Output to /dev/null is discarded, so 200 connections leave no file to clean up.
        ASSERT_EQ(ConnectPrinter(LPSDK_PORT_FILE, "/dev/null", LANGUAGE_VEXZ, &h), 0);
        for (void* old : stale) {
            ASSERT_NE(old, h);
            ASSERT_EQ(PrintLabel(old, 1, 1), LPSDK_ERR_DEVICE_NOT_INITIALIZED);
            ASSERT_EQ(SetLabelSize(old, 400, 240), LPSDK_ERR_DEVICE_NOT_INITIALIZED);
        }
        // The live handle must still work after the stale ones were refused, so a registry that
        // simply refuses everything would not pass.
        EXPECT_EQ(PrintLabel(h, 1, 1), 0);
        EXPECT_EQ(DisconnectPrinter(h), 0);
        stale.push_back(h);
    }
    for (void* old : stale) EXPECT_EQ(DisconnectPrinter(old), LPSDK_ERR_DEVICE_NOT_INITIALIZED);
}

}  // namespace
