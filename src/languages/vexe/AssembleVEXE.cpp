#include "languages/Assemble.h"
#include "languages/vexe/CommandMethordVEXE.h"
#include "languages/vexe/LabelEditVEXE.h"
#include "languages/vexe/LabelFormatVEXE.h"
#include "languages/vexe/PrinterConfigureVEXE.h"
#include "languages/vexe/PrinterQueryVEXE.h"

namespace ORLN {

void assembleVEXE(Printer* printer, PrinterLanguage language) {
    assemble<CommandMethordVEXE, PrinterQueryVEXE, LabelEditVEXE, LabelFormatVEXE,
             PrinterConfigureVEXE>(printer, language);
}

}  // namespace ORLN
