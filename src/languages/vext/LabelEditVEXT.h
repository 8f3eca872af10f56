// Label composition on a VEXT printer: the common label rules apply
// unchanged; the generator writes the language's lines.
#pragma once

#include "printer/LabelEdit.h"

namespace ORLN {

class LabelEditVEXT : public LabelEdit {
  public:
    using LabelEdit::LabelEdit;

    // A code page the language has no command for is code 2 (nothing is
    // written), so a caller never takes it for a selected code page.
    CommandErrorCode selectPrinterCodepage(int codepage) override;
};

}  // namespace ORLN
