// Settings of a VEXT printer: values go to the generator unchanged (it refuses
// those the language has no command for); label offset and the counter are
// not in the language.
#pragma once

#include "printer/PrinterConfigureForwarding.h"

namespace ORLN {

class PrinterConfigureVEXT : public PrinterConfigureForwarding {
  public:
    using PrinterConfigureForwarding::PrinterConfigureForwarding;

    // The three: code 11.
    CommandErrorCode setLabelOffset(int horizontal, int vertical) override;
    CommandErrorCode StartingCounter(bool start) override;
    CommandErrorCode StopCounting() override;
};

}  // namespace ORLN
