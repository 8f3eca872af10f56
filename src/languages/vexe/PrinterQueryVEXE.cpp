/*
 * Checks the caller's status record before the command generator writes into it.
 */
#include "languages/vexe/PrinterQueryVEXE.h"

#include "languages/CommandMethord.h"
#include "log/Log.h"
#include "printer/FacadeSupport.h"

namespace ORLN {

void PrinterQueryVEXE::getPrinterStatus(PrinterStatus* status) {
    LPSDK_REFUSE_IF(status == nullptr,
                    "PrinterQueryVEXE::getPrinterStatus-----printer_status is NULL.");
    // The caller must fill in size beforehand. A record of another layout is refused here, because
    // the generator would write its fields at the wrong offsets.
    if (status->size != kStatusSize) {
        LOGE("PrinterQueryVEXE::getPrinterStatus-----SDK_VERSION_NOT_MATCH self_size ",
             status->size, " sizeof ", kStatusSize);
        throw ExceptionSDK(VERSION_MISMATCH);
    }
    getCommandMethord()->getPrinterStatus(status);
}

}  // namespace ORLN
