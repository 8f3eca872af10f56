// The language-neutral label model the preview interpreters build from a
// command stream and the renderer draws. Every coordinate and size is in
// printer dots at the resolution the stream was interpreted for; the
// interpreters convert whatever unit their language uses (millimetres, points,
// font multipliers) into dots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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
// The first unknown command is kept as at most this many printable bytes.
constexpr std::size_t kMaxUnknownText = 63;
// Every coordinate and size an interpreter puts into the model lies within
// -kMaxCoordinate .. kMaxCoordinate, so that sums of two stay inside an int;
// what lies outside the label is clipped by the renderer.
constexpr int kMaxCoordinate = 1 << 24;

// Clockwise rotation of an element about its origin.
enum class Rotation { R0 = 0, R90 = 90, R180 = 180, R270 = 270 };

struct Point {
    int x = 0;
    int y = 0;
};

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
};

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
    // (x, y) is the bottom-left corner of the unturned symbol, the point it
    // turns about (a language whose rows count up from the bottom edge).
    bool bottomOrigin = false;
};

struct BoxElement {
    int x = 0, y = 0, width = 0, height = 0, thickness = 1;
};

struct LineElement {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, thickness = 1;
};

// The ellipse inscribed in the box (x, y, width, height), its outline
// thickness dots wide.
struct EllipseElement {
    int x = 0, y = 0, width = 0, height = 0, thickness = 1;
};

struct TriangleElement {
    Point corners[3];
    int thickness = 1;
};

// A 1-bit picture: rows of (width + 7) / 8 bytes, most significant bit
// first, a set bit is a black dot.
struct GraphicElement {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<std::uint8_t> bits;
};

using Element = std::variant<TextElement, BarcodeElement, BoxElement, LineElement, EllipseElement,
                             TriangleElement, GraphicElement>;

struct Label {
    int width = 0;   // dots; 0 when the stream never said
    int height = 0;  // dots; 0 when the stream never said
    int copies = 1;
    std::vector<Element> elements;
};

// Why a stream could not be interpreted to the end.
enum class StreamError {
    None,
    Truncated,    // a command or its data ended early
    TooLarge,     // a label side above kMaxLabelDots, or too many elements or labels
    BadArgument,  // a number or count that cannot be right
};

struct Document {
    std::vector<Label> labels;
    // Commands the interpreter does not know: how many, and the first one.
    std::size_t unknownCount = 0;
    std::string firstUnknown;
    StreamError error = StreamError::None;
    std::string errorText;  // a plain sentence naming the command and the limit
};

// Counts one unknown command (or a recall of something never stored) and
// keeps the first as at most kMaxUnknownText printable bytes, up to its line end.
inline void noteUnknown(Document& document, const std::uint8_t* bytes, std::size_t size) {
    if (document.unknownCount++ > 0) return;
    for (std::size_t i = 0; i < size && document.firstUnknown.size() < kMaxUnknownText; ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') break;
        document.firstUnknown.push_back(bytes[i] >= 0x20 && bytes[i] < 0x7F ? char(bytes[i]) : '.');
    }
}

struct InterpretOptions {
    int dpi = 203;
};

}  // namespace preview
}  // namespace ORLN
