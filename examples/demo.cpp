/* Example: composes the same shipping label through the public C interface in
 * each of the five languages, prints it once with two copies, and writes each
 * command stream through the file trace (port type 8) to
 * out/sample-<language>.prn. Every call is shown with its result; an element
 * a language does not have answers LPSDK_ERR_NOT_SUPPORTED (11) and is
 * reported as such. Each stream is then previewed (lpsdk_PreviewFile) into
 * out/sample-<language>.png beside it. Run it with scripts/demo. */
#include <cstdio>
#include <cstring>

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

/* Shows a command stream; bytes that are not text (raw picture rows) as '.'. */
static long showStream(const char* output) {
    long bytes = 0;
    std::FILE* f = std::fopen(output, "rb");
    if (!f) return 0;
    printf("--- %s ---\n", output);
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        std::putchar(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F) ? c : '.');
        bytes++;
    }
    printf("\n--- end ---\n");
    std::fclose(f);
    return bytes;
}

/* What differs between the languages: the port text (a VEXC printer is asked
 * for its media before a label is sent: on the file trace the input file after
 * the '|' answers) and the fonts and sizes of the title, the address and the
 * marks (VEXZ and VEXT sizes are dots, the others multiply a numbered font). */
struct TextStyle {
    const char* font;
    int width, height;
};
struct Language {
    const char* name;
    int language;
    const char* output;
    const char* picture;
    const char* port;
    TextStyle title, address, mark;
};

static const Language kLanguages[] = {
    {"VEXZ",
     LANGUAGE_VEXZ,
     "out/sample-vexz.prn",
     "out/sample-vexz.png",
     "out/sample-vexz.prn",
     {"0", 40, 50},
     {"0", 20, 25},
     {"0", 30, 30}},
    {"VEXE",
     LANGUAGE_VEXE,
     "out/sample-vexe.prn",
     "out/sample-vexe.png",
     "out/sample-vexe.prn",
     {"4", 2, 2},
     {"3", 1, 1},
     {"3", 1, 1}},
    {"VEXC",
     LANGUAGE_VEXC,
     "out/sample-vexc.prn",
     "out/sample-vexc.png",
     "out/sample-vexc.prn|out/sample-vexc.in",
     {"4", 0, 2},
     {"4", 0, 1},
     {"4", 0, 1}},
    {"VEXT",
     LANGUAGE_VEXT,
     "out/sample-vext.prn",
     "out/sample-vext.png",
     "out/sample-vext.prn",
     {"0", 40, 50},
     {"0", 20, 25},
     {"0", 30, 30}},
    {"VEXA",
     LANGUAGE_VEXA,
     "out/sample-vexa.prn",
     "out/sample-vexa.png",
     "out/sample-vexa.prn",
     {"2", 2, 2},
     {"2", 1, 1},
     {"2", 1, 1}},
};

/* Draws the stream into the PNG beside it and says what the preview found. */
static void preview(const Language& l) {
    PreviewReport report;
    std::memset(&report, 0, sizeof report);
    report.size = sizeof report;
    int rc = lpsdk_PreviewFile(l.language, l.output, 203, l.picture, &report);
    /* The message lists the commands not understood, with their counts. */
    if (rc == LPSDK_OK)
        printf("preview: %s (%d label(s), %d command(s) not drawn)%s%s\n", l.picture, report.labels,
               report.unknownCommands, report.message[0] ? ": " : "", report.message);
    else
        printf("preview of %s not written: %d %s\n", l.output, rc, report.message);
}

/* The shipping label: a 4 x 3 inch label at 203 dpi, printed once with two
 * copies. Returns the number of calls that failed, or -1 without a stream. */
static int shippingLabel(const Language& l) {
    void* printer = NULL;
    failures = 0;
    printf("%s shipping label into %s\n", l.name, l.output);
    if (report("ConnectPrinter(file trace)",
               ConnectPrinter(LPSDK_PORT_FILE, l.port, l.language, &printer)) != LPSDK_OK)
        return -1;
    report("SetLabelSize(812, 609)", SetLabelSize(printer, 812, 609));
    report("PrintRectangle(10, 10, 792, 589, 4)", PrintRectangle(printer, 10, 10, 792, 589, 4));
    report("PrintImageFile(30, 30, logo.png)",
           PrintImageFile(printer, 30, 30, LPSDK_EXAMPLES_DIR "/logo.png"));
    report("PrintText(150, 40, ACME PARCEL)",
           PrintText(printer, 150, 40, l.title.font, "ACME PARCEL", ROTATED_0, l.title.width,
                     l.title.height, 0));
    report("PrintText(150, 100, SHIP TO: J. DOE, 1 MAIN ST)",
           PrintText(printer, 150, 100, l.address.font, "SHIP TO: J. DOE, 1 MAIN ST", ROTATED_0,
                     l.address.width, l.address.height, 0));
    report("PrintText(770, 150, PRIORITY, 90 degrees, reversed)",
           PrintText(printer, 770, 150, l.mark.font, "PRIORITY", ROTATED_90, l.mark.width,
                     l.mark.height, 1));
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
    report("PrintText(560, 405, FRAGILE)", PrintText(printer, 560, 405, l.mark.font, "FRAGILE",
                                                     ROTATED_0, l.mark.width, l.mark.height, 0));
    report("PrintLabel(1, 2)", PrintLabel(printer, 1, 2));
    report("DisconnectPrinter", DisconnectPrinter(printer));
    long bytes = showStream(l.output);
    printf("wrote %ld bytes to %s; %d call(s) failed\n", bytes, l.output, failures);
    preview(l);
    printf("\n");
    return bytes > 0 ? failures : -1;
}

int main(void) {
    char version[16];
    int failed = 0;
    GetSDKVersion(version);
    printf("LabelPrinterSDK %s\n", version);
    /* The VEXC printer's answer to its media question: 2, labels with gaps. */
    std::FILE* media = std::fopen("out/sample-vexc.in", "wb");
    if (media) {
        std::fputc(2, media);
        std::fclose(media);
    }
    for (const Language& l : kLanguages)
        if (shippingLabel(l) != 0) failed++;
    return failed == 0 ? 0 : 1;
}
