/* Example: composes the same shipping label in the VEXZ and the VEXA language
 * through the public C interface, prints it once with two copies, and writes
 * each command stream through the file trace (port type 8) to
 * out/sample-vexz.prn and out/sample-vexa.prn. Every call is shown with its
 * result; an element a language does not have answers
 * LPSDK_ERR_NOT_SUPPORTED (11) and is reported as such. Run it with
 * scripts/demo. The program is C++ only because PrintEllipse is one of the
 * functions exported under a name that carries its parameter types. */
#include <cstdio>

#include "LabelPrinterSDK.h"

static int failures = 0;

/* Prints each call with its result. */
static int report(const char* call, int rc) {
    if (rc == LPSDK_ERR_NOT_SUPPORTED) {
        printf("  %-58s -> %d (not supported by this language)\n", call, rc);
        return rc;
    }
    printf("  %-58s -> %d\n", call, rc);
    if (rc != LPSDK_OK) failures++;
    return rc;
}

/* What differs between the languages: the printer font and its sizes (dots
 * in VEXZ, magnification factors 1..8 in VEXA). */
struct LanguageFonts {
    const char* font;
    int titleH, titleV;
    int smallH, smallV;
    int tagH, tagV;
};

/* Shows the command stream, control and picture bytes other than CR and LF
 * as \xNN; returns its size. */
static long show(const char* output) {
    long bytes = 0;
    std::FILE* f = std::fopen(output, "rb");
    if (!f) return 0;
    int c;
    printf("--- %s ---\n", output);
    while ((c = std::fgetc(f)) != EOF) {
        if (c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7f))
            std::putchar(c);
        else
            printf("\\x%02x", c);
        bytes++;
    }
    printf("\n--- end ---\n");
    std::fclose(f);
    return bytes;
}

static long shippingLabel(const char* name, int language, const char* output,
                          const LanguageFonts& t) {
    void* printer = NULL;
    printf("%s shipping label into %s\n", name, output);
    if (report("ConnectPrinter(file trace)",
               ConnectPrinter(LPSDK_PORT_FILE, output, language, &printer)) != LPSDK_OK)
        return 0;

    /* A 4 x 3 inch label at 203 dpi. */
    report("SetLabelSize(812, 609)", SetLabelSize(printer, 812, 609));
    report("PrintRectangle(10, 10, 792, 589, 4)", PrintRectangle(printer, 10, 10, 792, 589, 4));
    report("PrintImageFile(30, 30, logo.png)",
           PrintImageFile(printer, 30, 30, LPSDK_EXAMPLES_DIR "/logo.png"));
    report("PrintText(150, 40, \"ACME PARCEL\")",
           PrintText(printer, 150, 40, t.font, "ACME PARCEL", ROTATED_0, t.titleH, t.titleV, 0));
    report("PrintText(150, 100, \"SHIP TO: J. DOE, 1 MAIN ST\")",
           PrintText(printer, 150, 100, t.font, "SHIP TO: J. DOE, 1 MAIN ST", ROTATED_0, t.smallH,
                     t.smallV, 0));
    report("PrintText(770, 150, \"PRIORITY\", 90)",
           PrintText(printer, 770, 150, t.font, "PRIORITY", ROTATED_90, t.tagH, t.tagV, 1));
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
    report("PrintText(560, 405, \"FRAGILE\")",
           PrintText(printer, 560, 405, t.font, "FRAGILE", ROTATED_0, t.tagH, t.tagV, 0));
    report("PrintLabel(1, 2)", PrintLabel(printer, 1, 2));
    report("DisconnectPrinter", DisconnectPrinter(printer));
    return show(output);
}

int main(void) {
    char version[16];
    GetSDKVersion(version);
    printf("LabelPrinterSDK %s\n", version);

    const LanguageFonts vexz = {"0", 40, 50, 20, 25, 30, 30};
    const LanguageFonts vexa = {"2", 2, 2, 1, 1, 1, 1};
    long vexzBytes = shippingLabel("VEXZ", LANGUAGE_VEXZ, "out/sample-vexz.prn", vexz);
    long vexaBytes = shippingLabel("VEXA", LANGUAGE_VEXA, "out/sample-vexa.prn", vexa);
    printf(
        "wrote %ld bytes to out/sample-vexz.prn and %ld bytes to out/sample-vexa.prn; %d "
        "call(s) failed\n",
        vexzBytes, vexaBytes, failures);
    return failures == 0 && vexzBytes > 0 && vexaBytes > 0 ? 0 : 1;
}
