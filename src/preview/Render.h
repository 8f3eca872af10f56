// Draws one label of the model on a 1-bit page and writes pages as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "preview/LabelModel.h"
#include "preview/Page.h"

namespace ORLN {
namespace preview {

// A label that never gave its size is drawn on a 4 x 6 inch page at the dpi
// (812 x 1218 dots at 203 dpi); a side above kMaxLabelDots is cut to it.
int pageWidth(const Label& label, int dpi);
int pageHeight(const Label& label, int dpi);

// Draws every element in order on a white page of the label's size. A symbol
// zint refuses is left out and its reason appended to warnings. Throws
// RenderError when the preview font cannot be loaded.
void renderLabel(const Label& label, int dpi, Page& page, std::vector<std::string>& warnings);

// 1-bit grey PNG of the page (black dots black). writePng returns false with
// why when the file cannot be written; encodePng appends the file's bytes.
bool writePng(const Page& page, const std::string& path, std::string& why);
bool encodePng(const Page& page, std::vector<std::uint8_t>& out, std::string& why);

}  // namespace preview
}  // namespace ORLN
