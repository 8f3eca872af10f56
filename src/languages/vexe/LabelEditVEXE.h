// Label composition on a VEXE printer: the base rules, except that rectangles
// and lines go to the printer unchecked (the generator bounds the rectangle's
// thickness) and that ellipses and pure images are not in the language.
#pragma once

#include "printer/LabelEdit.h"

namespace ORLN {

class LabelEditVEXE : public LabelEdit {
  public:
    using LabelEdit::LabelEdit;

    // printEllipse: code 11.
    LPSDK_LABEL_SHAPES(, override)
    // An image placed without conversion: code 11.
    virtual CommandErrorCode printImagePure(unsigned x, unsigned y, char* imageName);
};

}  // namespace ORLN
