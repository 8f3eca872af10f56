/*
 * Turns label offset and both counter settings into a thrown REQUEST_NOT_SUPPORTED, so their
 * callers get an exception rather than a result code.
 */
#include "languages/vext/PrinterConfigureVEXT.h"

#include "util/ExceptionSDK.h"

namespace ORLN {

CommandErrorCode PrinterConfigureVEXT::setLabelOffset(int, int) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

CommandErrorCode PrinterConfigureVEXT::StartingCounter(bool) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

CommandErrorCode PrinterConfigureVEXT::StopCounting() {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

}  // namespace ORLN
