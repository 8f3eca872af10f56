// Facade base; the language subclasses forward to the command generator.
#pragma once

#include "languages/CommandTypes.h"

namespace ORLN {

class Printer;
class CommandMethord;

class ImageAndFont {
  public:
    ImageAndFont(Printer* printer, PrinterLanguage language);
    ImageAndFont(const ImageAndFont&) = delete;
    ImageAndFont& operator=(const ImageAndFont&) = delete;
    virtual ~ImageAndFont();

    Printer* getPrinter() const { return printer_; }
    CommandMethord* getCommandMethord() const;

  protected:
    Printer* printer_;
};

}  // namespace ORLN
