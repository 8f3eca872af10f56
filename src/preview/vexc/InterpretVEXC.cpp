#include "preview/Interpreter.h"

namespace ORLN {
namespace preview {

// Not written yet: every command counts as unknown.
void interpretVEXC(const std::uint8_t* data, std::size_t size, const InterpretOptions&, Document& out) {
    if (size == 0) return;
    out.unknownCount++;
    if (out.firstUnknown.empty()) {
        for (std::size_t i = 0; i < size && out.firstUnknown.size() < kMaxUnknownText; ++i) {
            if (data[i] == '\r' || data[i] == '\n') break;
            out.firstUnknown.push_back(data[i] >= 0x20 && data[i] < 0x7F ? char(data[i]) : '.');
        }
    }
}

}  // namespace preview
}  // namespace ORLN
