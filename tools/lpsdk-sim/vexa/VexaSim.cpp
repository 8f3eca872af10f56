// A VEXA printer as its client sees it. Outside a label the stream is system
// commands: SOH and one letter (acted on at once), or STX and a command up to
// CR LF. STX "L" opens label formatting mode, where every line is a field
// record or a label command until "E" prints the label (or "X" leaves without
// printing). Two commands carry raw bytes: STX "I" stores an image (its end
// is found from the file's own header) and the inline image record
// "1Y11001...", whose header gives its dot width and rows.
//
// Stored files sit in module A (RAM) or module B (flash), each offering half
// of the printer's storage, and are named "A:NAME" or "B:NAME" in the state.
// Settings are written as system commands and kept under the names below;
// the language cannot read them back.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "AnswerText.h"
#include "LanguageSim.h"

namespace lpsdk_sim {

namespace {

using text::format;

constexpr char kSOH = 0x01;
constexpr char kSTX = 0x02;
constexpr char kGS = 0x1D;
constexpr int kLanguageVexa = 6;
// A name line of a listing is shorter than 20 bytes with its CR LF.
constexpr std::size_t kMaxStoredName = 16;
// The keys of the settings this language keeps; restoring the factory
// values removes them.
const char* const kSettingKeys[] = {
    "speed",     "heat",          "j2", "j4",          "sensor",
    "direction", "stop position", "JP", "label width", "label length"};

std::string moduleName(char module) {
    return module == 'A' ? "RAM" : "FLASH";
}

unsigned le16(const std::string& s, std::size_t at) {
    return static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8);
}

// Bytes of a 1-bit PCX file that starts at `at`: its header and the
// run-length coded rows its header announces; 0 while incomplete, npos when
// it is no PCX file.
std::size_t pcxLength(const std::string& p, std::size_t at) {
    constexpr std::size_t kHeader = 128;
    if (p.size() - at < kHeader) return 0;
    if (p[at] != 0x0A) return std::string::npos;
    unsigned ymin = le16(p, at + 6), ymax = le16(p, at + 10);
    unsigned planes = static_cast<unsigned char>(p[at + 65]);
    unsigned perLine = le16(p, at + 66);
    if (ymax < ymin) return std::string::npos;
    unsigned long long total = static_cast<unsigned long long>(ymax - ymin + 1) * planes * perLine;
    if (total > text::kMaxPending) return std::string::npos;
    std::size_t i = at + kHeader;
    unsigned long long decoded = 0;
    while (decoded < total) {
        if (i >= p.size()) return 0;
        unsigned char b = static_cast<unsigned char>(p[i++]);
        if ((b & 0xC0) == 0xC0) {
            if (i >= p.size()) return 0;
            ++i;
            decoded += b & 0x3F;
        } else {
            ++decoded;
        }
    }
    return i - at;
}

class VexaSim : public LanguageSim {
  public:
    const char* name() const override { return "vexa"; }
    int language() const override { return kLanguageVexa; }
    void receive(const char* data, std::size_t size, State& state, Output& out) override;
    void endOfInput(State& state, Output& out) override {
        // A download or an image in the label still waits for its bytes.
        const bool data = pending_.compare(0, 2, "\x02I") == 0 ||
                          (inLabel_ && pending_.size() >= 2 && pending_[1] == 'Y');
        if (!data && holdsCommand(pending_)) receive("\r\n", 2, state, out);
    }
    std::size_t heldBytes() const override {
        return pending_.size() + label_.size() + bytesOf(placed_) + widthLine_.size() +
               lengthLine_.size();
    }

  private:
    std::size_t step(std::size_t at, State& state, Output& out);
    std::size_t download(std::size_t at, State& state, Output& out);
    std::size_t inlineImage(std::size_t at);
    void immediate(char letter, State& state, Output& out);
    void system(const std::string& command, State& state, Output& out);
    void labelLine(const std::string& command, State& state, Output& out);
    void listing(StoredFile::Kind kind, const State& state, Output& out) const;
    void print(State& state, Output& out);
    void set(State& state, Output& out, const std::string& key, const std::string& value);

    std::string pending_;
    bool inLabel_ = false;
    int nested_ = 0;                   // STX "L" inside a label, each closed by its own "X"
    std::string label_;                // the lines of the open label
    std::vector<std::string> placed_;  // the stored images it places, by name
    long quantity_ = 1;
    std::string widthLine_;   // the last STX "Kw" and STX "c" commands, which every
    std::string lengthLine_;  // label printed starts with
};

void VexaSim::receive(const char* data, std::size_t size, State& state, Output& out) {
    pending_.append(data, size);
    std::size_t at = 0;
    while (at < pending_.size()) {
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

std::size_t VexaSim::step(std::size_t at, State& state, Output& out) {
    const std::string& p = pending_;
    const std::size_t left = p.size() - at;
    if (p[at] == kSOH) {
        if (left < 2) return 0;
        immediate(p[at + 1], state, out);
        return 2;
    }
    if (p[at] == kGS) {
        if (left < 3) return 0;
        if (p[at + 1] == 'I' && static_cast<unsigned char>(p[at + 2]) == 0x99) {
            out.reply += state.name + "(" + state.firmware + ")\r\n";
            return 3;
        }
        out.events.push_back("unknown command: GS byte");
        return 1;
    }
    if (p[at] == kSTX) {
        if (left < 2) return 0;
        if (p[at + 1] == 'I') return download(at, state, out);
    }
    if (inLabel_ && left >= 7 && p[at] >= '1' && p[at] <= '4' && p[at + 1] == 'Y' &&
        p.compare(at + 4, 3, "001") == 0)
        return inlineImage(at);
    std::size_t end = p.find('\n', at);
    // SOH commands act wherever they stand, inside a line too; the line goes
    // on without them.
    for (std::size_t q = at + 1; q < std::min({end, p.size(), at + text::kMaxLine}); ++q) {
        if (p[q] != kSOH) continue;
        if (p.size() - q < 2) return 0;
        immediate(p[q + 1], state, out);
        pending_.erase(q, 2);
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
    if (!command.empty() && command[0] == kSTX)
        system(command.substr(1), state, out);
    else if (text::startsWith(command, "~WN00@ini,r,PrinterName"))
        out.reply += state.name + "\r\n";
    else if (inLabel_ && !command.empty())
        labelLine(command, state, out);
    else if (!text::trim(command).empty())
        out.events.push_back("unknown command: " + command.substr(0, 60));
    return end + 1 - at;
}

void VexaSim::immediate(char letter, State& state, Output& out) {
    switch (letter) {
        case 'H': {
            // Two status bytes, then CR LF.
            char a = static_cast<char>((state.paperOut ? 0x40 : 0) | (state.ribbonOut ? 0x20 : 0) |
                                       (state.paused ? 0x04 : 0));
            char b = static_cast<char>((state.headTooHot ? 0x20 : 0) | (state.headOpen ? 0x08 : 0));
            out.reply += a;
            out.reply += b;
            out.reply += "\r\n";
            break;
        }
        case '#':
            out.events.push_back("restart");
            inLabel_ = false;
            nested_ = 0;
            label_.clear();
            break;
        case 'D':
            break;  // opens a label group; nothing to answer
        default:
            out.events.push_back(format("unknown command: SOH %c", letter));
    }
}

// STX "I" module type name CR, then the file.
std::size_t VexaSim::download(std::size_t at, State& state, Output& out) {
    const std::string& p = pending_;
    constexpr std::size_t kLongestHeader = 4 + kMaxStoredName;
    std::size_t cr = p.find('\r', at);
    if (cr == std::string::npos && p.size() - at <= kLongestHeader) return 0;
    if (cr == std::string::npos || cr - at > kLongestHeader) {
        out.events.push_back("unknown command: malformed STX I header");
        return 2;
    }
    if (cr - at < 4) {
        out.events.push_back("unknown command: malformed STX I header");
        return cr + 1 - at;
    }
    const char module = p[at + 2];
    const char type = p[at + 3];
    const std::string name = p.substr(at + 4, cr - at - 4);
    const std::size_t data = cr + 1;
    std::size_t length = std::string::npos;
    if (type == 'B' && p.compare(data, 2, "BM") == 0) {
        if (p.size() - data < 6) return 0;
        std::size_t size = le16(p, data + 2) | (static_cast<std::size_t>(le16(p, data + 4)) << 16);
        if (size >= 14 && size <= text::kMaxPending) length = size;
    } else if (type == 'P') {
        length = pcxLength(p, data);
        if (length == 0) return 0;
    }
    if (length == std::string::npos) {
        // A file whose header does not tell its size ends where STX "H" follows.
        std::size_t end = p.find("\x02H\r\n", data);
        if (end == std::string::npos)
            return p.size() - data > text::kMaxPending ? p.size() - at : 0;
        length = end - data;
    }
    if (p.size() - data < length) return 0;
    StoredFile file;
    file.kind = StoredFile::Kind::Image;
    file.name = std::string(1, module) + ":" + name;
    file.bytes = p.substr(data, length);
    if ((module != 'A' && module != 'B') || name.empty())
        out.events.push_back("not stored: " + file.name);
    else if (!text::store(state, std::move(file), state.memoryTotal / 2))
        out.events.push_back(format("not stored: %c:%s, memory full", module, name.c_str()));
    else
        out.events.push_back(format("stored %c:%s (%zu bytes)", module, name.c_str(), length));
    return data + length - at;
}

// "1Y11001" row column CR, the dot width and rows as 16-bit numbers, the rows.
std::size_t VexaSim::inlineImage(std::size_t at) {
    const std::string& p = pending_;
    constexpr std::size_t kHeader = 20;
    if (p.size() - at < kHeader) return 0;
    std::size_t bytes = (le16(p, at + 16) + 7) / 8 * static_cast<std::size_t>(le16(p, at + 18));
    if (p.size() - at < kHeader + bytes) return 0;
    label_ += p.substr(at, kHeader + bytes) + "\r\n";
    return kHeader + bytes;  // the line end that follows is an empty line
}

void VexaSim::set(State& state, Output& out, const std::string& key, const std::string& value) {
    // Only a change is worth a line of the log (every label repeats its size).
    if (state.setting(key) == value) return;
    state.setSetting(key, value);
    out.events.push_back("setting " + key + " " + value);
}

void VexaSim::system(const std::string& command, State& state, Output& out) {
    if (command == "L") {
        if (inLabel_) {
            ++nested_;
        } else {
            inLabel_ = true;
            label_.clear();
            placed_.clear();
            quantity_ = 1;
        }
    } else if (text::startsWith(command, "Kw")) {
        widthLine_ = "\x02" + command + "\r\n";
        set(state, out, "label width", std::to_string(text::number(command.substr(2))));
    } else if (command.size() > 1 && command[0] == 'c') {
        lengthLine_ = "\x02" + command + "\r\n";
        set(state, out, "label length", std::to_string(text::number(command.substr(1))));
    } else if (command == "WG") {
        listing(StoredFile::Kind::Image, state, out);
    } else if (command == "WF") {
        listing(StoredFile::Kind::Font, state, out);
    } else if (command == "WL") {
        listing(StoredFile::Kind::Format, state, out);
    } else if (command == "v") {
        out.reply += state.firmware + "\r\n";
    } else if (command == "#Y") {
        out.reply += state.serial + "\r\n";
    } else if ((text::startsWith(command, "j2") || text::startsWith(command, "j4")) &&
               command.size() == 6) {
        // Register write: the bits of the mask take those of the value.
        unsigned mask =
            static_cast<unsigned>(std::strtoul(command.substr(2, 2).c_str(), nullptr, 16));
        unsigned value =
            static_cast<unsigned>(std::strtoul(command.substr(4, 2).c_str(), nullptr, 16));
        std::string key = command.substr(0, 2);
        unsigned now =
            static_cast<unsigned>(std::strtoul(state.setting(key, "0").c_str(), nullptr, 16));
        set(state, out, key, format("0x%02x", (now & ~mask) | (value & mask)));
    } else if (command == "r" || command == "e") {
        set(state, out, "sensor", command == "r" ? "black mark" : "gap");
    } else if (command == "u0" || command == "u1") {
        set(state, out, "direction", command == "u1" ? "inverted" : "normal");
    } else if (command.size() == 4 && command[0] == 'f') {
        set(state, out, "stop position", std::to_string(text::number(command.substr(1))));
    } else if (text::startsWith(command, "JP")) {
        set(state, out, "JP", std::to_string(text::number(command.substr(2))));
    } else if (command.size() >= 3 && command[0] == 'x') {
        // x module type name: type G image, L label format, F font.
        const char module = command[1];
        const char type = command[2];
        const StoredFile::Kind kind = type == 'G'   ? StoredFile::Kind::Image
                                      : type == 'F' ? StoredFile::Kind::Font
                                                    : StoredFile::Kind::Format;
        const std::string name = std::string(1, module) + ":" + command.substr(3);
        for (auto it = state.files.begin(); it != state.files.end(); ++it)
            if (it->name == name && it->kind == kind) {
                out.events.push_back("deleted " + name);
                state.files.erase(it);
                break;
            }
    } else if (command.size() == 2 && command[0] == 'q') {
        // Clears a module.
        for (auto it = state.files.begin(); it != state.files.end();)
            it = text::driveOf(*it) == command[1] ? state.files.erase(it) : it + 1;
        out.events.push_back("module " + command.substr(1) + " cleared");
    } else if (command == "KrEEP") {
        auto& s = state.settings;
        for (auto it = s.begin(); it != s.end();) {
            bool ours = false;
            for (const char* key : kSettingKeys) ours = ours || it->first == key;
            it = ours ? s.erase(it) : it + 1;
        }
        out.events.push_back("settings restored to factory values");
    } else if (command == "F" || command == "o" || command == "JC" || command == "Z") {
        out.events.push_back(command == "F"    ? "feed"
                             : command == "o"  ? "cut"
                             : command == "JC" ? "calibrate"
                                               : "self-test page");
    } else if (command == "N" || command == "H") {
        // Nothing to do or answer.
    } else {
        out.events.push_back("unknown command: STX " + command.substr(0, 60));
    }
}

void VexaSim::labelLine(const std::string& command, State& state, Output& out) {
    if (command == "E") return print(state, out);
    if (command == "X") {
        if (nested_ > 0) {
            --nested_;
        } else {
            inLabel_ = false;
            label_.clear();
        }
        return;
    }
    if (command[0] == 'Q' && command.size() > 1) quantity_ = text::number(command.substr(1), 1);
    if (command.size() == 2 && command[0] == 'P' && command[1] >= 'A')
        set(state, out, "speed", std::to_string((command[1] - 64) / 2));
    if (command.size() == 3 && command[0] == 'H') set(state, out, "heat", command.substr(1));
    // r "Y11000" row column NAME places a stored image.
    if (command.size() > 15 && command[1] == 'Y' && command.compare(2, 5, "11000") == 0)
        placed_.push_back(command.substr(15));
    label_ += command + "\r\n";
}

void VexaSim::print(State& state, Output& out) {
    inLabel_ = false;
    nested_ = 0;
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
        const StoredFile* file = nullptr;
        for (const char* module : {"A:", "B:"})
            if (!file) file = text::findStored(state, module + name);
        if (file == nullptr || std::find(sent.begin(), sent.end(), file->name) != sent.end())
            continue;
        sent.push_back(file->name);
        const char type = text::startsWith(file->bytes, "BM") ? 'B' : 'P';
        stored += format("\x02I%c%c%s\r", file->name[0], type, name.c_str()) + file->bytes;
    }
    // A client that sends no size prints on the size the printer keeps.
    const std::string width =
        widthLine_.empty() && !state.setting("label width").empty()
            ? format("\x02Kw%04ld\r\n", text::number(state.setting("label width")))
            : widthLine_;
    const std::string length = lengthLine_.empty() && !state.setting("label length").empty()
                                   ? format(
                                         "\x02"
                                         "c%04ld\r\n",
                                         text::number(state.setting("label length")))
                                   : lengthLine_;
    out.labels.push_back(
        "\x01"
        "D\r\n" +
        stored + "\x02N\r\n" + width + length + "\x02L\r\n" + label_ + "E\r\n");
    text::countLabels(state, out, quantity_ < 1 ? 1 : quantity_, 1);
}

void VexaSim::listing(StoredFile::Kind kind, const State& state, Output& out) const {
    for (char module : {'A', 'B'}) {
        out.reply += "MODULE: " + moduleName(module) + "\r\n";
        for (const StoredFile& f : state.files)
            if (f.kind == kind && text::driveOf(f) == module)
                out.reply += text::bareName(f) + "\r\n";
        out.reply += format("AVAILABLE BYTES IN MODULE: %ld\r\n",
                            state.memoryTotal / 2 - text::usedOn(state, module));
    }
}

}  // namespace

std::unique_ptr<LanguageSim> makeVexaSim() {
    return std::make_unique<VexaSim>();
}

}  // namespace lpsdk_sim
