#include "languages/vexz/PrinterQueryVEXZ.h"

#include "printer/CommandMethord.h"

namespace ORLN {

CommandErrorCode PrinterQueryVEXZ::getFormatFileName(tagFileName* names, unsigned* count,
                                                     unsigned* bytes) {
    return queryFileNames(&CommandMethord::getFormatFileName, names, count, bytes,
                          TextCut::AtFirstDot,
                          "PrinterQueryVEXZ: getFormatFileName-----bytes is NULL.");
}

CommandErrorCode PrinterQueryVEXZ::getFormatFileContent(char* name, char* buffer, unsigned* length,
                                                        unsigned* total) {
    return queryFormatContent(name, ".VXZ", buffer, length, total);
}

char* PrinterQueryVEXZ::getPrinterName(char* buffer) {
    return queryText(buffer, kNameTextSize, &CommandMethord::getPrinterName, TextCut::AtLineEnd,
                     "PrinterQueryVEXZ: getPrinterName-----printer_name is NULL.");
}

char* PrinterQueryVEXZ::getFirmwareVersion(char* buffer) {
    return queryText(buffer, kVersionTextSize, &CommandMethord::getFirmwareVersion,
                     TextCut::AtLineEnd,
                     "PrinterQueryVEXZ: getFirmwareVersion-----firmware_version is NULL.");
}

char* PrinterQueryVEXZ::getSerialNumber(char* buffer) {
    return queryText(buffer, kVersionTextSize, &CommandMethord::getSerialNumber, TextCut::AtLineEnd,
                     "PrinterQueryVEXZ: getSerialNumber-----serial_number is NULL.");
}

int PrinterQueryVEXZ::getPrintSpeed() {
    // The generator reports inches per second x 10.
    return PrinterQueryForwarding::getPrintSpeed() / 10;
}

}  // namespace ORLN
