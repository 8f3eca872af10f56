/*
 * Turns 1-bit PCX and BMP files held in memory into a GraphicElement with its rows top first,
 * packed to whole bytes, and a set bit for black. Both decoders check the header and sizes before
 * they allocate the bitmap, then bring the file's palette to that polarity. On success used tells
 * how many bytes the picture took; on failure why holds the reason and used is left untouched.
 */
#include "preview/MonoImageFiles.h"

#include <vector>

namespace ORLN {
namespace preview {
namespace support {

namespace {

unsigned le16(const std::uint8_t* p) {
    return p[0] | (p[1] << 8);
}

// The top byte is widened to unsigned before its shift, since 0x80 or more would reach the sign
// bit of an int.
std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// A side of 0 passes and gives an empty bitmap. The limit also bounds the later allocation to 1250
// x 10000 bytes.
bool pictureSize(long width, long height, std::string& why) {
    if (width < 0 || height < 0 || width > kMaxLabelDots || height > kMaxLabelDots) {
        why = "picture of " + std::to_string(width) + " x " + std::to_string(height) +
              " dots is outside the limit of " + std::to_string(kMaxLabelDots);
        return false;
    }
    return true;
}

// Luminance of a palette colour, 0 dark .. 255 light.
int lightness(const std::uint8_t* rgb) {
    // The weights add up to 100, so the result stays within 0 .. 255; pure red gives 76.
    return (rgb[0] * 30 + rgb[1] * 59 + rgb[2] * 11) / 100;
}

}  // namespace

// A failure inside the row loop leaves out partly filled, so it is only meaningful when the result
// is true.
bool decodePcx(const std::uint8_t* data, std::size_t size, GraphicElement& out, std::size_t& used,
               std::string& why) {
    constexpr std::size_t kHeader = 128;
    if (size < kHeader || data[0] != 0x0A || data[2] != 1 || data[3] != 1 || data[65] != 1) {
        why = "not a run-length PCX file of 1 bit per pixel and one plane";
        return false;
    }
    // The corners are inclusive, hence the + 1: 0 to 799 is 800 dots. Reversed corners can go
    // negative, which pictureSize refuses.
    long width = static_cast<long>(le16(data + 8)) - static_cast<long>(le16(data + 4)) + 1;
    long height = static_cast<long>(le16(data + 10)) - static_cast<long>(le16(data + 6)) + 1;
    std::size_t lineBytes = le16(data + 66);
    if (!pictureSize(width, height, why)) return false;
    std::size_t rowBytes = (static_cast<std::size_t>(width) + 7) / 8;
    // Lines may carry up to two bytes of padding: 10 dots need 2 bytes, so 2 to 4 are accepted.
    if (lineBytes < rowBytes || lineBytes > rowBytes + 2) {
        why = "PCX line of " + std::to_string(lineBytes) + " bytes for " + std::to_string(width) +
              " dots";
        return false;
    }
    // A set bit is palette colour 1; most files leave the palette empty and
    // mean white by it.
    // A run holds at most 63 bytes: rows that cannot fit the bytes left are
    // refused before their picture is allocated.
    std::size_t leastEncoded = static_cast<std::size_t>(height) * ((lineBytes + 62) / 63) * 2;
    if (leastEncoded > size - kHeader) {
        why = "PCX rows need at least " + std::to_string(leastEncoded) + " bytes, only " +
              std::to_string(size - kHeader) + " remain";
        return false;
    }
    bool setIsBlack = lightness(data + 19) < lightness(data + 16);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.bits.assign(rowBytes * static_cast<std::size_t>(height), 0);
    std::size_t at = kHeader;
    std::vector<std::uint8_t> line(lineBytes);
    for (long y = 0; y < height; ++y) {
        std::size_t filled = 0;
        while (filled < lineBytes) {
            if (at >= size) {
                why = "PCX rows end before row " + std::to_string(y);
                return false;
            }
            std::uint8_t b = data[at++];
            std::size_t run = 1;
            // Both top bits set mark a run whose low six bits are its length: 0xC5 0xFF gives five
            // bytes of 0xFF. A run of 0 adds nothing but still consumes its two bytes, so the loop
            // ends.
            if ((b & 0xC0) == 0xC0) {
                run = b & 0x3F;
                if (at >= size) {
                    why = "PCX rows end inside a run";
                    return false;
                }
                b = data[at++];
            }
            // A run may not carry over into the next line.
            for (std::size_t i = 0; i < run && filled < lineBytes; ++i) line[filled++] = b;
        }
        std::uint8_t* row = out.bits.data() + static_cast<std::size_t>(y) * rowBytes;
        for (std::size_t i = 0; i < rowBytes; ++i) row[i] = setIsBlack ? line[i] : ~line[i];
        // Clears the bits past the width, which the inversion may have set to black. For 10 dots
        // 0xFF00 >> 2 is 0x3FC0, whose low byte 0xC0 keeps two bits.
        if (width % 8 != 0) row[rowBytes - 1] &= static_cast<std::uint8_t>(0xFF00 >> (width % 8));
    }
    used = at;
    return true;
}

bool decodeMonoBmp(const std::uint8_t* data, std::size_t size, GraphicElement& out,
                   std::size_t& used, std::string& why) {
    // 62 bytes are the 14-byte file header, a 40-byte info header and two 4-byte palette entries;
    // this also keeps size - 8 below from wrapping.
    if (size < 62 || data[0] != 'B' || data[1] != 'M') {
        why = "not a BMP file";
        return false;
    }
    std::uint32_t fileSize = le32(data + 2);
    std::uint32_t offset = le32(data + 10);
    std::uint32_t infoSize = le32(data + 14);
    long width = static_cast<std::int32_t>(le32(data + 18));
    long rawHeight = static_cast<std::int32_t>(le32(data + 22));
    // A negative height marks rows stored top first; the sign is needed again when rows are
    // copied.
    long height = rawHeight < 0 ? -rawHeight : rawHeight;
    if (infoSize < 40 || le16(data + 28) != 1 || le32(data + 30) != 0) {
        why = "not an uncompressed BMP of 1 bit per pixel";
        return false;
    }
    if (!pictureSize(width, height, why)) return false;
    // BMP rows are padded to four bytes: 33 dots take 8 bytes here but 5 in the bitmap.
    std::size_t stride = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
    std::size_t pixels = stride * static_cast<std::size_t>(height);
    std::size_t palette = 14 + static_cast<std::size_t>(infoSize);
    // The offset is tested before size - offset is formed, so that difference cannot wrap.
    if (palette > size - 8 || offset > size || pixels > size - offset || fileSize > size) {
        why = "BMP of " + std::to_string(fileSize) + " bytes, only " + std::to_string(size) +
              " remain";
        return false;
    }
    // The palette is stored blue, green, red: lightness weights red first.
    std::uint8_t c0[3] = {data[palette + 2], data[palette + 1], data[palette]};
    std::uint8_t c1[3] = {data[palette + 6], data[palette + 5], data[palette + 4]};
    // Each colour is judged on its own against mid-grey, so both may count as black or both as
    // white.
    const bool blackOf[2] = {lightness(c0) < 128, lightness(c1) < 128};
    std::size_t rowBytes = (static_cast<std::size_t>(width) + 7) / 8;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.bits.assign(rowBytes * static_cast<std::size_t>(height), 0);
    for (long y = 0; y < height; ++y) {
        // With a positive height the last stored row is the top one: of 3 rows, y = 0 reads row 2.
        long stored = rawHeight < 0 ? y : height - 1 - y;
        const std::uint8_t* src = data + offset + static_cast<std::size_t>(stored) * stride;
        std::uint8_t* row = out.bits.data() + static_cast<std::size_t>(y) * rowBytes;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            std::uint8_t b = src[i];
            // Equal colours give a solid byte whatever the pixels; otherwise the byte is copied,
            // or inverted when colour 0 is the black one.
            row[i] = blackOf[1] ? (blackOf[0] ? 0xFF : b) : (blackOf[0] ? ~b : 0);
        }
        if (width % 8) row[rowBytes - 1] &= static_cast<std::uint8_t>(0xFF00 >> (width % 8));
    }
    std::size_t end = offset + pixels;
    // The larger of the two ends counts, so trailing bytes the file size covers are consumed and a
    // size set too small cannot cut into the pixels.
    used = fileSize >= end ? fileSize : end;
    return true;
}

}  // namespace support
}  // namespace preview
}  // namespace ORLN
