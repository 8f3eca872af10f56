// Integers from callers turned into the shared enumerations. A value that is
// none of an enumeration's enumerators is refused: an error line names the
// operation and the argument, and ExceptionSDK 2 is thrown before anything is
// written, so no enum object ever carries a value outside its range. Two
// exceptions keep their own rule: a barcode type outside the table becomes 0,
// which every label facade refuses as unsupported (11); the language has its
// own check beside the language table (languages/LanguageRegistry.h).
#pragma once

#include "printer/CommandTypes.h"

namespace ORLN {

ROTATED rotatedArgument(int value, const char* operation);
BARCODETYPE barcodeTypeArgument(int value, const char* operation);
// `zeroKept`: 0 passes through as 0, for records in which 0 means "leave this
// setting unchanged".
PaperMode paperModeArgument(int value, const char* operation, bool zeroKept = false);
PrintMode printModeArgument(int value, const char* operation, bool zeroKept = false);
PrintMethod printMethodArgument(int value, const char* operation, bool zeroKept = false);
PrintDirection printDirectionArgument(int value, const char* operation, bool zeroKept = false);

}  // namespace ORLN
