/*
 * Expands the shared language table into assembler declarations and a constant array of rows, and
 * answers lookups by scanning that array. A value without a row gives null, or 0 from
 * languageArgument.
 */
#include "languages/LanguageRegistry.h"

#include <string>

#include "log/Log.h"
#include "util/LanguageTable.h"

namespace ORLN {

// Declares each assembler by its name pattern, so no language header is included here; a table
// entry whose assembler is not defined fails at link time.
#define LPSDK_DECLARE_ASSEMBLER(NAME) void assemble##NAME(Printer*, PrinterLanguage);
LPSDK_FOR_EACH_LANGUAGE(LPSDK_DECLARE_ASSEMBLER)
#undef LPSDK_DECLARE_ASSEMBLER

namespace {

#define LPSDK_LANGUAGE_ROW(NAME) {LANGUAGE_##NAME, #NAME, &assemble##NAME},
const LanguageInfo kLanguages[] = {LPSDK_FOR_EACH_LANGUAGE(LPSDK_LANGUAGE_ROW)};
#undef LPSDK_LANGUAGE_ROW

}  // namespace

LanguageRows languages() {
    return {kLanguages, sizeof kLanguages / sizeof kLanguages[0]};
}

const LanguageInfo* findLanguage(int value) {
    for (const LanguageInfo& row : kLanguages)
        if (row.value == value) return &row;
    return nullptr;
}

LanguageAssembler findLanguageAssembler(PrinterLanguage language) {
    const LanguageInfo* row = findLanguage(language);
    return row ? row->assemble : nullptr;
}

const char* languageList() {
    // Built on the first call and kept for the life of the program, so the returned pointer stays
    // valid.
    static const std::string list = [] {
        std::string text;
        for (const LanguageInfo& row : kLanguages)
            text += (text.empty() ? "" : ", ") + std::to_string(row.value) + " " + row.name;
        return text;
    }();
    return list.c_str();
}

PrinterLanguage languageArgument(int value, const char* operation) {
    if (findLanguage(value) != nullptr) return static_cast<PrinterLanguage>(value);
    LOGE(operation, "language", value, "is not one of its values");
    return static_cast<PrinterLanguage>(0);
}

}  // namespace ORLN
