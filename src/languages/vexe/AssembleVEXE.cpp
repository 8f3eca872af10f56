#include "languages/Assemble.h"
#include "languages/vexe/CommandMethordVEXE.h"
#include "languages/vexe/LabelEditVEXE.h"
#include "languages/vexe/PrinterConfigureVEXE.h"
#include "languages/vexe/PrinterQueryVEXE.h"
#include "printer/LabelFormat.h"

namespace ORLN {

// Formats are stored under the name unchanged; an empty name is refused.
using LabelFormatVEXE = StoringLabelFormat<LabelFormat::EmptyName::Refused, kFormatNameUnchanged>;

void assembleVEXE(Printer* printer, PrinterLanguage language) {
    assemble<CommandMethordVEXE, PrinterQueryVEXE, LabelEditVEXE, LabelFormatVEXE,
             PrinterConfigureVEXE>(printer, language);
}

}  // namespace ORLN
