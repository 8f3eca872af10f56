// VEXC streams: keyword lines framed by a label header ("! offset 200 200
// height quantity") and PRINT, with binary pieces between them: the one-byte
// and three-byte requests a printer answers (status, media, model name), the
// CG picture rows inside a label and the files stored with "! CISDF". The
// stream is therefore read command by command: a label's lines one at a time,
// a picture by the byte count of its header, a stored file by its length line.
//
// Inside a label the short forms of the commands (T, VT, B, VB, L, IL, EG,
// CG ...) are the long ones; CENTER, RIGHT and LEFT justify the text that
// follows between 0 and a width, SETMAG magnifies it.
//
// Printer fonts are approximated by a character cell (see kFontCells); the
// readable line of a barcode follows the last BT line of its label.
#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "preview/Interpreter.h"
#include "preview/MonoImageFiles.h"
#include "preview/Render.h"
#include "preview/StreamReader.h"
#include "preview/TextRender.h"

namespace ORLN {
namespace preview {

namespace {

using namespace support;

// Character cell, in dots at 203 dpi, of the printer fonts 0..7 at size 0
// and 1; size s >= 2 multiplies the cell by s. An approximation: the real
// glyphs differ in shape and spacing.
struct FontCell {
    int width, height;
};
constexpr FontCell kFontCells[] = {{8, 12},  {10, 16}, {10, 20}, {12, 22},
                                   {12, 24}, {14, 28}, {16, 32}, {12, 24}};
constexpr FontCell kOtherFontCell = {12, 24};

// The long form of a label command written short (T for TEXT ...), else the
// keyword itself.
std::string_view longForm(std::string_view keyword) {
    static const std::pair<const char*, const char*> kShort[] = {{"T", "TEXT"},
                                                                 {"VT", "TEXT90"},
                                                                 {"VTEXT", "TEXT90"},
                                                                 {"T90", "TEXT90"},
                                                                 {"T180", "TEXT180"},
                                                                 {"T270", "TEXT270"},
                                                                 {"B", "BARCODE"},
                                                                 {"VB", "VBARCODE"},
                                                                 {"L", "LINE"},
                                                                 {"IL", "INVERSE-LINE"},
                                                                 {"PAGE-WIDTH", "PW"},
                                                                 {"EG", "EXPANDED-GRAPHICS"},
                                                                 {"VEG", "VEXPANDED-GRAPHICS"},
                                                                 {"CG", "COMPRESSED-GRAPHICS"},
                                                                 {"VCG", "VCOMPRESSED-GRAPHICS"},
                                                                 {"BARCODE-TEXT", "BT"}};
    for (const auto& row : kShort)
        if (keyword == row.first) return row.second;
    return keyword;
}

// Settings inside a label: known, nothing to draw.
bool knownLabelSetting(std::string_view keyword) {
    static const char* const kSettings[] = {
        "ENCODING",        "COUNTRY", "TONE",    "CONTRAST",  "SPEED",     "PAGE-HEIGHT",
        "JOURNAL",         "PACE",    "NO-PACE", "BAR-SENSE", "GAP-SENSE", "PREFEED",
        "POSTFEED",        "ON-FEED", "SETFF",   "BEEP",      "WAIT",      "TIMEOUT",
        "ON-OUT-OF-PAPER", "MULTI",   "SETLP",   "UNDERLINE", "SET-TOF",   "NO-JOURNAL",
        "PRINT-MODE",      "LABEL"};
    for (const char* known : kSettings)
        if (keyword == known) return true;
    return false;
}

// Splits the first `n` blank-separated fields of `line`; `rest` is what
// follows the one blank after the last field. False when fewer fields exist.
bool splitFields(std::string_view line, std::size_t n, std::string_view* fields,
                 std::string_view& rest) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < n; ++i) {
        while (at < line.size() && line[at] == ' ') ++at;
        std::size_t begin = at;
        while (at < line.size() && line[at] != ' ') ++at;
        if (at == begin) return false;
        fields[i] = line.substr(begin, at - begin);
    }
    rest = at < line.size() ? line.substr(at + 1) : std::string_view();
    return true;
}

std::string upper(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool knownUtility(std::string_view verb) {
    static const char* const kVerbs[] = {"DIR",
                                         "DEL",
                                         "getvar",
                                         "setvar",
                                         "do",
                                         "PRN-CONFIG-LIST",
                                         "MEDIA-CALIBRATE",
                                         "SPEED",
                                         "TONE",
                                         "MN",
                                         "POST-TENSION",
                                         "PRINT-MODE",
                                         "PRINT-ORIENT"};
    for (const char* known : kVerbs)
        if (verb == known) return true;
    // The settings of a label, sent as utilities of their own.
    if (knownLabelSetting(verb) || verb == "PW" || verb == "PAGE-WIDTH") return true;
    return false;
}

// Commands that only set the printer up or ask it something: known, and
// nothing to draw.
bool knownSettingLine(std::string_view line) {
    if (line == "! U1") return true;
    if (line.substr(0, 5) == "! U1 ") {
        std::string_view verb = line.substr(5);
        return knownUtility(verb.substr(0, verb.find(' ')));
    }
    return line.substr(0, 9) == "SET-DATE " || line.substr(0, 9) == "SET-TIME " ||
           line == "RECOVER-FACTORY" || line.substr(0, 6) == "~WN00@";
}

class VexcReader : public support::StreamReader {
  public:
    using StreamReader::StreamReader;

    void run() {
        while (!in_.atEnd() && out_.ok()) command();
    }

  private:
    // ---- Outside a label -----------------------------------------------------------

    void command() {
        switch (in_.peek()) {
            case 0x1B:  // ESC j 0x12: which media
                return binary(in_.peek(1) == 'j' ? 3 : 0);
            case 0x10:  // DLE EOT n: status
                return binary(in_.peek(1) == 0x04 ? 3 : 0);
            case 0x1D:  // GS I C / GS I D / GS a n / the firmware request
                if (in_.peek(1) == 'I' || in_.peek(1) == 'a') return binary(3);
                if (in_.startsWith("\x1D\x99\x42\x45\x92\x9A\x35")) return binary(7);
                return binary(0);
            case 0x0C:  // FF: feed
            case '\r':
            case '\n':
                return in_.skip(1);
            default:
                break;
        }
        std::string_view line;
        bool ended = in_.line(line);
        if (line.substr(0, 2) == "! " && line.size() > 2 && line[2] >= '0' && line[2] <= '9') {
            label(line);
        } else if (line.substr(0, 7) == "! CISDF") {
            storeFile(line);
        } else if (line.substr(0, 5) == "! UF ") {
            recallFormat(line);
        } else if (!knownSettingLine(line)) {
            noteUnknown(doc_, line.substr(0, line.find(' ')));
        } else if (!ended) {
            fail(doc_, StreamError::Truncated,
                 "command \"" + std::string(line.substr(0, 20)) + "\" ends without its line end");
        }
    }

    // A binary request of `length` bytes (0: not one this language knows,
    // skipped to the next line end or control byte).
    void binary(std::size_t length) {
        if (length > 0) {
            if (in_.remaining() < length)
                fail(doc_, StreamError::Truncated,
                     "a binary request ends after " + std::to_string(in_.remaining()) + " bytes");
            return in_.skip(length);
        }
        const std::uint8_t* begin = in_.here();
        std::size_t n = 1;
        while (n < in_.remaining()) {
            int b = in_.peek(n);
            if (b == 0x1B || b == 0x1D || b == 0x10 || b == 0x0C) break;
            ++n;
            if (b == '\n') break;
        }
        in_.skip(n);
        noteUnknown(doc_, std::string_view(reinterpret_cast<const char*>(begin), n));
    }

    // "! CISDF", the name, the length and the checksum in hexadecimal, each
    // on a line of its own, then the file's bytes.
    void storeFile(std::string_view head) {
        if (head != "! CISDF") return noteUnknown(doc_, head);
        std::string_view name, length, checksum;
        if (!in_.line(name) || !in_.line(length) || !in_.line(checksum))
            return (void)fail(
                doc_, StreamError::Truncated,
                "! CISDF: the stored file's name, length and checksum lines end early");
        long size = 0, sum = 0;
        if (!hex(length, 8, size) || !hex(checksum, 4, sum))
            return (void)fail(doc_, StreamError::BadArgument,
                              "! CISDF: length \"" + std::string(length.substr(0, 12)) +
                                  "\" or checksum \"" + std::string(checksum.substr(0, 8)) +
                                  "\" is not hexadecimal");
        if (static_cast<unsigned long>(size) > in_.remaining())
            return (void)fail(doc_, StreamError::Truncated,
                              "! CISDF: file " + std::string(name.substr(0, 20)) + " of " +
                                  std::to_string(size) + " bytes, only " +
                                  std::to_string(in_.remaining()) + " remain");
        const std::uint8_t* file = in_.here();
        in_.skip(static_cast<std::size_t>(size));
        unsigned total = 0;
        for (long i = 0; i < size; ++i) total += file[i];
        if (((total + static_cast<unsigned>(sum)) & 0xFFFFu) != 0)
            return (void)fail(doc_, StreamError::BadArgument,
                              "! CISDF: checksum of file " + std::string(name.substr(0, 20)) +
                                  " does not match its bytes");
        std::string key = upper(name);
        if (key.size() < 4 || key.compare(key.size() - 4, 4, ".PCX") != 0) return;  // a font
        GraphicElement picture;
        std::size_t used = 0;
        std::string why;
        if (!support::decodePcx(file, static_cast<std::size_t>(size), picture, used, why))
            return noteUnknown(doc_, "stored " + key + ": " + why);
        if (!out_.charge(picture.bits.size())) return;
        images_[key] = std::move(picture);
    }

    static bool hex(std::string_view text, std::size_t digits, long& value) {
        if (text.empty() || text.size() > digits) return false;
        long v = 0;
        for (char c : text) {
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                           : -1;
            if (d < 0) return false;
            v = v * 16 + d;
        }
        value = v;
        return true;
    }

    // "! UF name" and one value per line. No stream of this SDK defines a
    // format it can recall, so the recall is reported and its values skipped.
    void recallFormat(std::string_view line) {
        noteUnknown(doc_, line);
        while (!in_.atEnd()) {
            int b = in_.peek();
            if (b == '!' || b == 0x1B || b == 0x1D || b == 0x10 || b == 0x0C) break;
            std::string_view value;
            in_.line(value);
        }
    }

    // ---- A label ------------------------------------------------------------------------

    enum class Align { Left, Center, Right };

    struct LabelState {
        Label label;
        int offset = 0;
        double unit = 1.0;  // dots per unit of the coordinates
        bool readable = false;
        Align justify = Align::Left;
        long justifyEnd = 0;  // dots; 0: the page width
        int magX = 1, magY = 1;
        int bold = 0, spacing = 0;  // dots, of the text that follows
    };

    void label(std::string_view header) {
        std::string_view f[5], rest;
        long offset = 0, hres = 0, vres = 0, height = 0, quantity = 0;
        if (!splitFields(header.substr(2), 5, f, rest) || !rest.empty() ||
            !parseDigits(f[0], offset) || !parseDigits(f[1], hres) || !parseDigits(f[2], vres) ||
            !parseDigits(f[3], height) || !parseDigits(f[4], quantity))
            return (void)fail(
                doc_, StreamError::BadArgument,
                "label header \"" + std::string(header.substr(0, 40)) + "\" is not five numbers");
        if (quantity > support::kMaxCopies)
            return (void)fail(doc_, StreamError::BadArgument,
                              "label quantity " + std::to_string(quantity) +
                                  " is above the limit of " + std::to_string(support::kMaxCopies));
        if (offset > kMaxLabelDots)
            return (void)fail(doc_, StreamError::TooLarge,
                              "label offset " + std::to_string(offset) +
                                  " dots is above the limit of " + std::to_string(kMaxLabelDots));
        if (!out_.checkSide("label header", "height", height)) return;
        LabelState s;
        s.label.height = static_cast<int>(height);
        s.label.copies = static_cast<int>(quantity);
        s.offset = static_cast<int>(offset);
        while (out_.ok()) {
            if (in_.atEnd()) {
                fail(doc_, StreamError::Truncated, "the label ends before its PRINT line");
                break;
            }
            if (const char* form = rawPicture()) {
                picture(s, form);
                continue;
            }
            std::string_view line;
            in_.line(line);
            while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
                line.remove_suffix(1);
            if (line == "PRINT") break;
            labelLine(s, line);
        }
        if (s.offset != 0)
            for (Element& e : s.label.elements) moveElement(e, s.offset, 0);
        out_.addLabel(std::move(s.label));
    }

    // The keyword of a raw picture line at the read position (its bytes
    // follow its header on the same line), or nullptr.
    const char* rawPicture() const {
        static const char* const kForms[] = {"CG ", "VCG ", "COMPRESSED-GRAPHICS ",
                                             "VCOMPRESSED-GRAPHICS "};
        for (const char* form : kForms)
            if (in_.startsWith(form)) return form;
        return nullptr;
    }

    void labelLine(LabelState& s, std::string_view line) {
        std::size_t blank = line.find(' ');
        std::string_view keyword = longForm(line.substr(0, blank));
        std::string_view args =
            blank != std::string_view::npos ? line.substr(blank + 1) : std::string_view();
        while (!args.empty() && args.front() == ' ') args.remove_prefix(1);
        if (keyword.empty() || line == "FORM" || knownLabelSetting(keyword)) return;
        if (keyword == "IN-DOTS") {
            s.unit = 1.0;
        } else if (keyword == "IN-MILLIMETERS") {
            s.unit = dpi_ / 25.4;
        } else if (keyword == "IN-CENTIMETERS") {
            s.unit = dpi_ / 2.54;
        } else if (keyword == "IN-INCHES") {
            s.unit = dpi_;
        } else if (keyword == "PW" || keyword == "PH") {
            long v = 0;
            // Checked against the label's limit below.
            if (!unitValue(s, keyword, "size", args, v, false, 1e9)) return;
            bool width = keyword == "PW";
            if (!out_.checkSide(width ? "PW" : "PH", width ? "width" : "height", v)) return;
            (width ? s.label.width : s.label.height) = static_cast<int>(v);
        } else if (keyword == "TEXT" || keyword == "TEXT90" || keyword == "TEXT180" ||
                   keyword == "TEXT270") {
            text(s, keyword, args);
        } else if (keyword == "BT") {
            s.readable = args != "OFF";
        } else if ((keyword == "BARCODE" || keyword == "VBARCODE") &&
                   (args.substr(0, 3) == "QR " || args.substr(0, 8) == "PDF-417 ")) {
            barcode2D(s, keyword, args);
        } else if (keyword == "BARCODE" || keyword == "VBARCODE") {
            barcode1D(s, keyword, args);
        } else if (keyword == "BOX" || keyword == "LINE") {
            boxOrLine(s, keyword, args);
        } else if (keyword == "INVERSE-LINE") {
            inverseLine(s, args);
        } else if (keyword == "CENTER" || keyword == "RIGHT" || keyword == "LEFT") {
            justify(s, keyword, args);
        } else if (keyword == "SETMAG") {
            magnify(s, args);
        } else if (keyword == "SETBOLD" || keyword == "SETSP") {
            std::string_view f[1], rest;
            long n = 0;
            if (splitFields(args, 1, f, rest) && unitValue(s, keyword, "value", f[0], n, true))
                (keyword == "SETBOLD" ? s.bold : s.spacing) = static_cast<int>(std::min(n, 100L));
        } else if (keyword == "EXPANDED-GRAPHICS" || keyword == "VEXPANDED-GRAPHICS") {
            hexPicture(s, keyword, args);
        } else if (keyword == "CONCAT" || keyword == "VCONCAT") {
            concat(s, keyword, args);
        } else if (keyword == "ML" || keyword == "MULTILINE") {
            multiLine(s, args);
        } else if (keyword == "PCX") {
            storedPicture(s, line, args);
        } else {
            noteUnknown(doc_, keyword);
        }
    }

    // A coordinate or size in the label's unit, as dots.
    bool unitValue(const LabelState& s, std::string_view command, const char* what,
                   std::string_view text, long& dots, bool plain,
                   double limit = support::kMaxCoordinate) {
        long whole = 0, fraction = 0, scale = 1;
        std::size_t point = plain ? std::string_view::npos : text.find('.');
        std::string_view digits = text.substr(0, point);
        bool ok = parseDigits(digits, whole);
        if (ok && point != std::string_view::npos) {
            // Digits past the third decimal change no dot.
            std::string_view tail = text.substr(point + 1);
            for (char c : tail) ok = ok && c >= '0' && c <= '9';
            tail = tail.substr(0, 3);
            ok = ok && (tail.empty() || parseDigits(tail, fraction));
            for (std::size_t i = 0; ok && i < tail.size(); ++i) scale *= 10;
        }
        if (!ok)
            return fail(doc_, StreamError::BadArgument,
                        std::string(command) + ": " + what + " \"" +
                            std::string(text.substr(0, 16)) + "\" is not a number");
        double value = (static_cast<double>(whole) + static_cast<double>(fraction) / scale) *
                       (plain ? 1.0 : s.unit);
        if (value > limit)
            return fail(doc_, StreamError::BadArgument,
                        std::string(command) + ": " + what + " " +
                            std::to_string(static_cast<long>(value)) + " is above the limit of " +
                            std::to_string(static_cast<long>(limit)));
        dots = static_cast<long>(value + 0.5);
        return true;
    }

    // Reads fields[0..n) into `values`, each a coordinate in the label's unit
    // unless `plainMask` has its bit set (a count, a number of its own).
    bool numbers(const LabelState& s, std::string_view command, const std::string_view* fields,
                 std::size_t n, long* values, unsigned plainMask) {
        static const char* const kWhat[] = {"1st value", "2nd value", "3rd value", "4th value",
                                            "5th value", "6th value", "7th value"};
        for (std::size_t i = 0; i < n; ++i)
            if (!unitValue(s, command, kWhat[i], fields[i], values[i], (plainMask >> i) & 1))
                return false;
        return true;
    }

    static Rotation textRotation(std::string_view keyword) {
        return keyword == "TEXT90" || keyword == "VCONCAT" ? Rotation::R90
               : keyword == "TEXT180"                      ? Rotation::R180
               : keyword == "TEXT270"                      ? Rotation::R270
                                                           : Rotation::R0;
    }

    // Text in a printer font and size (a size of 2 or more multiplies the
    // cell, SETMAG multiplies it again).
    TextElement fontText(const LabelState& s, std::string_view font, long size) const {
        TextElement t;
        t.font = std::string(font);
        long number = -1;
        FontCell cell =
            parseDigits(font, number) && number < 8 ? kFontCells[number] : kOtherFontCell;
        int times = size >= 2 ? static_cast<int>(size > 16 ? 16 : size) : 1;
        t.cellWidth = support::scaleDots(cell.width * times * s.magX, dpi_);
        t.cellHeight = support::scaleDots(cell.height * times * s.magY, dpi_);
        t.bold = s.bold;
        t.charSpacing = s.spacing;
        return t;
    }

    // Places a text as the justification in force says: CENTER centres it
    // between 0 and the width, RIGHT ends it there (across the page: for
    // text that runs across it).
    void placeText(LabelState& s, TextElement t) {
        bool across = t.rotation == Rotation::R0 || t.rotation == Rotation::R180;
        if (s.justify != Align::Left && across) {
            long end = s.justifyEnd > 0 ? s.justifyEnd : pageWidth(s.label, dpi_);
            long width = static_cast<long>(std::min<long long>(textBoxWidth(t), kMaxLabelDots));
            long left = s.justify == Align::Center ? (end - width) / 2 : end - width;
            t.x = static_cast<int>(t.rotation == Rotation::R0 ? left : left + width);
        }
        out_.add(s.label, std::move(t));
    }

    void text(LabelState& s, std::string_view keyword, std::string_view args) {
        std::string_view f[4], rest;
        long v[3] = {0, 0, 0};
        if (!splitFields(args, 4, f, rest))
            return (void)fail(doc_, StreamError::BadArgument,
                              std::string(keyword) + ": font, size, x and y are missing");
        if (!numbers(s, keyword, f + 1, 3, v, 0x1)) return;
        TextElement t = fontText(s, f[0], v[0]);
        t.text = std::string(rest);
        t.x = static_cast<int>(v[1]);
        t.y = static_cast<int>(v[2]);
        t.rotation = textRotation(keyword);
        placeText(s, std::move(t));
    }

    // CENTER [width], RIGHT [width], LEFT: the justification of what follows.
    void justify(LabelState& s, std::string_view keyword, std::string_view args) {
        s.justify = keyword == "CENTER"  ? Align::Center
                    : keyword == "RIGHT" ? Align::Right
                                         : Align::Left;
        s.justifyEnd = 0;
        std::string_view f[1], rest;
        long end = 0;
        if (s.justify != Align::Left && splitFields(args, 1, f, rest) &&
            unitValue(s, keyword, "width", f[0], end, false))
            s.justifyEnd = end;
    }

    // SETMAG w h: printer-font text magnified w across and h down (0: 1).
    void magnify(LabelState& s, std::string_view args) {
        std::string_view f[2], rest;
        long v[2] = {0, 0};
        if (!splitFields(args, 2, f, rest) || !numbers(s, "SETMAG", f, 2, v, 0x3)) return;
        s.magX = static_cast<int>(std::min(std::max(v[0], 1L), 16L));
        s.magY = static_cast<int>(std::min(std::max(v[1], 1L), 16L));
    }

    // The lines of a block up to its end line (not included); false when the
    // stream ends first.
    bool blockLines(const char* end, std::vector<std::string_view>& lines) {
        for (;;) {
            std::string_view line;
            if (in_.atEnd()) return false;
            bool ended = in_.line(line);
            while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
            if (line == end) return true;
            if (!ended && in_.atEnd()) return false;
            lines.push_back(line);
        }
    }

    // CONCAT x y, then lines of font, size, offset and text set one after the
    // other (offset: dots down from y), then ENDCONCAT.
    void concat(LabelState& s, std::string_view keyword, std::string_view args) {
        std::string_view f[2], rest;
        long at[2] = {0, 0};
        if (!splitFields(args, 2, f, rest) || !numbers(s, keyword, f, 2, at, 0)) return;
        std::vector<std::string_view> lines;
        if (!blockLines("ENDCONCAT", lines))
            return (void)fail(doc_, StreamError::Truncated,
                              std::string(keyword) + ": the stream ends before ENDCONCAT");
        Rotation rotation = textRotation(keyword);
        long advance = 0;
        for (std::string_view line : lines) {
            std::string_view g[3], content;
            long v[2] = {0, 0};
            if (!splitFields(line, 3, g, content) || !numbers(s, keyword, g + 1, 2, v, 0x1)) return;
            TextElement t = fontText(s, g[0], v[0]);
            t.text = std::string(content);
            t.rotation = rotation;
            if (rotation == Rotation::R90) {
                t.x = static_cast<int>(at[0] - v[1]);
                t.y = static_cast<int>(at[1] + advance);
            } else {
                t.x = static_cast<int>(at[0] + advance);
                t.y = static_cast<int>(at[1] + v[1]);
            }
            advance += static_cast<long>(std::min<long long>(textBoxWidth(t), kMaxLabelDots));
            if (!out_.add(s.label, std::move(t))) return;
        }
    }

    // ML height, a TEXT line (without its text), the lines of text, ENDML:
    // each line `height` dots below the one before.
    void multiLine(LabelState& s, std::string_view args) {
        std::string_view f[1], rest;
        long height = 0;
        if (!splitFields(args, 1, f, rest) ||
            !unitValue(s, "ML", "line height", f[0], height, false))
            return;
        std::vector<std::string_view> lines;
        if (!blockLines("ENDML", lines))
            return (void)fail(doc_, StreamError::Truncated, "ML: the stream ends before ENDML");
        if (lines.empty()) return;
        std::size_t blank = lines[0].find(' ');
        std::string_view keyword = longForm(lines[0].substr(0, blank));
        std::string_view g[4], none;
        long v[3] = {0, 0, 0};
        if (keyword.substr(0, 4) != "TEXT" || blank == std::string_view::npos ||
            !splitFields(lines[0].substr(blank + 1), 4, g, none) ||
            !numbers(s, keyword, g + 1, 3, v, 0x1))
            return noteUnknown(doc_, lines[0]);
        for (std::size_t i = 1; i < lines.size() && out_.ok(); ++i) {
            TextElement t = fontText(s, g[0], v[0]);
            t.text = std::string(lines[i]);
            t.rotation = textRotation(keyword);
            t.x = static_cast<int>(v[1]);
            t.y = static_cast<int>(
                std::min<long>(v[2] + height * static_cast<long>(i - 1), support::kMaxCoordinate));
            placeText(s, std::move(t));
        }
    }

    // INVERSE-LINE x0 y0 x1 y1 width: the area under the line inverted.
    void inverseLine(LabelState& s, std::string_view args) {
        std::string_view f[5], rest;
        long v[5];
        if (!splitFields(args, 5, f, rest) || !numbers(s, "INVERSE-LINE", f, 5, v, 0))
            return (void)fail(doc_, StreamError::BadArgument,
                              "INVERSE-LINE: \"" + std::string(args.substr(0, 40)) +
                                  "\" is not four coordinates and a width");
        LineElement l;
        l.x1 = static_cast<int>(v[0]);
        l.y1 = static_cast<int>(v[1]);
        l.x2 = static_cast<int>(v[2]);
        l.y2 = static_cast<int>(v[3]);
        l.thickness = static_cast<int>(v[4]);
        l.ink = Ink::Xor;
        out_.add(s.label, l);
    }

    // The picture turned as vertical text is (90 degrees clockwise about its
    // top-left corner, which stays at (x, y)).
    static GraphicElement turned(const GraphicElement& g) {
        GraphicElement out;
        out.width = g.height;
        out.height = g.width;
        std::size_t inStride = (static_cast<std::size_t>(g.width) + 7) / 8;
        std::size_t outStride = (static_cast<std::size_t>(out.width) + 7) / 8;
        out.bits.assign(outStride * static_cast<std::size_t>(out.height), 0);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                if ((g.bits[inStride * y + (x >> 3)] >> (7 - (x & 7))) & 1) {
                    int nx = g.height - 1 - y, ny = x;
                    out.bits[outStride * ny + (nx >> 3)] |=
                        static_cast<std::uint8_t>(0x80u >> (nx & 7));
                }
        out.x = g.x - out.width;
        out.y = g.y;
        return out;
    }

    static int hexDigit(char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                      : -1;
    }

    // EG bytes-per-row rows x y and the rows in hexadecimal digits (1 bits
    // black). Missing digits are white and the line is reported.
    void hexPicture(LabelState& s, std::string_view keyword, std::string_view args) {
        std::string_view f[4], data;
        long v[4];
        if (!splitFields(args, 4, f, data) || !numbers(s, keyword, f, 2, v, 0x3) ||
            !numbers(s, keyword, f + 2, 2, v + 2, 0))
            return (void)fail(doc_, StreamError::BadArgument,
                              std::string(keyword) + ": bytes per row, rows, x and y are missing");
        if (v[0] * 8 > kMaxLabelDots || v[1] > kMaxLabelDots)
            return (void)fail(doc_, StreamError::TooLarge,
                              std::string(keyword) + ": picture of " + std::to_string(v[0] * 8) +
                                  " x " + std::to_string(v[1]) + " dots is above the limit of " +
                                  std::to_string(kMaxLabelDots));
        GraphicElement g;
        g.x = static_cast<int>(v[2]);
        g.y = static_cast<int>(v[3]);
        g.width = static_cast<int>(v[0] * 8);
        g.height = static_cast<int>(v[1]);
        std::size_t bytes = static_cast<std::size_t>(v[0]) * static_cast<std::size_t>(v[1]);
        g.bits.assign(bytes, 0);
        std::size_t at = 0;
        int high = -1;
        for (char c : data) {
            int d = hexDigit(c);
            if (d < 0 || at >= bytes) continue;
            if (high < 0) {
                high = d;
            } else {
                g.bits[at++] = static_cast<std::uint8_t>(high << 4 | d);
                high = -1;
            }
        }
        if (at < bytes) noteUnknown(doc_, keyword);
        if (keyword[0] == 'V') g = turned(g);
        out_.add(s.label, std::move(g));
    }

    static bool symbologyOf(std::string_view name, Symbology& type) {
        static const std::pair<const char*, Symbology> kNames[] = {
            {"128", Symbology::Code128},
            {"39", Symbology::Code39},
            {"93", Symbology::Code93},
            {"EAN8", Symbology::Ean8},
            {"EAN13", Symbology::Ean13},
            {"CODABAR", Symbology::Codabar},
            {"I2OF5C", Symbology::Interleaved2of5},
            {"I2OF5", Symbology::Interleaved2of5},
            {"UPCA", Symbology::UpcA},
            {"UPCE", Symbology::UpcE},
            // Further names other programs write; the add-on forms (UPCA2
            // ...) carry the add-on's digits after the symbol's.
            {"UCCEAN128", Symbology::Code128},
            {"39C", Symbology::Code39},
            {"F39", Symbology::Code39},
            {"F39C", Symbology::Code39},
            {"EAN82", Symbology::Ean8},
            {"EAN85", Symbology::Ean8},
            {"EAN132", Symbology::Ean13},
            {"EAN135", Symbology::Ean13},
            {"UPCA2", Symbology::UpcA},
            {"UPCA5", Symbology::UpcA},
            {"UPCE2", Symbology::UpcE},
            {"UPCE5", Symbology::UpcE},
            {"CODABAR16", Symbology::Codabar},
            {"MSI", Symbology::Msi},
            {"MSI10", Symbology::Msi},
            {"MSI1010", Symbology::Msi},
            {"MSI1110", Symbology::Msi},
            {"PLESSEY", Symbology::Plessey}};
        for (const auto& row : kNames)
            if (name == row.first) {
                type = row.second;
                return true;
            }
        return false;
    }

    // The wide bar from the narrow one and the ratio code of the barcode
    // line: 0..4 are the ratios 1.5, 2.0, 2.5, 3.0 and 3.5 to 1, 20..30
    // the ratio in tenths.
    static int wideBar(long narrow, long ratio) {
        long tenths = ratio <= 4 ? 15 + 5 * ratio : ratio >= 20 && ratio <= 30 ? ratio : 15;
        long wide = (narrow * tenths + 5) / 10;
        return static_cast<int>(wide > narrow ? wide : narrow);
    }

    void barcode1D(LabelState& s, std::string_view keyword, std::string_view args) {
        std::string_view f[6], rest;
        long v[6] = {0, 0, 0, 0, 0, 0};
        Symbology type;
        if (!splitFields(args, 6, f, rest))
            return (void)fail(
                doc_, StreamError::BadArgument,
                std::string(keyword) + ": type, widths, height and position are missing");
        if (!symbologyOf(f[0], type))
            return noteUnknown(doc_, std::string(keyword) + " " + std::string(args));
        if (!numbers(s, keyword, f + 1, 5, v, 0x3)) return;
        v[0] = std::min(std::max(v[0], 1L), 64L);  // the narrow bar, 1 to 64 dots
        BarcodeElement b;
        b.type = type;
        b.rotation = keyword == "VBARCODE" ? Rotation::R90 : Rotation::R0;
        b.narrow = static_cast<int>(v[0]);
        b.wide = wideBar(v[0], v[1]);
        b.height = static_cast<int>(v[2]);
        b.x = static_cast<int>(v[3]);
        b.y = static_cast<int>(v[4]);
        b.readable = s.readable;
        b.data = std::string(rest);
        // UPCA2, EAN135 ...: the last 2 or 5 digits are the add-on.
        std::size_t addOn = 0;
        for (const char* name : {"EAN82", "EAN132", "UPCA2", "UPCE2"})
            if (f[0] == name) addOn = 2;
        for (const char* name : {"EAN85", "EAN135", "UPCA5", "UPCE5"})
            if (f[0] == name) addOn = 5;
        if (addOn > 0 && b.data.size() > addOn) {
            b.addOn = b.data.substr(b.data.size() - addOn);
            b.data.resize(b.data.size() - addOn);
        }
        out_.add(s.label, std::move(b));
    }

    // "B QR x y M model U size" or "B PDF-417 x y XD w YD h C columns S
    // level", the content lines, then ENDQR or ENDPDF.
    void barcode2D(LabelState& s, std::string_view keyword, std::string_view args) {
        bool qr = args.substr(0, 3) == "QR ";
        std::string command = std::string(keyword) + (qr ? " QR" : " PDF-417");
        std::string_view f[3], rest;
        if (!splitFields(args, 3, f, rest))
            return (void)fail(doc_, StreamError::BadArgument,
                              command + ": \"" + std::string(args.substr(0, 40)) +
                                  "\" is not the form of the command");
        BarcodeElement b;
        b.rotation = keyword == "VBARCODE" ? Rotation::R90 : Rotation::R0;
        long v[2];
        if (!numbers(s, command, f + 1, 2, v, 0)) return;
        b.x = static_cast<int>(v[0]);
        b.y = static_cast<int>(v[1]);
        // The options, each a letter code and a number, any of them left out
        // (a printer's defaults then); a value out of range the nearest one.
        long model = 2, module = 6, width = 2, row = 6, columns = 0, level = -1;
        struct Option {
            const char* code;
            long* value;
            long low, high;
        };
        const Option kQr[] = {{"M", &model, 1, 2}, {"U", &module, 1, 32}};
        const Option kPdf[] = {{"XD", &width, 1, 32},
                               {"YD", &row, 1, 96},
                               {"C", &columns, 0, 30},
                               {"S", &level, 0, 8}};
        const Option* options = qr ? kQr : kPdf;
        const std::size_t count = qr ? 2 : 4;
        while (!rest.empty()) {
            std::string_view pair[2], after;
            if (!splitFields(rest, 2, pair, after))
                return (void)fail(
                    doc_, StreamError::BadArgument,
                    command + ": option \"" + std::string(rest.substr(0, 12)) + "\" has no value");
            const Option* option = nullptr;
            for (std::size_t i = 0; i < count; ++i)
                if (pair[0] == options[i].code) option = &options[i];
            long value = 0;
            if (option == nullptr || !parseDigits(pair[1], value))
                return (void)fail(doc_, StreamError::BadArgument,
                                  command + ": \"" + std::string(args.substr(0, 40)) +
                                      "\" is not the form of the command");
            *option->value = std::min(std::max(value, option->low), option->high);
            rest = after;
        }
        if (qr) {
            b.type = Symbology::Qr;
            b.mode = static_cast<int>(model);
            b.module = static_cast<int>(module);
        } else {
            b.type = Symbology::Pdf417;
            b.narrow = static_cast<int>(width);
            b.module = b.narrow;
            b.rowHeight = static_cast<int>(row);
            b.columns = static_cast<int>(columns);
            b.ecc = static_cast<int>(level);
        }
        const char* end = qr ? "ENDQR" : "ENDPDF";
        std::string content;
        bool first = true;
        for (;;) {
            std::string_view line;
            if (in_.atEnd() || (!in_.line(line) && line != end))
                return (void)fail(doc_, StreamError::Truncated,
                                  command + ": the stream ends before " + end);
            if (line == end) break;
            if (!first) content += "\r\n";
            if (qr && first && line.size() >= 3 && line[2] == ',') {
                // The error correction letter and the input mode before the comma.
                if (qrLevel(line[0]) >= 0) b.ecc = qrLevel(line[0]);
                line = line.substr(3);
            }
            content += line;
            first = false;
        }
        b.data = std::move(content);
        out_.add(s.label, std::move(b));
    }

    void boxOrLine(LabelState& s, std::string_view keyword, std::string_view args) {
        std::string_view f[5], rest;
        long v[5];
        if (!splitFields(args, 5, f, rest) || !rest.empty())
            return (void)fail(doc_, StreamError::BadArgument,
                              std::string(keyword) + ": \"" + std::string(args.substr(0, 40)) +
                                  "\" is not four coordinates and a thickness");
        if (!numbers(s, keyword, f, 5, v, 0)) return;
        int thickness = static_cast<int>(v[4]);
        if (keyword == "LINE") {
            LineElement l;
            l.x1 = static_cast<int>(v[0]);
            l.y1 = static_cast<int>(v[1]);
            l.x2 = static_cast<int>(v[2]);
            l.y2 = static_cast<int>(v[3]);
            l.thickness = thickness;
            out_.add(s.label, l);
            return;
        }
        BoxElement b;
        b.x = static_cast<int>(v[0] < v[2] ? v[0] : v[2]);
        b.y = static_cast<int>(v[1] < v[3] ? v[1] : v[3]);
        b.width = static_cast<int>(v[0] < v[2] ? v[2] - v[0] : v[0] - v[2]);
        b.height = static_cast<int>(v[1] < v[3] ? v[3] - v[1] : v[1] - v[3]);
        b.thickness = thickness;
        out_.add(s.label, b);
    }

    // "CG bytes-per-row rows x y " and the rows' bytes, then CR LF (VCG:
    // turned as vertical text is).
    void picture(LabelState& s, const char* form) {
        const bool vertical = form[0] == 'V';
        in_.skip(std::string_view(form).size());
        long v[4];
        static const char* const kWhat[] = {"bytes per row", "rows", "x", "y"};
        for (int i = 0; i < 4; ++i) {
            while (in_.peek() == ' ') in_.skip(1);
            std::size_t n = 0;
            while (in_.peek(n) >= '0' && in_.peek(n) <= '9' && n < 10) ++n;
            std::string_view digits(reinterpret_cast<const char*>(in_.here()), n);
            if (!parseDigits(digits, v[i]) || in_.peek(n) != ' ') {
                if (in_.peek(n) < 0)
                    return (void)fail(doc_, StreamError::Truncated,
                                      "CG: the picture header ends early");
                return (void)fail(doc_, StreamError::BadArgument,
                                  std::string("CG: ") + kWhat[i] + " is not a number");
            }
            in_.skip(n + 1);
        }
        if (v[0] * 8 > kMaxLabelDots || v[1] > kMaxLabelDots)
            return (void)fail(doc_, StreamError::TooLarge,
                              "CG: picture of " + std::to_string(v[0] * 8) + " x " +
                                  std::to_string(v[1]) + " dots is above the limit of " +
                                  std::to_string(kMaxLabelDots));
        // The position is in the label's unit; the sizes are bytes and rows.
        long xy[2];
        const std::string xs = std::to_string(v[2]), ys = std::to_string(v[3]);
        const std::string_view f[2] = {xs, ys};
        if (!numbers(s, "CG", f, 2, xy, 0)) return;
        std::size_t bytes = static_cast<std::size_t>(v[0]) * static_cast<std::size_t>(v[1]);
        if (bytes > in_.remaining())
            return (void)fail(doc_, StreamError::Truncated,
                              "CG: picture of " + std::to_string(bytes) + " bytes, only " +
                                  std::to_string(in_.remaining()) + " remain");
        GraphicElement g;
        g.x = static_cast<int>(xy[0]);
        g.y = static_cast<int>(xy[1]);
        g.width = static_cast<int>(v[0] * 8);
        g.height = static_cast<int>(v[1]);
        g.bits.assign(in_.here(), in_.here() + bytes);
        in_.skip(bytes);
        // The line end after the bytes (CR LF, or LF alone).
        if (in_.startsWith("\r\n"))
            in_.skip(2);
        else if (in_.startsWith("\n"))
            in_.skip(1);
        else if (!in_.atEnd())
            return (void)fail(doc_, StreamError::BadArgument,
                              "CG: the picture's bytes are not followed by its line end (its "
                              "size does not match its data)");
        if (vertical) g = turned(g);
        out_.add(s.label, std::move(g));
    }

    // "PCX x y !<NAME.PCX": a picture stored by "! CISDF" earlier.
    void storedPicture(LabelState& s, std::string_view line, std::string_view args) {
        std::string_view f[3], rest;
        long v[2];
        if (!splitFields(args, 3, f, rest) || !numbers(s, "PCX", f, 2, v, 0))
            return (void)fail(
                doc_, StreamError::BadArgument,
                "PCX: \"" + std::string(args.substr(0, 40)) + "\" is not x, y and a name");
        std::string_view name = f[2].substr(0, 2) == "!<" ? f[2].substr(2) : f[2];
        auto found = images_.find(upper(name));
        if (found == images_.end()) return noteUnknown(doc_, line);
        GraphicElement g = found->second;
        g.x = static_cast<int>(v[0]);
        g.y = static_cast<int>(v[1]);
        out_.add(s.label, std::move(g));
    }
};

}  // namespace

void interpretVEXC(const std::uint8_t* data, std::size_t size, const InterpretOptions& options,
                   Document& out) {
    support::readStream<VexcReader>(data, size, options, out);
}

}  // namespace preview
}  // namespace ORLN
