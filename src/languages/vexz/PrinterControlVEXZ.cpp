#include "languages/vexz/PrinterControlVEXZ.h"

#include "printer/FacadeSupport.h"

namespace ORLN {

CommandErrorCode PrinterControlVEXZ::print(unsigned labelCount, unsigned copies) {
    LPSDK_REFUSE_IF(labelCount < 1 || labelCount > kMaxLabelCount,
                    "PrinterControlVEXZ::print label_num invalid");
    // Only the upper limit is tested, so 0 copies goes on to the base class.
    LPSDK_REFUSE_IF(copies > kMaxCopies, "PrinterControlVEXZ::print copy_num invalid");
    return PrinterControlForwarding::print(labelCount, copies);
}

}  // namespace ORLN
