// The lpsdk tool's own parsing: printer addresses, image sizes read from file
// headers, and JSON texts.
#include <gtest/gtest.h>

#include <string>

#include "LabelPrinterSDK.h"
#include "Support.h"

namespace {

using lpsdk_tool::Address;
using lpsdk_tool::parseAddress;

// Feeds fixed inputs to parseAddress, imageSize and the JSON builders and compares the exact
// results, with no printer or image file involved. Addresses run through a table of these rows,
// which serves accepted and refused texts alike. Image headers are assembled byte by byte with
// le() and be(), so that each format's byte order is spelled out in the input.
struct AddressCase {
    const char* text;
    int portType;  // given on the command line (0: none)
    bool ok;
    int chosen;         // port type taken
    const char* info;   // port-info text, or a piece of the reason
    const char* shown;  // how messages name it
};

TEST(LpsdkAddress, NetworkSerialAndFileForms) {
    // A bare "::1" is all address, so its shown form gains brackets to set the port apart.
    // Brackets without a port are dropped from the port info, while a text with a port is kept as
    // written. 65535 is taken and 99999 refused. In refused rows the chosen type and shown text
    // are not compared.
    const AddressCase cases[] = {
        {"127.0.0.5", 0, true, LPSDK_PORT_NET, "127.0.0.5", "127.0.0.5:9100"},
        {"127.0.0.5:9100", 0, true, LPSDK_PORT_NET, "127.0.0.5:9100", "127.0.0.5:9100"},
        {"::1", 0, true, LPSDK_PORT_NET, "::1", "[::1]:9100"},
        {"[fe80::2]:9100", 0, true, LPSDK_PORT_NET, "[fe80::2]:9100", "[fe80::2]:9100"},
        {"[::1]", 0, true, LPSDK_PORT_NET, "::1", "[::1]:9100"},
        {"/dev/ttyUSB0|9600", 0, true, LPSDK_PORT_COM, "/dev/ttyUSB0|9600", "/dev/ttyUSB0|9600"},
        {"out.prn|in.txt", LPSDK_PORT_FILE, true, LPSDK_PORT_FILE, "out.prn|in.txt",
         "out.prn|in.txt"},
        {"127.0.0.5:9101", 0, true, LPSDK_PORT_NET, "127.0.0.5:9101", "127.0.0.5:9101"},
        {"[::1]:65535", 0, true, LPSDK_PORT_NET, "[::1]:65535", "[::1]:65535"},
        {"127.0.0.5:", 0, false, LPSDK_PORT_NET, "not a number", ""},
        {"127.0.0.5:99999", 0, false, LPSDK_PORT_NET, "not a number", ""},
        {"[::1]9100", 0, false, LPSDK_PORT_NET, "not :port", ""},
        {"[::1", 0, false, LPSDK_PORT_NET, "closing ']'", ""},
        {"", 0, false, 0, "empty", ""},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.text);
        // A copy, since parseAddress reads the given type and writes the chosen one through the
        // same pointer.
        int portType = c.portType;
        Address address;
        std::string why;
        ASSERT_EQ(parseAddress(c.text, &portType, &address, &why), c.ok) << why;
        if (c.ok) {
            EXPECT_EQ(portType, c.chosen);
            EXPECT_EQ(address.portInfo, c.info);
            EXPECT_EQ(address.shown, c.shown);
            if (portType == LPSDK_PORT_NET) {
                // The last colon is the one before the port: "[::1]:9100" gives "9100", whatever
                // colons the address holds.
                const std::string port = address.shown.substr(address.shown.rfind(':') + 1);
                EXPECT_EQ(std::to_string(address.port), port);
            }
        } else {
            EXPECT_NE(why.find(c.info), std::string::npos) << why;
        }
    }
}

// Little-endian and big-endian fields written into a header.
std::string le(uint32_t v, int bytes) {
    std::string out;
    // Lowest byte first: le(64, 2) gives 40 00 in hex.
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    return out;
}
std::string be(uint32_t v, int bytes) {
    std::string out;
    // Highest byte first: be(300, 4) gives 00 00 01 2c in hex.
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    return out;
}

TEST(LpsdkImageSize, ReadFromEachFormatsHeader) {
    // The explicit lengths keep the zero bytes, at which a plain C string would end. The 13 counts
    // the IHDR data: width 4, height 4 and five more bytes.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + be(13, 4) + "IHDR" + be(300, 4) +
                            be(120, 4) + std::string("\x08\x00\x00\x00\x00", 5);
    const std::string gif = "GIF89a" + le(64, 2) + le(48, 2) + std::string(3, '\0');
    // A bottom-up BMP and a top-down one (negative height).
    const std::string bmp = "BM" + std::string(12, '\0') + le(40, 4) + le(33, 4) +
                            le(static_cast<uint32_t>(-21), 4) + std::string(28, '\0');
    // JPEG: an APP0 segment, a quantisation table, then a progressive frame.
    const std::string jpeg = std::string("\xff\xd8", 2) + "\xff\xe0" + be(16, 2) +
                             std::string(14, 'j') + "\xff\xdb" + be(4, 2) + "qq" + "\xff\xc2" +
                             be(11, 2) + "\x08" + be(77, 2) + be(640, 2) + std::string(6, '\0');
    // The cuts are exact: 20 bytes of the PNG end after its width, and 26 of the JPEG end just
    // before the frame marker. The BMP stores a height of -21 and must report 21. A JPEG frame
    // holds height before width, so 77 then 640 reads as 640 by 77.
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        int width, height;
    } cases[] = {
        {"png", png, true, 300, 120},
        {"gif", gif, true, 64, 48},
        {"bmp", bmp, true, 33, 21},
        {"jpeg", jpeg, true, 640, 77},
        {"png cut before its size", png.substr(0, 20), false, 0, 0},
        {"jpeg without a frame", jpeg.substr(0, 26), false, 0, 0},
        {"jpeg segment longer than the file",
         std::string("\xff\xd8\xff\xe0\xff\xff", 6) + std::string(8, '\0'), false, 0, 0},
        {"gif of width 0", "GIF89a" + le(0, 2) + le(48, 2), false, 0, 0},
        {"text", "not an image at all", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Neither is a size a row expects, so a value left unwritten shows up.
        int w = -1, h = -1;
        ASSERT_EQ(lpsdk_tool::imageSize(c.bytes, &w, &h), c.ok);
        if (c.ok) {
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, c.height);
        }
    }
}

TEST(LpsdkJson, TextsAreEscaped) {
    EXPECT_EQ(lpsdk_tool::jsonString("a\"b\\c\n\x01\x7f"), "\"a\\\"b\\\\c\\n\\u0001\\u007f\"");
    lpsdk_tool::JsonObject o;
    o.text("name", "LPSDK-SIM")
        .number("n", -3)
        .boolean("ok", false)
        .raw("list", lpsdk_tool::jsonStrings({"a", "b"}));
    // Members keep the order of the calls, and raw() adds its text unquoted, so the list stays an
    // array.
    EXPECT_EQ(o.str(), "{\"name\":\"LPSDK-SIM\",\"n\":-3,\"ok\":false,\"list\":[\"a\",\"b\"]}");
}

}  // namespace
