// Printer image encodings of packed 1-bit rasters (set bit = black dot): the
// monochrome BMP file and the compressed hexadecimal graphic text. The
// exported GRFDataCompress and GRFWriteData are declared in LabelPrinterSDK.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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

// The compressed graphic text of packed rows that arrive one at a time: the
// text GRFDataCompress writes for the same rows together, written into
// `target` (capacity GRFCompressBound of all rows). Keeps one row.
class GRFRowCompressor {
  public:
    GRFRowCompressor(char* target, size_t bytesPerRow);
    ~GRFRowCompressor();
    GRFRowCompressor(const GRFRowCompressor&) = delete;
    GRFRowCompressor& operator=(const GRFRowCompressor&) = delete;

    // The next row, bytesPerRow bytes.
    void row(const uint8_t* bits);
    // Ends the text (later rows are ignored); its length in bytes.
    size_t finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
    char* target_;
    std::vector<uint8_t> prev_;
    size_t rows_ = 0;
    size_t length_ = 0;
    bool finished_ = false;
};

}  // namespace ORLN
