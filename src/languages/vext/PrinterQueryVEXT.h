// Status, settings and stored-file queries of a VEXT printer.
#pragma once

#include "printer/PrinterQueryForwarding.h"

namespace ORLN {

class PrinterQueryVEXT : public PrinterQueryForwarding {
  public:
    // The three texts are cut at their first line end; the print speed is
    // given in whole inches per second.
    PrinterQueryVEXT(Printer* printer, PrinterLanguage language);

    // The status record is what the generator fills: no ready rule and no
    // change log, so the last reported status is never updated.
    void checkIsReadyToPrint(PrinterStatus* status) override;
    void setPrinterStatus(PrinterStatus* status) override;
    // Does nothing.
    void getPrinterStatusEX(PrinterStatus* status) override;
    // Code 11: no stored formats (nor their contents), no counters.
    CommandErrorCode getFormatFileName(tagFileName* names, unsigned* count,
                                       unsigned* bytes) override;
};

}  // namespace ORLN
