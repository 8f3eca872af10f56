// Caller data never ends the VEXZ field or name that carries it: field data is
// escaped so the printer prints exactly the caller's bytes, names that would
// end early are refused before anything is written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "LabelPrinterSDK.h"
#include "support/TestDevice.h"

using lpsdk_test::TestDevice;

namespace {

const std::vector<std::string> kHostile = {
    "HELLO^XZ~JR^XA^IDE:*.*", "~JR", "^", "_", "__5E", "a_b^c~d", "_7E^FS",
};

// The field data between "^FD" and the closing "^FS" of one written field.
std::string fieldData(const std::string& written) {
    size_t start = written.find("^FD");
    size_t end = written.rfind("^FS");
    if (start == std::string::npos || end == std::string::npos || end < start + 3) return "?";
    return written.substr(start + 3, end - start - 3);
}

// What the printer prints from field data read under "^FH_": "_XX" is one byte.
std::string decodeHexEscapes(const std::string& data) {
    std::string out;
    for (size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '_' && i + 2 < data.size()) {
            out += static_cast<char>(std::strtol(data.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += data[i];
        }
    }
    return out;
}

TEST(VexzInjection, FieldDataIsEscapedAndPrintsAsGiven) {
    struct Element {
        const char* what;
        std::string prefix;  // what the command puts before the caller's data
        std::function<int(void*, const char*)> call;
    };
    const std::vector<Element> elements = {
        {"text", "",
         [](void* h, const char* s) { return PrintText(h, 10, 20, "0", s, 0, 30, 20, 0); }},
        {"code 128", "",
         [](void* h, const char* s) { return PrintBarcode1D(h, 10, 20, 1, 0, s, 50, 1, 2, 5); }},
        {"maxicode", "",
         [](void* h, const char* s) {
             return PrintBarcodeMaxicode(h, 10, 20, s, static_cast<int>(std::string(s).size()), 2);
         }},
        {"qr", "MA,",
         [](void* h, const char* s) {
             return PrintBarcodeQR(h, 10, 20, 0, s, static_cast<int>(std::string(s).size()), 'M', 4,
                                   2);
         }},
        {"pdf417", "",
         [](void* h, const char* s) {
             return PrintBarcodePDF417(h, 10, 20, 0, s, static_cast<int>(std::string(s).size()), 1,
                                       3, 8, 0, 0);
         }},
        {"data matrix", "",
         [](void* h, const char* s) {
             return PrintBarcodeDatamatrix(h, 10, 20, 0, s, static_cast<int>(std::string(s).size()),
                                           10, 10, 4);
         }},
    };
    for (const Element& e : elements) {
        for (const std::string& hostile : kHostile) {
            SCOPED_TRACE(std::string(e.what) + ": " + hostile);
            TestDevice device(LANGUAGE_VEXZ);
            ASSERT_EQ(e.call(device.hDev(), hostile.c_str()), 0);
            const std::string written = device.connection().written();
            std::string data = fieldData(written);
            ASSERT_EQ(data.compare(0, e.prefix.size(), e.prefix), 0) << written;
            data.erase(0, e.prefix.size());
            // One field: no caret or tilde inside it, and it decodes to the input.
            EXPECT_EQ(data.find_first_of("^~"), std::string::npos) << written;
            EXPECT_EQ(decodeHexEscapes(data), hostile) << written;
        }
    }
}

TEST(VexzInjection, NamesThatWouldEndEarlyAreRefusedAndNothingIsWritten) {
    struct Call {
        const char* what;
        std::function<int(void*, const char*)> call;
    };
    const std::vector<Call> calls = {
        {"font name",
         [](void* h, const char* s) { return PrintText(h, 10, 20, s, "Hi", 0, 30, 20, 0); }},
        {"stored image", [](void* h, const char* s) { return PrintStoredImage(h, 1, 2, s); }},
        {"delete",
         [](void* h, const char* s) { return DeletePrinterFile(h, const_cast<char*>(s)); }},
    };
    const std::vector<std::string> names = {
        "R:A.GRF^XZ~JR", "E:*.*~JR", "R:A,1,1", "R:A\r\n^IDE:*.*", "^IDE:*.*",
    };
    for (const Call& c : calls) {
        for (const std::string& name : names) {
            SCOPED_TRACE(std::string(c.what) + ": " + name);
            TestDevice device(LANGUAGE_VEXZ);
            EXPECT_EQ(c.call(device.hDev(), name.c_str()), LPSDK_ERR_INVALID_PARAMETER);
            EXPECT_EQ(device.connection().written(), "");
        }
        TestDevice device(LANGUAGE_VEXZ);  // a plain name still goes through
        EXPECT_EQ(c.call(device.hDev(), "R:LOGO.GRF"), 0) << c.what;
    }
}

}  // namespace
