/*
 * Lets the base label class select the code page first and then passes a COMMAND_NOT_SUPPORTED
 * result to the refusal macro together with the rejected number.
 */
#include "languages/vext/LabelEditVEXT.h"

#include "printer/FacadeSupport.h"

namespace ORLN {

CommandErrorCode LabelEditVEXT::selectPrinterCodepage(int codepage) {
    CommandErrorCode result = LabelEdit::selectPrinterCodepage(codepage);
    LPSDK_REFUSE_IF(result == COMMAND_NOT_SUPPORTED,
                    "LabelEditVEXT::selectPrinterCodepage codepage not available", codepage);
    return result;
}

}  // namespace ORLN
