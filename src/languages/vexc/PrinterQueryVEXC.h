// Status, settings and stored-file queries of a VEXC printer. Format
// contents and the printed-label counters are refused with code 11.
#pragma once

#include "printer/PrinterQueryForwarding.h"

namespace ORLN {

class PrinterQueryVEXC : public PrinterQueryForwarding {
  public:
    using PrinterQueryForwarding::PrinterQueryForwarding;

    CommandErrorCode getFormatFileContent(char* name, char* buffer, unsigned* length,
                                          unsigned* total) override;
    int getPrintPcsNum(bool noRequest) override;
    CommandErrorCode readCount(int* first, int* second, Data_Status* status) override;
    // The three texts are cut at their first line end.
    char* getPrinterName(char* buffer) override;
    char* getFirmwareVersion(char* buffer) override;
    char* getSerialNumber(char* buffer) override;
    // Whole inches per second (the half step dropped).
    int getPrintSpeed() override;
};

}  // namespace ORLN
