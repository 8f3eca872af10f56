// The VEXZ interpreter: caret and tilde commands of two letters, a label
// between ^XA and ^XZ, fields opened by ^FO and closed by ^FS. Sizes are in
// dots already. Graphics arrive as compressed hexadecimal text (^GFA, ~DG)
// or as a monochrome BMP file (~DY ...,B,B); stored formats (^DF) are kept
// and recalled (^XF) with their numbered fields (^FN) filled in.
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "preview/Interpreter.h"
#include "preview/TextRender.h"

namespace ORLN {
namespace preview {

namespace {

// Recalled formats are read again for at most this many bytes.
constexpr std::size_t kMaxRecalledBytes = 64u << 20;
// Numbers are read with at most this magnitude (larger ones saturate).
constexpr long long kNumberLimit = 1000000000LL;

// A picture kept under its name until ^XG or ^IM recalls it. Rows run from the top down, each
// padded to a whole byte, so a row takes (width + 7) / 8 bytes; the leftmost dot is the highest
// bit and a 1 bit is black.
struct StoredGraphic {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bits;
};

// Failure that stops the interpretation (Document::error and errorText).
struct Stop {
    // Thrown from deep inside the parsing and caught in Reader::run, which copies both members to
    // the Document. Problems that needn't end the reading go through unknownText instead, and the
    // stream is read on.
    StreamError error;
    std::string text;
};

// Tests four characters directly instead of calling std::isspace, so the result depends neither on
// the locale nor on the sign of a char.
bool isSpace(std::uint8_t c) {
    return c == ' ' || c == '\r' || c == '\n' || c == '\t';
}

// Works with two indices and copies once at the end. A text of nothing but spaces makes them meet
// and gives an empty string, which the parameter readers treat as "omitted".
std::string trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && isSpace(std::uint8_t(s[a]))) ++a;
    while (b > a && isSpace(std::uint8_t(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// The result has at least one entry even for an empty text, and callers rely on that when they
// read v[0] without looking at the size. Empty places are kept so that positions stay right:
// "10,,3" gives "10", "" and "3", and a trailing delimiter adds one more empty entry.
std::vector<std::string> splitParams(const std::string& s, char delimiter) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = s.find(delimiter, start);
        out.push_back(
            trim(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

// A decimal integer (optional sign), saturated at kNumberLimit; a decimal
// fraction after it is dropped (6.7 is 6). False for anything else; an empty
// text is false too.
bool parseNumber(const std::string& s, long long& out) {
    // `out` is written only on success, so a caller's preset value survives a failure.
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    // A sign alone, an empty text and a text that starts with its point (".5") stop here.
    if (i >= s.size() || s[i] == '.') return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        // The point ends the integer part only when something follows it. In "6." it is the last
        // character, falls through to the digit test and makes the text invalid.
        if (s[i] == '.' && i + 1 < s.size()) break;
        if (s[i] < '0' || s[i] > '9') return false;
        // Saturating at each digit keeps v at or below the limit, so v * 10 + 9 stays near 10^10
        // and cannot overflow, however many digits the stream sends.
        v = std::min(kNumberLimit, v * 10 + (s[i] - '0'));
    }
    // Checks the characters dropped after the point: "6.7" passes as 6, while "6.x" and "6.7.1"
    // fail. When the first loop reached the end of the text there is nothing left to check.
    for (std::size_t k = i + 1; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return false;
    out = negative ? -v : v;
    return true;
}

// Looks at the first letter alone. An unknown letter means no rotation rather than an error;
// callers that want the ^FW default for an empty parameter test for that before calling.
Rotation rotationOf(const std::string& letter) {
    if (letter.empty()) return Rotation::R0;
    switch (letter[0]) {
        case 'R':
        case 'r':
            return Rotation::R90;
        case 'I':
        case 'i':
            return Rotation::R180;
        case 'B':
        case 'b':
            return Rotation::R270;
        default:
            return Rotation::R0;
    }
}

// An omitted answer takes the caller's default, but a given one that doesn't start with Y counts
// as no, whatever the default is.
bool yes(const std::string& s, bool otherwise) {
    if (s.empty()) return otherwise;
    return s[0] == 'Y' || s[0] == 'y';
}

// The value of one hexadecimal digit, or -1 for another character. Both the ^FH escapes and the
// graphic decoder use the -1 to recognise what is not a digit.
int hexValue(std::uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// One-dimensional symbols: the command, its symbology and where its height
// and readable-line parameters stand (after the orientation at 0).
struct LinearCommand {
    // `code` is compared with the two capital letters that parse() produces, without the caret.
    const char* code;
    Symbology type;
    // Indices into the split parameters. The parameter right after readableAt says whether the
    // readable line goes above the bars, so it needs no column of its own.
    int heightAt, readableAt;
};
// A linear symbol whose parameters follow this pattern needs one row here and no code:
// symbolCommand searches the table before its own special cases. A row whose height stands at 2
// has one more parameter between the orientation and the height, which is not read.
const LinearCommand kLinear[] = {
    {"BC", Symbology::Code128, 1, 2},
    {"B3", Symbology::Code39, 2, 3},
    {"BA", Symbology::Code93, 1, 2},
    {"B8", Symbology::Ean8, 1, 2},
    {"BE", Symbology::Ean13, 1, 2},
    {"BK", Symbology::Codabar, 2, 3},
    {"B2", Symbology::Interleaved2of5, 1, 2},
    {"BU", Symbology::UpcA, 1, 2},
    {"B9", Symbology::UpcE, 1, 2},
    {"B1", Symbology::Code11, 2, 3},
    {"BI", Symbology::Industrial2of5, 1, 2},
    {"BJ", Symbology::Standard2of5, 1, 2},
    {"BM", Symbology::Msi, 2, 3},
    {"BP", Symbology::Plessey, 2, 3},
    {"BZ", Symbology::Postnet, 1, 2},
    {"BL", Symbology::Code39, 1, 2},
};

// Commands that only configure, control or ask the printer: known, and
// nothing to draw.
const char* const kIgnored[] = {
    "MM", "MN", "MT", "JS", "JU", "JB", "LS", "LT", "PR", "SD", "TA", "CI", "CN", "JC", "JR", "PH",
    "WC", "PS", "PP", "JA", "ID", "ST", "HS", "HQ", "HW", "HF", "HL", "HR", "RF", "RR", "RW", "WV",
    "RL", "RS", "MU", "MD", "JM", "SZ", "HH", "HI", "HM", "JD", "JE", "XB", "MC", "MF", "DN", "JZ",
    "KL", "KN", "KP", "MP", "MW", "NC", "NI", "NS", "PF", "SC", "SE", "SO", "SP", "SQ", "SR", "SS",
    "SX", "TO", "WD", "XS", "JL", "JN", "JO", "JP", "JQ", "KB", "NT", "PL", "RO", "HB", "HD", "HU",
    "HG", "HT", "HV", "HY", "HZ", "IS", "CM", "CO", "CV", "CW", "FL", "FC", "FM", "SF", "MA", "MI",
    "ML", "DE", "DU", "DB", "EG", "HX", "LF", "PA", "JH", "JI", "JT", "JW", "JX", "KC", "KD", "KV",
    "MO", "NB", "ND", "NP", "NT", "NW", "PN", "RB", "RI", "RM", "RN", "RP", "RT", "RU", "SI", "SL",
    "TB", "WA", "WF", "WL", "WP", "WR", "WS", "WT", "WX", "ZZ"};

// Walks the stream once and carries the state that commands leave behind. Field commands only fill
// field_; finishField turns it into an element of label_, and finishLabel moves that label to the
// Document. Fonts, home position, label size and stored objects outlive a label, so one object
// must read the whole stream.
class Reader {
  public:
    // Keeps the pointer to the bytes and a reference to the Document, so both must outlive the
    // Reader.
    Reader(const std::uint8_t* data, std::size_t size, int dpi, Document& doc)
        : data_(data), size_(size), doc_(doc), dpi_(dpi) {}

    // Labels completed before a Stop are already in the Document and stay there, while the label
    // being composed at that moment is dropped. The final finishLabel is inside the try because
    // closing the last label can also hit a limit.
    void run() {
        try {
            parse(data_, size_, 0);
            if (inLabel_) finishLabel(false);
        } catch (const Stop& stop) {
            doc_.error = stop.error;
            doc_.errorText = stop.text;
        }
    }

  private:
    // What the commands between two ^FS have said so far. Nothing is drawn while it fills, so
    // font, position, symbol and data may come in different orders; finishField reads it once and
    // starts a fresh one.
    struct Field {
        // Set by ^FO and ^FT. With haveFont it tells a field that is being laid out from a bare
        // ^FN ... ^FD that supplies data to a field already on the label.
        bool open = false;  // ^FO seen or a field command given
        // Home position included. Kept wide because a parameter plus ^LH can go past what an
        // element may hold; finishField clamps it.
        long long x = 0, y = 0;
        bool haveFont = false;
        Rotation fontRotation = Rotation::R0;
        int fontHeight = 0, fontWidth = 0;
        bool proportional = false;
        std::string fontName;
        bool baseline = false;  // ^FT: x, y is the baseline's start (the bottom-left corner)
        bool block = false;     // ^FB
        int blockWidth = 0, blockLines = 1, blockSpacing = 0;
        Justify justify = Justify::Left;
        int charSpacing = 0;         // ^FP
        bool graphicSymbol = false;  // ^GS: the data letter names a symbol
        Ink ink = Ink::Black;        // a white shape erases
        bool hex = false;
        std::uint8_t hexChar = '_';
        bool reverse = false;
        bool haveData = false;
        std::string data;
        // Negative means the field has no number, which is why ^FN refuses negative values.
        long long number = -1;  // ^FN
        // Chooses which of the members below is used; None means text. One field draws one thing,
        // so a later shape or symbol command replaces an earlier one.
        enum class Kind { None, Symbol, Box, Diagonal, Ellipse, Graphic } kind = Kind::None;
        BarcodeElement symbol;
        BoxElement box;
        LineElement line;
        EllipseElement ellipse;
        GraphicElement graphic;
        bool qr = false;
    };

    // ---- reading ---------------------------------------------------------

    // Parses [p, p + n); depth > 0 while a recalled format is read.
    void parse(const std::uint8_t* p, std::size_t n, int depth) {
        // `i` stands on a command's first byte at the top of the loop. command() returns where the
        // next one starts, so commands with raw data can jump over bytes that would look like
        // prefixes.
        std::size_t i = 0;
        while (i < n) {
            const std::uint8_t c = p[i];
            if (!isPrefix(c)) {
                if (isSpace(c)) {
                    ++i;
                    continue;
                }
                // Bytes outside any command: one unknown for the run of them.
                std::size_t j = i;
                while (j < n && !isPrefix(p[j])) ++j;
                // The whole run is reported at once, so a stretch of foreign bytes gives one note
                // instead of one per byte.
                unknown(p + i, j - i);
                i = j;
                continue;
            }
            // A prefix needs two more bytes to be a command. When they are missing the stream was
            // cut, and reading it as a shorter command would hide that.
            if (i + 1 >= n) throw Stop{StreamError::Truncated, "the stream ends inside a command"};
            // Commands are named by the standard characters whatever the stream uses.
            const char prefix = c == caret_ ? '^' : '~';
            // Two letters; ^A is followed by its font letter (^A@, ^A0 ...).
            if (i + 2 >= n) throw Stop{StreamError::Truncated, "the stream ends inside a command"};
            // Capitals here let the rest of the code compare with capital names, so "^fo" works
            // like "^FO". The parameters keep their case.
            std::string code{char(std::toupper(p[i + 1])), char(std::toupper(p[i + 2]))};
            i = command(prefix, code, p, n, i + 3, depth);
        }
    }

    // Compares with the current characters, so it follows ^CC and ^CT from the byte after them
    // onwards.
    bool isPrefix(std::uint8_t c) const { return c == caret_ || c == tilde_; }

    // For parameters that use the stream's current delimiter, which ^CD can change.
    std::vector<std::string> split(const std::string& params) const {
        return splitParams(params, char(delimiter_));
    }

    // The parameter text from `at` to the next command.
    std::size_t paramsEnd(const std::uint8_t* p, std::size_t n, std::size_t at) const {
        while (at < n && !isPrefix(p[at])) ++at;
        return at;
    }

    // Handles one command whose parameters start at `at`; returns where the
    // next one starts.
    std::size_t command(char prefix, const std::string& code, const std::uint8_t* p, std::size_t n,
                        std::size_t at, int depth) {
        // Used in error texts, always with the standard prefix. Most comparisons below look at
        // `code` alone, so a command is accepted with either prefix except where `prefix` is
        // tested.
        const std::string name = std::string(1, prefix) + code;
        if (code == "CC" || code == "CT" || code == "CD") {
            // The new character follows at once; the rest of the stream uses it.
            if (at < n && !isSpace(p[at])) {
                // Must be handled before the parameters are cut out: the new character may itself
                // be one of the current prefixes, and paramsEnd would stop in front of it and
                // leave it unread.
                std::uint8_t& which = code == "CC" ? caret_ : code == "CT" ? tilde_ : delimiter_;
                which = p[at];
                // Exactly one byte is consumed, and the next command may follow directly:
                // "^CD;^FO10;20" sets the semicolon and then reads 10 and 20.
                return at + 1;
            }
            return at;
        }
        // These commands find their own end because their data may contain delimiters, prefixes or
        // raw bytes. They return before the general parameter scan, which would cut such data at
        // the wrong place.
        if (code == "FD" || code == "FV") return fieldData(p, n, at);
        if (code == "FX") return comment(p, n, at);
        if (prefix == '~' && code == "DY") return storeObject(p, n, at);
        if (prefix == '~' && code == "DG") return storeGraphic(p, n, at);
        if (code == "GF") return inlineGraphic(p, n, at);
        if (code == "DF") return storeFormat(p, n, at);

        // From here on a command's parameters run to the next prefix character.
        const std::size_t end = paramsEnd(p, n, at);
        const std::string params(reinterpret_cast<const char*>(p + at), end - at);
        std::size_t next = end;
        if ((code == "XA" || code == "XZ" || code == "FS" || code == "FR") && !trim(params).empty())
            unknownText(params);  // bytes after a command that takes none
        if (code == "WN") {
            // Register commands end with a '~' of their own.
            if (next < n && p[next] == tilde_ && (next + 1 >= n || !std::isalpha(p[next + 1])))
                ++next;
            // Leaves before ensureLabel, so register commands between labels don't open one. The
            // tilde skipped above would otherwise be read as the start of a command made of the
            // two bytes behind it.
            return next;
        }
        if (code == "XA") {
            // A second ^XA inside an open label changes nothing, so what was placed before it is
            // kept.
            if (!inLabel_) startLabel();
            return next;
        }
        if (code == "XZ") {
            // A ^XZ without an open label is ignored.
            if (inLabel_) finishLabel(true);
            return next;
        }
        // The commands below can change the label or its field, so one must be open. It has to
        // come before they store anything, because startLabel resets field_ and the copies.
        ensureLabel();
        if (code == "FS") {
            finishField();
        } else if (code == "FO" || code == "FT") {
            std::vector<std::string> v = split(params);
            field_.open = true;
            field_.baseline = code == "FT";
            // split() gives at least one entry, so v[0] exists; the second has to be checked.
            const bool noX = v[0].empty(), noY = v.size() < 2 || v[1].empty();
            long long endX = 0, endY = 0;
            if (code == "FT" && (noX || noY) && lastEnd(endX, endY)) {
                // Continues where the previous field ended.
                field_.x = noX ? endX : number(v, 0, 0, name) + homeX_;
                field_.y = noY ? endY : number(v, 1, 0, name) + homeY_;
            } else {
                field_.x = number(v, 0, 0, name) + homeX_;
                field_.y = number(v, 1, 0, name) + homeY_;
            }
        } else if (code == "FB") {
            std::vector<std::string> v = split(params);
            field_.block = true;
            // Values out of range are pulled in rather than refused, as for most layout
            // parameters; text that is not a number still stops the reading, inside number().
            field_.blockWidth = int(std::clamp<long long>(number(v, 0, 0, name), 0, kMaxLabelDots));
            field_.blockLines = int(std::clamp<long long>(number(v, 1, 1, name), 1, 9999));
            field_.blockSpacing =
                int(std::clamp<long long>(number(v, 2, 0, name), 0, kMaxLabelDots));
            const char j = v.size() > 3 && !v[3].empty() ? char(std::toupper(v[3][0])) : 'L';
            // A letter other than C, R or J, or none, means left.
            field_.justify = j == 'C'   ? Justify::Center
                             : j == 'R' ? Justify::Right
                             : j == 'J' ? Justify::Full
                                        : Justify::Left;
            // The indent is read just to report it: the block is drawn without it, and the note
            // shows why the preview may differ.
            if (number(v, 4, 0, name) != 0) unknownText("^FB hanging indent (not drawn)");
        } else if (code == "FP") {
            std::vector<std::string> v = split(params);
            if (!v[0].empty() && std::toupper(v[0][0]) != 'H')
                unknownText("^FP" + v[0].substr(0, 1) + " (drawn across)");
            // The gap after the direction letter is kept even when that direction is not drawn.
            field_.charSpacing = int(std::clamp<long long>(number(v, 1, 0, name), 0, 9999));
        } else if (code == "FW") {
            std::vector<std::string> v = split(params);
            // An empty ^FW keeps the present default. It applies to later text and symbols whose
            // own orientation is omitted.
            if (!v[0].empty()) defaultRotation_ = rotationOf(v[0]);
        } else if (code == "LR") {
            // Takes effect when a field is finished, so it also covers a field that is already
            // open. It stays on over later labels until another ^LR.
            reverseAll_ = yes(trim(params), false);
        } else if (code == "PO") {
            const std::string t = trim(params);
            // Stays set for later labels too; finishLabel copies it into each label it completes.
            turned_ = !t.empty() && std::toupper(t[0]) == 'I';
        } else if (code == "PM") {
            mirrored_ = yes(trim(params), false);
        } else if (code == "SN") {
            // A serial number field: its first value is drawn.
            std::vector<std::string> v = split(params);
            field_.data = v[0];
            field_.haveData = true;
        } else if (code == "LH") {
            std::vector<std::string> v = split(params);
            // Stored with a limit so that adding it to a coordinate stays far inside long long.
            // Fields positioned earlier keep the home position they were given.
            homeX_ = std::clamp<long long>(number(v, 0, 0, name), -kMaxLabelDots, kMaxLabelDots);
            homeY_ = std::clamp<long long>(number(v, 1, 0, name), -kMaxLabelDots, kMaxLabelDots);
        } else if (code == "PW") {
            // Kept in label_ across ^XA and ^XZ, so a size given once holds for the following
            // labels until it is changed.
            label_.width = side(params, "label width", name);
        } else if (code == "LL") {
            label_.height = side(params, "label length", name);
        } else if (code == "PQ") {
            std::vector<std::string> v = split(params);
            // Zero copies is a valid request and is passed on as 0; negative numbers become 0.
            long long q = std::max<long long>(number(v, 0, 1, name), 0);
            long long r = std::max<long long>(number(v, 2, 0, name), 0);
            // Both factors are at most 10^9, so the product fits in long long before it is cut to
            // int. "^PQ3,0,2" gives 3 * 2 = 6 copies, and an omitted third parameter leaves 3.
            long long copies = r > 0 ? q * r : q;
            label_.copies = int(std::min<long long>(copies, 0x7FFFFFFF));
            // Makes a label without elements count as printed when ^XZ closes it.
            printed_ = true;
        } else if (code[0] == 'A') {
            fontCommand(code, params, name);
        } else if (code == "CF") {
            std::vector<std::string> v = split(params);
            // Only a named font replaces the default; "^CF,30" changes the height and keeps the
            // letter.
            if (!v[0].empty()) defaultFont_ = char(std::toupper(v[0][0]));
            const bool height = v.size() > 1 && !v[1].empty();
            // The height is stored before the width is worked out, because the width of font 0 may
            // be taken from the new height: "^CF0,40" gives 40 by 40.
            defaultHeight_ =
                int(std::clamp<long long>(number(v, 1, defaultHeight_, name), 0, kMaxLabelDots));
            // Font 0 without a width: as wide as high; another font keeps its proportions.
            const int width = defaultFont_ == '0' && height ? defaultHeight_ : defaultWidth_;
            defaultWidth_ = int(std::clamp<long long>(number(v, 2, width, name), 0, kMaxLabelDots));
            // A lettered font given only its height keeps its proportions.
            defaultHasWidth_ = !(height && (v.size() < 3 || v[2].empty()));
        } else if (code == "FH") {
            // Must come before the field's ^FD, since the escapes are decoded while the data is
            // read.
            field_.hex = true;
            // Taken from the untrimmed parameter, so the very first byte after ^FH is the escape
            // character.
            field_.hexChar = params.empty() ? '_' : std::uint8_t(params[0]);
        } else if (code == "FR") {
            field_.reverse = true;
        } else if (code == "GS") {
            // Reuses the ^A parameters (orientation, height, width) through font 0, then clears
            // the proportional flag that font 0 sets. The data letters become signs in
            // finishField.
            field_.graphicSymbol = true;
            fontCommand("A0", params, name);
            field_.proportional = false;
        } else if (code == "FN") {
            long long v = 0;
            // Unlike most parameters this one has no default: a missing or negative number stops
            // the reading, since the number is the key that later data refers to.
            if (!parseNumber(trim(params), v) || v < 0)
                throw Stop{StreamError::BadArgument,
                           "field number " + trim(params) + " of ^FN is not a number"};
            field_.number = v;
        } else if (code == "BY") {
            std::vector<std::string> v = split(params);
            // ^BY sets defaults for the symbols that follow, and an omitted parameter keeps its
            // previous value. A symbol command copies them when it is read, so ^BY must come
            // before it.
            byModule_ = int(std::clamp<long long>(number(v, 0, byModule_, name), 1, 100));
            if (v.size() > 1 && !v[1].empty()) {
                // A ratio outside 1 to 10 is ignored and the old one stays. Text that is not a
                // number gives 0 from atof and so is ignored too.
                double r = std::atof(v[1].c_str());
                if (r >= 1.0 && r <= 10.0) byRatio_ = r;
            }
            byHeight_ = int(std::clamp<long long>(number(v, 2, byHeight_, name), 1, kMaxLabelDots));
        } else if (symbolCommand(code, params, name)) {
        } else if (code == "GB") {
            std::vector<std::string> v = split(params);
            // The thickness is read first because it is the default for both sides: "^GB300,,4" is
            // a line of 300 x 4.
            long long t = std::clamp<long long>(number(v, 2, 1, name), 1, kNumberLimit);
            long long w = std::clamp<long long>(number(v, 0, t, name), 0, kNumberLimit);
            long long h = std::clamp<long long>(number(v, 1, t, name), 0, kNumberLimit);
            long long rounding = std::clamp<long long>(number(v, 4, 0, name), 0, 8);
            field_.kind = Field::Kind::Box;
            // A side is never thinner than the border, so "^GB0,100,5" becomes a bar 5 wide and
            // 100 high instead of vanishing.
            field_.box = BoxElement{0, 0, int(std::max(w, t)), int(std::max(h, t)), int(t)};
            // Rounding r of 8 rounds the corners by r / 8 of half the shorter side.
            field_.box.radius = int(rounding * std::min(field_.box.width, field_.box.height) / 16);
            field_.ink = colour(v, 3);
        } else if (code == "GD") {
            std::vector<std::string> v = split(params);
            long long t = std::clamp<long long>(number(v, 2, 1, name), 1, kNumberLimit);
            long long w = std::clamp<long long>(number(v, 0, t, name), 0, kNumberLimit);
            long long h = std::clamp<long long>(number(v, 1, t, name), 0, kNumberLimit);
            // Other values, and an omitted one, give the diagonal that falls to the right.
            bool rises = v.size() > 4 && (v[4] == "R" || v[4] == "/");
            field_.kind = Field::Kind::Diagonal;
            field_.ink = colour(v, 3);
            // Ends are relative to the field's corner with y growing downwards, so the rising line
            // starts at the bottom left (0, h) and ends at the top right (w, 0). finishField adds
            // the position.
            field_.line = rises ? LineElement{0, int(h), int(w), 0, int(t)}
                                : LineElement{0, 0, int(w), int(h), int(t)};
        } else if (code == "GE" || code == "GC") {
            // ^GC has a diameter where ^GE has width and height, so its thickness and colour stand
            // one place earlier. "^GC50,3" is the ellipse of 50 x 50 with a border of 3.
            std::vector<std::string> v = split(params);
            long long w = std::clamp<long long>(number(v, 0, 3, name), 0, kNumberLimit);
            long long h =
                code == "GC" ? w : std::clamp<long long>(number(v, 1, 3, name), 0, kNumberLimit);
            long long t =
                std::clamp<long long>(number(v, code == "GC" ? 1 : 2, 1, name), 1, kNumberLimit);
            field_.kind = Field::Kind::Ellipse;
            field_.ink = colour(v, code == "GC" ? 2 : 3);
            field_.ellipse = EllipseElement{0, 0, int(w), int(h), int(t)};
        } else if (code == "XG" || code == "IM") {
            std::vector<std::string> v = split(params);
            // ^IM takes no magnification. For ^XG an omitted factor is 1, and others are held to 1
            // to 10.
            long long mx = code == "XG" ? std::clamp<long long>(number(v, 1, 1, name), 1, 10) : 1;
            long long my = code == "XG" ? std::clamp<long long>(number(v, 2, 1, name), 1, 10) : 1;
            recallGraphic(v[0], int(mx), int(my), name);
        } else if (code == "XF") {
            // The depth goes along so that a recall inside a recalled format can be refused.
            recallFormat(trim(params), depth);
        } else if (std::find_if(std::begin(kIgnored), std::end(kIgnored),
                                [&](const char* k) { return code == k; }) == std::end(kIgnored)) {
            // `at` stands three bytes after the prefix, so this reports the command as the stream
            // wrote it, with its own prefix character and case.
            unknown(p + at - 3, 3);  // by its name
        }
        return next;
    }

    // ^FX text: a comment up to the ^FS that ends it (or to the next command
    // when a ^XZ comes first).
    std::size_t comment(const std::uint8_t* p, std::size_t n, std::size_t at) const {
        auto commandAt = [&](std::size_t i, char a, char b) {
            return i + 2 < n && p[i] == caret_ && std::toupper(p[i + 1]) == a &&
                   std::toupper(p[i + 2]) == b;
        };
        // Prefix characters inside a comment don't end it: in "^FXold ^FO10,10^FS" the ^FO is part
        // of the text. The returned position is that of the ^FS itself, so the main loop still
        // carries it out and closes the field.
        for (std::size_t i = at; i < n; ++i) {
            if (commandAt(i, 'F', 'S')) return i;
            if (commandAt(i, 'X', 'Z')) break;
        }
        return paramsEnd(p, n, at);
    }

    // ---- labels and fields ------------------------------------------------

    void startLabel() {
        // Resets what belongs to one label only. Size, fonts, ^BY, home position and the stored
        // objects are left alone, because they carry over to the next label.
        inLabel_ = true;
        label_.elements.clear();
        label_.copies = 1;
        printed_ = false;
        field_ = Field();
        // The entries are positions in the element list just emptied and would point at the wrong
        // elements if they stayed.
        fieldNumbers_.clear();
    }

    // Commands outside ^XA ... ^XZ still belong to a label.
    void ensureLabel() {
        if (!inLabel_) startLabel();
    }

    // A label prints when it was closed and had something on it or asked for
    // copies; an open label at the end of the stream is kept when it has
    // elements (a trace read while the label is still being composed).
    void finishLabel(bool closed) {
        // Draws a last field that had no ^FS. This must come before the test for an empty label,
        // which may depend on that field.
        finishField();
        inLabel_ = false;
        // A label with no elements and no ^PQ leaves nothing behind, so an empty ^XA ^XZ pair that
        // just sets options adds no page.
        if (label_.elements.empty() && !(closed && printed_)) return;
        if (doc_.labels.size() >= kMaxLabels)
            throw Stop{StreamError::TooLarge,
                       "the stream prints more than " + std::to_string(kMaxLabels) + " labels"};
        // Only the elements are moved out. Size and orientation are copied, because the next label
        // inherits them.
        Label done;
        done.width = label_.width;
        done.height = label_.height;
        done.copies = label_.copies;
        done.turned = turned_;
        done.mirrored = mirrored_;
        done.elements = std::move(label_.elements);
        label_.elements.clear();
        doc_.labels.push_back(std::move(done));
    }

    // The single way onto the label, so the element limit holds for text, symbols and shapes
    // alike. It is tested before the list grows.
    void add(Element&& e) {
        if (label_.elements.size() >= kMaxElementsPerLabel)
            throw Stop{
                StreamError::TooLarge,
                "a label holds more than " + std::to_string(kMaxElementsPerLabel) + " elements"};
        label_.elements.push_back(std::move(e));
    }

    void finishField() {
        // The field is taken and replaced at once, so each way out of this method, a Stop
        // included, leaves a fresh field for the next command.
        Field f = std::move(field_);
        field_ = Field();
        // Brings the sum of parameter and home position into the range of an int; the elements
        // store int coordinates.
        const int x = int(std::clamp<long long>(f.x, -kMaxCoordinate, kMaxCoordinate));
        const int y = int(std::clamp<long long>(f.y, -kMaxCoordinate, kMaxCoordinate));
        // ^FR and ^LR draw the field exclusive-or.
        const Ink ink = f.reverse || reverseAll_ ? Ink::Xor : f.ink;
        // Placed by ^FT: a shape's bottom-left corner.
        auto top = [&](int height) { return f.baseline ? y - height : y; };
        // A box, an ellipse or a picture at the field's position.
        auto place = [&](auto shape) {
            // A field placed by ^FT names the bottom edge: at y = 200 a box 60 high gets its top
            // at 140. With ^FO the top is 200 itself.
            shape.x = x;
            shape.y = top(shape.height);
            shape.ink = ink;
            add(std::move(shape));
        };
        // ^FN n ^FD ... in a recall fills the field of that number.
        if (f.number >= 0 && f.haveData && f.kind == Field::Kind::None && !f.haveFont && !f.open) {
            auto it = fieldNumbers_.find(f.number);
            if (it == fieldNumbers_.end()) {
                unknownText("^FN" + std::to_string(f.number) + " (no such field in the format)");
                return;
            }
            // Looked up by position just before use and not kept, since the list may move in
            // memory when an element is added.
            Element& e = label_.elements[it->second];
            if (auto* t = std::get_if<TextElement>(&e)) t->text = f.data;
            if (auto* b = std::get_if<BarcodeElement>(&e))
                b->data = symbolData(f, b->type == Symbology::Qr);
            return;
        }
        switch (f.kind) {
            case Field::Kind::None:
                // Nothing was said that could be drawn, as for a lone ^FO or for the finishField
                // calls around a recall when no field is open. A font or a number alone still
                // makes a text, which may be filled later.
                if (!f.haveData && !f.haveFont && f.number < 0) return;
                {
                    // No ^A in this field: the ^CF font and the ^FW rotation apply as they stand
                    // now, when the field ends.
                    if (!f.haveFont) {
                        setFont(f, defaultFont_, defaultHeight_, defaultWidth_, true,
                                defaultHasWidth_);
                        f.fontRotation = defaultRotation_;
                        f.fontName = defaultFont_ ? std::string(1, defaultFont_) : "";
                    }
                    TextElement t;
                    t.x = x;
                    t.y = y;
                    t.cellHeight = f.fontHeight;
                    t.cellWidth = f.fontWidth;
                    t.proportional = f.proportional;
                    t.rotation = f.fontRotation;
                    t.ink = ink;
                    t.font = f.fontName;
                    t.text = f.graphicSymbol ? graphicSymbol(f.data) : f.data;
                    // The two flags are opposites: ^FO gives the corner of the text's box, ^FT the
                    // start of its baseline.
                    t.boxOrigin = !f.baseline;
                    t.baselineOrigin = f.baseline;
                    // Without ^FB the element's own block settings stay, and "\&" stays in the
                    // text as it is.
                    if (f.block) {
                        t.blockWidth = f.blockWidth;
                        t.maxLines = f.blockLines;
                        t.lineSpacing = f.blockSpacing;
                        t.justify = f.justify;
                        // \& in a block's data breaks the line.
                        for (std::size_t k = 0; (k = t.text.find("\\&", k)) != std::string::npos;)
                            t.text.replace(k, 2, "\n");
                    }
                    t.charSpacing = f.charSpacing;
                    // Has to come before add(), because it notes the position the element is about
                    // to take.
                    remember(f);
                    // Copied before the text is moved away below. The copy is cut to 4096 bytes so
                    // that measuring it for a later ^FT stays cheap even after a huge field.
                    last_ = t;
                    last_.text.resize(std::min<std::size_t>(last_.text.size(), 4096));
                    haveLast_ = true;
                    add(std::move(t));
                }
                return;
            case Field::Kind::Symbol: {
                BarcodeElement b = f.symbol;
                b.x = x;
                b.y = y;
                // The prefix of QR data is removed here and not in fieldData, which still needs
                // its first letter for the error correction level.
                b.data = symbolData(f, f.qr);
                b.boxOrigin = !f.baseline;
                b.bottomOrigin = f.baseline;
                b.ink = ink;
                remember(f);
                add(std::move(b));
                return;
            }
            case Field::Kind::Box:
                return place(f.box);
            case Field::Kind::Diagonal: {
                LineElement l = f.line;
                // The line's own height is its lower end, the larger of the two y values. Both
                // ends move by the same amount, so the slope is kept.
                const int lineTop = top(std::max(l.y1, l.y2));
                l.x1 += x;
                l.x2 += x;
                l.y1 += lineTop;
                l.y2 += lineTop;
                l.ink = ink;
                add(l);
                return;
            }
            case Field::Kind::Ellipse:
                return place(f.ellipse);
            case Field::Kind::Graphic:
                return place(std::move(f.graphic));
        }
    }

    // ^GS: the letters A to E name the registered, copyright and trade mark
    // signs and two approval marks (drawn as their letters).
    static std::string graphicSymbol(const std::string& data) {
        // UTF-8 bytes in the order of the letters, so A is the first entry.
        static const char* const kSigns[] = {"\xC2\xAE", "\xC2\xA9", "\xE2\x84\xA2", "UL", "CSA"};
        std::string out;
        for (char c : data) {
            // Upper and lower case give the same index, and characters outside A to E add nothing
            // to the text.
            const int k = std::toupper(static_cast<unsigned char>(c)) - 'A';
            if (k >= 0 && k < 5) out += kSigns[k];
        }
        return out;
    }

    void remember(const Field& f) {
        // The size of the list is the index of the next element, so add() must follow with nothing
        // added in between. A number used twice refers to the later field.
        if (f.number >= 0) fieldNumbers_[f.number] = label_.elements.size();
    }

    // QR data starts with its error correction letter and input mode ("MA,").
    std::string symbolData(const Field& f, bool qr) {
        std::string d = f.data;
        // Cuts only when a comma stands third, so QR data without the prefix stays whole:
        // "MA,HELLO" becomes "HELLO", and "HELLO" is unchanged.
        if (qr && d.size() >= 3 && d[2] == ',') d.erase(0, 3);
        return d;
    }

    std::size_t fieldData(const std::uint8_t* p, std::size_t n, std::size_t at) {
        ensureLabel();
        // The data ends at the next prefix of either kind, so such a character has to be written
        // as an escape to be part of the text. Spaces are kept, unlike in parameters.
        const std::size_t end = paramsEnd(p, n, at);
        std::string d;
        d.reserve(end - at);
        for (std::size_t i = at; i < end; ++i) {
            if (field_.hex && p[i] == field_.hexChar) {
                // Both digits must lie inside the data. With '_' as the escape, "_5E" gives 5 * 16
                // + 14 = 94, the caret; "_5" at the end or "_XY" is no escape and stays as
                // written.
                int hi = i + 1 < end ? hexValue(p[i + 1]) : -1;
                int lo = i + 2 < end ? hexValue(p[i + 2]) : -1;
                if (hi >= 0 && lo >= 0) {
                    d.push_back(char(hi * 16 + lo));
                    // Together with the loop's own step this passes the escape character and its
                    // two digits.
                    i += 2;
                    continue;
                }
            }
            d.push_back(char(p[i]));
        }
        // Replaces data the field already had instead of adding to it.
        field_.data = std::move(d);
        field_.haveData = true;
        // Applies when ^BQ came earlier in the same field, as the symbol's type must be known. A
        // letter that qrLevel rejects leaves the level set by ^BQ.
        if (field_.kind == Field::Kind::Symbol && field_.symbol.type == Symbology::Qr) {
            const std::string& q = field_.data;
            if (q.size() >= 3 && q[2] == ',' && qrLevel(q[0]) >= 0)
                field_.symbol.ecc = qrLevel(q[0]);
        }
        return end;
    }

    void fontCommand(const std::string& code, const std::string& params, const std::string& name) {
        std::vector<std::string> v = split(params);
        field_.haveFont = true;
        // An omitted orientation takes the ^FW default; the two flags below record what was really
        // given, since setFont treats an omitted size differently from a given one.
        field_.fontRotation = v[0].empty() ? defaultRotation_ : rotationOf(v[0]);
        const bool hasHeight = v.size() > 1 && !v[1].empty(),
                   hasWidth = v.size() > 2 && !v[2].empty();
        const long long h =
            std::clamp<long long>(number(v, 1, defaultHeight_, name), 0, kMaxLabelDots);
        // Six tenths of the height is the width when none is given, so 30 high gives 18 wide.
        // setFont replaces it for font 0 and for lettered fonts.
        const long long w = std::clamp<long long>(number(v, 2, h * 6 / 10, name), 0, kMaxLabelDots);
        // For ^A@ the fourth parameter names the font; otherwise the command's second letter does,
        // in the case of `code`, which is upper.
        field_.fontName = code[1] == '@' ? (v.size() > 3 ? v[3] : "") : std::string(1, code[1]);
        setFont(field_, char(std::toupper(code[1])), h, w, hasHeight, hasWidth);
        // A TrueType font named by its file is proportional too.
        std::string file = field_.fontName;
        for (char& c : file) c = char(std::toupper(static_cast<unsigned char>(c)));
        const std::size_t dot = file.rfind('.');
        if (code[1] == '@' && dot != std::string::npos &&
            (file.compare(dot, std::string::npos, ".TTF") == 0 ||
             file.compare(dot, std::string::npos, ".OTF") == 0)) {
            field_.proportional = true;
            // The same rule as for font 0: without a width the scale equals the height.
            if (!hasWidth) field_.fontWidth = field_.fontHeight;
        }
    }

    // The cell of a font: font 0 is proportional (w its width scale, w = h
    // when omitted); a lettered font takes whole multiples of its base cell
    // (height and character width with its gap, at 203 dpi); any other font
    // the cell of h x w dots.
    void setFont(Field& f, char font, long long h, long long w, bool hasHeight, bool hasWidth) {
        struct Base {
            char font;
            int height, width;
        };
        static const Base kBase[] = {{'A', 9, 6},   {'B', 11, 9},  {'C', 18, 12}, {'D', 18, 12},
                                     {'E', 28, 20}, {'F', 26, 16}, {'G', 60, 48}, {'H', 21, 19}};
        // The values for font 0 and for fonts without a table entry are set first; a lettered font
        // then overwrites them in the loop below.
        f.proportional = font == '0';
        f.fontHeight = int(h);
        f.fontWidth = int(f.proportional && !hasWidth ? h : w);
        for (const Base& b : kBase) {
            if (b.font != font) continue;
            // Integer division rounds down to whole multiples, with 1 as the least. Font D at 40 x
            // 20 gives 40 / 18 = 2 and 20 / 12 = 1, so a cell of 36 x 12. With the width omitted
            // it follows the height's factor and the cell is 36 x 24.
            const long long mh = hasHeight ? std::max<long long>(1, h / b.height) : 1;
            const long long mw = hasWidth ? std::max<long long>(1, w / b.width) : mh;
            f.fontHeight = int(std::min<long long>(mh * b.height, kMaxLabelDots));
            f.fontWidth = int(std::min<long long>(mw * b.width, kMaxLabelDots));
        }
    }

    // W draws white (erasing); anything else black.
    Ink colour(const std::vector<std::string>& v, std::size_t index) const {
        // The position of the colour differs between the shape commands, so the caller passes it;
        // a missing or empty one is black.
        return index < v.size() && !v[index].empty() && std::toupper(v[index][0]) == 'W'
                   ? Ink::White
                   : Ink::Black;
    }

    // Where the previous text field ended: after its last character, on its
    // baseline (measured with the preview's font; cells when it cannot load).
    bool lastEnd(long long& x, long long& y) const {
        // False until a first text field was drawn; ^FT then uses 0 for what it leaves out, plus
        // the home position. Symbols and shapes don't count as a previous field here, and a text
        // from an earlier label does.
        if (!haveLast_) return false;
        const TextElement& t = last_;
        long long width = 0;
        try {
            // Measuring needs a font file and may fail. The fallback of one cell per byte keeps
            // the interpretation going with a rough position.
            width = textBoxWidth(t);
        } catch (const RenderError&) {
            width = (long long)std::max(t.cellWidth, 1) * (long long)t.text.size();
        }
        // A field placed by its top-left corner: its baseline about four fifths down.
        const long long drop = t.baselineOrigin ? 0 : (long long)t.cellHeight * 4 / 5;
        x = t.x;
        y = t.y;
        switch (t.rotation) {
            case Rotation::R0:
                x += width, y += drop;
                break;
            case Rotation::R90:
                // Text turned by 90 degrees runs downwards, so its length goes to y. Its baseline
                // then stands at the left part of the cell, cellHeight - drop from the edge: 6
                // dots for a cell of 30.
                y += width;
                if (!t.baselineOrigin) x += t.cellHeight - drop;
                break;
            case Rotation::R180:
                x -= width;
                break;
            case Rotation::R270:
                y -= width;
                break;
        }
        return true;
    }

    bool symbolCommand(const std::string& code, const std::string& params,
                       const std::string& name) {
        // Returns false without touching field_ when the code is no symbol, so command() can go on
        // to the commands after it. A recognised one is only stored; its data may follow, and
        // finishField draws it.
        std::vector<std::string> v = split(params);
        BarcodeElement b;
        b.rotation = v[0].empty() ? defaultRotation_ : rotationOf(v[0]);
        for (const LinearCommand& c : kLinear) {
            if (code != c.code) continue;
            b.type = c.type;
            b.narrow = byModule_;
            // The wide bar is at least one dot wider than the narrow one, or the two could not be
            // told apart. A module of 2 at ratio 3.0 gives 6; a module of 1 at ratio 1.0 would
            // give 1 and is raised to 2.
            b.wide = std::max(byModule_ + 1, int(std::lround(byModule_ * byRatio_)));
            // An omitted height is the one from ^BY.
            b.height = int(
                std::clamp<long long>(number(v, c.heightAt, byHeight_, name), 1, kMaxLabelDots));
            // The readable line is drawn unless it is refused, and it goes below the bars unless
            // asked for above.
            b.readable =
                yes(c.readableAt < int(v.size()) ? v[std::size_t(c.readableAt)] : "", true);
            b.readableAbove = yes(
                c.readableAt + 1 < int(v.size()) ? v[std::size_t(c.readableAt) + 1] : "", false);
            setSymbol(b, false);
            return true;
        }
        if (code == "BS") {
            // A 2- or 5-digit extension on its own, beside its EAN / UPC symbol.
            b.type = Symbology::Ean13;
            b.narrow = byModule_;
            b.height = int(std::clamp<long long>(number(v, 1, byHeight_, name), 1, kMaxLabelDots));
            b.readable = yes(v.size() > 2 ? v[2] : "", true);
            // Here the default is above the bars, the opposite of the table's symbols.
            b.readableAbove = yes(v.size() > 3 ? v[3] : "", true);
            setSymbol(b, false);
            return true;
        }
        if (code == "B7") {
            b.type = Symbology::Pdf417;
            b.narrow = b.module = byModule_;
            // Without a row height the rows are three modules high, so 6 dots for a module of 2.
            // The module itself comes from ^BY, not from a parameter.
            b.rowHeight = int(std::clamp<long long>(number(v, 1, 3 * byModule_, name), 1, 1000));
            b.ecc = int(std::clamp<long long>(number(v, 2, 0, name), 0, 8));
            b.columns = int(std::clamp<long long>(number(v, 3, 0, name), 0, 30));
            b.rows = int(std::clamp<long long>(number(v, 4, 0, name), 0, 90));
        } else if (code == "BQ") {
            b.type = Symbology::Qr;
            // Starts at the second parameter; a value outside the two models is pulled to the
            // nearer one.
            b.mode = int(std::clamp<long long>(number(v, 1, 2, name), 1, 2));
            b.module =
                int(std::clamp<long long>(number(v, 2, std::max(1, dpi_ / 100), name), 1, 100));
            // The level that holds until the field's data names another in its first letter.
            b.ecc = 1;
        } else if (code == "BX") {
            b.type = Symbology::DataMatrix;
            b.module =
                int(std::clamp<long long>(number(v, 1, std::max(1, dpi_ / 100), name), 1, 100));
            // The third parameter is passed over. Columns and rows that are omitted stay 0.
            b.symbolColumns = int(std::clamp<long long>(number(v, 3, 0, name), 0, 144));
            b.rows = int(std::clamp<long long>(number(v, 4, 0, name), 0, 144));
        } else if (code == "B0" || code == "BO") {
            b.type = Symbology::Aztec;
            b.module =
                int(std::clamp<long long>(number(v, 1, std::max(1, dpi_ / 100), name), 1, 100));
        } else if (code == "BF") {
            b.type = Symbology::MicroPdf417;
            b.narrow = b.module = byModule_;
            b.rowHeight = int(std::clamp<long long>(number(v, 1, 2 * byModule_, name), 1, 1000));
        } else if (code == "BD") {
            b.type = Symbology::MaxiCode;
            // The first parameter is the mode here, not an orientation, so the rotation derived
            // from it above, or from ^FW, is taken back.
            b.rotation = Rotation::R0;
            b.mode = int(std::clamp<long long>(number(v, 0, 2, name), 2, 6));
        } else {
            return false;
        }
        setSymbol(b, code == "BQ");
        return true;
    }

    void setSymbol(const BarcodeElement& b, bool qr) {
        // Makes the field a symbol in place of what it was; its data, position and number stay as
        // they are.
        field_.kind = Field::Kind::Symbol;
        field_.symbol = b;
        field_.qr = qr;
    }

    long long number(const std::vector<std::string>& v, std::size_t index, long long otherwise,
                     const std::string& name) {
        // Omitted and missing parameters are the same: "^FO50" and "^FO50," both give the default
        // for y. Something that is there but is not a number stops the reading. The result can be
        // negative or as large as the limit, so callers clamp it.
        if (index >= v.size() || v[index].empty()) return otherwise;
        long long out;
        if (!parseNumber(v[index], out))
            throw Stop{StreamError::BadArgument, "parameter " + std::to_string(index + 1) + " of " +
                                                     name +
                                                     " is not a number: " + printable(v[index])};
        return out;
    }

    int side(const std::string& params, const char* what, const std::string& name) {
        long long v = 0;
        // The whole text is one number, so "800,2" is an error here. An empty text is one too, as
        // the size has no default.
        std::string t = trim(params);
        if (!parseNumber(t, v) || v < 0)
            throw Stop{StreamError::BadArgument,
                       std::string(what) + " of " + name + " is not a number: " + printable(t)};
        // Refused instead of clamped, unlike the coordinates: a shortened label would show a wrong
        // page without saying so. It also makes the conversion to int exact.
        if (v > kMaxLabelDots)
            throw Stop{StreamError::TooLarge, std::string(what) + " " + std::to_string(v) +
                                                  " dots is above the limit of " +
                                                  std::to_string(kMaxLabelDots)};
        return int(v);
    }

    // ---- graphics ---------------------------------------------------------

    void chargeGraphic(std::size_t bytes, const std::string& name) {
        // Written as a subtraction from the limit so that no sum can wrap around, and the inner
        // min keeps that difference from going below zero. The total runs over the whole stream
        // and is never given back.
        if (bytes > kMaxGraphicBytes - std::min(graphicBytes_, kMaxGraphicBytes))
            throw Stop{StreamError::TooLarge, "the graphics of the stream exceed " +
                                                  std::to_string(kMaxGraphicBytes >> 20) +
                                                  " MiB at " + name};
        graphicBytes_ += bytes;
    }

    // Checks a graphic's declared size: total bytes in rows of bytesPerRow.
    void checkGraphicSize(long long total, long long bytesPerRow, const std::string& name) {
        // Rows must come out whole, and the test for a positive row size comes first because the
        // remainder would otherwise divide by zero. 800 bytes in rows of 10 are 80 rows of 80
        // dots.
        if (total <= 0 || bytesPerRow <= 0 || total % bytesPerRow != 0)
            throw Stop{StreamError::BadArgument, name + " declares " + std::to_string(total) +
                                                     " bytes in rows of " +
                                                     std::to_string(bytesPerRow)};
        if (bytesPerRow * 8 > kMaxLabelDots || total / bytesPerRow > kMaxLabelDots)
            throw Stop{StreamError::TooLarge,
                       name + " graphic of " + std::to_string(bytesPerRow * 8) + " x " +
                           std::to_string(total / bytesPerRow) + " dots is above the limit of " +
                           std::to_string(kMaxLabelDots)};
        // Charged after the checks and before the caller allocates, so a declared size is held to
        // the limit before memory is taken for it.
        chargeGraphic(std::size_t(total), name);
    }

    // Decodes compressed hexadecimal rows (run counts G..Y, g..z; ',' zeros
    // and '!' ones to the row's end; ':' the row above again) from
    // [at, end) into total bytes of rows of bytesPerRow.
    std::vector<std::uint8_t> decodeHex(const std::uint8_t* p, std::size_t at, std::size_t end,
                                        std::size_t total, std::size_t bytesPerRow,
                                        const std::string& name) {
        // The size comes from the declaration that checkGraphicSize accepted, not from the data,
        // so the data cannot make it grow.
        std::vector<std::uint8_t> out(total, 0);
        const std::size_t rowDigits = bytesPerRow * 2;
        const std::size_t rows = total / bytesPerRow;
        // Holds one digit per entry until the row is complete, because runs and the fill to the
        // row's end work in digits and may stop in the middle of a byte.
        std::vector<std::uint8_t> row(rowDigits, 0);  // hex digit values
        // `r` is the row being filled and `d` the next digit in it; `count` is the run length
        // collected so far, 0 when none was given.
        std::size_t r = 0, d = 0;
        long long count = 0;
        auto commitRow = [&](bool repeat) {
            // Tested before writing, so surplus rows stop the reading instead of running past the
            // output.
            if (r >= rows)
                throw Stop{StreamError::BadArgument,
                           name + " holds more rows than its size declares"};
            if (repeat && r > 0)
                std::memcpy(out.data() + r * bytesPerRow, out.data() + (r - 1) * bytesPerRow,
                            bytesPerRow);
            else
                for (std::size_t k = 0; k < bytesPerRow; ++k)
                    out[r * bytesPerRow + k] = std::uint8_t(row[2 * k] << 4 | row[2 * k + 1]);
            // Zeroing the row for the next one means that a row closed early is zero where nothing
            // was written.
            ++r;
            d = 0;
            std::fill(row.begin(), row.end(), 0);
        };
        for (std::size_t i = at; i < end; ++i) {
            const std::uint8_t c = p[i];
            if (isSpace(c)) continue;
            if (c >= 'G' && c <= 'Y') {
                // G to Y stand for 1 to 19 and g to z for 20 to 400 in steps of 20. They add up
                // until a digit uses them: "hJF" is 40 + 4 = 44 digits of F.
                count += c - 'F';
            } else if (c >= 'g' && c <= 'z') {
                count += (c - 'f') * 20;
            } else if (c == ',' || c == '!') {
                for (; d < rowDigits; ++d) row[d] = c == '!' ? 1 : 0;
                count = 0;
                commitRow(false);
            } else if (c == ':') {
                // A row begun before the colon is closed first, so the colon repeats that row.
                // With no row above it, commitRow writes the zeroed row.
                if (d != 0) commitRow(false);
                count = 0;
                commitRow(true);
            } else if (hexValue(c) >= 0) {
                long long k = count > 0 ? count : 1;
                count = 0;
                // A run may not flow into the next row. `d` is below rowDigits here, since a full
                // row is committed at once, so the difference cannot wrap.
                if (std::size_t(k) > rowDigits - d)
                    throw Stop{StreamError::BadArgument, name + " has a run longer than its row"};
                for (long long j = 0; j < k; ++j) row[d++] = std::uint8_t(hexValue(c));
                // A full row needs no end mark. A comma right after it therefore belongs to the
                // next row and makes that one blank.
                if (d == rowDigits) commitRow(false);
            } else {
                throw Stop{StreamError::BadArgument,
                           name + " holds a byte that is not graphic data: " +
                               printable(std::string(1, char(c)))};
            }
        }
        // The last row may end with the data, without a comma; the rest of it is zero.
        if (d != 0) commitRow(false);
        // Too few rows is an error as well: for hexadecimal data the declared size has to match
        // exactly.
        if (r != rows)
            throw Stop{StreamError::BadArgument, name + " declares " + std::to_string(rows) +
                                                     " rows and holds " + std::to_string(r)};
        return out;
    }

    // Graphic data of total bytes in rows of bytesPerRow from [at, end):
    // ":Z64:" + base64 of zlib-compressed bytes or ":B64:" + base64 of the
    // bytes (each + ":" and a CRC, not checked), else compressed hexadecimal.
    // Base64 data a little short or long is padded with white or cut to size.
    std::vector<std::uint8_t> decodeData(const std::uint8_t* p, std::size_t at, std::size_t end,
                                         std::size_t total, std::size_t bytesPerRow,
                                         const std::string& name) {
        // Leading white space is skipped only for finding the mark; the hexadecimal decoder gets
        // the data from its start and skips spaces itself.
        std::size_t i = at;
        while (i < end && isSpace(p[i])) ++i;
        const bool z64 = end - i >= 5 && std::memcmp(p + i, ":Z64:", 5) == 0;
        const bool b64 = end - i >= 5 && std::memcmp(p + i, ":B64:", 5) == 0;
        if (!z64 && !b64) return decodeHex(p, at, end, total, bytesPerRow, name);
        std::vector<std::uint8_t> raw;
        // Four base64 characters carry three bytes, so this is enough for the decoded data and the
        // buffer doesn't have to grow.
        raw.reserve((end - i) * 3 / 4);
        std::uint32_t acc = 0;
        int bits = 0;
        // The next colon ends the data, which leaves the CRC behind it out.
        for (i += 5; i < end && p[i] != ':'; ++i) {
            const std::uint8_t c = p[i];
            int v = c >= 'A' && c <= 'Z'   ? c - 'A'
                    : c >= 'a' && c <= 'z' ? c - 'a' + 26
                    : c >= '0' && c <= '9' ? c - '0' + 52
                    : c == '+'             ? 62
                    : c == '/'             ? 63
                                           : -1;
            if (v < 0) continue;  // padding, line ends
            // Six bits come in per character and a byte goes out as soon as eight are there. Older
            // bits are shifted out at the top of the unsigned value, which is harmless because the
            // cast below takes just the lowest eight of what remains.
            acc = (acc << 6) | std::uint32_t(v);
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                raw.push_back(std::uint8_t(acc >> bits));
            }
        }
        // Zeroed at its full size, so data that is too short leaves white dots at the end.
        std::vector<std::uint8_t> out(total, 0);
        if (b64) {
            std::memcpy(out.data(), raw.data(), std::min(total, raw.size()));
            return out;
        }
        z_stream z{};
        if (inflateInit(&z) != Z_OK)
            throw Stop{StreamError::TooLarge, name + ": no memory to decompress the graphic"};
        // zlib gets the exact room of the declared size, so a small stream that expands enormously
        // cannot write or allocate more than that.
        z.next_in = raw.data();
        z.avail_in = uInt(std::min<std::size_t>(raw.size(), 0x7FFFFFFF));
        z.next_out = out.data();
        z.avail_out = uInt(total);
        const int rc = inflate(&z, Z_FINISH);
        // Called before the result is examined, so that the throw below doesn't leak zlib's
        // memory.
        inflateEnd(&z);
        // Z_OK and Z_BUF_ERROR mean that input or room ran out before the end of the compressed
        // stream. What was decoded by then is kept, as the declared size decides.
        if (rc != Z_STREAM_END && rc != Z_BUF_ERROR && rc != Z_OK)
            throw Stop{StreamError::BadArgument,
                       name + " holds :Z64: data that does not decompress"};
        return out;
    }

    // The `count` comma-separated parameters ahead of a command's data:
    // returns where the data starts (after the last of those commas).
    std::size_t leadingParams(const std::uint8_t* p, std::size_t n, std::size_t at, int count,
                              const char* name, std::vector<std::string>& v) {
        // Steps over exactly `count` delimiters and then splits what lies before the last one.
        // That text holds count - 1 delimiters, so v has `count` entries and callers can index
        // them without a check.
        std::size_t i = at;
        for (int k = 0; k < count; ++k) {
            while (i < n && p[i] != delimiter_ && !isPrefix(p[i])) ++i;
            // A prefix character or the end of the stream before the last delimiter means the data
            // never started.
            if (i >= n || p[i] != delimiter_)
                throw Stop{StreamError::Truncated, std::string(name) + " ends before its data"};
            ++i;
        }
        v = split(std::string(reinterpret_cast<const char*>(p + at), i - 1 - at));
        return i;
    }

    // ~DGname,total,bytesPerRow,data
    std::size_t storeGraphic(const std::uint8_t* p, std::size_t n, std::size_t at) {
        std::vector<std::string> v;
        const std::size_t data = leadingParams(p, n, at, 3, "~DG", v);
        const std::size_t end = paramsEnd(p, n, data);
        // The default 0 for an omitted size is then refused by checkGraphicSize.
        const long long total = number(v, 1, 0, "~DG"), bpr = number(v, 2, 0, "~DG");
        checkGraphicSize(total, bpr, "~DG");
        StoredGraphic g;
        g.width = int(bpr * 8);
        g.height = int(total / bpr);
        g.bits = decodeData(p, data, end, std::size_t(total), std::size_t(bpr), "~DG");
        // Stored under the name exactly as written, and a second graphic of that name replaces the
        // first. Recalls that used the old one made their own copy.
        graphics_[v[0]] = std::move(g);
        return end;
    }

    // ^GFA,binaryBytes,total,bytesPerRow,data (A: compressed hexadecimal, B: raw bytes)
    std::size_t inlineGraphic(const std::uint8_t* p, std::size_t n, std::size_t at) {
        ensureLabel();
        std::vector<std::string> v;
        const std::size_t data = leadingParams(p, n, at, 4, "^GF", v);
        // The first count matters for the raw form alone, where it must equal the total.
        const long long binary = number(v, 1, 0, "^GF"), total = number(v, 2, 0, "^GF"),
                        bpr = number(v, 3, 0, "^GF");
        checkGraphicSize(total, bpr, "^GF");
        GraphicElement g;
        g.width = int(bpr * 8);
        g.height = int(total / bpr);
        std::size_t end;
        if (v[0] == "A") {
            end = paramsEnd(p, n, data);
            g.bits = decodeData(p, data, end, std::size_t(total), std::size_t(bpr), "^GF");
        } else if (v[0] == "B") {
            // Raw bytes are skipped by their count and not by searching for a prefix, so the
            // counts have to agree before one of them is trusted for the jump.
            if (binary != total)
                throw Stop{StreamError::BadArgument, "^GFB declares " + std::to_string(binary) +
                                                         " bytes for " + std::to_string(total)};
            // Compared with what remains after `data`, which leadingParams keeps within the
            // stream, so the subtraction cannot wrap.
            if (std::size_t(total) > n - (data))
                throw Stop{StreamError::Truncated, "^GFB declares " + std::to_string(total) +
                                                       " bytes and the stream holds " +
                                                       std::to_string(n - data)};
            const std::uint8_t* b = p + data;
            g.bits.assign(b, b + total);
            // The bytes in between may equal a caret or tilde; continuing after the count keeps
            // them from being read as commands.
            end = data + std::size_t(total);
        } else {
            throw Stop{StreamError::BadArgument,
                       "^GF graphic format " + printable(v[0]) + " is not A or B"};
        }
        // Kept in the field and drawn by ^FS, so a position given before or after it in the same
        // field applies.
        field_.kind = Field::Kind::Graphic;
        field_.graphic = std::move(g);
        return end;
    }

    // ~DYname,format,extension,total,bytesPerRow,data: a monochrome BMP is
    // kept as a graphic; fonts and other objects are skipped.
    std::size_t storeObject(const std::uint8_t* p, std::size_t n, std::size_t at) {
        std::vector<std::string> v;
        const std::size_t start = leadingParams(p, n, at, 5, "~DY", v);
        const long long total = number(v, 3, 0, "~DY");
        // Omitted letters mean a graphic sent as text.
        const char format = v[1].empty() ? 'A' : char(std::toupper(v[1][0]));
        const char kind = v[2].empty() ? 'G' : char(std::toupper(v[2][0]));
        if (format == 'A' && (kind == 'G' || kind == 'B')) {
            // Text data (hexadecimal, :Z64: or :B64:) up to the next command.
            const std::size_t end = paramsEnd(p, n, start);
            if (kind == 'G') {
                const long long bpr = number(v, 4, 0, "~DY");
                checkGraphicSize(total, bpr, "~DY");
                StoredGraphic g;
                g.width = int(bpr * 8);
                g.height = int(total / bpr);
                g.bits = decodeData(p, start, end, std::size_t(total), std::size_t(bpr), "~DY");
                graphics_[v[0]] = std::move(g);
            } else {
                if (total <= 0)
                    throw Stop{StreamError::BadArgument,
                               "~DY declares " + std::to_string(total) + " bytes"};
                chargeGraphic(std::size_t(total), "~DY");
                std::vector<std::uint8_t> file =
                    decodeData(p, start, end, std::size_t(total), 1, "~DY");
                graphics_[v[0]] = bmpGraphic(file.data(), file.size());
            }
            return end;
        }
        // From here the data is raw and its length is `total`. This test guards both the reads
        // below and the jump at the end.
        if (total < 0 || std::size_t(total) > n - start)
            throw Stop{StreamError::Truncated, "~DY declares " + std::to_string(total) +
                                                   " bytes and the stream holds " +
                                                   std::to_string(n - start)};
        if (kind == 'B' && format == 'B') {
            graphics_[v[0]] = bmpGraphic(p + start, std::size_t(total));
        } else if (kind == 'G' && format == 'B') {
            const long long bpr = number(v, 4, 0, "~DY");
            checkGraphicSize(total, bpr, "~DY");
            StoredGraphic g;
            g.width = int(bpr * 8);
            g.height = int(total / bpr);
            g.bits.assign(p + start, p + start + total);
            graphics_[v[0]] = std::move(g);
        } else if (kind != 'T' && kind != 'E' && kind != 'H') {
            // Fonts and encodings change nothing drawn; other pictures are not read.
            unknownText("~DY" + v[1] + "," + v[2] + " (not drawn)");
        }
        // Objects that are not used are jumped over as well, so their bytes don't reach the
        // command loop.
        return start + std::size_t(total);
    }

    // A 1-bit BMP file (either row order, either palette order).
    StoredGraphic bmpGraphic(const std::uint8_t* b, std::size_t size) {
        // Little-endian values put together byte by byte, as the file's fields need not be aligned
        // in memory. The callers make sure that the offsets lie inside the file.
        auto u16 = [&](std::size_t o) { return std::uint32_t(b[o] | b[o + 1] << 8); };
        auto u32 = [&](std::size_t o) {
            return std::uint32_t(b[o]) | std::uint32_t(b[o + 1]) << 8 |
                   std::uint32_t(b[o + 2]) << 16 | std::uint32_t(b[o + 3]) << 24;
        };
        // 62 bytes are the file header (14), the usual info header (40) and two palette entries of
        // 4, so the fixed offsets read below exist. Offset 28 holds the bits per pixel.
        if (size < 62 || b[0] != 'B' || b[1] != 'M' || u16(28) != 1)
            throw Stop{StreamError::BadArgument, "~DY holds no monochrome BMP file"};
        const std::uint32_t offset = u32(10), header = u32(14);
        const std::int32_t width = std::int32_t(u32(18)), height = std::int32_t(u32(22));
        const bool topDown = height < 0;
        // A negative height marks rows stored from the top down. It is negated in long long
        // because the smallest 32-bit value has no positive counterpart in an int.
        const long long rows = topDown ? -(long long)height : height;
        if (width <= 0 || rows <= 0 || width > kMaxLabelDots || rows > kMaxLabelDots)
            throw Stop{width > kMaxLabelDots || rows > kMaxLabelDots ? StreamError::TooLarge
                                                                     : StreamError::BadArgument,
                       "~DY BMP of " + std::to_string(width) + " x " + std::to_string(rows) +
                           " dots is outside 1 .. " + std::to_string(kMaxLabelDots)};
        // BMP rows are padded to four bytes: a width of 10 gives (10 + 31) / 32 * 4 = 4 bytes,
        // while the stored graphic needs 2.
        const std::size_t line = (std::size_t(width) + 31) / 32 * 4;
        const std::size_t palette = 14 + std::size_t(header);
        // The order matters: size - offset is formed only after the offset was found to lie inside
        // the file, as it would wrap otherwise. The palette follows the info header, whose length
        // the file states itself.
        if (palette + 8 > size || offset > size || line * std::size_t(rows) > size - offset)
            throw Stop{StreamError::BadArgument, "~DY BMP is shorter than its header declares"};
        // Which palette entry is dark.
        const int dark0 = b[palette] + b[palette + 1] + b[palette + 2];
        const int dark1 = b[palette + 4] + b[palette + 5] + b[palette + 6];
        // Stored graphics use 1 for black. When entry 1 is the darker colour the bits fit as they
        // are; otherwise, equal colours included, they are inverted.
        const bool oneIsBlack = dark1 < dark0;
        StoredGraphic g;
        g.width = width;
        g.height = int(rows);
        const std::size_t stride = (std::size_t(width) + 7) / 8;
        chargeGraphic(stride * std::size_t(rows), "~DY");
        g.bits.assign(stride * std::size_t(rows), 0);
        for (long long r = 0; r < rows; ++r) {
            // Reads the rows from the last to the first for the usual bottom-up order, so the
            // result runs from the top down either way.
            const std::uint8_t* src = b + offset + line * std::size_t(topDown ? r : rows - 1 - r);
            std::uint8_t* dst = g.bits.data() + stride * std::size_t(r);
            for (std::size_t k = 0; k < stride; ++k)
                dst[k] = oneIsBlack ? src[k] : std::uint8_t(~src[k]);
            // Clears the dots beyond the width, which the inversion may have turned black. For a
            // width of 10 the mask is 0xFF << 6, cut to 0xC0, and keeps the last byte's first two
            // dots.
            if (width % 8) dst[stride - 1] &= std::uint8_t(0xFF << (8 - width % 8));
        }
        return g;
    }

    void recallGraphic(const std::string& name, int mx, int my, const std::string& command) {
        // An exact name is tried first, so names that differ only by drive or extension can still
        // be told apart when written in full.
        auto it = graphics_.find(name);
        if (it == graphics_.end()) {
            // The same name with another drive or extension ("R:LOGO.GRF" ~ "logo").
            for (auto g = graphics_.begin(); g != graphics_.end(); ++g)
                if (storedKey(g->first) == storedKey(name)) it = g;
        }
        if (it == graphics_.end()) {
            // A missing graphic is noted and leaves the field as it was; the rest of the label is
            // still drawn.
            unknownText(command + name + " (never stored)");
            return;
        }
        const StoredGraphic& s = it->second;
        GraphicElement g;
        g.width = s.width * mx;
        g.height = s.height * my;
        // The stored size was within the limit, but a factor up to 10 can push it over, so it is
        // checked again before memory is taken.
        if (g.width > kMaxLabelDots || g.height > kMaxLabelDots)
            throw Stop{StreamError::TooLarge,
                       command + " magnified graphic of " + std::to_string(g.width) + " x " +
                           std::to_string(g.height) + " dots is above the limit of " +
                           std::to_string(kMaxLabelDots)};
        const std::size_t stride = (std::size_t(g.width) + 7) / 8,
                          from = (std::size_t(s.width) + 7) / 8;
        // Each recall is charged, because the element holds its own copy of the dots and a short
        // stream could otherwise ask for many large ones.
        chargeGraphic(stride * std::size_t(g.height), command);
        if (mx == 1 && my == 1) {
            // Without magnification both row sizes are equal and the bits can be copied as they
            // are.
            g.bits = s.bits;
        } else {
            g.bits.assign(stride * std::size_t(g.height), 0);
            for (int y = 0; y < g.height; ++y) {
                // Each source dot becomes mx by my dots. With both factors 2, target rows 4 and 5
                // both read source row 2.
                const std::uint8_t* src = s.bits.data() + from * std::size_t(y / my);
                std::uint8_t* dst = g.bits.data() + stride * std::size_t(y);
                for (int x = 0; x < g.width; ++x) {
                    // For mx = 2 the target dot 5 reads source dot 2, which is bit 7 - 2 = 5 of
                    // its byte. Only black dots are written, as the target starts out white.
                    int sx = x / mx;
                    if ((src[sx >> 3] >> (7 - (sx & 7))) & 1)
                        dst[x >> 3] |= std::uint8_t(0x80 >> (x & 7));
                }
            }
        }
        field_.kind = Field::Kind::Graphic;
        field_.graphic = std::move(g);
    }

    // ---- formats ------------------------------------------------------------

    // ^DFname^FS ... ^XZ: the body is kept, nothing is printed.
    std::size_t storeFormat(const std::uint8_t* p, std::size_t n, std::size_t at) {
        // The name runs to the next prefix, normally that of the ^FS which closes the command.
        const std::size_t end = paramsEnd(p, n, at);
        const std::string name = trim(std::string(reinterpret_cast<const char*>(p + at), end - at));
        std::size_t bodyStart = end;
        // That ^FS belongs to ^DF and is left out of the body; if it stayed, each recall would
        // begin by closing a field.
        if (bodyStart + 3 <= n && p[bodyStart] == caret_ && std::toupper(p[bodyStart + 1]) == 'F' &&
            std::toupper(p[bodyStart + 2]) == 'S')
            bodyStart += 3;
        std::size_t close = bodyStart;
        // Searches the raw bytes for the closing ^XZ without carrying anything out, so the body is
        // first interpreted at its recall, with the prefixes and defaults in force then.
        for (; close + 2 < n; ++close)
            if (p[close] == caret_ && std::toupper(p[close + 1]) == 'X' &&
                std::toupper(p[close + 2]) == 'Z')
                break;
        if (close + 2 >= n)
            throw Stop{StreamError::Truncated, "the format " + printable(name) + " has no ^XZ"};
        // Stored without drive and extension, so a format saved later under the same bare name
        // replaces the earlier one.
        formats_[storedKey(name)] =
            std::string(reinterpret_cast<const char*>(p + bodyStart), close - bodyStart);
        // The format itself is not a label.
        field_ = Field();
        label_.elements.clear();
        // Does the work of the ^XZ, which is skipped by the return below. What the label held
        // before ^DF is discarded, and the next command starts a new label.
        inLabel_ = false;
        return close + 3;
    }

    // A stored name without its drive (R:, E:, B: ...) and extension, in
    // capitals: "R:LABEL.VXZ", "LABEL.VXZ" and "label" name the same object.
    static std::string storedKey(std::string name) {
        name = trim(name);
        // Removes a drive of one letter with its colon; a longer part before a colon stays in the
        // name.
        if (name.size() >= 2 && name[1] == ':') name.erase(0, 2);
        const std::size_t dot = name.rfind('.');
        // A point at the very start is no extension, so a name such as ".X" doesn't become empty.
        if (dot != std::string::npos && dot > 0) name.erase(dot);
        for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
        return name;
    }

    void recallFormat(const std::string& name, int depth) {
        auto it = formats_.find(storedKey(name));
        // Refusing a recall inside a recalled format keeps a format that names itself, or two that
        // name each other, from recursing without end.
        if (it == formats_.end() || depth > 0) {
            unknownText("^XF" + name +
                        (depth > 0 ? " (inside a recalled format)" : " (never stored)"));
            return;
        }
        // The same wrap-free form as in chargeGraphic. It limits the bytes read through recalls
        // over the whole stream, since a short ^XF can repeat a long body many times.
        if (it->second.size() > kMaxRecalledBytes - std::min(recalledBytes_, kMaxRecalledBytes))
            throw Stop{StreamError::TooLarge, "stored formats are recalled for more than " +
                                                  std::to_string(kMaxRecalledBytes >> 20) + " MiB"};
        recalledBytes_ += it->second.size();
        // A ^DF in the body could store under the same name and free the string that parse() is
        // reading, so a copy is read.
        const std::string body = it->second;  // the map may change while it is read
        // Closes a field still open in the label, so the format's first command doesn't add to it.
        // The call after parse() does the same for a body that ends without ^FS, so the ^FN data
        // that follows in the label begins a new field.
        finishField();
        parse(reinterpret_cast<const std::uint8_t*>(body.data()), body.size(), depth + 1);
        finishField();
    }

    // ---- diagnostics --------------------------------------------------------

    static std::string printable(const std::string& s) {
        // For error messages: stream bytes can be anything, so those outside printable ASCII
        // become points, and the length is capped to keep a message short.
        std::string out;
        for (char c : s) {
            if (out.size() >= kMaxUnknownText) break;
            unsigned char u = static_cast<unsigned char>(c);
            out.push_back(u >= 0x20 && u < 0x7F ? c : '.');
        }
        return out;
    }

    // Records a remark without stopping. It goes into the same list as the stream's unknown bytes.
    void unknownText(const std::string& text) {
        noteUnknown(doc_, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }

    void unknown(const std::uint8_t* p, std::size_t n) { noteUnknown(doc_, p, n); }

    const std::uint8_t* data_;
    std::size_t size_;
    // The characters in force now. A change made inside a recalled format stays in force after it
    // as well.
    std::uint8_t caret_ = '^', tilde_ = '~', delimiter_ = ',';
    Document& doc_;
    const int dpi_;  // symbol sizes left to the printer scale with it
    bool inLabel_ = false;
    // A ^PQ was seen in this label.
    bool printed_ = false;
    // The label being composed. Its width and height outlive it and serve the next one.
    Label label_;
    Field field_;
    long long homeX_ = 0, homeY_ = 0;
    // The ^BY defaults: module width in dots, ratio of wide to narrow bars, and height. They hold
    // across labels.
    int byModule_ = 2;
    double byRatio_ = 3.0;
    int byHeight_ = 10;
    int defaultHeight_ = 18, defaultWidth_ = 10;
    char defaultFont_ = 0;         // ^CF: none, the cell of defaultHeight_ x defaultWidth_
    bool defaultHasWidth_ = true;  // ^CF gave a width (or none was ever given)
    Rotation defaultRotation_ = Rotation::R0;  // ^FW
    bool reverseAll_ = false;                  // ^LR
    bool turned_ = false, mirrored_ = false;   // ^PO, ^PM
    TextElement last_;  // the previous text field, for ^FT continuing after it
    bool haveLast_ = false;
    // Keys are the names as written, whereas formats_ uses storedKey; recallGraphic therefore
    // needs its second, looser search.
    std::map<std::string, StoredGraphic> graphics_;
    std::map<std::string, std::string> formats_;
    // Field number to index in label_.elements. Indices stay right while that list grows, which
    // pointers would not.
    std::map<long long, std::size_t> fieldNumbers_;
    // Running totals over the stream for the two limits on memory and reading; they are never
    // reduced.
    std::size_t graphicBytes_ = 0;
    std::size_t recalledBytes_ = 0;
};

}  // namespace

void interpretVEXZ(const std::uint8_t* data, std::size_t size, const InterpretOptions& options,
                   Document& out) {
    // With no data the size is taken as 0, so the Reader never reads through the pointer and the
    // Document gets no label and no error.
    if (data == nullptr) size = 0;
    // A new Reader per call, so settings and stored objects don't pass from one stream to the
    // next. Failures are reported in `out` and not thrown as Stop.
    Reader reader(data, size, options.dpi, out);
    reader.run();
}

}  // namespace preview
}  // namespace ORLN
