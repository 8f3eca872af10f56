/* Example: prints the SDK version, then connects a file trace in the VEXZ
 * language, writes a raw command, serves a canned reply from an input file and
 * prints both. Build and run it with scripts/demo. */
#include <stdio.h>
#include <string.h>

#include "LabelPrinterSDK.h"

int main(void) {
    char version[16];
    char info[64];
    const char* output = "out/demo-trace.prn";
    char port[256];
    void* printer = NULL;
    char reply[128];
    int length;
    int rc;

    GetSDKVersion(version);
    GetDllVersionInfo(info);
    printf("LabelPrinterSDK %s (%s)\n", version, info);

    /* Port type 8 is the file trace: "output|input". Every byte written goes
     * to the output file; every read is served from the input file. */
    snprintf(port, sizeof port, "%s|%s/canned-reply.txt", output, LPSDK_EXAMPLES_DIR);
    rc = ConnectPrinter(LPSDK_PORT_FILE, port, LANGUAGE_VEXZ, &printer);
    printf("ConnectPrinter(file trace \"%s\", VEXZ) -> %d\n", port, rc);
    if (rc != LPSDK_OK) return 1;

    const char* command = "~HS\r\n";
    length = (int)strlen(command);
    rc = WritePort(printer, command, &length);
    printf("WritePort(\"~HS\\r\\n\") -> %d, %d bytes written\n", rc, length);

    memset(reply, 0, sizeof reply);
    length = (int)sizeof reply - 1;
    rc = ReadPort(printer, reply, &length);
    printf("ReadPort -> %d, %d bytes: \"%.*s\"\n", rc, length, length > 2 ? length - 2 : length,
           reply);

    rc = DisconnectPrinter(printer);
    printf("DisconnectPrinter -> %d; the command stream is in %s\n", rc, output);
    return rc == LPSDK_OK ? 0 : 1;
}
