// How caller data enters a VEXZ command without ending it.
//
// Field data written after "^FH_" reads '_' as the start of a two-digit
// hexadecimal escape, and a '^' or '~' anywhere starts a new command. Every
// one of these three bytes is sent as its escape, so the printer prints
// exactly the caller's bytes. Names (stored files, fonts, drives) have no
// escape: a name holding a byte that would end it is refused with code 2.
#pragma once

#include <cstddef>
#include <string>

namespace ORLN {

// The field data of `length` bytes with '_', '^' and '~' written as "_5F",
// "_5E" and "_7E".
std::string vexzEscapeFieldData(const unsigned char* data, size_t length);
// The same, for a text up to its NUL (null gives "").
std::string vexzEscapeFieldData(const char* text);

// Throws ExceptionSDK 2 after an error line naming `operation` and `argument`
// when `value` holds a byte that would end a name inside a command: '^' or
// '~' (a new command), ',' (the next parameter) or a control byte. Null and
// empty names pass (the callers check those against their own rules).
void vexzRefuseUnsafeName(const char* operation, const char* argument, const char* value);

// Throws ExceptionSDK 2 when `value` holds '^' or '~': the text of a field
// sent without the escape prefix.
void vexzRefuseUnescapedData(const char* operation, const char* argument, const char* value,
                             size_t length);

}  // namespace ORLN
