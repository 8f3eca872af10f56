// VEXT command streams into the label model. A label command is a keyword, a
// blank and comma-separated parameters ended by LF (CR LF as the SDK writes);
// quoted parameters may hold any byte but the quote, CR and LF. Elements are
// drawn into the printer's image buffer, which CLS clears and PRINT prints
// (the buffer stays after printing). BITMAP carries the binary rows its header
// counts and no line end; ~DY stores a file of the length its header gives;
// ESC "!" and "~!" open immediate commands of one letter.
//
// Printer fonts are approximated by their character cell in dots, at 203 dpi
// and scaled to the interpreted resolution: fonts 1 to 8 are 8 x 12, 12 x 20,
// 16 x 24, 24 x 32, 32 x 48, 14 x 19, 21 x 27 and 14 x 25, times the horizontal
// and vertical multipliers; any other font (0, or a stored font) takes its two
// sizes as the cell in dots.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "preview/Interpreter.h"
#include "preview/LineInterpreter.h"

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

// Pairs the quoted type of a BARCODE command with the symbology that barcode() puts into the
// element.
struct BarcodeName {
    const char* name;
    Symbology type;
};
// Linear symbols only; QR, Data Matrix and PDF417 have commands of their own and set their
// symbology there.
const BarcodeName kBarcodeNames[] = {
    {"128", Symbology::Code128},         {"39", Symbology::Code39},   {"93", Symbology::Code93},
    {"EAN8", Symbology::Ean8},           {"EAN13", Symbology::Ean13}, {"CODA", Symbology::Codabar},
    {"25C", Symbology::Interleaved2of5}, {"UPCA", Symbology::UpcA},   {"UPCE", Symbology::UpcE},
};

// Commands that set up the printer: known, nothing to draw.
const char* const kSettings[] = {"GAP",        "BLINE",     "OFFSET",        "SPEED",
                                 "DENSITY",    "DIRECTION", "SET",           "CUT",
                                 "AUTODETECT", "SELFTEST",  "INITIALPRINTER"};

// A parameter: a quoted one without its quotes.
struct Field {
    // Points into the command stream and owns nothing, so a Field may not outlive the buffer that
    // was handed to interpretVEXT.
    Span text;
    // Remembered because the text alone no longer shows it: "5" and 5 give the same Span, and
    // quoted() has to tell them apart.
    bool quoted = false;
};

// The part of a stored file's name after its drive ("E:LOGO.PCX" -> "LOGO.PCX").
std::string storedName(const std::string& name) {
    // Cuts a drive of exactly one byte and leaves other names alone. Storing, placing and
    // forgetting all pass their name through here, so a file sent as "E:LOGO.PCX" is found under
    // "LOGO.PCX" and the reverse.
    return name.size() >= 2 && name[1] == ':' ? name.substr(2) : name;
}

// Reads the stream command by command: step() finds where a command ends, command() picks its
// handler, and the handler splits the parameters with fields() and passes a finished element to
// add(). SIZE, REFERENCE and CODEPAGE draw nothing but change what later commands read, so
// commands must run in stream order.
class VextInterpreter : public LineInterpreter {
  public:
    using LineInterpreter::LineInterpreter;

    // The loop ends because step() moves forward on each path: one byte for a line end, three or
    // more for an immediate command, otherwise the whole line or the header with its data. A new
    // path in step() must also return a pointer beyond p and not beyond end.
    void run(const uint8_t* p, const uint8_t* end) {
        while (p < end) p = step(p, end);
    }
    // Call it after run(): it hands over the size left by the last SIZE command, which is known
    // only once the stream has been read.
    void end() { finish(width_, height_); }

  private:
    // ESC "!" S (status), F (feed), C (restart); "~!" F (file list), A (memory).
    static bool immediate(Span s) {
        // The zero byte is refused here because strchr also finds the terminator of its string;
        // without this test ESC "!" followed by 0 would pass as a known command.
        if (s.size() < 3 || s.begin[1] != '!' || s.begin[2] == 0) return false;
        const char* letters = s.begin[0] == 0x1B ? "SFC" : s.begin[0] == '~' ? "FA" : "";
        return std::strchr(letters, s.begin[2]) != nullptr;
    }

    // The order of the tests matters. BITMAP and ~DY carry binary data in which a byte may equal
    // LF, so they must be taken before the search for a line end; immediate commands need no line
    // end and are also taken first.
    const uint8_t* step(const uint8_t* p, const uint8_t* end) {
        // Swallows blank lines, and also a line end that a sender puts after the bits of a BITMAP
        // or the file of a ~DY.
        if (*p == '\r' || *p == '\n') return p + 1;
        Span rest{p, end};
        if (rest.startsWith("BITMAP ")) return bitmap(rest);
        if (rest.startsWith("~DY")) return download(rest);
        if (immediate(rest)) {
            const uint8_t* next = p + 3;
            // CR and LF are each optional and taken at most once, so ESC "!S" uses three bytes
            // alone and five with CR LF, and a command that follows directly is read from its
            // first letter.
            if (next < end && *next == '\r') ++next;
            if (next < end && *next == '\n') ++next;
            return next;
        }
        const uint8_t* lineEnd = rest.find('\n');
        const uint8_t* next = lineEnd ? lineEnd + 1 : end;
        // A last line without LF runs to the end of the stream and is still carried out.
        Span line{p, lineEnd ? lineEnd : end};
        if (!line.empty() && line.end[-1] == '\r') --line.end;
        // Set before command() runs, so that a fault found in the parameters can be told apart
        // from a line that the end of the stream cut off.
        lineCut_ = lineEnd == nullptr;
        command(line);
        return next;
    }

    // The keyword is the leading run of letters and digits (digits because of PDF417), and one
    // blank after it is dropped. "SIZE 40 mm,30 mm" gives the name "SIZE" and the arguments "40
    // mm,30 mm"; "CLS" leaves the arguments empty.
    void command(Span line) {
        const uint8_t* p = line.begin;
        while (p < line.end && (isLetter(*p) || isDigit(*p))) ++p;
        Span name{line.begin, p};
        if (p < line.end && *p == ' ') ++p;
        Span args{p, line.end};
        // Both begin with a byte that is neither letter nor digit, which leaves the name empty, so
        // they have to be matched on the line itself.
        if (line.startsWith("~WN") || line.startsWith("@")) return;  // register request, clock
        if (name.is("TEXT")) return text(args);
        if (name.is("BARCODE")) return barcode(args);
        if (name.is("QRCODE")) return qr(args);
        if (name.is("DMATRIX")) return dataMatrix(args);
        if (name.is("PDF417")) return pdf417(args);
        if (name.is("BOX")) return box(args);
        if (name.is("ELLIPSE")) return ellipse(args);
        if (name.is("DIAGONAL")) return diagonal(args);
        // Gets the whole line besides its arguments, because a name that cannot be placed is
        // reported as an unknown command with its full text.
        if (name.is("PUTPCX") || name.is("PUTBMP")) return putStored(line, args);
        if (name.is("SIZE")) return size(args);
        if (name.is("PRINT")) return printCommand(args);
        if (name.is("CLS")) return clearBuffer();
        if (name.is("REFERENCE")) return reference(args);
        if (name.is("KILL")) return kill(args);
        if (name.is("CODEPAGE")) return codePage(args);
        for (const char* setting : kSettings)
            if (name.is(setting)) return;
        unknown(line);
    }

    // ---- Parameters ------------------------------------------------------------------

    // Comma-separated parameters, a quoted one up to its closing quote (which
    // needs no comma after it).
    std::vector<Field> fields(Span args, size_t count, const char* command) {
        // Reads up to count parameters and ignores what follows them on the line. An empty
        // parameter between commas is kept as an empty Field, but nothing is added after a final
        // comma: "1,2," holds two parameters, so a command that wants three reports a missing one.
        std::vector<Field> out;
        const uint8_t* p = args.begin;
        while (p < args.end && out.size() < count) {
            Field f;
            if (*p == '"') {
                const uint8_t* close = Span{p + 1, args.end}.find('"');
                // The lines below use close without another test, so they rely on missing() not
                // returning.
                if (close == nullptr) missing(command, "a quoted parameter has no closing quote");
                f.text = {p + 1, close};
                f.quoted = true;
                // Continues behind the closing quote, so commas inside the quotes stay part of the
                // text.
                p = close + 1;
            } else {
                // An opening quote ends a bare parameter just as a comma does. DMATRIX needs this:
                // in 16"AB" the columns are 16 and the content AB, although no comma stands
                // between them.
                const uint8_t* q = p;
                while (q < args.end && *q != ',' && *q != '"') ++q;
                f.text = {p, q};
                p = q;
            }
            out.push_back(f);
            if (p < args.end && *p == ',') ++p;
        }
        if (out.size() < count)
            missing(command, "expected " + std::to_string(count) + " parameters");
        return out;
    }

    // Keeps a bare word from passing as a font, a name or a content; the second argument names the
    // command and the third the parameter in the message.
    Span quoted(const Field& f, const char* command, const char* what) {
        if (!f.quoted) missing(command, std::string(what) + " is not in quotes");
        return f.text;
    }

    Rotation rotation(Span field, const char* command) {
        // Angles between the quarter turns are not refused: 45 falls to the default case and draws
        // unrotated.
        switch (number(field, command, "rotation", 0, 359)) {
            case 90:
                return Rotation::R90;
            case 180:
                return Rotation::R180;
            case 270:
                return Rotation::R270;
            default:
                return Rotation::R0;
        }
    }

    // ---- Elements --------------------------------------------------------------------

    // TEXT x,y,"font",rotation,h size,v size,alignment,"text"
    void text(Span args) {
        std::vector<Field> f = fields(args, 8, "TEXT");
        TextElement t;
        // The REFERENCE origin is applied while the command is read, so a later REFERENCE does not
        // move elements that were already added.
        t.x = coordinate(f[0].text, "TEXT", "x", originX_);
        t.y = coordinate(f[1].text, "TEXT", "y", originY_);
        t.font = quoted(f[2], "TEXT", "the font").str();
        t.rotation = rotation(f[3].text, "TEXT");
        long long h = number(f[4].text, "TEXT", "horizontal size", 0, 999999999);
        long long v = number(f[5].text, "TEXT", "vertical size", 0, 999999999);
        // Just a single character from '1' to '8' selects a cell. Font "3" with multipliers 2 and
        // 2 gives 32 x 48 dots at 203 dpi.
        if (t.font.size() == 1 && t.font[0] >= '1' && t.font[0] <= '8') {
            const Cell& cell = kFontCells[t.font[0] - '1'];
            setCell(t, cell.width, cell.height, h, v, true, "TEXT");
        } else {
            // With a cell of 1 x 1 the two sizes are themselves the cell in dots, so 28 and 28
            // mean 28 x 28. The flag is false because such sizes are not tied to 203 dpi as the
            // table is.
            setCell(t, 1, 1, h, v, false, "TEXT");
        }
        // Converted with the code page in force at this command, so a CODEPAGE that comes later
        // leaves this text as it is.
        t.text = toUtf8(codePage_, quoted(f[7], "TEXT", "the text").str());
        add(std::move(t), "TEXT");
    }

    // Common start of the four symbol commands, which all have x and y as their first two
    // parameters; the caller fills in the rest.
    BarcodeElement placed(const std::vector<Field>& f, const char* command) {
        BarcodeElement b;
        b.x = coordinate(f[0].text, command, "x", originX_);
        b.y = coordinate(f[1].text, command, "y", originY_);
        return b;
    }

    // BARCODE x,y,"type",height,readable,rotation,narrow,wide,"content"
    void barcode(Span args) {
        std::vector<Field> f = fields(args, 9, "BARCODE");
        BarcodeElement b = placed(f, "BARCODE");
        Span type = quoted(f[2], "BARCODE", "the type");
        const BarcodeName* found = nullptr;
        for (const BarcodeName& n : kBarcodeNames)
            if (type.is(n.name)) found = &n;
        if (found == nullptr)
            streamFault(StreamError::BadArgument,
                        "BARCODE: barcode type \"" + shown(type) + "\" is unknown");
        // Reached with a valid pointer only because streamFault() does not come back for an
        // unknown type.
        b.type = found->type;
        b.height = dots(f[3].text, "BARCODE", "height", 1, kMaxLabelDots);
        // A non-zero value of whatever size turns the readable line on; 2 counts the same as 1.
        b.readable = number(f[4].text, "BARCODE", "readable line", 0, 999999999) != 0;
        b.rotation = rotation(f[5].text, "BARCODE");
        b.narrow = dots(f[6].text, "BARCODE", "narrow bar", 1, kMaxLabelDots);
        b.wide = dots(f[7].text, "BARCODE", "wide bar", 1, kMaxLabelDots);
        // The content goes to the symbol as the bytes that were sent; unlike TEXT it is not
        // converted from the code page.
        b.data = quoted(f[8], "BARCODE", "the content").str();
        add(std::move(b), "BARCODE");
    }

    // QRCODE x,y,ecc,module,mode,rotation,M<model>,"content"
    void qr(Span args) {
        std::vector<Field> f = fields(args, 8, "QRCODE");
        BarcodeElement b = placed(f, "QRCODE");
        b.type = Symbology::Qr;
        // The position in this string is the stored level: L is 0, M is 1, Q is 2 and H is 3.
        // Reordering the letters would change the error correction of the symbols.
        const char* levels = "LMQH";
        const char* level =
            f[2].text.size() == 1 ? std::strchr(levels, f[2].text.begin[0]) : nullptr;
        // The second test covers a parameter that is one zero byte, for which strchr returns the
        // end of the string and not null.
        if (level == nullptr || *level == '\0')
            streamFault(StreamError::BadArgument, "QRCODE: error correction \"" + shown(f[2].text) +
                                                      "\" is not L, M, Q or H");
        b.ecc = static_cast<int>(level - levels);
        b.module = dots(f[3].text, "QRCODE", "module size", 1, kMaxLabelDots);
        b.rotation = rotation(f[5].text, "QRCODE");
        Span model = f[6].text;
        // The M is optional here, so "M2" and "2" both select model 2.
        if (!model.empty() && model.begin[0] == 'M') ++model.begin;
        b.mode = static_cast<int>(number(model, "QRCODE", "model", 1, 2));
        b.data = quoted(f[7], "QRCODE", "the content").str();
        add(std::move(b), "QRCODE");
    }

    // DMATRIX x,y,width,height,X<module>,R<rotation>,rows,columns"content"
    void dataMatrix(Span args) {
        std::vector<Field> f = fields(args, 9, "DMATRIX");
        BarcodeElement b = placed(f, "DMATRIX");
        b.type = Symbology::DataMatrix;
        Span module = f[4].text, turn = f[5].text;
        // The emptiness tests come first because begin[0] may be read only from a parameter that
        // has a byte; past this point both letters are present and can be skipped.
        if (module.empty() || module.begin[0] != 'X' || turn.empty() || turn.begin[0] != 'R')
            streamFault(StreamError::BadArgument, "DMATRIX: expected X<module size>,R<rotation>");
        b.module = dots({module.begin + 1, module.end}, "DMATRIX", "module size", 1, kMaxLabelDots);
        b.rotation = rotation({turn.begin + 1, turn.end}, "DMATRIX");
        // 144 is the side of the largest square Data Matrix symbol.
        b.rows = static_cast<int>(number(f[6].text, "DMATRIX", "rows", 0, 144));
        b.symbolColumns = static_cast<int>(number(f[7].text, "DMATRIX", "columns", 0, 144));
        b.data = quoted(f[8], "DMATRIX", "the content").str();
        add(std::move(b), "DMATRIX");
    }

    // PDF417 x,y,width,height,rotation,E<level>,W<module>,H<row>,R<rows>,C<columns>,"content"
    void pdf417(Span args) {
        std::vector<Field> f = fields(args, 11, "PDF417");
        BarcodeElement b = placed(f, "PDF417");
        b.type = Symbology::Pdf417;
        b.rotation = rotation(f[4].text, "PDF417");
        // Parameters 5 to 9 are told apart by their first letter and not by their place, so they
        // may come in any order. There must be five of them; if a letter is repeated, the last one
        // counts.
        for (size_t i = 5; i < 10; ++i) {
            Span option = f[i].text;
            // Guards the lines below, which read the first byte and start the value one byte
            // later.
            if (option.empty()) streamFault(StreamError::BadArgument, "PDF417: an option is empty");
            Span value{option.begin + 1, option.end};
            switch (option.begin[0]) {
                case 'E':
                    b.ecc = static_cast<int>(number(value, "PDF417", "security level", 0, 1000));
                    break;
                case 'W':
                    b.narrow = dots(value, "PDF417", "module width", 1, kMaxLabelDots);
                    break;
                case 'H':
                    b.rowHeight = dots(value, "PDF417", "row height", 1, kMaxLabelDots);
                    break;
                case 'R':
                    b.rows = static_cast<int>(number(value, "PDF417", "rows", 0, 1000));
                    break;
                case 'C':
                    b.columns = static_cast<int>(number(value, "PDF417", "columns", 0, 1000));
                    break;
                default:
                    streamFault(StreamError::BadArgument,
                                "PDF417: option \"" + shown(option) + "\" is unknown");
            }
        }
        b.data = quoted(f[10], "PDF417", "the content").str();
        add(std::move(b), "PDF417");
    }

    // BOX x1,y1,x2,y2,thickness
    void box(Span args) {
        std::vector<Field> f = fields(args, 5, "BOX");
        int x1 = coordinate(f[0].text, "BOX", "x1", originX_);
        int y1 = coordinate(f[1].text, "BOX", "y1", originY_);
        int x2 = coordinate(f[2].text, "BOX", "x2", originX_);
        int y2 = coordinate(f[3].text, "BOX", "y2", originY_);
        BoxElement b;
        // The two corners may come in any order. From 200,10 to 40,90 gives x 40, y 10, width 160
        // and height 80; the origin is in both corners and so cancels out of the size.
        b.x = std::min(x1, x2);
        b.y = std::min(y1, y2);
        b.width = std::max(x1, x2) - b.x;
        b.height = std::max(y1, y2) - b.y;
        b.thickness = dots(f[4].text, "BOX", "thickness", 0, kMaxLabelDots);
        add(b, "BOX");
    }

    // ELLIPSE x,y,width,height,thickness
    void ellipse(Span args) {
        std::vector<Field> f = fields(args, 5, "ELLIPSE");
        EllipseElement e;
        e.x = coordinate(f[0].text, "ELLIPSE", "x", originX_);
        e.y = coordinate(f[1].text, "ELLIPSE", "y", originY_);
        // Width and height are distances, so they are read as plain numbers and the origin is not
        // added.
        e.width = static_cast<int>(number(f[2].text, "ELLIPSE", "width", 0, kMaxCoordinate));
        e.height = static_cast<int>(number(f[3].text, "ELLIPSE", "height", 0, kMaxCoordinate));
        e.thickness = dots(f[4].text, "ELLIPSE", "thickness", 0, kMaxLabelDots);
        add(e, "ELLIPSE");
    }

    // DIAGONAL x1,y1,x2,y2,thickness
    void diagonal(Span args) {
        std::vector<Field> f = fields(args, 5, "DIAGONAL");
        LineElement l;
        // The ends keep the order they were sent in; sorting x and y separately, as BOX does,
        // would turn a rising line into a falling one.
        l.x1 = coordinate(f[0].text, "DIAGONAL", "x1", originX_);
        l.y1 = coordinate(f[1].text, "DIAGONAL", "y1", originY_);
        l.x2 = coordinate(f[2].text, "DIAGONAL", "x2", originX_);
        l.y2 = coordinate(f[3].text, "DIAGONAL", "y2", originY_);
        l.thickness = dots(f[4].text, "DIAGONAL", "thickness", 0, kMaxLabelDots);
        add(l, "DIAGONAL");
    }

    // BITMAP x,y,bytes per row,rows,mode,<bits>
    const uint8_t* bitmap(Span rest) {
        // The header is short: its fields are looked for in its first bytes only.
        Span header{rest.begin + 7, rest.begin + std::min<size_t>(rest.size(), 80)};
        // If the window reaches the end of the stream, a comma not found may simply not have
        // arrived, which is different from a malformed header.
        lineCut_ = header.end == rest.end;
        std::vector<Span> f;
        const uint8_t* p = header.begin;
        // Five commas are needed, the last one after the mode, so p ends on the first byte of the
        // bits. "BITMAP 10,20,4,32,0," announces 4 x 32 = 128 bytes, a picture 32 dots wide and 32
        // high.
        while (f.size() < 5) {
            const uint8_t* comma = Span{p, header.end}.find(',');
            if (comma == nullptr) missing("BITMAP", "expected 5 parameters before the bits");
            f.push_back({p, comma});
            p = comma + 1;
        }
        long long bytesPerRow = number(f[2], "BITMAP", "bytes per row", 0, 999999999);
        long long rows = number(f[3], "BITMAP", "rows", 0, 999999999);
        number(f[4], "BITMAP", "mode", 0, 2);
        // Width and height are checked before they are multiplied, so the byte count below comes
        // from two bounded factors.
        if (bytesPerRow * 8 > kMaxLabelDots)
            tooLarge("BITMAP", "a graphic width of", bytesPerRow * 8);
        if (rows > kMaxLabelDots) tooLarge("BITMAP", "a graphic height of", rows);
        size_t bytes = size_t(bytesPerRow * rows);
        // Must come before the copy below, which reads that many bytes from the stream.
        if (bytes > size_t(rest.end - p))
            streamFault(StreamError::Truncated, "BITMAP: the graphic needs " +
                                                    std::to_string(bytes) + " bytes, " +
                                                    std::to_string(rest.end - p) + " remain");
        GraphicElement g;
        g.x = coordinate(f[0], "BITMAP", "x", originX_);
        g.y = coordinate(f[1], "BITMAP", "y", originY_);
        g.width = static_cast<int>(bytesPerRow * 8);
        g.height = static_cast<int>(rows);
        g.bits.assign(p, p + bytes);
        add(std::move(g), "BITMAP");
        // Continues directly behind the bits, since a search for LF could stop inside them.
        return p + bytes;
    }

    // ~DY<drive>:<name>,<B>,<type>,<length>,,<file>: X a PCX picture, T a font.
    const uint8_t* download(Span rest) {
        // Starts behind the three bytes of "~DY"; as with BITMAP, the window keeps the search for
        // commas out of the file's own bytes.
        Span header{rest.begin + 3, rest.begin + std::min<size_t>(rest.size(), 120)};
        lineCut_ = header.end == rest.end;
        std::vector<Span> f;
        const uint8_t* p = header.begin;
        // The fifth field is the empty one between the two commas ahead of the file, so p ends on
        // the file's first byte and the length is field 3.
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
            // The report covers the header up to p and leaves out the bytes of the file.
            if (!storePcx(name, p, size_t(length))) unknown({rest.begin, p});
        } else if (!f[2].is("T")) {  // a font is stored, nothing to draw
            unknown({rest.begin, p});
        }
        // The file is skipped whether or not it was kept, since its bytes would otherwise be read
        // as commands.
        return p + length;
    }

    // PUTPCX x,y,"name" and PUTBMP x,y,"name"
    void putStored(Span line, Span args) {
        // PUTBMP comes here too, so its faults are also reported under the name PUTPCX.
        std::vector<Field> f = fields(args, 3, "PUTPCX");
        std::string name = storedName(quoted(f[2], "PUTPCX", "the name").str());
        if (!placeStored(name, coordinate(f[0].text, "PUTPCX", "x", originX_),
                         coordinate(f[1].text, "PUTPCX", "y", originY_), "PUTPCX"))
            unknown(line);
    }

    // KILL "name", KILL F,"name"
    void kill(Span args) {
        // Dropping the "F," leaves the same single quoted name in both forms.
        if (args.startsWith("F,")) args.begin += 2;
        std::vector<Field> f = fields(args, 1, "KILL");
        forgetStored(storedName(quoted(f[0], "KILL", "the name").str()));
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
        // Reset before the search, so a page missing from the table does not keep the one before:
        // after 1252, "CODEPAGE UTF-8" leaves the text bytes unconverted.
        codePage_ = CodePage::Raw;  // UTF-8, or a set the preview does not know
        for (const auto& p : kPages)
            if (args.is(p.name)) codePage_ = p.page;
    }

    // ---- Label -----------------------------------------------------------------------

    // A length with its unit: dot, mm, or none for inches.
    int length(Span field, const char* what) {
        while (!field.empty() && field.begin[0] == ' ') ++field.begin;
        while (!field.empty() && field.end[-1] == ' ') --field.end;
        // Inches unless a unit is found below. At 203 dpi "1.5" is 304.5 and rounds to 305 dots,
        // "40 mm" is 40 x 203 / 25.4 = 319.7 and gives 320, and "320 dot" stays 320.
        double factor = dpi();
        // The size is tested first so that the three bytes taken from the end cannot begin before
        // the field.
        if (field.size() >= 3 && Span{field.end - 3, field.end}.is("dot")) {
            factor = 1;
            field.end -= 3;
        } else if (field.size() >= 2 && Span{field.end - 2, field.end}.is("mm")) {
            factor = dpi() / 25.4;
            field.end -= 2;
        }
        while (!field.empty() && field.end[-1] == ' ') --field.end;
        const uint8_t* point = field.find('.');
        // Whole part and fraction are read as two integers, with scale as the fraction's divisor:
        // "12.25" is 12 + 25 / 100. Scale grows with the count of digits and so keeps leading
        // zeros: "1.05" is 1 + 5 / 100.
        long long whole = 0, fraction = 0, scale = 1;
        bool ok = parseNumber({field.begin, point ? point : field.end}, whole) && whole >= 0;
        if (ok && point) {
            Span digits{point + 1, field.end};
            // Up to six digits are accepted, and none at all, as in "40."; the test for a negative
            // value refuses a sign behind the point.
            ok = digits.size() <= 6 && (digits.empty() || parseNumber(digits, fraction)) &&
                 fraction >= 0;
            for (size_t i = 0; ok && i < digits.size(); ++i) scale *= 10;
        }
        if (!ok)
            streamFault(StreamError::BadArgument,
                        std::string("SIZE: ") + what + " \"" + shown(field) + "\" is not a length");
        double value = std::round((whole + double(fraction) / scale) * factor);
        // Compared while still a double, because converting a value too large for int would be
        // undefined.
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
        // Replaces the earlier origin and does not add to it.
        originX_ = static_cast<int>(number(f[0].text, "REFERENCE", "x", 0, kMaxLabelDots));
        originY_ = static_cast<int>(number(f[1].text, "REFERENCE", "y", 0, kMaxLabelDots));
    }

    // PRINT labels[,copies]: the same picture each time, so one Label.
    void printCommand(Span args) {
        const uint8_t* comma = args.find(',');
        long long labels =
            number({args.begin, comma ? comma : args.end}, "PRINT", "label count", 0, 999999999);
        // Without a comma there is one copy: "PRINT 2" passes 2 and 1, "PRINT 2,3" passes 2 and 3.
        long long copies =
            comma ? number({comma + 1, args.end}, "PRINT", "copies", 0, 999999999) : 1;
        print(labels, copies, width_, height_, "PRINT");
    }

    // Zero until the first SIZE; PRINT and end() pass the values on as they are.
    int width_ = 0, height_ = 0;
    int originX_ = 0, originY_ = 0;
};

}  // namespace

void interpretVEXT(const std::uint8_t* data, std::size_t size, const InterpretOptions& options,
                   Document& out) {
    // Without input the Document is left exactly as the caller passed it.
    if (data == nullptr || size == 0) return;
    VextInterpreter interpreter(options, size, out);
    // Both calls share one guarded function, so an exception that leaves run() also skips end().
    interpretGuarded(out, [&] {
        interpreter.run(data, data + size);
        interpreter.end();
    });
}

}  // namespace preview
}  // namespace ORLN
