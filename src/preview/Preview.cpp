#include "preview/Preview.h"

#include "LabelPrinterSDK.h"

namespace ORLN {
namespace preview {

// Not written yet.
int renderStreamToPng(int, const std::uint8_t*, std::size_t, int, const std::string&,
                      PreviewResult& result) {
    result = PreviewResult();
    result.errorText = "the preview renderer is not built yet";
    return LPSDK_ERR_NOT_SUPPORTED;
}

}  // namespace preview
}  // namespace ORLN
