// What every language must do, run for every row of the language table: a
// new language gets all of it by its row.
//
// - Each element, composed through the C interface into a file trace and
//   read back by the language's preview interpreter, is what was asked, or
//   the language refuses it with 11 and the label goes on without it.
// - Each query against the simulator gives the simulator's state; to a
//   printer that answers garbage it gives 17 or 3, never 0, and leaves no
//   stale flag in the status record; to a silent printer 3; and eight threads asking at once on one
//   handle each get their own answer while the handle's time-outs stay as they were set.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "LabelPrinterSDK.h"
#include "languages/LanguageRegistry.h"
#include "preview/ComposedTrace.h"
#include "preview/Page.h"
#include "preview/Render.h"
#include "preview/TraceCompose.h"
#include "support/FakeNetPrinter.h"
#include "tools/SimFixture.h"

namespace {

using namespace ORLN::preview;
using lpsdk_test::FakeNetPrinter;
using lpsdk_test::Reply;
using lpsdk_test::SimPrinter;

// The simulator's answerer of a language is found by its name in lower case.
std::string simName(const ORLN::LanguageInfo& language) {
    std::string name = language.name;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

const std::string kImage = std::string(LPSDK_TEST_DATA_DIR) + "/printer/pattern_10x3.png";

// One element: how it is asked for, and what the label model must then hold.
// The checks name only what every language keeps: text and symbols are one
// element of their type with the data asked; shapes and pictures, which a
// language may write as other shapes (a line as a filled box, a box as four
// lines), are checked by the size of the ink they draw. Positions are each
// language's own (see its interpreter tests).
struct ElementCase {
    const char* what;
    std::function<int(void*)> ask;
    std::function<void(const Element&)> check;  // null: by the ink drawn
    int inkWidth, inkHeight;
};

template <typename T>
const T* as(const Element& e) {
    const T* typed = std::get_if<T>(&e);
    EXPECT_NE(typed, nullptr) << "the element is of another type";
    return typed;
}

std::function<void(const Element&)> barcode(Symbology type, const char* data) {
    return [=](const Element& e) {
        if (const BarcodeElement* b = as<BarcodeElement>(e)) {
            EXPECT_EQ(b->type, type);
            EXPECT_EQ(b->data, data);
        }
    };
}

// The width and height of the ink of `elements` drawn alone on a label.
std::pair<int, int> inkSize(const Label& label, std::vector<Element> elements) {
    Label alone = label;
    alone.elements = std::move(elements);
    Page page;
    std::vector<std::string> warnings;
    renderLabel(alone, 203, page, warnings);
    int left = page.width(), right = -1, top = page.height(), bottom = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.black(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return {0, 0};
    return {right - left + 1, bottom - top + 1};
}

const std::vector<ElementCase>& elementCases() {
    static const std::string image = lpsdk_test::slurp(kImage);
    static const std::vector<ElementCase> cases = {
        {"printer-font text",
         [](void* h) { return PrintText(h, 20, 20, "0", "TEXT", ROTATED_0, 1, 1, 0); },
         [](const Element& e) {
             if (const TextElement* t = as<TextElement>(e)) {
                 EXPECT_EQ(t->text, "TEXT");
             }
         },
         0, 0},
        {"Code 128",
         [](void* h) {
             return PrintBarcode1D(h, 20, 60, BARCODE_CODE128, ROTATED_0, "12345678", 50, 1, 2, 5);
         },
         barcode(Symbology::Code128, "12345678"), 0, 0},
        {"EAN-13",
         [](void* h) {
             return PrintBarcode1D(h, 20, 60, BARCODE_EAN13, ROTATED_0, "590123412345", 50, 0, 2,
                                   5);
         },
         barcode(Symbology::Ean13, "590123412345"), 0, 0},
        {"PDF417",
         [](void* h) { return PrintBarcodePDF417(h, 20, 60, ROTATED_0, "PDF", 3, 2, 2, 6, 0, 0); },
         barcode(Symbology::Pdf417, "PDF"), 0, 0},
        {"QR", [](void* h) { return PrintBarcodeQR(h, 20, 60, ROTATED_0, "QR", 2, 'M', 4, 2); },
         barcode(Symbology::Qr, "QR"), 0, 0},
        {"Data Matrix",
         [](void* h) { return PrintBarcodeDatamatrix(h, 20, 60, ROTATED_0, "DM", 2, 0, 0, 4); },
         barcode(Symbology::DataMatrix, "DM"), 0, 0},
        {"MaxiCode", [](void* h) { return PrintBarcodeMaxicode(h, 20, 60, "MAXI", 4, 4); },
         barcode(Symbology::MaxiCode, "MAXI"), 0, 0},
        {"box", [](void* h) { return PrintRectangle(h, 10, 10, 100, 50, 2); }, nullptr, 100, 50},
        {"line", [](void* h) { return PrintLine(h, 10, 10, 200, 10, 2); }, nullptr, 190, 2},
        // The pattern's ink spans 9 of its 10 columns.
        {"image file", [](void* h) { return PrintImageFile(h, 10, 10, kImage.c_str()); }, nullptr,
         9, 3},
        {"image data",
         [](void* h) {
             return PrintImageData(h, 10, 10, image.data(), static_cast<int>(image.size()));
         },
         nullptr, 9, 3},
    };
    return cases;
}

class Conformance : public lpsdk_test::TraceCompose {};

TEST_F(Conformance, EveryElementReadsBackAsAskedOrIsRefusedWith11) {
    for (const ORLN::LanguageInfo& language : ORLN::languages()) {
        for (const ElementCase& c : elementCases()) {
            SCOPED_TRACE(std::string(language.name) + ": " + c.what);
            // The trace answers a language that asks the media before it
            // prints (VEXC) with "labels with gaps"; the others ask nothing.
            connect(language.value, std::string(1, '\x02'));
            ASSERT_EQ(SetLabelSize(h, 400, 300), 0);
            const int code = c.ask(h);
            ASSERT_TRUE(code == LPSDK_OK || code == LPSDK_ERR_NOT_SUPPORTED) << "code " << code;
            // A refused element leaves the label as it was: it still prints.
            ASSERT_EQ(PrintText(h, 5, 250, "0", "END", ROTATED_0, 1, 1, 0), 0);
            ASSERT_EQ(PrintLabel(h, 1, 1), 0);
            Document doc = lpsdk_test::interpret(findInterpreter(language.value), stream());
            EXPECT_EQ(doc.error, StreamError::None) << doc.errorText;
            EXPECT_EQ(doc.unknownCount, 0u) << doc.firstUnknown;
            ASSERT_EQ(doc.labels.size(), 1u);
            std::vector<Element> elements = doc.labels[0].elements;
            ASSERT_FALSE(elements.empty());
            elements.pop_back();  // the closing text
            if (code != LPSDK_OK) {
                EXPECT_TRUE(elements.empty());
            } else if (c.check) {
                ASSERT_EQ(elements.size(), 1u);
                c.check(elements[0]);
            } else {
                EXPECT_EQ(inkSize(doc.labels[0], elements),
                          std::make_pair(c.inkWidth, c.inkHeight));
            }
        }
    }
}

// One query: how it is asked, and whether its answer is the simulator's
// state (set by `prepare`). A language without the query answers 11.
struct QueryCase {
    const char* what;
    std::function<void(lpsdk_sim::State&)> prepare;
    // *right: the answer is the state's; after a failure, for a query whose
    // record is written whatever happens, the record holds nothing stale.
    std::function<int(void*, bool* right)> ask;
    bool structured;        // a reply with a form of its own (garbage must be refused)
    bool clearedOnFailure;  // the record is written also when the call fails
};

const std::vector<QueryCase>& queryCases() {
    static const std::vector<QueryCase> cases = {
        {"status", [](lpsdk_sim::State& s) { s.paperOut = true; },
         [](void* h, bool* right) {
             PrinterStatus status;
             std::memset(&status, 0x55, sizeof status);
             status.size = sizeof status;
             int code = GetPrinterStatus(h, &status);
             if (code == LPSDK_OK) {
                 *right = status.is_paper_out == 1 && status.is_ready_to_print == 0;
             } else {
                 // Every flag is written: none is left from before.
                 PrinterStatus cleared{};
                 cleared.size = sizeof cleared;
                 *right = std::memcmp(&status, &cleared, sizeof status) == 0;
             }
             return code;
         },
         true, true},
        {"name", [](lpsdk_sim::State& s) { s.name = "DESK 7"; },
         [](void* h, bool* right) {
             char text[LPSDK_PRINTER_INFO_MAX] = {};
             int code = GetPrinterInfo(h, 1, text);
             *right = std::string(text) == "DESK 7";
             return code;
         },
         false, false},
        {"print settings", [](lpsdk_sim::State&) {},
         [](void* h, bool* right) {
             PrintParams params{};
             int code = GetPrintParams(h, &params);
             *right = params.labelLength > 0;
             return code;
         },
         true, false},
        {"memory", [](lpsdk_sim::State&) {},
         [](void* h, bool* right) {
             int first = -1, second = -1;
             int code = GetRemainingMemory(h, &first, &second);
             *right = first > 0;
             return code;
         },
         true, false},
    };
    return cases;
}

constexpr unsigned kShortReadMs = 300;

TEST_F(Conformance, EveryQueryGivesTheSimulatorsAnswer) {
    int address = 200;
    for (const ORLN::LanguageInfo& language : ORLN::languages()) {
        SimPrinter sim(simName(language).c_str(), language.value, address++);
        ASSERT_NE(sim.handle, nullptr) << language.name;
        for (const QueryCase& q : queryCases()) {
            SCOPED_TRACE(std::string(language.name) + ": " + q.what);
            sim.locked([&](lpsdk_sim::State& s, lpsdk_sim::Faults&) {
                q.prepare(s);
                return 0;
            });
            bool right = false;
            const int code = q.ask(sim.handle, &right);
            if (code == LPSDK_ERR_NOT_SUPPORTED) continue;
            EXPECT_EQ(code, LPSDK_OK);
            EXPECT_TRUE(right);
        }
    }
}

TEST_F(Conformance, GarbageRepliesAreRefusedWith17Or3AndSilenceWith3) {
    const std::vector<std::string> garbage = {
        "garbage\r\n",
        std::string("\x02#%&\x03\r\n", 7),
        std::string("\x00\xff\x7f\x01\x17\x1b\r\n", 8),
    };
    int address = 210;
    for (const ORLN::LanguageInfo& language : ORLN::languages()) {
        for (std::size_t g = 0; g <= garbage.size(); ++g) {
            const bool silent = g == garbage.size();
            FakeNetPrinter printer(FakeNetPrinter::loopback(address++));
            if (!silent) printer.answerAnything(Reply().send(garbage[g]));
            void* h = nullptr;
            ASSERT_EQ(ConnectPrinter(LPSDK_PORT_NET, printer.ip().c_str(), language.value, &h), 0);
            TimeoutParams t{kShortReadMs, 3000, 0, 0};
            ASSERT_EQ(SetPortTimeout(h, &t), 0);
            for (const QueryCase& q : queryCases()) {
                SCOPED_TRACE(std::string(language.name) + ": " + q.what + " / " +
                             (silent ? "silent" : "garbage " + std::to_string(g)));
                bool right = false;
                const int code = q.ask(h, &right);
                if (code == LPSDK_ERR_NOT_SUPPORTED) continue;
                if (silent) {
                    EXPECT_EQ(code, LPSDK_ERR_COMMUNICATION);
                } else if (q.structured) {
                    EXPECT_TRUE(code == LPSDK_ERR_INVALID_DATA || code == LPSDK_ERR_COMMUNICATION)
                        << "code " << code;
                }
                if (code != LPSDK_OK && q.clearedOnFailure) {
                    EXPECT_TRUE(right) << "a value of before is left in the record";
                }
            }
            DisconnectPrinter(h);
        }
    }
}

TEST_F(Conformance, EightThreadsOnOneHandleEachGetTheirOwnAnswer) {
    int address = 240;
    for (const ORLN::LanguageInfo& language : ORLN::languages()) {
        SCOPED_TRACE(language.name);
        SimPrinter sim(simName(language).c_str(), language.value, address++);
        ASSERT_NE(sim.handle, nullptr);
        sim.locked([](lpsdk_sim::State& s, lpsdk_sim::Faults&) {
            s.name = "DESK 7";
            s.paperOut = true;
            return 0;
        });
        TimeoutParams set{2500, 3500, 0, 0};
        ASSERT_EQ(SetPortTimeout(sim.handle, &set), 0);
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&, t] {
                const QueryCase& q = queryCases()[static_cast<std::size_t>(t) % 2];
                for (int i = 0; i < 10; ++i) {
                    bool right = false;
                    const int code = q.ask(sim.handle, &right);
                    if (code != LPSDK_ERR_NOT_SUPPORTED && (code != LPSDK_OK || !right)) ++wrong;
                }
            });
        for (std::thread& t : threads) t.join();
        EXPECT_EQ(wrong.load(), 0);
        TimeoutParams now{};
        ASSERT_EQ(GetPortTimeout(sim.handle, &now), 0);
        EXPECT_EQ(now.read_timeout, set.read_timeout);
        EXPECT_EQ(now.write_timeout, set.write_timeout);
    }
}

}  // namespace
