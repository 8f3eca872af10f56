// Settings of a VEXC printer. Most settings can be read but not changed
// here: speed, density, paper mode, tear offset, print mode and method,
// direction and the counters are refused with code 11.
#pragma once

#include "printer/PrinterConfigureForwarding.h"

namespace ORLN {

class PrinterConfigureVEXC : public PrinterConfigureForwarding {
  public:
    using PrinterConfigureForwarding::PrinterConfigureForwarding;

    static constexpr unsigned kMaxHorizontalOffset = 9999;

    // A horizontal offset above 9999 (any negative one included) becomes 0;
    // it is used by the next label's header.
    CommandErrorCode setLabelOffset(int horizontal, int vertical) override;
    // Nothing to bind on this language.
    CommandErrorCode bindPrinter(char* text) override;
    CommandErrorCode setPrintSpeed(unsigned speed) override;
    CommandErrorCode setDensity(unsigned density) override;
    CommandErrorCode setPaperMode(PaperMode mode) override;
    CommandErrorCode setTearOffset(int offset) override;
    CommandErrorCode setPrintPara(PrintMode mode, PrintMethod method, int unused) override;
    CommandErrorCode setPrintMode(PrintMode mode, int tearPosition) override;
    CommandErrorCode setPrintDirection(PrintDirection direction) override;
    CommandErrorCode StartingCounter(bool start) override;
    CommandErrorCode StopCounting() override;
};

}  // namespace ORLN
