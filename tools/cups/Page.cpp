/*
 * Turns raster lines into gray, finds the inked part of the page and wraps it as a BMP. The
 * functions share no state and do not check buffer sizes: a format must pass lineFormatUsable
 * before lineToGray reads lines by it, and grayBmp needs the same pixels and width that inkBox
 * measured. Gray 255 is the agreed value for no ink, so lineToGray must yield it exactly for
 * white.
 */
#include "Page.h"

#include <cstring>

namespace lpsdk_cups {

namespace {

void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    put16(out, at, v & 0xFFFF);
    put16(out, at + 2, v >> 16);
}

}  // namespace

bool lineFormatUsable(const LineFormat& f, std::string* why) {
    if (f.width == 0) {
        *why = "the page has no pixels";
        return false;
    }
    if (f.bitsPerColor != 1 && f.bitsPerColor != 8) {
        *why = "the raster has " + std::to_string(f.bitsPerColor) +
               " bits per color (this filter reads 1 and 8)";
        return false;
    }
    if (f.kind == PixelKind::Rgb && f.bitsPerColor != 8) {
        *why = "the raster is RGB with 1 bit per color (this filter reads 8)";
        return false;
    }
    // Worked out in 64 bits so that 3 * width cannot wrap. At 1 bit the bytes are rounded up: 812
    // pixels need 819 / 8 = 102.
    unsigned long long needed = f.kind == PixelKind::Rgb ? 3ull * f.width
                                : f.bitsPerColor == 1    ? (f.width + 7ull) / 8
                                                         : f.width;
    if (f.bytesPerLine < needed) {
        *why = "a raster line of " + std::to_string(f.bytesPerLine) + " bytes cannot hold " +
               std::to_string(f.width) + " pixels";
        return false;
    }
    return true;
}

void lineToGray(const LineFormat& f, const std::uint8_t* line, std::uint8_t* gray) {
    if (f.kind == PixelKind::Rgb) {
        for (unsigned x = 0; x < f.width; ++x) {
            const std::uint8_t* p = line + 3 * x;
            // The weights sum to 256, so the shift divides them out and 128 rounds. White gives
            // (65280 + 128) >> 8 = 255, which inkBox counts as blank.
            gray[x] = static_cast<std::uint8_t>((77u * p[0] + 150u * p[1] + 29u * p[2] + 128) >> 8);
        }
        return;
    }
    const bool whiteHigh = f.kind == PixelKind::White;
    if (f.bitsPerColor == 8) {
        if (whiteHigh) {
            std::memcpy(gray, line, f.width);
        } else {
            for (unsigned x = 0; x < f.width; ++x)
                gray[x] = static_cast<std::uint8_t>(255 - line[x]);
        }
        return;
    }
    for (unsigned x = 0; x < f.width; ++x) {
        // The leftmost pixel is the highest bit: x = 10 reads bit 5 of line[1].
        bool set = (line[x >> 3] >> (7 - (x & 7))) & 1;
        gray[x] = (set == whiteHigh) ? 255 : 0;
    }
}

Box inkBox(const std::uint8_t* gray, unsigned width, unsigned height) {
    unsigned left = width, right = 0, top = height, bottom = 0;
    for (unsigned y = 0; y < height; ++y) {
        const std::uint8_t* row = gray + static_cast<std::size_t>(y) * width;
        unsigned first = 0;
        while (first < width && row[first] == 255) ++first;
        if (first == width) continue;
        // Needs no lower bound: the row has ink at first, where the scan stops at the latest.
        unsigned last = width - 1;
        while (row[last] == 255) --last;
        if (first < left) left = first;
        if (last > right) right = last;
        if (y < top) top = y;
        bottom = y;
    }
    Box box;
    // top has kept its starting value, so no row had ink; the default Box is empty.
    if (top == height) return box;
    box.x = left;
    box.y = top;
    box.width = right - left + 1;
    box.height = bottom - top + 1;
    return box;
}

std::vector<std::uint8_t> grayBmp(const std::uint8_t* gray, unsigned width, const Box& box) {
    // Rows are padded to a multiple of four bytes: a width of 5 gives 8.
    const std::uint32_t rowBytes = (box.width + 3u) & ~3u;
    const std::uint32_t offset = 14 + 40 + 256 * 4;
    const std::uint32_t imageSize = rowBytes * box.height;
    std::vector<std::uint8_t> out(offset + static_cast<std::size_t>(imageSize), 0);
    out[0] = 'B';
    out[1] = 'M';
    put32(out, 2, offset + imageSize);
    put32(out, 10, offset);
    put32(out, 14, 40);
    put32(out, 18, box.width);
    put32(out, 22, box.height);  // positive: rows bottom to top
    put16(out, 26, 1);
    put16(out, 28, 8);
    put32(out, 34, imageSize);
    put32(out, 46, 256);
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint8_t* entry = &out[54 + 4 * i];
        entry[0] = entry[1] = entry[2] = static_cast<std::uint8_t>(i);
    }
    for (unsigned row = 0; row < box.height; ++row) {
        const std::uint8_t* from = gray + static_cast<std::size_t>(box.y + row) * width + box.x;
        // Rows are stored upside down: of three, row 0 goes to slot 2.
        std::uint8_t* to = &out[offset + static_cast<std::size_t>(box.height - 1 - row) * rowBytes];
        std::memcpy(to, from, box.width);
    }
    return out;
}

}  // namespace lpsdk_cups
