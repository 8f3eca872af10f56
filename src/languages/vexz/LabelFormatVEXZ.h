// Stored label formats on a VEXZ printer; stored under the name + ".VXZ".
#pragma once

#include "printer/LabelFormat.h"

namespace ORLN {

// downloadFormat: null or empty, code 6; the text goes to the connection's
// text write. printStoredFormat: code 2 for a count of 0, a null or empty
// name, or an empty value.
class LabelFormatVEXZ : public StoringLabelFormat {
  public:
    LabelFormatVEXZ(Printer* printer, PrinterLanguage language)
        : StoringLabelFormat(printer, language, EmptyName::Refused, ".VXZ") {}
};

}  // namespace ORLN
