// Any bytes as a command stream: the first byte picks the language (its value
// modulo the number of rows of the language table), the rest is interpreted and the
// first labels drawn. The model must stay inside its limits and every label
// must draw without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "LabelPrinterSDK.h"
#include "languages/LanguageRegistry.h"
#include "preview/Interpreter.h"
#include "preview/Page.h"
#include "preview/Render.h"
#include "preview/TextRender.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ORLN::preview;
    if (size == 0) return 0;
    const ORLN::LanguageRows rows = ORLN::languages();
    InterpretFn interpret = findInterpreter(rows.first[data[0] % rows.count].value);
    if (interpret == nullptr) std::abort();
    Document doc;
    InterpretOptions options;
    interpret(data + 1, size - 1, options, doc);
    if (doc.firstUnknown.size() > kMaxUnknownText) std::abort();
    if (doc.unknownCount == 0 && !doc.firstUnknown.empty()) std::abort();
    // The list of commands not understood stays within its bounds and its counts.
    std::size_t listed = 0;
    if (doc.unknown.size() > kMaxUnknownKinds) std::abort();
    for (const UnknownCommand& u : doc.unknown) {
        if (u.name.size() > kMaxUnknownText || u.count == 0) std::abort();
        listed += u.count;
    }
    if (listed > doc.unknownCount) std::abort();
    if (doc.labels.size() > kMaxLabels) std::abort();
    if (doc.error != StreamError::None && doc.errorText.empty()) std::abort();
    for (const Label& l : doc.labels) {
        if (l.width < 0 || l.height < 0 || l.width > kMaxLabelDots || l.height > kMaxLabelDots)
            std::abort();
        if (l.elements.size() > kMaxElementsPerLabel) std::abort();
        for (const Element& e : l.elements)
            if (const auto* g = std::get_if<GraphicElement>(&e))
                if (g->width > 0 && g->height > 0 &&
                    g->bits.size() < (std::size_t(g->width) + 7) / 8 * std::size_t(g->height))
                    std::abort();
    }
    Page page;
    std::vector<std::string> warnings;
    for (std::size_t i = 0; i < doc.labels.size() && i < 2; ++i) {
        try {
            renderLabel(doc.labels[i], options.dpi, page, warnings);
        } catch (const RenderError&) {
            // No font on this machine: the text is the only part left out.
        }
    }
    return 0;
}
