/*
 * Turns a PCX picture of one bit per pixel, run-length coded or plain, into packed rows in which a
 * set bit is black. The header is checked first, and the width, the row length, the polarity and
 * the mask of the last byte are derived from it. Each file row is then expanded into a scratch
 * line, whose first rowBytes bytes are appended to the image. The image height is raised only
 * after a whole row, so data that ends early leaves no partial row behind.
 */
#include "imaging/PcxDecode.h"

namespace ORLN {

namespace {

constexpr size_t kHeaderSize = 128;

unsigned le16(const uint8_t* p) {
    return static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8);
}

unsigned brightness(const uint8_t* rgb) {
    return 30u * rgb[0] + 59u * rgb[1] + 11u * rgb[2];
}

}  // namespace

PcxStatus decodeMonochromePcx(const uint8_t* data, size_t size, int maxSide, PcxImage& image) {
    image = PcxImage();
    if (data == nullptr || size < kHeaderSize || data[0] != 0x0A || data[3] != 1 || data[65] != 1 ||
        data[2] > 1)
        return PcxStatus::NotMonochrome;
    unsigned xMin = le16(data + 4), yMin = le16(data + 6);
    unsigned xMax = le16(data + 8), yMax = le16(data + 10);
    unsigned bytesPerLine = le16(data + 66);
    if (xMax < xMin || yMax < yMin) return PcxStatus::NotMonochrome;
    unsigned width = xMax - xMin + 1, height = yMax - yMin + 1;
    if (width > static_cast<unsigned>(maxSide) || height > static_cast<unsigned>(maxSide))
        return PcxStatus::TooLarge;
    unsigned rowBytes = (width + 7) / 8;
    if (bytesPerLine < rowBytes) return PcxStatus::NotMonochrome;
    // Colour 1 is white in the usual palette (and in an empty one).
    bool setIsBlack = brightness(data + 19) < brightness(data + 16);
    bool runLength = data[2] == 1;
    // Keeps the pixel bits of the last byte: width 10 gives a shift of (8 - 2) % 8 = 6 and the
    // mask 0xC0, width 16 a shift of 0 and 0xFF.
    uint8_t lastMask = static_cast<uint8_t>(0xFF << ((8 - width % 8) % 8));

    image.width = static_cast<int>(width);
    const uint8_t* p = data + kHeaderSize;
    const uint8_t* end = data + size;
    std::vector<uint8_t> line(bytesPerLine);
    // Declared outside the row loop, so a run that crosses the end of a line goes on in the next
    // one.
    unsigned pending = 0;  // bytes of a run still to repeat
    uint8_t value = 0;
    for (unsigned row = 0; row < height; ++row) {
        for (unsigned i = 0; i < bytesPerLine; ++i) {
            if (pending == 0) {
                if (p == end) return PcxStatus::Truncated;
                value = *p++;
                pending = 1;
                if (runLength && (value & 0xC0) == 0xC0) {
                    if (p == end) return PcxStatus::Truncated;
                    pending = value & 0x3Fu;
                    value = *p++;
                    if (pending == 0) {  // an empty run: nothing to place
                        // Undoes the loop's increment so the same position is filled next; at i =
                        // 0 the unsigned value wraps and the increment brings it back to 0.
                        --i;
                        continue;
                    }
                }
            }
            line[i] = value;
            --pending;
        }
        for (unsigned i = 0; i < rowBytes; ++i) {
            uint8_t b = setIsBlack ? line[i] : static_cast<uint8_t>(~line[i]);
            if (i + 1 == rowBytes) b &= lastMask;
            image.bits.push_back(b);
        }
        image.height = static_cast<int>(row + 1);
    }
    return PcxStatus::Ok;
}

}  // namespace ORLN
