// Printing and printer control on a VEXZ printer.
#pragma once

#include "printer/PrinterControlForwarding.h"

namespace ORLN {

class PrinterControlVEXZ : public PrinterControlForwarding {
  public:
    using PrinterControlForwarding::PrinterControlForwarding;

    static constexpr unsigned kMaxLabelCount = 999;
    static constexpr unsigned kMaxCopies = 99999999;

    // labelCount 1..999, copies at most 99999999 (code 2 otherwise).
    CommandErrorCode print(unsigned labelCount, unsigned copies) override;
};

}  // namespace ORLN
