// Small helpers of the bitmap tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "LabelPrinterSDK.h"

namespace bitmap_test {

// Owns the block of a handle for the length of a test.
struct Owned {
    ORLN::BitmapHandleRec h{};
    ~Owned() { std::free(h.fileData); }
};

// A little-endian 32-bit field of a BMP block.
inline uint32_t field32(const uint8_t* p, size_t at) {
    uint32_t v;
    std::memcpy(&v, p + at, 4);
    return v;
}

}  // namespace bitmap_test
