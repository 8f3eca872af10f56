// Settings of a VEXE printer. The values go to the generator unchanged (it
// refuses what its tables lack); the language has no tear or label offset
// and no print counter.
#pragma once

#include "printer/PrinterConfigureForwarding.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

class PrinterConfigureVEXE : public PrinterConfigureForwarding {
  public:
    using PrinterConfigureForwarding::PrinterConfigureForwarding;

    // Nothing to bind on this language.
    CommandErrorCode bindPrinter(char*) override { return COMMAND_SUCCESS; }
    // The four below: code 11.
    CommandErrorCode setTearOffset(int) override { throw ExceptionSDK(REQUEST_NOT_SUPPORTED); }
    CommandErrorCode setLabelOffset(int, int) override {
        throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
    }
    CommandErrorCode StartingCounter(bool) override { throw ExceptionSDK(REQUEST_NOT_SUPPORTED); }
    CommandErrorCode StopCounting() override { throw ExceptionSDK(REQUEST_NOT_SUPPORTED); }
};

}  // namespace ORLN
