// Which languages exist, and how each one's Printer parts are built.
#pragma once

#include "languages/CommandTypes.h"

namespace ORLN {

class Printer;

// Builds a language's generator and facades into `printer` (languages/Assemble.h).
using LanguageAssembler = void (*)(Printer* printer, PrinterLanguage language);

// The assembler of `language`, or null when the library has no such language.
LanguageAssembler findLanguageAssembler(PrinterLanguage language);

}  // namespace ORLN
