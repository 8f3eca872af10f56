// Printer-font text drawn with one outline font. A printer font is
// approximated by its cell: every character takes cellWidth x cellHeight
// dots, the outline glyph scaled so that the font's ascent plus descent
// fills the cell height and its advance the cell width.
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

// Draws the text. boxOrigin: (x, y) is the top-left corner of the turned text
// box (see Frame). Throws RenderError when the font cannot be loaded.
void drawText(Page& page, const TextElement& text, bool boxOrigin);

// The width of the text box in dots: one cell per character.
long long textBoxWidth(const TextElement& text);

}  // namespace preview
}  // namespace ORLN
