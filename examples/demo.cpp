/* Example: composes a shipping label through the public C interface, prints it
 * once with two copies, and writes the command stream through the file trace
 * (port type 8): in the VEXZ language to out/sample-vexz.prn and in the VEXT
 * language to out/sample-vext.prn. Run it with
 * scripts/demo. The program is C++ only because PrintEllipse is one of the
 * functions exported under a name that carries its parameter types. */
#include <cstdio>

#include "LabelPrinterSDK.h"

static int failures = 0;

/* Prints each call with its result. */
static int report(const char* call, int rc) {
    printf("  %-58s -> %d\n", call, rc);
    if (rc != LPSDK_OK) failures++;
    return rc;
}

/* Composes the label in `language` into `output`; returns the bytes written. */
static long shippingLabel(int language, const char* languageName, const char* output) {
    char version[16];
    void* printer = NULL;
    long bytes = 0;
    std::FILE* f;

    GetSDKVersion(version);
    printf("LabelPrinterSDK %s: %s shipping label into %s\n", version, languageName, output);

    if (report("ConnectPrinter(file trace)",
               ConnectPrinter(LPSDK_PORT_FILE, output, language, &printer)) != LPSDK_OK)
        return 0;

    /* A 4 x 3 inch label at 203 dpi. */
    report("SetLabelSize(812, 609)", SetLabelSize(printer, 812, 609));
    report("PrintRectangle(10, 10, 792, 589, 4)", PrintRectangle(printer, 10, 10, 792, 589, 4));
    report("PrintImageFile(30, 30, logo.png)",
           PrintImageFile(printer, 30, 30, LPSDK_EXAMPLES_DIR "/logo.png"));
    report("PrintText(150, 40, \"0\", \"ACME PARCEL\", 0, 40, 50, 0)",
           PrintText(printer, 150, 40, "0", "ACME PARCEL", ROTATED_0, 40, 50, 0));
    report("PrintText(150, 100, \"0\", \"SHIP TO: J. DOE, 1 MAIN ST\", 0, 20, 25, 0)",
           PrintText(printer, 150, 100, "0", "SHIP TO: J. DOE, 1 MAIN ST", ROTATED_0, 20, 25, 0));
    report("PrintText(770, 150, \"0\", \"PRIORITY\", 90, 30, 30, 1)",
           PrintText(printer, 770, 150, "0", "PRIORITY", ROTATED_90, 30, 30, 1));
    report("PrintLine(20, 140, 740, 140, 3)", PrintLine(printer, 20, 140, 740, 140, 3));
    report("PrintBarcode1D(40, 170, Code 128, 0, ...)",
           PrintBarcode1D(printer, 40, 170, BARCODE_CODE128, ROTATED_0, "1Z999AA10123456784", 100,
                          1, 2, 5));
    report("PrintBarcodeQR(40, 330, 0, url, 'M', 5, 2)",
           PrintBarcodeQR(printer, 40, 330, ROTATED_0, "https://track.example/1Z999AA1", 30, 'M', 5,
                          2));
    report("PrintBarcodeDatamatrix(300, 340, 0, ..., 0, 0, 6)",
           PrintBarcodeDatamatrix(printer, 300, 340, ROTATED_0, "PKG-0001^A", 10, 0, 0, 6));
    report("PrintEllipse(520, 360, 200, 120, 4)", PrintEllipse(printer, 520, 360, 200, 120, 4));
    report("PrintText(560, 405, \"0\", \"FRAGILE\", 0, 30, 30, 0)",
           PrintText(printer, 560, 405, "0", "FRAGILE", ROTATED_0, 30, 30, 0));
    report("PrintLabel(1, 2)", PrintLabel(printer, 1, 2));
    report("DisconnectPrinter", DisconnectPrinter(printer));

    /* Show the command stream; bytes that are not printable text (a picture's
     * bits, control bytes) appear as \xNN. */
    f = std::fopen(output, "rb");
    if (f) {
        char chunk[512];
        size_t n;
        printf("--- %s ---\n", output);
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
            for (size_t i = 0; i < n; ++i) {
                unsigned char c = static_cast<unsigned char>(chunk[i]);
                if (c == '\n' || (c >= 0x20 && c < 0x7F))
                    std::putchar(c);
                else if (c != '\r')
                    printf("\\x%02x", c);
            }
            bytes += static_cast<long>(n);
        }
        printf("\n--- end ---\n");
        std::fclose(f);
    }
    printf("wrote %ld bytes to %s\n", bytes, output);
    return bytes;
}

int main(void) {
    long vexz = shippingLabel(LANGUAGE_VEXZ, "VEXZ", "out/sample-vexz.prn");
    long vext = shippingLabel(LANGUAGE_VEXT, "VEXT", "out/sample-vext.prn");
    printf("%d call(s) failed\n", failures);
    return failures == 0 && vexz > 0 && vext > 0 ? 0 : 1;
}
