// The library's language table and the programs' (tools/common) list the same
// languages in the same order, and the simulator has an answerer for each: a
// row added on one side only fails here.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "LanguageSim.h"
#include "ToolLanguages.h"
#include "languages/LanguageRegistry.h"
#include "preview/Interpreter.h"

namespace {

// Walks the library's rows by index, holds each against the tool row at the same index, and asks
// the finders for both, expecting the very same row objects back. The simulator is then built from
// the tool's name and must report that name and the library's number. Names are compared through
// lower(), as the library writes them in capitals and the tools in small letters.
std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST(LanguageTables, TheProgramsAndTheSimulatorKnowEachLanguageOfTheLibrary) {
    const ORLN::LanguageRows rows = ORLN::languages();
    // An ASSERT, because the loop uses one index for both tables and would read past a shorter
    // tool table.
    ASSERT_EQ(rows.count,
              sizeof lpsdk_tools::kToolLanguages / sizeof lpsdk_tools::kToolLanguages[0]);
    for (std::size_t i = 0; i < rows.count; ++i) {
        const ORLN::LanguageInfo& library = rows.first[i];
        const lpsdk_tools::ToolLanguage& tool = lpsdk_tools::kToolLanguages[i];
        SCOPED_TRACE(library.name);
        EXPECT_EQ(tool.value, library.value);
        EXPECT_EQ(tool.name, lower(library.name));
        EXPECT_NE(library.assemble, nullptr);
        EXPECT_NE(ORLN::preview::findInterpreter(library.value), nullptr);
        // Compared by address: a finder that returned an equal copy would fail.
        EXPECT_EQ(ORLN::findLanguage(library.value), &library);
        EXPECT_EQ(lpsdk_tools::findToolLanguage(tool.value), &tool);
        EXPECT_EQ(lpsdk_tools::findToolLanguage(std::string(tool.name)), &tool);
        std::unique_ptr<lpsdk_sim::LanguageSim> sim = lpsdk_sim::makeLanguageSim(tool.name);
        ASSERT_NE(sim, nullptr);
        EXPECT_EQ(sim->name(), std::string(tool.name));
        EXPECT_EQ(sim->language(), library.value);
    }
    // The rows run from 2 to 6, so 1 and 7 lie just outside either end.
    for (int other : {0, 1, 7, -2}) {
        EXPECT_EQ(ORLN::findLanguage(other), nullptr) << other;
        EXPECT_EQ(ORLN::preview::findInterpreter(other), nullptr) << other;
        EXPECT_EQ(lpsdk_tools::findToolLanguage(other), nullptr) << other;
    }
    EXPECT_EQ(lpsdk_tools::findToolLanguage(std::string("VEXZ")), nullptr) << "exact spelling";
    EXPECT_EQ(lpsdk_sim::makeLanguageSim("none"), nullptr);
}

// The lists the messages name, in the table's order.
TEST(LanguageTables, TheMessagesListTheRowsInOrder) {
    EXPECT_STREQ(ORLN::languageList(), "2 VEXZ, 3 VEXE, 4 VEXC, 5 VEXT, 6 VEXA");
    EXPECT_EQ(lpsdk_tools::toolLanguageNames("|"), "vexz|vexe|vexc|vext|vexa");
    // The second argument replaces the separator before the last name, giving "vext or vexa"
    // without a comma.
    EXPECT_EQ(lpsdk_tools::toolLanguageNames(", ", "or"), "vexz, vexe, vexc, vext or vexa");
}

}  // namespace
