// The language answerers by their command-line names: one row per language.
#include <cstring>

#include "LanguageSim.h"

namespace lpsdk_sim {

std::unique_ptr<LanguageSim> makeVexzSim();
std::unique_ptr<LanguageSim> makeVexeSim();
std::unique_ptr<LanguageSim> makeVexcSim();
std::unique_ptr<LanguageSim> makeVextSim();
std::unique_ptr<LanguageSim> makeVexaSim();

namespace {

struct LanguageRow {
    const char* name;
    std::unique_ptr<LanguageSim> (*make)();
};

// Each name must equal what that answerer's name() returns, because the server passes name() back
// to makeLanguageSim to get a fresh answerer for a new client.
const LanguageRow kLanguages[] = {
    {"vexz", makeVexzSim},
    {"vexe", makeVexeSim},
    {"vexc", makeVexcSim},
    {"vext", makeVextSim},
    {"vexa", makeVexaSim},
};

}  // namespace

std::unique_ptr<LanguageSim> makeLanguageSim(const std::string& name) {
    // The match is exact and case-sensitive; the Server constructor refuses the null that an
    // unknown name yields.
    for (const LanguageRow& row : kLanguages)
        if (name == row.name) return row.make();
    return nullptr;
}

}  // namespace lpsdk_sim
