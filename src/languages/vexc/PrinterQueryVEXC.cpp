/*
 * Adapts the shared query code to VEXC purely by setting inherited fields in the constructor; no
 * query method is overridden.
 */
#include "languages/vexc/PrinterQueryVEXC.h"

#include "printer/CommandMethord.h"

namespace ORLN {

PrinterQueryVEXC::PrinterQueryVEXC(Printer* printer, PrinterLanguage language)
    : PrinterQueryForwarding(printer, language) {
    infoTextCut_ = TextCut::AtLineEnd;
    // The order matters: printer name, firmware version, serial number.
    textRefusals_ = {"PrinterQueryVEXC: getPrinterName-----printer_name is NULL.",
                     "PrinterQueryVEXC: getFirmwareVersion-----buf is NULL.",
                     "PrinterQueryVEXC: getSerialNumber-----buf is NULL."};
    speedDivisor_ = 10;
    formatContentAndCounters_ = false;
}

}  // namespace ORLN
