/*
 * Narrows the shared printer control to what VEXC offers: print checks the label count and then
 * forwards, while the other overrides throw at once.
 */
#include "languages/vexc/PrinterControlVEXC.h"

#include "printer/FacadeSupport.h"

namespace ORLN {

CommandErrorCode PrinterControlVEXC::print(unsigned labelCount, unsigned copies) {
    // 0 and 1000 are refused before anything is forwarded.
    LPSDK_REFUSE_IF(labelCount < 1 || labelCount > kMaxLabelCount,
                    "PrinterControlVEXC::print label_num invalid");
    return PrinterControlForwarding::print(labelCount, copies);
}

CommandErrorCode PrinterControlVEXC::cut() {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

CommandErrorCode PrinterControlVEXC::calibrate() {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

CommandErrorCode PrinterControlVEXC::printSelfCheckingPage() {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

}  // namespace ORLN
