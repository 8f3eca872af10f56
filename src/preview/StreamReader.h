// Reading a command stream of keyword lines and framed commands (the
// interpreters of the keyword languages) into a Document: a bounded reader of the stream's bytes,
// decimal fields, the diagnostics, and the limits that keep the model of a
// hostile stream bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "preview/LabelModel.h"

namespace ORLN {
namespace preview {
namespace support {

// Coordinates and sizes of an element may be at most this many dots: far
// outside any label, still safe to draw arithmetic with.
constexpr long kMaxCoordinate = 32000;
// A label printed more often than this is refused as a number that cannot be right.
constexpr long kMaxCopies = 99999;
// All labels of one Document together hold at most this many elements: a
// label printed again by a command of a few bytes is a copy of all of them.
constexpr std::size_t kMaxElementsPerDocument = 1000000;

// The bytes of a stream and a read position that never passes their end.
class Cursor {
  public:
    Cursor(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool atEnd() const { return pos_ >= size_; }
    std::size_t remaining() const { return size_ - pos_; }
    const std::uint8_t* here() const { return data_ + pos_; }
    // The byte `ahead` bytes on, or -1 past the end.
    int peek(std::size_t ahead = 0) const { return ahead < remaining() ? data_[pos_ + ahead] : -1; }
    bool startsWith(std::string_view text) const {
        return remaining() >= text.size() &&
               std::string_view(reinterpret_cast<const char*>(here()), text.size()) == text;
    }
    void skip(std::size_t n) { pos_ += n < remaining() ? n : remaining(); }
    // The bytes up to the next LF, without it and without a CR before it;
    // the cursor moves past the LF. False when the stream ends first: `out`
    // then holds the rest and the cursor is at the end.
    bool line(std::string_view& out);

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Counts a command not understood by its name (see preview::noteUnknown).
void noteUnknown(Document& doc, std::string_view command);
// Sets the error of the stream unless one is set already; returns false so
// that a parser can `return fail(...)`.
bool fail(Document& doc, StreamError error, std::string text);

// `text` as a whole is a decimal number of at most 9 digits.
bool parseDigits(std::string_view text, long& value);

// The labels and elements of a Document within the model's limits.
class Output {
  public:
    explicit Output(Document& doc) : doc_(doc) {}
    Document& doc() { return doc_; }
    bool ok() const { return doc_.error == StreamError::None; }
    // Checks a label side; `command` names what set it.
    bool checkSide(const char* command, const char* side, long dots);
    // Adds an element (a picture counts against kMaxGraphicBytes).
    bool add(Label& label, Element element);
    // Adds a label; `again`: a copy of one added before, whose elements
    // count against the limits once more.
    bool addLabel(Label label, bool again = false);
    // Counts `bytes` of a picture kept outside a label (a stored image)
    // against kMaxGraphicBytes.
    bool charge(std::size_t bytes);

  private:
    bool count(const Element& element);

    Document& doc_;
    std::size_t graphicBytes_ = 0;
    std::size_t elements_ = 0;
};

// `dots` at 203 dpi scaled to `dpi`, at least 1.
int scaleDots(int dots, int dpi);

// What a reader of one stream holds: the bytes, the Document within its
// limits, the resolution, and the pictures the stream stored by name.
class StreamReader {
  public:
    StreamReader(const std::uint8_t* data, std::size_t size, const InterpretOptions& options,
                 Document& doc)
        : in_(data, size), out_(doc), doc_(doc), dpi_(options.dpi > 0 ? options.dpi : 203) {}

  protected:
    Cursor in_;
    Output out_;
    Document& doc_;
    int dpi_;
    std::map<std::string, GraphicElement> images_;
};

// Reads the stream with a Reader (a StreamReader with run()); an empty
// stream prints nothing.
template <typename Reader>
void readStream(const std::uint8_t* data, std::size_t size, const InterpretOptions& options,
                Document& out) {
    if (data == nullptr || size == 0) return;
    Reader(data, size, options, out).run();
}

}  // namespace support
}  // namespace preview
}  // namespace ORLN
