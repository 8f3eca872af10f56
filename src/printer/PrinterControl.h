// Facade base; the language subclasses forward to the command generator.
#pragma once

#include "languages/CommandTypes.h"

namespace ORLN {

class Printer;
class CommandMethord;

class PrinterControl {
  public:
    PrinterControl(Printer* printer, PrinterLanguage language);
    PrinterControl(const PrinterControl&) = delete;
    PrinterControl& operator=(const PrinterControl&) = delete;
    virtual ~PrinterControl();

    Printer* getPrinter() const { return printer_; }
    CommandMethord* getCommandMethord() const;

  protected:
    Printer* printer_;
};

}  // namespace ORLN
