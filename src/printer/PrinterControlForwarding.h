// Every slot of PrinterControl forwarded to the generator operation of the
// same name, with its result. A language's control facade derives from this
// class and replaces print (to check its counts) and whatever it refuses.
#pragma once

#include "printer/PrinterControl.h"

namespace ORLN {

class PrinterControlForwarding : public PrinterControl {
  public:
    using PrinterControl::PrinterControl;

    CommandErrorCode print(unsigned labelCount, unsigned copies) override;
    CommandErrorCode feedLabel() override;
    CommandErrorCode cut() override;
    CommandErrorCode calibrate() override;
    CommandErrorCode reboot() override;
    CommandErrorCode printSelfCheckingPage() override;
    CommandErrorCode printConfiguration() override;
    CommandErrorCode SelfCheck() override;
    CommandErrorCode StopPrint() override;
    CommandErrorCode ContinuePrint() override;
    CommandErrorCode CancelAll() override;
};

}  // namespace ORLN
