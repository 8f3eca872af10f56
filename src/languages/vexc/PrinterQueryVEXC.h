// Status, settings and stored-file queries of a VEXC printer. Format
// contents and the printed-label counters are refused with code 11.
#pragma once

#include "printer/PrinterQueryForwarding.h"

namespace ORLN {

class PrinterQueryVEXC : public PrinterQueryForwarding {
  public:
    // The three texts are cut at their first line end; the print speed is
    // given in whole inches per second.
    PrinterQueryVEXC(Printer* printer, PrinterLanguage language);
};

}  // namespace ORLN
