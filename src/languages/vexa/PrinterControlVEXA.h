// Printing and printer control on a VEXA printer.
#pragma once

#include "printer/PrinterControlForwarding.h"

namespace ORLN {

class PrinterControlVEXA : public PrinterControlForwarding {
  public:
    using PrinterControlForwarding::PrinterControlForwarding;

    static constexpr unsigned kMaxLabelCount = 999;

    // labelCount 1..999 (code 2 otherwise); copies is not used by the language.
    CommandErrorCode print(unsigned labelCount, unsigned copies) override;
};

}  // namespace ORLN
