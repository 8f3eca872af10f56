// Any bytes as a VEXE and as a VEXT command stream: the interpreters must stay
// inside the bytes they are given and keep the model inside its limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "preview/Interpreter.h"

namespace {

using namespace ORLN::preview;

bool within(int value, int limit) {
    return value >= -limit && value <= limit;
}

void check(const Document& d) {
    if (d.labels.size() > kMaxLabels || d.firstUnknown.size() > kMaxUnknownText) std::abort();
    if ((d.error == StreamError::None) != d.errorText.empty()) std::abort();
    for (const Label& label : d.labels) {
        if (label.width < 0 || label.width > kMaxLabelDots || label.height < 0 ||
            label.height > kMaxLabelDots || label.copies < 1 ||
            label.elements.size() > kMaxElementsPerLabel)
            std::abort();
        for (const Element& element : label.elements) {
            if (auto* g = std::get_if<GraphicElement>(&element)) {
                if (g->width < 0 || g->width > kMaxLabelDots || g->height < 0 ||
                    g->height > kMaxLabelDots ||
                    g->bits.size() != size_t((g->width + 7) / 8) * size_t(g->height))
                    std::abort();
            }
            if (auto* t = std::get_if<TextElement>(&element)) {
                if (t->cellWidth < 1 || t->cellWidth > kMaxLabelDots || t->cellHeight < 1 ||
                    t->cellHeight > kMaxLabelDots || !within(t->x, kMaxCoordinate) ||
                    !within(t->y, kMaxCoordinate))
                    std::abort();
            }
            if (auto* b = std::get_if<BarcodeElement>(&element)) {
                if (!within(b->x, kMaxCoordinate) || !within(b->y, kMaxCoordinate)) std::abort();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so a read past the stream is caught by the sanitizers.
    std::vector<uint8_t> copy(data, data + size);
    for (InterpretFn interpret : {interpretVEXE, interpretVEXT}) {
        for (int dpi : {203, 600}) {
            Document document;
            InterpretOptions options;
            options.dpi = dpi;
            interpret(copy.data(), copy.size(), options, document);
            check(document);
        }
    }
    return 0;
}
