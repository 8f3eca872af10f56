// VEXA streams: lines ended by CR LF. System commands start with SOH or STX
// (label size, settings, image downloads); a label is a run of fixed-width
// field records (rotation digit, field type, sizes, row, column, data) closed
// by "Q" (the quantity) and "E" (print). Two pieces are binary: a picture
// record carries its dot width and rows as raw 16-bit numbers and then its
// rows, and an image download carries a whole BMP or PCX file, whose own
// header gives its length.
//
// Printer fonts are approximated by a character cell (see kFontCells); the
// fonts named by three characters ending in a point size are sized from it.
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "preview/Interpreter.h"
#include "preview/vexc/InterpretSupport.h"

namespace ORLN {
namespace preview {

namespace {

using support::Cursor;
using support::fail;
using support::noteUnknown;
using support::parseDigits;

constexpr char kSOH = 0x01;
constexpr char kSTX = 0x02;

// Character cell, in dots at 203 dpi, of the numbered printer fonts 0..9 at
// multiplier 1 (an approximation of their real glyphs).
struct FontCell {
    int width, height;
};
constexpr FontCell kFontCells[] = {{8, 10},  {10, 13}, {12, 18}, {14, 22}, {16, 28},
                                   {20, 36}, {24, 44}, {14, 20}, {16, 24}, {12, 18}};
constexpr FontCell kOtherFontCell = {12, 18};

// A width character: 0..9 as the digit, above 9 the character 56 + value.
int widthValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 56;
    return -1;
}

bool symbologyOf(char letter, Symbology& type, bool& readable) {
    static const char kLetters[] = "EAOGFIDBC";
    static const Symbology kTypes[] = {
        Symbology::Code128, Symbology::Code39,  Symbology::Code93,          Symbology::Ean8,
        Symbology::Ean13,   Symbology::Codabar, Symbology::Interleaved2of5, Symbology::UpcA,
        Symbology::UpcE};
    readable = letter >= 'A' && letter <= 'Z';
    char upper = readable ? letter : static_cast<char>(letter - 0x20);
    for (int i = 0; i < 9; ++i)
        if (kLetters[i] == upper) {
            type = kTypes[i];
            return true;
        }
    return false;
}

Rotation rotationOf(char digit) {
    switch (digit) {
        case '2':
            return Rotation::R90;
        case '3':
            return Rotation::R180;
        case '4':
            return Rotation::R270;
        default:
            return Rotation::R0;
    }
}

class VexaReader {
  public:
    VexaReader(const std::uint8_t* data, std::size_t size, const InterpretOptions& options,
               Document& doc)
        : in_(data, size), out_(doc), doc_(doc), dpi_(options.dpi > 0 ? options.dpi : 203) {}

    void run() {
        while (!in_.atEnd() && out_.ok()) command();
        // A label still being composed (a trace read before its print) is
        // kept as it stands.
        if (out_.ok() && pending_ && !label_.elements.empty()) {
            label_.width = width_;
            label_.height = height_;
            out_.addLabel(label_);
        }
    }

  private:
    void command() {
        int b = in_.peek();
        if (b == '\r' || b == '\n') return in_.skip(1);
        if (b == kSTX && in_.peek(1) == 'I') return download();
        if (in_.startsWith("1Y11001")) return picture();
        std::string_view line;
        bool ended = in_.line(line);
        if (!ended && !line.empty() && isCommandStart(line))
            return (void)fail(doc_, StreamError::Truncated,
                              "command \"" + printable(line) + "\" ends without its line end");
        if (b == kSOH) return systemSOH(line);
        if (b == kSTX) return systemSTX(line);
        if (b >= '1' && b <= '4') return record(line);
        labelCommand(line);
    }

    static bool isCommandStart(std::string_view line) {
        char c = line[0];
        return c == kSOH || c == kSTX || (c >= '1' && c <= '4') || c == 'Q' || c == 'E';
    }

    static std::string printable(std::string_view text) {
        std::string s;
        for (char c : text.substr(0, 20))
            s.push_back(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F ? c : '.');
        return s;
    }

    // ---- System commands ----------------------------------------------------------------

    void systemSOH(std::string_view line) {
        std::string_view rest = line.substr(1);
        if (rest == "D" || rest == "H" || rest == "#") return;
        noteUnknown(doc_, line);
    }

    void systemSTX(std::string_view line) {
        std::string_view c = line.substr(1);
        auto starts = [&](std::string_view p) { return c.substr(0, p.size()) == p; };
        if (starts("Kw") || (starts("c") && c.size() > 1)) {
            bool width = starts("Kw");
            long dots = 0;
            std::string_view digits = c.substr(width ? 2 : 1);
            if (!parseDigits(digits, dots))
                return (void)fail(doc_, StreamError::BadArgument,
                                  std::string(width ? "Kw" : "c") + ": label " +
                                      (width ? "width" : "height") + " \"" + printable(digits) +
                                      "\" is not a number");
            if (!out_.checkSide(width ? "Kw" : "c", width ? "width" : "height", dots)) return;
            (width ? width_ : height_) = static_cast<int>(dots);
            return;
        }
        // Label formatting, print end, feed, cut, calibration, test page,
        // defaults, flash, deletes, register writes, sensor, direction, tear
        // position, listings, version, serial number.
        static const char* const kKnown[] = {"N",     "L",  "H",  "F",  "o",  "JC", "JP", "Z",
                                             "KrEEP", "qB", "xA", "xB", "j2", "j4", "r",  "e",
                                             "u0",    "u1", "f",  "WG", "WF", "v",  "#Y"};
        for (const char* known : kKnown) {
            std::string_view k(known);
            bool whole = k == "N" || k == "L" || k == "H" || k == "F" || k == "o" || k == "JC" ||
                         k == "Z" || k == "r" || k == "e" || k == "v" || k == "WG" || k == "WF" ||
                         k == "#Y" || k == "u0" || k == "u1" || k == "KrEEP" || k == "qB";
            if (whole ? c == k : starts(k)) {
                // Label formatting starts: the records that follow make a label.
                if (k == "L") current();
                return;
            }
        }
        noteUnknown(doc_, line);
    }

    // STX "I", the memory letter, the file kind (B: BMP, P: PCX), the name
    // and CR, then the file itself; STX "H" follows as a command of its own.
    void download() {
        const std::uint8_t* begin = in_.here();
        std::size_t n = 0;
        while (n < in_.remaining() && n < 24 && in_.peek(n) != '\r') ++n;
        if (in_.peek(n) != '\r')
            return (void)fail(doc_, StreamError::Truncated,
                              "image download: the name does not end with CR");
        std::string_view head(reinterpret_cast<const char*>(begin), n);
        in_.skip(n + 1);
        if (head.size() < 5 || (head[3] != 'B' && head[3] != 'P')) return noteUnknown(doc_, head);
        std::string name(head.substr(4));
        GraphicElement picture;
        std::size_t used = 0;
        std::string why;
        bool ok = head[3] == 'B'
                      ? support::decodeMonoBmp(in_.here(), in_.remaining(), picture, used, why)
                      : support::decodePcx(in_.here(), in_.remaining(), picture, used, why);
        if (!ok)
            return (void)fail(doc_, StreamError::BadArgument,
                              "image download " + printable(name) + ": " + why);
        in_.skip(used);
        if (!out_.charge(picture.bits.size())) return;
        images_[name] = std::move(picture);
    }

    // ---- Label formatting -----------------------------------------------------------------

    void labelCommand(std::string_view line) {
        if (line.empty()) return;
        char c = line[0];
        long v = 0;
        if (line == "E") return print();
        if (line == "X") return;  // leaves label formatting, prints nothing
        if (c == 'Q' && parseDigits(line.substr(1), v)) {
            if (v > support::kMaxCopies)
                return (void)fail(doc_, StreamError::BadArgument,
                                  "Q: label quantity " + std::to_string(v) +
                                      " is above the limit of " +
                                      std::to_string(support::kMaxCopies));
            quantity_ = static_cast<int>(v);
            return;
        }
        if ((c == 'C' || c == 'R') && parseDigits(line.substr(1), v) && v <= kMaxLabelDots) {
            (c == 'C' ? referenceX_ : referenceY_) = static_cast<int>(v);
            return;
        }
        // Label mode, speed and density inside label formatting, the
        // English font and its offset.
        if ((c == 'A' && line.size() == 2) || (c == 'P' && line.size() == 2) ||
            (c == 'H' && parseDigits(line.substr(1), v)) || line.substr(0, 2) == "#A" ||
            line.substr(0, 2) == "#B" || line.substr(0, 6) == "~WN00@" ||
            line.substr(0, 2) == "\x1DI")
            return;
        noteUnknown(doc_, line);
    }

    void print() {
        label_.width = width_;
        label_.height = height_;
        label_.copies = quantity_;
        out_.addLabel(label_, printed_);
        printed_ = true;
        pending_ = false;
        quantity_ = 1;
    }

    // The label that the next record goes to: after a print, a new one.
    Label& current() {
        if (!pending_) {
            label_ = Label();
            pending_ = true;
            printed_ = false;
        }
        return label_;
    }

    bool position(std::string_view record, std::size_t at, int& x, int& y) {
        long row = 0, column = 0;
        if (record.size() < at + 8 || !parseDigits(record.substr(at, 4), row) ||
            !parseDigits(record.substr(at + 4, 4), column))
            return fail(
                doc_, StreamError::BadArgument,
                "field record \"" + printable(record) + "\": row and column are not 4 digits");
        x = static_cast<int>(column) + referenceX_;
        y = static_cast<int>(row) + referenceY_;
        return true;
    }

    bool badRecord(std::string_view record, const char* what) {
        return fail(doc_, StreamError::BadArgument,
                    "field record \"" + printable(record) + "\": " + what);
    }

    void record(std::string_view r) {
        if (r.size() < 15) return (void)badRecord(r, "shorter than its 15-byte header");
        Rotation rotation = rotationOf(r[0]);
        char type = r[1];
        int x = 0, y = 0;
        if (!position(r, 7, x, y)) return;
        if (type >= '0' && type <= '9') return text(r, rotation, x, y);
        Symbology symbology;
        bool readable = false;
        if (symbologyOf(type, symbology, readable)) {
            BarcodeElement b;
            long height = 0;
            b.type = symbology;
            b.readable = readable;
            b.rotation = rotation;
            b.x = x;
            b.y = y;
            b.wide = widthValue(r[2]);
            b.narrow = widthValue(r[3]);
            if (b.wide < 1 || b.narrow < 1 || !parseDigits(r.substr(4, 3), height))
                return (void)badRecord(r, "bar widths or height are not readable");
            b.height = static_cast<int>(height);
            b.data = std::string(r.substr(15));
            out_.add(current(), std::move(b));
            return;
        }
        switch (type) {
            case 'z':
                return pdf417(r, rotation, x, y);
            case 'v':
            case 'w':
                return counted(r, rotation, x, y);
            case 'u': {
                BarcodeElement b;
                b.type = Symbology::MaxiCode;
                b.x = x;
                b.y = y;
                b.data = std::string(r.substr(15));
                out_.add(current(), std::move(b));
                return;
            }
            case 'X':
                return shape(r, x, y);
            case 'Y':
                return storedPicture(r, x, y);
            default:
                noteUnknown(doc_, r);
        }
    }

    void text(std::string_view r, Rotation rotation, int x, int y) {
        int w = widthValue(r[2]), h = widthValue(r[3]);
        if (w < 1 || h < 1) return (void)badRecord(r, "font multipliers are not readable");
        TextElement t;
        t.x = x;
        t.y = y;
        t.rotation = rotation;
        long points = 0;
        if (r[1] != '9') {
            t.font = std::string(1, r[1]);
            FontCell cell = kFontCells[r[1] - '0'];
            t.cellWidth = support::scaleDots(cell.width * w, dpi_);
            t.cellHeight = support::scaleDots(cell.height * h, dpi_);
        } else if (t.font = std::string(r.substr(4, 3));
                   parseDigits(r.substr(5, 2), points) && points > 0) {
            // A point size in the name's last two digits: 72 points an inch,
            // the cell half as wide as it is high.
            int dots = static_cast<int>((points * dpi_ + 36) / 72);
            t.cellWidth = (dots + 1) / 2 * w;
            t.cellHeight = dots * h;
        } else {
            t.cellWidth = support::scaleDots(kOtherFontCell.width * w, dpi_);
            t.cellHeight = support::scaleDots(kOtherFontCell.height * h, dpi_);
        }
        t.text = std::string(r.substr(15));
        out_.add(current(), std::move(t));
    }

    // r z W H 000 row column F level 0 0 rows columns data
    void pdf417(std::string_view r, Rotation rotation, int x, int y) {
        long level = 0, rows = 0, columns = 0;
        int w = widthValue(r[2]), h = widthValue(r[3]);
        if (r.size() < 23 || r[15] != 'F' || w < 1 || h < 1 ||
            !parseDigits(r.substr(16, 1), level) || !parseDigits(r.substr(19, 2), rows) ||
            !parseDigits(r.substr(21, 2), columns))
            return (void)badRecord(r, "not the form of a PDF417 record");
        BarcodeElement b;
        b.type = Symbology::Pdf417;
        b.rotation = rotation;
        b.x = x;
        b.y = y;
        b.narrow = w;
        b.module = w;
        b.rowHeight = h;
        b.ecc = static_cast<int>(level);
        b.rows = static_cast<int>(rows);
        b.columns = static_cast<int>(columns);
        b.data = std::string(r.substr(23));
        out_.add(current(), std::move(b));
    }

    // QR (v) and Data Matrix (w): module size, model or shape, and the count
    // of the data bytes that follow the 23-byte header.
    void counted(std::string_view r, Rotation rotation, int x, int y) {
        long module = 0, model = 0, count = 0;
        if (r.size() < 23 || !parseDigits(r.substr(15, 2), module) ||
            !parseDigits(r.substr(17, 1), model) || !parseDigits(r.substr(19, 4), count))
            return (void)badRecord(r, "module size, model and count are not digits");
        std::string_view data = r.substr(23);
        if (static_cast<std::size_t>(count) != data.size())
            return (void)badRecord(r,
                                   ("its count " + std::to_string(count) + " does not match its " +
                                    std::to_string(data.size()) + " data bytes")
                                       .c_str());
        BarcodeElement b;
        b.rotation = rotation;
        b.x = x;
        b.y = y;
        b.module = static_cast<int>(module < 1 ? 1 : module);
        if (r[1] == 'v') {
            // The error correction letter and the input mode before a comma.
            static const char kLevels[] = "LMQH";
            b.type = Symbology::Qr;
            b.mode = static_cast<int>(model);
            if (data.size() >= 3 && data[2] == ',') {
                for (int i = 0; i < 4; ++i)
                    if (data[0] == kLevels[i]) b.ecc = i;
                data = data.substr(3);
            }
        } else {
            b.type = Symbology::DataMatrix;
            b.rotation = Rotation::R0;
        }
        b.data = std::string(data);
        out_.add(current(), std::move(b));
    }

    // Boxes (b) and lines drawn as a closed outline (P).
    void shape(std::string_view r, int x, int y) {
        long t = 0, a = 0, b = 0, c = 0;
        if (r.size() < 31 || !parseDigits(r.substr(4, 3), t) || !parseDigits(r.substr(16, 4), a) ||
            !parseDigits(r.substr(20, 4), b) || !parseDigits(r.substr(24, 4), c))
            return (void)badRecord(r, "not the form of a box or line record");
        if (r[15] == 'b' && r.size() == 32) {
            long side = 0;
            if (!parseDigits(r.substr(28, 4), side)) return (void)badRecord(r, "thickness");
            BoxElement box;
            box.x = x;
            box.y = y;
            box.width = static_cast<int>(a);
            box.height = static_cast<int>(b);
            box.thickness = static_cast<int>(c);
            out_.add(current(), box);
            return;
        }
        if (r[15] == 'P' && r.size() == 39 && r.substr(16, 7) == "0010001") {
            long endRow = 0, endColumn = 0;
            if (!parseDigits(r.substr(23, 4), endRow) || !parseDigits(r.substr(27, 4), endColumn))
                return (void)badRecord(r, "line end is not 4 digits");
            LineElement line;
            line.x1 = x;
            line.y1 = y;
            line.x2 = static_cast<int>(endColumn) + referenceX_;
            line.y2 = static_cast<int>(endRow) + referenceY_;
            line.thickness = static_cast<int>(t);
            out_.add(current(), line);
            return;
        }
        noteUnknown(doc_, r);
    }

    // 1Y11000 row column NAME: an image the stream downloaded earlier.
    void storedPicture(std::string_view r, int x, int y) {
        if (r.substr(2, 5) != "11000" || r.size() == 15) return noteUnknown(doc_, r);
        auto found = images_.find(std::string(r.substr(15)));
        if (found == images_.end()) return noteUnknown(doc_, r);
        GraphicElement g = found->second;
        g.x = x;
        g.y = y;
        out_.add(current(), std::move(g));
    }

    // 1Y11001 row column CR, the dot width and rows as 16-bit numbers (low
    // byte first), the rows, CR LF.
    void picture() {
        if (in_.remaining() < 20)
            return (void)fail(doc_, StreamError::Truncated,
                              "picture record: its header ends early");
        std::string_view head(reinterpret_cast<const char*>(in_.here()), 16);
        int x = 0, y = 0;
        if (head[15] != '\r' || !position(head, 7, x, y))
            return (void)badRecord(head, "not the header of a picture");
        const std::uint8_t* sizes = in_.here() + 16;
        long dots = sizes[0] | (sizes[1] << 8);
        long rows = sizes[2] | (sizes[3] << 8);
        if (dots > kMaxLabelDots || rows > kMaxLabelDots)
            return (void)fail(doc_, StreamError::TooLarge,
                              "picture record: " + std::to_string(dots) + " x " +
                                  std::to_string(rows) + " dots is above the limit of " +
                                  std::to_string(kMaxLabelDots));
        in_.skip(20);
        std::size_t bytes =
            static_cast<std::size_t>((dots + 7) / 8) * static_cast<std::size_t>(rows);
        if (bytes > in_.remaining())
            return (void)fail(doc_, StreamError::Truncated,
                              "picture record: " + std::to_string(bytes) + " bytes, only " +
                                  std::to_string(in_.remaining()) + " remain");
        GraphicElement g;
        g.x = x;
        g.y = y;
        g.width = static_cast<int>(dots);
        g.height = static_cast<int>(rows);
        g.bits.assign(in_.here(), in_.here() + bytes);
        in_.skip(bytes);
        if (!in_.startsWith("\r\n"))
            return (void)fail(doc_, StreamError::BadArgument,
                              "picture record: its rows are not followed by CR LF (its size "
                              "does not match its data)");
        in_.skip(2);
        out_.add(current(), std::move(g));
    }

    Cursor in_;
    support::Output out_;
    Document& doc_;
    int dpi_;
    std::map<std::string, GraphicElement> images_;
    // The label being composed; after a print it stays, so that E alone
    // prints it again, until label formatting or a record starts a new one.
    Label label_;
    bool pending_ = false;
    bool printed_ = false;  // label_ was added to the Document already
    int width_ = 0, height_ = 0;
    int quantity_ = 1;
    int referenceX_ = 0, referenceY_ = 0;
};

}  // namespace

void interpretVEXA(const std::uint8_t* data, std::size_t size, const InterpretOptions& options,
                   Document& out) {
    if (data == nullptr || size == 0) return;
    VexaReader(data, size, options, out).run();
}

}  // namespace preview
}  // namespace ORLN
