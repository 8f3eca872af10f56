// Facade base; the language subclasses forward to the command generator.
#pragma once

#include "languages/CommandTypes.h"

namespace ORLN {

class Printer;
class CommandMethord;

class PrinterQuery {
  public:
    PrinterQuery(Printer* printer, PrinterLanguage language);
    PrinterQuery(const PrinterQuery&) = delete;
    PrinterQuery& operator=(const PrinterQuery&) = delete;
    virtual ~PrinterQuery();

    Printer* getPrinter() const { return printer_; }
    CommandMethord* getCommandMethord() const;

  protected:
    Printer* printer_;
};

}  // namespace ORLN
