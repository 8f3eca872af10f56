// Label composition on a VEXC printer: coordinates up to 9999, printer fonts,
// one-dimensional barcodes, QR codes, boxes, lines, triangles and images. The
// generator collects the lines until the label is printed. PDF417, MaxiCode,
// Data Matrix, ellipses, stored images, code pages and clearing the print
// buffer are refused with code 11.
#pragma once

#include "printer/LabelEdit.h"

namespace ORLN {

class LabelEditVEXC : public LabelEdit {
  public:
    static constexpr unsigned kMaxPosition = 9999;

    LabelEditVEXC(Printer* printer, PrinterLanguage language);

    // text holds at least textLength bytes (1 or more); hsize is not used.
    CommandErrorCode printText(unsigned x, unsigned y, char* fontName, char* text,
                               unsigned textLength, ROTATED angle, unsigned hsize, unsigned vsize,
                               int reverse) override;
    // height up to 999, narrow bar width 1..10, content of 1 byte or more.
    CommandErrorCode printBarcode1D(unsigned x, unsigned y, BARCODETYPE type, ROTATED rotation,
                                    unsigned char* content, unsigned contentLength, unsigned height,
                                    unsigned hri, unsigned narrowBarWidth,
                                    unsigned wideBarWidth) override;
    CommandErrorCode printStoredImage(unsigned x, unsigned y, char* imageName) override;
    CommandErrorCode printRectangle(unsigned x, unsigned y, unsigned width, unsigned height,
                                    unsigned thickness) override;
    CommandErrorCode printEllipse(unsigned x, unsigned y, unsigned width, unsigned height,
                                  unsigned thickness) override;
    // Thickness above 7 draws with 1.
    CommandErrorCode printLine(unsigned startX, unsigned startY, unsigned endX, unsigned endY,
                               unsigned thickness) override;
    CommandErrorCode clearPrintBuffer() override;
    CommandErrorCode printBarcodePDF417(unsigned x, unsigned y, ROTATED rotation,
                                        unsigned char* content, unsigned contentLength,
                                        unsigned securityLevel, unsigned moduleWidth,
                                        unsigned moduleHeight, unsigned rows,
                                        unsigned columns) override;
    // A length of 0 takes the content up to its NUL; a negative one is code 2.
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

  protected:
    // Labels of 2..9999 by 1..9999 dots.
    const LabelSizeRule& labelSizeRule() const override;
};

}  // namespace ORLN
