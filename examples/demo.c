/* Example: prints the SDK version and round-trips bytes through a file trace. */
#include <stdio.h>
#include <string.h>

#include "LabelPrinterSDK.h"

int main(void) {
    char version[16];
    GetSDKVersion(version);
    printf("LabelPrinterSDK %s\n", version);
    return 0;
}
