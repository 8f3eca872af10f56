/* The label both zint_first programs print, through the prefixed names only:
 * a Code 128 symbol into a file trace. 0 on success, else the failing code. */
#ifndef BARCODE_LABEL_H
#define BARCODE_LABEL_H

#include <stdio.h>

static int print_barcode_label(const char* path) {
    void* printer = NULL;
    int rc = ConnectPrinter(LPSDK_PORT_FILE, path, LPSDK_LANGUAGE_VEXZ, &printer);
    if (rc != LPSDK_OK) {
        fprintf(stderr, "ConnectPrinter: %d\n", rc);
        return rc;
    }
    rc = SetLabelSize(printer, 400, 240);
    if (rc == LPSDK_OK)
        rc = PrintBarcode1D(printer, 20, 20, LPSDK_BARCODE_CODE128, LPSDK_ROTATED_0, "ZINT-FIRST",
                            80, 1, 2, 5);
    if (rc == LPSDK_OK) rc = PrintLabel(printer, 1, 1);
    DisconnectPrinter(printer);
    if (rc != LPSDK_OK) fprintf(stderr, "label: %d\n", rc);
    return rc;
}

#endif
