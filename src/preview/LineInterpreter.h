// What the interpreters of the line languages share: a span
// of the stream, bounded numbers, the label being composed in the printer's
// image buffer with the budget that keeps the model linear in the input, the
// pictures the stream stored, and the faults that stop a stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "preview/CodePages.h"
#include "preview/LabelModel.h"

namespace ORLN {
namespace preview {

// Thrown inside an interpreter; interpretGuarded turns it into the document's error.
struct StreamFault {
    StreamError error;
    std::string text;
};

[[noreturn]] void streamFault(StreamError error, std::string text);

// A stretch of the stream.
struct Span {
    const uint8_t* begin = nullptr;
    const uint8_t* end = nullptr;
    size_t size() const { return static_cast<size_t>(end - begin); }
    bool empty() const { return begin == end; }
    std::string str() const { return std::string(begin, end); }
    bool startsWith(const char* text) const {
        size_t n = std::strlen(text);
        return size() >= n && std::memcmp(begin, text, n) == 0;
    }
    bool is(const char* text) const { return size() == std::strlen(text) && startsWith(text); }
    // The first byte c, or nullptr.
    const uint8_t* find(uint8_t c) const {
        return empty() ? nullptr : static_cast<const uint8_t*>(std::memchr(begin, c, size()));
    }
};

inline bool isDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}

inline bool isLetter(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A decimal number with an optional sign and at most 9 digits, alone in its span.
bool parseNumber(Span s, long long& value);

// Printable text of a span for messages, at most 20 bytes.
std::string shown(Span s);

class LineInterpreter {
  public:
    LineInterpreter(const InterpretOptions& options, size_t inputSize, Document& document);

    // At the end of the stream: a buffer changed since it was last printed is
    // kept as one more label (a trace read while its label is being composed).
    void finish(int width, int height);

  protected:
    // A part of the command is missing: Truncated when the stream ends inside
    // the command (lineCut_), else BadArgument.
    [[noreturn]] void missing(const char* command, const std::string& what) const;
    // A number of the range low..high, else BadArgument.
    long long number(Span field, const char* command, const char* what, long long low,
                     long long high) const;
    // A coordinate moved by origin; the result stays within kMaxCoordinate.
    int coordinate(Span field, const char* command, const char* what, int origin) const;
    // A size in dots of at least low; above limit the stream is refused as too large.
    int dots(Span field, const char* command, const char* what, int low, int limit) const;
    void tooLarge(const char* command, const std::string& what, long long value) const;
    // Gives t a character cell of width x height dots (multipliers below 1 count
    // as 1); a side above kMaxLabelDots refuses the stream. scaled: the cell is
    // a printer font's at 203 dpi, drawn at the interpreted resolution.
    void setCell(TextElement& t, long long width, long long height, long long horizontal,
                 long long vertical, bool scaled, const char* command) const;

    // The image buffer: elements placed since it was last cleared.
    void add(Element element, const char* command);
    void clearBuffer();
    // Prints the buffer: labels x copies of the same picture are one Label.
    void print(long long labels, long long copies, int width, int height, const char* command);
    // Bytes the model (or a replayed form) takes from the stream's budget.
    void spend(size_t bytes, const char* command);

    // Stores a 1-bit PCX file under name; false, and the name forgotten, when
    // it is not one.
    bool storePcx(const std::string& name, const uint8_t* data, size_t size);
    // The stored picture placed at (x, y), or false when the stream stored none of that name.
    bool placeStored(const std::string& name, int x, int y, const char* command);
    void forgetStored(const std::string& name);  // "*": all

    void unknown(Span command) { noteUnknown(document_, command.begin, command.size()); }
    int dpi() const { return dpi_; }

    Document& document_;
    bool lineCut_ = false;               // the command being read is cut off by the stream's end
    CodePage codePage_ = CodePage::Raw;  // of printer-font text, as the stream selected it

  private:
    int dpi_;
    size_t budget_;
    std::vector<Element> buffer_;
    size_t bufferCost_ = 0;
    bool changed_ = false;  // elements placed since the buffer was last printed
    std::map<std::string, GraphicElement> stored_;
};

// Runs body(), turning a StreamFault or a failed allocation into document's error.
template <typename Body>
void interpretGuarded(Document& document, Body body) {
    try {
        body();
    } catch (const StreamFault& f) {
        document.error = f.error;
        document.errorText = f.text;
    } catch (const std::bad_alloc&) {
        document.error = StreamError::TooLarge;
        document.errorText = "the stream needs more memory than there is";
    }
}

// Runs an Interpreter (a LineInterpreter with run(begin, end) and end()) over
// the stream; an empty stream prints nothing.
template <typename Interpreter>
void interpretLines(const std::uint8_t* data, std::size_t size, const InterpretOptions& options,
                    Document& out) {
    if (data == nullptr || size == 0) return;
    Interpreter interpreter(options, size, out);
    interpretGuarded(out, [&] {
        interpreter.run(data, data + size);
        interpreter.end();
    });
}

}  // namespace preview
}  // namespace ORLN
