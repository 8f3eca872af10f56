// Port-info texts: the grammar of each port type and the bounds of its fields.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "api/ORLNLabelPrinter.h"
#include "support/LogCapture.h"
#include "transport/Connection.h"
#include "transport/PortInfoParsers.h"
#include "util/ExceptionSDK.h"

using namespace ORLN;

namespace {

PortInfo zeroRecord(uint32_t type) {
    PortInfo record;
    std::memset(&record, 0, sizeof record);
    record.type = type;
    return record;
}

// Runs a parser and returns the ExceptionSDK code it threw, or 0.
template <typename Parser>
int parse(Parser parser, const char* text, PortInfo& record) {
    ORLNLabelPrinter handle;
    try {
        parser(text, &record, &handle);
    } catch (const ExceptionSDK& e) {
        return e.GetErrorCode();
    }
    return 0;
}

// The serial fields are filled before the transport is built; the serial
// transport is not part of this build, so the factory refuses it with 11.
TEST(SerialPortInfo, Grammar) {
    struct Case {
        const char* text;
        int code;
        const char* name;
        int baudrate;
        int flowControl;
    };
    const Case cases[] = {
        {"ttyS1", 11, "ttyS1", 115200, 0},
        {"ttyS1|9600", 11, "ttyS1", 9600, 0},
        {"ttyS1|9600|1", 11, "ttyS1", 9600, 1},
        {"ttyS1||2", 11, "ttyS1", 115200, 2},
        {"ttyS1| 19200x|3|ignored", 11, "ttyS1", 19200, 3},
        {"", 11, "", 115200, 0},
        {"ttyS1|0", 2, "ttyS1", 115200, 0},
        {"ttyS1|-5", 2, "ttyS1", 115200, 0},
        {"ttyS1|9600|4", 2, "ttyS1", 9600, 0},
        {"ttyS1|9600|-1", 2, "ttyS1", 9600, 0},
        {"ttyS1|abc", 2, "ttyS1", 115200, 0},
        {"ttyS1|9600|x", 2, "ttyS1", 9600, 0},
        {"ttyS1|99999999999999999999", 2, "ttyS1", 115200, 0},
    };
    for (const Case& c : cases) {
        PortInfo record = zeroRecord(LPSDK_PORT_COM);
        EXPECT_EQ(parse(connectComPrinter, c.text, record), c.code) << c.text;
        EXPECT_EQ(record.com.size, 56u);
        EXPECT_STREQ(record.com.portName, c.name) << c.text;
        EXPECT_EQ(record.com.baudrate, c.baudrate) << c.text;
        EXPECT_EQ(record.com.flowControl, c.flowControl) << c.text;
        EXPECT_EQ(record.com.dataBits, 8);
        EXPECT_EQ(record.com.stopBits, 0);
        EXPECT_EQ(record.com.parity, 0);
    }
}

TEST(SerialPortInfo, ErrorLinesNameTheRefusedValue) {
    lpsdk_test::LogCapture log;
    PortInfo record = zeroRecord(LPSDK_PORT_COM);
    parse(connectComPrinter, "ttyS1|-5", record);
    parse(connectComPrinter, "ttyS1|9600|4", record);
    parse(connectComPrinter, nullptr, record);
    EXPECT_TRUE(log.has(ORLN::log::SEV_ERROR,
                        "connectComPrinter baudrate is wrong throw INVALID_PARAMETER  -5 "));
    EXPECT_TRUE(log.has(ORLN::log::SEV_ERROR,
                        "connectComPrinter flow_control is wrong throw INVALID_PARAMETER  4 "));
    EXPECT_TRUE(log.has(ORLN::log::SEV_ERROR,
                        "connectComPrinter portInfo is empty throw INVALID_PARAMETER "))
        << log.dump();
}

TEST(SerialPortInfo, NumberFieldsThatAreNotNumbersAreCode2WithAnErrorLine) {
    lpsdk_test::LogCapture log;
    PortInfo record = zeroRecord(LPSDK_PORT_COM);
    EXPECT_EQ(parse(connectComPrinter, "ttyS1|fast", record), 2);
    EXPECT_EQ(parse(connectComPrinter, "ttyS1|9600|x", record), 2);
    EXPECT_EQ(parse(connectComPrinter, "ttyS1|99999999999", record), 2);
    EXPECT_TRUE(log.has(ORLN::log::SEV_ERROR,
                        "connectComPrinter baudrate is not a number throw INVALID_PARAMETER fast "))
        << log.dump();
    EXPECT_TRUE(
        log.has(ORLN::log::SEV_ERROR,
                "connectComPrinter flow_control is not a number throw INVALID_PARAMETER x "))
        << log.dump();
}

TEST(FilePortInfo, Grammar) {
    struct Case {
        const char* text;
        const char* output;
        const char* input;
    };
    const Case cases[] = {
        {nullptr, "stdout", ""},
        {"/tmp/trace.prn", "/tmp/trace.prn", ""},
        {"/tmp/trace.prn|/tmp/replies.bin", "/tmp/trace.prn", "/tmp/replies.bin"},
        {"/tmp/trace.prn||/tmp/x", "/tmp/trace.prn", ""},
        {"/tmp/a|/tmp/b|/tmp/c", "/tmp/a", "/tmp/b"},
        {"stdout|stdin", "stdout", "stdin"},
    };
    for (const Case& c : cases) {
        PortInfo record = zeroRecord(LPSDK_PORT_FILE);
        ORLNLabelPrinter handle;
        connectFileTrace(c.text, &record, &handle);
        EXPECT_EQ(record.file.size, 132u);
        EXPECT_STREQ(record.file.outputPath, c.output);
        EXPECT_STREQ(record.file.inputPath, c.input);
        ASSERT_NE(handle.getConnection(), nullptr);
        EXPECT_EQ(handle.getConnection()->getPortType(), 8u);
    }
}

// Every text that does not fit its field is refused with 2 and an error line;
// one that just fits is taken whole.
TEST(PortInfoBounds, TextsLongerThanTheirFieldAreRefusedNotCut) {
    struct Case {
        const char* what;
        void (*parser)(const char*, PortInfo*, ORLNLabelPrinter*);
        uint32_t type;
        std::string text;
        int code;
    };
    const std::string p63(63, 'p'), p64(64, 'p');
    const Case cases[] = {
        {"serial name 31", connectComPrinter, LPSDK_PORT_COM, std::string(31, 't'), 11},
        {"serial name 32", connectComPrinter, LPSDK_PORT_COM, std::string(32, 't'), 2},
        {"file output 63", connectFileTrace, LPSDK_PORT_FILE, "/" + std::string(62, 'o'), 0},
        {"file output 64", connectFileTrace, LPSDK_PORT_FILE, "/" + std::string(63, 'o'), 2},
        {"file input 64", connectFileTrace, LPSDK_PORT_FILE, "/tmp/o|/" + std::string(63, 'i'), 2},
    };
    for (const Case& c : cases) {
        lpsdk_test::LogCapture log;
        PortInfo record = zeroRecord(c.type);
        EXPECT_EQ(parse(c.parser, c.text.c_str(), record), c.code) << c.what;
        if (c.code == 2) {
            EXPECT_TRUE(log.contains(ORLN::log::SEV_ERROR, "is too long throw INVALID_PARAMETER"))
                << c.what << "\n"
                << log.dump();
        }
    }
}

}  // namespace
