/*
 * Holds the Printer pointer for the control facade and looks the generator up through it on each
 * call.
 */
#include "printer/PrinterControl.h"

#include "printer/Printer.h"

namespace ORLN {

PrinterControl::PrinterControl(Printer* printer, PrinterLanguage) : printer_(printer) {}

PrinterControl::~PrinterControl() {}

CommandMethord* PrinterControl::getCommandMethord() const {
    return printer_->getCommandMethord();
}

}  // namespace ORLN
