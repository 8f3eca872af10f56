/* A C program that uses the library as an application does, successes and
 * the common failures alike, printing only to standard output: run with no
 * environment, the library itself must write nothing to standard error. */
#include <stdio.h>

#include "LabelPrinterSDK.h"

static int failures = 0;

static void expect(const char* call, int rc, int wanted) {
    if (rc != wanted) {
        printf("%s returned %d, expected %d: %s\n", call, rc, wanted, lpsdk_LastError());
        failures++;
    }
}

int main(int argc, char** argv) {
    char trace[600];
    void* printer = NULL;
    void* refused = NULL;
    PrinterStatus status;

    snprintf(trace, sizeof trace, "%s/quiet.prn", argc > 1 ? argv[1] : ".");
    expect("ConnectPrinter", ConnectPrinter(LPSDK_PORT_FILE, trace, LANGUAGE_VEXZ, &printer), 0);
    expect("SetLabelSize", SetLabelSize(printer, 400, 240), 0);
    expect("PrintText", PrintText(printer, 20, 20, "0", "HELLO", ROTATED_0, 30, 30, 0), 0);
    expect("PrintText x", PrintText(printer, 40000, 20, "0", "HELLO", ROTATED_0, 30, 30, 0),
           LPSDK_ERR_INVALID_PARAMETER);
    expect("PrintLabel", PrintLabel(printer, 1, 1), 0);
    status.size = sizeof status;
    /* A file trace without an input file answers nothing. */
    if (GetPrinterStatus(printer, &status) == LPSDK_OK) {
        printf("GetPrinterStatus answered without an input file\n");
        failures++;
    }
    expect("DisconnectPrinter", DisconnectPrinter(printer), 0);
    expect("DisconnectPrinter again", DisconnectPrinter(printer), LPSDK_ERR_DEVICE_NOT_INITIALIZED);
    expect("ConnectPrinter no dir",
           ConnectPrinter(LPSDK_PORT_FILE, "/no/such/dir/x.prn", LANGUAGE_VEXZ, &refused),
           LPSDK_ERR_OPEN_FILE);
    /* Nothing listens on this loopback address. */
    if (ConnectPrinter(LPSDK_PORT_NET, "127.250.251.253", LANGUAGE_VEXZ, &refused) == LPSDK_OK) {
        printf("a connection to 127.250.251.253 succeeded\n");
        failures++;
    }
    printf("%d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
