// Which languages exist, and what each one brings to the printer side: its
// public value, its name and how its Printer parts are built. Every list of
// languages in the library reads the rows of util/LanguageTable.h: this
// registry for the printers, preview/Interpreters.cpp for the interpreters.
#pragma once

#include <cstddef>

#include "printer/CommandTypes.h"

namespace ORLN {

class Printer;

// Builds a language's generator and facades into `printer` (languages/Assemble.h).
using LanguageAssembler = void (*)(Printer* printer, PrinterLanguage language);

struct LanguageInfo {
    PrinterLanguage value;
    const char* name;  // as the public value spells it, without LANGUAGE_
    LanguageAssembler assemble;
};

// The rows, in the order of their values.
struct LanguageRows {
    const LanguageInfo* first;
    std::size_t count;
    const LanguageInfo* begin() const { return first; }
    const LanguageInfo* end() const { return first + count; }
};
LanguageRows languages();

// The row of `value`, or null when the library has no such language.
const LanguageInfo* findLanguage(int value);

// The assembler of `language`, or null when the library has no such language.
LanguageAssembler findLanguageAssembler(PrinterLanguage language);

// A caller's language number: itself when the table has it, else 0 (which the
// printer factory refuses) with an error line naming `operation`.
PrinterLanguage languageArgument(int value, const char* operation);

// "<value> <name>, ..." of every row, for the messages that list the languages.
const char* languageList();

}  // namespace ORLN
