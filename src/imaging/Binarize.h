// Binarisation of gray rasters into packed 1-bit rows (set bit = black dot).
//
// The exported raster functions (Otsu, otsuThreshold, customThreshold,
// bayerDither, fastEDDither, fastEDDither2, EDDither) are declared in
// LabelPrinterSDK.h. This header adds what the image facade and the decoder
// need: imageBinary with the method and threshold passed in, and a
// row-by-row binariser so that a decoded image need not be held whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "LabelPrinterSDK.h"

namespace ORLN {

// Binarisation methods of the image facade.
enum BinaryMethod : int {
    BINARY_METHOD_OTSU = 2,             // black where gray <= Otsu threshold
    BINARY_METHOD_THRESHOLD = 3,        // black where gray <= threshold
    BINARY_METHOD_ERROR_DIFFUSION = 4,  // fastEDDither
    BINARY_METHOD_ORDERED_DITHER = 5,   // Bayer matrix
};

// Bytes of one packed row: (width + 7) / 8, 0 for width < 1.
inline size_t packedRowBytes(int width) {
    return width < 1 ? 0 : (static_cast<size_t>(width) + 7) / 8;
}

// The packed raster of `gray` (width x height) followed by one 0 byte:
// (width + 7) / 8 * height + 1 bytes. `method` 3 uses `threshold` (black where
// gray <= threshold); 4 error diffusion; 5 ordered dither; 2 and every other
// value the Otsu threshold. The image facade passes its stored method and
// threshold. Throws std::bad_alloc when the vector cannot be allocated.
std::vector<uint8_t> imageBinary(const uint8_t* gray, int width, int height, int method,
                                 int threshold);

// Binarises a gray raster that arrives one row at a time, top row first, into
// `packed` (height rows of packedRowBytes(width)). Methods as imageBinary.
// Memory: one gray row (two integer rows more for error diffusion), except
// the Otsu method, whose threshold needs every pixel: it keeps the gray raster.
class StreamingBinarizer {
  public:
    StreamingBinarizer(int width, int height, int method, int threshold, uint8_t* packed);
    ~StreamingBinarizer();
    StreamingBinarizer(const StreamingBinarizer&) = delete;
    StreamingBinarizer& operator=(const StreamingBinarizer&) = delete;

    // Where the caller writes the next gray row (width bytes).
    uint8_t* rowBuffer();
    // The row in rowBuffer() is complete.
    void commitRow();
    // The same, the packed row written to `packedRow` (packedRowBytes(width)
    // bytes) instead of the raster; not for the Otsu method.
    void commitRow(uint8_t* packedRow);
    // After the last row; every row must have been committed.
    void finish();
    int rowsCommitted() const { return rows_; }

  private:
    class Diffuser;
    int width_;
    int height_;
    int method_;
    int threshold_;
    uint8_t* packed_;
    size_t packedRow_;
    int rows_ = 0;
    std::vector<uint8_t> gray_;  // one row, or the whole raster for Otsu
    Diffuser* diffuser_ = nullptr;
};

namespace detail {
// The exported functions without their guards; these may throw std::bad_alloc.
void fastEDDither(uint8_t* target, const uint8_t* gray, size_t width, size_t height);
void fastEDDither2(uint8_t* target, const uint8_t* gray, size_t width, size_t height);
void EDDither(uint8_t* target, const uint8_t* gray, size_t width, size_t height);
// Histogram of `count` pixels, added to `hist`.
void histogram(const uint8_t* gray, size_t count, uint64_t hist[256]);
// Pixel count and sum of the gray values of a histogram.
void histogramTotals(const uint64_t hist[256], uint64_t& count, uint64_t& sum);
// Otsu threshold of a histogram.
int otsuFromHistogram(const uint64_t hist[256]);
// One packed row, black where gray <= threshold.
void thresholdRow(uint8_t* out, const uint8_t* gray, size_t width, int threshold);
// One packed row of the ordered dither, row index y.
void bayerRow(uint8_t* out, const uint8_t* gray, size_t width, size_t y);
// Serpentine diffusion of one row: `cur` holds the row's values (gray plus
// errors), `next` (null on the last row) receives the errors for the row
// below. Right to left when `rightToLeft`. Bits are set in `out` (zeroed by
// the caller) for black dots, or for white dots when `setWhite`.
// `exactRemainder`: the pixel below-next gets e - 2 * trunc(3e / 8), else trunc(e / 4).
void diffuseRow(int* cur, int* next, size_t width, bool rightToLeft, uint8_t* out, bool setWhite,
                bool exactRemainder);
}  // namespace detail

}  // namespace ORLN
