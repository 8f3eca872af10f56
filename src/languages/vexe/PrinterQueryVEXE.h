// Status, settings and stored-file queries of a VEXE printer. The texts and
// names from the printer are cut at their first line end.
#pragma once

#include "printer/PrinterQueryForwarding.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

class PrinterQueryVEXE : public PrinterQueryForwarding {
  public:
    PrinterQueryVEXE(Printer* printer, PrinterLanguage language)
        : PrinterQueryForwarding(printer, language) {
        infoTextCut_ = TextCut::AtLineEnd;
        fileNameCut_ = TextCut::AtLineEnd;
        speedDivisor_ = 10;  // whole inches per second
        formatContentAndCounters_ = false;
    }

    // The generator sets the fields of the status code on the caller's
    // record; nothing is zeroed, no ready rule or change log is applied.
    // Null: code 2; size not 56: code 15.
    void getPrinterStatus(PrinterStatus* status) override;
    void getPrinterStatusEX(PrinterStatus*) override {}
};

}  // namespace ORLN
