#include "languages/vexz/PrinterQueryVEXZ.h"

#include "printer/CommandMethord.h"

namespace ORLN {

PrinterQueryVEXZ::PrinterQueryVEXZ(Printer* printer, PrinterLanguage language)
    : PrinterQueryForwarding(printer, language) {
    infoTextCut_ = TextCut::AtLineEnd;
    textRefusals_ = {"PrinterQueryVEXZ: getPrinterName-----printer_name is NULL.",
                     "PrinterQueryVEXZ: getFirmwareVersion-----firmware_version is NULL.",
                     "PrinterQueryVEXZ: getSerialNumber-----serial_number is NULL."};
    speedDivisor_ = 10;
}

CommandErrorCode PrinterQueryVEXZ::getFormatFileName(tagFileName* names, unsigned* count,
                                                     unsigned* bytes) {
    // Cutting at the first dot turns "LABEL.VXZ" into "LABEL", the form getFormatFileContent
    // expects, as it adds the extension again.
    return queryFileNames(&CommandMethord::getFormatFileName, names, count, bytes,
                          TextCut::AtFirstDot,
                          "PrinterQueryVEXZ: getFormatFileName-----bytes is NULL.");
}

CommandErrorCode PrinterQueryVEXZ::getFormatFileContent(char* name, char* buffer, unsigned* length,
                                                        unsigned* total) {
    return queryFormatContent(name, ".VXZ", buffer, length, total);
}

}  // namespace ORLN
