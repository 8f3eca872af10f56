// Printing and printer control on a VEXE printer: the counts go to the
// printer unchecked; the language has no self-check.
#pragma once

#include "printer/PrinterControlForwarding.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

class PrinterControlVEXE : public PrinterControlForwarding {
  public:
    using PrinterControlForwarding::PrinterControlForwarding;

    // Code 11.
    CommandErrorCode SelfCheck() override { throw ExceptionSDK(REQUEST_NOT_SUPPORTED); }
};

}  // namespace ORLN
