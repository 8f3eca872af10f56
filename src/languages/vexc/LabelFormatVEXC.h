// Stored label formats on a VEXC printer; the format name is sent unchanged.
#pragma once

#include "printer/LabelFormat.h"

namespace ORLN {

class LabelFormatVEXC : public LabelFormat {
  public:
    using LabelFormat::LabelFormat;

    // Null or empty: code 6. The text goes to the connection's text write.
    void downloadFormat(char* formatText) override;
    // Code 2 for a count of 0 or an empty value; a value or name holding a
    // line end is refused by the generator with code 2.
    void printStoredFormat(char* name, tagFormatKeyValue* fields, unsigned count) override;
};

}  // namespace ORLN
