/* Compiled as C against the public header alone and linked with the shared
 * library: connects a file trace, writes, reads a canned reply, disconnects. */
#include <stdio.h>
#include <string.h>

#include "LabelPrinterSDK.h"

/* Failed expectations are counted instead of ending the run, and the count decides the exit code.
   main first writes the file that will stand in for the printer's reply, then checks version
   strings and struct sizes, then makes calls that must be refused while dev is still null, and
   last runs one session of connect, write, read and disconnect. The reply file has to exist before
   that session reads from it. */
static int failures = 0;
#define EXPECT(cond)                                                     \
    do {                                                                 \
        if (!(cond)) {                                                   \
            fprintf(stderr, "%s:%d: expectation failed: %s\n", __FILE__, \
                    __LINE__, #cond);                                    \
            failures++;                                                  \
        }                                                                \
    } while (0)

int main(int argc, char** argv) {
    char dir[512], out[600], in[600], info[200], version[16], buf[64];
    /* Room for two paths of up to 599 characters, the '|' between them and the terminator: 1200
       bytes at most. */
    char port[1300];
    void* dev = NULL;
    int len;
    FILE* f;
    TimeoutParams t;

    snprintf(dir, sizeof dir, "%s", argc > 1 ? argv[1] : ".");
    snprintf(out, sizeof out, "%s/c_out.prn", dir);
    snprintf(in, sizeof in, "%s/c_in.bin", dir);
    f = fopen(in, "wb");
    if (!f) return 2;
    fputs("READY", f);
    fclose(f);

    EXPECT(GetSDKVersion(version) == LPSDK_OK);
    EXPECT(strcmp(version, "2.3.2.1") == 0);
    EXPECT(GetDllVersionInfo(info) == LPSDK_OK);
    EXPECT(strcmp(info, "ProductVersion: V1.0.2.1") == 0);
    EXPECT(sizeof(PortInfoCOM) == 56 && sizeof(PortInfoUSBClass) == 268);
    EXPECT(sizeof(PortInfoNet) == 72 && sizeof(PortInfoBlue) == 68 && sizeof(PortInfoFile) == 132);
    EXPECT(sizeof(PrinterStatus) == 56 && sizeof(PrintParams) == 52);

    snprintf(port, sizeof port, "%s|%s", out, in);
    /* An unknown language is refused with code 2 and nothing is registered. */
    EXPECT(ConnectPrinter(LPSDK_PORT_FILE, port, 99, &dev) == LPSDK_ERR_INVALID_PARAMETER);
    EXPECT(dev == NULL);
    /* &dev is a non-null pointer that no connect handed out, so it must be refused as an unknown
       handle. */
    EXPECT(DisconnectPrinter(&dev) == LPSDK_ERR_DEVICE_NOT_INITIALIZED);
    len = 4;
    EXPECT(WritePort(NULL, NULL, &len) == LPSDK_ERR_INVALID_PARAMETER);
    EXPECT(ReadPort(&dev, buf, &len) == LPSDK_ERR_DEVICE_NOT_INITIALIZED);
    EXPECT(GetPortTimeout(&dev, &t) == LPSDK_ERR_DEVICE_NOT_INITIALIZED);
    EXPECT(ConnectPrinter(9, port, LANGUAGE_VEXZ, &dev) == LPSDK_ERR_NOT_SUPPORTED);

    EXPECT(ConnectPrinter(LPSDK_PORT_FILE, port, LANGUAGE_VEXZ, &dev) == LPSDK_OK);
    len = 4;
    EXPECT(WritePort(dev, "~HS\n", &len) == LPSDK_OK && len == 4);
    len = sizeof buf;
    memset(buf, 0, sizeof buf);
    /* len goes in as the capacity, 64, and comes back as the 5 bytes read. */
    EXPECT(ReadPort(dev, buf, &len) == LPSDK_OK && len == 5 && memcmp(buf, "READY", 5) == 0);
    EXPECT(DisconnectPrinter(dev) == LPSDK_OK);
    /* dev was passed by value and keeps its old value, which must no longer be accepted as a
       handle. */
    EXPECT(DisconnectPrinter(dev) == LPSDK_ERR_DEVICE_NOT_INITIALIZED);

    if (failures) fprintf(stderr, "%d expectation(s) failed\n", failures);
    return failures ? 1 : 0;
}
