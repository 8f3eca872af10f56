// Facade base; the language subclasses forward to the command generator.
#pragma once

#include "languages/CommandTypes.h"

namespace ORLN {

class Printer;
class CommandMethord;

class PrinterConfigure {
  public:
    PrinterConfigure(Printer* printer, PrinterLanguage language);
    PrinterConfigure(const PrinterConfigure&) = delete;
    PrinterConfigure& operator=(const PrinterConfigure&) = delete;
    virtual ~PrinterConfigure();

    Printer* getPrinter() const { return printer_; }
    CommandMethord* getCommandMethord() const;

  protected:
    Printer* printer_;
};

}  // namespace ORLN
