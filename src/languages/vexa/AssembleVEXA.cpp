/*
 * Names the five VEXA classes, generator, query, label editing, control and configuration, from
 * which the shared assemble template builds the printer's parts.
 */
#include "languages/Assemble.h"
#include "languages/vexa/CommandMethordVEXA.h"
#include "languages/vexa/LabelEditVEXA.h"
#include "languages/vexa/PrinterConfigureVEXA.h"
#include "languages/vexa/PrinterControlVEXA.h"
#include "languages/vexa/PrinterQueryVEXA.h"

namespace ORLN {

void assembleVEXA(Printer* printer, PrinterLanguage language) {
    assemble<CommandMethordVEXA, PrinterQueryVEXA, LabelEditVEXA, PrinterControlVEXA,
             PrinterConfigureVEXA>(printer, language);
}

}  // namespace ORLN
