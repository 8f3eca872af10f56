// The single-byte code pages a stream may select for its printer-font text,
// and their text turned into UTF-8 for the renderer.
#pragma once

#include <cstdint>
#include <string>

namespace ORLN {
namespace preview {

// Raw: the stream selected none, or UTF-8; the bytes stay as they are.
enum class CodePage { Raw, Cp850, Cp1250, Cp1251, Cp1252, Cp1253, Cp1254, Cp1255 };

// The text in UTF-8; a byte the code page leaves undefined becomes U+FFFD.
std::string toUtf8(CodePage page, const std::string& bytes);

}  // namespace preview
}  // namespace ORLN
