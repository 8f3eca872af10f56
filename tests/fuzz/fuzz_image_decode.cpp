// Any bytes through the image decoders and every binarisation method: a
// failure must be ExceptionSDK 8, never a crash, an overrun or a leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "imaging/ImageDecode.h"
#include "util/ExceptionSDK.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so that any read past the input is caught.
    std::vector<uint8_t> copy(data, data + size);
    const int method = size > 0 ? 2 + data[size - 1] % 4 : 2;
    std::vector<uint8_t> packed;
    int width = 0, height = 0;
    try {
        ORLN::imageDecode(copy.data(), copy.size(), method, 128, packed, width, height);
        const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
        if (width < 1 || height < 1 || packed.size() < rowBytes * static_cast<size_t>(height))
            std::abort();
    } catch (const ORLN::ExceptionSDK& e) {
        if (e.GetErrorCode() != ORLN::MEMORY_OPERATE_ERROR) std::abort();
    }
    return 0;
}
