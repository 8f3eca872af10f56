// Device URIs of the CUPS backend: each form becomes the port type and the
// port-info text of ConnectPrinter, and a URI that would add fields to that
// text, or names nothing usable, is refused with a sentence.
#include <gtest/gtest.h>

#include "DeviceUri.h"
#include "LabelPrinterSDK.h"

namespace {

using lpsdk_cups::DeviceUri;

// The shape of the URI picks the port: a host means network, a /dev path serial, and another
// absolute path a file. Serial text is path, baud and flow joined by '|', so ttyS1 without options
// becomes "/dev/ttyS1|115200|0". A missing language gives VEXZ, and its case does not matter.
TEST(DeviceUri, EachFormGivesItsPortInfo) {
    const struct {
        const char* uri;
        int portType;
        const char* portInfo;
        int language;
    } cases[] = {
        {"lpsdk://192.168.1.20?language=vexz", LPSDK_PORT_NET, "192.168.1.20", LANGUAGE_VEXZ},
        {"lpsdk://192.168.1.20:9101/?language=VEXE", LPSDK_PORT_NET, "192.168.1.20:9101",
         LANGUAGE_VEXE},
        {"lpsdk://[::1]:9200/?language=vext", LPSDK_PORT_NET, "[::1]:9200", LANGUAGE_VEXT},
        {"lpsdk://printer.local", LPSDK_PORT_NET, "printer.local", LANGUAGE_VEXZ},
        {"lpsdk:/dev/ttyUSB0?language=vext&baud=9600&flow=0", LPSDK_PORT_COM, "/dev/ttyUSB0|9600|0",
         LANGUAGE_VEXT},
        {"lpsdk:/dev/ttyS1?language=vexa", LPSDK_PORT_COM, "/dev/ttyS1|115200|0", LANGUAGE_VEXA},
        {"lpsdk:///tmp/out%20file.prn?language=vexc", LPSDK_PORT_FILE, "/tmp/out file.prn",
         LANGUAGE_VEXC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        DeviceUri d;
        std::string why;
        // A failed parse ends the test here, because the fields compared below would mean nothing.
        ASSERT_TRUE(lpsdk_cups::parseDeviceUri(c.uri, &d, &why)) << why;
        EXPECT_EQ(d.portType, c.portType);
        EXPECT_EQ(d.portInfo, c.portInfo);
        EXPECT_EQ(d.language, c.language);
    }
}

// Percent escapes count as the bytes they stand for: %7C is '|', which would turn
// "/dev/ttyS0%7C9600" into a path plus a baud field of the caller's making. Ports 0 and 70000 lie
// outside 1 to 65535.
TEST(DeviceUri, RefusesWhatCannotWorkOrWouldChangeThePortInfo) {
    const struct {
        const char* uri;
        const char* reason;
    } cases[] = {
        {"socket://192.168.1.20", "does not start with lpsdk:"},
        {"lpsdk://192.168.1.20?language=vexq", "is not one of"},
        {"lpsdk://192.168.1.20:0", "port \"0\""},
        {"lpsdk://192.168.1.20:70000", "port \"70000\""},
        {"lpsdk://[::1:9100", "closing ']'"},
        {"lpsdk:/dev/ttyS0%7C9600?language=vexz", "'|'"},
        {"lpsdk:///tmp/a%7Cinput.prn", "'|'"},
        {"lpsdk:///tmp/a%0Ab.prn", "control byte"},
        {"lpsdk:/dev/ttyS0?flow=7", "flow control"},
        {"lpsdk://host?baud=9600", "serial device URI only"},
        {"lpsdk://host?colour=red", "unknown"},
        {"lpsdk:ttyS0", "not a /dev path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        DeviceUri d;
        std::string why;
        EXPECT_FALSE(lpsdk_cups::parseDeviceUri(c.uri, &d, &why));
        // Only a fragment of the sentence is compared, enough to show that the refusal has the
        // intended reason.
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST(QueueSettings, PpdDefaultsAndJobOptions) {
    // Both line endings occur. "Default" is cut from the key, and the otsu choice line must not
    // replace the default dither.
    auto d = lpsdk_cups::ppdDefaults(
        "*PPD-Adobe: \"4.3\"\r\n*LpsdkLanguage: \"vexc\"\n*DefaultLpsdkMethod: dither\n"
        "*LpsdkMethod otsu/Automatic: \"\"\n*DefaultPageSize: w288h432\n");
    EXPECT_EQ(d["LpsdkLanguage"], "vexc");
    EXPECT_EQ(d["LpsdkMethod"], "dither");
    EXPECT_EQ(d["PageSize"], "w288h432");
    // Quotes keep the space in "a b", a backslash keeps a quote inside the title, and a bare word
    // gets the value "true".
    auto o = lpsdk_cups::parseOptions("LpsdkSpeed=4 job-name='a b' fit-to-page title=\"x\\\"y\"");
    EXPECT_EQ(o["LpsdkSpeed"], "4");
    EXPECT_EQ(o["job-name"], "a b");
    EXPECT_EQ(o["fit-to-page"], "true");
    EXPECT_EQ(o["title"], "x\"y");
}

}  // namespace
