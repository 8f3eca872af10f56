// Stored label formats on a VEXC printer; the format name is sent unchanged.
#pragma once

#include "printer/LabelFormat.h"

namespace ORLN {

// downloadFormat: null or empty, code 6; the text goes to the connection's
// text write. printStoredFormat: code 2 for a count of 0 or an empty value; a
// value or name holding a line end is refused by the generator with code 2.
class LabelFormatVEXC : public StoringLabelFormat {
  public:
    LabelFormatVEXC(Printer* printer, PrinterLanguage language)
        : StoringLabelFormat(printer, language, EmptyName::Allowed, "") {}
};

}  // namespace ORLN
