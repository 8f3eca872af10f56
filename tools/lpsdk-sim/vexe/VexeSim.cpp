// A VEXE printer: one command per line (CR LF), a label built in the image
// buffer by the element commands, cleared by "N" and printed by "P". Three
// commands carry binary data of a length their header gives ("GW" raster
// rows, "GM" a stored graphic) or have no line end at all ("~PH", feed).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "CommandStream.h"
#include "RegisterFile.h"
#include "StoredFiles.h"

namespace lpsdk_sim {

namespace {

// Darkness of density steps 1..15.
const unsigned kDensitySteps[] = {1, 2, 3, 4, 5, 6, 8, 12, 14, 15, 16, 18, 20, 26, 30};

// compare() clamps the length to what s holds, so a text shorter than the prefix gives false and
// needs no length check.
bool startsWith(const std::string& s, const char* prefix) {
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// A non-negative decimal of at most nine digits filling the whole text.
bool number(const std::string& text, long* value) {
    // Nine digits end at 999999999, which fits even a 32-bit long, so strtol below cannot
    // overflow. Signs, blanks and an empty text are refused, and *value is written only on
    // success.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    *value = std::strtol(text.c_str(), nullptr, 10);
    return true;
}

// Keeps empty parts: "a,,b" gives three, a trailing separator adds an empty last one, and an empty
// text gives one empty part. The result therefore has at least one entry, and callers may read
// f[0] unchecked.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? at : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// The name in double quotes after a command of `skip` letters (a space
// before the quote is allowed), or false.
bool quotedName(const std::string& line, size_t skip, std::string* name) {
    size_t at = skip;
    if (at < line.size() && line[at] == ' ') ++at;
    if (at >= line.size() || line[at] != '"') return false;
    size_t end = line.find('"', at + 1);
    // Refuses an empty name as well as an unclosed quote. recall_ depends on this, because an
    // empty recall_ means that no recall is under way. Text after the closing quote is ignored
    // here; storedGraphic() reads its length from there.
    if (end == std::string::npos || end == at + 1) return false;
    *name = line.substr(at + 1, end - at - 1);
    return true;
}

std::string kindText(StoredFile::Kind kind) {
    switch (kind) {
        case StoredFile::Kind::Image:
            return "PCX";
        case StoredFile::Kind::Font:
            return "FONT";
        default:
            return "FORM";
    }
}

// step() cuts one command off the input. Raster rows and stored graphics are handled there because
// they carry counted bytes; other complete lines go to command(), which tries the open form, the
// open recall, queries, label commands, stored files and settings in that order. Elements gather
// in page_ and lasting settings in setup_, and print() joins the two into one job. The members
// hold what this connection of commands has under way, while registers, settings and files go into
// the State passed in.
class VexeSim final : public CommandStream {
  public:
    const char* name() const override { return "vexe"; }
    int language() const override { return 3; }  // the SDK's LANGUAGE_VEXE

  private:
    // One command from the start of p: the bytes it took, or 0 when it is not
    // complete yet.
    size_t step(const char* p, size_t n, State& state, Output& out) override {
        // Feed: three bytes with no line end.
        if (p[0] == '~' &&
            (n < 3 ? std::memcmp(p, "~PH", n) == 0 : std::memcmp(p, "~PH", 3) == 0)) {
            // "~" or "~P" alone may still grow into the feed command, so it waits. Any other start
            // falls through to the commands that end with a line.
            if (n < 3) return 0;
            out.events.push_back("label fed");
            return 3;
        }
        // The two binary commands must be tried before the search for a line end, since their data
        // may contain an LF byte. When the helper returns true, its count is the answer, and 0
        // means wait for more; false leaves the bytes to be read as an ordinary line.
        if (n >= 2 && p[0] == 'G' && p[1] == 'W') {
            size_t used = 0;
            if (raster(p, n, &used, out)) return used;
        }
        if (n >= 3 && p[0] == 'G' && p[1] == 'M' && p[2] == '"') {
            size_t used = 0;
            if (storedGraphic(p, n, &used, state, out)) return used;
        }
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', n));
        if (lf == nullptr) return 0;
        size_t length = static_cast<size_t>(lf - p) + 1;
        // raw keeps the line end and is what goes into page_, setup_ and formBody_, so those can
        // be joined without adding separators. line, without CR LF, is for comparing and parsing.
        std::string raw(p, length);
        std::string line(p, length - 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        command(line, raw, state, out);
        return length;
    }

    // "GWx,y,bytes per row,rows," then the rows, then CR LF: one element.
    // False when the header is not of this form (then it is an ordinary line).
    bool raster(const char* p, size_t n, size_t* used, Output& out) {
        size_t commas = 0, i = 2;
        // Stops just behind the fourth comma, so i becomes the offset of the first data byte. Only
        // digits and commas may come before it; any other byte makes this an ordinary line.
        for (; i < n && i < 64 && commas < 4; ++i) {
            if (p[i] == ',')
                ++commas;
            else if (p[i] < '0' || p[i] > '9')
                return false;
        }
        if (commas < 4) {
            // Without this limit a run of digits with no fourth comma would be waited on for ever.
            if (i >= 64) return false;
            *used = 0;  // the header is not complete yet
            return true;
        }
        // Takes the text between "GW" and the last comma. For "GW10,20,3,2," i is 12, and the 9
        // characters from offset 2 are "10,20,3,2".
        std::vector<std::string> f = split(std::string(p + 2, i - 3), ',');
        long bytesPerRow = 0, rows = 0;
        if (f.size() != 4 || !number(f[2], &bytesPerRow) || !number(f[3], &rows)) return false;
        // The cast widens the product before it is formed: two nine-digit factors stay below
        // 10^18, which fits 64 bits but not a 32-bit long.
        unsigned long long total = static_cast<unsigned long long>(bytesPerRow) * rows;
        if (total > kMaxData) {
            out.events.push_back("raster image too large: " + std::to_string(total) + " bytes");
            *used = i;
            return true;
        }
        // In "GW10,20,3,2," the data starts at 12 and is 3 x 2 = 6 bytes long, so end is 18 and a
        // CR LF after it brings *used to 20.
        size_t end = i + static_cast<size_t>(total);
        if (!complete(p, n, end, used)) return true;
        // Header, rows and line end go in unchanged, so the printed stream repeats the command
        // byte for byte.
        page_.append(p, *used);
        return true;
    }

    // "GM"name"length" CR LF, then length bytes: a graphic stored under name.
    bool storedGraphic(const char* p, size_t n, size_t* used, State& state, Output& out) {
        // The header line must end within the first 300 bytes. A shorter input without LF waits; a
        // longer one is handed back as an ordinary line.
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', n < 300 ? n : 300));
        if (lf == nullptr) {
            if (n >= 300) return false;
            *used = 0;
            return true;
        }
        std::string line(p, static_cast<size_t>(lf - p));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string name;
        long length = 0;
        // The length is what follows the last quote, and it must be a plain number to the end of
        // the line. GM"LOGO" without one is not accepted as a stored graphic.
        if (!quotedName(line, 2, &name) || !number(line.substr(line.rfind('"') + 1), &length))
            return false;
        size_t header = static_cast<size_t>(lf - p) + 1;
        if (static_cast<unsigned long long>(length) > kMaxData) {
            out.events.push_back("graphic too large: " + std::to_string(length) + " bytes");
            *used = header;
            return true;
        }
        // Nothing is consumed until the whole graphic is there, so the header is parsed again on
        // the next call. GM"LOGO"5 with CR LF is an 11-byte header, and the command is complete at
        // 16 bytes.
        if (n < header + static_cast<size_t>(length)) {
            *used = 0;
            waitForData();
            return true;
        }
        storeFile(state, out, StoredFile::Kind::Image, name,
                  std::string(p + header, static_cast<size_t>(length)));
        *used = header + static_cast<size_t>(length);
        return true;
    }

    // Binary data ends at `end`; the CR LF after it belongs to the command.
    bool complete(const char* p, size_t n, size_t end, size_t* used) {
        *used = 0;
        // Having the last data byte is not enough: the next byte decides whether a line end
        // belongs to the command, and a CR must also wait for the byte behind it. This also keeps
        // the read of p[end + 1] below within the input.
        if (n <= end || (n == end + 1 && p[end] == '\r')) {
            waitForData();
            return false;
        }
        if (p[end] == '\r' && p[end + 1] == '\n')
            *used = end + 2;
        else if (p[end] == '\n')
            *used = end + 1;
        else
            *used = end;
        return true;
    }

    void command(const std::string& line, const std::string& raw, State& state, Output& out) {
        // Must come first: while a form is being defined, its lines are text to store, even when
        // they look like queries or print commands. Only a line that is exactly "FE" ends it.
        if (defining_) {
            if (line == "FE") {
                defining_ = false;
                storeFile(state, out, StoredFile::Kind::Format, formName_, formBody_);
            } else if (formBody_.size() + raw.size() > kMaxData) {
                // Leaves definition mode and frees the body before asking for the client to be
                // dropped, so later lines are not added to a form that was given up.
                defining_ = false;
                formBody_.clear();
                out.events.push_back("format dropped: longer than " + std::to_string(kMaxData));
                out.dropClient = true;
            } else {
                formBody_ += raw;
            }
            return;
        }
        // Comes before the test for an empty line because an empty line can be a variable's value.
        // When takeValue() returns false, it has finished the recall and the line is handled
        // normally below.
        if (!recall_.empty() && takeValue(line, state, out)) return;
        if (line.empty()) return;

        // Queries.
        if (line == "^ee") return status(state, out);
        if (line == "UF") return listing(StoredFile::Kind::Format, state, out);
        if (line == "UG") return listing(StoredFile::Kind::Image, state, out);
        if (line == "UE") return listing(StoredFile::Kind::Font, state, out);
        if (line == "UM") return memory(state, out);
        // "~name~" asks for a value by name; the tildes are cut off before the lookup. The size
        // test keeps "~~" from becoming an empty name.
        if (line.size() > 2 && line.front() == '~' && line.back() == '~') {
            if (!RegisterFile::answer(line.substr(1, line.size() - 2), state, out.reply))
                unknown(line, out);
            return;
        }

        // The label.
        if (line == "N") {
            page_.clear();
            return;
        }
        // print() returns false for a malformed count, and the line then runs on through the tests
        // below.
        if (line[0] == 'P' && print(line, raw, state, out)) return;
        if (element(line)) {
            page_ += raw;
            return;
        }

        // Stored files and formats.
        std::string name;
        // From here until "FE", command() only collects lines. The form reaches the stored files
        // at "FE", not now.
        if (startsWith(line, "FS") && quotedName(line, 2, &name)) {
            defining_ = true;
            formName_ = name;
            formBody_.clear();
            return;
        }
        if (startsWith(line, "FR") && quotedName(line, 2, &name)) return recall(name, state, out);
        if (startsWith(line, "FK") && quotedName(line, 2, &name))
            return remove(StoredFile::Kind::Format, name, state, out);
        if (startsWith(line, "EK") && quotedName(line, 2, &name))
            return remove(StoredFile::Kind::Font, name, state, out);
        if (startsWith(line, "GK") && quotedName(line, 2, &name))
            return remove(StoredFile::Kind::Image, name, state, out);

        if (!setting(line, raw, state, out)) unknown(line, out);
    }

    // ---- Queries -------------------------------------------------------------------------

    void status(const State& state, Output& out) {
        // One code is reported even when several conditions hold, so the order of the tests is the
        // priority: an open head hides missing paper, which hides a pause.
        const char* code = "00";
        if (state.headOpen)
            code = "11";
        else if (state.paperOut || state.ribbonOut)
            code = "07";
        else if (state.paused)
            code = "12";
        else if (state.headTooHot)
            code = "20";  // no code of its own: another error
        else if (state.bufferFull)
            code = "50";
        out.reply += std::string(code) + "\r\n";
    }

    // The count is sent ahead of the entries, so the lines are gathered first and appended after
    // it.
    void listing(StoredFile::Kind kind, const State& state, Output& out) {
        std::string lines;
        int count = 0;
        for (const StoredFile& f : state.files) {
            if (f.kind != kind) continue;
            ++count;
            lines += f.name + "," + kindText(kind) + "," + std::to_string(f.bytes.size()) + "\r\n";
        }
        out.reply += std::to_string(count) + "\r\n" + lines;
    }

    void memory(const State& state, Output& out) {
        long used = state.memoryUsed();
        // Free space is held at 0 when the files take more than the total. With a total of 1048576
        // bytes and 1536 used, the reply is "UM1024,1.5,1022,KB": the whole-number fields round
        // down, from 1022.5 here.
        long freeBytes = state.memoryTotal > used ? state.memoryTotal - used : 0;
        char text[96];
        std::snprintf(text, sizeof text, "UM%ld,%.1f,%ld,KB\r\n", state.memoryTotal / 1024,
                      static_cast<double>(used) / 1024.0, freeBytes / 1024);
        out.reply += text;
    }

    // ---- Label -----------------------------------------------------------------------------

    static bool element(const std::string& line) {
        // A name counts only with a digit right behind it, so "LO10,10,50,2" is an element and a
        // bare "LO" is not. fillForm() applies the same test to the lines of a form.
        static const char* const kElements[] = {"A", "B", "b", "GG", "LO", "LS", "LE", "LW", "X"};
        for (const char* e : kElements) {
            size_t k = std::strlen(e);
            if (line.compare(0, k, e) == 0 && line.size() > k && line[k] >= '0' && line[k] <= '9')
                return true;
        }
        return false;
    }

    // "P<labels>[,<copies>]": prints the image buffer. The stream of the job is
    // the label setup, the buffer and the print command.
    bool print(const std::string& line, const std::string& raw, State& state, Output& out) {
        // "P" alone gives one empty field, which number() refuses, and more than two fields are
        // refused too. Nothing has been changed at that point, so returning false is harmless to
        // the label.
        std::vector<std::string> f = split(line.substr(1), ',');
        long labels = 0, copies = 1;
        if (f.size() > 2 || !number(f[0], &labels) || (f.size() == 2 && !number(f[1], &copies)))
            return false;
        // Counts of 0 are raised to 1. "P3,2" adds 3 x 2 = 6 to the printed total, yet puts a
        // single stream into out.labels.
        if (labels < 1) labels = 1;
        if (copies < 1) copies = 1;
        std::string stream;
        // The settings go first and the "N" after them, so the stream starts from a cleared buffer
        // and carries the label's setup with it. raw, the print command, closes it.
        for (const auto& s : setup_) stream += s.second;
        stream += "N\r\n" + page_ + raw;
        out.labels.push_back(std::move(stream));
        out.printed.push_back(labels * copies);
        // The next job starts with an empty buffer, while setup_ stays and is put in front of that
        // job as well.
        page_.clear();
        state.jobs += 1;
        state.labelsPrinted += labels * copies;
        out.events.push_back("printed " + std::to_string(labels) + " label(s), " +
                             std::to_string(copies) + " copies");
        return true;
    }

    // A setting that the next labels keep: its latest line goes in front of
    // every job's stream.
    void keep(const std::string& key, const std::string& raw) {
        for (auto& s : setup_)
            if (s.first == key) {
                // Replaces the line in place, so the order is that of first use: q400, R0,0, q600
                // leaves q600 followed by R0,0. Each key therefore has one entry, and setup_ does
                // not grow with repeated settings.
                s.second = raw;
                return;
            }
        setup_.emplace_back(key, raw);
    }

    // ---- Stored formats ----------------------------------------------------------------

    // "FR"name"" then "?" and one line per variable of the form: the form's
    // elements go into the image buffer with the values in place.
    void recall(const std::string& name, const State& state, Output& out) {
        const StoredFile* form = findFile(state, StoredFile::Kind::Format, name);
        if (form == nullptr) {
            out.events.push_back("no stored format " + name);
            return;
        }
        recall_ = name;
        // A copy, so deleting or replacing the stored form before its values arrive does not
        // disturb this recall.
        recallBody_ = form->bytes;
        recallAsked_ = false;
        values_.clear();
        variables_ = 0;
        // Counts the lines that declare a variable, "V" and a digit; takeValue() collects that
        // many values before it fills the form.
        for (const std::string& l : split(recallBody_, '\n'))
            if (l.size() >= 2 && l[0] == 'V' && l[1] >= '0' && l[1] <= '9') ++variables_;
    }

    // True when the line was one of the recall's: its question or a value.
    bool takeValue(const std::string& line, State&, Output&) {
        if (!recallAsked_) {
            if (line != "?") {
                // No "?" means that no values will come. The form is placed with its variables
                // unfilled, and the false return lets command() carry out this line, which may
                // itself be another "FR" or the print command.
                fillForm();
                return false;
            }
            recallAsked_ = true;
            // A form without variables has no value line to wait for. Without this call the next
            // command would be swallowed as a value.
            if (variables_ == 0) fillForm();
            return true;
        }
        // Taken as it stands, whatever it looks like: the first line after "?" is value 0, the
        // next is value 1.
        values_.push_back(line);
        if (values_.size() >= variables_) fillForm();
        return true;
    }

    // Each element field "Vnn" becomes the quoted value of variable nn.
    void fillForm() {
        for (std::string l : split(recallBody_, '\n')) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            // The declarations have served their purpose in recall() and do not belong on the
            // label.
            if (l.empty() || (l[0] == 'V' && l.size() > 1 && l[1] >= '0' && l[1] <= '9')) continue;
            size_t comma = l.rfind(',');
            // Looks only at the last field, and only when it is "V" and two more characters. With
            // "Bolt" as value 1, "A50,20,0,3,1,1,N,V01" becomes "A50,20,0,3,1,1,N,"Bolt"". An
            // index with no value behind it leaves the field unchanged.
            if (comma != std::string::npos && l.size() - comma == 4 && l[comma + 1] == 'V') {
                long index = 0;
                if (number(l.substr(comma + 2), &index) &&
                    static_cast<size_t>(index) < values_.size())
                    l = l.substr(0, comma + 1) + "\"" + values_[static_cast<size_t>(index)] + "\"";
            }
            // Only elements reach the image buffer; other lines of the form are passed over. The
            // CR LF removed above is put back because page_ holds complete lines.
            if (element(l)) page_ += l + "\r\n";
        }
        // An empty recall_ ends the recall, so command() stops offering lines to takeValue().
        recall_.clear();
        recallBody_.clear();
        values_.clear();
    }

    void remove(StoredFile::Kind kind, const std::string& name, State& state, Output& out) {
        deleteFiles(state, out, kind, false, name);
    }

    // ---- Settings ------------------------------------------------------------------------

    bool setting(const std::string& line, const std::string& raw, State& state, Output& out) {
        long v = 0;
        // Safe for a one-letter line, where it gives an empty text; command() has already returned
        // on empty lines. A false return from here makes command() report the line as unknown.
        std::string rest = line.substr(1);
        switch (line[0]) {
            case 'q':
                if (!number(rest, &v)) return false;
                state.setSetting("label width", rest);
                // keep() puts the line in front of later jobs. Settings that do not call it, such
                // as speed and density, change the printer's state but are not repeated in the job
                // stream.
                keep("q", raw);
                return changed(out, "label width " + rest);
            case 'Q': {
                std::vector<std::string> f = split(rest, ',');
                if (f.size() < 2 || f[1].empty()) return false;
                // The second field selects the media: "Q240,0" is continuous, "Q240,B24" has marks
                // and "Q240,24" has gaps.
                unsigned media = f[1] == "0" ? 0 : f[1][0] == 'B' ? 1 : 2;
                RegisterFile::write(state, reg::kMedia, 0, 2, media);
                keep("Q", raw);
                return changed(out, std::string("media ") + (media == 0   ? "continuous"
                                                             : media == 1 ? "mark"
                                                                          : "gap"));
            }
            case 'S':
                if (!number(rest, &v)) return false;
                RegisterFile::write(state, reg::kSpeed, 0, 15,
                                    RegisterFile::millimetresPerSecond(static_cast<unsigned>(v)));
                return changed(out, "speed " + rest + " in/s");
            case 'D':
                if (!number(rest, &v) || v > 15) return false;
                // Step 0 has no table entry and is written as 0; the others are looked up one
                // place lower, so D8 takes entry 7, which is 12. The limit of 15 above keeps the
                // index inside the table.
                RegisterFile::write(state, reg::kDensity, 0, 7, v == 0 ? 0 : kDensitySteps[v - 1]);
                return changed(out, "density step " + rest);
            case 'R':
                if (split(rest, ',').size() != 2) return false;
                state.setSetting("reference", rest);
                keep("R", raw);
                return changed(out, "reference " + rest);
            case 'O':
                return options(rest, state, out);
            default:
                break;
        }
        if (line == "JF" || line == "JB") {
            // Uses bits 4 to 7 of the register whose bits 0 to 2 "Q" sets for the media. The "P"
            // and "C" options write this same field, so the latest of these commands decides.
            RegisterFile::write(state, reg::kMedia, 4, 7, line == "JF" ? 1 : 0);
            return changed(out, line == "JF" ? "tear off" : "rewind");
        }
        if (line == "ZT" || line == "ZB") {
            RegisterFile::write(state, reg::kDirection, 0, 0, line == "ZB" ? 1 : 0);
            // "ZT" and "ZB" share one key, so the later one replaces the earlier instead of both
            // standing in front of a job.
            keep("Z", raw);
            return changed(out, line == "ZB" ? "direction inverted" : "direction normal");
        }
        if (startsWith(line, "TS")) {
            state.setSetting("clock", line.substr(2));
            return changed(out, "clock " + line.substr(2));
        }
        if (startsWith(line, "I8,")) {
            state.setSetting("code page", line.substr(3));
            keep("I", raw);
            return changed(out, "code page " + line.substr(3));
        }
        if (line == "^default") {
            RegisterFile::restoreDefaults(state);
            // The kept lines must go together with the registers, or the next job would still
            // begin with the old settings.
            setup_.clear();
            return changed(out, "factory settings restored");
        }
        if (line == "C") return changed(out, "label cut");
        if (line == "xa") return changed(out, "media calibrated");
        if (line == "U") return changed(out, "configuration page printed");
        if (line == "^@") {
            page_.clear();
            recall_.clear();
            return changed(out, "rebooted");
        }
        return false;
    }

    // "O" alone: thermal transfer; "O" with options: D direct thermal, P peel
    // off, C cutter.
    bool options(const std::string& rest, State& state, Output& out) {
        if (rest.empty()) {
            RegisterFile::write(state, reg::kMethod, 0, 0, 1);
            return changed(out, "thermal transfer");
        }
        // Options take effect from left to right, so where "P" and "C" are both given, the last
        // one stands.
        for (const std::string& o : split(rest, ',')) {
            if (o == "D") {
                RegisterFile::write(state, reg::kMethod, 0, 0, 0);
                changed(out, "direct thermal");
            } else if (o == "P" || o == "C") {
                RegisterFile::write(state, reg::kMedia, 4, 7, o == "P" ? 2 : 3);
                changed(out, o == "P" ? "peel off" : "cutter");
            } else {
                return false;
            }
        }
        return true;
    }

    // Always returns true, so a setting can log its effect and report success in one return
    // statement.
    static bool changed(Output& out, const std::string& what) {
        out.events.push_back(what);
        return true;
    }

    static void unknown(const std::string& line, Output& out) {
        out.events.push_back("unknown command: " + line.substr(0, 40));
    }

    // Adds up the text kept between commands: the label, the kept settings, the form being defined
    // and the recall with its values. A new member that stores client data must be added here, or
    // its bytes go uncounted.
    std::size_t heldByCommands() const override {
        std::size_t setup = 0;
        for (const auto& s : setup_) setup += s.first.size() + s.second.size();
        return page_.size() + setup + formName_.size() + formBody_.size() + recall_.size() +
               recallBody_.size() + bytesOf(values_);
    }

    std::string page_;                                        // the image buffer
    // A vector rather than a map, because the lines are sent in the order in which their keys
    // first appeared.
    std::vector<std::pair<std::string, std::string>> setup_;  // label settings, by command
    // True from "FS" until "FE" or until the form grows too long.
    bool defining_ = false;
    std::string formName_, formBody_;
    // recall_ is both the form's name and the sign that a recall is under way. The recall members
    // below mean something only while it is not empty.
    std::string recall_, recallBody_;
    bool recallAsked_ = false;
    // The number of values to wait for, set by recall() and compared with values_.size() after
    // each value.
    size_t variables_ = 0;
    std::vector<std::string> values_;
};

}  // namespace

// VexeSim is local to this source, so other code obtains one here and uses it through LanguageSim.
// Each call gives a separate simulator with its own image buffer and kept settings, owned by the
// caller.
std::unique_ptr<LanguageSim> makeVexeSim() {
    return std::unique_ptr<LanguageSim>(new VexeSim());
}

}  // namespace lpsdk_sim
