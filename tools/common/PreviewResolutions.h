// The resolutions the library's preview draws at (LPSDK_PREVIEW_RESOLUTIONS),
// as the programs check, name and default them.
#pragma once

#include <iterator>
#include <string>
#include <utility>

#include "LabelPrinterSDK.h"

namespace lpsdk_tools {

inline constexpr int kPreviewResolutions[] = {LPSDK_PREVIEW_RESOLUTIONS};
// The programs draw at the lowest unless told otherwise.
inline constexpr int kDefaultResolution = kPreviewResolutions[0];

inline bool isPreviewResolution(long dpi) {
    for (int r : kPreviewResolutions)
        if (r == dpi) return true;
    return false;
}

// "203|300|600" with separator "|"; with separator ", " and last "or",
// "203, 300 or 600"; `first` follows the first (" (default)").
inline std::string previewResolutionNames(const char* separator, const char* last = nullptr,
                                          const char* first = "") {
    const std::size_t n = std::size(kPreviewResolutions);
    std::string text = std::to_string(kPreviewResolutions[0]) + first;
    for (std::size_t i = 1; i < n; ++i)
        text += (last != nullptr && i + 1 == n ? std::string(" ") + last + " " : separator) +
                std::to_string(kPreviewResolutions[i]);
    return text;
}

// A help text with "{dpi list}" written "203|300|600" and "{dpi help}"
// "203 (default), 300 or 600".
inline std::string withResolutions(std::string text) {
    const std::pair<const char*, std::string> marks[] = {
        {"{dpi list}", previewResolutionNames("|")},
        {"{dpi help}", previewResolutionNames(", ", "or", " (default)")}};
    for (const auto& [mark, names] : marks)
        for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
            text.replace(at, std::char_traits<char>::length(mark), names);
    return text;
}

}  // namespace lpsdk_tools
