/*
 * Keeps caller text from being read as printer commands, in two ways: field data is rewritten with
 * escapes, and text that is sent as it stands is checked byte by byte. The checks leave through
 * refuse(), which logs the offending byte before it throws, so a normal return means that no such
 * byte was found.
 */
#include "languages/vexz/VexzFieldData.h"

#include <cstring>

#include "log/Log.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

std::string vexzEscapeFieldData(const unsigned char* data, size_t length) {
    std::string out;
    if (data == nullptr) return out;
    out.reserve(length + 8);
    // Runs between the bytes to escape are copied whole.
    const char* text = reinterpret_cast<const char*>(data);
    // Start of the bytes not yet copied. For "a^b" the loop appends "a" and "_5E" at i = 1 and
    // sets run to 2; the append after the loop adds "b".
    size_t run = 0;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        const char* code = c == '^' ? "_5E" : c == '_' ? "_5F" : c == '~' ? "_7E" : nullptr;
        if (code == nullptr) continue;
        out.append(text + run, i - run);
        out.append(code, 3);
        run = i + 1;
    }
    out.append(text + run, length - run);
    return out;
}

std::string vexzEscapeFieldData(const char* text) {
    if (text == nullptr) return std::string();
    return vexzEscapeFieldData(reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

namespace {

[[noreturn]] void refuse(const char* operation, const char* argument, unsigned char byte) {
    LOGE(operation, argument, "holds a byte that would end it:", static_cast<int>(byte));
    throw ExceptionSDK(INVALID_PARAMETER);
}

}  // namespace

void vexzRefuseUnsafeName(const char* operation, const char* argument, const char* value) {
    if (value == nullptr) return;
    for (const char* p = value; *p; ++p) {
        // Unsigned, because a negative char from 0x80 up would pass as less than 0x20 and UTF-8
        // names would be refused.
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '^' || c == '~' || c == ',' || c < 0x20 || c == 0x7F)
            refuse(operation, argument, c);
    }
}

void vexzRefuseUnescapedData(const char* operation, const char* argument, const char* value,
                             size_t length) {
    if (value == nullptr) return;
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(value[i]);
        if (c == '^' || c == '~') refuse(operation, argument, c);
    }
}

}  // namespace ORLN
