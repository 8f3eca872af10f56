// Reader of uncompressed BMP files. Every offset and size comes from the file,
// so each is checked against the buffer before it is used.
#include <algorithm>
#include <cstring>
#include <vector>

#include "imaging/Bitmap.h"
#include "imaging/HostDecoders.h"

namespace ORLN {

namespace {

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;

// One colour channel of a bit-masked 32-bit pixel, scaled to 8 bits.
struct Channel {
    // A pixel field is shifted down, masked with `max` and rescaled to 0..255 with rounding. Mask
    // 0x7C00 gives shift 10 and max 31, so a field of 16 becomes (16 * 255 + 15) / 31 = 132.
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;

    explicit Channel(uint32_t m = 0) : mask(m) {
        if (m == 0) return;
        shift = __builtin_ctz(m);
        uint32_t v = m >> shift;
        // Only the 8 highest bits of a wider field matter.
        int bits = 0;
        while (v != 0) {
            ++bits;
            v >>= 1;
        }
        if (bits > 8) {
            // A 10-bit mask 0x3FF00000 starts at shift 20 and moves to 22, dropping its two lowest
            // bits.
            shift += bits - 8;
            bits = 8;
        }
        max = (1u << bits) - 1;
    }
    uint8_t get(uint32_t pixel) const {
        // An absent channel reads as 0; its `max` is 0 too and would divide by zero below.
        if (mask == 0) return 0;
        const uint32_t v = (pixel >> shift) & max;
        return static_cast<uint8_t>(max == 255 ? v : (v * 255 + max / 2) / max);
    }
};

}  // namespace

// Returns false only when the signature does not match; later problems end in decodeFailure. All
// checks come before sink.begin, so the sink receives nothing from a refused file. Rows then go
// out from top to bottom as RGBA, whatever their order in the file.
bool BmpDecoder::decode(const uint8_t* data, size_t length, PixelSink& sink) const {
    if (length < 2 || data[0] != 'B' || data[1] != 'M') return false;
    // 14 + 12 = 26 bytes cover the pixel offset, the header size and the whole of the shortest
    // header.
    if (length < bmp::kFileHeaderSize + 12) decodeFailure("BMP", "file too short");
    const uint32_t pixelOffset = bmp::read32(data + 10);
    const uint32_t dibSize = bmp::read32(data + 14);
    const uint8_t* dib = data + bmp::kFileHeaderSize;
    const bool core = dibSize == 12;
    if (!core && dibSize != 40 && dibSize != 52 && dibSize != 56 && dibSize != 108 &&
        dibSize != 124)
        decodeFailure("BMP", "unsupported header");
    // From here on, every field of the declared header can be read without another check.
    if (bmp::kFileHeaderSize + uint64_t{dibSize} > length) decodeFailure("BMP", "file too short");

    int64_t width, height;
    unsigned bits;
    uint32_t compression = kBiRgb;
    uint32_t colorsUsed = 0;
    // The 12-byte header has 16-bit unsigned sizes and no compression or colour count, so those
    // two keep their defaults of 0.
    if (core) {
        width = bmp::read16(dib + 4);
        height = bmp::read16(dib + 6);
        bits = bmp::read16(dib + 10);
    } else {
        width = static_cast<int32_t>(bmp::read32(dib + 4));
        height = static_cast<int32_t>(bmp::read32(dib + 8));
        bits = bmp::read16(dib + 14);
        compression = bmp::read32(dib + 16);
        colorsUsed = bmp::read32(dib + 32);
    }
    // A negative height marks rows stored from the top down. `height` has 64 bits, so negating the
    // lowest 32-bit value does not overflow.
    const bool topDown = height < 0;
    if (topDown) height = -height;
    checkImageSize("BMP", width, height);

    uint64_t paletteOffset = bmp::kFileHeaderSize + uint64_t{dibSize};
    // Default layout of a 32-bit pixel read as a little-endian word: blue in the first byte, alpha
    // in the last.
    Channel red(0x00FF0000u), green(0x0000FF00u), blue(0x000000FFu), alpha(0xFF000000u);
    if (bits == 1 || bits == 4 || bits == 8 || bits == 24) {
        if (compression != kBiRgb) decodeFailure("BMP", "compressed files are not supported");
    } else if (bits == 32) {
        if (compression == kBiBitfields || compression == kBiAlphaBitfields) {
            // Masks follow a 40-byte header, or are part of a longer one.
            const uint64_t maskCount = dibSize >= 56 || compression == kBiAlphaBitfields ? 4 : 3;
            // Offset 54 is right in both cases: directly after a 40-byte header, or at the mask
            // fields inside a longer one.
            const uint64_t maskOffset = bmp::kFileHeaderSize + 40;
            if (maskOffset + 4 * maskCount > length) decodeFailure("BMP", "file too short");
            red = Channel(bmp::read32(data + maskOffset));
            green = Channel(bmp::read32(data + maskOffset + 4));
            blue = Channel(bmp::read32(data + maskOffset + 8));
            alpha = Channel(maskCount == 4 ? bmp::read32(data + maskOffset + 12) : 0);
            if (dibSize == 40) paletteOffset += 4 * maskCount;
        } else if (compression != kBiRgb) {
            decodeFailure("BMP", "compressed files are not supported");
        }
    } else {
        decodeFailure("BMP", "unsupported bits per pixel");
    }

    // Palette as RGBA; indices past its end are black.
    uint8_t palette[256][4] = {};
    for (auto& e : palette) e[3] = 255;
    if (bits <= 8) {
        const uint32_t maxEntries = 1u << bits;
        // A colour count of 0 means a full palette. Larger counts are clamped to what the depth
        // can index, which also keeps the loop inside the 256-entry table.
        const uint32_t entries = colorsUsed == 0 ? maxEntries : std::min(colorsUsed, maxEntries);
        const unsigned entrySize = core ? 3 : 4;
        if (paletteOffset + uint64_t{entries} * entrySize > length)
            decodeFailure("BMP", "palette outside the file");
        for (uint32_t i = 0; i < entries; ++i) {
            const uint8_t* e = data + paletteOffset + i * entrySize;
            // Stored as blue, green, red; the table holds red first. The fourth byte of a 4-byte
            // entry is ignored, so alpha stays 255.
            palette[i][0] = e[2];
            palette[i][1] = e[1];
            palette[i][2] = e[0];
        }
    }

    const auto w = static_cast<size_t>(width);
    const auto h = static_cast<size_t>(height);
    const uint64_t stride = bmp::rowBytes(width, static_cast<int>(bits));
    // Row bytes that carry pixels, without padding: 10 pixels at 1 bit use 2 of the 4 stored
    // bytes.
    const uint64_t usedBytes = (uint64_t{w} * bits + 7) / 8;
    // The padding of the last row may be missing.
    if (uint64_t{pixelOffset} + stride * (h - 1) + usedBytes > length)
        decodeFailure("BMP", "pixel data outside the file");
    const uint8_t* pixels = data + pixelOffset;

    // 32-bit files that leave the alpha bytes at 0 are opaque.
    bool hasAlpha = false;
    // Looks through the image until one nonzero alpha turns up. This must finish before the first
    // row is sent, because it decides how every row is converted.
    if (bits == 32 && alpha.mask != 0) {
        for (size_t y = 0; y < h && !hasAlpha; ++y) {
            const uint8_t* p = pixels + stride * y;
            for (size_t x = 0; x < w; ++x)
                if (alpha.get(bmp::read32(p + 4 * x)) != 0) {
                    hasAlpha = true;
                    break;
                }
        }
    }

    std::vector<uint8_t> row(4 * w);
    sink.begin(static_cast<int>(w), static_cast<int>(h));
    for (size_t y = 0; y < h; ++y) {
        // Without the top-down mark the last stored row is the top of the picture, so y = 0 reads
        // row h - 1.
        const uint8_t* src = pixels + stride * (topDown ? y : h - 1 - y);
        uint8_t* out = row.data();
        switch (bits) {
            case 1:
            case 4:
            case 8: {
                const unsigned perByte = 8 / bits;
                const unsigned mask = (1u << bits) - 1;
                for (size_t x = 0; x < w; ++x, out += 4) {
                    // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4
                    // and x = 1 by 0; at 1 bit, x = 0 shifts by 7.
                    const unsigned shift = 8 - bits * (1 + static_cast<unsigned>(x % perByte));
                    const unsigned idx = (src[x / perByte] >> shift) & mask;
                    std::memcpy(out, palette[idx], 4);
                }
                break;
            }
            case 24:
                for (size_t x = 0; x < w; ++x, out += 4, src += 3) {
                    out[0] = src[2];
                    out[1] = src[1];
                    out[2] = src[0];
                    out[3] = 255;
                }
                break;
            // Only 32 bits gets here, as other depths were refused above.
            default:
                for (size_t x = 0; x < w; ++x, out += 4) {
                    const uint32_t px = bmp::read32(src + 4 * x);
                    out[0] = red.get(px);
                    out[1] = green.get(px);
                    out[2] = blue.get(px);
                    out[3] = hasAlpha ? alpha.get(px) : 255;
                }
                // Scales the colours by alpha before the sink sees them; opaque rows would not
                // change and skip it.
                if (hasAlpha) premultiplyRow(row.data(), w);
                break;
        }
        sink.row(row.data());
    }
    return true;
}

}  // namespace ORLN
