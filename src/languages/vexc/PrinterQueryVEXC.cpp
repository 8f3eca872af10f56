#include "languages/vexc/PrinterQueryVEXC.h"

#include "printer/CommandMethord.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

CommandErrorCode PrinterQueryVEXC::getFormatFileContent(char*, char*, unsigned*, unsigned*) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

int PrinterQueryVEXC::getPrintPcsNum(bool) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

CommandErrorCode PrinterQueryVEXC::readCount(int*, int*, Data_Status*) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

char* PrinterQueryVEXC::getPrinterName(char* buffer) {
    return queryText(buffer, kNameTextSize, &CommandMethord::getPrinterName, TextCut::AtLineEnd,
                     "PrinterQueryVEXC: getPrinterName-----printer_name is NULL.");
}

char* PrinterQueryVEXC::getFirmwareVersion(char* buffer) {
    return queryText(buffer, kVersionTextSize, &CommandMethord::getFirmwareVersion,
                     TextCut::AtLineEnd, "PrinterQueryVEXC: getFirmwareVersion-----buf is NULL.");
}

char* PrinterQueryVEXC::getSerialNumber(char* buffer) {
    return queryText(buffer, kVersionTextSize, &CommandMethord::getSerialNumber, TextCut::AtLineEnd,
                     "PrinterQueryVEXC: getSerialNumber-----buf is NULL.");
}

int PrinterQueryVEXC::getPrintSpeed() {
    // The generator reports tenths of an inch per second.
    return PrinterQueryForwarding::getPrintSpeed() / 10;
}

}  // namespace ORLN
