// Composes, through the C interface, the labels the Java tests compose through
// the natives, into the file trace named by the second argument:
//   java_reference_label full|shipping OUTPUT
#include <cstdio>
#include <cstring>
#include <string>

#include "LabelPrinterSDK.h"

namespace {

// Every element the natives reach, with texts that need escaping and a zero
// byte in the two-dimensional contents.
int fullLabel(void* h) {
    static const char qr[] = {'Q', 'R', '\0', 'X'};
    static const char pdf[] = {'P', '_', 'D', 'F'};
    static const char dm[] = "DM^1";
    int failed = 0;
    failed |= SetLabelSize(h, 400, 240);
    failed |= SetColumn(h, 1, 0);
    failed |= PrintText(h, 30, 40, "0",
                        "Gr\xc3\xbc\xc3\x9f"
                        "e_^~",
                        ROTATED_0, 20, 30, 1);
    failed |= PrintBarcode1D(h, 10, 20, BARCODE_CODE128, ROTATED_90, "ABC", 50, 1, 2, 5);
    failed |= PrintBarcodeQR(h, 300, 20, ROTATED_0, qr, sizeof qr, 'Q', 4, 2);
    failed |= PrintBarcodePDF417(h, 20, 300, ROTATED_0, pdf, sizeof pdf, 5, 3, 10, 20, 4);
    failed |= PrintBarcodeDatamatrix(h, 300, 150, ROTATED_0, dm, 4, 10, 10, 4);
    failed |= PrintRectangle(h, 5, 5, 390, 230, 3);
    failed |= PrintLine(h, 100, 50, 10, 50, 3);
    failed |= PrintStoredImage(h, 20, 200, "E:LOGO.GRF");
    failed |= SetPrinterCodepage(h, LPSDK_CODEPAGE_UTF8);
    failed |= SetPrintSpeed(h, 4);
    failed |= SetPrintDensity(h, 20);
    failed |= SetTearOffset(h, 10);
    failed |= SetLabelOffset(h, 5, 6);
    failed |= SetPrintDirection(h, 1);
    failed |= PrintLabel(h, 1, 2);
    failed |= FeedLabel(h);
    failed |= CalibrateLabel(h);
    failed |= PrintSelfCheckingPage(h);
    return failed;
}

// The shipping label of java/examples/PrintLabel.java.
int shippingLabel(void* h) {
    int failed = 0;
    failed |= SetLabelSize(h, 812, 609);
    failed |= PrintRectangle(h, 10, 10, 792, 589, 4);
    failed |= PrintText(h, 40, 40, "0", "SHIP TO: J. DOE, 1 MAIN ST", ROTATED_0, 30, 30, 0);
    failed |= PrintLine(h, 20, 120, 790, 120, 3);
    failed |=
        PrintBarcode1D(h, 40, 160, BARCODE_CODE128, ROTATED_0, "1Z999AA10123456784", 100, 1, 2, 5);
    failed |=
        PrintBarcodeQR(h, 40, 330, ROTATED_0, "https://track.example/1Z999AA1", 30, 'M', 5, 2);
    failed |= PrintLabel(h, 1, 1);
    return failed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s full|shipping OUTPUT\n", argv[0]);
        return 2;
    }
    void* h = nullptr;
    if (ConnectPrinter(LPSDK_PORT_FILE, argv[2], LANGUAGE_VEXZ, &h) != LPSDK_OK) return 1;
    int failed = std::strcmp(argv[1], "full") == 0 ? fullLabel(h) : shippingLabel(h);
    failed |= DisconnectPrinter(h);
    return failed == 0 ? 0 : 1;
}
