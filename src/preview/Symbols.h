// Symbols drawn from zint's encoding at the module sizes the element gives.
#pragma once

#include <string>

#include "preview/LabelModel.h"
#include "preview/Page.h"

namespace ORLN {
namespace preview {

// Draws the symbol. Returns false, with why, when zint refuses the content
// (nothing is drawn then). boxOrigin: as for text (see Frame).
bool drawSymbol(Page& page, const BarcodeElement& symbol, int dpi, bool boxOrigin,
                std::string& why);

}  // namespace preview
}  // namespace ORLN
