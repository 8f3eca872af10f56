// A VEXT printer as its client sees it. The stream is keyword lines ended by
// CR LF, with three exceptions that carry raw bytes: "BITMAP" (its header
// gives the byte count, no line end follows), "~DY" (a stored file, its header
// gives the length) and the immediate commands ESC '!' x and "~!" x, which act
// at once wherever they stand.
//
// Settings live in the printer's registers, which "~WN00@eep,r,REG,LO,HI~"
// reads as six hexadecimal digits of bits LO..HI of register REG; the setting
// commands change those registers. Stored files sit on drive R (DRAM) or E
// (flash), each offering half of the printer's storage.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

#include "AnswerText.h"
#include "LanguageSim.h"

namespace lpsdk_sim {

namespace {

using text::format;

constexpr char kESC = 0x1B;
constexpr char kSTX = 0x02;
constexpr char kETX = 0x03;
constexpr char kListEnd = 0x1A;
constexpr int kLanguageVext = 5;

// Registers the client can read, with the value of a printer fresh from the
// factory: 4 inches per second, density 8, gap media with tear-off, 8 dots
// per millimetre (203 dpi), gap sensor, 240-dot labels, direct thermal.
enum Register : unsigned {
    kTearAndVertical = 0x01,  // bits 0..7 tear offset, 8..15 vertical offset (sign, magnitude)
    kHorizontal = 0x0C,       // negated horizontal offset, 16 bits
    kMethod = 0x0D,           // 1 thermal transfer
    kSpeed = 0x0F,            // millimetres per second
    kDensity = 0x12,
    kDotsPerMm = 0x18,
    kLabelLength = 0x1B,       // dots, labels with gaps or marks
    kPaperAndMode = 0x1C,      // bits 0..2 media (0 continuous, 1 mark, 2 gap), 4..7 print mode
    kContinuousLength = 0x1E,  // dots, continuous media
    kSensor = 0x2B,            // non-zero: gap sensor
    kDirection = 0x48,
};
const std::map<unsigned, unsigned>& factoryRegisters() {
    static const std::map<unsigned, unsigned> values = {
        {kTearAndVertical, 0}, {kHorizontal, 0},      {kMethod, 0},
        {kSpeed, 102},         {kDensity, 8},         {kDotsPerMm, 8},
        {kLabelLength, 240},   {kPaperAndMode, 0x12}, {kContinuousLength, 240},
        {kSensor, 1},          {kDirection, 0},
    };
    return values;
}
// Print modes as register 0x1C holds them in bits 4..7.
enum : unsigned { kModeRewind = 0, kModeTearOff = 1, kModePeelOff = 2, kModeCutter = 3 };
enum : unsigned { kMediaContinuous = 0, kMediaMark = 1, kMediaGap = 2 };

const char kRegisterPrefix[] = "eep ";

std::string registerKey(unsigned reg) {
    return format("%s0x%02X", kRegisterPrefix, reg);
}

unsigned readRegister(const State& state, unsigned reg) {
    auto factory = factoryRegisters().find(reg);
    std::string value = state.setting(registerKey(reg));
    if (value.empty()) return factory == factoryRegisters().end() ? 0 : factory->second;
    return static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 16));
}

unsigned fieldMask(unsigned lo, unsigned hi) {
    unsigned width = hi - lo + 1;
    return width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u);
}

void writeField(State& state, unsigned reg, unsigned lo, unsigned hi, unsigned value) {
    unsigned mask = fieldMask(lo, hi) << lo;
    unsigned next = (readRegister(state, reg) & ~mask) | ((value << lo) & mask);
    state.setSetting(registerKey(reg), format("0x%04X", next));
}

// An 8-bit sign-and-magnitude offset.
unsigned signMagnitude(long dots) {
    unsigned magnitude = static_cast<unsigned>(std::min(std::labs(dots), 127L));
    return dots < 0 ? (0x80u | magnitude) : magnitude;
}

class VextSim : public LanguageSim {
  public:
    const char* name() const override { return "vext"; }
    int language() const override { return kLanguageVext; }
    void receive(const char* data, std::size_t size, State& state, Output& out) override;
    void endOfInput(State& state, Output& out) override {
        // A download or a bitmap still waits for its bytes: no line end ends it.
        const bool data =
            pending_.compare(0, 3, "~DY") == 0 || pending_.compare(0, 7, "BITMAP ") == 0;
        if (skip_ == 0 && !data && holdsCommand(pending_)) receive("\r\n", 2, state, out);
    }
    std::size_t heldBytes() const override {
        return pending_.size() + size_.size() + label_.size() + bytesOf(placed_);
    }

  private:
    // Bytes consumed by the command at `at`, or 0 when it is not complete yet.
    std::size_t step(std::size_t at, State& state, Output& out);
    std::size_t immediate(std::size_t at, State& state, Output& out);
    std::size_t storedFile(std::size_t at, State& state, Output& out);
    std::size_t bitmap(std::size_t at);
    void line(const std::string& command, State& state, Output& out);
    void request(const std::string& command, State& state, Output& out);
    void setting(const std::string& keyword, const std::string& args, State& state, Output& out);
    void kill(const std::string& args, State& state, Output& out);
    void print(const std::string& command, const std::string& args, State& state, Output& out);
    void element(const std::string& bytes);
    long dots(const std::string& value, const State& state) const;

    std::string pending_;              // what has arrived and is not consumed yet
    std::size_t skip_ = 0;             // bytes of a refused payload still to drop
    std::string size_;                 // the last SIZE line, which every label starts with
    std::string label_;                // element commands of the label being composed
    std::vector<std::string> placed_;  // the stored images it places, by name
    bool printed_ = false;             // label_ was printed; a new element starts a new label
};

void VextSim::receive(const char* data, std::size_t size, State& state, Output& out) {
    pending_.append(data, size);
    std::size_t at = 0;
    while (at < pending_.size()) {
        if (skip_ != 0) {
            std::size_t n = std::min(skip_, pending_.size() - at);
            skip_ -= n;
            at += n;
            continue;
        }
        std::size_t used = step(at, state, out);
        if (used == 0) break;
        at += used;
    }
    pending_.erase(0, at);
    if (pending_.size() > text::kMaxPending) {
        out.events.push_back(format("dropped %zu bytes of an unfinished command", pending_.size()));
        out.dropClient = true;
        pending_.clear();
    }
}

std::size_t VextSim::step(std::size_t at, State& state, Output& out) {
    const std::string& p = pending_;
    if (p[at] == kESC || (p[at] == '~' && at + 1 < p.size() && p[at + 1] == '!'))
        return immediate(at, state, out);
    if (p.compare(at, 3, "~DY") == 0) return storedFile(at, state, out);
    if (p.compare(at, 7, "BITMAP ") == 0) return bitmap(at);
    std::size_t end = p.find('\n', at);
    // Immediate commands act wherever they stand, inside a line too; the
    // line goes on without them.
    for (std::size_t q = at + 1; q < std::min({end, p.size(), at + text::kMaxLine}); ++q) {
        if ((p[q] != kESC && p[q] != '~') || q + 1 >= p.size() || p[q + 1] != '!') continue;
        if (p.size() - q < 3) return 0;
        immediate(q, state, out);
        pending_.erase(q, 3);
        end = p.find('\n', q);
        --q;
    }
    if (end == std::string::npos) {
        if (p.size() - at > text::kMaxLine) {
            out.events.push_back("dropped a line without line end");
            return p.size() - at;
        }
        return 0;
    }
    std::size_t length = end - at;
    if (length > 0 && p[end - 1] == '\r') --length;
    std::string command = p.substr(at, length);
    if (!text::trim(command).empty()) line(command, state, out);
    return end + 1 - at;
}

// ESC '!' x and "~!" x: three bytes, answered at once.
std::size_t VextSim::immediate(std::size_t at, State& state, Output& out) {
    const std::string& p = pending_;
    if (p.size() - at < 3) return 0;
    if (p[at + 1] != '!') {  // a lone ESC
        out.events.push_back("unknown command: ESC byte");
        return 1;
    }
    const char letter = p[at + 2];
    if (p[at] == kESC) {
        switch (letter) {
            case 'S': {
                // STX, four status letters, ETX. Each letter says one thing:
                // '@' all well, '`' paused or head open, 'H' buffer full or
                // ribbon out, 'A' head too hot or paper out; the second
                // letter of a printer that cannot print is not '@'.
                bool fault = state.paperOut || state.headOpen || state.ribbonOut ||
                             state.headTooHot || state.bufferFull;
                char reply[] = {kSTX, '@', '@', '@', '@', kETX};
                reply[1] = state.paused ? '`' : fault ? 'A' : '@';
                reply[2] = state.bufferFull ? 'H' : '@';
                reply[3] = state.headTooHot ? 'A' : '@';
                reply[4] = state.headOpen    ? '`'
                           : state.ribbonOut ? 'H'
                           : state.paperOut  ? 'A'
                                             : '@';
                out.reply.append(reply, sizeof reply);
                break;
            }
            case 'F':
                out.events.push_back("feed");
                break;
            case 'C':
                out.events.push_back("restart");
                label_.clear();
                break;
            default:
                out.events.push_back(format("unknown command: ESC !%c", letter));
        }
        return 3;
    }
    switch (letter) {
        case 'A': {
            const long half = state.memoryTotal / 2;
            out.reply += format("DRAM:%ld\rFLASH:%ld\r", (half - text::usedOn(state, 'R')) / 1024,
                                (half - text::usedOn(state, 'E')) / 1024);
            break;
        }
        case 'F':
            for (const StoredFile& f : state.files) out.reply += text::bareName(f) + '\r';
            out.reply += kListEnd;
            break;
        default:
            out.events.push_back(format("unknown command: ~!%c", letter));
    }
    return 3;
}

// "~DY" drive ':' name ",B,X," length ",," then length bytes of the file.
std::size_t VextSim::storedFile(std::size_t at, State& state, Output& out) {
    const std::string& p = pending_;
    std::size_t end = at + 3;
    int commas = 0;
    while (end < p.size() && commas < 5 && p[end] != '\r' && p[end] != '\n') {
        if (p[end] == ',') ++commas;
        ++end;
    }
    if (commas < 5) {
        if (end < p.size() || end - at > 300) {  // ended or too long: no header
            out.events.push_back("unknown command: malformed ~DY header");
            return end - at + (end < p.size() ? 1 : 0);
        }
        return 0;
    }
    std::vector<std::string> f = text::fields(p.substr(at + 3, end - at - 4));
    const std::string& path = f[0];
    long length = f.size() >= 4 ? text::number(f[3], -1) : -1;
    if (length < 0 || path.size() < 3 || path[1] != ':') {
        out.events.push_back("unknown command: malformed ~DY header " + p.substr(at, end - at));
        return end - at;
    }
    if (static_cast<std::size_t>(length) > text::kMaxPending) {
        out.events.push_back(
            format("not stored: %s of %ld bytes is too large", path.c_str(), length));
        skip_ = static_cast<std::size_t>(length);
        return end - at;
    }
    if (p.size() - end < static_cast<std::size_t>(length)) return 0;
    StoredFile file;
    file.name = path;
    file.bytes = p.substr(end, static_cast<std::size_t>(length));
    const bool font = f[2] == "T" || path.find(".TTF") != std::string::npos ||
                      path.find(".TTE") != std::string::npos ||
                      path.find(".FNT") != std::string::npos ||
                      path.find(".OTF") != std::string::npos;
    file.kind = font ? StoredFile::Kind::Font : StoredFile::Kind::Image;
    const char drive = path[0];
    if (drive != 'R' && drive != 'E')
        out.events.push_back("not stored: no drive " + path.substr(0, 1));
    else if (!text::store(state, std::move(file), state.memoryTotal / 2))
        out.events.push_back(format("not stored: %s, memory full", path.c_str()));
    else
        out.events.push_back(format("stored %s (%ld bytes)", path.c_str(), length));
    return end - at + static_cast<std::size_t>(length);
}

// "BITMAP x,y,width,height,mode," then width x height bytes, no line end.
std::size_t VextSim::bitmap(std::size_t at) {
    const std::string& p = pending_;
    std::size_t end = at + 7;
    int commas = 0;
    while (end < p.size() && commas < 5 && p[end] != '\n') {
        if (p[end] == ',') ++commas;
        ++end;
    }
    if (commas < 5) {
        if (end < p.size() || end - at > 300) return end - at + (end < p.size() ? 1 : 0);
        return 0;
    }
    std::vector<std::string> f = text::fields(p.substr(at + 7, end - at - 8));
    long width = f.size() >= 4 ? text::number(f[2], -1) : -1;
    long height = f.size() >= 4 ? text::number(f[3], -1) : -1;
    if (width < 0 || height < 0 ||
        static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) >
            text::kMaxPending)
        return end - at;
    std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (p.size() - end < bytes) return 0;
    element(p.substr(at, end - at + bytes));
    return end - at + bytes;
}

void VextSim::line(const std::string& command, State& state, Output& out) {
    if (text::startsWith(command, "~WN")) return request(command, state, out);
    std::string trimmed = text::trim(command);
    std::size_t blank = trimmed.find(' ');
    std::string keyword = trimmed.substr(0, blank);
    std::string args = blank == std::string::npos ? "" : text::trim(trimmed.substr(blank + 1));
    static const char* const kElements[] = {
        "TEXT",   "BARCODE", "QRCODE", "PDF417",  "DMATRIX", "BOX",   "ELLIPSE",  "DIAGONAL", "BAR",
        "PUTPCX", "PUTBMP",  "CIRCLE", "REVERSE", "ERASE",   "BLOCK", "CODEPAGE", "REFERENCE"};
    for (const char* e : kElements)
        if (keyword == e) {
            element(command + "\r\n");
            if (keyword == "PUTPCX" || keyword == "PUTBMP") placed_.push_back(text::unquote(args));
            if (keyword == "CODEPAGE" || keyword == "REFERENCE") state.setSetting(keyword, args);
            return;
        }
    if (keyword == "SIZE") {
        const auto before = state.settings;
        size_ = command + "\r\n";
        std::vector<std::string> f = text::fields(args);
        if (f.size() >= 2) {
            long length = dots(f[1], state);
            writeField(state, kLabelLength, 0, 15, static_cast<unsigned>(length));
            writeField(state, kContinuousLength, 0, 15, static_cast<unsigned>(length));
        }
        state.setSetting("SIZE", args);
        if (state.settings != before) out.events.push_back("setting " + trimmed);
    } else if (keyword == "CLS") {
        label_.clear();
        placed_.clear();
        printed_ = false;
    } else if (keyword == "PRINT") {
        print(command, args, state, out);
    } else if (keyword == "KILL") {
        kill(args, state, out);
    } else if (keyword == "CUT" || keyword == "AUTODETECT" || keyword == "SELFTEST" ||
               keyword == "HOME" || keyword == "FORMFEED") {
        out.events.push_back(keyword == "SELFTEST" ? "self-test page" : "control " + keyword);
    } else if (keyword == "INITIALPRINTER") {
        auto& s = state.settings;
        for (auto it = s.begin(); it != s.end();)
            it = text::startsWith(it->first, kRegisterPrefix) ? s.erase(it) : it + 1;
        out.events.push_back("settings restored to factory values");
    } else {
        setting(keyword, args, state, out);
    }
}

void VextSim::setting(const std::string& keyword, const std::string& args, State& state,
                      Output& out) {
    std::vector<std::string> f = text::fields(args);
    const auto before = state.settings;
    if (keyword == "SPEED") {
        double ips = text::decimal(args, -1);
        if (ips <= 0) return out.events.push_back("refused: SPEED " + args);
        writeField(state, kSpeed, 0, 15, static_cast<unsigned>(std::lround(ips * 25.4)));
    } else if (keyword == "DENSITY") {
        long density = text::number(args, -1);
        if (density < 0 || density > 15) return out.events.push_back("refused: DENSITY " + args);
        writeField(state, kDensity, 0, 7, static_cast<unsigned>(density));
    } else if (keyword == "GAP" || keyword == "BLINE") {
        bool none = dots(f[0], state) == 0;
        unsigned media = keyword == "BLINE" ? kMediaMark : none ? kMediaContinuous : kMediaGap;
        writeField(state, kPaperAndMode, 0, 2, media);
        if (media != kMediaContinuous)
            writeField(state, kSensor, 0, 7, media == kMediaGap ? 1u : 0u);
    } else if (keyword == "OFFSET") {
        writeField(state, kTearAndVertical, 0, 7, signMagnitude(dots(f[0], state)));
    } else if (keyword == "SHIFT") {
        // SHIFT [x,] y in dots: the vertical offset, and the horizontal one when two are given.
        long y = text::number(f.back());
        writeField(state, kTearAndVertical, 8, 15, signMagnitude(y));
        if (f.size() >= 2)
            writeField(state, kHorizontal, 0, 15,
                       static_cast<unsigned>(-text::number(f[0])) & 0xFFFFu);
    } else if (keyword == "DIRECTION") {
        writeField(state, kDirection, 0, 0, text::number(f[0]) != 0 ? 1u : 0u);
    } else if (keyword == "SET") {
        std::size_t blank = args.find(' ');
        std::string what = args.substr(0, blank);
        std::string value = blank == std::string::npos ? "" : text::trim(args.substr(blank + 1));
        if (what == "TEAR")
            writeField(state, kPaperAndMode, 4, 7, value == "ON" ? kModeTearOff : kModeRewind);
        else if (what == "PEEL")
            writeField(state, kPaperAndMode, 4, 7, value == "ON" ? kModePeelOff : kModeTearOff);
        else if (what == "CUTTER")
            writeField(state, kPaperAndMode, 4, 7, value == "OFF" ? kModeTearOff : kModeCutter);
        else if (what == "RIBBON")
            writeField(state, kMethod, 0, 1, value == "ON" ? 1u : 0u);
        else
            state.setSetting("SET " + what, value);
    } else if (!keyword.empty() && keyword[0] == '@') {
        // @YEAR = "2026" and the other clock fields.
        std::size_t eq = args.find('=');
        state.setSetting(keyword, text::unquote(eq == std::string::npos ? args : args.substr(eq)));
    } else {
        return out.events.push_back("unknown command: " + keyword.substr(0, 60));
    }
    // Only a change is worth a line of the log (every label repeats its settings).
    if (state.settings != before)
        out.events.push_back(text::trim("setting " + keyword + " " + args));
}

// A length in dots: "N dot", "N mm", or inches without unit.
long VextSim::dots(const std::string& value, const State& state) const {
    double n = text::decimal(value);
    double perMm = readRegister(state, kDotsPerMm);
    if (value.find("dot") == std::string::npos)
        n *= value.find("mm") != std::string::npos ? perMm : perMm * 25.4;
    const double largest = static_cast<double>(text::kLargestNumber);
    return std::lround(std::max(-largest, std::min(largest, n)));
}

void VextSim::request(const std::string& command, State& state, Output& out) {
    // "~WN" two digits '@' body, the body ending at '~' or the line end.
    std::size_t at = command.find('@');
    std::string body = at == std::string::npos ? "" : command.substr(at + 1);
    std::size_t tilde = body.find('~');
    if (tilde != std::string::npos) body.resize(tilde);
    std::vector<std::string> f = text::fields(body);
    if (f.size() == 5 && f[0] == "eep" && f[1] == "r") {
        unsigned reg = static_cast<unsigned>(std::strtoul(f[2].c_str(), nullptr, 16));
        unsigned lo = static_cast<unsigned>(text::number(f[3]));
        unsigned hi = static_cast<unsigned>(text::number(f[4]));
        if (lo > hi || hi > 31) return out.events.push_back("refused: " + command);
        out.reply += format("%06X", (readRegister(state, reg) >> lo) & fieldMask(lo, hi));
    } else if (f.size() == 3 && f[0] == "ini" && f[1] == "r") {
        const std::string& key = f[2];
        std::string value = key == "PrinterName" ? state.name
                            : key == "Serial0"   ? state.serial
                                                 : state.setting("ini " + key);
        out.reply += value + "\r\n";
    } else if (body == "version") {
        out.reply += state.firmware + "\r\n";
    } else {
        out.events.push_back("unknown request: " + command.substr(0, 60));
    }
}

void VextSim::kill(const std::string& args, State& state, Output& out) {
    // KILL "name" (every drive), KILL "R:name" / "E:name", KILL F,"name" (flash);
    // "*" for every file of those drives.
    char drive = '\0';
    std::string name = args;
    if (text::startsWith(name, "F,")) {
        drive = 'E';
        name = name.substr(2);
    }
    name = text::unquote(text::trim(name));
    if (name.size() >= 2 && name[1] == ':') {
        drive = name[0];
        name = name.substr(2);
    }
    int removed = 0;
    for (auto it = state.files.begin(); it != state.files.end();) {
        bool onDrive = drive == '\0' || text::driveOf(*it) == drive;
        if (onDrive && (name == "*" || text::bareName(*it) == name)) {
            out.events.push_back("deleted " + it->name);
            it = state.files.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    if (removed == 0 && name != "*") out.events.push_back("KILL: no file " + args);
}

void VextSim::element(const std::string& bytes) {
    if (printed_) {
        label_.clear();
        placed_.clear();
        printed_ = false;
    }
    label_ += bytes;
}

void VextSim::print(const std::string& command, const std::string& args, State& state,
                    Output& out) {
    std::vector<std::string> f = text::fields(args);
    long sets = text::number(f[0], -1);
    long copies = f.size() >= 2 ? text::number(f[1], -1) : 1;
    if (sets < 1 || copies < 1) return out.events.push_back("refused: " + command);
    if (state.paperOut || state.headOpen) {
        out.events.push_back(
            format("job not printed: %s", state.headOpen ? "print head open" : "paper out"));
        return;
    }
    // The stored images the label places travel with it, as the commands
    // that stored them.
    std::string stored;
    std::vector<std::string> sent;
    for (const std::string& name : placed_) {
        const StoredFile* file = text::findStored(state, name);
        if (file == nullptr || std::find(sent.begin(), sent.end(), file->name) != sent.end())
            continue;
        sent.push_back(file->name);
        stored += format("~DY%s,B,X,%zu,,", file->name.c_str(), file->bytes.size()) + file->bytes;
    }
    // A client that sends no SIZE prints on the size the printer keeps.
    const std::string size = size_.empty() && !state.setting("SIZE").empty()
                                 ? "SIZE " + state.setting("SIZE") + "\r\n"
                                 : size_;
    out.labels.push_back(stored + size + label_ + command + "\r\n");
    printed_ = true;
    text::countLabels(state, out, sets, copies);
}

}  // namespace

std::unique_ptr<LanguageSim> makeVextSim() {
    return std::make_unique<VextSim>();
}

}  // namespace lpsdk_sim
