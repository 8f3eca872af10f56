// Printer image encodings of packed 1-bit rasters (set bit = black dot): the
// monochrome BMP file and the compressed hexadecimal graphic text. The
// exported GRFDataCompress and GRFWriteData are declared in LabelPrinterSDK.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "LabelPrinterSDK.h"

namespace ORLN {

// Monochrome BMP file of a packed raster of height rows of (width + 7) / 8
// bytes: 62 + ((width + 31) / 32) * 4 * height bytes, rows bottom-up, bits
// inverted (palette entry 1 white), bits after the last pixel 0. A height of
// 0 or less gives the header alone (size fields 62 and 0), a width of 0 or less
// rows of no bytes. Throws ExceptionSDK 8 when the file would not fit the
// 32-bit size fields, std::bad_alloc when the vector cannot be allocated.
std::vector<uint8_t> saveBiBMP(const uint8_t* packed, int width, int height);

// Capacity GRFDataCompress needs for `length` bytes in rows of `bytesPerRow`:
// rows * (2 * bytesPerRow + 2) (every digit alone plus CR LF per row).
inline uint64_t GRFCompressBound(uint64_t length, uint64_t bytesPerRow) {
    if (bytesPerRow == 0) return 0;
    return length / bytesPerRow * (2 * bytesPerRow + 2);
}

}  // namespace ORLN
