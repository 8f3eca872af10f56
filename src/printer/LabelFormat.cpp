#include "printer/LabelFormat.h"

#include "printer/Printer.h"

namespace ORLN {

LabelFormat::LabelFormat(Printer* printer, PrinterLanguage) : printer_(printer) {}

LabelFormat::~LabelFormat() {}

CommandMethord* LabelFormat::getCommandMethord() const {
    return printer_->getCommandMethord();
}

}  // namespace ORLN
