#include "languages/Assemble.h"
#include "languages/vexc/CommandMethordVEXC.h"
#include "languages/vexc/LabelEditVEXC.h"
#include "languages/vexc/LabelFormatVEXC.h"
#include "languages/vexc/PrinterConfigureVEXC.h"
#include "languages/vexc/PrinterControlVEXC.h"
#include "languages/vexc/PrinterQueryVEXC.h"

namespace ORLN {

void assembleVEXC(Printer* printer, PrinterLanguage language) {
    assemble<CommandMethordVEXC, PrinterQueryVEXC, LabelEditVEXC, PrinterControlVEXC,
             LabelFormatVEXC, PrinterConfigureVEXC>(printer, language);
}

}  // namespace ORLN
