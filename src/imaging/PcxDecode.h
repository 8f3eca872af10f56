// One-bit, one-plane PCX files, the form printers store pictures in, decoded
// to packed 1-bit rows. The bytes are untrusted: the header is checked, every
// run is bounded by the rows the header gives, and a file whose data ends
// early yields the rows it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ORLN {

struct PcxImage {
    int width = 0;
    int height = 0;             // rows decoded (fewer than the header's when the data ends early)
    std::vector<uint8_t> bits;  // (width + 7) / 8 bytes per row, set bit = black dot
};

enum class PcxStatus {
    Ok,
    NotMonochrome,  // not a PCX file of 1 bit per pixel and 1 plane
    TooLarge,       // a side above maxSide
    Truncated,      // the data ended before the last row; image holds the whole rows decoded
};

// Decodes a 128-byte header and its run-length (or plain) data. The set bits of
// the file are white unless its two-colour palette makes colour 1 the darker.
PcxStatus decodeMonochromePcx(const uint8_t* data, size_t size, int maxSide, PcxImage& image);

}  // namespace ORLN
