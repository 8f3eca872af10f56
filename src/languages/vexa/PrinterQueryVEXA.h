// Queries of a VEXA printer: status (with retries, each with a shortened
// wait for its reply), stored image and font names, free memory, model name, firmware
// version, serial number and SDK version. Settings cannot be read back in
// this language: every settings question is code 11.
#pragma once

#include "printer/PrinterQueryForwarding.h"

namespace ORLN {

class PrinterQueryVEXA : public PrinterQueryForwarding {
  public:
    using PrinterQueryForwarding::PrinterQueryForwarding;

    // Calls to the generator before the status query gives up.
    static constexpr int kStatusAttempts = 4;

    // Asks up to kStatusAttempts times, each exchange waiting at most an
    // eighth of the read time-out (at least 1 ms) for its reply; the last
    // failure's code is thrown.
    void getPrinterStatus(PrinterStatus* status) override;
    // Names cut at their first line end.
    CommandErrorCode getImageFileName(tagFileName* names, unsigned* count,
                                      unsigned* bytes) override;
    CommandErrorCode getFontFileName(tagFileName* names, unsigned* count, unsigned* bytes) override;
    // The printer's INI entry when it answers one; otherwise the model-name
    // request (code 11 on network ports, which have no such request).
    char* getPrinterName(char* buffer) override;
    char* getFirmwareVersion(char* buffer) override;
    char* getSerialNumber(char* buffer) override;

    // Code 11.
    CommandErrorCode getFormatFileName(tagFileName* names, unsigned* count,
                                       unsigned* bytes) override;
    CommandErrorCode getFormatFileContent(char* name, char* buffer, unsigned* length,
                                          unsigned* total) override;
    void getPrinterSetting(tagPrinterSetting* setting) override;
    LPSDK_QUERY_SETTINGS(, override)

  protected:
    void requestStatus(PrinterStatus* status) override;
};

}  // namespace ORLN
