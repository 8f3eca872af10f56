// The one list of the library's printer languages. Each row names a language
// by the suffix of its public value (LANGUAGE_<NAME>), and from it the parts
// its folders define: the assembler `assemble<NAME>` (languages/<name>/) and
// the preview interpreter `preview::interpret<NAME>` (preview/<name>/).
// Adding a language is its folders and one row here, in the order of the
// public values. The printers' registry (languages/LanguageRegistry.cpp) and
// the preview (preview/Interpreters.cpp) each build their column from these
// rows, so neither needs the other.
#pragma once

// clang-format off
#define LPSDK_FOR_EACH_LANGUAGE(ROW) \
    ROW(VEXZ)                        \
    ROW(VEXE)                        \
    ROW(VEXC)                        \
    ROW(VEXT)                        \
    ROW(VEXA)                        \
    /* end of the rows */
// clang-format on
