// VEXA streams: lines ended by CR LF. System commands start with SOH or STX
// (label size, settings, image downloads); a label is a run of fixed-width
// field records (rotation digit, field type, sizes, row, column, data) closed
// by "Q" (the quantity) and "E" (print). Two pieces are binary: a picture
// record carries its dot width and rows as raw 16-bit numbers and then its
// rows, and an image download carries a whole BMP or PCX file, whose own
// header gives its length.
//
// The home position is the lower-left corner of the label: a record's row is
// its distance above the bottom edge (of the label height the stream set, else
// of the renderer's page), and an element is placed by the bottom-left corner
// of its unturned box, about which it turns. Rows, columns and sizes are dots
// until "m" (tenths of a millimetre) or "n" (hundredths of an inch) changes
// the unit; "Dwh" makes one picture element w x h dots (1 x 1 until a stream
// sets it), which scales text, symbols and pictures.
//
// Printer fonts are approximated by a character cell (see kFontCells); the
// fonts named by three characters ending in a point size are sized from it.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "preview/Interpreter.h"
#include "preview/MonoImageFiles.h"
#include "preview/Render.h"
#include "preview/StreamReader.h"

namespace ORLN {
namespace preview {

namespace {

using namespace support;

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

// '1' upright, '2' .. '4' turned a quarter more each.
Rotation rotationOf(char digit) {
    return quarterTurns(digit - '1');
}

class VexaReader : public support::StreamReader {
  public:
    using StreamReader::StreamReader;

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
        // The stream's last command counts without its line end, unless it is
        // a record cut off inside its header.
        if (!ended && !line.empty() && isCommandStart(line) && (b >= '1' && b <= '4') &&
            line.size() < 15)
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
        if (rest == "D" || rest == "H" || rest == "#" || rest == "E" || rest == "F" ||
            rest == "A" || rest == "B" || rest == "C")
            return;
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
        if (c == "m" || c == "n") return units(c[0]);
        // Label formatting, print end, feed, cut, calibration, test page,
        // defaults, flash, deletes, register writes, sensor, direction, tear
        // position, listings, version, serial number; label length, start
        // offset, configuration, options, speed and symbol set.
        static const char* const kKnown[] = {"N",     "L",  "H",  "F",  "o",  "JC", "JP", "Z",
                                             "KrEEP", "qB", "xA", "xB", "j2", "j4", "r",  "e",
                                             "u0",    "u1", "f",  "WG", "WF", "v",  "#Y", "M",
                                             "x",     "O",  "K",  "V",  "S",  "y"};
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

    // "m" metric, "n" inches: the unit of rows, columns and sizes from here on.
    void units(char c) { unit_ = c == 'm' ? dpi_ / 254.0 : dpi_ / 100.0; }

    // A value in the stream's unit as dots, within the model's limits.
    int dots(long value) const {
        double d = static_cast<double>(value) * unit_ + 0.5;
        return d > support::kMaxCoordinate ? static_cast<int>(support::kMaxCoordinate)
                                           : static_cast<int>(d);
    }

    // The edge rows are measured up from: the label's bottom, or the bottom of
    // the page the renderer draws a label without a height on.
    int bottom() const {
        Label sized;
        sized.height = height_;
        return pageHeight(sized, dpi_);
    }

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
        if (line == "m" || line == "n") return units(c);
        if (c == 'D' && line.size() == 3 && isDigit(line[1]) && isDigit(line[2])) {
            // Pixel size: a 0 counts as 1.
            pixelWidth_ = line[1] > '0' ? line[1] - '0' : 1;
            pixelHeight_ = line[2] > '0' ? line[2] - '0' : 1;
            return;
        }
        // Label mode, speeds, heat, offsets, the symbol set and the zero's
        // slash inside label formatting, the English font and its offset.
        if ((std::strchr("ASPHOy", c) != nullptr && line.size() <= 6) || line == "z" ||
            line.substr(0, 2) == "#A" || line.substr(0, 2) == "#B" ||
            line.substr(0, 6) == "~WN00@" || line.substr(0, 2) == "\x1DI")
            return;
        noteUnknown(doc_, line);
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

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

    bool badRecord(std::string_view record, const char* what) {
        return fail(doc_, StreamError::BadArgument,
                    "field record \"" + printable(record) + "\": " + what);
    }

    // Where a record's field stands: its column and row in dots (x from the
    // left edge, y down from the top to the row), and its data.
    struct Place {
        int x = 0, y = 0;
        std::string_view data;
    };

    // The row and column at `at`: 4 digits each, or 3 in the older form (a
    // loose record, drawn and reported).
    bool position(std::string_view record, std::size_t at, Place& place, bool& loose) {
        std::size_t n = 0;
        while (at + n < record.size() && n < 8 && isDigit(record[at + n])) ++n;
        if (n < 6)
            return fail(
                doc_, StreamError::BadArgument,
                "field record \"" + printable(record) + "\": row and column are not 4 digits");
        std::size_t rowDigits = n == 8 ? 4 : 3, columnDigits = n == 6 ? 3 : 4;
        loose = loose || n < 8;
        long row = 0, column = 0;
        parseDigits(record.substr(at, rowDigits), row);
        parseDigits(record.substr(at + rowDigits, columnDigits), column);
        place.x = dots(column + referenceX_);
        place.y = bottom() - dots(row + referenceY_);
        place.data = record.substr(at + rowDigits + columnDigits);
        return true;
    }

    // A multiplier or width character; 0 (or an unreadable one) counts as 1
    // and makes the record loose.
    static int multiplier(char c, bool& loose) {
        int v = widthValue(c);
        if (v >= 1) return v;
        loose = true;
        return 1;
    }

    void record(std::string_view r) {
        if (r.size() < 13) return (void)badRecord(r, "shorter than its 15-byte header");
        bool loose = false;
        Place at;
        if (!position(r, 7, at, loose)) return;
        element(r, at, loose);
        // A record read although its fixed fields are not of their form.
        if (loose && out_.ok()) noteUnknown(doc_, r);
    }

    // Turns an unturned box of height h whose bottom-left corner is at
    // (x, y) into the model's origin: the box's top-left before turning.
    static void turnAbout(int x, int y, long h, Rotation rotation, int& ox, int& oy) {
        int d = static_cast<int>(h);
        ox = x + (rotation == Rotation::R90 ? d : rotation == Rotation::R270 ? -d : 0);
        oy = y + (rotation == Rotation::R0 ? -d : rotation == Rotation::R180 ? d : 0);
    }

    void element(std::string_view r, const Place& at, bool& loose) {
        Rotation rotation = rotationOf(r[0]);
        char type = r[1];
        if (type >= '0' && type <= '9') return text(r, rotation, at, loose);
        Symbology symbology;
        bool readable = false;
        if (symbologyOf(type, symbology, readable)) {
            BarcodeElement b;
            long height = 0;
            b.type = symbology;
            b.readable = readable;
            b.rotation = rotation;
            b.x = at.x;
            b.y = at.y;
            b.bottomOrigin = true;
            if (widthValue(r[2]) < 0 || widthValue(r[3]) < 0 ||
                !parseDigits(r.substr(4, 3), height))
                return (void)badRecord(r, "bar widths or height are not readable");
            b.wide = multiplier(r[2], loose) * pixelWidth_;
            b.narrow = multiplier(r[3], loose) * pixelWidth_;
            b.height = dots(height);
            b.data = std::string(at.data);
            out_.add(current(), std::move(b));
            return;
        }
        switch (type) {
            case 'z':
                return pdf417(r, rotation, at, loose);
            case 'v':
            case 'w':
                return counted(r, rotation, at);
            case 'u': {
                BarcodeElement b;
                b.type = Symbology::MaxiCode;
                b.x = at.x;
                b.y = at.y;
                b.bottomOrigin = true;
                b.data = std::string(at.data);
                out_.add(current(), std::move(b));
                return;
            }
            case 'X':
                return shape(r, at);
            case 'Y':
                return storedPicture(r, at);
            default:
                noteUnknown(doc_, r);
        }
    }

    void text(std::string_view r, Rotation rotation, const Place& at, bool& loose) {
        if (widthValue(r[2]) < 0 || widthValue(r[3]) < 0)
            return (void)badRecord(r, "font multipliers are not readable");
        int w = multiplier(r[2], loose) * pixelWidth_, h = multiplier(r[3], loose) * pixelHeight_;
        TextElement t;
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
            int size = static_cast<int>((points * dpi_ + 36) / 72);
            t.cellWidth = (size + 1) / 2 * w;
            t.cellHeight = size * h;
        } else {
            t.cellWidth = support::scaleDots(kOtherFontCell.width * w, dpi_);
            t.cellHeight = support::scaleDots(kOtherFontCell.height * h, dpi_);
        }
        turnAbout(at.x, at.y, t.cellHeight, rotation, t.x, t.y);
        t.text = std::string(at.data);
        out_.add(current(), std::move(t));
    }

    // r z W H 000 row column F level 0 0 rows columns data
    void pdf417(std::string_view r, Rotation rotation, const Place& at, bool& loose) {
        long level = 0, rows = 0, columns = 0;
        std::string_view d = at.data;
        if (d.size() < 8 || d[0] != 'F' || widthValue(r[2]) < 0 || widthValue(r[3]) < 0 ||
            !parseDigits(d.substr(1, 1), level) || !parseDigits(d.substr(4, 2), rows) ||
            !parseDigits(d.substr(6, 2), columns))
            return (void)badRecord(r, "not the form of a PDF417 record");
        BarcodeElement b;
        b.type = Symbology::Pdf417;
        b.rotation = rotation;
        b.x = at.x;
        b.y = at.y;
        b.bottomOrigin = true;
        b.narrow = multiplier(r[2], loose) * pixelWidth_;
        b.module = b.narrow;
        b.rowHeight = multiplier(r[3], loose) * pixelHeight_;
        b.ecc = static_cast<int>(level);
        b.rows = static_cast<int>(rows);
        b.columns = static_cast<int>(columns);
        b.data = std::string(d.substr(8));
        out_.add(current(), std::move(b));
    }

    // QR (v) and Data Matrix (w): module size, model or shape, and the count
    // of the data bytes that follow.
    void counted(std::string_view r, Rotation rotation, const Place& at) {
        long module = 0, model = 0, count = 0;
        std::string_view d = at.data;
        if (d.size() < 8 || !parseDigits(d.substr(0, 2), module) ||
            !parseDigits(d.substr(2, 1), model) || !parseDigits(d.substr(4, 4), count))
            return (void)badRecord(r, "module size, model and count are not digits");
        std::string_view data = d.substr(8);
        if (static_cast<std::size_t>(count) != data.size())
            return (void)badRecord(r,
                                   ("its count " + std::to_string(count) + " does not match its " +
                                    std::to_string(data.size()) + " data bytes")
                                       .c_str());
        BarcodeElement b;
        b.rotation = rotation;
        b.x = at.x;
        b.y = at.y;
        b.bottomOrigin = true;
        b.module = static_cast<int>(module < 1 ? 1 : module) * pixelWidth_;
        if (r[1] == 'v') {
            // The error correction letter and the input mode before a comma.
            b.type = Symbology::Qr;
            b.mode = static_cast<int>(model);
            if (data.size() >= 3 && data[2] == ',') {
                if (qrLevel(data[0]) >= 0) b.ecc = qrLevel(data[0]);
                data = data.substr(3);
            }
        } else {
            b.type = Symbology::DataMatrix;
            b.rotation = Rotation::R0;
        }
        b.data = std::string(data);
        out_.add(current(), std::move(b));
    }

    // The digits of `text` as `count` numbers of `width` digits each.
    static bool fixedNumbers(std::string_view text, std::size_t count, std::size_t width,
                             long* out) {
        if (text.size() < count * width) return false;
        for (std::size_t i = 0; i < count; ++i)
            if (!parseDigits(text.substr(i * width, width), out[i])) return false;
        return true;
    }

    static std::size_t leadingDigits(std::string_view text) {
        std::size_t n = 0;
        while (n < text.size() && isDigit(text[n])) ++n;
        return n;
    }

    // A solid rectangle w x h dots whose bottom-left corner is at (x, y).
    void solid(int x, int y, int w, int h) {
        BoxElement box;
        box.x = x;
        box.y = y - h;
        box.width = w;
        box.height = h;
        box.thickness = std::max(w, h);
        out_.add(current(), box);
    }

    // Boxes (b: width, height, top and bottom thickness, side thickness),
    // lines (l: width and height, a solid rectangle), each 4 digits or 3 in
    // the older form; lines written as a closed outline (P).
    void shape(std::string_view r, const Place& at) {
        std::string_view d = at.data;
        char kind = d.empty() ? '\0' : d[0];
        std::string_view digits = d.substr(d.empty() ? 0 : 1);
        std::size_t n = leadingDigits(digits);
        long v[4] = {0, 0, 0, 0};
        if (kind == 'b' || kind == 'l') {
            std::size_t count = kind == 'b' ? 4 : 2;
            std::size_t width = n >= 4 * count ? 4 : n >= 3 * count ? 3 : 0;
            if (width == 0 || !fixedNumbers(digits, count, width, v))
                return (void)badRecord(r, "not the form of a box or line record");
            if (n != width * count) noteUnknown(doc_, r);
            int w = dots(v[0]), h = dots(v[1]);
            if (kind == 'l') return solid(at.x, at.y, w, h);
            int across = dots(v[2]), side = dots(v[3]);
            if (across == side) {
                BoxElement box;
                box.x = at.x;
                box.y = at.y - h;
                box.width = w;
                box.height = h;
                box.thickness = across;
                out_.add(current(), box);
                return;
            }
            // Edges of two thicknesses: four solid bars.
            solid(at.x, at.y, w, std::min(across, h));
            solid(at.x, at.y - h + std::min(across, h), w, std::min(across, h));
            solid(at.x, at.y, std::min(side, w), h);
            solid(at.x + w - std::min(side, w), at.y, std::min(side, w), h);
            return;
        }
        long t = 0, endRow = 0, endColumn = 0;
        if (kind == 'P' && d.substr(1, 7) == "0010001" && parseDigits(r.substr(4, 3), t) &&
            fixedNumbers(d.substr(8), 1, 4, &endRow) &&
            fixedNumbers(d.substr(12), 1, 4, &endColumn)) {
            LineElement line;
            line.thickness = dots(t);
            line.x1 = at.x;
            line.y1 = at.y;
            line.x2 = dots(endColumn + referenceX_);
            line.y2 = bottom() - dots(endRow + referenceY_);
            // A line nearer horizontal grows up from its row, as the rows do.
            if (std::abs(line.x2 - line.x1) >= std::abs(line.y2 - line.y1)) {
                line.y1 -= line.thickness;
                line.y2 -= line.thickness;
            }
            out_.add(current(), line);
            return;
        }
        if (kind == 'P' || kind == 'b' || kind == 'l')
            return (void)badRecord(r, "not the form of a box or line record");
        noteUnknown(doc_, r);
    }

    // A picture of one element a pixel: each of its dots made
    // pixelWidth_ x pixelHeight_ dots.
    GraphicElement scaled(GraphicElement g) const {
        if (pixelWidth_ == 1 && pixelHeight_ == 1) return g;
        GraphicElement out;
        out.width = std::min(g.width * pixelWidth_, kMaxLabelDots);
        out.height = std::min(g.height * pixelHeight_, kMaxLabelDots);
        std::size_t inStride = (static_cast<std::size_t>(g.width) + 7) / 8;
        std::size_t outStride = (static_cast<std::size_t>(out.width) + 7) / 8;
        out.bits.assign(outStride * static_cast<std::size_t>(out.height), 0);
        for (int y = 0; y < out.height; ++y) {
            const std::uint8_t* src = g.bits.data() + inStride * std::size_t(y / pixelHeight_);
            std::uint8_t* dst = out.bits.data() + outStride * std::size_t(y);
            for (int x = 0; x < out.width; ++x) {
                int sx = x / pixelWidth_;
                if ((src[sx >> 3] >> (7 - (sx & 7))) & 1) dst[x >> 3] |= 0x80u >> (x & 7);
            }
        }
        return out;
    }

    // A picture whose bottom-left corner is at the record's place.
    void placePicture(GraphicElement g, const Place& at) {
        g = scaled(std::move(g));
        g.x = at.x;
        g.y = at.y - g.height;
        out_.add(current(), std::move(g));
    }

    // 1Y11000 row column NAME: an image the stream downloaded earlier.
    void storedPicture(std::string_view r, const Place& at) {
        if (r.substr(2, 5) != "11000" || at.data.empty()) return noteUnknown(doc_, r);
        auto found = images_.find(std::string(at.data));
        if (found == images_.end()) return noteUnknown(doc_, r);
        placePicture(found->second, at);
    }

    // 1Y11001 row column CR, the dot width and rows as 16-bit numbers (low
    // byte first), the rows, CR LF.
    void picture() {
        if (in_.remaining() < 20)
            return (void)fail(doc_, StreamError::Truncated,
                              "picture record: its header ends early");
        std::string_view head(reinterpret_cast<const char*>(in_.here()), 16);
        Place at;
        bool loose = false;
        if (head[15] != '\r' || !position(head.substr(0, 15), 7, at, loose) || loose)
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
        g.width = static_cast<int>(dots);
        g.height = static_cast<int>(rows);
        g.bits.assign(in_.here(), in_.here() + bytes);
        in_.skip(bytes);
        if (!in_.startsWith("\r\n"))
            return (void)fail(doc_, StreamError::BadArgument,
                              "picture record: its rows are not followed by CR LF (its size "
                              "does not match its data)");
        in_.skip(2);
        placePicture(std::move(g), at);
    }

    // The label being composed; after a print it stays, so that E alone
    // prints it again, until label formatting or a record starts a new one.
    Label label_;
    bool pending_ = false;
    bool printed_ = false;  // label_ was added to the Document already
    int width_ = 0, height_ = 0;
    int quantity_ = 1;
    int referenceX_ = 0, referenceY_ = 0;
    double unit_ = 1.0;  // dots per unit of rows, columns and sizes
    int pixelWidth_ = 1, pixelHeight_ = 1;
};

}  // namespace

void interpretVEXA(const std::uint8_t* data, std::size_t size, const InterpretOptions& options,
                   Document& out) {
    support::readStream<VexaReader>(data, size, options, out);
}

}  // namespace preview
}  // namespace ORLN
