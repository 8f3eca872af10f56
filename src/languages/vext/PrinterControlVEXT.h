// Printing and printer control on a VEXT printer.
#pragma once

#include "printer/PrinterControlForwarding.h"

namespace ORLN {

class PrinterControlVEXT : public PrinterControlForwarding {
  public:
    using PrinterControlForwarding::PrinterControlForwarding;

    // A label count the generator refuses (0) is code 2; nothing is written.
    CommandErrorCode print(unsigned labelCount, unsigned copies) override;
};

}  // namespace ORLN
