// Facade base; the language subclasses forward to the command generator.
#pragma once

#include "languages/CommandTypes.h"

namespace ORLN {

class Printer;
class CommandMethord;

class LabelFormat {
  public:
    LabelFormat(Printer* printer, PrinterLanguage language);
    LabelFormat(const LabelFormat&) = delete;
    LabelFormat& operator=(const LabelFormat&) = delete;
    virtual ~LabelFormat();

    Printer* getPrinter() const { return printer_; }
    CommandMethord* getCommandMethord() const;

  protected:
    Printer* printer_;
};

}  // namespace ORLN
