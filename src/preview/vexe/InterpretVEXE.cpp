// VEXE command streams into the label model. The printer draws every element
// into its image buffer as it arrives; N clears the buffer and P prints it (the
// buffer stays as it is after printing). Lines end with LF (CR LF as the SDK
// writes); the graphic commands GW and GM carry binary data of the length
// their header gives, and ~PH has no line end.
//
// Stored graphics (GM, 1-bit PCX files) and stored forms (FS ... FE, recalled
// with FR, their variables filled after "?") are kept for the whole stream.
//
// Printer fonts are approximated by their character cell in dots, at 203 dpi
// and scaled to the interpreted resolution: font 1 is 8 x 12, 2 is 10 x 16,
// 3 is 12 x 20, 4 is 14 x 24 and 5 is 32 x 48, times the horizontal and
// vertical multipliers; any other font name takes the cell of font 3.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "preview/Interpreter.h"
#include "preview/LineInterpreter.h"

namespace ORLN {
namespace preview {

namespace {

// The size of one character in dots before the multipliers are applied.
struct Cell {
    int width, height;
};
// Indexed by the font digit minus '1', so the order is that of fonts 1 to 5; index 2, the cell of
// font 3, also serves as the fallback in text().
const Cell kFontCells[] = {{8, 12}, {10, 16}, {12, 20}, {14, 24}, {32, 48}};

// '0' upright, '1' .. '3' turned a quarter more each.
Rotation rotationOf(uint8_t digit) {
    return quarterTurns(digit - '0');
}

// addOn: the digits at the end of the data that are the symbol's 2- or
// 5-digit extension.
struct BarcodeCode {
    const char* code;
    Symbology type;
    int addOn;
};
const BarcodeCode kBarcodeCodes[] = {
    {"1", Symbology::Code128, 0},          {"1A", Symbology::Code128, 0},
    {"1B", Symbology::Code128, 0},         {"1C", Symbology::Code128, 0},
    {"1E", Symbology::Code128, 0},         {"3", Symbology::Code39, 0},
    {"3C", Symbology::Code39, 0},          {"9", Symbology::Code93, 0},
    {"E80", Symbology::Ean8, 0},           {"E82", Symbology::Ean8, 2},
    {"E85", Symbology::Ean8, 5},           {"E30", Symbology::Ean13, 0},
    {"E32", Symbology::Ean13, 2},          {"E35", Symbology::Ean13, 5},
    {"UA0", Symbology::UpcA, 0},           {"UA2", Symbology::UpcA, 2},
    {"UA5", Symbology::UpcA, 5},           {"UE0", Symbology::UpcE, 0},
    {"UE2", Symbology::UpcE, 2},           {"UE5", Symbology::UpcE, 5},
    {"2", Symbology::Interleaved2of5, 0},  {"2C", Symbology::Interleaved2of5, 0},
    {"2D", Symbology::Interleaved2of5, 0}, {"2G", Symbology::Interleaved2of5, 0},
    {"K", Symbology::Codabar, 0},          {"P", Symbology::Postnet, 0},
};

// Commands that set up the printer or ask it something: known, nothing to draw.
const char* const kSettings[] = {"Q",  "S", "D",  "O",  "OD", "OP", "OC", "JF",  "JB", "ZT",
                                 "TS", "U", "UF", "UG", "UE", "UM", "xa", "C",   "EK", "rN",
                                 "rY", "f", "US", "UN", "UI", "UP", "UA", "^ee", "^@", "^default"};

// One stored form. The commands are kept as raw bytes and interpreted anew at each recall, so they
// see the width, origin and code page in force then, not those at the time of storing.
struct Form {
    std::string commands;  // the stored command bytes, each with its line end
    size_t variables = 0;  // V definitions: values expected after "?"
};

class VexeInterpreter : public LineInterpreter {
  public:
    using LineInterpreter::LineInterpreter;

    // Used for the stream and, from replay(), for the bytes of a form, one run inside the other.
    // Each step moves p on by at least one byte, so the loop ends.
    void run(const uint8_t* p, const uint8_t* end) {
        while (p < end) p = step(p, end);
    }
    // To be called once after run(), when width_ holds the last label width the stream set.
    void end() { finish(width_, 0); }

  private:
    // Interprets the command at p; returns where the next one starts.
    const uint8_t* step(const uint8_t* p, const uint8_t* end) {
        // Skips blank lines and the line end left over after ~PH or a GM file. Nothing is recorded
        // for them in a form.
        if (*p == '\r' || *p == '\n') return p + 1;
        // GW and GM get everything up to the end of the bytes, not just a line, and are tested
        // before the line is cut: their binary data may hold LF bytes that would split it in the
        // wrong place.
        Span rest{p, end};
        if (rest.startsWith("GW")) return graphic(rest);
        if (rest.startsWith("GM")) return storeGraphic(rest);
        if (rest.startsWith("~PH")) {
            // Takes just the three characters, as the next command may follow on the same line.
            const uint8_t* next = p + 3;
            if (recording_) form_.commands.append(p, next);
            return next;
        }
        // The last line may lack its LF; it then runs to the end of the bytes and is still
        // interpreted.
        const uint8_t* lineEnd = static_cast<const uint8_t*>(std::memchr(p, '\n', end - p));
        const uint8_t* next = lineEnd ? lineEnd + 1 : end;
        Span line{p, lineEnd ? lineEnd : end};
        if (!line.empty() && line.end[-1] == '\r') --line.end;
        // Notes that the stream stopped inside this line. The end of a form's bytes is not the end
        // of the stream, so the mark stays off during a replay.
        lineCut_ = lineEnd == nullptr && !replaying_;
        // While a form is recorded only a line that is exactly FE gets past this point. Everything
        // else, "?", FR and N included, is stored unexecuted and takes effect at the recall.
        if (recording_ && !line.is("FE")) {
            form_.commands.append(p, next);
            // The count is the highest variable number plus one, not the number of V lines: V00
            // and V03 give 4, so "?" also reads lines for V01 and V02. Two digits allow at most
            // 100 values.
            if (line.size() >= 3 && line.begin[0] == 'V' && isDigit(line.begin[1]) &&
                isDigit(line.begin[2]))
                form_.variables = std::max(
                    form_.variables, size_t((line.begin[1] - '0') * 10 + line.begin[2] - '0' + 1));
            return next;
        }
        // Handled here and not in command(), because it consumes the lines after its own and so
        // decides where the next command starts.
        if (line.is("?")) return readValues(next, end);
        command(line);
        return next;
    }

    void command(Span line) {
        const uint8_t* p = line.begin;
        while (p < line.end && isLetter(*p)) ++p;
        Span name{line.begin, p};
        Span args{p, line.end};
        if (name.empty()) {
            if (line.startsWith("~WN")) return;  // register request
            for (const char* setting : kSettings)
                if (line.is(setting)) return;
            return unknown(line);
        }
        if (name.is("A")) return text(args);
        if (name.is("B")) return barcode(args);
        if (name.is("b")) return symbol(args);
        if (name.is("LO")) return bar(args, Ink::Black, "LO");
        if (name.is("LW")) return bar(args, Ink::White, "LW");
        if (name.is("LE")) return bar(args, Ink::Xor, "LE");
        if (name.is("X")) return box(args);
        if (name.is("ZB")) {
            turned_ = true;
            return;
        }
        if (name.is("ZT")) {
            turned_ = false;
            return;
        }
        // Options (O, OD, OC ...): settings.
        if (name.begin[0] == 'O') return;
        if (name.is("LS")) return lineElement(args);
        if (name.is("GG")) return recallGraphic(line, args);
        if (name.is("q")) return labelWidth(args);
        if (name.is("P")) return printCommand(args);
        if (name.is("N")) return clearBuffer();
        if (name.is("R")) return reference(args);
        if (name.is("GK")) return forgetStored(quotedName(args, "GK"));
        if (name.is("FK")) return forgetForm(quotedName(args, "FK"));
        if (name.is("FS")) return startForm(line, args);
        if (name.is("FE")) return recording_ ? endForm() : unknown(line);
        if (name.is("FR")) return recallForm(line, args);
        if (name.is("V")) return;  // a variable outside a form
        if (name.is("I")) return codePage(args);
        for (const char* setting : kSettings)
            if (name.is(setting)) return;
        unknown(name);  // by its name
    }

    // ---- Parameters ------------------------------------------------------------------

    // The first `count` comma-separated fields of args; *rest gets what follows
    // the comma after the last of them (nothing when there is none).
    std::vector<Span> fields(Span args, size_t count, const char* command, Span* rest = nullptr) {
        // The spans point into the bytes of the command, nothing is copied. With count 2, "1,2,3"
        // gives "1" and "2" and leaves "3" in *rest. Without rest, whatever follows the last
        // wanted field is ignored.
        std::vector<Span> out;
        const uint8_t* p = args.begin;
        for (;;) {
            const uint8_t* comma = static_cast<const uint8_t*>(std::memchr(p, ',', args.end - p));
            out.push_back({p, comma ? comma : args.end});
            // Stops at count, so commas inside quoted data or binary bits behind the last field
            // are not taken for separators. The caller finds them in *rest or after the field's
            // begin.
            if (out.size() == count) {
                if (rest) *rest = comma ? Span{comma + 1, args.end} : Span{args.end, args.end};
                return out;
            }
            // missing() must not return: comma is null here and the next line would compute with
            // it.
            if (comma == nullptr)
                missing(command, "expected " + std::to_string(count) + " parameters");
            p = comma + 1;
        }
    }

    // Quoted pieces and variables (Vnn) up to the end of the line.
    std::string data(Span field, const char* command) {
        if (field.empty()) missing(command, "the data is missing");
        std::string out;
        const uint8_t* p = field.begin;
        while (p < field.end) {
            if (*p == '"') {
                // \" is a quote and \\ a backslash inside the quotes.
                const uint8_t* q = p + 1;
                for (; q < field.end && *q != '"'; ++q) {
                    if (*q == '\\' && q + 1 < field.end && (q[1] == '"' || q[1] == '\\')) ++q;
                    out.push_back(char(*q));
                }
                if (q == field.end) missing(command, "the data ends before its closing quote");
                p = q + 1;
            } else if (*p == 'V' && field.end - p >= 3 && isDigit(p[1]) && isDigit(p[2])) {
                size_t index = size_t((p[1] - '0') * 10 + (p[2] - '0'));
                if (index < values_.size()) out += values_[index];
                p += 3;
            } else if (*p == ' ') {
                ++p;
            } else {
                streamFault(StreamError::BadArgument, std::string(command) + ": the data holds \"" +
                                                          shown({p, field.end}) +
                                                          "\" outside quotes");
            }
        }
        return out;
    }

    // ---- Elements --------------------------------------------------------------------

    // A<x>,<y>,<rotation>,<font>,<h mult>,<v mult>,<N|R>,<data>
    void text(Span args) {
        Span rest;
        // Seven fields are split off and the data stays whole in rest, so a comma in the printed
        // text does no harm.
        std::vector<Span> f = fields(args, 7, "A", &rest);
        TextElement t;
        t.x = coordinate(f[0], "A", "x", originX_);
        t.y = coordinate(f[1], "A", "y", originY_);
        // This check must come before the first bytes of f[2] and f[3] are read below, since
        // either field may be empty.
        if (f[2].size() != 1 || f[3].size() != 1)
            streamFault(StreamError::BadArgument, "A: rotation and font are one character each");
        t.rotation = rotationOf(f[2].begin[0]);
        t.font = f[3].str();
        long long h = number(f[4], "A", "horizontal multiplier", 0, 999999999);
        long long v = number(f[5], "A", "vertical multiplier", 0, 999999999);
        uint8_t font = f[3].begin[0];
        Cell cell = font >= '1' && font <= '5' ? kFontCells[font - '1'] : kFontCells[2];
        setCell(t, cell.width, cell.height, h, v, true, "A");
        t.reverse = f[6].is("R");
        t.text = toUtf8(codePage_, data(rest, "A"));
        add(std::move(t), "A");
    }

    // B<x>,<y>,<rotation>,<type>,<narrow>,<wide>,<height>,<B|N>,<data>
    void barcode(Span args) {
        Span rest;
        std::vector<Span> f = fields(args, 8, "B", &rest);
        BarcodeElement b;
        b.x = coordinate(f[0], "B", "x", originX_);
        b.y = coordinate(f[1], "B", "y", originY_);
        if (f[2].size() != 1) streamFault(StreamError::BadArgument, "B: rotation is one character");
        b.rotation = rotationOf(f[2].begin[0]);
        const BarcodeCode* code = nullptr;
        for (const BarcodeCode& c : kBarcodeCodes)
            if (f[3].is(c.code)) code = &c;
        if (code == nullptr) {
            // Another symbol of the language: left out, the label kept.
            std::string named = "B type " + shown(f[3]);
            return noteUnknown(document_, reinterpret_cast<const uint8_t*>(named.data()),
                               named.size());
        }
        b.type = code->type;
        b.narrow = static_cast<int>(clamped(f[4], "B", "narrow bar", 1, kMaxLabelDots));
        b.wide = static_cast<int>(clamped(f[5], "B", "wide bar", 1, kMaxLabelDots));
        b.height = static_cast<int>(clamped(f[6], "B", "height", 1, kMaxLabelDots));
        b.readable = f[7].is("B");
        b.data = data(rest, "B");
        const size_t extension = size_t(code->addOn);
        if (extension > 0 && b.data.size() > extension + 6) {
            b.addOn = b.data.substr(b.data.size() - extension);
            b.data.resize(b.data.size() - extension);
        }
        add(std::move(b), "B");
    }

    // b<x>,<y>,<P|Q|D|M>,<options...>,<data>: options are a letter and a value.
    void symbol(Span args) {
        Span rest;
        std::vector<Span> f = fields(args, 3, "b", &rest);
        BarcodeElement b;
        b.x = coordinate(f[0], "b", "x", originX_);
        b.y = coordinate(f[1], "b", "y", originY_);
        // A type field that is empty or longer than one character becomes '\0' and ends in the
        // default case with the other unknown types.
        char type = f[2].size() == 1 ? char(f[2].begin[0]) : '\0';
        switch (type) {
            case 'P':
                b.type = Symbology::Pdf417;
                break;
            case 'Q':
                b.type = Symbology::Qr;
                break;
            case 'D':
                b.type = Symbology::DataMatrix;
                break;
            case 'M':
                b.type = Symbology::MaxiCode;
                break;
            default:
                streamFault(StreamError::BadArgument,
                            "b: symbol type \"" + shown(f[2]) + "\" is unknown");
        }
        // Options up to the field that starts the data.
        while (!rest.empty() && rest.begin[0] != '"' &&
               !(rest.begin[0] == 'V' && rest.size() >= 3 && isDigit(rest.begin[1]))) {
            // Takes one option off the front of rest per round, so the loop ends even when no data
            // follows; data() then reports it missing. In "s6,eM,"AB"" the rounds set module 6 and
            // ecc 1, and the quote stops the loop.
            Span option = fields(rest, 1, "b", &rest)[0];
            if (option.empty() || isDigit(option.begin[0])) continue;  // PDF417 maximum sizes
            symbolOption(b, char(option.begin[0]), {option.begin + 1, option.end});
        }
        b.data = data(rest, "b");
        add(std::move(b), "b");
    }

    void symbolOption(BarcodeElement& b, char key, Span value) {
        bool pdf = b.type == Symbology::Pdf417;
        switch (key) {
            case 'x':  // PDF417 module width
                if (pdf) b.narrow = dots(value, "b", "module width", 1, kMaxLabelDots);
                return;
            case 'y':  // PDF417 row height
                if (pdf) b.rowHeight = dots(value, "b", "row height", 1, kMaxLabelDots);
                return;
            case 'r':
                b.rows = static_cast<int>(number(value, "b", "rows", 0, 1000));
                return;
            case 'l':
                b.columns = static_cast<int>(number(value, "b", "columns", 0, 1000));
                return;
            case 'c':
                b.symbolColumns = static_cast<int>(number(value, "b", "columns", 0, 1000));
                return;
            case 'o':
                if (value.size() == 1) b.rotation = rotationOf(value.begin[0]);
                return;
            case 's':
            case 'h':
                b.module = dots(value, "b", "module size", 1, kMaxLabelDots);
                return;
            case 'm':
                b.mode = static_cast<int>(number(value, "b", "mode", 0, 99));
                return;
            case 'e': {
                b.ecc = value.size() == 1 ? qrLevel(value.begin[0]) : -1;
                return;
            }
            default:  // f (security left to the printer), i (input mode) and others
                return;
        }
    }

    // A number of low..high: a decimal fraction is dropped and a value past
    // either end taken as that end.
    long long clamped(Span field, const char* command, const char* what, long long low,
                      long long high) const {
        const uint8_t* dot = field.find('.');
        if (dot != nullptr && dot > field.begin) field.end = dot;
        long long value = number(field, command, what, -999999999, 999999999);
        return std::clamp(value, low, high);
    }

    // LO / LW / LE<x>,<y>,<width>,<height>: a black, white or exclusive-or bar.
    void bar(Span args, Ink ink, const char* command) {
        std::vector<Span> f = fields(args, 4, command, nullptr);
        BoxElement box;
        box.x = coordinate(f[0], command, "x", originX_);
        box.y = coordinate(f[1], command, "y", originY_);
        box.width = static_cast<int>(clamped(f[2], command, "width", 0, kMaxCoordinate));
        box.height = static_cast<int>(clamped(f[3], command, "height", 0, kMaxCoordinate));
        box.thickness = std::max(1, std::min(box.width, box.height));
        box.ink = ink;
        add(box, command);
    }

    // X<x1>,<y1>,<thickness>,<x2>,<y2>: a box from its top-left to its bottom-right corner.
    void box(Span args) {
        std::vector<Span> f = fields(args, 5, "X", nullptr);
        const int x1 = coordinate(f[0], "X", "x1", originX_);
        const int y1 = coordinate(f[1], "X", "y1", originY_);
        const int x2 = coordinate(f[3], "X", "x2", originX_);
        const int y2 = coordinate(f[4], "X", "y2", originY_);
        BoxElement b;
        b.x = std::min(x1, x2);
        b.y = std::min(y1, y2);
        b.width = std::abs(x2 - x1);
        b.height = std::abs(y2 - y1);
        b.thickness = static_cast<int>(clamped(f[2], "X", "thickness", 1, kMaxLabelDots));
        add(b, "X");
    }

    // LS<x1>,<y1>,<thickness>,<x2>,<y2>
    void lineElement(Span args) {
        std::vector<Span> f = fields(args, 5, "LS", nullptr);
        LineElement l;
        l.x1 = coordinate(f[0], "LS", "x1", originX_);
        l.y1 = coordinate(f[1], "LS", "y1", originY_);
        // Unlike in LO, the thickness stands between the two points, so the second point is in
        // fields 3 and 4.
        l.thickness = dots(f[2], "LS", "thickness", 0, kMaxLabelDots);
        l.x2 = coordinate(f[3], "LS", "x2", originX_);
        l.y2 = coordinate(f[4], "LS", "y2", originY_);
        add(l, "LS");
    }

    // GW<x>,<y>,<bytes per row>,<rows>,<bits><CR LF>
    const uint8_t* graphic(Span rest) {
        // Kept because a form stores the command from its first letter, header included.
        const uint8_t* start = rest.begin;
        // The header is short: its fields are looked for in its first bytes only.
        Span header{rest.begin + 2, rest.begin + std::min<size_t>(rest.size(), 64)};
        // The header counts as cut off only when it reaches the end of the stream, that is when no
        // more than 64 bytes are left.
        lineCut_ = header.end == rest.end && !replaying_;
        std::vector<Span> f = fields(header, 5, "GW", nullptr);
        // The fifth field is used only for where it begins: the bits start right after the fourth
        // comma, and a comma among them ends the field early without harm.
        header = {f[4].begin, rest.end};
        GraphicElement g;
        long long bytesPerRow = number(f[2], "GW", "bytes per row", 0, 999999999);
        long long rows = number(f[3], "GW", "rows", 0, 999999999);
        // Checked before the sizes are narrowed to int. Both numbers have at most nine digits, so
        // the products fit a long long.
        if (bytesPerRow * 8 > kMaxLabelDots || rows > kMaxLabelDots)
            streamFault(StreamError::TooLarge,
                        "GW: a graphic of " + std::to_string(bytesPerRow * 8) + " x " +
                            std::to_string(rows) + " dots is above the limit of " +
                            std::to_string(kMaxLabelDots));
        // One bit per dot, in whole bytes: 2 bytes per row and 3 rows make 6 bytes for a picture
        // of 16 x 3 dots.
        size_t bytes = size_t(bytesPerRow * rows);
        if (bytes > header.size())
            streamFault(StreamError::Truncated, "GW: the graphic needs " + std::to_string(bytes) +
                                                    " bytes, " + std::to_string(header.size()) +
                                                    " remain");
        const uint8_t* next = header.begin + bytes;
        // The line end after the bits is optional; taking it here also puts it into a recorded
        // form.
        if (next < rest.end && *next == '\r') ++next;
        if (next < rest.end && *next == '\n') ++next;
        // The sizes had to be checked even when recording, as they tell where the command ends.
        // The position is read only when the form is run.
        if (recording_) {
            form_.commands.append(start, next);
            return next;
        }
        g.x = coordinate(f[0], "GW", "x", originX_);
        g.y = coordinate(f[1], "GW", "y", originY_);
        g.width = static_cast<int>(bytesPerRow * 8);
        g.height = static_cast<int>(rows);
        g.bits.assign(header.begin, header.begin + bytes);
        add(std::move(g), "GW");
        return next;
    }

    // A quoted name at the start of s (a blank before it is allowed); s moves past it.
    std::string quotedName(Span& s, const char* command) {
        if (!s.empty() && s.begin[0] == ' ') ++s.begin;
        // The closing quote must be among the 64 bytes after the opening one, so a name has at
        // most 63 bytes and a missing quote does not lead the search deep into binary data.
        const uint8_t* close = s.size() > 1 && s.begin[0] == '"'
                                   ? static_cast<const uint8_t*>(std::memchr(
                                         s.begin + 1, '"', std::min<size_t>(s.size() - 1, 64)))
                                   : nullptr;
        if (close == nullptr)
            streamFault(StreamError::BadArgument,
                        std::string(command) + ": expected a quoted name");
        std::string name(s.begin + 1, close);
        s.begin = close + 1;
        return name;
    }

    // GM"<name>"<length><CR LF><PCX file>
    const uint8_t* storeGraphic(Span rest) {
        // Also the start of what is stored in a form or noted as unknown.
        const uint8_t* start = rest.begin;
        Span s{rest.begin + 2, rest.end};
        std::string name = quotedName(s, "GM");
        const uint8_t* p = s.begin;
        while (p < s.end && isDigit(*p)) ++p;
        long long length = number({s.begin, p}, "GM", "length", 0, 999999999);
        if (p < s.end && *p == '\r') ++p;
        // Exactly one line end separates the length from the file. The bytes after it belong to
        // the file, even if the first of them is a CR or LF.
        if (p == s.end || *p != '\n')
            streamFault(p == s.end ? StreamError::Truncated : StreamError::BadArgument,
                        "GM: the length is not followed by the line end");
        ++p;
        // Compared before p is moved, so next cannot pass the end of the bytes.
        if (size_t(length) > size_t(s.end - p))
            streamFault(StreamError::Truncated, "GM: the file needs " + std::to_string(length) +
                                                    " bytes, " + std::to_string(s.end - p) +
                                                    " remain");
        const uint8_t* next = p + length;
        // Within a form the file is carried along as raw bytes and is stored as a graphic only
        // when the form is run.
        if (recording_) {
            form_.commands.append(start, next);
            return next;
        }
        // A file the printer cannot read stores nothing.
        if (!storePcx(name, p, size_t(length))) noteUnknown(document_, start, size_t(p - start));
        return next;
    }

    // GG<x>,<y>,"<name>"
    void recallGraphic(Span line, Span args) {
        Span rest;
        std::vector<Span> f = fields(args, 2, "GG", &rest);
        std::string name = quotedName(rest, "GG");
        // A name that is not stored counts as an unknown command and draws nothing; the label goes
        // on.
        if (!placeStored(name, coordinate(f[0], "GG", "x", originX_),
                         coordinate(f[1], "GG", "y", originY_), "GG"))
            unknown(line);
    }

    // "*" drops all forms, and a name that is not stored is ignored. A form already recalled is
    // not affected, since it runs from its own copy.
    void forgetForm(const std::string& name) {
        if (name == "*")
            forms_.clear();
        else
            forms_.erase(name);
    }

    // ---- Forms -------------------------------------------------------------------------

    void startForm(Span line, Span args) {
        if (replaying_) return unknown(line);  // a form stores no other
        formName_ = quotedName(args, "FS");
        form_ = Form();
        // Set last, once the name has been read; from the next command on step() stores instead of
        // running.
        recording_ = true;
    }

    // Stores the form under the name given by FS and replaces one of the same name. A form the
    // stream leaves without FE is therefore not stored.
    void endForm() {
        recording_ = false;
        forms_[formName_] = std::move(form_);
    }

    void recallForm(Span line, Span args) {
        if (replaying_) return unknown(line);  // a form recalls no other
        std::string name = quotedName(args, "FR");
        auto found = forms_.find(name);
        if (found == forms_.end()) return unknown(line);
        spend(found->second.commands.size(), "FR");
        pending_ = found->second;  // a copy: the form may be deleted while it runs
        hasPending_ = true;
        // With no variables there is nothing to wait for, so the form runs at once. Otherwise it
        // waits for "?", and another FR before that takes its place.
        if (pending_.variables == 0) replay(std::vector<std::string>());
    }

    // The values of the recalled form's variables, one line each.
    const uint8_t* readValues(const uint8_t* p, const uint8_t* end) {
        // A "?" with no form waiting consumes nothing, and the lines after it are read as
        // commands.
        if (!hasPending_ || pending_.variables == 0) return p;
        std::vector<std::string> values;
        // Each line is a value as it stands, even if it looks like a command, and a blank line is
        // an empty value. The last value may end with the stream instead of an LF.
        while (values.size() < pending_.variables) {
            if (p == end)
                streamFault(StreamError::Truncated, "?: the stream ends before the form's values");
            const uint8_t* lineEnd = static_cast<const uint8_t*>(std::memchr(p, '\n', end - p));
            const uint8_t* stop = lineEnd ? lineEnd : end;
            Span value{p, stop};
            if (!value.empty() && value.end[-1] == '\r') --value.end;
            values.push_back(value.str());
            p = lineEnd ? lineEnd + 1 : end;
        }
        replay(std::move(values));
        return p;
    }

    // Runs the waiting form with its values; values[0] fills V00.
    void replay(std::vector<std::string> values) {
        // The bytes move to a local that outlives run(), as the interpreter reads them through
        // plain pointers. Clearing hasPending_ first keeps a "?" inside the form from starting it
        // again.
        Form form = std::move(pending_);
        hasPending_ = false;
        values_ = std::move(values);
        replaying_ = true;
        const uint8_t* begin = reinterpret_cast<const uint8_t*>(form.commands.data());
        run(begin, begin + form.commands.size());
        replaying_ = false;
        // Emptied so that variables in commands after the form do not pick up its values.
        values_.clear();
    }

    // I8,<page>,<country>: the 8-bit character set of the text that follows.
    void codePage(Span args) {
        static const struct {
            char letter;
            CodePage page;
        } kPages[] = {{'1', CodePage::Cp850},  {'A', CodePage::Cp1252}, {'B', CodePage::Cp1250},
                      {'C', CodePage::Cp1251}, {'D', CodePage::Cp1253}, {'E', CodePage::Cp1254},
                      {'F', CodePage::Cp1255}};
        codePage_ = CodePage::Raw;  // the printer's default, which the stream does not say
        // In "8,A,001" the page is the character at index 2, here Cp1252. Any other form of the
        // command, or a page not in the table, leaves Raw, not the page set before.
        if (!args.startsWith("8,") || args.size() < 3) return;
        for (const auto& p : kPages)
            if (args.begin[2] == uint8_t(p.letter)) codePage_ = p.page;
    }

    // ---- Label -----------------------------------------------------------------------

    void labelWidth(Span args) { width_ = dots(args, "q", "label width", 0, kMaxLabelDots); }

    // Sets the origin given to coordinate() for the elements that follow; those already drawn stay
    // where they are.
    void reference(Span args) {
        std::vector<Span> f = fields(args, 2, "R", nullptr);
        originX_ = static_cast<int>(number(f[0], "R", "x", 0, kMaxLabelDots));
        originY_ = static_cast<int>(number(f[1], "R", "y", 0, kMaxLabelDots));
    }

    // P<labels>[,<copies>]: the same picture each time, so one Label.
    void printCommand(Span args) {
        Span rest;
        std::vector<Span> f = fields(args, 1, "P", &rest);
        long long labels = number(f[0], "P", "label count", 0, 999999999);
        long long copies = rest.empty() ? 1 : number(rest, "P", "copies", 0, 999999999);
        const size_t before = document_.labels.size();
        print(labels, copies, width_, 0, "P");
        if (document_.labels.size() > before) document_.labels.back().turned = turned_;
    }

    int width_ = 0;
    int originX_ = 0, originY_ = 0;
    bool turned_ = false;  // ZB: printed turned 180 degrees
    // Filled by FE, read by FR and emptied by FK; N and P leave it alone.
    std::map<std::string, Form> forms_;
    bool recording_ = false;
    std::string formName_;
    // The form being recorded, meaningful only while recording_ is set.
    Form form_;
    Form pending_;  // the form recalled, waiting for its values
    bool hasPending_ = false;
    bool replaying_ = false;
    // Indexed by variable number, and filled only during a replay.
    std::vector<std::string> values_;
};

}  // namespace

void interpretVEXE(const std::uint8_t* data, std::size_t size, const InterpretOptions& options,
                   Document& out) {
    interpretLines<VexeInterpreter>(data, size, options, out);
}

}  // namespace preview
}  // namespace ORLN
