/*
 * Hands the seven VEXZ classes to the shared assemble template as type arguments, along with the
 * caller's printer and language; template arguments are positional, so their order matters.
 */
#include "languages/Assemble.h"
#include "languages/vexz/CommandMethordVEXZ.h"
#include "languages/vexz/ImageAndFontVEXZ.h"
#include "languages/vexz/LabelEditVEXZ.h"
#include "languages/vexz/LabelFormatVEXZ.h"
#include "languages/vexz/PrinterConfigureVEXZ.h"
#include "languages/vexz/PrinterControlVEXZ.h"
#include "languages/vexz/PrinterQueryVEXZ.h"

namespace ORLN {

void assembleVEXZ(Printer* printer, PrinterLanguage language) {
    assemble<CommandMethordVEXZ, PrinterQueryVEXZ, LabelEditVEXZ, PrinterControlVEXZ,
             LabelFormatVEXZ, ImageAndFontVEXZ, PrinterConfigureVEXZ>(printer, language);
}

}  // namespace ORLN
