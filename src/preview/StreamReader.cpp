/*
 * Splits a stream into lines, parses its numbers and keeps the Document built from it within fixed
 * limits. Output tallies elements and picture bytes over the whole Document, so the totals hold
 * only for what passes through it. Each refusal goes through fail, whose false result travels up
 * to the parser.
 */
#include "preview/StreamReader.h"

#include <cstring>
#include <utility>
#include <variant>

namespace ORLN {
namespace preview {
namespace support {

bool Cursor::line(std::string_view& out) {
    const std::uint8_t* begin = here();
    const void* lf = std::memchr(begin, '\n', remaining());
    std::size_t length =
        lf ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(lf) - begin) : remaining();
    pos_ += lf ? length + 1 : length;
    // A CR is dropped only before an LF: "AB\r\n" gives "AB" and moves 4 bytes, while a final
    // "AB\r" keeps its CR. The view points into the stream's own bytes and must not outlive them.
    if (lf && length > 0 && begin[length - 1] == '\r') --length;
    out = std::string_view(reinterpret_cast<const char*>(begin), length);
    return lf != nullptr;
}

void noteUnknown(Document& doc, std::string_view command) {
    preview::noteUnknown(doc, reinterpret_cast<const std::uint8_t*>(command.data()),
                         command.size());
}

bool fail(Document& doc, StreamError error, std::string text) {
    // The first error wins; later ones, often its consequences, leave it untouched.
    if (doc.error == StreamError::None) {
        doc.error = error;
        doc.errorText = std::move(text);
    }
    return false;
}

bool parseDigits(std::string_view text, long& value) {
    // Nine digits reach 999999999 at most, which fits a 32-bit long, so the sum below cannot
    // overflow. Signs and blanks are refused, and value is unchanged on failure.
    if (text.empty() || text.size() > 9) return false;
    long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}

bool Output::checkSide(const char* command, const char* side, long dots) {
    if (dots <= kMaxLabelDots) return true;
    return fail(doc_, StreamError::TooLarge,
                std::string(command) + ": label " + side + " " + std::to_string(dots) +
                    " dots is above the limit of " + std::to_string(kMaxLabelDots));
}

bool Output::charge(std::size_t bytes) {
    // Compares with the room left, since adding first could wrap around for a huge size.
    // graphicBytes_ never passes the limit, so the subtraction cannot wrap either.
    if (bytes <= kMaxGraphicBytes - graphicBytes_) {
        graphicBytes_ += bytes;
        return true;
    }
    return fail(doc_, StreamError::TooLarge,
                "the pictures of the stream take more than " +
                    std::to_string(kMaxGraphicBytes >> 20) + " MiB");
}

bool Output::count(const Element& element) {
    if (elements_ >= kMaxElementsPerDocument)
        return fail(doc_, StreamError::TooLarge,
                    "the labels of the stream hold more than " +
                        std::to_string(kMaxElementsPerDocument) + " elements");
    ++elements_;
    const auto* picture = std::get_if<GraphicElement>(&element);
    return picture == nullptr || charge(picture->bits.size());
}

bool Output::add(Label& label, Element element) {
    // Tested before count, so an element refused here adds nothing to the totals.
    if (label.elements.size() >= kMaxElementsPerLabel)
        return fail(
            doc_, StreamError::TooLarge,
            "a label holds more than " + std::to_string(kMaxElementsPerLabel) + " elements");
    if (!count(element)) return false;
    label.elements.push_back(std::move(element));
    return true;
}

bool Output::addLabel(Label label, bool again) {
    if (doc_.labels.size() >= kMaxLabels)
        return fail(doc_, StreamError::TooLarge,
                    "the stream prints more than " + std::to_string(kMaxLabels) + " labels");
    // add has already counted the elements of a first print; each further copy counts them anew.
    // Three prints of a 10-element label thus count 30.
    if (again)
        for (const Element& e : label.elements)
            if (!count(e)) return false;
    doc_.labels.push_back(std::move(label));
    return true;
}

int scaleDots(int dots, int dpi) {
    // Adding 101, half of 203 rounded down, rounds to the nearest dot: 10 dots at 300 dpi give
    // 3101 / 203 = 15.
    long scaled = (static_cast<long>(dots) * dpi + 101) / 203;
    return scaled < 1 ? 1 : static_cast<int>(scaled);
}

}  // namespace support
}  // namespace preview
}  // namespace ORLN
