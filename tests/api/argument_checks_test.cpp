// Arguments a careless caller gets wrong: negative or empty lengths, values
// outside an enumeration, coordinates and sizes out of range. Each is refused
// with its code (nothing reaches the printer) or mapped to a defined default.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LabelPrinterSDK.h"
#include "languages/LanguageRegistry.h"
#include "support/TestDevice.h"

using lpsdk_test::TestDevice;

namespace {

// One call with its expected return code and output. `call` receives the device handle, so the
// table can mix functions with different parameters.
struct Case {
    const char* what;
    std::function<int(void*)> call;
    int code;
    std::string written;  // the bytes the printer gets
};

void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new device for each case keeps written() down to the bytes of that one call. The
        // output is compared for refused calls too, where an empty string shows that nothing was
        // sent before the refusal.
        TestDevice device(LANGUAGE_VEXZ);
        EXPECT_EQ(c.call(device.hDev()), c.code);
        EXPECT_EQ(device.connection().written(), c.written);
    }
}

TEST(CarelessCaller, NegativeAndEmptyLengthsAreRefused) {
    // Code 2 is expected for each bad length, although the data pointer is valid. INT_MIN is
    // spelled as a subtraction because 2147483648 does not fit in an int. The last case passes 3
    // for "abcdef" and expects only "abc", so the length decides where the data ends, not the
    // terminator.
    runCases({
        {"qr -1", [](void* h) { return PrintBarcodeQR(h, 1, 2, 0, "abc", -1, 'M', 4, 2); }, 2, ""},
        {"qr INT_MIN",
         [](void* h) { return PrintBarcodeQR(h, 1, 2, 0, "abc", -2147483647 - 1, 'M', 4, 2); }, 2,
         ""},
        {"qr 0", [](void* h) { return PrintBarcodeQR(h, 1, 2, 0, "abc", 0, 'M', 4, 2); }, 2, ""},
        {"pdf417 -1",
         [](void* h) { return PrintBarcodePDF417(h, 1, 2, 0, "abc", -1, 1, 3, 8, 0, 0); }, 2, ""},
        {"pdf417 0",
         [](void* h) { return PrintBarcodePDF417(h, 1, 2, 0, "abc", 0, 1, 3, 8, 0, 0); }, 2, ""},
        {"data matrix -1",
         [](void* h) { return PrintBarcodeDatamatrix(h, 1, 2, 0, "abc", -1, 10, 10, 4); }, 2, ""},
        {"maxicode -1", [](void* h) { return PrintBarcodeMaxicode(h, 1, 2, "abc", -1, 2); }, 2, ""},
        {"raw write -1",
         [](void* h) {
             // WritePort takes its length through a pointer, so the value needs a variable.
             int length = -1;
             return WritePort(h, "abc", &length);
         },
         2, ""},
        {"qr exact length still prints",
         [](void* h) { return PrintBarcodeQR(h, 1, 2, 0, "abcdef", 3, 'M', 4, 2); }, 0,
         "^FO1,2^BQN,2,4^FH_^FDMA,abc^FS"},
    });
}

// A value that is none of its enumeration's values is refused in every
// language: code 2, an error line, nothing written (never printed as some
// other value). A barcode type outside the table is an unsupported barcode.
TEST(CarelessCaller, ValuesOutsideAnEnumerationAreRefusedInEveryLanguage) {
    struct EnumCase {
        const char* what;
        std::function<int(void*)> call;
        int code;
    };
    auto params = [](void (*set)(PrintParams&)) {
        return [set](void* h) {
            PrintParams p{};
            p.printSpeed = 4;  // valid, but must not be written either
            set(p);
            return SetPrintParams(h, &p);
        };
    };
    const std::vector<EnumCase> cases = {
        {"text angle 45", [](void* h) { return PrintText(h, 1, 2, "0", "A", 45, 30, 20, 0); }, 2},
        {"text angle -1", [](void* h) { return PrintText(h, 1, 2, "0", "A", -1, 30, 20, 0); }, 2},
        {"text angle 1000", [](void* h) { return PrintText(h, 1, 2, "0", "A", 1000, 30, 20, 0); },
         2},
        {"true type text angle 45",
         [](void* h) { return PrintTrueTypeText(h, 1, 2, "font.ttf", 10, 10, "A", 45, 0); }, 2},
        {"barcode rotation 1000",
         [](void* h) { return PrintBarcode1D(h, 1, 2, 1, 1000, "1", 50, 0, 2, 4); }, 2},
        {"qr rotation -1", [](void* h) { return PrintBarcodeQR(h, 1, 2, -1, "q", 1, 'M', 4, 2); },
         2},
        {"pdf417 rotation 45",
         [](void* h) { return PrintBarcodePDF417(h, 1, 2, 45, "abc", 3, 1, 3, 8, 0, 0); }, 2},
        {"data matrix rotation 45",
         [](void* h) { return PrintBarcodeDatamatrix(h, 1, 2, 45, "abc", 3, 10, 10, 4); }, 2},
        {"paper mode 9", [](void* h) { return SetPaperMode(h, 9); }, 2},
        {"paper mode 0", [](void* h) { return SetPaperMode(h, 0); }, 2},
        {"print mode 9", [](void* h) { return SetPrintMode(h, 9, 0); }, 2},
        {"print method 3", [](void* h) { return SetPrintMethod(h, 3); }, 2},
        {"print direction -1", [](void* h) { return SetPrintDirection(h, -1); }, 2},
        {"params print mode 9", params([](PrintParams& p) { p.printMode = 9; }), 2},
        {"params print method 3", params([](PrintParams& p) { p.printMethod = 3; }), 2},
        {"params paper mode 4", params([](PrintParams& p) { p.paperMode = 4; }), 2},
        {"params print direction 1000", params([](PrintParams& p) { p.printDirection = 1000; }), 2},
    };
    for (const ORLN::LanguageInfo& row : ORLN::languages()) {
        const PrinterLanguage language = row.value;
        for (const EnumCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in language " + std::to_string(language));
            TestDevice device(language);
            EXPECT_EQ(c.call(device.hDev()), c.code);
            EXPECT_EQ(device.connection().written(), "");
        }
        // Barcode types outside the table are refused as unsupported barcodes.
        for (int type : {-1, 0, 10, 1000}) {
            SCOPED_TRACE(std::to_string(type) + " in language " + std::to_string(language));
            TestDevice device(language);
            int expected = language == LANGUAGE_VEXC || language == LANGUAGE_VEXE ? 2 : 11;
            EXPECT_EQ(PrintBarcode1D(device.hDev(), 1, 2, type, 0, "1", 50, 0, 2, 4), expected);
            EXPECT_EQ(device.connection().written(), "");
        }
    }
    // The four angles still rotate.
    runCases({
        {"text angle 90", [](void* h) { return PrintText(h, 1, 2, "0", "A", 90, 30, 20, 0); }, 0,
         "^A@R,20,30,0^FO1,2^FH_^FDA^FS"},
        {"text angle 0", [](void* h) { return PrintText(h, 1, 2, "0", "A", 0, 30, 20, 0); }, 0,
         "^A@N,20,30,0^FO1,2^FH_^FDA^FS"},
    });
}

TEST(CarelessCaller, TriangleAndEllipseGetTheRangeChecksOfTheOtherElements) {
    // Values of 100000 and negative ones are refused with 2 and no output, while 32000 is still
    // accepted. The last triangle has its corners at (32000,0), (0,0) and (0,32000): the two
    // straight sides come out as boxes one dot thick and the sloping side as a diagonal of 32000
    // by 32000.
    runCases({
        {"triangle x1 100000",
         [](void* h) { return PrintTriangle(h, 100000, 0, 10, 10, 20, 0, 2); }, 2, ""},
        {"triangle y3 negative", [](void* h) { return PrintTriangle(h, 0, 0, 10, 10, 20, -1, 2); },
         2, ""},
        {"triangle x2 negative", [](void* h) { return PrintTriangle(h, 0, 0, -5, 10, 20, 0, 2); },
         2, ""},
        {"triangle thickness 100000",
         [](void* h) { return PrintTriangle(h, 0, 0, 10, 10, 20, 0, 100000); }, 2, ""},
        {"ellipse radius 100000", [](void* h) { return PrintEllipse(h, 10, 10, 100000, 50, 2); }, 2,
         ""},
        {"ellipse vertical radius negative",
         [](void* h) { return PrintEllipse(h, 10, 10, 50, -1, 2); }, 2, ""},
        {"ellipse at the limits", [](void* h) { return PrintEllipse(h, 10, 10, 32000, 32000, 3); },
         0, "^FO10,10^GE32000,32000,3,B^FS"},
        {"triangle at the limit",
         [](void* h) { return PrintTriangle(h, 32000, 0, 0, 0, 0, 32000, 1); }, 0,
         "^FO0,0^GB32000,1,1,B,0^FS^FO0,0^GD32000,32000,1,B,R^FS^FO0,0^GB1,32000,1,B,0^FS"},
    });
}

}  // namespace
