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
    // font name and text non-empty; textLength below 2^31.
    CommandErrorCode printText(unsigned x, unsigned y, char* fontName, char* text,
                               unsigned textLength, ROTATED angle, unsigned hsize, unsigned vsize,
                               int reverse) override;
    // content non-null and non-empty; height 0..999; bar widths 1..24.
    CommandErrorCode printBarcode1D(unsigned x, unsigned y, BARCODETYPE type, ROTATED rotation,
                                    unsigned char* content, unsigned contentLength, unsigned height,
                                    unsigned hri, unsigned narrowBarWidth,
                                    unsigned wideBarWidth) override;
    // "A:" or "B:" and ".BMP" are taken off; 1 to 8 characters must remain.
    CommandErrorCode printStoredImage(unsigned x, unsigned y, char* imageName) override;
    CommandErrorCode printRectangle(unsigned x, unsigned y, unsigned width, unsigned height,
                                    unsigned thickness) override;
    CommandErrorCode printEllipse(unsigned x, unsigned y, unsigned width, unsigned height,
                                  unsigned thickness) override;
    // A thickness above 999 becomes 1.
    CommandErrorCode printLine(unsigned startX, unsigned startY, unsigned endX, unsigned endY,
                               unsigned thickness) override;
    // A contentLength of 0 takes the content up to its NUL.
    CommandErrorCode printBarcodePDF417(unsigned x, unsigned y, ROTATED rotation,
                                        unsigned char* content, unsigned contentLength,
                                        unsigned securityLevel, unsigned moduleWidth,
                                        unsigned moduleHeight, unsigned rows,
                                        unsigned columns) override;
    CommandErrorCode printBarcodeQR(unsigned x, unsigned y, ROTATED rotation,
                                    unsigned char* content, unsigned contentLength,
                                    unsigned char ecc, unsigned moduleSize,
                                    unsigned model) override;
    CommandErrorCode printBarcodeMaxiCode(unsigned x, unsigned y, unsigned char* content,
                                          unsigned contentLength, unsigned mode) override;
    CommandErrorCode printBarcodeDataMatrix(unsigned x, unsigned y, ROTATED rotation,
                                            unsigned char* content, unsigned contentLength,
                                            unsigned rows, unsigned columns,
                                            unsigned moduleSize) override;
    CommandErrorCode selectPrinterCodepage(int codepage) override;
    // fontName: one digit or three characters (code 2 otherwise);
    // verticalOffset -999..999.
    CommandErrorCode SetEnglishFontName(char* fontName, int verticalOffset) override;
    // Added after the base slots; code 11 (the language has no pure image).
    virtual CommandErrorCode printImagePure(unsigned x, unsigned y, char* image);
};

}  // namespace ORLN
