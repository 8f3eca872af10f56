/*
 * Refuses both stored-format operations with REQUEST_NOT_SUPPORTED before looking at the
 * arguments, so nothing is sent.
 */
#include "languages/vexa/LabelFormatVEXA.h"

#include "util/ExceptionSDK.h"

namespace ORLN {

void LabelFormatVEXA::downloadFormat(char*) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

void LabelFormatVEXA::printStoredFormat(char*, tagFormatKeyValue*, unsigned) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

}  // namespace ORLN
