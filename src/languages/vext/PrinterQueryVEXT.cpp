#include "languages/vext/PrinterQueryVEXT.h"

#include "printer/CommandMethord.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

void PrinterQueryVEXT::checkIsReadyToPrint(PrinterStatus*) {}

void PrinterQueryVEXT::setPrinterStatus(PrinterStatus*) {}

void PrinterQueryVEXT::getPrinterStatusEX(PrinterStatus*) {}

CommandErrorCode PrinterQueryVEXT::getFormatFileName(tagFileName*, unsigned*, unsigned*) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

CommandErrorCode PrinterQueryVEXT::getFormatFileContent(char*, char*, unsigned*, unsigned*) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

int PrinterQueryVEXT::getPrintPcsNum(bool) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

CommandErrorCode PrinterQueryVEXT::readCount(int*, int*, Data_Status*) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

char* PrinterQueryVEXT::getPrinterName(char* buffer) {
    return queryText(buffer, kNameTextSize, &CommandMethord::getPrinterName, TextCut::AtLineEnd,
                     "PrinterQueryVEXT::getPrinterName printer_name is NULL.");
}

char* PrinterQueryVEXT::getFirmwareVersion(char* buffer) {
    return queryText(buffer, kVersionTextSize, &CommandMethord::getFirmwareVersion,
                     TextCut::AtLineEnd, "PrinterQueryVEXT::getFirmwareVersion buf is NULL.");
}

char* PrinterQueryVEXT::getSerialNumber(char* buffer) {
    return queryText(buffer, kVersionTextSize, &CommandMethord::getSerialNumber, TextCut::AtLineEnd,
                     "PrinterQueryVEXT::getSerialNumber buf is NULL.");
}

int PrinterQueryVEXT::getPrintSpeed() {
    // The generator reports inches per second x 10.
    return PrinterQueryForwarding::getPrintSpeed() / 10;
}

}  // namespace ORLN
