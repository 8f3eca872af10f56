#include "languages/vexc/PrinterQueryVEXC.h"

#include "printer/CommandMethord.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

PrinterQueryVEXC::PrinterQueryVEXC(Printer* printer, PrinterLanguage language)
    : PrinterQueryForwarding(printer, language) {
    infoTextCut_ = TextCut::AtLineEnd;
    textRefusals_ = {"PrinterQueryVEXC: getPrinterName-----printer_name is NULL.",
                     "PrinterQueryVEXC: getFirmwareVersion-----buf is NULL.",
                     "PrinterQueryVEXC: getSerialNumber-----buf is NULL."};
    speedDivisor_ = 10;
}

CommandErrorCode PrinterQueryVEXC::getFormatFileContent(char*, char*, unsigned*, unsigned*) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

int PrinterQueryVEXC::getPrintPcsNum(bool) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

CommandErrorCode PrinterQueryVEXC::readCount(int*, int*, Data_Status*) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

}  // namespace ORLN
