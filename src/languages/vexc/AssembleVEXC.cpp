#include "languages/Assemble.h"
#include "languages/vexc/CommandMethordVEXC.h"
#include "languages/vexc/LabelEditVEXC.h"
#include "languages/vexc/PrinterConfigureVEXC.h"
#include "languages/vexc/PrinterControlVEXC.h"
#include "languages/vexc/PrinterQueryVEXC.h"
#include "printer/LabelFormat.h"

namespace ORLN {

// Formats are stored under the name unchanged; an empty name is sent.
using LabelFormatVEXC = StoringLabelFormat<LabelFormat::EmptyName::Allowed, kFormatNameUnchanged>;

void assembleVEXC(Printer* printer, PrinterLanguage language) {
    assemble<CommandMethordVEXC, PrinterQueryVEXC, LabelEditVEXC, PrinterControlVEXC,
             LabelFormatVEXC, PrinterConfigureVEXC>(printer, language);
}

}  // namespace ORLN
