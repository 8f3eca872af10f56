// Every slot of PrinterControl forwarded to the generator operation of the
// same name, with its result, but SelfCheck: no language offers a self check
// through the facade, so it is refused with code 11. A language's control
// facade derives from this class and replaces print (to check its counts) and
// whatever it refuses.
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
    // Code 11; the generator is not asked.
    CommandErrorCode SelfCheck() override;
    CommandErrorCode StopPrint() override;
    CommandErrorCode ContinuePrint() override;
    CommandErrorCode CancelAll() override;
};

}  // namespace ORLN
