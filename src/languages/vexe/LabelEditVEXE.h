// Label composition on a VEXE printer: the base rules, except that rectangles
// and lines go to the printer unchecked (the generator bounds the rectangle's
// thickness) and that ellipses and pure images are not in the language.
#pragma once

#include "printer/LabelEdit.h"

namespace ORLN {

class LabelEditVEXE : public LabelEdit {
  public:
    using LabelEdit::LabelEdit;

    CommandErrorCode printRectangle(unsigned x, unsigned y, unsigned width, unsigned height,
                                    unsigned thickness) override;
    // Code 11.
    CommandErrorCode printEllipse(unsigned x, unsigned y, unsigned width, unsigned height,
                                  unsigned thickness) override;
    CommandErrorCode printLine(unsigned startX, unsigned startY, unsigned endX, unsigned endY,
                               unsigned thickness) override;
    // An image placed without conversion: code 11.
    virtual CommandErrorCode printImagePure(unsigned x, unsigned y, char* imageName);
};

}  // namespace ORLN
