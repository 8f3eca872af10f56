// Printing and printer control on a VEXC printer. Cutting, calibration, the
// self-check page and the self check are refused with code 11.
#pragma once

#include "printer/PrinterControlForwarding.h"

namespace ORLN {

class PrinterControlVEXC : public PrinterControlForwarding {
  public:
    using PrinterControlForwarding::PrinterControlForwarding;

    static constexpr unsigned kMaxLabelCount = 999;

    // labelCount 1..999 (code 2 otherwise); copies are not used.
    CommandErrorCode print(unsigned labelCount, unsigned copies) override;
    CommandErrorCode cut() override;
    CommandErrorCode calibrate() override;
    CommandErrorCode printSelfCheckingPage() override;
};

}  // namespace ORLN
