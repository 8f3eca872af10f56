// Stored label formats on a VEXZ printer; stored under the name + ".VXZ".
#pragma once

#include "printer/LabelFormat.h"

namespace ORLN {

class LabelFormatVEXZ : public LabelFormat {
  public:
    using LabelFormat::LabelFormat;

    // Null or empty: code 6. The text goes to the connection's text write.
    void downloadFormat(char* formatText) override;
    // Code 2 for a count of 0, a null or empty name, or an empty value.
    void printStoredFormat(char* name, tagFormatKeyValue* fields, unsigned count) override;
};

}  // namespace ORLN
