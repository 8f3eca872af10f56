// The language-neutral label model the preview interpreters build from a
// command stream and the renderer draws. Every coordinate and size is in
// printer dots at the resolution the stream was interpreted for; the
// interpreters convert whatever unit their language uses (millimetres, points,
// font multipliers) into dots.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace ORLN {
namespace preview {

// A label side may be at most this many dots (about 49 inches at 203 dpi,
// 16 inches at 600 dpi); a stream asking for more is refused.
constexpr int kMaxLabelDots = 10000;
// At most this many elements on one label and labels in one stream: the model
// of a hostile stream stays bounded whatever it repeats.
constexpr std::size_t kMaxElementsPerLabel = 100000;
constexpr std::size_t kMaxLabels = 100000;
// All pictures of one Document together hold at most this many bytes: a
// stored image recalled again and again cannot grow the model without bound.
constexpr std::size_t kMaxGraphicBytes = 64u << 20;
// A command not understood is kept as at most this many printable bytes, and
// at most kMaxUnknownKinds distinct ones are listed with their counts (the
// rest are only counted).
constexpr std::size_t kMaxUnknownText = 63;
constexpr std::size_t kMaxUnknownKinds = 32;
// Every coordinate and size an interpreter puts into the model lies within
// -kMaxCoordinate .. kMaxCoordinate, so that sums of two stay inside an int;
// what lies outside the label is clipped by the renderer.
constexpr int kMaxCoordinate = 1 << 24;

// Clockwise rotation of an element about its origin.
enum class Rotation { R0 = 0, R90 = 90, R180 = 180, R270 = 270 };

// n quarter turns clockwise for n of 1..3, else none.
inline Rotation quarterTurns(int n) {
    return n >= 1 && n <= 3 ? static_cast<Rotation>(n * 90) : Rotation::R0;
}

struct Point {
    int x = 0;
    int y = 0;
};

// How an element's dots meet what is already on the label: black ink, white
// (erasing), or exclusive-or (each of its dots turns the one under it over).
// A filled box drawn exclusive-or is a reversed area.
enum class Ink { Black, White, Xor };

// Where the lines of a text block stand within its width.
enum class Justify { Left, Center, Right, Full };

// Printer-font text. The renderer approximates printer fonts with one
// outline font: a character cell of cellWidth x cellHeight dots.
struct TextElement {
    int x = 0, y = 0;
    int cellWidth = 0, cellHeight = 0;
    Rotation rotation = Rotation::R0;
    bool reverse = false;  // white on a black box
    // (x, y) is the top-left corner of the turned text box rather than the
    // point it turns about.
    bool boxOrigin = false;
    std::string font;  // the stream's font name, kept for diagnostics
    // Bytes as the stream sent them (UTF-8 where it was), or turned into UTF-8
    // from the single-byte code page the stream selected for them.
    std::string text;
    Ink ink = Ink::Black;
    // A proportional face (condensed sans) instead of fixed cells: each
    // character as wide as its glyph, cellWidth / cellHeight its width scale.
    bool proportional = false;
    // (x, y) is the left end of the first line's baseline, turning with the
    // text (takes the place of boxOrigin).
    bool baselineOrigin = false;
    // A text block: with blockWidth > 0 the text wraps at spaces within that
    // many dots and each line is justified within it; with blockWidth or
    // maxLines set, a '\n' in the text breaks the line. maxLines > 0 drops the
    // lines past it; lineSpacing dots stand between lines.
    int blockWidth = 0;
    int maxLines = 0;
    int lineSpacing = 0;
    Justify justify = Justify::Left;
    int charSpacing = 0;  // dots added after every character
    int bold = 0;         // dots every stroke is widened by to its right
};

enum class Symbology {
    Code128,
    Code39,
    Code93,
    Code11,
    Codabar,
    Interleaved2of5,
    Industrial2of5,
    Standard2of5,
    Ean8,
    Ean13,
    UpcA,
    UpcE,
    Msi,
    Plessey,
    Postnet,
    Pdf417,
    Qr,
    DataMatrix,
    MaxiCode,
    Aztec,
    MicroPdf417,
};

// The QR error correction level of the letter L, M, Q or H (0 .. 3), else -1.
inline int qrLevel(int letter) {
    switch (letter) {
        case 'L':
            return 0;
        case 'M':
            return 1;
        case 'Q':
            return 2;
        case 'H':
            return 3;
        default:
            return -1;
    }
}

// Any symbol. 1D symbols use height, narrow and wide; two-dimensional ones
// use module (the dot size of one module, or the narrow bar for PDF417 with
// rowHeight) and the fields their symbology reads.
struct BarcodeElement {
    int x = 0, y = 0;
    Symbology type = Symbology::Code128;
    Rotation rotation = Rotation::R0;
    std::string data;       // the encoded content, bytes
    int height = 0;         // 1D bar height in dots
    int narrow = 1;         // 1D narrow bar, PDF417 module width
    int wide = 2;           // 1D wide bar (two-width symbologies)
    bool readable = false;  // human-readable line
    bool readableAbove = false;
    int module = 1;          // 2D module size in dots
    int rowHeight = 0;       // PDF417 row height in dots
    int ecc = -1;            // error correction level (-1: the symbology's default);
                             // QR: 0 L, 1 M, 2 Q, 3 H
    int columns = 0;         // PDF417 data columns, 0: automatic
    int rows = 0;            // PDF417 rows / Data Matrix rows, 0: automatic
    int symbolColumns = 0;   // Data Matrix columns, 0: automatic
    int mode = 0;            // QR model / MaxiCode mode, 0: default
    bool boxOrigin = false;  // (x, y) is the top-left corner of the turned symbol
    // (x, y) is the bottom-left corner of the symbol as printed (its bars
    // without the human-readable line), turning with it.
    bool bottomOrigin = false;
    std::string addOn;  // the 2- or 5-digit extension of an EAN / UPC symbol
    Ink ink = Ink::Black;
};

// radius > 0 rounds the corners with quarter circles of that many dots
// (at most half the shorter side).
struct BoxElement {
    int x = 0, y = 0, width = 0, height = 0, thickness = 1;
    Ink ink = Ink::Black;
    int radius = 0;
};

struct LineElement {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, thickness = 1;
    Ink ink = Ink::Black;
};

// The ellipse inscribed in the box (x, y, width, height), its outline
// thickness dots wide (a circle when width and height are equal).
struct EllipseElement {
    int x = 0, y = 0, width = 0, height = 0, thickness = 1;
    Ink ink = Ink::Black;
};

struct TriangleElement {
    Point corners[3];
    int thickness = 1;
    Ink ink = Ink::Black;
};

// A 1-bit picture: rows of (width + 7) / 8 bytes, most significant bit
// first, a set bit is a black dot (its clear bits leave the label as it is).
struct GraphicElement {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<std::uint8_t> bits;
    Ink ink = Ink::Black;
};

using Element = std::variant<TextElement, BarcodeElement, BoxElement, LineElement, EllipseElement,
                             TriangleElement, GraphicElement>;

// Moves the element dx dots right and dy dots down, its coordinates kept
// within kMaxCoordinate.
inline void moveElement(Element& element, int dx, int dy) {
    auto shift = [](int& v, int d) {
        v = int(std::clamp<long long>((long long)v + d, -kMaxCoordinate, kMaxCoordinate));
    };
    std::visit(
        [&](auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, LineElement>) {
                shift(e.x1, dx), shift(e.x2, dx), shift(e.y1, dy), shift(e.y2, dy);
            } else if constexpr (std::is_same_v<E, TriangleElement>) {
                for (Point& p : e.corners) shift(p.x, dx), shift(p.y, dy);
            } else {
                shift(e.x, dx), shift(e.y, dy);
            }
        },
        element);
}

struct Label {
    int width = 0;   // dots; 0 when the stream never said
    int height = 0;  // dots; 0 when the stream never said
    int copies = 1;
    std::vector<Element> elements;
    // Every element is drawn moved by this many dots (the label's home).
    int originX = 0, originY = 0;
    // The whole label as printed: turned 180 degrees, mirrored left to right,
    // black and white swapped (applied after the elements, in that order).
    bool turned = false;
    bool mirrored = false;
    bool inverted = false;
};

// Why a stream could not be interpreted to the end.
enum class StreamError {
    None,
    Truncated,    // a command or its data ended early
    TooLarge,     // a label side above kMaxLabelDots, or too many elements or labels
    BadArgument,  // a number or count that cannot be right
};

// One distinct command that was not understood and how often it came.
struct UnknownCommand {
    std::string name;
    std::size_t count = 0;
};

struct Document {
    std::vector<Label> labels;
    // Commands the interpreter did not understand: how many in all, the first
    // one, and the first kMaxUnknownKinds distinct ones with their counts.
    std::size_t unknownCount = 0;
    std::string firstUnknown;
    std::vector<UnknownCommand> unknown;
    StreamError error = StreamError::None;
    std::string errorText;  // a plain sentence naming the command and the limit
};

// Counts one command not understood (or a recall of something never stored),
// given by its name: at most kMaxUnknownText printable bytes of it, up to its
// line end, are kept, the first in firstUnknown, each distinct one in the
// list while it has room.
inline void noteUnknown(Document& document, const std::uint8_t* bytes, std::size_t size) {
    std::string name;
    for (std::size_t i = 0; i < size && name.size() < kMaxUnknownText; ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') break;
        name.push_back(bytes[i] >= 0x20 && bytes[i] < 0x7F ? char(bytes[i]) : '.');
    }
    if (document.unknownCount++ == 0) document.firstUnknown = name;
    for (UnknownCommand& u : document.unknown) {
        if (u.name != name) continue;
        u.count++;
        return;
    }
    if (document.unknown.size() < kMaxUnknownKinds)
        document.unknown.push_back(UnknownCommand{std::move(name), 1});
}

// "^XY (2), ^AB (1)": the list of commands not understood, with ", and N
// more" for those past the list or past maxBytes (the list then ends at an
// entry, and the whole text stays within maxBytes when that is 40 or more).
inline std::string unknownList(const Document& document, std::size_t maxBytes = std::string::npos) {
    std::string out;
    std::size_t listed = 0;
    for (const UnknownCommand& u : document.unknown) {
        std::string entry =
            (out.empty() ? "" : ", ") + u.name + " (" + std::to_string(u.count) + ")";
        if (maxBytes != std::string::npos && out.size() + entry.size() + 32 > maxBytes) break;
        out += entry;
        listed += u.count;
    }
    if (document.unknownCount > listed)
        out += (out.empty() ? "" : ", and ") + std::to_string(document.unknownCount - listed) +
               " more";
    return out;
}

struct InterpretOptions {
    int dpi = 203;
};

}  // namespace preview
}  // namespace ORLN
