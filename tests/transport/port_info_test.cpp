// Port-info texts: the grammar of each port type and the bounds of its fields.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "support/LogCapture.h"
#include "transport/Connection.h"
#include "transport/FactoryConnection.h"
#include "transport/PortInfoParsers.h"
#include "util/ExceptionSDK.h"

using namespace ORLN;

namespace {

// Every byte apart from the type starts as 0, so a field that a parser leaves alone reads back as
// 0 or as an empty text.
PortInfo zeroRecord(uint32_t type) {
    PortInfo record;
    std::memset(&record, 0, sizeof record);
    record.type = type;
    return record;
}

// Runs a parser and returns the ExceptionSDK code it threw, or 0.
template <typename Parser>
int parse(Parser parser, const char* text, PortInfo& record) {
    // Only ExceptionSDK becomes a code. An exception of another kind, such as the
    // std::invalid_argument that std::stoi throws, passes through and fails the calling test.
    try {
        // What the parser wrote before it threw stays in the record, so the callers can also check
        // the fields of a refused text.
        parser(text, &record);
    } catch (const ExceptionSDK& e) {
        return e.GetErrorCode();
    }
    return 0;
}

// The parsers only fill the record; building the transport is the factory's.
TEST(SerialPortInfo, Grammar) {
    // The name, baudrate and flowControl columns are compared for refused texts too, so they hold
    // the state in which the parser leaves the record when it throws.
    struct Case {
        const char* text;
        int code;
        const char* name;
        int baudrate;
        int flowControl;
    };
    // An absent or empty baud rate becomes 115200 and an absent flow control 0. Number fields skip
    // a leading space and stop at the first non-digit (" 19200x" gives 19200), and a fourth field
    // is ignored. Flow control runs from 0 to 3. A refused field does not undo the earlier ones:
    // "ttyS1|9600|4" leaves 9600 with flow control 0, while "ttyS1|0" leaves the default 115200.
    const Case cases[] = {
        {"ttyS1", 0, "ttyS1", 115200, 0},
        {"ttyS1|9600", 0, "ttyS1", 9600, 0},
        {"ttyS1|9600|1", 0, "ttyS1", 9600, 1},
        {"ttyS1||2", 0, "ttyS1", 115200, 2},
        {"ttyS1| 19200x|3|ignored", 0, "ttyS1", 19200, 3},
        {"", 0, "", 115200, 0},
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
        EXPECT_EQ(parse(parseComInfo, c.text, record), c.code) << c.text;
        // The size is expected in refused rows as well, so it has to be set before any field can
        // throw.
        EXPECT_EQ(record.com.size, 56u);
        EXPECT_STREQ(record.com.portName, c.name) << c.text;
        EXPECT_EQ(record.com.baudrate, c.baudrate) << c.text;
        EXPECT_EQ(record.com.flowControl, c.flowControl) << c.text;
        // The text has no field for data bits, stop bits or parity; they come out as 8, 0 and 0 in
        // refused rows too.
        EXPECT_EQ(record.com.dataBits, 8);
        EXPECT_EQ(record.com.stopBits, 0);
        EXPECT_EQ(record.com.parity, 0);
    }
}

TEST(SerialPortInfo, ErrorLinesNameTheRefusedValue) {
    lpsdk_test::LogCapture log;
    PortInfo record = zeroRecord(LPSDK_PORT_COM);
    parse(parseComInfo, "ttyS1|-5", record);
    parse(parseComInfo, "ttyS1|9600|4", record);
    // A null text is refused, whereas the empty text in the Grammar table is accepted and gives an
    // empty name.
    parse(parseComInfo, nullptr, record);
    // The refused value ends the line, with two spaces before it and one after; these spaces are
    // part of the expected text.
    EXPECT_TRUE(log.has(ORLN::log::SEV_ERROR,
                        "connectComPrinter baudrate is wrong throw INVALID_PARAMETER  -5 "));
    EXPECT_TRUE(log.has(ORLN::log::SEV_ERROR,
                        "connectComPrinter flow_control is wrong throw INVALID_PARAMETER  4 "));
    EXPECT_TRUE(log.has(ORLN::log::SEV_ERROR,
                        "connectComPrinter portInfo is empty throw INVALID_PARAMETER "))
        << log.dump();
}

// "-5" is a number out of range and is reported as "is wrong"; "fast" cannot be converted at all
// and is reported as "is not a number". Both end in code 2, so the log line alone tells them
// apart.
TEST(SerialPortInfo, NumberFieldsThatAreNotNumbersAreCode2WithAnErrorLine) {
    lpsdk_test::LogCapture log;
    PortInfo record = zeroRecord(LPSDK_PORT_COM);
    EXPECT_EQ(parse(parseComInfo, "ttyS1|fast", record), 2);
    EXPECT_EQ(parse(parseComInfo, "ttyS1|9600|x", record), 2);
    // 99999999999 fits a 64-bit integer but not a 32-bit one, so a conversion through a wider type
    // must still check the range. The 20-digit value in the Grammar table overflows 64 bits as
    // well.
    EXPECT_EQ(parse(parseComInfo, "ttyS1|99999999999", record), 2);
    EXPECT_TRUE(log.has(ORLN::log::SEV_ERROR,
                        "connectComPrinter baudrate is not a number throw INVALID_PARAMETER fast "))
        << log.dump();
    EXPECT_TRUE(
        log.has(ORLN::log::SEV_ERROR,
                "connectComPrinter flow_control is not a number throw INVALID_PARAMETER x "))
        << log.dump();
}

// A network text is an address with an optional port; a bare IPv6 address
// keeps all its colons. Refused texts are code 2 with an error line.
TEST(NetPortInfo, AddressAndOptionalPort) {
    // The ip and port columns are compared for accepted texts alone; in refused rows they are
    // placeholders.
    struct Case {
        const char* text;
        int code;
        const char* ip;
        uint32_t port;
    };
    // Without brackets, a text with several colons is all address: "fe80::1:2" keeps port 9100 and
    // does not become port 2. An IPv6 address needs brackets to carry a port. The port is plain
    // decimal from 1 to 65535, with no sign, space or trailing letter, and is stricter than the
    // serial numbers: "009100" is refused although its value would be 9100. A colon with nothing
    // after it is refused, not given the default.
    const Case cases[] = {
        {"192.168.1.20", 0, "192.168.1.20", 9100},
        {"192.168.1.20:9101", 0, "192.168.1.20", 9101},
        {"127.0.0.1:1", 0, "127.0.0.1", 1},
        {"127.0.0.1:65535", 0, "127.0.0.1", 65535},
        {"::1", 0, "::1", 9100},
        {"fe80::1:2", 0, "fe80::1:2", 9100},
        {"2001:db8::7", 0, "2001:db8::7", 9100},
        {"[::1]", 0, "::1", 9100},
        {"[::1]:6101", 0, "::1", 6101},
        {"[fe80::1%eth0]:9100", 0, "fe80::1%eth0", 9100},
        {"printer.local", 0, "printer.local", 9100},
        {"", 0, "", 9100},
        {"127.0.0.1:0", 2, "", 0},
        {"127.0.0.1:65536", 2, "", 0},
        {"127.0.0.1:", 2, "", 0},
        {"127.0.0.1:+91", 2, "", 0},
        {"127.0.0.1: 91", 2, "", 0},
        {"127.0.0.1:91x", 2, "", 0},
        {"127.0.0.1:009100", 2, "", 0},
        {"[::1", 2, "", 0},
        {"[::1]9100", 2, "", 0},
        {"[::1]:", 2, "", 0},
        {"[::1]:70000", 2, "", 0},
    };
    for (const Case& c : cases) {
        // A capture for each row keeps the error line of an earlier row from satisfying the check
        // of a later one.
        lpsdk_test::LogCapture log;
        PortInfo record = zeroRecord(LPSDK_PORT_NET);
        ASSERT_EQ(parse(parsePortInfo, c.text, record), c.code) << c.text;
        EXPECT_EQ(record.net.size, 72u) << c.text;
        if (c.code == 0) {
            EXPECT_STREQ(record.net.ip, c.ip) << c.text;
            EXPECT_EQ(record.net.port, c.port) << c.text;
        } else {
            EXPECT_TRUE(log.contains(ORLN::log::SEV_ERROR, "connectNetPrinter")) << c.text << "\n"
                                                                                 << log.dump();
        }
    }
    // The 63-character bound holds for the address, not the whole text.
    const std::string longest(63, 'a');
    PortInfo record = zeroRecord(LPSDK_PORT_NET);
    // The whole text has 63 + 5 = 68 characters and is accepted, because the port is split off
    // before the length is checked. One more character in the address makes 64 and is refused.
    EXPECT_EQ(parse(parsePortInfo, (longest + ":9100").c_str(), record), 0);
    EXPECT_EQ(record.net.ip, longest);
    EXPECT_EQ(parse(parsePortInfo, ("a" + longest + ":9100").c_str(), record), 2);
}

TEST(FilePortInfo, Grammar) {
    struct Case {
        const char* text;
        const char* output;
        const char* input;
    };
    // A null text means stdout with no input. Fields count by position: in
    // "/tmp/trace.prn||/tmp/x" the empty second field means no input, and the third is ignored
    // instead of moving up.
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
        parsePortInfo(c.text, &record);
        EXPECT_EQ(record.file.size, 132u);
        EXPECT_STREQ(record.file.outputPath, c.output);
        EXPECT_STREQ(record.file.inputPath, c.input);
        FactoryConnection factory;
        // This has to stop the test on null, since the next line calls through the connection that
        // the factory holds.
        ASSERT_NE(factory.createConnection(&record), nullptr);
        EXPECT_EQ(factory.getConnection()->getPortType(), 8u);
    }
}

// Every text that does not fit its field is refused with 2 and an error line;
// one that just fits is taken whole.
TEST(PortInfoBounds, TextsLongerThanTheirFieldAreRefusedNotCut) {
    // Each row names its parser, so the bounds are tested on the parser itself and not through the
    // choice that parsePortInfo makes by type.
    struct Case {
        const char* what;
        void (*parser)(const char*, PortInfo*);
        uint32_t type;
        std::string text;
        int code;
    };
    const std::string p63(63, 'p'), p64(64, 'p');
    // The limits count characters without the terminator: 31 for a serial name and 63 for a file
    // path. The leading slash counts, so "/" with 62 letters fits and "/" with 63 does not. The
    // input path is measured by itself, after the separator.
    const Case cases[] = {
        {"serial name 31", parseComInfo, LPSDK_PORT_COM, std::string(31, 't'), 0},
        {"serial name 32", parseComInfo, LPSDK_PORT_COM, std::string(32, 't'), 2},
        {"file output 63", parseFileInfo, LPSDK_PORT_FILE, "/" + std::string(62, 'o'), 0},
        {"file output 64", parseFileInfo, LPSDK_PORT_FILE, "/" + std::string(63, 'o'), 2},
        {"file input 64", parseFileInfo, LPSDK_PORT_FILE, "/tmp/o|/" + std::string(63, 'i'), 2},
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

namespace {

// A USB text without a name is completed from the transport's list: a leading
// number becomes usbNo, anything else the printer name.
TEST(UsbPortInfo, NameOrFirstListedPrinter) {
    struct Case {
        const char* text;
        const char* found;  // null: the text names the printer
        int usbNo;
        const char* name;
    };
    // A number in the text is copied, not cut off: "2 Label printer" gives usbNo 2 and keeps the
    // full name. In a list, entries end with "@" and the first one is used: "3@5@" gives usbNo 3
    // and no name, "Front desk@Back office@" gives the name "Front desk" and usbNo 0. An empty
    // list changes nothing.
    const Case cases[] = {
        {"2 Label printer", nullptr, 2, "2 Label printer"},
        {"Label printer", nullptr, 0, "Label printer"},
        {"", "3@5@", 3, ""},
        {nullptr, "Front desk@Back office@", 0, "Front desk"},
        {"", "", 0, ""},
    };
    for (const Case& c : cases) {
        PortInfo record = zeroRecord(LPSDK_PORT_USB);
        parsePortInfo(c.text, &record);
        EXPECT_EQ(record.usb.size, 268u);
        // Completion works on the record that parsePortInfo has already filled, so it has to come
        // second.
        if (c.found) completeUsbInfo(c.found, &record);
        // The label takes whichever column is not null: the first two rows have no list, and the
        // fourth has no text.
        EXPECT_EQ(record.usb.usbNo, c.usbNo) << (c.found ? c.found : c.text);
        EXPECT_STREQ(record.usb.printerName, c.name) << (c.found ? c.found : c.text);
    }
}

TEST(PortInfoParsing, UnknownTypesAreCode11) {
    // The type in the record selects the parser, and an unknown one gives 11, distinct from the 2
    // of a malformed text.
    for (uint32_t type : {0u, 2u, 9u, 0xFFFFFFFFu}) {
        PortInfo record = zeroRecord(type);
        EXPECT_EQ(parse(parsePortInfo, "anything", record), 11) << type;
    }
}

}  // namespace
