// Stored label formats on a VEXE printer, under their names unchanged.
#pragma once

#include "printer/LabelFormat.h"

namespace ORLN {

class LabelFormatVEXE : public LabelFormat {
  public:
    using LabelFormat::LabelFormat;

    // Null or empty: code 6. The text goes to the connection's text write.
    void downloadFormat(char* formatText) override { writeFormatText(formatText); }
    // Code 2 for a count of 0, a null or empty name, or an empty value.
    void printStoredFormat(char* name, tagFormatKeyValue* fields, unsigned count) override {
        sendStoredFormat(name, fields, count, EmptyName::Refused, "");
    }
};

}  // namespace ORLN
