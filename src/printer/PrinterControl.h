// Printing and printer control. Every slot is abstract;
// PrinterControlForwarding forwards each to the generator operation of the
// same name, and a language replaces only the ones it checks (print's counts)
// or refuses with code 11.
#pragma once

#include "printer/CommandTypes.h"

namespace ORLN {

class Printer;
class CommandMethord;

class PrinterControl {
  public:
    PrinterControl(Printer* printer, PrinterLanguage language);
    PrinterControl(const PrinterControl&) = delete;
    PrinterControl& operator=(const PrinterControl&) = delete;
    virtual ~PrinterControl();

    // Ends the label being composed: `labelCount` labels, each `copies` times.
    virtual CommandErrorCode print(unsigned labelCount, unsigned copies) = 0;
    virtual CommandErrorCode feedLabel() = 0;
    virtual CommandErrorCode cut() = 0;
    virtual CommandErrorCode calibrate() = 0;
    virtual CommandErrorCode reboot() = 0;
    virtual CommandErrorCode printSelfCheckingPage() = 0;
    virtual CommandErrorCode printConfiguration() = 0;
    virtual CommandErrorCode SelfCheck() = 0;
    virtual CommandErrorCode StopPrint() = 0;
    virtual CommandErrorCode ContinuePrint() = 0;
    virtual CommandErrorCode CancelAll() = 0;

    Printer* getPrinter() const { return printer_; }
    CommandMethord* getCommandMethord() const;

  protected:
    Printer* printer_;
};

}  // namespace ORLN
