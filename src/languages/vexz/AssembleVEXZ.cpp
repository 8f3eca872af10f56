/*
 * Binds the VEXZ classes for commands, queries, label editing, control, formats, images and
 * configuration to one Printer in a single assemble call.
 */
#include "languages/Assemble.h"
#include "languages/vexz/CommandMethordVEXZ.h"
#include "languages/vexz/ImageAndFontVEXZ.h"
#include "languages/vexz/LabelEditVEXZ.h"
#include "languages/vexz/PrinterConfigureVEXZ.h"
#include "languages/vexz/PrinterControlVEXZ.h"
#include "languages/vexz/PrinterQueryVEXZ.h"
#include "printer/LabelFormat.h"

namespace ORLN {

// A named array, because a string literal cannot itself be a template argument.
constexpr char kStoredExtension[] = ".VXZ";
// Formats are stored under the name + ".VXZ"; an empty name is refused.
using LabelFormatVEXZ = StoringLabelFormat<LabelFormat::EmptyName::Refused, kStoredExtension>;

void assembleVEXZ(Printer* printer, PrinterLanguage language) {
    assemble<CommandMethordVEXZ, PrinterQueryVEXZ, LabelEditVEXZ, PrinterControlVEXZ,
             LabelFormatVEXZ, ImageAndFontVEXZ, PrinterConfigureVEXZ>(printer, language);
}

}  // namespace ORLN
