// Settings of a VEXA printer, written as system commands. Tear offset, label
// offset and the label counter are not in the language (code 11).
#pragma once

#include "printer/PrinterConfigureForwarding.h"

namespace ORLN {

class PrinterConfigureVEXA : public PrinterConfigureForwarding {
  public:
    using PrinterConfigureForwarding::PrinterConfigureForwarding;

    // 2..10 (code 2 otherwise).
    CommandErrorCode setPrintSpeed(unsigned speed) override;
    // Mode and method, then the tear position (0..999, code 2 otherwise).
    CommandErrorCode setPrintPara(PrintMode mode, PrintMethod method, int position) override;
    CommandErrorCode setTearOffset(int offset) override;
    CommandErrorCode setLabelOffset(int horizontal, int vertical) override;
    CommandErrorCode StartingCounter(bool start) override;
    CommandErrorCode StopCounting() override;
    // Nothing to bind on this language: 0, nothing sent.
    CommandErrorCode bindPrinter(char* text) override;
};

}  // namespace ORLN
