// Every abstract slot of PrinterConfigure forwarded one to one to the
// generator operation of the same name (setPrintPara drops its third
// argument; deleteFile refuses a null, empty or over-long name with code 2 and
// hands the generator its own copy). A language's configure facade derives
// from this class and replaces the operations its range checks, defaults or
// refusals (code 11) change, calling the forwarding here for the rest, e.g.
//
//   CommandErrorCode setDensity(unsigned d) override {
//       if (d > 30) { LOGW(...); d = 30; }
//       return PrinterConfigureForwarding::setDensity(d);
//   }
#pragma once

#include "printer/PrinterConfigure.h"

namespace ORLN {

class PrinterConfigureForwarding : public PrinterConfigure {
  public:
    using PrinterConfigure::PrinterConfigure;

    CommandErrorCode restoreDefaults() override;
    CommandErrorCode deleteFile(char* fileName) override;
    CommandErrorCode formatFlash() override;
    CommandErrorCode setClock(CLOCK clock) override;
    CommandErrorCode setPrintSpeed(unsigned speed) override;
    CommandErrorCode setDensity(unsigned density) override;
    CommandErrorCode setPaperMode(PaperMode mode) override;
    CommandErrorCode setTearOffset(int offset) override;
    CommandErrorCode setPrintPara(PrintMode mode, PrintMethod method, int unused) override;
    CommandErrorCode setLabelOffset(int horizontal, int vertical) override;
    CommandErrorCode setPrintDirection(PrintDirection direction) override;
    CommandErrorCode bindPrinter(char* text) override;
    CommandErrorCode StartingCounter(bool start) override;
    CommandErrorCode StopCounting() override;
};

}  // namespace ORLN
