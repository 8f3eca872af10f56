// Status, settings and stored-file queries of a VEXZ printer.
#pragma once

#include "printer/PrinterQueryForwarding.h"

namespace ORLN {

class PrinterQueryVEXZ : public PrinterQueryForwarding {
  public:
    using PrinterQueryForwarding::PrinterQueryForwarding;

    // Stored format names without their ".VXZ" extension.
    CommandErrorCode getFormatFileName(tagFileName* names, unsigned* count,
                                       unsigned* bytes) override;
    // `name` without its extension; ".VXZ" is added here.
    CommandErrorCode getFormatFileContent(char* name, char* buffer, unsigned* length,
                                          unsigned* total) override;
    // The three texts are cut at their first line end.
    char* getPrinterName(char* buffer) override;
    char* getFirmwareVersion(char* buffer) override;
    char* getSerialNumber(char* buffer) override;
    // Whole inches per second.
    int getPrintSpeed() override;
};

}  // namespace ORLN
