// Helpers over the in-memory BMP model (BitmapHandleRec): field access, row
// sizes and release. The exported Bitmap* functions are declared in
// LabelPrinterSDK.h.
#pragma once

#include <cstdint>
#include <cstring>

#include "LabelPrinterSDK.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the BMP model reads its little-endian fields in place");
static_assert(sizeof(ORLN::BitmapInfoHeader) == 40, "BMP info header is 40 bytes");

namespace ORLN {
namespace bmp {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;  // 54
constexpr uint32_t kGray8PixelOffset = kHeadersSize + 256 * 4;        // 1078
constexpr uint32_t kMono1PixelOffset = kHeadersSize + 2 * 4;          // 62

inline uint32_t read32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline uint16_t read16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void write32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}
inline void write16(uint8_t* p, uint16_t v) {
    std::memcpy(p, &v, 2);
}

// Bytes of one stored row: ((width * bits + 31) / 32) * 4; 0 for width < 1.
inline uint64_t rowBytes(int64_t width, int bitsPerPixel) {
    if (width < 1) return 0;
    return (static_cast<uint64_t>(width) * static_cast<uint64_t>(bitsPerPixel) + 31) / 32 * 4;
}

// Palette entries of the model: 2 for 1 bit, 256 for 8 bits, none otherwise.
inline uint32_t paletteEntries(int bitsPerPixel) {
    return bitsPerPixel == 1 ? 2u : bitsPerPixel == 8 ? 256u : 0u;
}

inline int width(const BitmapHandleRec* b) {
    return b->infoHeader->biWidth;
}
inline int height(const BitmapHandleRec* b) {
    return b->infoHeader->biHeight;
}
inline int bitCount(const BitmapHandleRec* b) {
    return b->infoHeader->biBitCount;
}
inline uint32_t fileSize(const BitmapHandleRec* b) {
    return read32(b->fileData + 2);
}

// A handle whose pointers can be followed (as far as anything can be checked).
inline bool usable(const BitmapHandleRec* b) {
    return b != nullptr && b->fileData != nullptr && b->infoHeader != nullptr && b->bits != nullptr;
}

// Frees an owned block and clears the handle.
void release(BitmapHandleRec* b);

// Writes the 14-byte file header and the 40-byte info header of an
// uncompressed image of `imageSize` pixel bytes whose pixels start at `pixelOffset`.
void writeHeaders(uint8_t* block, int width, int height, int bitsPerPixel, uint32_t pixelOffset,
                  uint32_t imageSize);

}  // namespace bmp
}  // namespace ORLN
