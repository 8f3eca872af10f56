// Stored label formats: a VEXT printer stores none through this SDK.
#pragma once

#include "printer/LabelFormat.h"

namespace ORLN {

class LabelFormatVEXT : public LabelFormat {
  public:
    using LabelFormat::LabelFormat;

    // Both code 11.
    void downloadFormat(char* formatText) override;
    void printStoredFormat(char* name, tagFormatKeyValue* fields, unsigned count) override;
};

}  // namespace ORLN
