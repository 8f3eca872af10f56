#include "languages/LanguageRegistry.h"

namespace ORLN {

// One row per language: its value and its assembler, defined in the
// language's folder (languages/<name>/Assemble<NAME>.cpp). Adding a language
// is its folder and one row here.
// clang-format off
#define LPSDK_FOR_EACH_LANGUAGE(ROW)       \
    ROW(LANGUAGE_VEXZ, assembleVEXZ)       \
    ROW(LANGUAGE_VEXE, assembleVEXE)       \
    ROW(LANGUAGE_VEXA, assembleVEXA)       \
    ROW(LANGUAGE_VEXT, assembleVEXT)       \
    ROW(LANGUAGE_VEXC, assembleVEXC)       \
    /* end of the rows */
// clang-format on

#define LPSDK_DECLARE_ASSEMBLER(value, assembler) void assembler(Printer*, PrinterLanguage);
LPSDK_FOR_EACH_LANGUAGE(LPSDK_DECLARE_ASSEMBLER)
#undef LPSDK_DECLARE_ASSEMBLER

namespace {

struct LanguageRow {
    PrinterLanguage language;
    LanguageAssembler assemble;
};

#define LPSDK_LANGUAGE_ROW(value, assembler) {value, &assembler},
const LanguageRow kLanguages[] = {LPSDK_FOR_EACH_LANGUAGE(LPSDK_LANGUAGE_ROW)};
#undef LPSDK_LANGUAGE_ROW

}  // namespace

LanguageAssembler findLanguageAssembler(PrinterLanguage language) {
    for (const LanguageRow& row : kLanguages)
        if (row.language == language) return row.assemble;
    return nullptr;
}

}  // namespace ORLN
