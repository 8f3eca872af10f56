// Integers from callers turned into the shared enumerations. A value that is
// none of an enumeration's enumerators becomes 0, which every enumeration can
// hold, so no enum object ever carries a value outside its range; what 0 means
// is each user's rule: rotation 0 prints unrotated (as any unknown angle
// did), barcode type 0 is refused as unsupported, a setting 0 is unknown to
// every generator, which then takes its default. A warning names the argument.
#pragma once

#include "languages/CommandTypes.h"

namespace ORLN {

ROTATED rotatedArgument(int value, const char* operation);
BARCODETYPE barcodeTypeArgument(int value, const char* operation);
PaperMode paperModeArgument(int value, const char* operation);
PrintMode printModeArgument(int value, const char* operation);
PrintMethod printMethodArgument(int value, const char* operation);
PrintDirection printDirectionArgument(int value, const char* operation);
// 0 for a value outside 2..6: the printer factory refuses it.
PrinterLanguage languageArgument(int value, const char* operation);

}  // namespace ORLN
