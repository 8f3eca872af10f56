// The printer languages as the programs (lpsdk, lpsdk-sim, the CUPS backend
// and filter) know them: one row per language, its command-line name, its
// value in the public interface and what the programs do differently for it.
// The programs include only the public header, so this is their one list;
// the simulator's answerers are found by the same names (lpsdk-sim
// Languages.cpp). Adding a language is one row here.
#pragma once

#include <cstddef>
#include <string>

#include "LabelPrinterSDK.h"

namespace lpsdk_tools {

// A printer font of the test label: its name and its size as the
// language's font call takes it.
struct LabelFont {
    const char* name;
    int width, height;
};

struct ToolLanguage {
    const char* name;  // "vexz": command lines, device URIs, PPDs
    int value;         // LANGUAGE_VEXZ ...
    // The two figures of lpsdk_GetRemainingMemory by what they are in the
    // language; second is null where the language reports one figure.
    const char* memoryFirst;
    const char* memorySecond;
    LabelFont title, body;  // the fonts of lpsdk's test label
    // The library asks the printer's media before each label and ends the
    // label by it: a trace with no printer behind it must carry the answer.
    bool asksMedia;
};

// clang-format off
inline constexpr ToolLanguage kToolLanguages[] = {
    {"vexz", LANGUAGE_VEXZ, "flash_free", "ram_free", {"0", 40, 50}, {"0", 20, 25}, false},
    {"vexe", LANGUAGE_VEXE, "memory_free", nullptr, {"4", 2, 2}, {"3", 1, 1}, false},
    {"vexc", LANGUAGE_VEXC, "flash_free", "ram_free", {"4", 0, 2}, {"4", 0, 1}, true},
    {"vext", LANGUAGE_VEXT, "flash_free", "dram_free", {"0", 40, 50}, {"0", 20, 25}, false},
    {"vexa", LANGUAGE_VEXA, "flash_free", "ram_free", {"2", 2, 2}, {"2", 1, 1}, false},
};
// clang-format on

// The row of a command-line name (exact spelling), or null.
inline const ToolLanguage* findToolLanguage(const std::string& name) {
    for (const ToolLanguage& l : kToolLanguages)
        if (name == l.name) return &l;
    return nullptr;
}

// The row of a language value, or null.
inline const ToolLanguage* findToolLanguage(int value) {
    for (const ToolLanguage& l : kToolLanguages)
        if (value == l.value) return &l;
    return nullptr;
}

// The names joined: "vexz|vexe|..." with separator "|", or with
// separator ", " and last "or", "vexz, vexe, ... or vexa".
inline std::string toolLanguageNames(const char* separator, const char* last = nullptr) {
    std::string text;
    const std::size_t n = sizeof kToolLanguages / sizeof kToolLanguages[0];
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0)
            text += (last != nullptr && i + 1 == n) ? std::string(" ") + last + " " : separator;
        text += kToolLanguages[i].name;
    }
    return text;
}

}  // namespace lpsdk_tools
