// Label composition on a VEXT printer: the common label rules apply
// unchanged; the generator writes the language's lines.
#pragma once

#include "printer/LabelEdit.h"

namespace ORLN {

class LabelEditVEXT : public LabelEdit {
  public:
    using LabelEdit::LabelEdit;
};

}  // namespace ORLN
