/*
 * Builds, loads, copies and converts BMP images held as one contiguous block of file header, info
 * header, palette and pixel rows. BitmapNew allocates such a block, and BitmapCopy and
 * GetBitmapGray build on it: they fill a local handle and store it in the target only on success,
 * so a refused call leaves the target as it was. BitmapLoadFromMemory allocates nothing and points
 * the handle into the caller's buffer. BMPGetDot and BMPSetDot address rows in stored order, so y
 * = 0 is the first row in memory.
 */
#include "imaging/Bitmap.h"

#include <cstdlib>

namespace ORLN {
namespace bmp {

// Clearing the handle makes a second release harmless, since free accepts null. Use it only for
// blocks that came from BitmapNew; a handle filled by BitmapLoadFromMemory borrows memory that
// this module did not allocate.
void release(BitmapHandleRec* b) {
    if (b == nullptr) return;
    std::free(b->fileData);
    *b = BitmapHandleRec{};
}

void writeHeaders(uint8_t* block, int width, int height, int bitsPerPixel, uint32_t pixelOffset,
                  uint32_t imageSize) {
    block[0] = 'B';
    block[1] = 'M';
    // The sum is 32 bits wide, so callers must check that it fits before they get here.
    write32(block + 2, pixelOffset + imageSize);
    write32(block + 6, 0);
    write32(block + 10, pixelOffset);
    uint8_t* info = block + kFileHeaderSize;
    // Fields not written below stay 0, which for the compression field means uncompressed and for
    // the colour count means a full palette.
    std::memset(info, 0, kInfoHeaderSize);
    write32(info + 0, kInfoHeaderSize);
    write32(info + 4, static_cast<uint32_t>(width));
    write32(info + 8, static_cast<uint32_t>(height));
    write16(info + 12, 1);
    write16(info + 14, static_cast<uint16_t>(bitsPerPixel));
    write32(info + 20, imageSize);
}

}  // namespace bmp

namespace {

// Derives the pointers from the depth alone: at 8 bits the pixels start at 54 + 4 * 256 = 1078, at
// 24 bits at 54 with a null palette.
void pointInto(BitmapHandleRec* h, uint8_t* block, int bitsPerPixel) {
    h->fileData = block;
    h->infoHeader = reinterpret_cast<BitmapInfoHeader*>(block + bmp::kFileHeaderSize);
    const uint32_t entries = bmp::paletteEntries(bitsPerPixel);
    h->palette =
        entries ? reinterpret_cast<BitmapPaletteEntry*>(block + bmp::kHeadersSize) : nullptr;
    h->bits = block + bmp::kHeadersSize + 4 * entries;
}

}  // namespace

int BitmapNew(BitmapHandleRec* handle, int width, int height, int bitsPerPixel) {
    if (handle == nullptr || width < 1 || height < 1 ||
        (bitsPerPixel != 1 && bitsPerPixel != 8 && bitsPerPixel != 24))
        return LPSDK_BMP_INVALID;
    const uint32_t entries = bmp::paletteEntries(bitsPerPixel);
    // Computed in 64 bits so that the limit check below sees the true size. A 24-bit row of 10
    // pixels takes (240 + 31) / 32 * 4 = 32 bytes.
    const uint64_t imageSize = bmp::rowBytes(width, bitsPerPixel) * static_cast<uint64_t>(height);
    const uint64_t pixelOffset = bmp::kHeadersSize + 4ull * entries;
    // The file size field is 32 bits wide; a larger block cannot be described.
    if (pixelOffset + imageSize > UINT32_MAX) return LPSDK_BMP_INVALID;
    // Zeroed memory matters: pixels, row padding and the fourth byte of each palette entry are not
    // written here.
    auto* block = static_cast<uint8_t*>(std::calloc(1, pixelOffset + imageSize));
    if (block == nullptr) return LPSDK_BMP_NO_MEMORY;
    bmp::writeHeaders(block, width, height, bitsPerPixel, static_cast<uint32_t>(pixelOffset),
                      static_cast<uint32_t>(imageSize));
    uint8_t* pal = block + bmp::kHeadersSize;
    if (bitsPerPixel == 1) {
        // Entry 0 black, entry 1 white.
        std::memset(pal + 4, 255, 3);
    } else if (bitsPerPixel == 8) {
        // Identity ramp, so a pixel value is its own gray level.
        for (uint32_t i = 0; i < 256; ++i) {
            pal[4 * i] = pal[4 * i + 1] = pal[4 * i + 2] = static_cast<uint8_t>(i);
        }
    }
    pointInto(handle, block, bitsPerPixel);
    return LPSDK_BMP_OK;
}

// Copies nothing, so the buffer must outlive the handle. No length is passed either; the caller
// must supply complete headers. A refused image leaves `bits` unset, so a handle that was zeroed
// beforehand fails bmp::usable.
int BitmapLoadFromMemory(BitmapHandleRec* handle, uint8_t* image) {
    if (handle == nullptr || image == nullptr) return LPSDK_BMP_INVALID;
    // The image pointer is stored before the signature is checked; callers
    // inspect fileData of a refused image.
    handle->fileData = image;
    if (image[0] != 'B' || image[1] != 'M') return LPSDK_BMP_INVALID;
    handle->infoHeader = reinterpret_cast<BitmapInfoHeader*>(image + bmp::kFileHeaderSize);
    const int bits = handle->infoHeader->biBitCount;
    if (bits != 1 && bits != 8 && bits != 24) return LPSDK_BMP_INVALID;
    pointInto(handle, image, bits);
    return LPSDK_BMP_OK;
}

int BitmapCopy(const BitmapHandleRec* source, BitmapHandleRec* target) {
    if (target == nullptr || !bmp::usable(source)) return LPSDK_BMP_INVALID;
    BitmapHandleRec copy{};
    const int bits = bmp::bitCount(source);
    // BitmapNew refuses sizes below 1, so a source with a negative height is not copied.
    const int rc = BitmapNew(&copy, bmp::width(source), bmp::height(source), bits);
    if (rc != LPSDK_BMP_OK) return rc;
    if (source->palette != nullptr && copy.palette != nullptr)
        std::memcpy(copy.palette, source->palette, 4 * bmp::paletteEntries(bits));
    // The pixel bytes that width, height and depth describe; the source's own
    // image-size field may be 0 or wrong in files from other writers.
    std::memcpy(copy.bits, source->bits, copy.infoHeader->biSizeImage);
    *target = copy;
    return LPSDK_BMP_OK;
}

// Outside the image the result is 0, the same as for a black pixel. A 24-bit pixel puts its first
// stored byte highest: bytes 10h, 20h, 30h give 0x102030.
uint32_t BMPGetDot(const BitmapHandleRec* bitmap, int x, int y) {
    if (!bmp::usable(bitmap) || x < 0 || y < 0 || x >= bmp::width(bitmap) ||
        y >= bmp::height(bitmap))
        return 0;
    const int bits = bmp::bitCount(bitmap);
    const uint8_t* row = bitmap->bits + bmp::rowBytes(bmp::width(bitmap), bits) * y;
    switch (bits) {
        case 8:
            return row[x];
        case 1:
            // The leftmost pixel is the top bit: x = 10 tests 0x80 >> 2 = 0x20 in byte 1.
            return (row[x >> 3] & (0x80u >> (x & 7))) ? 255u : 0u;
        case 24: {
            const uint8_t* p = row + 3 * static_cast<size_t>(x);
            return (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
        }
        default:
            return 0;
    }
}

// Takes values in the form BMPGetDot returns; at 1 bit, any nonzero value sets the pixel, and at 8
// bits only the low byte is kept.
void BMPSetDot(BitmapHandleRec* bitmap, int x, int y, uint32_t value) {
    if (!bmp::usable(bitmap) || x < 0 || y < 0 || x >= bmp::width(bitmap) ||
        y >= bmp::height(bitmap))
        return;
    const int bits = bmp::bitCount(bitmap);
    uint8_t* row = bitmap->bits + bmp::rowBytes(bmp::width(bitmap), bits) * y;
    switch (bits) {
        case 8:
            row[x] = static_cast<uint8_t>(value);
            break;
        case 1:
            if (value != 0)
                row[x >> 3] |= static_cast<uint8_t>(0x80u >> (x & 7));
            else
                row[x >> 3] &= static_cast<uint8_t>(~(0x80u >> (x & 7)));
            break;
        case 24: {
            uint8_t* p = row + 3 * static_cast<size_t>(x);
            p[0] = static_cast<uint8_t>(value >> 16);
            p[1] = static_cast<uint8_t>(value >> 8);
            p[2] = static_cast<uint8_t>(value);
            break;
        }
        default:
            break;
    }
}

// An 8-bit source is copied along with its palette, its pixel values unchanged. The 24-bit weights
// add up to 976, so the shifted result is at most 255 * 976 / 1024 = 243 and fits a byte.
// GetBitmapBW repeats these weights, and the two must stay equal.
int GetBitmapGray(const BitmapHandleRec* source, BitmapHandleRec* target) {
    if (target == nullptr || !bmp::usable(source)) return LPSDK_BMP_INVALID;
    const int bits = bmp::bitCount(source);
    if (bits == 8) return BitmapCopy(source, target);
    if (bits != 1 && bits != 24) return LPSDK_BMP_INVALID;
    BitmapHandleRec gray{};
    const int w = bmp::width(source);
    const int h = bmp::height(source);
    const int rc = BitmapNew(&gray, w, h, 8);
    if (rc != LPSDK_BMP_OK) return rc;
    const uint64_t srcRow = bmp::rowBytes(w, bits);
    const uint64_t dstRow = bmp::rowBytes(w, 8);
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = source->bits + srcRow * y;
        uint8_t* d = gray.bits + dstRow * y;
        if (bits == 1) {
            for (int x = 0; x < w; ++x) d[x] = (s[x >> 3] & (0x80u >> (x & 7))) ? 255 : 0;
        } else {
            // Stored order blue, green, red.
            for (int x = 0; x < w; ++x, s += 3)
                d[x] = static_cast<uint8_t>((292u * s[2] + 573u * s[1] + 111u * s[0]) >> 10);
        }
    }
    *target = gray;
    return LPSDK_BMP_OK;
}

}  // namespace ORLN
