// A label composed through the public C interface into a file trace, and the
// bytes it wrote interpreted into the label model. Stored images and formats,
// which the C interface does not download, go through the handle's facades.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../support/TraceFiles.h"
#include "LabelPrinterSDK.h"
#include "api/EntryPoint.h"
#include "api/ORLNLabelPrinter.h"
#include "preview/Interpreter.h"
#include "printer/Printer.h"

namespace lpsdk_test {

class ComposedTrace {
  public:
    ComposedTrace(int language, const char* tag)
        : path_("/tmp/lpsdk_preview_" + std::string(tag) + "_" + std::to_string(getpid()) +
                ".prn") {
        EXPECT_EQ(ConnectPrinter(LPSDK_PORT_FILE, path_.c_str(), language, &h_), 0);
    }
    ~ComposedTrace() {
        if (h_) DisconnectPrinter(h_);
        std::remove(path_.c_str());
    }
    ComposedTrace(const ComposedTrace&) = delete;
    ComposedTrace& operator=(const ComposedTrace&) = delete;

    void* handle() const { return h_; }
    ORLN::Printer& printer() const { return *ORLN::api::findHandle(h_)->getPrinter(); }

    // Disconnects (the trace is then complete) and returns what it holds.
    std::string bytes() {
        if (h_) {
            EXPECT_EQ(DisconnectPrinter(h_), 0);
        }
        h_ = nullptr;
        return slurp(path_);
    }

  private:
    std::string path_;
    void* h_ = nullptr;
};

inline ORLN::preview::Document interpret(ORLN::preview::InterpretFn interpreter,
                                         const std::string& stream, int dpi = 203) {
    ORLN::preview::Document document;
    ORLN::preview::InterpretOptions options;
    options.dpi = dpi;
    interpreter(reinterpret_cast<const uint8_t*>(stream.data()), stream.size(), options, document);
    return document;
}

template <typename T>
const T& element(const ORLN::preview::Label& label, size_t i) {
    static const T none{};
    EXPECT_LT(i, label.elements.size());
    if (i >= label.elements.size()) return none;
    const T* e = std::get_if<T>(&label.elements[i]);
    EXPECT_NE(e, nullptr) << "element " << i << " is of another type";
    return e ? *e : none;
}

inline char* chars(const char* s) {
    return const_cast<char*>(s);
}

inline std::string repeated(const std::string& s, size_t times) {
    std::string out;
    out.reserve(s.size() * times);
    for (size_t i = 0; i < times; ++i) out += s;
    return out;
}

// A stream the interpreter must refuse, and a part of the sentence it gives.
struct RefusedStream {
    const char* what;
    std::string stream;
    ORLN::preview::StreamError error;
    const char* text;
};

inline void expectRefused(ORLN::preview::InterpretFn interpreter,
                          const std::vector<RefusedStream>& cases) {
    for (const RefusedStream& c : cases) {
        SCOPED_TRACE(c.what);
        ORLN::preview::Document d = interpret(interpreter, c.stream);
        EXPECT_EQ(d.error, c.error);
        EXPECT_NE(d.errorText.find(c.text), std::string::npos) << d.errorText;
    }
}

// A stream of one label that holds what the interpreter does not know: how
// many such commands, the first one, and the elements the label still gets.
struct CountedStream {
    const char* what;
    std::string stream;
    size_t unknown;
    const char* first;
    size_t elements;
};

inline void expectCounted(ORLN::preview::InterpretFn interpreter,
                          const std::vector<CountedStream>& cases) {
    for (const CountedStream& c : cases) {
        SCOPED_TRACE(c.what);
        ORLN::preview::Document d = interpret(interpreter, c.stream);
        EXPECT_EQ(d.error, ORLN::preview::StreamError::None) << d.errorText;
        EXPECT_EQ(d.unknownCount, c.unknown);
        EXPECT_EQ(d.firstUnknown, c.first);
        ASSERT_EQ(d.labels.size(), 1u);
        EXPECT_EQ(d.labels[0].elements.size(), c.elements);
    }
}

// Text sent after a code page was selected (selector 0: none) reaches the
// model as UTF-8.
struct CodePageCase {
    const char* what;
    int selector;
    std::string text;
    std::string utf8;
};

inline void expectCodePages(int language, ORLN::preview::InterpretFn interpreter,
                            const std::vector<CodePageCase>& cases) {
    for (const CodePageCase& c : cases) {
        SCOPED_TRACE(c.what);
        ComposedTrace trace(language, "codepage");
        void* h = trace.handle();
        if (c.selector != 0) {
            ASSERT_EQ(SetPrinterCodepage(h, c.selector), 0);
        }
        ASSERT_EQ(PrintText(h, 1, 1, "1", c.text.c_str(), ROTATED_0, 1, 1, 0), 0);
        ASSERT_EQ(PrintLabel(h, 1, 1), 0);
        ORLN::preview::Document d = interpret(interpreter, trace.bytes());
        ASSERT_EQ(d.labels.size(), 1u);
        EXPECT_EQ(element<ORLN::preview::TextElement>(d.labels[0], 0).text, c.utf8);
    }
}

// A 1-bit PCX file, run-length encoded, of `rows` rows of `width` pixels
// (rows given as packed bytes, set bit = colour 1). With colourOneBlack the
// palette makes colour 1 black, else it is left empty (colour 1 white).
inline std::string pcxFile(int width, const std::vector<std::vector<uint8_t>>& rows,
                           bool colourOneBlack) {
    int bytesPerLine = ((width + 15) / 16) * 2;  // even, as writers make it
    std::string file(128, '\0');
    file[0] = 0x0A;
    file[1] = 5;
    file[2] = 1;
    file[3] = 1;
    file[8] = static_cast<char>((width - 1) & 0xFF);
    file[9] = static_cast<char>((width - 1) >> 8);
    file[10] = static_cast<char>((rows.size() - 1) & 0xFF);
    file[11] = static_cast<char>((rows.size() - 1) >> 8);
    if (colourOneBlack) file[16] = file[17] = file[18] = static_cast<char>(0xFF);  // colour 0 white
    file[65] = 1;
    file[66] = static_cast<char>(bytesPerLine);
    for (const std::vector<uint8_t>& row : rows) {
        std::vector<uint8_t> line(row);
        line.resize(bytesPerLine, 0);
        for (size_t i = 0; i < line.size();) {
            size_t run = 1;
            while (i + run < line.size() && line[i + run] == line[i] && run < 63) ++run;
            if (run > 1 || (line[i] & 0xC0) == 0xC0) file.push_back(static_cast<char>(0xC0 | run));
            file.push_back(static_cast<char>(line[i]));
            i += run;
        }
    }
    return file;
}

}  // namespace lpsdk_test
