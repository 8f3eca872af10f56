// A VEXC printer: a label is a block of lines from its header "! <offset>
// <h> <v> <height> <quantity>" to "PRINT"; utility commands start with
// "! U1"; the status, media and identity questions are short byte sequences
// without a line end, answered at once.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CommandStream.h"
#include "RegisterFile.h"
#include "StoredFiles.h"

namespace lpsdk_sim {

namespace {

// The RAM a label may use, reported by getvar "memory.ram_free".
constexpr long kRamFree = 4L * 1024 * 1024;
// A stored file's name is shorter than this.
constexpr size_t kMaxName = 256;

// Each of these in a stored format takes the next value line of its recall.
const char kPlaceholder[] = "\\\\";

const char kFirmwareQuestion[] = "\x1D\x99\x42\x45\x92\x9A\x35";

// When s is shorter than the prefix, compare looks at all of s and finds a difference, so the
// answer is false and nothing is read past the end.
bool startsWith(const std::string& s, const char* prefix) {
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// An optionally negative decimal of at most nine digits filling the whole text.
bool number(const std::string& text, long* value) {
    size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    // Rejects an empty text and a lone minus sign. Nine digits keep the value at or below
    // 999999999, which fits a 32-bit long, so strtol cannot overflow. On failure *value keeps what
    // the caller put there, and startLabel relies on that for its default.
    if (text.size() == at || text.size() > at + 9) return false;
    for (size_t i = at; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    *value = std::strtol(text.c_str(), nullptr, 10);
    return true;
}

// Splits at spaces only: a run of spaces counts as one separator, and leading or trailing spaces
// give no empty word. A tab stays part of its word.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t start = text.find_first_not_of(' ', at);
        if (start == std::string::npos) break;
        size_t end = text.find(' ', start);
        out.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        at = end == std::string::npos ? text.size() : end;
    }
    return out;
}

// The texts in double quotes of a line, in order.
std::vector<std::string> quoted(const std::string& text) {
    // An opening quote without a closing one ends the scan and its text is dropped. An empty pair
    // of quotes still gives an entry, so setvar can set a variable to an empty value.
    std::vector<std::string> out;
    size_t at = 0;
    for (;;) {
        size_t open = text.find('"', at);
        if (open == std::string::npos) return out;
        size_t close = text.find('"', open + 1);
        if (close == std::string::npos) return out;
        out.push_back(text.substr(open + 1, close - open - 1));
        at = close + 1;
    }
}

// The extension may stand anywhere in the name and must be in capitals. ".FMT" is tested first, so
// a name that holds both ".FMT" and ".TTF" is a format. A name with none of the extensions counts
// as an image.
StoredFile::Kind kindOf(const std::string& name) {
    static const char* const kFonts[] = {".TTF", ".TTE", ".FNT", ".CSF", ".CPF", ".OTF"};
    if (name.find(".FMT") != std::string::npos) return StoredFile::Kind::Format;
    for (const char* e : kFonts)
        if (name.find(e) != std::string::npos) return StoredFile::Kind::Font;
    return StoredFile::Kind::Image;
}

// The first line of p, without its CR LF, and the length with it; false when
// no line end has arrived yet.
bool lineAt(const char* p, size_t n, std::string* line, size_t* length) {
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', n));
    if (lf == nullptr) return false;
    *length = static_cast<size_t>(lf - p) + 1;
    line->assign(p, *length - 1);
    // The CR is optional, so "PRINT" ended by LF alone gives the same line as with CR LF. The
    // length counts the bytes as received, so the caller still skips the whole line end.
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return true;
}

// Turns a byte stream into labels, replies and events. What is unfinished between two calls of
// step lives in the members: the mode, the label or format being collected, and a recall that
// waits for its values.
class VexcSim final : public CommandStream {
  public:
    const char* name() const override { return "vexc"; }
    int language() const override { return 4; }  // the SDK's LANGUAGE_VEXC

  private:
    // Decides who gets a complete line: command, labelLine, or the body of the format that "! DF"
    // opened. "PRINT" leads back from both other modes to Commands, and so does exceeding the size
    // limit.
    enum class Mode { Commands, Label, Defining };

    // Returns how many bytes were used, or 0 when the piece at p is incomplete and has to be
    // offered again with more data behind it. The checks run from binary to text, because neither
    // questions nor graphic rows can be cut at line ends.
    size_t step(const char* p, size_t n, State& state, Output& out) override {
        // A question is answered at once, whatever is being received.
        size_t used = question(p, n, state, out);
        if (used != kNotAQuestion) return used;
        // This has to come before the split into lines, as the rows may contain LF bytes. When
        // graphic returns true with used still 0, step waits; when it returns false, the text is
        // handled as an ordinary label line.
        if (mode_ == Mode::Label && n >= 3 && std::memcmp(p, "CG ", 3) == 0 && graphic(p, n, &used))
            return used;
        std::string line;
        size_t length = 0;
        if (!lineAt(p, n, &line, &length)) return 0;
        // The line with its original end goes into labels and formats, so they keep the bytes as
        // sent, while the stripped line is used for comparing.
        std::string raw(p, length);
        switch (mode_) {
            case Mode::Label:
                labelLine(line, raw, state, out);
                break;
            case Mode::Defining:
                // The "PRINT" line is stored as part of the body. When the format is recalled,
                // that line is what ends the label and prints it.
                body_ += raw;
                if (line == "PRINT") {
                    mode_ = Mode::Commands;
                    storeFile(state, out, StoredFile::Kind::Format, formName_, body_);
                    body_.clear();
                } else if (body_.size() > kMaxData) {
                    out.events.push_back("format dropped: longer than " + std::to_string(kMaxData));
                    out.dropClient = true;
                    body_.clear();
                    mode_ = Mode::Commands;
                }
                break;
            default:
                // Tested before command, so neither a pending "! U1" nor a recall waiting for
                // values takes this line. storedFile starts again at p and returns its own count,
                // which covers the header lines and the data.
                if (line == "! CISDF") return storedFile(p, n, state, out);
                command(line, raw, state, out);
        }
        return length;
    }

    // ---- Questions without a line end --------------------------------------------------

    static constexpr size_t kNotAQuestion = static_cast<size_t>(-1);

    // The bytes a question took, 0 when it is not complete yet, kNotAQuestion
    // when p does not start with one.
    size_t question(const char* p, size_t n, State& state, Output& out) {
        // Needs at least one byte at p. Only the start of what step is given is examined, so a
        // control byte in the middle of a line stays part of that line.
        unsigned char first = static_cast<unsigned char>(p[0]);
        auto need = [&](size_t k) { return n < k; };
        switch (first) {
            case 0x10:  // DLE EOT 2 | 3: status
                if (need(3)) return 0;
                if (p[1] == 0x04 && (p[2] == 0x02 || p[2] == 0x03)) {
                    out.reply +=
                        static_cast<char>(p[2] == 0x02 ? firstStatus(state) : secondStatus(state));
                    return 3;
                }
                // Not a known question: the lead byte alone is dropped, and the bytes after it are
                // examined afresh by the next step.
                return 1;
            case 0x1B:  // ESC j 0x12: the media
                if (need(3)) return 0;
                if (p[1] == 0x6A && p[2] == 0x12) {
                    // The same field that the MN command sets, to 2 for "W" and to 0 for "N".
                    out.reply += static_cast<char>(RegisterFile::read(state, reg::kMedia, 0, 2));
                    return 3;
                }
                return 1;
            case 0x1D:  // GS: identity questions and the USB reset
                if (need(2)) return 0;
                if (p[1] == 0x49 || p[1] == 0x61) {
                    if (need(3)) return 0;
                    // Other third bytes after 0x49, and whatever follows 0x61, are taken as three
                    // bytes without a reply.
                    if (p[1] == 0x49 && p[2] == 0x43) out.reply += state.name;
                    if (p[1] == 0x49 && p[2] == 0x44) out.reply += state.serial;
                    return 3;
                }
                // The cast is needed where char is signed: there the byte 0x99 is negative and
                // would not equal the int 0x99.
                if (static_cast<unsigned char>(p[1]) == 0x99) {
                    // sizeof counts the terminating zero as well, so k is 7. All seven bytes must
                    // have arrived before the comparison; on a mismatch two are dropped and the
                    // rest is read again.
                    const size_t k = sizeof kFirmwareQuestion - 1;
                    if (need(k)) return 0;
                    if (std::memcmp(p, kFirmwareQuestion, k) != 0) return 2;
                    out.reply += state.firmware;
                    return k;
                }
                return 1;
            case 0x0C:  // FF
                out.events.push_back("label fed");
                return 1;
            default:
                return kNotAQuestion;
        }
    }

    // Conditions add up: an open head with the paper out gives 0x04 | 0x20 = 0x24. A full buffer
    // and a pause share one bit, so the host cannot tell them apart.
    static unsigned char firstStatus(const State& s) {
        unsigned char b = 0;
        if (s.headOpen) b |= 0x04;
        if (s.paperOut) b |= 0x20;
        if (s.bufferFull || s.paused) b |= 0x08;  // busy: the printer takes no job now
        if (s.ribbonOut) b |= 0x40;               // no bit of its own: another error
        return b;
    }

    static unsigned char secondStatus(const State& s) { return s.headTooHot ? 0x40 : 0x00; }

    // ---- Binary data ---------------------------------------------------------------------

    // "CG <bytes per row> <rows> <x> <y> " then the rows and CR LF, inside a
    // label. False when the header is not of this form; *used 0 while the
    // command is not complete.
    bool graphic(const char* p, size_t n, size_t* used) {
        *used = 0;
        // Two factors of at most nine digits give a product below 10^18, so rows times bytes per
        // row cannot overflow this type.
        unsigned long long values[4] = {};
        // The caller has already matched "CG ", so parsing starts at the space at index 2. Each
        // round takes one space and one number. For "CG 2 3 0 0 " the total is 6, the rows start
        // at index 11 and end is 17.
        size_t i = 2;
        for (unsigned long long& value : values) {
            if (i >= n) return true;
            if (p[i++] != ' ') return false;
            size_t start = i;
            while (i < n && i - start < 9 && p[i] >= '0' && p[i] <= '9')
                value = value * 10 + static_cast<unsigned>(p[i++] - '0');
            // Data that ends here may continue with another digit, so this counts as incomplete.
            // It must be tested before the check for a missing number, or a header cut right after
            // a space would be refused.
            if (i >= n) return true;
            if (i == start) return false;
        }
        if (i >= n) return true;
        if (p[i++] != ' ') return false;
        unsigned long long total = values[0] * values[1];
        if (total > kMaxData) return false;
        size_t end = i + static_cast<size_t>(total);
        // Both bytes after the rows must be there to tell whether CR LF follows. In the example
        // above that means 19 bytes; without CR LF only 17 are used and the other two are read as
        // what comes next.
        if (n < end + 2) {
            waitForData();
            return true;
        }
        *used = (p[end] == '\r' && p[end + 1] == '\n') ? end + 2 : end;
        label_.append(p, *used);
        return true;
    }

    // "! CISDF", then the lines name, length (8 hex digits) and checksum (4
    // hex digits), then the file; the bytes and the checksum sum to 0 modulo
    // 65536.
    size_t storedFile(const char* p, size_t n, State& state, Output& out) {
        // In order: the "! CISDF" line itself, the name, the length and the checksum. A line that
        // could not be read stays empty and fails the size checks below.
        std::string lines[4];
        size_t at = 0;
        for (std::string& l : lines) {
            size_t length = 0;
            if (!lineAt(p + at, n - at, &l, &length)) {
                if (n - at > 512) break;  // not a header: the first line alone is taken
                return 0;
            }
            at += length;
        }
        char* end = nullptr;
        unsigned long long length = std::strtoull(lines[2].c_str(), &end, 16);
        // *end is tested here because the strtoul for the checksum overwrites end. Eight hex
        // digits are at most 0xFFFFFFFF, so the length cannot overflow.
        bool valid = !lines[1].empty() && lines[1].size() < kMaxName && lines[2].size() == 8 &&
                     *end == '\0' && lines[3].size() == 4 && length <= kMaxData;
        unsigned long checksum = std::strtoul(lines[3].c_str(), &end, 16);
        valid = valid && *end == '\0';
        if (!valid) {
            out.events.push_back("file header invalid: " + lines[1].substr(0, 40));
            // Only the "! CISDF" line is used up, and the lines after it are then read as
            // commands. memchr finds an LF because step had already found one in the same data.
            return static_cast<size_t>(static_cast<const char*>(std::memchr(p, '\n', n)) - p) + 1;
        }
        // Nothing of the header is kept while the data is incomplete: returning 0 leaves it in the
        // input, and the next call parses it again.
        if (n - at < length) {
            waitForData();
            return 0;
        }
        std::string bytes(p + at, static_cast<size_t>(length));
        // Only the low 16 bits matter, so a wrap of sum does no harm. Bytes that add up to 0x0123
        // need the checksum FEDD, as 0x0123 + 0xFEDD = 0x10000.
        unsigned sum = 0;
        for (unsigned char c : bytes) sum += c;
        if (((sum + checksum) & 0xFFFFu) != 0)
            out.events.push_back("not stored, checksum wrong: " + lines[1]);
        else
            storeFile(state, out, kindOf(lines[1]), lines[1], std::move(bytes));
        // The data is skipped even when the checksum is wrong, so that its bytes are not taken for
        // commands.
        return at + static_cast<size_t>(length);
    }

    // ---- Lines -----------------------------------------------------------------------------

    void command(const std::string& line, const std::string& raw, State& state, Output& out) {
        // "! U1" alone on a line makes the next line a utility command. The flag is cleared first,
        // so it lasts for one line; an empty line uses it up and goes on to the tests below.
        if (utilityNext_) {
            utilityNext_ = false;
            if (!line.empty()) return utility(line, state, out);
        }
        // A recall that waits for values takes lines that look like commands and empty lines too,
        // which is why this stands before the test for an empty line.
        if (!recallName_.empty() && takeValue(line, state, out)) return;
        if (line.empty()) return;
        // The digit tells a label header, which starts with its offset, from "! U1", "! DF " and
        // "! UF ".
        if (line.size() > 2 && line[0] == '!' && line[1] == ' ' && line[2] >= '0' && line[2] <= '9')
            return startLabel(line, raw);
        if (line == "! U1") {
            utilityNext_ = true;
            return;
        }
        if (startsWith(line, "! U1 ")) return utility(line.substr(5), state, out);
        if (startsWith(line, "! DF ")) {
            formName_ = line.substr(5);
            body_.clear();
            mode_ = Mode::Defining;
            return;
        }
        if (startsWith(line, "! UF ")) return recall(line.substr(5), state, out);
        if (line == "RECOVER-FACTORY") {
            RegisterFile::restoreDefaults(state);
            out.events.push_back("factory settings restored");
            return;
        }
        // A name between tildes is a query, answered directly into the reply. The size test rules
        // out "~~", which has no name; a name that answer does not accept ends up as an unknown
        // command.
        if (line.size() > 2 && line.front() == '~' && line.back() == '~' &&
            RegisterFile::answer(line.substr(1, line.size() - 2), state, out.reply))
            return;
        out.events.push_back("unknown command: " + line.substr(0, 40));
    }

    void startLabel(const std::string& line, const std::string& raw) {
        // The "! " is cut off, so f[4] is the quantity: "! 0 200 200 400 3" gives 3. A quantity
        // that is missing, not a number or below 1 counts as 1.
        std::vector<std::string> f = words(line.substr(2));
        long quantity = 1;
        if (f.size() >= 5 && number(f[4], &quantity) && quantity < 1) quantity = 1;
        quantity_ = quantity;
        label_ = raw;
        mode_ = Mode::Label;
    }

    // Called by step for received lines and by fillForm for those of a recalled format, so both
    // print in the same way. The line is added before the test for "PRINT", which makes that line
    // part of the finished label.
    void labelLine(const std::string& line, const std::string& raw, State& state, Output& out) {
        label_ += raw;
        if (line != "PRINT") {
            if (label_.size() > kMaxData) {
                out.events.push_back("label dropped: longer than " + std::to_string(kMaxData));
                out.dropClient = true;
                label_.clear();
                mode_ = Mode::Commands;
            }
            return;
        }
        mode_ = Mode::Commands;
        // labels and printed get one entry each per "PRINT", so entries at the same index belong
        // together. The clear after the move is needed because a moved-from string has no
        // specified content.
        out.labels.push_back(std::move(label_));
        out.printed.push_back(quantity_);
        label_.clear();
        state.jobs += 1;
        state.labelsPrinted += quantity_;
        out.events.push_back("printed " + std::to_string(quantity_) + " label(s)");
    }

    // ---- Stored formats ----------------------------------------------------------------

    void recall(const std::string& name, State& state, Output& out) {
        // fillForm feeds the lines of a format back through command, so a format that recalls
        // itself would otherwise recurse without end.
        if (filling_) {
            out.events.push_back("stored format " + name + " recalled inside a format: ignored");
            return;
        }
        const StoredFile* form = findFile(state, StoredFile::Kind::Format, name);
        if (form == nullptr) {
            out.events.push_back("no stored format " + name);
            return;
        }
        recallName_ = name;
        // A copy, because the value lines arrive in later steps and the stored files may change in
        // the meantime.
        recallBody_ = form->bytes;
        values_.clear();
        placeholders_ = 0;
        // Moving on by the two characters of a placeholder keeps matches from overlapping: four
        // backslashes in a row are two placeholders. fillForm advances in the same way, so its
        // count agrees with this one.
        for (size_t at = recallBody_.find(kPlaceholder); at != std::string::npos;
             at = recallBody_.find(kPlaceholder, at + 2))
            ++placeholders_;
        if (placeholders_ == 0) fillForm(state, out);
    }

    bool takeValue(const std::string& line, State& state, Output& out) {
        values_.push_back(line);
        // The last missing value starts the label at once, within the handling of its own line.
        if (values_.size() >= placeholders_) fillForm(state, out);
        return true;
    }

    // The stored label with its placeholders replaced, fed through as if it
    // had been sent.
    void fillForm(State& state, Output& out) {
        std::string label;
        size_t next = 0, at = 0;
        for (size_t p = recallBody_.find(kPlaceholder); p != std::string::npos;
             p = recallBody_.find(kPlaceholder, at)) {
            label += recallBody_.substr(at, p - at);
            if (next < values_.size()) label += values_[next++];
            at = p + 2;
        }
        label += recallBody_.substr(at);
        // Must be empty before the lines are fed through: while it holds a name, command would
        // take each of them as a value.
        recallName_.clear();
        recallBody_.clear();
        values_.clear();
        size_t used = 0;
        std::string line;
        filling_ = true;
        for (size_t pos = 0; pos < label.size(); pos += used) {
            // Text after the last line end is not fed through, as it makes no complete line.
            if (!lineAt(label.data() + pos, label.size() - pos, &line, &used)) break;
            std::string raw = label.substr(pos, used);
            // The mode is looked at anew for each line, since the header inside the format
            // switches to Label and its "PRINT" switches back.
            if (mode_ == Mode::Label)
                labelLine(line, raw, state, out);
            else
                command(line, raw, state, out);
        }
        filling_ = false;
    }

    // ---- Utility commands ----------------------------------------------------------------

    void utility(const std::string& text, State& state, Output& out) {
        std::vector<std::string> w = words(text);
        if (w.empty()) return;
        const std::string& c = w[0];
        long v = 0;
        if (c == "DIR") return directory(state, out);
        // The quoted texts are taken from the whole line and not from the words, so names and
        // values may contain spaces.
        if (c == "getvar") return getvar(quoted(text), state, out);
        if (c == "setvar") return setvar(quoted(text), state, out);
        if (c == "do") {
            std::vector<std::string> q = quoted(text);
            if (!q.empty() && q[0] == "device.reset") {
                mode_ = Mode::Commands;
                label_.clear();
                recallName_.clear();
                return changed(out, "rebooted");
            }
        } else if (c == "PRN-CONFIG-LIST") {
            return changed(out, "configuration page printed");
        } else if (c == "MEDIA-CALIBRATE") {
            return changed(out, "media calibrated");
        } else if (c == "DEL" && w.size() == 2) {
            deleteFiles(state, out, StoredFile::Kind::Image, true, w[1]);
            return;
        } else if ((c == "SET-DATE" || c == "SET-TIME") && w.size() == 2) {
            state.setSetting(c == "SET-DATE" ? "date" : "time", w[1]);
            return changed(out, (c == "SET-DATE" ? "date " : "time ") + w[1]);
        } else if (c == "SPEED" && w.size() == 2 && number(w[1], &v) && v >= 0) {
            // Speed n is n + 1 inches per second.
            RegisterFile::write(state, reg::kSpeed, 0, 15,
                                RegisterFile::millimetresPerSecond(static_cast<unsigned>(v + 1)));
            return changed(out, "speed " + std::to_string(v + 1) + " in/s");
        } else if (c == "TONE" && w.size() == 2 && number(w[1], &v)) {
            // number only checks the form here: the setting keeps the text as it was sent.
            state.setSetting("tone", w[1]);
            return changed(out, "tone " + w[1]);
        } else if (c == "MN" && w.size() >= 2 && (w[1] == "W" || w[1] == "N")) {
            RegisterFile::write(state, reg::kMedia, 0, 2, w[1] == "W" ? 2 : 0);
            return changed(out, w[1] == "W" ? "media gap" : "media continuous");
        } else if (c == "POST-TENSION" && w.size() == 2 && number(w[1], &v)) {
            RegisterFile::write(state, reg::kOffsets, 0, 7,
                                RegisterFile::signMagnitude(static_cast<int>(v)));
            return changed(out, "tear offset " + w[1]);
        } else if (c == "PRINT-MODE" && w.size() >= 2 && w[1].size() == 1) {
            const char* kModes = "RTPC";  // register values 0..3
            const char* m = std::strchr(kModes, w[1][0]);
            // strchr also finds the terminating zero, so a NUL byte sent as the mode would
            // otherwise pass as a fifth value.
            if (m != nullptr && w[1][0] != '\0') {
                RegisterFile::write(state, reg::kMedia, 4, 7, static_cast<unsigned>(m - kModes));
                return changed(out, "print mode " + w[1]);
            }
        } else if (c == "PRINT-ORIENT" && w.size() == 2 && (w[1] == "N" || w[1] == "I")) {
            RegisterFile::write(state, reg::kDirection, 0, 0, w[1] == "I" ? 1 : 0);
            return changed(out, w[1] == "I" ? "direction inverted" : "direction normal");
        }
        // Reached by known commands too, when their arguments are missing or not accepted.
        out.events.push_back("unknown utility command: " + text.substr(0, 40));
    }

    void directory(const State& state, Output& out) {
        std::string reply = "Directory\r\n";
        for (const StoredFile& f : state.files)
            reply += " " + f.name + " " + std::to_string(f.bytes.size()) + "\r\n";
        // The free space is reported as 0 when the files take more than the total, instead of as a
        // negative number.
        long used = state.memoryUsed();
        reply += " " + std::to_string(state.memoryTotal > used ? state.memoryTotal - used : 0) +
                 " Bytes Free\r\n";
        out.reply += reply;
    }

    void getvar(const std::vector<std::string>& q, const State& state, Output& out) {
        // Stays in place when no quoted name was given, and is the default for a setting that is
        // not known. The reply is in double quotes and has no line end.
        std::string value = "?";
        if (!q.empty()) {
            long used = state.memoryUsed();
            if (q[0] == "memory.flash_free")
                value = std::to_string(state.memoryTotal > used ? state.memoryTotal - used : 0);
            else if (q[0] == "memory.ram_free")
                value = std::to_string(kRamFree);
            else if (q[0] == "media.sense_mode")
                value = RegisterFile::read(state, reg::kSensor, 0, 2) != 0 ? "gap" : "bar";
            else
                value = state.setting(q[0], "?");
        }
        out.reply += "\"" + value + "\"";
    }

    void setvar(const std::vector<std::string>& q, State& state, Output& out) {
        if (q.size() != 2) {
            out.events.push_back("setvar without a name and a value");
            return;
        }
        // Kept in a register and not among the settings, in the field that getvar reads. A value
        // other than "gap" or "bar" is ignored without an event.
        if (q[0] == "media.sense_mode") {
            if (q[1] != "gap" && q[1] != "bar") return;
            RegisterFile::write(state, reg::kSensor, 0, 2, q[1] == "gap" ? 1 : 0);
        } else {
            state.setSetting(q[0], q[1]);
        }
        changed(out, q[0] + " " + q[1]);
    }

    static void changed(Output& out, const std::string& what) { out.events.push_back(what); }

    // Counts the text that builds up in the members between steps. A new member that collects
    // received data has to be added here.
    std::size_t heldByCommands() const override {
        return label_.size() + formName_.size() + body_.size() + recallName_.size() +
               recallBody_.size() + bytesOf(values_);
    }

    Mode mode_ = Mode::Commands;
    bool utilityNext_ = false;
    std::string label_;
    // Set by startLabel and used at "PRINT", as the quantity stands in the first line of a label
    // and is needed at its last.
    long quantity_ = 1;
    std::string formName_, body_;
    // A recall is waiting for values as long as the name is not empty; the body is the copy with
    // its placeholders still in it.
    std::string recallName_, recallBody_;
    size_t placeholders_ = 0;
    bool filling_ = false;
    std::vector<std::string> values_;
};

}  // namespace

// The class is in an unnamed namespace, so other source files can create the simulator only
// through this function.
std::unique_ptr<LanguageSim> makeVexcSim() {
    return std::unique_ptr<LanguageSim>(new VexcSim());
}

}  // namespace lpsdk_sim
