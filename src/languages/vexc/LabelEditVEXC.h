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

    // printText: text holds at least textLength bytes (1 or more); hsize is not used.
    // printBarcode1D: height up to 999, narrow bar width 1..10, content of 1 byte or more.
    LPSDK_LABEL_FIELDS(, override)
    // printLine: thickness above 7 draws with 1.
    LPSDK_LABEL_SHAPES(, override)
    CommandErrorCode clearPrintBuffer() override;
    // printBarcodeQR: a length of 0 takes the content up to its NUL; a negative one is code 2.
    LPSDK_LABEL_SYMBOLS(, override)
    CommandErrorCode selectPrinterCodepage(int codepage) override;

  protected:
    // Labels of 2..9999 by 1..9999 dots.
    const LabelSizeRule& labelSizeRule() const override;
};

}  // namespace ORLN
