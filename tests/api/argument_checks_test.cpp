// Arguments a careless caller gets wrong: negative or empty lengths, values
// outside an enumeration, coordinates and sizes out of range. Each is refused
// with its code (nothing reaches the printer) or mapped to a defined default.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LabelPrinterSDK.h"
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

TEST(CarelessCaller, ValuesOutsideAnEnumerationNeverFormAnEnumValue) {
    // Two outcomes are expected. A bad angle or rotation prints unrotated, seen in the N after
    // "^A@" where 90 gives R. A barcode type has no such fallback: it is refused with code 11 and
    // writes nothing.
    runCases({
        {"text angle -1", [](void* h) { return PrintText(h, 1, 2, "0", "A", -1, 30, 20, 0); }, 0,
         "^A@N,20,30,0^FO1,2^FH_^FDA^FS"},
        {"text angle 1000", [](void* h) { return PrintText(h, 1, 2, "0", "A", 1000, 30, 20, 0); },
         0, "^A@N,20,30,0^FO1,2^FH_^FDA^FS"},
        {"text angle 90 still rotates",
         [](void* h) { return PrintText(h, 1, 2, "0", "A", 90, 30, 20, 0); }, 0,
         "^A@R,20,30,0^FO1,2^FH_^FDA^FS"},
        {"barcode type -1",
         [](void* h) { return PrintBarcode1D(h, 1, 2, -1, 0, "1", 50, 1, 2, 5); }, 11, ""},
        {"barcode type 1000",
         [](void* h) { return PrintBarcode1D(h, 1, 2, 1000, 0, "1", 50, 1, 2, 5); }, 11, ""},
        {"barcode rotation 1000",
         [](void* h) { return PrintBarcode1D(h, 1, 2, 1, 1000, "1", 50, 0, 2, 4); }, 0,
         "^FO1,2^BY2,2.0^BCN,50,N,N^FH_^FD1^FS"},
        {"qr rotation -1", [](void* h) { return PrintBarcodeQR(h, 1, 2, -1, "q", 1, 'M', 4, 2); },
         0, "^FO1,2^BQN,2,4^FH_^FDMA,q^FS"},
    });
    // Settings: an unknown value takes the generator's default, as 0 does.
    for (int bad : {-1, 1000}) {
        SCOPED_TRACE(bad);
        TestDevice device(LANGUAGE_VEXZ);
        // The second device gets 0 wherever the first gets the bad value. Comparing the two avoids
        // spelling out the default commands, so the test holds even if those commands change.
        TestDevice reference(LANGUAGE_VEXZ);
        EXPECT_EQ(SetPaperMode(device.hDev(), bad), SetPaperMode(reference.hDev(), 0));
        EXPECT_EQ(SetPrintMode(device.hDev(), bad, 0), SetPrintMode(reference.hDev(), 0, 0));
        EXPECT_EQ(SetPrintMethod(device.hDev(), bad), SetPrintMethod(reference.hDev(), 0));
        EXPECT_EQ(SetPrintDirection(device.hDev(), bad), SetPrintDirection(reference.hDev(), 0));
        // Compared once after the four setters, so both devices must have had the same calls in
        // the same order up to here.
        EXPECT_EQ(device.connection().written(), reference.connection().written());
        // The braces zero the remaining fields, leaving just three bad ones. This call goes to one
        // device only and so must come after the comparison of the bytes; just its return code is
        // checked.
        PrintParams params{};
        params.paperMode = bad;
        params.printMode = bad;
        params.printDirection = bad;
        EXPECT_EQ(SetPrintParams(device.hDev(), &params), 0);
    }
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
