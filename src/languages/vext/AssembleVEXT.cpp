/*
 * Binds the VEXT generator, query, label, control and configuration classes to a printer through
 * the shared assemble template, passing the language value along.
 */
#include "languages/Assemble.h"
#include "languages/vext/CommandMethordVEXT.h"
#include "languages/vext/LabelEditVEXT.h"
#include "languages/vext/PrinterConfigureVEXT.h"
#include "languages/vext/PrinterControlVEXT.h"
#include "languages/vext/PrinterQueryVEXT.h"

namespace ORLN {

void assembleVEXT(Printer* printer, PrinterLanguage language) {
    assemble<CommandMethordVEXT, PrinterQueryVEXT, LabelEditVEXT, PrinterControlVEXT,
             PrinterConfigureVEXT>(printer, language);
}

}  // namespace ORLN
