// The table of elements each language supports, as README.md states it
// between its element-support markers, checked against what the library
// answers: "yes" must compose (0), "no" must be refused as not supported
// (11). The table's columns name the languages, its rows the entry points.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../support/TraceFiles.h"
#include "LabelPrinterSDK.h"

namespace {

using lpsdk_test::blackOverWhiteBmp;
using lpsdk_test::slurp;

// Reads the support table out of the README and puts each of its cells to the test. The header row
// is turned into language numbers and the first cell of each further row is looked up in
// elementCalls, so the README decides which combinations run. A language or entry point that the
// lookups don't know fails the test instead of being passed over. Every cell gets its own
// connection to the same trace path, which is deleted at the end.
const char kBegin[] = "<!-- element-support:begin -->";
const char kEnd[] = "<!-- element-support:end -->";

// One call per row name, with arguments every language accepts.
const std::map<std::string, std::function<int(void*)>>& elementCalls() {
    // Static, so that the captureless lambda for PrintImageData can use the bytes and they outlive
    // this call.
    static const std::vector<uint8_t> bmp = blackOverWhiteBmp();
    static const std::map<std::string, std::function<int(void*)>> calls = {
        {"PrintText", [](void* h) { return PrintText(h, 10, 10, "0", "Hi", ROTATED_0, 2, 2, 0); }},
        {"PrintTrueTypeText",
         [](void* h) { return PrintTrueTypeText(h, 10, 10, "Arial", 20, 20, "Hi", ROTATED_0, 0); }},
        {"PrintBarcode1D",
         [](void* h) {
             return PrintBarcode1D(h, 10, 10, BARCODE_CODE128, ROTATED_0, "123", 50, 1, 2, 5);
         }},
        {"PrintBarcodePDF417",
         [](void* h) {
             return PrintBarcodePDF417(h, 10, 10, ROTATED_0, "PDF", 3, 1, 3, 10, 10, 4);
         }},
        {"PrintBarcodeQR",
         [](void* h) { return PrintBarcodeQR(h, 10, 10, ROTATED_0, "QR", 2, 'M', 4, 2); }},
        {"PrintBarcodeDatamatrix",
         [](void* h) { return PrintBarcodeDatamatrix(h, 10, 10, ROTATED_0, "DM", 2, 10, 10, 4); }},
        {"PrintBarcodeMaxicode",
         [](void* h) { return PrintBarcodeMaxicode(h, 10, 10, "MAXI", 4, 4); }},
        {"PrintRectangle", [](void* h) { return PrintRectangle(h, 10, 10, 100, 50, 2); }},
        {"PrintLine", [](void* h) { return PrintLine(h, 10, 10, 100, 50, 2); }},
        {"PrintEllipse", [](void* h) { return PrintEllipse(h, 50, 50, 40, 20, 2); }},
        {"PrintTriangle", [](void* h) { return PrintTriangle(h, 10, 10, 50, 10, 10, 50, 1); }},
        {"PrintImageData",
         [](void* h) {
             return PrintImageData(h, 10, 10, reinterpret_cast<const char*>(bmp.data()),
                                   static_cast<int>(bmp.size()));
         }},
        {"PrintStoredImage", [](void* h) { return PrintStoredImage(h, 10, 10, "LOGO"); }},
        {"SetPrinterCodepage", [](void* h) { return SetPrinterCodepage(h, LPSDK_CODEPAGE_UTF8); }},
        {"SetEnglishFontName", [](void* h) { return SetEnglishFontName(h, "A08", 0); }},
    };
    return calls;
}

// Returns -1 for an unknown name, which the test turns into a failure naming the column.
int languageNumber(const std::string& name) {
    static const std::map<std::string, int> numbers = {{"VEXZ", LANGUAGE_VEXZ},
                                                       {"VEXE", LANGUAGE_VEXE},
                                                       {"VEXC", LANGUAGE_VEXC},
                                                       {"VEXT", LANGUAGE_VEXT},
                                                       {"VEXA", LANGUAGE_VEXA}};
    auto it = numbers.find(name);
    return it == numbers.end() ? -1 : it->second;
}

// The cells of a table row "| a | b |", trimmed, without backticks.
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream s(line);
    std::string cell;
    // Reads and drops what stands before the first '|', so the first cell kept is the element
    // name.
    std::getline(s, cell, '|');
    while (std::getline(s, cell, '|')) {
        std::string clean;
        for (char c : cell)
            if (c != '`') clean += c;
        size_t a = clean.find_first_not_of(' ');
        size_t b = clean.find_last_not_of(' ');
        // A cell of nothing but blanks gives npos and is stored as an empty string, which keeps
        // the cells after it in their columns.
        out.push_back(a == std::string::npos ? "" : clean.substr(a, b - a + 1));
    }
    // Blanks after the closing '|' would count as one more cell: "| a | b | " is read as a, b and
    // an empty cell, and the last is dropped here.
    if (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

TEST(ElementSupport, TheReadmeTableIsWhatTheLibraryAnswers) {
    const std::string readme = slurp(LPSDK_TEST_DATA_DIR "/../../README.md");
    size_t begin = readme.find(kBegin);
    size_t end = readme.find(kEnd);
    // With no table in the README there is nothing to compare, so the test is skipped rather than
    // failed.
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        GTEST_SKIP() << "README.md has no " << kBegin << " ... " << kEnd << " table yet";
    // sizeof counts the terminating zero of kBegin, hence the - 1 to start right behind the
    // marker.
    std::stringstream table(readme.substr(begin + sizeof(kBegin) - 1, end - begin));
    std::vector<std::string> languages;
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(table, line);) {
        // Takes table rows alone: the line of dashes under the header and text that doesn't begin
        // with '|' are left out. A row with "---" in one of its cells would be left out as well.
        if (line.empty() || line[0] != '|' || line.find("---") != std::string::npos) continue;
        if (languages.empty())
            languages = cells(line);
        else
            rows.push_back(cells(line));
    }
    // One column for the element names and at least one language; with fewer, the loops below
    // would check nothing and still pass.
    ASSERT_GE(languages.size(), 2u) << "a header row of the element and the languages";
    ASSERT_FALSE(rows.empty());
    const std::string path = "/tmp/lpsdk_e2e_support_" + std::to_string(getpid()) + ".prn";
    // Column 0 holds the entry point names, so the languages start at 1.
    for (size_t column = 1; column < languages.size(); ++column) {
        int language = languageNumber(languages[column]);
        ASSERT_NE(language, -1) << "unknown language column " << languages[column];
        for (const auto& row : rows) {
            // Equal lengths are what make row[column] valid below. The assertion ends the test on
            // a row that is too short or too long.
            ASSERT_EQ(row.size(), languages.size()) << row[0];
            auto call = elementCalls().find(row[0]);
            ASSERT_NE(call, elementCalls().end()) << "no call for the row " << row[0];
            void* h = nullptr;
            // A new connection for each cell keeps settings such as a code page or font name from
            // one call out of the next result.
            ASSERT_EQ(ConnectPrinter(LPSDK_PORT_FILE, path.c_str(), language, &h), 0);
            const std::string& cell = row[column];
            // Only the start of the cell counts, so a remark may follow: "yes, with limits"
            // expects 0 and "no (use a box)" expects 11.
            int expected = cell.rfind("yes", 0) == 0 ? LPSDK_OK : LPSDK_ERR_NOT_SUPPORTED;
            // Without this check a cell such as "partly" would be taken for a "no".
            EXPECT_TRUE(cell.rfind("yes", 0) == 0 || cell.rfind("no", 0) == 0) << cell;
            EXPECT_EQ(call->second(h), expected) << languages[column] << " " << row[0];
            DisconnectPrinter(h);
        }
    }
    std::remove(path.c_str());
}

}  // namespace
