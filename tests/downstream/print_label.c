/* Prints one small label into a file trace and checks that bytes arrived. */
#include <stdio.h>

#include "LabelPrinterSDK.h"

/* Connects to the file named on the command line, composes and prints a label, disconnects, and
   then measures the file. The size is taken after the disconnect, when the session is finished
   with the file, and an empty file counts as failure. */
int main(int argc, char** argv) {
    void* printer = NULL;
    long size = 0;
    FILE* f;
    int rc;

    if (argc != 2) {
        fprintf(stderr, "usage: %s output-file\n", argv[0]);
        return 2;
    }
    rc = ConnectPrinter(LPSDK_PORT_FILE, argv[1], LANGUAGE_VEXZ, &printer);
    if (rc != LPSDK_OK) {
        fprintf(stderr, "ConnectPrinter: %d\n", rc);
        return 1;
    }
    /* The || chain stops at the first call that fails, so rc holds that call's code. */
    if ((rc = SetLabelSize(printer, 400, 240)) != LPSDK_OK ||
        (rc = PrintText(printer, 20, 20, "0", "HELLO", ROTATED_0, 30, 30, 0)) != LPSDK_OK ||
        (rc = PrintLabel(printer, 1, 1)) != LPSDK_OK) {
        fprintf(stderr, "label: %d\n", rc);
        DisconnectPrinter(printer);
        return 1;
    }
    if ((rc = DisconnectPrinter(printer)) != LPSDK_OK) {
        fprintf(stderr, "DisconnectPrinter: %d\n", rc);
        return 1;
    }
    f = fopen(argv[1], "rb");
    if (f == NULL) return 1;
    fseek(f, 0, SEEK_END);
    size = ftell(f);
    fclose(f);
    printf("wrote %ld bytes to %s\n", size, argv[1]);
    return size > 0 ? 0 : 1;
}
