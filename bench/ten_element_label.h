// The 10-element shipping label the label benchmarks compose through the C
// interface, in whatever language the handle speaks.
#pragma once

#include "LabelPrinterSDK.h"

inline void composeTenElementLabel(void* h) {
    SetLabelSize(h, 812, 609);
    PrintText(h, 150, 40, "0", "ACME PARCEL", ROTATED_0, 40, 50, 0);
    PrintText(h, 150, 100, "0", "SHIP TO: J. DOE", ROTATED_0, 20, 25, 0);
    PrintText(h, 770, 150, "0", "PRIORITY", ROTATED_90, 30, 30, 1);
    PrintBarcode1D(h, 40, 170, BARCODE_CODE128, ROTATED_0, "1Z999AA10123456784", 100, 1, 2, 5);
    PrintRectangle(h, 10, 10, 792, 589, 4);
    PrintLine(h, 20, 140, 740, 140, 3);
    PrintLine(h, 20, 300, 740, 320, 2);
    PrintRectangle(h, 500, 350, 200, 100, 2);
    PrintText(h, 560, 405, "0", "FRAGILE", ROTATED_0, 30, 30, 0);
    PrintLabel(h, 1, 1);
}
