/*
 * Adapts the shared query code to this language by setting inherited fields in the constructor and
 * overriding four methods: three leave the status record untouched, and the stored-format listing
 * throws.
 */
#include "languages/vext/PrinterQueryVEXT.h"

#include "printer/CommandMethord.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

PrinterQueryVEXT::PrinterQueryVEXT(Printer* printer, PrinterLanguage language)
    : PrinterQueryForwarding(printer, language) {
    // These fields belong to the base, so they can be set only after its constructor has run.
    infoTextCut_ = TextCut::AtLineEnd;
    textRefusals_ = {"PrinterQueryVEXT::getPrinterName printer_name is NULL.",
                     "PrinterQueryVEXT::getFirmwareVersion buf is NULL.",
                     "PrinterQueryVEXT::getSerialNumber buf is NULL."};
    speedDivisor_ = 10;
    formatContentAndCounters_ = false;
}

void PrinterQueryVEXT::checkIsReadyToPrint(PrinterStatus*) {}

void PrinterQueryVEXT::setPrinterStatus(PrinterStatus*) {}

void PrinterQueryVEXT::getPrinterStatusEX(PrinterStatus*) {}

CommandErrorCode PrinterQueryVEXT::getFormatFileName(tagFileName*, unsigned*, unsigned*) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

}  // namespace ORLN
