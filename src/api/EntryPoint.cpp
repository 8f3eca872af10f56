#include "api/EntryPoint.h"

namespace ORLN {
namespace api {

int unexpectedException(const char* entryPoint) noexcept {
    try {
        try {
            throw;
        } catch (const std::exception& e) {
            LOGE(entryPoint, "unexpected exception", e.what());
        } catch (...) {
            LOGE(entryPoint, "unexpected exception");
        }
    } catch (...) {
        // Logging itself failed (out of memory): the code still goes back.
    }
    return LPSDK_ERR_UNEXPECTED;
}

}  // namespace api
}  // namespace ORLN
