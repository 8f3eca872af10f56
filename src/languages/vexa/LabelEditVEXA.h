// Label composition on a VEXA printer: coordinates up to 9999 (the four
// digits of a field record), stored images named without drive and
// extension, and code 11 for the elements the language lacks (ellipse, Data
// Matrix, code page, pure image).
#pragma once

#include "printer/LabelEdit.h"

namespace ORLN {

class LabelEditVEXA : public LabelEdit {
  public:
    using LabelEdit::LabelEdit;

    static constexpr unsigned kMaxField = 9999;
    static constexpr unsigned kMaxLineThickness = 999;

    // width and height 0..9999.
    CommandErrorCode setLabelSize(unsigned width, unsigned height) override;
    // printText: font name and text non-empty; textLength below 2^31.
    // printBarcode1D: content non-null and non-empty; height 0..999; bar widths 1..24.
    // printStoredImage: "A:" or "B:" and ".BMP" are taken off; 1 to 8 characters must remain.
    LPSDK_LABEL_FIELDS(, override)
    // printLine: a thickness above 999 becomes 1.
    LPSDK_LABEL_SHAPES(, override)
    // printBarcodePDF417: a contentLength of 0 takes the content up to its NUL.
    LPSDK_LABEL_SYMBOLS(, override)
    CommandErrorCode selectPrinterCodepage(int codepage) override;
    // fontName: one digit or three characters (code 2 otherwise);
    // verticalOffset -999..999.
    CommandErrorCode SetEnglishFontName(char* fontName, int verticalOffset) override;
    // Added after the base slots; code 11 (the language has no pure image).
    virtual CommandErrorCode printImagePure(unsigned x, unsigned y, char* image);
};

}  // namespace ORLN
