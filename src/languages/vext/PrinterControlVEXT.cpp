/*
 * Forwards a print request to the shared implementation and turns its COMMAND_INVALID_VALUE result
 * into a refusal that reports both counts; other results go back unchanged.
 */
#include "languages/vext/PrinterControlVEXT.h"

#include "printer/FacadeSupport.h"

namespace ORLN {

CommandErrorCode PrinterControlVEXT::print(unsigned labelCount, unsigned copies) {
    CommandErrorCode result = PrinterControlForwarding::print(labelCount, copies);
    LPSDK_REFUSE_IF(result == COMMAND_INVALID_VALUE, "PrinterControlVEXT::print label_num ",
                    static_cast<int>(labelCount), " copy_num ", static_cast<int>(copies),
                    " invalid");
    return result;
}

}  // namespace ORLN
