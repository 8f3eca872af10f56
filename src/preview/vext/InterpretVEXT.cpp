// VEXT command streams into the label model. A label command is a keyword,
// blanks and comma-separated parameters ended by LF (CR LF as the SDK writes);
// blanks and tabs may stand around every comma, a number may carry a decimal
// part (its integer part counts) and, where the command takes one, a unit
// ("dot", "mm"); quoted parameters may hold any byte but CR and LF, \["]
// standing for a quote. Optional parameters take their defaults. Elements are
// drawn into the printer's image buffer, which CLS clears and PRINT prints
// (the buffer stays after printing). BITMAP carries the binary rows its header
// counts and no line end; ~DY stores a file of the length its header gives;
// ESC "!" and "~!" open immediate commands of one letter.
//
// Printer fonts are approximated by their character cell in dots, at 203 dpi
// and scaled to the interpreted resolution: fonts 1 to 8 are 8 x 12, 12 x 20,
// 16 x 24, 24 x 32, 32 x 48, 14 x 19, 21 x 27 and 14 x 25, times the horizontal
// and vertical multipliers; font 0 takes its two sizes as the cell in dots, a
// TrueType font (.TTF) as points, and any other font its sizes as the cell in
// dots, or as multipliers of a 12 x 24 cell when both are 10 or less.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "preview/Interpreter.h"
#include "preview/LineInterpreter.h"
#include "preview/TextRender.h"

namespace ORLN {
namespace preview {

namespace {

struct Cell {
    int width, height;
};
// text() indexes this table with the font's digit minus '1', so the order of the rows is the font
// number: font "3" reads entry 2, the 16 x 24 cell. Its test for '1' to '8' matches the eight
// rows, so a row added or removed needs that test changed too.
const Cell kFontCells[] = {{8, 12},  {12, 20}, {16, 24}, {24, 32},
                           {32, 48}, {14, 19}, {21, 27}, {14, 25}};

struct BarcodeName {
    const char* name;
    Symbology type;
};
// The add-on forms (EAN13+2 ...) carry the add-on's digits after the symbol's.
const BarcodeName kBarcodeNames[] = {
    {"128", Symbology::Code128},
    {"128M", Symbology::Code128},
    {"EAN128", Symbology::Code128},
    {"39", Symbology::Code39},
    {"39C", Symbology::Code39},
    {"39S", Symbology::Code39},
    {"93", Symbology::Code93},
    {"EAN8", Symbology::Ean8},
    {"EAN8+2", Symbology::Ean8},
    {"EAN8+5", Symbology::Ean8},
    {"EAN13", Symbology::Ean13},
    {"EAN13+2", Symbology::Ean13},
    {"EAN13+5", Symbology::Ean13},
    {"CODA", Symbology::Codabar},
    {"25", Symbology::Interleaved2of5},
    {"25C", Symbology::Interleaved2of5},
    {"ITF14", Symbology::Interleaved2of5},
    {"25S", Symbology::Standard2of5},
    {"25I", Symbology::Industrial2of5},
    {"UPCA", Symbology::UpcA},
    {"UPCA+2", Symbology::UpcA},
    {"UPCA+5", Symbology::UpcA},
    {"UPCE", Symbology::UpcE},
    {"UPCE+2", Symbology::UpcE},
    {"UPCE+5", Symbology::UpcE},
    {"MSI", Symbology::Msi},
    {"MSIC", Symbology::Msi},
    {"PLESSEY", Symbology::Plessey},
    {"11", Symbology::Code11},
    {"POST", Symbology::Postnet},
};

// Commands that set up or move the printer: known, nothing to draw.
const char* const kSettings[] = {
    "GAP",        "BLINE",    "OFFSET",         "SPEED",      "DENSITY", "SET",      "CUT",
    "AUTODETECT", "SELFTEST", "INITIALPRINTER", "SHIFT",      "HOME",    "FORMFEED", "EOP",
    "FEED",       "BACKFEED", "BACKUP",         "LIMITFEED",  "SOUND",   "CUTTER",   "PEEL",
    "TEAR",       "DOWNLOAD", "MOVE",           "EOJ",        "REM",     "DELAY",    "RUN",
    "BASIC",      "COUNTRY",  "GAPDETECT",      "BLINEDETECT"};

// A parameter: a quoted one without its quotes (its \["] as a quote).
struct Field {
    Span text;
    bool quoted = false;
    std::string unescaped;  // the quoted text when it held \["]
    bool escaped = false;
    std::string str() const { return escaped ? unescaped : text.str(); }
};

bool isBlank(uint8_t c) {
    return c == ' ' || c == '\t';
}

Span trimmed(Span s) {
    while (!s.empty() && isBlank(s.begin[0])) ++s.begin;
    while (!s.empty() && isBlank(s.end[-1])) --s.end;
    return s;
}

// The part of a stored file's name after its drive ("E:LOGO.PCX" -> "LOGO.PCX").
std::string storedName(const std::string& name) {
    // Cuts a drive of exactly one byte and leaves other names alone. Storing, placing and
    // forgetting all pass their name through here, so a file sent as "E:LOGO.PCX" is found under
    // "LOGO.PCX" and the reverse.
    return name.size() >= 2 && name[1] == ':' ? name.substr(2) : name;
}

class VextInterpreter : public LineInterpreter {
  public:
    using LineInterpreter::LineInterpreter;

    void run(const uint8_t* p, const uint8_t* end) {
        while (p < end) p = step(p, end);
    }
    void end() {
        size_t before = document_.labels.size();
        finish(width_, height_);
        turn(before);
    }

  private:
    // ESC "!" S (status), F (feed), C (restart); "~!" F (file list), A (memory).
    static bool immediate(Span s) {
        // The zero byte is refused here because strchr also finds the terminator of its string;
        // without this test ESC "!" followed by 0 would pass as a known command.
        if (s.size() < 3 || s.begin[1] != '!' || s.begin[2] == 0) return false;
        const char* letters = s.begin[0] == 0x1B ? "SFC" : s.begin[0] == '~' ? "FA" : "";
        return std::strchr(letters, s.begin[2]) != nullptr;
    }

    const uint8_t* step(const uint8_t* p, const uint8_t* end) {
        if (*p == '\r' || *p == '\n' || isBlank(*p)) return p + 1;
        Span rest{p, end};
        if (rest.startsWith("BITMAP") && rest.size() > 6 && isBlank(rest.begin[6]))
            return bitmap(rest);
        if (rest.startsWith("~DY")) return download(rest);
        if (immediate(rest)) {
            const uint8_t* next = p + 3;
            if (next < end && *next == '\r') ++next;
            if (next < end && *next == '\n') ++next;
            return next;
        }
        const uint8_t* lineEnd = rest.find('\n');
        const uint8_t* next = lineEnd ? lineEnd + 1 : end;
        Span line{p, lineEnd ? lineEnd : end};
        if (!line.empty() && line.end[-1] == '\r') --line.end;
        lineCut_ = lineEnd == nullptr;
        command(line);
        return next;
    }

    void command(Span line) {
        const uint8_t* p = line.begin;
        while (p < line.end && (isLetter(*p) || isDigit(*p))) ++p;
        Span name{line.begin, p};
        while (p < line.end && isBlank(*p)) ++p;
        Span args{p, line.end};
        while (!args.empty() && isBlank(args.end[-1])) --args.end;
        if (line.startsWith("~WN") || line.startsWith("@")) return;  // register request, clock
        if (name.is("TEXT")) return text(args);
        if (name.is("BARCODE")) return barcode(line, args);
        if (name.is("QRCODE")) return qr(args);
        if (name.is("DMATRIX")) return dataMatrix(args);
        if (name.is("PDF417")) return pdf417(args);
        if (name.is("BOX")) return box(args);
        if (name.is("BAR")) return bar(args);
        if (name.is("REVERSE")) return area(args, "REVERSE", Ink::Xor);
        if (name.is("ERASE")) return area(args, "ERASE", Ink::White);
        if (name.is("BLOCK")) return block(args);
        if (name.is("CIRCLE") || name.is("ELLIPSE")) return ellipse(args, name.is("CIRCLE"));
        if (name.is("DIAGONAL")) return diagonal(args);
        if (name.is("PUTPCX") || name.is("PUTBMP")) return putStored(line, args);
        if (name.is("SIZE")) return size(args);
        if (name.is("PRINT")) return printCommand(args);
        if (name.is("CLS")) return clearBuffer();
        if (name.is("REFERENCE")) return reference(args);
        if (name.is("DIRECTION")) return direction(args);
        if (name.is("KILL")) return kill(args);
        if (name.is("CODEPAGE")) return codePage(args);
        for (const char* setting : kSettings)
            if (name.is(setting)) return;
        unknown(name.empty() ? line : name);
    }

    // ---- Parameters ------------------------------------------------------------------

    // Comma-separated parameters, blanks around them dropped; a quoted one up
    // to its closing quote (which needs no comma after it). At least `least`
    // of them, else the command is missing parts; `form` names them.
    std::vector<Field> fields(Span args, size_t least, const char* command,
                              const char* form = nullptr) {
        std::vector<Field> out;
        const uint8_t* p = args.begin;
        while (p < args.end) {
            while (p < args.end && isBlank(*p)) ++p;
            Field f;
            if (p < args.end && *p == '"') {
                const uint8_t* q = p + 1;
                const uint8_t* plain = q;  // the part not yet copied to unescaped
                while (q < args.end && *q != '"') {
                    if (*q == '\\' && Span{q, args.end}.startsWith("\\[\"]")) {
                        f.unescaped.append(plain, q);
                        f.unescaped.push_back('"');
                        f.escaped = true;
                        q += 4;
                        plain = q;
                    } else {
                        ++q;
                    }
                }
                if (q >= args.end) missing(command, "a quoted parameter has no closing quote");
                if (f.escaped) f.unescaped.append(plain, q);
                f.text = {p + 1, q};
                f.quoted = true;
                p = q + 1;
                while (p < args.end && isBlank(*p)) ++p;
            } else {
                const uint8_t* q = p;
                while (q < args.end && *q != ',' && *q != '"') ++q;
                f.text = trimmed({p, q});
                p = q;
            }
            out.push_back(std::move(f));
            if (p < args.end && *p == ',') {
                ++p;
                if (p == args.end) out.push_back(Field{});  // a trailing empty parameter
            }
        }
        if (out.size() < least)
            missing(command, form ? std::string("expected ") + form
                                  : "expected " + std::to_string(least) + " parameters");
        return out;
    }

    std::string quoted(const Field& f, const char* command, const char* what) {
        if (!f.quoted) missing(command, std::string(what) + " is not in quotes");
        return f.str();
    }

    // The index of the first quoted field at or after `from`, or -1.
    static int firstQuoted(const std::vector<Field>& f, size_t from) {
        for (size_t i = from; i < f.size(); ++i)
            if (f[i].quoted) return static_cast<int>(i);
        return -1;
    }

    // A number as a printer reads it: a decimal's integer part, a value outside
    // low..high the nearest one inside, an empty parameter 0. With units, "dot"
    // after it is dots and "mm" millimetres (converted at the resolution).
    long long value(Span field, const char* command, const char* what, long long low,
                    long long high, bool units = true) const {
        Span s = trimmed(field);
        if (s.empty()) return std::min(std::max(0LL, low), high);
        double factor = 0;
        if (units && s.size() > 3 && Span{s.end - 3, s.end}.is("dot")) {
            s.end -= 3;
        } else if (units && s.size() > 2 && Span{s.end - 2, s.end}.is("mm")) {
            factor = dpi() / 25.4;
            s.end -= 2;
        }
        s = trimmed(s);
        const uint8_t* point = s.find('.');
        long long whole = 0;
        Span digits{s.begin, point ? point : s.end};
        bool ok = parseNumber(digits, whole) || (point && (digits.empty() || digits.is("-")));
        long long fraction = 0, scale = 1;
        if (ok && point) {
            for (const uint8_t* q = point + 1; q < s.end && ok; ++q) {
                ok = isDigit(*q);
                if (scale < 1000000) {
                    fraction = fraction * 10 + (*q - '0');
                    scale *= 10;
                }
            }
            ok = ok && !(digits.empty() && point + 1 == s.end);
        }
        if (!ok)
            streamFault(StreamError::BadArgument, std::string(command) + ": " + what + " \"" +
                                                      shown(field) + "\" is not a number");
        long long v = whole;
        if (factor > 0) {
            double exact = (std::abs(double(whole)) + double(fraction) / double(scale)) * factor;
            v = static_cast<long long>(std::llround(exact)) * (s.begin[0] == '-' ? -1 : 1);
        }
        return std::min(std::max(v, low), high);
    }

    int at(Span field, const char* command, const char* what, int origin) const {
        return static_cast<int>(std::min<long long>(
            std::max<long long>(
                value(field, command, what, -kMaxCoordinate, kMaxCoordinate) + origin,
                -kMaxCoordinate),
            kMaxCoordinate));
    }
    int atX(const Field& f, const char* command, const char* what) const {
        return at(f.text, command, what, originX_);
    }
    int atY(const Field& f, const char* command, const char* what) const {
        return at(f.text, command, what, originY_);
    }
    // A size in dots, 0 .. kMaxLabelDots.
    int extent(const Field& f, const char* command, const char* what, int low = 0) const {
        return static_cast<int>(value(f.text, command, what, low, kMaxLabelDots));
    }

    // Degrees; a turn other than 90, 180 or 270 draws upright.
    Rotation rotation(Span field, const char* command) {
        const long long degrees = value(field, command, "rotation", 0, 359, false);
        return degrees % 90 == 0 ? quarterTurns(int(degrees / 90)) : Rotation::R0;
    }

    // ---- Elements --------------------------------------------------------------------

    // The cell of a printer font; for a TrueType font (a name ending in .TTF)
    // the two sizes are points, drawn proportional; for another font they are
    // the cell in dots, or, both 10 or less, multipliers of a 12 x 24 cell.
    void fontCell(TextElement& t, Span hSize, Span vSize, const char* command) {
        long long h = value(hSize, command, "horizontal size", 0, 999999999, false);
        long long v = value(vSize, command, "vertical size", 0, 999999999, false);
        std::string name = t.font;
        for (char& c : name)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (t.font.size() == 1 && t.font[0] >= '1' && t.font[0] <= '8') {
            const Cell& cell = kFontCells[t.font[0] - '1'];
            setCell(t, cell.width, cell.height, h, v, true, command);
        } else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".TTF") == 0) {
            t.proportional = true;
            setCell(t, 1, 1, std::max(1LL, h * dpi() / 72), std::max(1LL, v * dpi() / 72), false,
                    command);
        } else if (t.font != "0" && h <= 10 && v <= 10) {
            setCell(t, 12, 24, h, v, true, command);
        } else {
            setCell(t, 1, 1, h, v, false, command);
        }
    }

    // Moves a text so that its box starts `shift` dots before its origin along
    // its own direction.
    static void shiftAlong(TextElement& t, long long shift) {
        int s = static_cast<int>(std::min<long long>(shift, kMaxCoordinate));
        switch (t.rotation) {
            case Rotation::R0:
                t.x -= s;
                break;
            case Rotation::R90:
                t.y -= s;
                break;
            case Rotation::R180:
                t.x += s;
                break;
            case Rotation::R270:
                t.y += s;
                break;
        }
    }

    // TEXT x,y,"font",rotation,h size,v size,[alignment,]"text": alignment 2
    // centres the text on x, 3 ends it there.
    void text(Span args) {
        std::vector<Field> f = fields(args, 7, "TEXT", "8 parameters (7 without the alignment)");
        bool aligned = !f[6].quoted && f.size() >= 8;
        TextElement t;
        t.x = atX(f[0], "TEXT", "x");
        t.y = atY(f[1], "TEXT", "y");
        t.font = quoted(f[2], "TEXT", "the font");
        t.rotation = rotation(f[3].text, "TEXT");
        fontCell(t, f[4].text, f[5].text, "TEXT");
        t.text = toUtf8(codePage_, quoted(f[aligned ? 7 : 6], "TEXT", "the text"));
        long long alignment = aligned ? value(f[6].text, "TEXT", "alignment", 0, 3, false) : 0;
        if (alignment >= 2) shiftAlong(t, textBoxWidth(t) / (alignment == 2 ? 2 : 1));
        add(std::move(t), "TEXT");
    }

    BarcodeElement placed(const std::vector<Field>& f, const char* command) {
        BarcodeElement b;
        b.x = atX(f[0], command, "x");
        b.y = atY(f[1], command, "y");
        return b;
    }

    // BARCODE x,y,"type",height,readable,rotation,narrow,wide,[alignment,]"content"
    void barcode(Span line, Span args) {
        std::vector<Field> f = fields(args, 9, "BARCODE");
        int content = firstQuoted(f, 8);
        if (content < 0) missing("BARCODE", "the content is not in quotes");
        BarcodeElement b = placed(f, "BARCODE");
        std::string type = quoted(f[2], "BARCODE", "the type");
        const BarcodeName* found = nullptr;
        for (const BarcodeName& n : kBarcodeNames)
            if (type == n.name) found = &n;
        if (found == nullptr) return unknown(line);
        b.type = found->type;
        b.height = extent(f[3], "BARCODE", "height", 1);
        b.readable = value(f[4].text, "BARCODE", "readable line", 0, 999999999, false) != 0;
        b.rotation = rotation(f[5].text, "BARCODE");
        b.narrow = extent(f[6], "BARCODE", "narrow bar", 1);
        b.wide = extent(f[7], "BARCODE", "wide bar", 1);
        b.data = f[content].str();
        size_t plus = type.find('+');
        size_t addOn = plus == std::string::npos ? 0 : size_t(type[plus + 1] - '0');
        if (addOn > 0 && b.data.size() > addOn) {
            b.addOn = b.data.substr(b.data.size() - addOn);
            b.data.resize(b.data.size() - addOn);
        }
        add(std::move(b), "BARCODE");
    }

    // QRCODE x,y,ecc,module,mode,rotation,[M<model>,][S<mask>,]"content"
    void qr(Span args) {
        std::vector<Field> f = fields(args, 7, "QRCODE");
        int content = firstQuoted(f, 6);
        if (content < 0) missing("QRCODE", "the content is not in quotes");
        BarcodeElement b = placed(f, "QRCODE");
        b.type = Symbology::Qr;
        // The error correction level L, M, Q or H (another letter: M).
        const int level = f[2].text.size() == 1 ? qrLevel(f[2].text.begin[0] & ~0x20) : -1;
        b.ecc = level >= 0 ? level : 1;
        b.module = extent(f[3], "QRCODE", "module size", 1);
        b.rotation = rotation(f[5].text, "QRCODE");
        b.mode = 2;
        for (int i = 6; i < content; ++i) {
            Span option = f[i].text;
            if (option.empty() || (option.begin[0] != 'M' && option.begin[0] != 'm')) continue;
            b.mode = static_cast<int>(
                value({option.begin + 1, option.end}, "QRCODE", "model", 1, 2, false));
        }
        b.data = f[content].str();
        add(std::move(b), "QRCODE");
    }

    // DMATRIX x,y,width,height,[x<module>,][r<rotation>,][rows,columns,]"content"
    void dataMatrix(Span args) {
        std::vector<Field> f = fields(args, 5, "DMATRIX");
        int content = firstQuoted(f, 4);
        if (content < 0) missing("DMATRIX", "the content is not in quotes");
        BarcodeElement b = placed(f, "DMATRIX");
        b.type = Symbology::DataMatrix;
        b.module = 6;  // the printer's default module when the stream names none
        int counts = 0;
        for (int i = 4; i < content; ++i) {
            Span option = f[i].text;
            if (option.empty()) continue;
            Span rest{option.begin + 1, option.end};
            switch (option.begin[0]) {
                case 'X':
                case 'x':
                    b.module = static_cast<int>(value(rest, "DMATRIX", "module size", 1, 100));
                    break;
                case 'R':
                case 'r':
                    b.rotation = rotation(rest, "DMATRIX");
                    break;
                default:
                    if (isDigit(option.begin[0])) {
                        int n = static_cast<int>(value(option, "DMATRIX", "rows", 0, 144, false));
                        (counts++ == 0 ? b.rows : b.symbolColumns) = n;
                    }
                    break;  // other options (A, C) change nothing drawn
            }
        }
        b.data = f[content].str();
        add(std::move(b), "DMATRIX");
    }

    // PDF417 x,y,width,height,rotation,[options,]"content": E<level>,
    // W<module>, H<row>, R<rows>, C<columns>; other options draw the same.
    void pdf417(Span args) {
        std::vector<Field> f = fields(args, 6, "PDF417");
        int content = firstQuoted(f, 5);
        if (content < 0) missing("PDF417", "the content is not in quotes");
        BarcodeElement b = placed(f, "PDF417");
        b.type = Symbology::Pdf417;
        b.rotation = rotation(f[4].text, "PDF417");
        b.narrow = 3;
        b.rowHeight = 9;
        for (int i = 5; i < content; ++i) {
            Span option = f[i].text;
            if (option.empty()) continue;
            Span v{option.begin + 1, option.end};
            switch (option.begin[0]) {
                case 'E':
                    b.ecc = static_cast<int>(value(v, "PDF417", "security level", 0, 8, false));
                    break;
                case 'W':
                    b.narrow = static_cast<int>(value(v, "PDF417", "module width", 1, 100));
                    break;
                case 'H':
                    b.rowHeight = static_cast<int>(value(v, "PDF417", "row height", 1, 1000));
                    break;
                case 'R':
                    b.rows = static_cast<int>(value(v, "PDF417", "rows", 0, 90, false));
                    break;
                case 'C':
                    b.columns = static_cast<int>(value(v, "PDF417", "columns", 0, 30, false));
                    break;
                default:
                    break;
            }
        }
        b.data = f[content].str();
        add(std::move(b), "PDF417");
    }

    // BOX x1,y1,x2,y2,thickness[,radius]: radius rounds the corners.
    void box(Span args) {
        std::vector<Field> f = fields(args, 5, "BOX");
        int x1 = atX(f[0], "BOX", "x1");
        int y1 = atY(f[1], "BOX", "y1");
        int x2 = atX(f[2], "BOX", "x2");
        int y2 = atY(f[3], "BOX", "y2");
        BoxElement b;
        b.x = std::min(x1, x2);
        b.y = std::min(y1, y2);
        b.width = std::max(x1, x2) - b.x;
        b.height = std::max(y1, y2) - b.y;
        b.thickness = extent(f[4], "BOX", "thickness");
        if (f.size() > 5 && !f[5].text.empty()) b.radius = extent(f[5], "BOX", "radius");
        add(b, "BOX");
    }

    // A filled rectangle x,y,width,height of `ink`: black for BAR, turned
    // over for REVERSE, white for ERASE.
    void area(Span args, const char* command, Ink ink) {
        std::vector<Field> f = fields(args, 4, command);
        BoxElement b;
        b.x = atX(f[0], command, "x");
        b.y = atY(f[1], command, "y");
        b.width = extent(f[2], command, "width");
        b.height = extent(f[3], command, "height");
        b.thickness = std::max(b.width, b.height);
        b.ink = ink;
        add(b, command);
    }
    void bar(Span args) { area(args, "BAR", Ink::Black); }

    // BLOCK x,y,width,height,"font",rotation,h size,v size,[space,][align,][fit,]"text":
    // the text wrapped within width, as many lines as the height holds,
    // space dots between them, aligned 1 left, 2 centre, 3 right.
    void block(Span args) {
        std::vector<Field> f = fields(args, 9, "BLOCK");
        int content = firstQuoted(f, 8);
        if (content < 0) missing("BLOCK", "the text is not in quotes");
        TextElement t;
        t.x = atX(f[0], "BLOCK", "x");
        t.y = atY(f[1], "BLOCK", "y");
        int width = extent(f[2], "BLOCK", "width", 1);
        int height = extent(f[3], "BLOCK", "height");
        t.font = quoted(f[4], "BLOCK", "the font");
        t.rotation = rotation(f[5].text, "BLOCK");
        fontCell(t, f[6].text, f[7].text, "BLOCK");
        if (content > 8) t.lineSpacing = extent(f[8], "BLOCK", "line spacing");
        long long align = content > 9 ? value(f[9].text, "BLOCK", "alignment", 0, 3, false) : 0;
        t.justify = align == 2 ? Justify::Center : align == 3 ? Justify::Right : Justify::Left;
        t.blockWidth = width;
        t.maxLines =
            std::max(1, (height + t.lineSpacing) / std::max(1, t.cellHeight + t.lineSpacing));
        t.text = toUtf8(codePage_, f[content].str());
        add(std::move(t), "BLOCK");
    }

    // ELLIPSE x,y,width,height,thickness; CIRCLE x,y,diameter,thickness (x, y
    // the top-left corner of its square).
    void ellipse(Span args, bool circle) {
        const char* command = circle ? "CIRCLE" : "ELLIPSE";
        std::vector<Field> f = fields(args, circle ? 4 : 5, command);
        EllipseElement e;
        e.x = atX(f[0], command, "x");
        e.y = atY(f[1], command, "y");
        e.width = extent(f[2], command, circle ? "diameter" : "width");
        e.height = circle ? e.width : extent(f[3], command, "height");
        e.thickness = extent(f[circle ? 3 : 4], command, "thickness");
        add(e, command);
    }

    // DIAGONAL x1,y1,x2,y2,thickness
    void diagonal(Span args) {
        std::vector<Field> f = fields(args, 5, "DIAGONAL");
        LineElement l;
        l.x1 = atX(f[0], "DIAGONAL", "x1");
        l.y1 = atY(f[1], "DIAGONAL", "y1");
        l.x2 = atX(f[2], "DIAGONAL", "x2");
        l.y2 = atY(f[3], "DIAGONAL", "y2");
        l.thickness = extent(f[4], "DIAGONAL", "thickness");
        add(l, "DIAGONAL");
    }

    // BITMAP x,y,bytes per row,rows,mode,<bits>: mode 0 overwrites the area, 1 adds
    // the black dots, 2 turns the dots under them over.
    const uint8_t* bitmap(Span rest) {
        // The header is short: its fields are looked for in its first bytes only.
        Span header{rest.begin + 7, rest.begin + std::min<size_t>(rest.size(), 80)};
        lineCut_ = header.end == rest.end;
        std::vector<Span> f;
        const uint8_t* p = header.begin;
        while (f.size() < 5) {
            const uint8_t* comma = Span{p, header.end}.find(',');
            if (comma == nullptr) missing("BITMAP", "expected 5 parameters before the bits");
            f.push_back({p, comma});
            p = comma + 1;
        }
        long long bytesPerRow = value(f[2], "BITMAP", "bytes per row", 0, 999999999, false);
        long long rows = value(f[3], "BITMAP", "rows", 0, 999999999, false);
        long long mode = value(f[4], "BITMAP", "mode", 0, 2, false);
        if (bytesPerRow * 8 > kMaxLabelDots)
            tooLarge("BITMAP", "a graphic width of", bytesPerRow * 8);
        if (rows > kMaxLabelDots) tooLarge("BITMAP", "a graphic height of", rows);
        size_t bytes = size_t(bytesPerRow * rows);
        if (bytes > size_t(rest.end - p))
            streamFault(StreamError::Truncated, "BITMAP: the graphic needs " +
                                                    std::to_string(bytes) + " bytes, " +
                                                    std::to_string(rest.end - p) + " remain");
        GraphicElement g;
        g.x = at(f[0], "BITMAP", "x", originX_);
        g.y = at(f[1], "BITMAP", "y", originY_);
        g.width = static_cast<int>(bytesPerRow * 8);
        g.height = static_cast<int>(rows);
        g.bits.assign(p, p + bytes);
        if (mode == 0) {  // overwrite: the area white first
            BoxElement clear;
            clear.x = g.x;
            clear.y = g.y;
            clear.width = g.width;
            clear.height = g.height;
            clear.thickness = std::max(g.width, g.height);
            clear.ink = Ink::White;
            add(clear, "BITMAP");
        }
        g.ink = mode == 2 ? Ink::Xor : Ink::Black;
        add(std::move(g), "BITMAP");
        return p + bytes;
    }
    // ~DY<drive>:<name>,<B>,<type>,<length>,,<file>: X a PCX picture, T a font.
    const uint8_t* download(Span rest) {
        Span header{rest.begin + 3, rest.begin + std::min<size_t>(rest.size(), 120)};
        lineCut_ = header.end == rest.end;
        std::vector<Span> f;
        const uint8_t* p = header.begin;
        while (f.size() < 5) {
            const uint8_t* comma = Span{p, header.end}.find(',');
            if (comma == nullptr) missing("~DY", "expected 5 fields before the file");
            f.push_back({p, comma});
            p = comma + 1;
        }
        long long length = number(f[3], "~DY", "length", 0, 999999999);
        if (size_t(length) > size_t(rest.end - p))
            streamFault(StreamError::Truncated, "~DY: the file needs " + std::to_string(length) +
                                                    " bytes, " + std::to_string(rest.end - p) +
                                                    " remain");
        std::string name = storedName(f[0].str());
        if (f[2].is("X")) {
            if (!storePcx(name, p, size_t(length))) unknown({rest.begin, p});
        } else if (!f[2].is("T")) {  // a font is stored, nothing to draw
            unknown({rest.begin, p});
        }
        return p + length;
    }

    // PUTPCX x,y,"name" and PUTBMP x,y,"name"
    void putStored(Span line, Span args) {
        std::vector<Field> f = fields(args, 3, "PUTPCX");
        std::string name = storedName(quoted(f[2], "PUTPCX", "the name"));
        if (!placeStored(name, atX(f[0], "PUTPCX", "x"), atY(f[1], "PUTPCX", "y"), "PUTPCX"))
            unknown(line);
    }

    // KILL "name", KILL F,"name"
    void kill(Span args) {
        std::vector<Field> f = fields(args, 1, "KILL");
        if (f.size() > 1 && !f[0].quoted) f.erase(f.begin());  // the memory: F or E
        forgetStored(storedName(quoted(f[0], "KILL", "the name")));
    }

    // CODEPAGE 850, 1250 ... 1255 or UTF-8: the character set of the text that follows.
    void codePage(Span args) {
        static const struct {
            const char* name;
            CodePage page;
        } kPages[] = {{"850", CodePage::Cp850},   {"1250", CodePage::Cp1250},
                      {"1251", CodePage::Cp1251}, {"1252", CodePage::Cp1252},
                      {"1253", CodePage::Cp1253}, {"1254", CodePage::Cp1254},
                      {"1255", CodePage::Cp1255}};
        codePage_ = CodePage::Raw;  // UTF-8, or a set the preview does not know
        Span page = trimmed(args);
        for (const auto& p : kPages)
            if (page.is(p.name)) codePage_ = p.page;
    }

    // ---- Label -----------------------------------------------------------------------

    // A length with its unit: dot, mm, or none for inches.
    int length(Span field, const char* what) {
        field = trimmed(field);
        double factor = dpi();
        if (field.size() >= 3 && Span{field.end - 3, field.end}.is("dot")) {
            factor = 1;
            field.end -= 3;
        } else if (field.size() >= 2 && Span{field.end - 2, field.end}.is("mm")) {
            factor = dpi() / 25.4;
            field.end -= 2;
        }
        field = trimmed(field);
        const uint8_t* point = field.find('.');
        long long whole = 0, fraction = 0, scale = 1;
        bool ok = parseNumber({field.begin, point ? point : field.end}, whole) && whole >= 0;
        if (ok && point) {
            Span digits{point + 1, field.end};
            ok = digits.size() <= 6 && (digits.empty() || parseNumber(digits, fraction)) &&
                 fraction >= 0;
            for (size_t i = 0; ok && i < digits.size(); ++i) scale *= 10;
        }
        if (!ok)
            streamFault(StreamError::BadArgument,
                        std::string("SIZE: ") + what + " \"" + shown(field) + "\" is not a length");
        double value = std::round((whole + double(fraction) / scale) * factor);
        if (value > kMaxLabelDots) tooLarge("SIZE", std::string("label ") + what, (long long)value);
        return static_cast<int>(value);
    }

    void size(Span args) {
        // Both lengths are required. They stay in force for later PRINT commands until another
        // SIZE replaces them.
        std::vector<Field> f = fields(args, 2, "SIZE");
        width_ = length(f[0].text, "width");
        height_ = length(f[1].text, "height");
    }

    void reference(Span args) {
        std::vector<Field> f = fields(args, 2, "REFERENCE");
        originX_ = static_cast<int>(value(f[0].text, "REFERENCE", "x", 0, kMaxLabelDots));
        originY_ = static_cast<int>(value(f[1].text, "REFERENCE", "y", 0, kMaxLabelDots));
    }

    // DIRECTION d[,mirror]: 1 turns the printed label 180 degrees, mirror 1
    // mirrors it.
    void direction(Span args) {
        std::vector<Field> f = fields(args, 1, "DIRECTION");
        turned_ = value(f[0].text, "DIRECTION", "direction", 0, 1, false) == 1;
        mirrored_ = f.size() > 1 && value(f[1].text, "DIRECTION", "mirror", 0, 1, false) == 1;
    }

    // PRINT labels[,copies]: the same picture each time, so one Label.
    void printCommand(Span args) {
        std::vector<Field> f = fields(args, 0, "PRINT");
        long long labels =
            f.empty() ? 1 : value(f[0].text, "PRINT", "label count", 0, 999999999, false);
        long long copies =
            f.size() > 1 ? value(f[1].text, "PRINT", "copies", 0, 999999999, false) : 1;
        size_t before = document_.labels.size();
        print(labels, copies, width_, height_, "PRINT");
        turn(before);
    }

    // The labels printed from `from` on, turned and mirrored as DIRECTION says.
    void turn(size_t from) {
        for (size_t i = from; i < document_.labels.size(); ++i) {
            document_.labels[i].turned = turned_;
            document_.labels[i].mirrored = mirrored_;
        }
    }

    int width_ = 0, height_ = 0;
    int originX_ = 0, originY_ = 0;
    bool turned_ = false, mirrored_ = false;
};

}  // namespace

void interpretVEXT(const std::uint8_t* data, std::size_t size, const InterpretOptions& options,
                   Document& out) {
    interpretLines<VextInterpreter>(data, size, options, out);
}

}  // namespace preview
}  // namespace ORLN
