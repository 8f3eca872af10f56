// The 10-element shipping label the label benchmarks compose through the C
// interface, in whatever language the handle speaks: the label size, ten
// elements and the print, one entry point call each.
#pragma once

#include <cstddef>

#include "LabelPrinterSDK.h"

using LabelCall = int (*)(void*);

inline const LabelCall* tenElementLabelCalls(size_t* count) {
    static const LabelCall calls[] = {
        [](void* h) { return SetLabelSize(h, 812, 609); },
        [](void* h) { return PrintText(h, 150, 40, "0", "ACME PARCEL", ROTATED_0, 40, 50, 0); },
        [](void* h) {
            return PrintText(h, 150, 100, "0", "SHIP TO: J. DOE", ROTATED_0, 20, 25, 0);
        },
        [](void* h) { return PrintText(h, 770, 150, "0", "PRIORITY", ROTATED_90, 30, 30, 1); },
        [](void* h) {
            return PrintBarcode1D(h, 40, 170, BARCODE_CODE128, ROTATED_0, "1Z999AA10123456784", 100,
                                  1, 2, 5);
        },
        [](void* h) { return PrintRectangle(h, 10, 10, 792, 589, 4); },
        [](void* h) { return PrintLine(h, 20, 140, 740, 140, 3); },
        [](void* h) { return PrintLine(h, 20, 300, 740, 320, 2); },
        [](void* h) { return PrintRectangle(h, 500, 350, 200, 100, 2); },
        [](void* h) { return PrintText(h, 560, 405, "0", "FRAGILE", ROTATED_0, 30, 30, 0); },
        [](void* h) { return PrintLabel(h, 1, 1); },
    };
    *count = sizeof calls / sizeof calls[0];
    return calls;
}

inline void composeTenElementLabel(void* h) {
    size_t count = 0;
    const LabelCall* calls = tenElementLabelCalls(&count);
    for (size_t i = 0; i < count; ++i) calls[i](h);
}
