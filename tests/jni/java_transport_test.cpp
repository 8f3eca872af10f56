// USB and Bluetooth transports driving the Java stand-in port objects, which
// reach the fake printer of the test support over loopback TCP.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "LabelPrinterSDK.h"
#include "jni/JvmFixture.h"
#include "support/FakeNetPrinter.h"
#include "support/LogCapture.h"
#include "transport/ConnectionBluetooth.h"
#include "transport/ConnectionUSB.h"
#include "transport/ReplyReader.h"
#include "util/ExceptionSDK.h"

using lpsdk_test::FakeNetPrinter;
using lpsdk_test::LogCapture;
using lpsdk_test::Reply;
using lpsdk_test::scriptCalls;
using lpsdk_test::scriptCallsStartingWith;
using lpsdk_test::scriptSetInt;
using lpsdk_test::scriptSetInteger;
using lpsdk_test::scriptSetString;
using Calls = std::vector<std::string>;

namespace {

template <typename F>
int codeOf(F&& f) {
    try {
        f();
        // Zero means that no SDK exception was thrown, so a check for a nonzero code also fails
        // when the call succeeds. Exceptions of other types pass through to gtest.
        return 0;
    } catch (const ORLN::ExceptionSDK& e) {
        return e.GetErrorCode();
    }
}

// One transport kind: its record, its stand-in prefix and its read array size.
struct Kind {
    // Ends up in the test instance name, where gtest accepts only letters, digits and underscores.
    const char* name;
    int portType;
    const char* prefix;
    int defaultReadSize;
};
// A further row would run all the cases again, but SetUp and the expected texts treat whatever is
// not USB as Bluetooth and would need a branch of their own.
const Kind kKinds[] = {{"USB", LPSDK_PORT_USB, "usb", 2048},
                       {"Bluetooth", LPSDK_PORT_BLUETOOTH, "bt", 1024}};

class JavaTransport : public ::testing::TestWithParam<Kind> {
  protected:
    // Declared before port and therefore destroyed after it, so the printer is still there while
    // the port shuts down. The loopback argument must match the one given to printerHost in SetUp.
    FakeNetPrinter printer{FakeNetPrinter::loopback(41)};
    std::unique_ptr<ORLN::ConnectionJava> port;
    PortInfo record{};

    void SetUp() override {
        lpsdk_test::testJvm();
        // Has to come before the set calls, which it would otherwise undo. The exact call lists in
        // the cases also rely on a record that starts empty.
        lpsdk_test::scriptReset();
        scriptSetString("printerHost", FakeNetPrinter::loopback(41));
        scriptSetInt("printerPort", 9100);
        record.type = static_cast<uint32_t>(GetParam().portType);
        if (GetParam().portType == LPSDK_PORT_USB) {
            record.usb.size = sizeof record.usb;
            std::strcpy(record.usb.printerName, "1@LP");
            record.usb.usbNo = 1;
            port.reset(new ORLN::ConnectionUSB(&record.usb));
        } else {
            record.blue.size = sizeof record.blue;
            std::strcpy(record.blue.mac, "00:11:22:33:44:55");
            port.reset(new ORLN::ConnectionBluetooth(&record.blue));
        }
    }
    std::string p(const char* call) const { return std::string(GetParam().prefix) + "." + call; }
};

TEST_P(JavaTransport, WritesReachThePrinterAndRepliesComeBack) {
    port->connect(&record);
    EXPECT_EQ(port->getConnectedFlag(), 1u);
    printer.answer("~HS", Reply().send("status!"));
    unsigned char request[] = "~HS\r\n";
    int written = 0;
    // Sends 5 of the 6 bytes in the array; the terminating zero of the literal stays behind.
    port->write(request, 5, &written);
    EXPECT_EQ(written, 5);
    // The bytes cross a TCP connection, so comparing without this wait could see only part of
    // them.
    ASSERT_TRUE(printer.waitForBytes(5));
    EXPECT_EQ(printer.received(), "~HS\r\n");
    unsigned char reply[16] = {0};
    int got = 0;
    port->read(reply, 7, &got);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(reply), got), "status!");
    // The record holds the size asked for and the count returned: 7 and 7, in a single Java call.
    EXPECT_EQ(scriptCallsStartingWith(p("readData")), Calls{p("readData 7 7")});
}

TEST_P(JavaTransport, AReadOfSizeZeroOffersTheWholeArray) {
    port->connect(&record);
    // Larger than both default array sizes, 2048 and 1024, so whatever a full array delivers would
    // fit.
    unsigned char buffer[4096];
    int got = -1;
    port->read(buffer, 0, &got);  // nothing pending: the stand-in times out with 0
    EXPECT_EQ(got, 0);
    EXPECT_EQ(scriptCallsStartingWith(p("readData")),
              Calls{p("readData ") + std::to_string(GetParam().defaultReadSize) + " 0"});
}

// The read time-out of each Java read the reply reader made since `from`
// calls were recorded, and whether each was a read of size 0.
std::vector<int> javaReadWaits(const std::string& prefix, size_t from, bool* allSizeZero) {
    std::vector<std::string> calls = scriptCalls();
    std::vector<int> waits;
    int wait = -1;
    *allSizeZero = true;
    for (size_t i = from; i < calls.size(); ++i) {
        const std::string& c = calls[i];
        if (c.rfind(prefix + ".setTimeout ", 0) == 0) wait = std::stoi(c.substr(c.rfind(' ') + 1));
        if (c.rfind(prefix + ".readData ", 0) == 0) {
            waits.push_back(wait);
            if (c.substr(c.rfind(' ')) != " 0") *allSizeZero = false;
        }
    }
    return waits;
}

TEST_P(JavaTransport, TheReplyReaderWaitsOnTheJavaReadWithItsOwnTimeOut) {
    port->connect(&record);
    port->setReadTimeout(5000);
    char reply[64];
    bool sizeZero = false;

    // A silent line: every Java read waits at most what is left of the
    // reader's 300 ms, and the connection keeps its own read time-out.
    size_t from = scriptCalls().size();
    ORLN::ReplyRead silent =
        ORLN::readReply(*port, reply, sizeof reply, ORLN::ReplyEnd::quiet(), 300, "test");
    EXPECT_TRUE(silent.timedOut);
    EXPECT_EQ(silent.count, 0u);
    std::vector<int> waits = javaReadWaits(GetParam().prefix, from, &sizeZero);
    ASSERT_FALSE(waits.empty());
    for (int wait : waits) {
        EXPECT_GE(wait, 1);
        EXPECT_LE(wait, 300);
    }
    EXPECT_TRUE(sizeZero);
    EXPECT_EQ(port->getReadTimeout(), 5000u);

    // A reply in three pieces is read whole.
    printer.answer("~HS", Reply().send("ab").pause(40).send("cd").pause(40).send("ef"));
    unsigned char request[] = "~HS\r\n";
    int written = 0;
    port->write(request, 5, &written);
    ORLN::ReplyRead pieces =
        ORLN::readReply(*port, reply, sizeof reply, ORLN::ReplyEnd::bytes(6), 2000, "test");
    EXPECT_TRUE(pieces.complete);
    EXPECT_EQ(std::string(reply, pieces.count), "abcdef");

    // A sized read afterwards waits with the connection's read time-out again.
    printer.answer("~HQ", Reply().send("X"));
    unsigned char again[] = "~HQ\r\n";
    port->write(again, 5, &written);
    unsigned char byte = 0;
    int got = 0;
    from = scriptCalls().size();
    port->read(&byte, 1, &got);
    EXPECT_EQ(got, 1);
    EXPECT_EQ(javaReadWaits(GetParam().prefix, from, &sizeZero), std::vector<int>{5000});
}

TEST_P(JavaTransport, ACountBeyondTheRequestIsRefused) {
    port->connect(&record);
    // Java claims 12 bytes for a request of 10. Accepting that count would carry the copy past the
    // end of buffer.
    scriptSetInteger("readResult", 12);
    unsigned char buffer[10];
    int got = -1;
    EXPECT_EQ(codeOf([&] { port->read(buffer, 10, &got); }), LPSDK_ERR_INSUFFICIENT_BUFFER);
    scriptSetInteger("readResult", -1);
    EXPECT_EQ(codeOf([&] { port->read(buffer, 10, &got); }), LPSDK_ERR_COMMUNICATION);
    // got began at -1, so 0 shows that a refused read reports no bytes.
    EXPECT_EQ(got, 0);
}

TEST_P(JavaTransport, TimeoutsNeedAConnectionAndAValueAndKeepTheOtherOne) {
    // 2000 is an acceptable value, so this code comes from the missing connection alone.
    EXPECT_EQ(codeOf([&] { port->setReadTimeout(2000); }), LPSDK_ERR_INVALID_HANDLE);
    EXPECT_EQ(codeOf([&] { port->setWriteTimeout(2000); }), LPSDK_ERR_INVALID_HANDLE);
    port->connect(&record);
    EXPECT_EQ(codeOf([&] { port->setReadTimeout(0); }), LPSDK_ERR_INVALID_PARAMETER);
    EXPECT_EQ(codeOf([&] { port->setWriteTimeout(0); }), LPSDK_ERR_INVALID_PARAMETER);
    port->setReadTimeout(2000);
    port->setWriteTimeout(3000);
    // Java takes both values in one call, write first and read second. The read setter already
    // sends 3000 because that is the write value in force before it is set here; the write setter
    // then repeats the 2000. The refused zeros leave no call behind.
    EXPECT_EQ(scriptCallsStartingWith(p("setTimeout")),
              (Calls{p("setTimeout 3000 2000"), p("setTimeout 3000 2000")}));
    EXPECT_EQ(port->getReadTimeout(), 2000u);
    EXPECT_EQ(port->getWriteTimeout(), 3000u);
}

TEST_P(JavaTransport, AFailedOpenLeavesItClosedAndReconnectingUsesTheSameObject) {
    scriptSetInt("openResult", 1);
    EXPECT_EQ(codeOf([&] { port->connect(&record); }), LPSDK_ERR_INVALID_HANDLE);
    EXPECT_EQ(port->getConnectedFlag(), 0u);
    unsigned char byte = 'x';
    int n = 0;
    EXPECT_EQ(codeOf([&] { port->write(&byte, 1, &n); }), LPSDK_ERR_INVALID_HANDLE);
    scriptSetInt("openResult", 0);
    port->connect(&record);
    port->disconnect();
    EXPECT_EQ(port->getConnectedFlag(), 0u);
    port->connect(&record);
    EXPECT_EQ(port->getConnectedFlag(), 1u);
    // Three opens are the failed one, the retry and the reconnect after disconnect. One
    // construction serves them all, so the Java object survives both a failed open and a close.
    EXPECT_EQ(scriptCallsStartingWith(p("openPort")).size(), 3u);
    EXPECT_EQ(scriptCallsStartingWith(p("new")).size(), 1u);
}

TEST_P(JavaTransport, AFailedCloseIsCode18AndStaysConnected) {
    port->connect(&record);
    scriptSetInt("closeResult", -1);
    EXPECT_EQ(codeOf([&] { port->disconnect(); }), LPSDK_ERR_CLOSE_PORT);
    // The flag stays set so that the close can be tried again, as the second disconnect does.
    EXPECT_EQ(port->getConnectedFlag(), 1u);
    scriptSetInt("closeResult", 0);
    port->disconnect();
    EXPECT_EQ(port->getConnectedFlag(), 0u);
}

TEST_P(JavaTransport, ArgumentsAndRecordsOfAnotherTypeAreRefused) {
    PortInfo other{};
    other.type = LPSDK_PORT_NET;
    {
        // The capture ends with this block, so the count of one record covers the refused connect
        // and none of the later failures.
        LogCapture log;
        EXPECT_EQ(codeOf([&] { port->connect(&other); }), LPSDK_ERR_INVALID_PARAMETER);
        auto records = log.records();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].message,
                  std::string(GetParam().portType == LPSDK_PORT_USB ? "ConnectionUSB"
                                                                    : "ConnectionBluetooth") +
                      ": connect-----INVALID_PARAMETER. ");
    }
    EXPECT_EQ(codeOf([&] { port->connect(nullptr); }), LPSDK_ERR_INVALID_PARAMETER);
    // From here on the port is open, so the codes below come from the arguments or from Java's
    // result and not from a missing connection.
    port->connect(&record);
    int n = 0;
    unsigned char byte = 0;
    EXPECT_EQ(codeOf([&] { port->read(nullptr, 1, &n); }), LPSDK_ERR_INVALID_BUFFER);
    EXPECT_EQ(codeOf([&] { port->read(&byte, 1, nullptr); }), LPSDK_ERR_INVALID_PARAMETER);
    EXPECT_EQ(codeOf([&] { port->write(&byte, 0, &n); }), LPSDK_ERR_INVALID_PARAMETER);
    scriptSetInt("sendResult", -3);
    EXPECT_EQ(codeOf([&] { port->write(&byte, 1, &n); }), LPSDK_ERR_COMMUNICATION);
    EXPECT_EQ(codeOf([&] { port->readUntilTimeout(&byte, &n, 10); }), LPSDK_ERR_NOT_SUPPORTED);
    char info[64];
    unsigned need = 0;
    port->getConnectionInfo(info, sizeof info, &need);
    EXPECT_STREQ(info, GetParam().portType == LPSDK_PORT_USB ? "PrinterName:1@LP,UsbNo:1"
                                                             : "MAC:00:11:22:33:44:55");
    EXPECT_EQ(need, std::strlen(info) + 1);
    EXPECT_EQ(codeOf([&] { port->getConnectionInfo(info, 4, &need); }),
              LPSDK_ERR_INSUFFICIENT_BUFFER);
}

TEST_P(JavaTransport, DiscoveryHandsOverTheTextOrTheJavaResult) {
    const bool usb = GetParam().portType == LPSDK_PORT_USB;
    const char* resultField = usb ? "usbEnumResult" : "bluetoothEnumResult";
    // The literal is split before the last e because a hex escape takes in all hex digits that
    // follow it.
    scriptSetString(usb ? "usbDescription" : "bluetoothDescription",
                    "7@Gr\xc3\xb6\xc3\x9f"
                    "e");
    char text[32];
    unsigned need = 0;
    EXPECT_EQ(port->discoverDevice(text, sizeof text, &need), 0);
    EXPECT_STREQ(text,
                 "7@Gr\xc3\xb6\xc3\x9f"
                 "e");
    // Seven characters make nine UTF-8 bytes, as two of them take two bytes each. The terminating
    // zero is not counted here, unlike in getConnectionInfo, so a buffer of exactly 9 is refused.
    EXPECT_EQ(need, 9u);
    EXPECT_EQ(codeOf([&] { port->discoverDevice(text, 9, &need); }), LPSDK_ERR_INSUFFICIENT_BUFFER);
    // Zero and negative results come back as they are, without an exception, and leave both
    // outputs unwritten.
    for (int nothing : {0, -2}) {
        scriptSetInt(resultField, nothing);
        std::strcpy(text, "untouched");
        need = 99;
        EXPECT_EQ(port->discoverDevice(text, sizeof text, &need), nothing);
        EXPECT_STREQ(text, "untouched");
        EXPECT_EQ(need, 99u);
    }
}

INSTANTIATE_TEST_SUITE_P(Ports, JavaTransport, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
