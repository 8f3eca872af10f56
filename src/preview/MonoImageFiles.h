// The 1-bit image files (PCX, BMP) that streams store in the printer and
// recall onto labels, decoded into the label model's pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "preview/LabelModel.h"

namespace ORLN {
namespace preview {
namespace support {

// The picture of a run-length encoded PCX file of 1 bit per pixel and one
// plane at `data` (at most `size` bytes), and in `used` the bytes the file
// takes (its header and its encoded rows). False with `why` otherwise.
bool decodePcx(const std::uint8_t* data, std::size_t size, GraphicElement& out, std::size_t& used,
               std::string& why);
// The same for an uncompressed BMP of 1 bit per pixel; a pixel is black when
// its palette colour is dark. `used` is the file size its header gives.
bool decodeMonoBmp(const std::uint8_t* data, std::size_t size, GraphicElement& out,
                   std::size_t& used, std::string& why);

}  // namespace support
}  // namespace preview
}  // namespace ORLN
