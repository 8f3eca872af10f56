// A VEXA printer keeps no stored label formats: both operations are code 11.
#pragma once

#include "printer/LabelFormat.h"

namespace ORLN {

class LabelFormatVEXA : public LabelFormat {
  public:
    using LabelFormat::LabelFormat;

    void downloadFormat(char* formatText) override;
    void printStoredFormat(char* name, tagFormatKeyValue* fields, unsigned count) override;
};

}  // namespace ORLN
