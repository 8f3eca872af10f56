#include "printer/ImageAndFont.h"

#include "printer/Printer.h"

namespace ORLN {

ImageAndFont::ImageAndFont(Printer* printer, PrinterLanguage) : printer_(printer) {}

ImageAndFont::~ImageAndFont() {}

CommandMethord* ImageAndFont::getCommandMethord() const {
    return printer_->getCommandMethord();
}

}  // namespace ORLN
