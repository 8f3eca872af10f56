// One page of a print job as the filter holds it: gray pixels, one byte each
// (0 black .. 255 white), rows top to bottom. Plain functions over buffers:
// a raster line in, gray out; the box that holds ink; the 8-bit BMP the
// library's image path reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lpsdk_cups {

// How the bytes of one raster line hold a pixel.
enum class PixelKind {
    White,  // one channel, the highest value white (CUPS W, SW)
    Black,  // one channel, the highest value black (CUPS K)
    Rgb,    // three channels, chunked (CUPS RGB, sRGB)
};

struct LineFormat {
    unsigned width = 0;         // pixels
    unsigned bitsPerColor = 8;  // 1 or 8
    PixelKind kind = PixelKind::White;
    unsigned bytesPerLine = 0;
};

// Checks that a line of this format can be read: true, or false with a sentence.
bool lineFormatUsable(const LineFormat& format, std::string* why);
// Turns one raster line (format.bytesPerLine bytes) into format.width gray bytes.
void lineToGray(const LineFormat& format, const std::uint8_t* line, std::uint8_t* gray);

struct Box {
    unsigned x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width == 0 || height == 0; }
};

// The smallest box holding every pixel that is not pure white (255): the
// page's margins are trimmed without dropping a single dot of ink.
Box inkBox(const std::uint8_t* gray, unsigned width, unsigned height);

// An 8-bit gray BMP (palette 0 black .. 255 white) of the box of a page.
std::vector<std::uint8_t> grayBmp(const std::uint8_t* gray, unsigned width, const Box& box);

}  // namespace lpsdk_cups
