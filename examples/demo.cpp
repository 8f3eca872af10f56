/* Example: composes a shipping label in the VEXZ language through the public C
 * interface, prints it once with two copies, and writes the command stream to
 * out/sample-vexz.prn through the file trace (port type 8); then the same label
 * in the VEXC language into out/sample-vexc.prn. Run it with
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

/* The same shipping label in the VEXC language, into out/sample-vexc.prn. A
 * VEXC label is sent whole when it is printed, after the SDK asks the printer
 * which media it has; on the file trace that answer comes from the input file
 * given after the '|' (here one byte 2: labels with gaps). Returns the bytes
 * written, or -1. */
static long vexcShippingLabel(void) {
    const char* output = "out/sample-vexc.prn";
    const char* answers = "out/sample-vexc.in";
    void* printer = NULL;
    long bytes = 0;
    std::FILE* f = std::fopen(answers, "wb");
    if (f) {
        std::fputc(2, f);
        std::fclose(f);
    }
    printf("VEXC shipping label into %s\n", output);
    if (report("ConnectPrinter(file trace, VEXC)",
               ConnectPrinter(LPSDK_PORT_FILE, "out/sample-vexc.prn|out/sample-vexc.in",
                              LANGUAGE_VEXC, &printer)) != LPSDK_OK)
        return -1;
    report("SetLabelSize(812, 609)", SetLabelSize(printer, 812, 609));
    report("PrintRectangle(10, 10, 792, 589, 4)", PrintRectangle(printer, 10, 10, 792, 589, 4));
    report("PrintImageFile(30, 30, logo.png)",
           PrintImageFile(printer, 30, 30, LPSDK_EXAMPLES_DIR "/logo.png"));
    report("PrintText(150, 40, \"4\", \"ACME PARCEL\", 0, 0, 2, 0)",
           PrintText(printer, 150, 40, "4", "ACME PARCEL", ROTATED_0, 0, 2, 0));
    report("PrintText(150, 100, \"4\", \"SHIP TO: J. DOE, 1 MAIN ST\", 0, 0, 1, 0)",
           PrintText(printer, 150, 100, "4", "SHIP TO: J. DOE, 1 MAIN ST", ROTATED_0, 0, 1, 0));
    report("PrintText(770, 150, \"4\", \"PRIORITY\", 90, 0, 1, 0)",
           PrintText(printer, 770, 150, "4", "PRIORITY", ROTATED_90, 0, 1, 0));
    report("PrintLine(20, 140, 740, 140, 3)", PrintLine(printer, 20, 140, 740, 140, 3));
    report("PrintBarcode1D(40, 170, Code 128, 0, ...)",
           PrintBarcode1D(printer, 40, 170, BARCODE_CODE128, ROTATED_0, "1Z999AA10123456784", 100,
                          1, 2, 5));
    report("PrintBarcodeQR(40, 330, 0, url, 'M', 5, 2)",
           PrintBarcodeQR(printer, 40, 330, ROTATED_0, "https://track.example/1Z999AA1", 30, 'M', 5,
                          2));
    report("PrintTriangle(560, 360, 700, 360, 630, 460, 3)",
           PrintTriangle(printer, 560, 360, 700, 360, 630, 460, 3));
    report("PrintText(560, 470, \"4\", \"FRAGILE\", 0, 0, 1, 0)",
           PrintText(printer, 560, 470, "4", "FRAGILE", ROTATED_0, 0, 1, 0));
    report("PrintLabel(1, 1)", PrintLabel(printer, 1, 1));
    report("DisconnectPrinter", DisconnectPrinter(printer));

    /* Text lines, with the bytes of the picture and the control bytes shown
     * as \xNN. */
    f = std::fopen(output, "rb");
    if (f) {
        int c;
        printf("--- %s ---\n", output);
        while ((c = std::fgetc(f)) != EOF) {
            if (c == '\n' || (c >= 0x20 && c < 0x7F))
                std::putchar(c);
            else if (c != '\r')
                printf("\\x%02X", c);
            bytes++;
        }
        printf("--- end ---\n");
        std::fclose(f);
    }
    printf("wrote %ld bytes to %s\n", bytes, output);
    return bytes;
}

int main(void) {
    const char* output = "out/sample-vexz.prn";
    char version[16];
    void* printer = NULL;
    long bytes = 0;
    std::FILE* f;

    GetSDKVersion(version);
    printf("LabelPrinterSDK %s: VEXZ shipping label into %s\n", version, output);

    if (report("ConnectPrinter(file trace, VEXZ)",
               ConnectPrinter(LPSDK_PORT_FILE, output, LANGUAGE_VEXZ, &printer)) != LPSDK_OK)
        return 1;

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

    /* The command stream is plain text (the picture is hexadecimal): show it. */
    f = std::fopen(output, "rb");
    if (f) {
        char chunk[512];
        size_t n;
        printf("--- %s ---\n", output);
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
            std::fwrite(chunk, 1, n, stdout);
            bytes += static_cast<long>(n);
        }
        printf("\n--- end ---\n");
        std::fclose(f);
    }
    printf("wrote %ld bytes to %s\n", bytes, output);

    long vexcBytes = vexcShippingLabel();
    printf("%d call(s) failed\n", failures);
    return failures == 0 && bytes > 0 && vexcBytes > 0 ? 0 : 1;
}
