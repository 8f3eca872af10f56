// The PPD of a CUPS queue whose printer speaks one of the SDK's languages:
// common label sizes, the resolution, the SDK's binarisation method and
// threshold, darkness, speed and media type, and the rastertolpsdk filter.
#pragma once

#include <string>
#include <vector>

namespace lpsdk_tool {

struct LabelSize {
    std::string name;  // the PPD keyword: w<points>h<points>
    std::string text;  // what a person reads: 4x6in, 100x150mm
    double widthPt = 0, heightPt = 0;
};

// The common label sizes a PPD offers when none is asked for.
std::vector<LabelSize> commonLabelSizes();

// Reads "WxHmm" or "WxHin" (W and H decimal numbers of 1 to 1000 mm or 40 in).
// false with a sentence in *why when the text is not such a size.
bool parseLabelSize(const std::string& text, LabelSize* out, std::string* why);

// The PPD text for a queue of languageName at dpi with the sizes (the first
// is the default).
std::string makePpd(const std::string& languageName, int dpi, const std::vector<LabelSize>& sizes);

}  // namespace lpsdk_tool
