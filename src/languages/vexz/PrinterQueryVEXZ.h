// Status, settings and stored-file queries of a VEXZ printer.
#pragma once

#include "printer/PrinterQueryForwarding.h"

namespace ORLN {

class PrinterQueryVEXZ : public PrinterQueryForwarding {
  public:
    // The three texts are cut at their first line end; the print speed is
    // given in whole inches per second.
    PrinterQueryVEXZ(Printer* printer, PrinterLanguage language);

    // Stored format names without their ".VXZ" extension.
    CommandErrorCode getFormatFileName(tagFileName* names, unsigned* count,
                                       unsigned* bytes) override;
    // `name` without its extension; ".VXZ" is added here.
    CommandErrorCode getFormatFileContent(char* name, char* buffer, unsigned* length,
                                          unsigned* total) override;
};

}  // namespace ORLN
