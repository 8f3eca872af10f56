/* A C99 program that uses a barcode library's header beside the SDK's: with
 * LPSDK_NO_LEGACY_NAMES the SDK declares only its prefixed constants, so the
 * other library's BARCODE_CODE128 keeps its own meaning, and every short name
 * is free for the program's own use. */
#include <stdio.h>
#include <zint.h>

#define LPSDK_NO_LEGACY_NAMES
#include "LabelPrinterSDK.h"
#include "barcode_label.h"

/* The short names are the program's to declare. */
enum OwnNames {
    LANGUAGE_VEXZ = 40,
    ROTATED_0 = 41,
    PAPER_MODE_GAP = 42,
    PRINT_MODE_CUTTER = 43,
    PRINT_METHOD_DIRECT_THERMAL = 44,
    PRINT_DIRECTION_NORMAL = 45,
    SENSOR_MODE_GAP = 46
};

int main(int argc, char** argv) {
    PortInfo info;

    if (argc != 2) {
        fprintf(stderr, "usage: %s output-file\n", argv[0]);
        return 2;
    }
    /* C99 has no anonymous unions: the port records are members of `u`. */
    info.u.net.size = sizeof info.u.net;
    if (info.u.net.size != 72 || LANGUAGE_VEXZ != 40) return 1;
    if (print_barcode_label(argv[1]) != LPSDK_OK) return 1;
    /* The barcode library's constant is its own, not the SDK's. */
    if (BARCODE_CODE128 == LPSDK_BARCODE_CODE128) {
        fprintf(stderr, "BARCODE_CODE128 is the SDK's\n");
        return 1;
    }
    printf("zint_first (C99): label written, BARCODE_CODE128 %d, LPSDK_BARCODE_CODE128 %d\n",
           BARCODE_CODE128, LPSDK_BARCODE_CODE128);
    return 0;
}
