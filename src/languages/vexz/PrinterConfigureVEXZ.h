// Settings of a VEXZ printer: the ranges the language accepts and the
// defaults that replace a value outside them.
#pragma once

#include "printer/PrinterConfigureForwarding.h"

namespace ORLN {

class PrinterConfigureVEXZ : public PrinterConfigureForwarding {
  public:
    using PrinterConfigureForwarding::PrinterConfigureForwarding;

    // 2..14 inches per second; code 2 otherwise.
    CommandErrorCode setPrintSpeed(unsigned speed) override;
    // Above 30 sends 30.
    CommandErrorCode setDensity(unsigned density) override;
    // Outside -120..120 sends 0.
    CommandErrorCode setTearOffset(int offset) override;
    // Horizontal outside -9999..9999 and vertical outside -240..240 become 0.
    CommandErrorCode setLabelOffset(int horizontal, int vertical) override;
    // Nothing to bind on this language.
    CommandErrorCode bindPrinter(char* text) override;
};

}  // namespace ORLN
