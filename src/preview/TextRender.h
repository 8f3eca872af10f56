// Printer-font text drawn with outline fonts. A printer font is approximated
// by its cell: every character takes cellWidth x cellHeight dots, the
// outline glyph scaled so that the font's ascent plus descent fills the cell
// height and its advance the cell width. A proportional printer font is drawn
// with a proportional face at the cell's height, its widths scaled by
// cellWidth / cellHeight.
#pragma once

#include <stdexcept>
#include <string>

#include "preview/LabelModel.h"
#include "preview/Page.h"

namespace ORLN {
namespace preview {

// A failure of the renderer itself (the font cannot be read...), with the
// result code it maps to.
class RenderError : public std::runtime_error {
  public:
    RenderError(int code, const std::string& text) : std::runtime_error(text), code_(code) {}
    int code() const { return code_; }

  private:
    int code_;
};

// The font file: $LPSDK_PREVIEW_FONT when set, else the first of the Debian
// DejaVu fonts that exists.
std::string previewFontPath();
// The proportional face: $LPSDK_PREVIEW_FONT when set, else DejaVu Sans
// Condensed (fonts-dejavu-extra), else DejaVu Sans, else previewFontPath().
std::string proportionalFontPath();

// Draws the text: its lines laid out (wrapped and justified in a block) and
// each character drawn in its cell, or at its glyph's advance with a
// proportional face. boxOrigin: (x, y) is the top-left corner of the turned
// text box (see Frame); baselineOrigin in the text overrides it. Throws
// RenderError when the font cannot be loaded.
void drawText(Page& page, const TextElement& text, bool boxOrigin);

// The width of the text box in dots: one cell per character (plus the
// character spacing), the advances of a proportional face, or the block's
// width. Throws RenderError when a proportional face cannot be loaded.
long long textBoxWidth(const TextElement& text);

}  // namespace preview
}  // namespace ORLN
