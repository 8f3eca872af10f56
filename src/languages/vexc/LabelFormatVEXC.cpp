/*
 * Passes format text and stored-format requests to the base class helpers, letting an empty name
 * through.
 */
#include "languages/vexc/LabelFormatVEXC.h"

namespace ORLN {

void LabelFormatVEXC::downloadFormat(char* formatText) {
    writeFormatText(formatText);
}

void LabelFormatVEXC::printStoredFormat(char* name, tagFormatKeyValue* fields, unsigned count) {
    sendStoredFormat(name, fields, count, EmptyName::Allowed, "");
}

}  // namespace ORLN
