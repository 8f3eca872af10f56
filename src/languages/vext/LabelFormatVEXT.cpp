/*
 * Refuses both stored-format operations by throwing REQUEST_NOT_SUPPORTED before an argument is
 * looked at, so neither sends a command.
 */
#include "languages/vext/LabelFormatVEXT.h"

#include "util/ExceptionSDK.h"

namespace ORLN {

void LabelFormatVEXT::downloadFormat(char*) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

void LabelFormatVEXT::printStoredFormat(char*, tagFormatKeyValue*, unsigned) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

}  // namespace ORLN
