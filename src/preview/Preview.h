// The whole preview path: a command stream in one language is interpreted
// into the label model and every label drawn into a 1-bit PNG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ORLN {
namespace preview {

struct PreviewResult {
    int labels = 0;                // labels the stream prints
    int pages = 0;                 // PNG files written
    std::size_t unknownCount = 0;  // commands the interpreter did not understand
    std::string firstUnknown;      // the first of them, printable bytes
    std::string unknownList;       // each distinct one with its count (see unknownList)
    // Why the stream or a file failed, else the warnings: the commands not
    // understood ("not understood: ^XY (2), ^AB (1)") and the first symbol
    // not drawn; empty if none.
    std::string errorText;
    std::vector<std::string> files;  // the PNG files, in label order
};

// Renders every label of the stream: the first into pngPath, label k (k > 1)
// into the same name with "-k" before its extension. dpi is one of
// LPSDK_PREVIEW_RESOLUTIONS (LabelPrinterSDK.h).
// A byte-order mark (EF BB BF) at the start of the stream is skipped.
// Returns an SDK result code (0 success).
int renderStreamToPng(int language, const std::uint8_t* data, std::size_t size, int dpi,
                      const std::string& pngPath, PreviewResult& result);

}  // namespace preview
}  // namespace ORLN
