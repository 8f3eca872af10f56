#include "printer/PrinterConfigure.h"

#include "printer/Printer.h"

namespace ORLN {

PrinterConfigure::PrinterConfigure(Printer* printer, PrinterLanguage) : printer_(printer) {}

PrinterConfigure::~PrinterConfigure() {}

CommandMethord* PrinterConfigure::getCommandMethord() const {
    return printer_->getCommandMethord();
}

}  // namespace ORLN
