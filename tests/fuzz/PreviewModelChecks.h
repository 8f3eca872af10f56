// What every preview interpreter promises whatever bytes it reads: a model
// inside the limits of LabelModel.h, pictures whose bits fill their rows, and
// a first unknown command of printable bytes. A broken promise aborts.
#pragma once

#include <cstdlib>
#include <variant>

#include "preview/LabelModel.h"

namespace lpsdk_fuzz {

inline void checkDocument(const ORLN::preview::Document& doc) {
    using namespace ORLN::preview;
    if (doc.labels.size() > kMaxLabels || doc.firstUnknown.size() > kMaxUnknownText) std::abort();
    for (char c : doc.firstUnknown)
        if (c < 0x20 || c == 0x7F) std::abort();
    if ((doc.error == StreamError::None) != doc.errorText.empty()) std::abort();
    for (const Label& label : doc.labels) {
        if (label.width < 0 || label.width > kMaxLabelDots || label.height < 0 ||
            label.height > kMaxLabelDots || label.elements.size() > kMaxElementsPerLabel)
            std::abort();
        for (const Element& e : label.elements)
            if (const auto* g = std::get_if<GraphicElement>(&e))
                if (g->width < 0 || g->height < 0 ||
                    g->bits.size() != static_cast<std::size_t>((g->width + 7) / 8) *
                                          static_cast<std::size_t>(g->height))
                    std::abort();
    }
}

}  // namespace lpsdk_fuzz
