// A C++11 program that uses a barcode library's header beside the SDK's: with
// LPSDK_NO_LEGACY_NAMES the SDK declares only its prefixed constants, so the
// other library's BARCODE_CODE128 keeps its own meaning.
#include <zint.h>

#include <cstdio>

#define LPSDK_NO_LEGACY_NAMES
#include "LabelPrinterSDK.h"
#include "barcode_label.h"

// The short names are the program's to declare, also in the imaging namespace.
enum OwnNames { LANGUAGE_VEXZ = 40, BARCODE_EAN8 = 41, ROTATED_90 = 42 };
namespace ORLN {
const int IMAGE_BINARIZE_OTSU = 7;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s output-file\n", argv[0]);
        return 2;
    }
    // C++ keeps the union anonymous: the port records are members of PortInfo.
    PortInfo info;
    info.net.size = sizeof info.net;
    static_assert(sizeof(PortInfoNet) == 72, "the network record is 72 bytes");
    if (info.net.size != 72 || LANGUAGE_VEXZ != 40 || ORLN::IMAGE_BINARIZE_OTSU != 7) return 1;
    if (print_barcode_label(argv[1]) != LPSDK_OK) return 1;
    static_assert(BARCODE_CODE128 != LPSDK_BARCODE_CODE128, "BARCODE_CODE128 is zint's");
    static_assert(ORLN::LPSDK_IMAGE_BINARIZE_OTSU == 2, "the prefixed imaging names exist");
    std::printf("zint_first (C++11): label written, BARCODE_CODE128 %d, LPSDK_BARCODE_CODE128 %d\n",
                BARCODE_CODE128, static_cast<int>(LPSDK_BARCODE_CODE128));
    return 0;
}
