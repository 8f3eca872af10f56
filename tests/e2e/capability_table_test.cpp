// The README's tables of what each language and transport does are generated
// from the library itself: this test composes every element type in every
// language into a file trace, tries every transport, and compares the result
// with the tables between the capability markers of README.md. Run with
// LPSDK_PRINT_CAPABILITIES=1 to print the tables for pasting.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "LabelPrinterSDK.h"

namespace {

// Builds two Markdown tables from the library's live answers and compares them with the text
// between markers in the README. elementTable connects once per language, runs the calls listed by
// elements() and turns each result code into a cell; transportTable tries one connect per port
// type. Both work on temporary trace files that they delete again. The comparison is exact text,
// so a change in wording, order or spacing here also needs the README tables to be regenerated.
struct Language {
    int number;
    const char* name;
};
// The order here is the order of the columns, both in the header line and in the cells below it.
const Language kLanguages[] = {{LANGUAGE_VEXZ, "VEXZ"},
                               {LANGUAGE_VEXA, "VEXA"},
                               {LANGUAGE_VEXC, "VEXC"},
                               {LANGUAGE_VEXE, "VEXE"},
                               {LANGUAGE_VEXT, "VEXT"}};

// A file that can't be opened gives an empty string, so a missing README shows up later as missing
// markers.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string kImage = std::string(LPSDK_TEST_DATA_DIR) + "/printer/pattern_10x3.png";

struct Element {
    const char* name;
    std::function<int(void*)> call;
};

// Stored names follow each language's own form: the first form it takes
// counts; otherwise 11 if it refused the operation, else the last code.
int anyName(void* h, int (*call)(void*, const char*)) {
    // One name is tried after another until a call succeeds. If the results were invalid
    // parameter, 11, invalid parameter, the answer is 11, because a refusal of the operation says
    // more than a name in the wrong form. Without any 11 the last code is returned.
    const char* const names[] = {"R:LOGO.GRF", "A:LOGO.BMP", "LOGO", "LOGO.BMP", "LOGO.PCX"};
    int last = LPSDK_OK;
    bool refused = false;
    for (const char* name : names) {
        last = call(h, name);
        if (last == LPSDK_OK) return last;
        refused = refused || last == LPSDK_ERR_NOT_SUPPORTED;
    }
    return refused ? LPSDK_ERR_NOT_SUPPORTED : last;
}

std::vector<Element> elements() {
    // Static storage lets the lambdas below use the image without capturing it, and keeps the
    // bytes alive after this function returns.
    static const std::string image = readFile(kImage);
    return {
        {"Printer-font text",
         [](void* h) { return PrintText(h, 20, 20, "0", "TEXT", ROTATED_0, 20, 20, 0); }},
        {"TrueType text",
         [](void* h) { return PrintTrueTypeText(h, 20, 20, "font", 20, 20, "T", ROTATED_0, 0); }},
        {"1D barcode (Code 128)",
         [](void* h) {
             return PrintBarcode1D(h, 20, 60, BARCODE_CODE128, ROTATED_0, "12345678", 50, 1, 2, 5);
         }},
        {"PDF417",
         [](void* h) { return PrintBarcodePDF417(h, 20, 60, ROTATED_0, "PDF", 3, 2, 2, 6, 0, 0); }},
        {"QR",
         [](void* h) { return PrintBarcodeQR(h, 20, 60, ROTATED_0, "QR", 2, 'M', 4, 2); }},
        {"Data Matrix",
         [](void* h) { return PrintBarcodeDatamatrix(h, 20, 60, ROTATED_0, "DM", 2, 0, 0, 4); }},
        {"MaxiCode", [](void* h) { return PrintBarcodeMaxicode(h, 20, 60, "MAXI", 4, 4); }},
        {"Line", [](void* h) { return PrintLine(h, 10, 10, 200, 10, 2); }},
        {"Box", [](void* h) { return PrintRectangle(h, 10, 10, 100, 50, 2); }},
        {"Ellipse", [](void* h) { return lpsdk_PrintEllipse(h, 100, 100, 40, 30, 2); }},
        {"Triangle",
         [](void* h) { return lpsdk_PrintTriangle(h, 10, 10, 90, 10, 50, 80, 2); }},
        {"Image file", [](void* h) { return PrintImageFile(h, 10, 10, kImage.c_str()); }},
        {"Image data",
         [](void* h) {
             return PrintImageData(h, 10, 10, image.data(), static_cast<int>(image.size()));
         }},
        {"Stored image",
         [](void* h) {
             return anyName(h, [](void* d, const char* n) { return PrintStoredImage(d, 10, 10, n); });
         }},
        {"Image download",
         [](void* h) {
             // The inner lambda captures nothing, which is what allows it to convert to the plain
             // function pointer anyName takes.
             return anyName(h, [](void* d, const char* n) {
                 return DownloadImage(d, kImage.c_str(), n, 2, 128);
             });
         }},
    };
}

// Codes other than 0 and 11 are shown by number, so an unexpected failure appears in the table
// instead of passing for a plain "no".
std::string cell(int code) {
    if (code == LPSDK_OK) return "yes";
    if (code == LPSDK_ERR_NOT_SUPPORTED) return "no (11)";
    return "code " + std::to_string(code);
}

std::string tmpPath(const char* leaf) {
    // The process id keeps test runs going on at the same time from sharing a trace file.
    return "/tmp/lpsdk-capabilities-" + std::to_string(getpid()) + "-" + leaf;
}

std::string elementTable() {
    std::string out = "| Element |";
    for (const Language& l : kLanguages) out += std::string(" ") + l.name + " |";
    out += "\n|---|";
    for (size_t i = 0; i < sizeof kLanguages / sizeof kLanguages[0]; ++i) out += "---|";
    out += "\n";
    // Filled one language at a time, so the outer index is the column and the inner one the row;
    // the loop at the end turns this round to write rows.
    std::vector<std::vector<std::string>> cells;
    for (const Language& l : kLanguages) {
        std::vector<std::string> column;
        const std::string trace = tmpPath(l.name);
        void* h = nullptr;
        int rc = ConnectPrinter(LPSDK_PORT_FILE, trace.c_str(), l.number, &h);
        for (const Element& e : elements()) {
            // Without a connection each element still gets a cell, which keeps the columns equally
            // long for the indexing below.
            if (rc != LPSDK_OK) {
                column.push_back("not built");
                continue;
            }
            // Sets the label size anew before each element. The result is not looked at; the cell
            // shows the element's own code.
            SetLabelSize(h, 400, 300);
            column.push_back(cell(e.call(h)));
        }
        if (rc == LPSDK_OK) DisconnectPrinter(h);
        std::remove(trace.c_str());
        cells.push_back(column);
    }
    // A second call gives the same elements in the same order, so row numbers match the cells
    // collected above.
    const std::vector<Element> list = elements();
    for (size_t row = 0; row < list.size(); ++row) {
        out += std::string("| ") + list[row].name + " |";
        for (const auto& column : cells) out += " " + column[row] + " |";
        out += "\n";
    }
    return out;
}

// A port type whose transport is not in the library answers 11 to any text.
std::string transportTable() {
    struct Transport {
        int type;
        const char* name;
        const char* text;
    };
    // These texts need not lead to a device, since the table asks just whether the transport is
    // built in. A null text stands for the temporary trace path.
    const Transport transports[] = {
        {LPSDK_PORT_COM, "1 serial line", "ttyLPSDKNONE|9600|0"},
        {LPSDK_PORT_USB, "3 USB (through the Java layer)", "none"},
        {LPSDK_PORT_NET, "4 TCP/IP network", "127.250.251.253"},
        {LPSDK_PORT_BLUETOOTH, "7 Bluetooth (through the Java layer)", "00:00:00:00:00:00"},
        {LPSDK_PORT_FILE, "8 file trace", nullptr},
    };
    std::string out = "| Port type | In this build |\n|---|---|\n";
    for (const Transport& t : transports) {
        const std::string trace = tmpPath("transport");
        void* h = nullptr;
        int rc = ConnectPrinter(t.type, t.text ? t.text : trace.c_str(), LANGUAGE_VEXZ, &h);
        if (rc == LPSDK_OK) DisconnectPrinter(h);
        std::remove(trace.c_str());
        // Any code but 11 counts as built: a connect that fails because nothing is there still
        // proves that the transport exists.
        out += std::string("| ") + t.name + " | " +
               (rc == LPSDK_ERR_NOT_SUPPORTED ? "not built" : "yes") + " |\n";
    }
    return out;
}

std::string between(const std::string& text, const std::string& begin, const std::string& end) {
    size_t a = text.find(begin);
    size_t b = text.find(end);
    // A marker that is absent, or an end before the begin, gives a text that can't equal a table,
    // so the comparison fails with a readable reason.
    if (a == std::string::npos || b == std::string::npos || b < a) return "(markers missing)";
    a += begin.size();
    while (a < b && text[a] == '\n') ++a;
    // Newlines after the begin marker are gone, but the one before the end marker stays, as the
    // generated tables end in a newline too. With markers B and E, "B\n| x |\nE" gives "| x |\n".
    return text.substr(a, b - a);
}

TEST(ReadmeCapabilities, TablesMatchTheLibrary) {
    const std::string elementsNow = elementTable();
    const std::string transportsNow = transportTable();
    // Printing does not replace the check: the comparisons below still run and fail until the
    // README has been updated.
    if (std::getenv("LPSDK_PRINT_CAPABILITIES")) {
        std::printf("%s\n%s", transportsNow.c_str(), elementsNow.c_str());
    }
    const std::string readme = readFile(std::string(LPSDK_TEST_DATA_DIR) + "/../../README.md");
    EXPECT_EQ(between(readme, "<!-- transports:begin -->", "<!-- transports:end -->"),
              transportsNow);
    EXPECT_EQ(between(readme, "<!-- elements:begin -->", "<!-- elements:end -->"), elementsNow);
}

}  // namespace
