#include "printer/PrinterQuery.h"

#include "printer/Printer.h"

namespace ORLN {

PrinterQuery::PrinterQuery(Printer* printer, PrinterLanguage) : printer_(printer) {}

PrinterQuery::~PrinterQuery() {}

CommandMethord* PrinterQuery::getCommandMethord() const {
    return printer_->getCommandMethord();
}

}  // namespace ORLN
