/*
 * Passes format text and stored-format prints to the base class, adding the extension and the
 * empty-name rule.
 */
#include "languages/vexz/LabelFormatVEXZ.h"

namespace ORLN {

void LabelFormatVEXZ::downloadFormat(char* formatText) {
    writeFormatText(formatText);
}

void LabelFormatVEXZ::printStoredFormat(char* name, tagFormatKeyValue* fields, unsigned count) {
    sendStoredFormat(name, fields, count, EmptyName::Refused, ".VXZ");
}

}  // namespace ORLN
