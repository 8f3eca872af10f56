#include "printer/LabelEdit.h"

#include "printer/Printer.h"

namespace ORLN {

LabelEdit::LabelEdit(Printer* printer, PrinterLanguage) : printer_(printer) {}

LabelEdit::~LabelEdit() {}

CommandMethord* LabelEdit::getCommandMethord() const {
    return printer_->getCommandMethord();
}

}  // namespace ORLN
