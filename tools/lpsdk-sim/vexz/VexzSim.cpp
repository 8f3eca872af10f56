// A VEXZ printer as the simulator plays it: caret commands inside ^XA..^XZ
// formats, tilde commands anywhere, register reads of the settings it keeps,
// the host status, the directory listing, stored graphics, bitmaps, fonts and
// formats, and label jobs.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "LanguageSim.h"

namespace lpsdk_sim {

namespace {

// VexzSim returns this from language(), beside the "vexz" that name() gives.
constexpr int kLanguageVexz = 2;
// Commands are short; a tail that never completes is dropped past this size
// so a client sending garbage cannot grow the buffer without bound.
constexpr std::size_t kMaxHeader = 4096;
// Largest stored file or label accepted.
constexpr long kMaxPayload = 64L * 1024 * 1024;
// Longest stored name, most stored files, and the largest label count or
// copy count taken from a print quantity.
constexpr std::size_t kMaxName = 64;
// Checked in storeFile only when a name is new, so a full store still accepts replacements.
constexpr std::size_t kMaxFiles = 1000;
// The upper clamp ^PQ applies to the label count and the copy count separately; endFormat
// multiplies the two.
constexpr long kMaxQuantity = 99999999;

bool isPrefix(char c) {
    return c == '^' || c == '~';
}

// The result has the same length as the input, byte for byte. formatBody and labelStream rely on
// this: they find offsets in an upper-case copy and cut the original text at them. The cast to
// unsigned char is needed because std::toupper is undefined for negative char values.
std::string upper(std::string_view view) {
    std::string s(view);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Reads a leading decimal number and ignores what follows: "12abc" gives 12, and "010" gives 10
// because the base is fixed. The fallback is returned only when no number starts the text. The
// copy supplies the terminating zero strtol needs, which a view into the stream lacks, and the cut
// at 32 bytes keeps a long parameter cheap.
long toLong(std::string_view view, long fallback = 0) {
    std::string s(view.substr(0, 32));
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    return end == s.c_str() ? fallback : v;
}

// Upper-case hexadecimal without prefix or padding: 18 gives "12", 0 gives "0".
std::string hex(unsigned long v) {
    char b[32];
    std::snprintf(b, sizeof b, "%lX", v);
    return b;
}

// Splits at commas.
std::vector<std::string> fields(std::string_view s) {
    // Starting with one empty field means callers can read element 0 even for empty input. Empty
    // fields keep their place, so "5,,2" gives three fields and a trailing comma adds an empty
    // last one.
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == ',')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// Matches a name against a pattern of '*' and '?', case-insensitively, in
// time proportional to the two lengths (a star backtracks to where the last
// one matched).
bool globMatch(const std::string& pattern, const std::string& name) {
    auto same = [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) ==
               std::toupper(static_cast<unsigned char>(b));
    };
    // star is the position of the last '*' in the pattern and resume the place in the name where
    // its match currently ends. For "*.GRF" against "A.B.GRF", the first dot matches but B does
    // not match G, so p returns to just after the star and n to resume, one character further on,
    // until the last dot fits.
    std::size_t p = 0, n = 0, star = std::string::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string::npos) {
            // Lets the last star swallow one more character of the name and retries the rest of
            // the pattern from there.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up here, so it matches only if nothing but stars was left in the pattern.
    return p == pattern.size();
}

// A stored name with its drive: "LOGO.GRF" is kept on R:.
std::string withDrive(std::string_view view) {
    std::string name = upper(view);
    // A drive is recognised by a colon in second place. A pattern goes through here too, so
    // "*.GRF" becomes "R:*.GRF" and reaches R: alone, while "*:*.GRF" stays as it is.
    if (name.size() < 2 || name[1] != ':') name = "R:" + name;
    return name;
}

std::string withExtension(std::string name, const char* extension) {
    // The dot is looked for after the drive colon, and an extension already present wins: "E:LOGO"
    // with ".GRF" gives "E:LOGO.GRF", but "E:LOGO.PNG" is left alone.
    std::size_t colon = name.find(':');
    if (name.find('.', colon == std::string_view::npos ? 0 : colon) == std::string_view::npos)
        name += extension;
    return name;
}

// The sign-and-magnitude byte the offset registers hold.
unsigned long signMagnitude(long v) {
    // Seven bits hold the magnitude and bit 7 the sign, so -5 gives 0x85 and 200 is held at 0x7F.
    // Clamping comes first, so negating v cannot overflow.
    if (v < -127) v = -127;
    if (v > 127) v = 127;
    return v < 0 ? (0x80u | static_cast<unsigned long>(-v)) : static_cast<unsigned long>(v);
}

// Where a compressed graphic's data ends, scanning from `from`: the end
// position once `rows` rows of `bytesPerRow` bytes are complete or another
// command begins; npos while more data is needed.
std::size_t graphicEnd(std::string_view s, std::size_t from, unsigned long rows,
                       unsigned long bytesPerRow) {
    // Two hex digits make a byte, so a row of 10 bytes is complete at 20 nibbles.
    const unsigned long perRow = 2 * bytesPerRow;
    unsigned long done = 0;
    unsigned long nibbles = 0;
    unsigned long repeat = 0;
    // With no row count to go by, as when the total is smaller than one row, the data runs to the
    // next command. If none has arrived, the result is npos and the caller waits.
    if (rows == 0 || perRow == 0) {
        std::size_t next = s.find_first_of("^~", from);
        return next;
    }
    auto finishRow = [&] {
        ++done;
        nibbles = 0;
    };
    for (std::size_t i = from; i < s.size(); ++i) {
        char c = s[i];
        // A new command ends the graphic early. Its prefix is not consumed, so receive parses it
        // next.
        if (isPrefix(c)) return i;
        if (c == '\r' || c == '\n' || c == ' ') continue;
        // These characters each complete the current row, whatever was read of it, so a compressed
        // row can be a single character.
        if (c == ':' || c == ',' || c == '!') {
            finishRow();
        } else if (c >= 'G' && c <= 'Y') {
            // Repeat counts add up until a hex digit uses them: G to Y stand for 1 to 19, g to z
            // for 20 to 400 in steps of 20. In "hM0", h gives 40 and M gives 7, so 47 zero nibbles
            // are counted.
            repeat += static_cast<unsigned long>(c - 'F');
            continue;
        } else if (c >= 'g' && c <= 'z') {
            repeat += static_cast<unsigned long>(c - 'f') * 20;
            continue;
        } else if (std::isxdigit(static_cast<unsigned char>(c))) {
            // A digit without a count before it stands for itself once.
            nibbles += repeat ? repeat : 1;
            repeat = 0;
            if (nibbles >= perRow) finishRow();
        } else {
            return i;  // not graphic data: the graphic ends here
        }
        if (done >= rows) return i + 1;
    }
    return std::string_view::npos;
}

// Turns a byte stream into changes of State and entries in Output. receive buffers the bytes and
// hands each command to tilde or caret, which return the bytes used, or 0 to wait for more. tilde
// acts at once. caret also gathers the text of the open format and passes the command to
// caretCommand. At ^XZ, endFormat either stores that text or sends it through labelStream as a
// label. Settings, files and counters live in State; the object itself holds only the unfinished
// command and the open format.
class VexzSim : public LanguageSim {
  public:
    const char* name() const override { return "vexz"; }
    int language() const override { return kLanguageVexz; }
    void receive(const char* data, std::size_t size, State& state, Output& out) override;
    // Only a tilde command ends at a line end; a download (~D...) still
    // waits for its bytes, and a caret command ends at the next command.
    void endOfInput(State& state, Output& out) override {
        // Supplies the line end a client may have left out, so that "~SD15" at the end of the
        // input, which otherwise waits for a non-digit, completes. Downloads are left out because
        // the two added bytes would be counted as their data.
        if (pending_.size() >= 3 && pending_[0] == '~' &&
            std::toupper(static_cast<unsigned char>(pending_[1])) != 'D')
            receive("\r\n", 2, state, out);
    }
    // Sums the text buffers that outlive a call of receive: the unfinished command, the open
    // format and the name it defines.
    std::size_t heldBytes() const override {
        return pending_.size() + format_.size() + defines_.size();
    }

  private:
    // Parses the one command at the start of p; returns the bytes it took,
    // or 0 when it is incomplete.
    std::size_t tilde(std::string_view p, State& state, Output& out);
    std::size_t caret(std::string_view p, State& state, Output& out);
    void caretCommand(const std::string& code, const std::string& params, State& state,
                      Output& out);
    void endFormat(State& state, Output& out);
    void storeFile(State& state, Output& out, StoredFile::Kind kind, const std::string& name,
                   std::string bytes);

    std::string registerValue(const State& state, unsigned reg, unsigned lo, unsigned hi) const;
    std::string hostStatus(const State& state) const;
    std::string listing(const State& state, const std::string& pattern) const;
    std::string labelStream(const State& state) const;

    // Bytes received but not yet consumed. After receive returns, it is empty or starts with the
    // prefix of an incomplete command.
    std::string pending_;
    // Set by ^XA and cleared by ^XZ, ~JR, ~JA or an oversized format. While it is set, caret
    // commands and the bytes between commands are added to format_; tilde commands are not.
    bool inFormat_ = false;
    std::string format_;      // text of the open format, from ^XA
    std::string defines_;     // name of the format being defined (^DF), or empty
    bool printable_ = false;  // the open format draws something
    long quantity_ = 1;       // ^PQ label count
    long copies_ = 1;         // ^PQ copies
};

// ---- Settings and registers --------------------------------------------------

// The settings the answerer keeps, by the command that sets them, with the
// value a printer has before anything was set.
const std::map<std::string, std::string>& defaults() {
    // get falls back on this table for a key never set, and ^JU with F writes it back. A setting
    // added here gets both behaviours.
    static const std::map<std::string, std::string> d = {
        {"^PR", "4"}, {"~SD", "10"}, {"^MN", "W"}, {"^MM", "T"},   {"^MT", "D"},   {"~TA", "0"},
        {"^LS", "0"}, {"^LT", "0"},  {"^PO", "N"}, {"^LL", "480"}, {"^PW", "800"}, {"^LH", "0,0"}};
    return d;
}

std::string get(const State& state, const std::string& key) {
    // A key outside the table, such as ^CI, reads as an empty string until it is set.
    auto it = defaults().find(key);
    return state.setting(key, it == defaults().end() ? "" : it->second);
}

// Sets a setting and logs it when its value changes.
void changeSetting(State& state, Output& out, const std::string& key, const std::string& value,
                   const char* what) {
    // The comparison must come before the store, which overwrites the old value. Since get
    // supplies defaults, sending ^PR4 to a fresh printer logs nothing.
    if (get(state, key) != value) out.events.push_back(std::string("set ") + what + " " + value);
    state.setSetting(key, value);
}

std::string VexzSim::registerValue(const State& state, unsigned reg, unsigned lo,
                                   unsigned hi) const {
    unsigned long v = 0;
    // Only the first letter counts, and an empty setting is replaced by the default letter so that
    // indexing it is valid.
    char paper = get(state, "^MN").empty() ? 'W' : get(state, "^MN")[0];
    char mode = get(state, "^MM").empty() ? 'T' : get(state, "^MM")[0];
    switch (reg) {
        case 0x0F:
            // Scaled by 25.4 and rounded to a whole number: the default speed of 4 gives 101.6, so
            // 102, which is sent as "66".
            v = static_cast<unsigned long>(std::lround(toLong(get(state, "^PR")) * 25.4));
            break;
        case 0x12:
            v = static_cast<unsigned long>(toLong(get(state, "~SD")));
            break;
        case 0x1C: {
            // Paper mode takes the low four bits and print mode the next ones. The defaults W and
            // T give 2 and 1, so the register reads 0x12.
            unsigned long p = paper == 'N' ? 0 : paper == 'M' ? 1 : 2;
            unsigned long m = mode == 'R' ? 0 : mode == 'P' ? 2 : mode == 'C' ? 3 : 1;
            v = p | (m << 4);
            break;
        }
        case 0x18: {
            long dpi = toLong(state.setting("dpi", "203"), 203);
            // Dots per millimetre from dots per inch: 203 / 25.4 is 7.99, rounded to 8.
            v = static_cast<unsigned long>(std::lround(dpi / 25.4));
            break;
        }
        case 0x2B:
            v = paper == 'M' ? 0 : 1;
            break;
        case 0x1B:
        case 0x1E:
            v = static_cast<unsigned long>(toLong(get(state, "^LL")));
            break;
        case 0x01:
            // Two offsets share the register, tear offset in the low byte and label top in the
            // second. With ~TA at -5 and ^LT at 10 it holds 0x0A85, sent as "A85".
            v = signMagnitude(toLong(get(state, "~TA"))) |
                (signMagnitude(toLong(get(state, "^LT"))) << 8);
            break;
        case 0x0D:
            v = get(state, "^MT") == "T" ? 1 : 0;
            break;
        case 0x0C:
            // The mask keeps the low 16 bits of a negative shift in two's complement: -1 reads as
            // FFFF.
            v = static_cast<unsigned long>(toLong(get(state, "^LS"))) & 0xFFFF;
            break;
        case 0x48:
            v = get(state, "^PO") == "I" ? 1 : 0;
            break;
        default:
            v = 0;
    }
    // Cuts out bits lo to hi. An impossible range is widened instead of refused, and after these
    // two lines lo is not above hi and both are at most 31. For example, lo 40 with hi 50 becomes
    // 0 to 31.
    if (hi < lo || hi > 31) hi = 31;
    if (lo > 31) lo = 0;
    // The full width has its own case because shifting by 32 is undefined where unsigned long has
    // 32 bits. Bits 4 to 7 give the mask 0xF, so 0x12 is sent as "1".
    unsigned long mask = (hi - lo + 1) >= 32 ? 0xFFFFFFFFul : ((1ul << (hi - lo + 1)) - 1);
    return hex((v >> lo) & mask) + "\r\n";
}

// Three framed lines of numbers: line 1 carries paper out (2nd), pause (3rd),
// formats waiting (5th), buffer full (6th) and the temperature flags (11th,
// 12th); line 2 head open (3rd), ribbon out (4th) and the stored graphics
// (11th); line 3 the password and the memory flag.
std::string VexzSim::hostStatus(const State& s) const {
    char line1[128];
    char line2[128];
    long graphics = 0;
    for (const StoredFile& f : s.files)
        if (f.kind == StoredFile::Kind::Image) ++graphics;
    char mode = get(s, "^MM").empty() ? 'T' : get(s, "^MM")[0];
    // These digits are not the ones register 0x1C uses: here P is 1 and T is 2, there P is 2 and T
    // is 1. The two mappings must stay separate.
    int modeDigit = mode == 'R' ? 0 : mode == 'P' ? 1 : mode == 'C' ? 3 : 2;
    std::snprintf(line1, sizeof line1, "\x02%03d,%d,%d,%04ld,%03d,%d,0,0,000,0,0,%d\x03\r\n", 30,
                  s.paperOut ? 1 : 0, s.paused ? 1 : 0, toLong(get(s, "^LL")), 0,
                  s.bufferFull ? 1 : 0, s.headTooHot ? 1 : 0);
    // The graphics count has a three-digit field, so it stops at 999.
    std::snprintf(line2, sizeof line2, "\x02%03d,0,%d,%d,%d,%d,6,0,00000000,0,%03ld\x03\r\n", 1,
                  s.headOpen ? 1 : 0, s.ribbonOut ? 1 : 0, get(s, "^MT") == "T" ? 1 : 0, modeDigit,
                  graphics > 999 ? 999 : graphics);
    // The start byte is a literal of its own because a hex escape takes every hex digit after it;
    // joined to 1234 it would no longer mean the byte 2.
    return std::string(line1) + line2 +
           "\x02"
           "1234,0\x03\r\n";
}

// A directory listing: a heading dash line, one asterisk line per stored
// file that matches, then the free bytes of the RAM drive R: and of the flash
// drive E: on two dash lines.
std::string VexzSim::listing(const State& s, const std::string& pattern) const {
    std::string out = "\x02\r\n- DIR " + pattern + "\r\n";
    // Usage is summed over all files, not just those matching the pattern, so the free figures do
    // not depend on what was asked for.
    long ramUsed = 0;
    long flashUsed = 0;
    for (const StoredFile& f : s.files) {
        (f.name.rfind("R:", 0) == 0 ? ramUsed : flashUsed) += static_cast<long>(f.bytes.size());
        if (globMatch(pattern, f.name))
            out += "* " + f.name + " " + std::to_string(f.bytes.size()) + "\r\n";
    }
    // An eighth of the memory is presented as R: and the rest as E:. storeFile checks only the
    // total, so one drive can hold more than its share; the free bytes are then shown as 0.
    long ram = s.memoryTotal / 8;
    long flash = s.memoryTotal - ram;
    out += "\r\n-" + std::to_string(std::max(0L, ram - ramUsed)) + " bytes free R:RAM\r\n";
    out +=
        "-" + std::to_string(std::max(0L, flash - flashUsed)) + " bytes free E:ONBOARD FLASH\r\n";
    return out + "\x03\r\n";
}

void VexzSim::storeFile(State& state, Output& out, StoredFile::Kind kind, const std::string& name,
                        std::string bytes) {
    // Names are compared exactly here, so callers must pass them already upper-cased, with drive
    // and extension. A refusal logs an event and leaves the stored files unchanged.
    if (name.size() > kMaxName) {
        out.events.push_back("store refused: name longer than " + std::to_string(kMaxName));
        return;
    }
    // A file about to be replaced gives its bytes back first. With 10 bytes free and an old
    // version of 40, a new version may take up to 50.
    long room = state.memoryTotal - state.memoryUsed();
    for (const StoredFile& f : state.files)
        if (f.name == name) room += static_cast<long>(f.bytes.size());
    if (static_cast<long>(bytes.size()) > room) {
        out.events.push_back("store " + name + " refused: " + std::to_string(bytes.size()) +
                             " bytes, " + std::to_string(room) + " free");
        return;
    }
    for (StoredFile& f : state.files)
        if (f.name == name) {
            f.kind = kind;
            f.bytes = std::move(bytes);
            out.events.push_back("stored " + name + " (" + std::to_string(f.bytes.size()) +
                                 " bytes, replaced)");
            return;
        }
    // Reached only for a new name, as a replacement has returned above.
    if (state.files.size() >= kMaxFiles) {
        out.events.push_back("store " + name + " refused: " + std::to_string(kMaxFiles) +
                             " files stored");
        return;
    }
    state.files.push_back(StoredFile{kind, name, std::move(bytes)});
    // The size is read from the stored file because bytes has been moved from by now.
    out.events.push_back("stored " + name + " (" + std::to_string(state.files.back().bytes.size()) +
                         " bytes)");
}

// ---- The stream ----------------------------------------------------------------

void VexzSim::receive(const char* data, std::size_t size, State& state, Output& out) {
    // Commands can arrive split at any byte, so parsing always works on the joined tail. For
    // "^XA^FO10", ^XA is consumed at once, while ^FO10 stays pending until the next prefix shows
    // that its parameters are complete.
    pending_.append(data, size);
    // This view points into pending_, so nothing called from the loop may change that string;
    // consumed bytes are erased only once the loop is done.
    const std::string_view all(pending_);
    std::size_t at = 0;
    for (;;) {
        // Bytes between commands: line ends outside a format, kept inside.
        std::size_t next = all.find_first_of("^~", at);
        std::size_t gapEnd = next == std::string_view::npos ? all.size() : next;
        if (gapEnd > at) {
            if (inFormat_) format_.append(all.substr(at, gapEnd - at));
        }
        at = gapEnd;
        if (next == std::string_view::npos) break;
        std::string_view command = all.substr(at);
        std::size_t used =
            command[0] == '~' ? tilde(command, state, out) : caret(command, state, out);
        // Nothing behind an incomplete command is looked at, which keeps commands in the order
        // they were sent.
        if (used == 0) break;
        at += used;
    }
    pending_.erase(0, at);
    // The limit leaves room for a download of the largest size together with its header. Beyond it
    // the tail is discarded and the client is marked to be dropped.
    if (pending_.size() > static_cast<std::size_t>(kMaxPayload) + kMaxHeader) {
        out.events.push_back("dropped " + std::to_string(pending_.size()) +
                             " bytes of an unfinished command");
        pending_.clear();
        out.dropClient = true;
    }
}

std::size_t VexzSim::tilde(std::string_view p, State& state, Output& out) {
    // A prefix and two letters are needed before the command can be told. p holds everything
    // received from the prefix on, possibly with further commands behind this one.
    if (p.size() < 3) return 0;
    std::string code = upper(p.substr(1, 2));
    // For commands that take no parameters and are therefore complete after three bytes.
    auto simple = [&](const char* event) {
        if (event) out.events.push_back(event);
        return std::size_t{3};
    };
    if (code == "HS") {
        out.reply += hostStatus(state);
        return 3;
    }
    if (code == "HQ") {
        // Takes two more characters after the code, as in ~HQES, without looking at them.
        if (p.size() < 5) return 0;
        // One byte of flags: head too hot, head open, other error, paper near out.
        char flags = static_cast<char>((state.headTooHot ? 1 : 0) | (state.headOpen ? 2 : 0) |
                                       (state.paperOut || state.ribbonOut ? 4 : 0));
        // Built with a length because the flags may be 0, and that zero byte must still be sent as
        // the answer.
        out.reply += std::string(1, flags);
        return 5;
    }
    if (code == "HL") {
        out.reply += state.setting("rfid", "E2003412012345678900000A") + "\r\n";
        return 3;
    }
    if (code == "PH") return simple("feed");
    if (code == "JC") return simple("calibrate");
    if (code == "JR") {
        // Ends a pause and abandons the open format. Settings and stored files are kept.
        state.paused = false;
        inFormat_ = false;
        format_.clear();
        return simple("reboot");
    }
    if (code == "PS") {
        state.paused = false;
        return simple("resume");
    }
    if (code == "PP") {
        state.paused = true;
        return simple("pause");
    }
    if (code == "JA") {
        // Drops the format being received along with everything queued.
        inFormat_ = false;
        format_.clear();
        defines_.clear();
        return simple("cancel all");
    }
    if (code == "WC") return simple("configuration page");
    if (code == "SD") {
        std::size_t end = p.find_first_not_of("0123456789", 3);
        // More digits may still be on their way: "~SD1" could become "~SD15". The command is
        // complete only when a non-digit follows, which endOfInput provides if the client stops
        // here.
        if (end == std::string_view::npos) return 0;
        std::string value(p.substr(3, end - 3));
        if (!value.empty()) {
            // Values above 30 are held at 30, and a command without digits leaves the density as
            // it was.
            changeSetting(state, out, "~SD", std::to_string(std::min(30L, toLong(value))),
                          "density");
        }
        return end;
    }
    if (code == "TA") {
        // The number has a fixed width of three digits after an optional sign, so no terminator is
        // needed: "~TA-012" takes 7 bytes and stores -12, "~TA010" takes 6 and stores 10.
        std::size_t digitsAt = (p.size() > 3 && (p[3] == '+' || p[3] == '-')) ? 4 : 3;
        if (p.size() < digitsAt + 3) return 0;
        std::string value(p.substr(3, digitsAt));
        long v = toLong(value[0] == '+' ? value.substr(1) : value);
        changeSetting(state, out, "~TA", std::to_string(v), "tear offset");
        return digitsAt + 3;
    }
    if (code == "WN") {
        static const std::string kCounter = "@PRINTPCS,";
        std::size_t at = p.find('@');
        // Waits for the '@' but gives up on the whole tail once it is longer than any header
        // should be. The other header searches below do the same.
        if (at == std::string_view::npos) return p.size() > kMaxHeader ? p.size() : 0;
        // If only part of the counter name has arrived, the comparison fails, no closing tilde is
        // found below and the result is 0, so the test is repeated when more bytes come.
        if (upper(p.substr(at, kCounter.size())) == upper(kCounter)) {
            std::size_t op = at + kCounter.size();
            if (p.size() <= op) return 0;
            char c = static_cast<char>(std::toupper(static_cast<unsigned char>(p[op])));
            if (c == 'R') {
                out.reply += "PrintPcsNum=" + state.setting("printpcs", "0") + "\r\n";
            } else if (c == 'S') {
                // ",s" starts counting, ",s,a" starts from zero: which one it is
                // shows in the byte after it.
                if (p.size() < op + 2 || (p[op + 1] == ',' && p.size() < op + 3)) return 0;
                state.setSetting("printpcs-on", "1");
                if (p[op + 1] == ',' &&
                    std::toupper(static_cast<unsigned char>(p[op + 2])) == 'A') {
                    state.setSetting("printpcs", "0");
                    out.events.push_back("counter reset and started");
                    return op + 3;
                }
                out.events.push_back("counter started");
            } else if (c == 'T') {
                state.setSetting("printpcs-on", "0");
                out.events.push_back("counter stopped");
            }
            // The counter commands have no closing tilde and end at their letter.
            return op + 1;
        }
        // "~WNnn@what~" with an optional line end.
        std::size_t close = p.find('~', at);
        if (close == std::string_view::npos) return p.size() > kMaxHeader ? p.size() : 0;
        // For "~WN0@EEP,R,12,0,7~" the fields are EEP, R, the register in hex, and its low and
        // high bit. Register 0x12 holds the density, so a fresh printer answers "A".
        std::vector<std::string> f = fields(p.substr(at + 1, close - at - 1));
        std::string what = upper(f[0]);
        if (what == "EEP" && f.size() >= 5 && upper(f[1]) == "R") {
            unsigned reg = static_cast<unsigned>(std::strtoul(f[2].c_str(), nullptr, 16));
            out.reply += registerValue(state, reg, static_cast<unsigned>(toLong(f[3])),
                                       static_cast<unsigned>(toLong(f[4])));
        } else if (what == "INI" && f.size() >= 3 && upper(f[1]) == "R") {
            std::string key = upper(f[2]);
            if (key == "PRINTERNAME")
                out.reply += state.name + "\r\n";
            else if (key == "SERIAL0")
                out.reply += state.serial + "\r\n";
            else
                out.reply += state.setting("ini:" + key, "") + "\r\n";
        } else if (what == "VERSION") {
            out.reply += state.firmware + "\r\n";
        }
        // The closing tilde belongs to this command. Left in the stream, it would be taken for the
        // start of the next one.
        return close + 1;
    }
    if (code == "DG") {
        // ~DGname,total,bytes per row,data
        std::size_t c1 = p.find(',', 3);
        // A missing comma carries npos on through the later searches, so testing c3 covers all
        // three.
        std::size_t c2 = c1 == std::string_view::npos ? c1 : p.find(',', c1 + 1);
        std::size_t c3 = c2 == std::string_view::npos ? c2 : p.find(',', c2 + 1);
        if (c3 == std::string_view::npos) return p.size() > kMaxHeader ? p.size() : 0;
        long total = toLong(p.substr(c1 + 1, c2 - c1 - 1));
        long perRow = toLong(p.substr(c2 + 1, c3 - c2 - 1));
        // Checked before the division below, which needs a bytes-per-row value other than zero.
        // After a refusal only the header is consumed.
        if (total <= 0 || perRow <= 0 || total > kMaxPayload) {
            out.events.push_back("graphic refused: bad size");
            return c3 + 1;
        }
        // The data has no byte count of its own once compressed, so its end is found by counting
        // rows: a total of 80 at 8 bytes per row means 10 rows.
        std::size_t end = graphicEnd(p, c3 + 1, static_cast<unsigned long>(total / perRow),
                                     static_cast<unsigned long>(perRow));
        if (end == std::string_view::npos) return 0;
        std::string name = withExtension(withDrive(p.substr(3, c1 - 3)), ".GRF");
        // What is stored starts at the total, as "total,bytes per row,data", since labelStream
        // needs both numbers to turn the graphic into a ^GF command.
        storeFile(state, out, StoredFile::Kind::Image, name,
                  std::string(p.substr(c1 + 1, end - c1 - 1)));
        return end;
    }
    if (code == "DY") {
        // ~DYname,format,extension,size,width,data
        std::size_t at = 3;
        std::vector<std::size_t> commas;
        // Finds exactly five commas and looks no further, because the data behind the fifth may
        // itself contain commas.
        while (commas.size() < 5) {
            std::size_t c = p.find(',', at);
            if (c == std::string_view::npos) return p.size() > kMaxHeader ? p.size() : 0;
            commas.push_back(c);
            at = c + 1;
        }
        std::vector<std::string> f = fields(p.substr(3, commas[4] - 3));
        // A missing or unreadable size becomes -1 and is refused, while an explicit 0 is accepted
        // and stores an empty file.
        long size = toLong(f[3], -1);
        if (size < 0 || size > kMaxPayload) {
            out.events.push_back("download refused: bad size " + f[3]);
            return commas[4] + 1;
        }
        // The data is taken by its count and never scanned, so carets, tildes and line ends in it
        // do not end the download.
        std::size_t end = commas[4] + 1 + static_cast<std::size_t>(size);
        if (p.size() < end) return 0;
        // The letter supplies an extension only if the name has none, but it alone decides between
        // font and image. An empty or unknown letter counts as a bitmap.
        char ext = f[2].empty() ? 'B' : static_cast<char>(std::toupper(f[2][0]));
        const char* extension = ext == 'T'   ? ".TTF"
                                : ext == 'E' ? ".TTE"
                                : ext == 'G' ? ".GRF"
                                : ext == 'P' ? ".PNG"
                                : ext == 'X' ? ".PCX"
                                             : ".BMP";
        std::string name = withExtension(withDrive(f[0]), extension);
        bool font = ext == 'T' || ext == 'E';
        storeFile(state, out, font ? StoredFile::Kind::Font : StoredFile::Kind::Image, name,
                  std::string(p.substr(commas[4] + 1, static_cast<std::size_t>(size))));
        return end;
    }
    // Any other tilde command runs to the next command or line end.
    std::size_t end = p.find_first_of("^~\r\n", 1);
    if (end == std::string_view::npos) return p.size() > kMaxHeader ? p.size() : 0;
    out.events.push_back("ignored ~" + code);
    return end;
}

std::size_t VexzSim::caret(std::string_view p, State& state, Output& out) {
    if (p.size() < 3) return 0;
    std::string code = upper(p.substr(1, 2));
    std::size_t end;
    if (code == "XZ" || code == "XA") {
        // These two are complete after three bytes, so a label is finished as soon as its ^XZ
        // arrives, without waiting for the next command.
        end = 3;
    } else if (code == "FD") {
        // Field data runs to ^FS (its carets and tildes are escaped).
        end = p.find("^FS", 3);
        if (end == std::string_view::npos) end = p.find("^fs", 3);
        if (end == std::string_view::npos) return p.size() > kMaxPayload ? p.size() : 0;
    } else if (code == "GF") {
        // ^GFA,total,total,bytes per row,data: the data runs to the next command.
        end = p.find_first_of("^~", 3);
        if (end == std::string_view::npos) return p.size() > kMaxPayload ? p.size() : 0;
    } else {
        // The parameters reach up to the next prefix, so they may include a line end, which
        // caretCommand strips.
        end = p.find_first_of("^~", 3);
        if (end == std::string_view::npos) return p.size() > kMaxHeader ? p.size() : 0;
    }
    std::string params(p.substr(3, end - 3));
    std::string text(p.substr(0, end));
    // Handled before the text is collected, so the new format starts with a single ^XA. A format
    // still open at this point is discarded, along with its name and quantities.
    if (code == "XA") {
        inFormat_ = true;
        format_ = "^XA";
        defines_.clear();
        printable_ = false;
        quantity_ = 1;
        copies_ = 1;
        return end;
    }
    if (inFormat_) {
        // The text must be added before the command is carried out: for ^XZ, caretCommand ends the
        // format, and the stored or printed text has to include the ^XZ.
        format_ += text;
        if (format_.size() > static_cast<std::size_t>(kMaxPayload)) {
            out.events.push_back("format dropped: longer than " + std::to_string(kMaxPayload) +
                                 " bytes");
            out.dropClient = true;
            inFormat_ = false;
            format_.clear();
            defines_.clear();
        }
    }
    // Runs whether or not a format is open. Settings take effect as they are read, not at ^XZ.
    caretCommand(code, params, state, out);
    return end;
}

void VexzSim::caretCommand(const std::string& code, const std::string& params, State& state,
                           Output& out) {
    auto set = [&](const std::string& key, const std::string& value, const char* what) {
        changeSetting(state, out, key, value, what);
    };
    std::string trimmed = params;
    while (!trimmed.empty() && (trimmed.back() == '\r' || trimmed.back() == '\n'))
        trimmed.pop_back();
    if (code == "XZ") {
        endFormat(state, out);
    } else if (code == "FO" || code == "FT" || code == "GF" || code == "XG" || code == "IM" ||
               code == "XF") {
        // Without one of these commands or a ^PQ, endFormat produces no label, so a format that
        // only changes settings prints nothing.
        printable_ = true;
    } else if (code == "PQ") {
        std::vector<std::string> f = fields(trimmed);
        // "5,0,2" gives 5 labels and 2 copies, counted as 10 in endFormat. The second field is not
        // used. Missing or unreadable numbers count as 1, and so does anything lower.
        quantity_ = std::clamp(toLong(f[0], 1), 1L, kMaxQuantity);
        copies_ = f.size() > 2 ? std::clamp(toLong(f[2], 1), 1L, kMaxQuantity) : 1;
        printable_ = true;
    } else if (code == "DF") {
        // A non-empty name makes endFormat store the format instead of printing it.
        defines_ = withExtension(withDrive(trimmed), ".VXZ");
    } else if (code == "PW" || code == "LL") {
        // Stored directly and not through changeSetting, so no event is logged. The length is read
        // back by registers 0x1B and 0x1E and by the host status.
        state.setSetting("^" + code, std::to_string(toLong(trimmed)));
    } else if (code == "PR") {
        set("^PR", std::to_string(toLong(fields(trimmed)[0])), "print speed");
    } else if (code == "MN" || code == "MM" || code == "MT" || code == "PO") {
        if (!trimmed.empty()) {
            const char* what = code == "MN"   ? "paper mode"
                               : code == "MM" ? "print mode"
                               : code == "MT" ? "print method"
                                              : "print direction";
            set("^" + code, upper(trimmed.substr(0, 1)), what);
        }
    } else if (code == "LS" || code == "LT") {
        set("^" + code, std::to_string(toLong(trimmed)),
            code == "LS" ? "label shift" : "label top");
    } else if (code == "LH") {
        set("^LH", trimmed, "label home");
    } else if (code == "ST") {
        set("^ST", trimmed, "clock");
    } else if (code == "CI") {
        state.setSetting("^CI", trimmed);
    } else if (code == "JU") {
        if (upper(trimmed) == "F") {
            // Covers the keys in the defaults table only; the clock, ^CI and the label counter
            // keep their values.
            for (const auto& kv : defaults()) state.setSetting(kv.first, kv.second);
            out.events.push_back("defaults restored");
        }
    } else if (code == "JB") {
        std::vector<StoredFile> kept;
        for (StoredFile& f : state.files)
            if (f.name.rfind("E:", 0) != 0) kept.push_back(std::move(f));
        state.files = std::move(kept);
        out.events.push_back("flash formatted");
    } else if (code == "ID") {
        std::string pattern = withDrive(trimmed);
        // Taken first because the loop below moves the kept files out of the list, and the event
        // needs the difference.
        std::size_t before = state.files.size();
        std::vector<StoredFile> kept;
        for (StoredFile& f : state.files)
            if (!globMatch(pattern, f.name)) kept.push_back(std::move(f));
        state.files = std::move(kept);
        out.events.push_back("deleted " + std::to_string(before - state.files.size()) +
                             " file(s) matching " + pattern);
    } else if (code == "HW") {
        // The pattern gets no drive here, unlike in ^ID: "*.GRF" lists graphics on every drive,
        // since the star also covers the drive letter.
        out.reply += listing(state, trimmed.empty() ? "*:*.*" : upper(trimmed));
    } else if (code == "HF") {
        // Sends the format back as it was received, from ^XA to ^XZ. A name that is not stored
        // adds nothing to the reply.
        std::string name = withExtension(withDrive(trimmed), ".VXZ");
        for (const StoredFile& f : state.files)
            if (f.kind == StoredFile::Kind::Format && f.name == name) out.reply += f.bytes;
    } else if (code == "CN") {
        out.events.push_back("cut");
    }
}

// A stored format's body: what lies between its ^DF...^FS and its ^XZ.
std::string formatBody(const std::string& stored) {
    std::string u = upper(stored);
    std::size_t df = u.find("^DF");
    // For "^XA^DFR:A.VXZ^FS^FO10,10^FN1^FS^XZ" the body is "^FO10,10^FN1^FS". It starts behind the
    // first ^FS after ^DF, and at the beginning if that ^FS is missing. Text without a ^DF loses
    // only a leading ^XA.
    std::size_t from = df == std::string_view::npos ? 0 : u.find("^FS", df);
    from = from == std::string_view::npos ? 0 : from + 3;
    if (df == std::string_view::npos) from = u.rfind("^XA", 0) == 0 ? 3 : 0;
    std::size_t to = u.rfind("^XZ");
    // Without a closing ^XZ behind the start, the body runs to the end of the text; this also
    // keeps the length below from going negative.
    if (to == std::string_view::npos || to < from) to = u.size();
    return stored.substr(from, to - from);
}

// The open format as a self-contained label: a recalled format (^XF) is
// replaced by its body with the field values (^FNn^FD...^FS) merged in, and
// a recalled graphic (^XG) by its data.
std::string VexzSim::labelStream(const State& state) const {
    // Works on a copy, so format_ stays as received. If "^FO10,10^FN1^FS" is the body of R:A, then
    // "^XA^XFR:A^FS^FN1^FDHello^FS^XZ" becomes "^XA^FO10,10^FDHello^FS^XZ": the part before the
    // recall, the merged body, then what is left after the values were taken out.
    std::string label = format_;
    std::string u = upper(label);
    std::size_t xf = u.find("^XF");
    if (xf != std::string_view::npos) {
        std::size_t fs = u.find("^FS", xf);
        std::size_t nameEnd = fs == std::string_view::npos ? u.find_first_of("^~", xf + 3) : fs;
        if (nameEnd == std::string_view::npos) nameEnd = u.size();
        std::string name = withExtension(withDrive(label.substr(xf + 3, nameEnd - xf - 3)), ".VXZ");
        // Stays empty if no such format is stored; the recall then simply disappears from the
        // label.
        std::string body;
        for (const StoredFile& f : state.files)
            if (f.kind == StoredFile::Kind::Format && f.name == name) body = formatBody(f.bytes);
        // The values the recall carries, by field number.
        std::map<long, std::string> values;
        std::string rest = label.substr(fs == std::string_view::npos ? nameEnd : fs + 3);
        // Collects everything after the recall that is not a field value, including the closing
        // ^XZ.
        std::string kept;
        for (std::size_t at = 0; at < rest.size();) {
            std::size_t fn = upper(rest).find("^FN", at);
            if (fn == std::string_view::npos) {
                kept += rest.substr(at);
                break;
            }
            kept += rest.substr(at, fn - at);
            std::size_t fd = upper(rest).find("^FD", fn);
            std::size_t end = fd == std::string_view::npos ? fd : upper(rest).find("^FS", fd);
            // A field number without complete data is no value, so the text from there on is kept
            // unchanged.
            if (end == std::string_view::npos) {
                kept += rest.substr(fn);
                break;
            }
            values[toLong(rest.substr(fn + 3, fd - fn - 3))] = rest.substr(fd + 3, end - fd - 3);
            at = end + 3;
        }
        // ^FNn in the body takes the value: ^FNn^FS becomes ^FDvalue^FS.
        std::string merged;
        std::string ub = upper(body);
        for (std::size_t at = 0; at < body.size();) {
            std::size_t fn = ub.find("^FN", at);
            if (fn == std::string_view::npos) {
                merged += body.substr(at);
                break;
            }
            merged += body.substr(at, fn - at);
            std::size_t digits = fn + 3;
            std::size_t stop = body.find_first_not_of("0123456789", digits);
            if (stop == std::string_view::npos) stop = body.size();
            // A ^FN without digits gives -1 here. The ^FN and its number are left out of the
            // merged text in any case; the body's own ^FS follows from the next round.
            auto it = values.find(toLong(body.substr(digits, stop - digits), -1));
            if (it != values.end() && ub.compare(stop, 3, "^FD") != 0) merged += "^FD" + it->second;
            at = stop;
        }
        label = label.substr(0, xf) + merged + kept;
        // The upper-case copy must be rebuilt after each change to label, or the offsets found in
        // it would no longer fit. It also lets the loop below find graphics the recalled body
        // brought in.
        u = upper(label);
    }
    for (std::size_t xg = u.find("^XG"); xg != std::string_view::npos; xg = u.find("^XG", xg + 3)) {
        std::size_t end = u.find_first_of("^~", xg + 3);
        if (end == std::string_view::npos) end = u.size();
        std::string name =
            withExtension(withDrive(fields(label.substr(xg + 3, end - xg - 3))[0]), ".GRF");
        for (const StoredFile& f : state.files) {
            // Only data with a comma can carry the size header ~DG stores. If nothing suitable is
            // found, the ^XG stays in the label.
            if (f.name != name || f.bytes.find(',') == std::string_view::npos) continue;
            // Stored data "80,8,FF..." becomes "^GFA,80,80,8,FF...": ^GF wants the total twice, so
            // the first field is put in front again.
            std::string inline_ = "^GFA," + fields(f.bytes)[0] + "," + f.bytes;
            label.replace(xg, end - xg, inline_);
            u = upper(label);
            end = xg + inline_.size();
            break;
        }
        // The loop adds 3 before searching, so this makes it continue exactly at end, behind the
        // inserted data, and no graphic is expanded twice.
        xg = end > 3 ? end - 3 : end;
    }
    return label;
}

void VexzSim::endFormat(State& state, Output& out) {
    // A ^XZ without an open format does nothing, which is also the case after ~JA or an oversized
    // format.
    if (!inFormat_) return;
    inFormat_ = false;
    // Defining takes precedence: a format with ^DF is stored even if it draws something, and
    // prints nothing.
    if (!defines_.empty()) {
        storeFile(state, out, StoredFile::Kind::Format, defines_, format_);
    } else if (printable_) {
        // The label stream is added once, however many are printed; the number goes into
        // out.printed, which gets one entry for each entry in out.labels.
        long printed = quantity_ * copies_;
        out.labels.push_back(labelStream(state));
        out.printed.push_back(printed);
        state.labelsPrinted += printed;
        state.jobs += 1;
        // Counting is on until a client stops it, since the switch reads as "1" when it was never
        // set.
        if (state.setting("printpcs-on", "1") == "1")
            state.setSetting("printpcs",
                             std::to_string(toLong(state.setting("printpcs", "0")) + printed));
    }
    // Releases the text so that heldBytes no longer counts it. The quantities are left alone
    // because ^XA resets them.
    format_.clear();
    defines_.clear();
}

}  // namespace

// The class is local to this file, so this function is the way for other code to create one,
// through the LanguageSim interface.
std::unique_ptr<LanguageSim> makeVexzSim() {
    return std::make_unique<VexzSim>();
}

}  // namespace lpsdk_sim
