/*
 * Refuses a label count outside 1 to 999 before the base class prints; copies passes through as
 * given.
 */
#include "languages/vexa/PrinterControlVEXA.h"

#include "printer/FacadeSupport.h"

namespace ORLN {

CommandErrorCode PrinterControlVEXA::print(unsigned labelCount, unsigned copies) {
    LPSDK_REFUSE_IF(labelCount < 1 || labelCount > kMaxLabelCount,
                    "PrinterControlVEXA::print label_num invalid");
    return PrinterControlForwarding::print(labelCount, copies);
}

}  // namespace ORLN
