/*
 * Checks and clears the caller's status record, then lets the command generator fill it in.
 */
#include "languages/vexe/PrinterQueryVEXE.h"

#include <cstring>

#include "log/Log.h"
#include "printer/CommandMethord.h"
#include "printer/FacadeSupport.h"

namespace ORLN {

void PrinterQueryVEXE::getPrinterStatus(PrinterStatus* status) {
    LPSDK_REFUSE_IF(status == nullptr,
                    "PrinterQueryVEXE::getPrinterStatus-----printer_status is NULL.");
    if (status->size != kStatusSize) {
        LOGE("PrinterQueryVEXE::getPrinterStatus-----SDK_VERSION_NOT_MATCH self_size ",
             status->size, " sizeof ", kStatusSize);
        throw ExceptionSDK(VERSION_MISMATCH);
    }
    // Every flag the reply does not name reads 0, whatever the record held.
    int32_t size = status->size;
    std::memset(status, 0, sizeof(*status));
    // The wipe covers the size field as well; without putting it back, a record used again would
    // fail the size check above.
    status->size = size;
    getCommandMethord()->getPrinterStatus(status);
}

}  // namespace ORLN
