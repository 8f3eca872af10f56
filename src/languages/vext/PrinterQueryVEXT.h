// Status, settings and stored-file queries of a VEXT printer.
#pragma once

#include "printer/PrinterQueryForwarding.h"

namespace ORLN {

class PrinterQueryVEXT : public PrinterQueryForwarding {
  public:
    using PrinterQueryForwarding::PrinterQueryForwarding;

    // The status record is what the generator fills: no ready rule and no
    // change log, so the last reported status is never updated.
    void checkIsReadyToPrint(PrinterStatus* status) override;
    void setPrinterStatus(PrinterStatus* status) override;
    // Does nothing.
    void getPrinterStatusEX(PrinterStatus* status) override;
    // Code 11: no stored formats, no counters.
    CommandErrorCode getFormatFileName(tagFileName* names, unsigned* count,
                                       unsigned* bytes) override;
    CommandErrorCode getFormatFileContent(char* name, char* buffer, unsigned* length,
                                          unsigned* total) override;
    int getPrintPcsNum(bool noRequest) override;
    CommandErrorCode readCount(int* first, int* second, Data_Status* status) override;
    // The three texts are cut at their first line end; buffers of 260 (name)
    // and 128 bytes.
    char* getPrinterName(char* buffer) override;
    char* getFirmwareVersion(char* buffer) override;
    char* getSerialNumber(char* buffer) override;
    // Whole inches per second.
    int getPrintSpeed() override;
};

}  // namespace ORLN
