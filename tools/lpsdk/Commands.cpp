/*
 * Carries out the commands of a label printer tool: discovery, status, information, printing a
 * file or a test label, preview, stored names and a diagnosis. Each run function takes the parsed
 * options, reports its outcome as text or JSON and returns the exit code. The commands that reach
 * a printer open a Session, whose query and send put a watchdog around library calls and remember
 * whether the printer fell silent. What comes back is kept as a status record or as Answers, which
 * hold text, JSON and result code side by side, so that one failed question need not hide the
 * others. An image is normally composed into a temporary trace file first and its bytes are then
 * sent like those of a command file.
 */
#include "Commands.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "LabelPrinterSDK.h"
#include "Support.h"
#include "ToolLanguages.h"

namespace lpsdk_tool {

namespace {

// The library's default time-outs (read, write), which --timeout replaces.
constexpr long kReadTimeoutMs = 2000;
constexpr long kWriteTimeoutMs = 3000;
// ConnectPrinter's own bound on a network connect.
constexpr long kConnectMs = 5000;
// Slack the watchdog grants beyond the library's bounds.
constexpr long kSlackMs = 1500;
// Command files are written in pieces of this size; above kProgressBytes
// the transfer's progress goes to standard error.
constexpr size_t kChunk = 64 * 1024;
constexpr size_t kProgressBytes = 256 * 1024;
// The outcome of a question not asked because an earlier one went unanswered.
constexpr int kSkipped = -1;
// The settings record is read with one question per setting.
constexpr int kSettingsExchanges = 12;

// The library's last error, its dump of a long reply shortened so that the
// message stays a line a person reads.
std::string lastError() {
    constexpr size_t kMost = 240;
    // A null or empty message becomes a fixed phrase, so the caller has something to show. A text
    // of 300 bytes comes out as its first 240 and three dots, 243 in all.
    const char* text = lpsdk_LastError();
    std::string line = text && *text ? text : "no message from the library";
    if (line.size() > kMost) line = line.substr(0, kMost) + "...";
    return line;
}

// "what: <library code text> (<last error>)".
std::string failure(const std::string& what, int code) {
    // Composing the message also hands the code to noteResult, so this is to be called for an
    // outcome that really counts as a failure. notAnswered keeps to that: it goes around this
    // function for unsupported and skipped questions.
    noteResult(code);
    std::string text = what + ": " + lpsdk_ResultText(code);
    const char* last = lpsdk_LastError();
    // Tests the library's text itself before calling lastError, which would otherwise put its "no
    // message" phrase between the brackets. The next line also leaves the brackets out when the
    // detail only repeats the code's text.
    std::string detail = last && *last ? lastError() : "";
    if (!detail.empty() && detail != lpsdk_ResultText(code)) text += " (" + detail + ")";
    return text;
}

// An open connection to a printer, closed when it goes.
class Session {
  public:
    // Keeps a reference to the options, not a copy, so they must live at least as long as the
    // session.
    explicit Session(const Options& o) : o_(o) {}
    // Leaving a command by any return closes the connection here, so the commands need no closing
    // code of their own. A null handle means that open was not called or did not connect. With the
    // default time-outs closing may take 3000 + 1500 = 4500 ms before the watchdog steps in.
    ~Session() {
        if (handle_ != nullptr) {
            dog_.arm(writeMs() + kSlackMs, "closing the connection to " + address_.shown);
            DisconnectPrinter(handle_);
            dog_.disarm();
        }
    }

    // Connects to the printer of the command's first argument; on failure the
    // message is out and the exit code in *exit.
    bool open(int* exit) {
        // Starts from the port type the options name and is passed by address, so parseAddress can
        // replace it with the one the address implies.
        int portType = o_.portType;
        std::string why;
        if (!parseAddress(o_.args[0], &portType, &address_, &why)) {
            error(why);
            *exit = kExitUsage;
            return false;
        }
        // Stored before the connection is tried, because runDoctor chooses its advice by port type
        // after a failed connect. When the address cannot be parsed it stays 0.
        portType_ = portType;
        // Allows twice the connect bound plus the slack: 2 * 5000 + 1500 = 11500 ms.
        dog_.arm(2 * kConnectMs + kSlackMs, "connecting to " + address_.shown);
        double start = nowMs();
        int rc = ConnectPrinter(portType, address_.portInfo.c_str(), o_.language, &handle_);
        // Taken for a failed connect too: runDoctor tells a time-out from a quick refusal by this
        // figure.
        connectMs_ = nowMs() - start;
        dog_.disarm();
        if (rc != LPSDK_OK) {
            // Whatever the failed call left in the handle is dropped, so that the destructor does
            // not disconnect something that was never connected.
            handle_ = nullptr;
            noteResult(rc);
            // The library's own line names the reason (refused, timed out, no
            // such device); its code text ("Invalid handle") would mislead.
            std::string text = "cannot connect to " + address_.shown + ": " + lastError();
            if (portType == LPSDK_PORT_USB || portType == LPSDK_PORT_BLUETOOTH)
                text += "; USB and Bluetooth printers are reached through the SDK's Java layer";
            error(text);
            *exit = rc == LPSDK_ERR_INVALID_PARAMETER ? kExitUsage
                    : rc == LPSDK_ERR_NOT_SUPPORTED   ? kExitNotSupported
                                                      : kExitConnect;
            return false;
        }
        // Without --timeout the library's own defaults stay in force. The constants behind readMs
        // and writeMs must therefore agree with them, or the watchdog's budgets would not fit.
        if (o_.timeoutMs > 0) {
            TimeoutParams t{};
            // The present values are read first, so that whatever else the record holds goes back
            // as it was when the two time-outs are replaced.
            GetPortTimeout(handle_, &t);
            t.read_timeout = static_cast<uint32_t>(o_.timeoutMs);
            t.write_timeout = static_cast<uint32_t>(o_.timeoutMs);
            rc = SetPortTimeout(handle_, &t);
            if (rc != LPSDK_OK) {
                error(failure("cannot set the time-out", rc));
                *exit = exitForResult(rc);
                // The connection is open at this point although the result is false; the
                // destructor closes it.
                return false;
            }
        }
        return true;
    }

    // Null until open has connected. The session keeps ownership, so a caller must not disconnect
    // the handle or use it after the session is gone.
    void* handle() const { return handle_; }
    const Address& address() const { return address_; }
    int portType() const { return portType_; }
    double connectMs() const { return connectMs_; }
    // This and writeMs serve the watchdog's budgets and the doctor's wording; the library itself
    // gets its time-outs in open.
    long readMs() const { return o_.timeoutMs > 0 ? o_.timeoutMs : kReadTimeoutMs; }
    long writeMs() const { return o_.timeoutMs > 0 ? o_.timeoutMs : kWriteTimeoutMs; }

    // Runs one exchange under the watchdog: at most the write time-out for the
    // request, the read time-out for the reply and one more read time-out for
    // clearing an earlier reply.
    // Calls that ask several questions (the settings record) have a budget
    // for each. Once the printer has left a question unanswered, later ones
    // are not asked: each would only wait out its own time-out.
    template <typename Call>
    int query(const std::string& what, Call call, int exchanges = 1) {
        // The call is not made, so its output variables keep what they held before. Callers must
        // look at the code before they use any of them.
        if (silent_) return kSkipped;
        // With the defaults one exchange gets 3000 + 2 * 2000 + 1500 = 8500 ms. The settings
        // record with its 12 exchanges gets 12 * 7000 + 1500 = 85500 ms; the slack is added once,
        // not per exchange.
        dog_.arm(exchanges * (writeMs() + 2 * readMs()) + kSlackMs, what + " of " + address_.shown);
        int rc = call(handle_);
        dog_.disarm();
        // Only a communication error marks the printer as silent, and nothing clears the mark
        // before the session ends. An unsupported question or malformed data leaves later
        // questions open.
        if (rc == LPSDK_ERR_COMMUNICATION) silent_ = true;
        return rc;
    }
    // The same for a write of one command or piece; extraMs for the work
    // the library does before it writes (decoding and converting an image).
    template <typename Call>
    int send(const std::string& what, Call call, long extraMs = 0) {
        // Unlike query this neither looks at silent_ nor sets it, so a write is still tried after
        // an unanswered question. For an image of 500000 bytes the budget is 3000 + 10500 + 1500 =
        // 15000 ms with the default write time-out.
        dog_.arm(writeMs() + extraMs + kSlackMs, what + " to " + address_.shown);
        int rc = call(handle_);
        dog_.disarm();
        return rc;
    }

  private:
    const Options& o_;
    Watchdog dog_;
    // Non-null only while there is a connection to close, which is what the destructor goes by.
    void* handle_ = nullptr;
    Address address_;
    int portType_ = 0;
    double connectMs_ = 0;
    bool silent_ = false;
};

// The status flags by the names the tool shows, with what each means.
struct Flag {
    const char* key;
    // A pointer to the member lets this one table drive the JSON, the text lines and the doctor's
    // advice, so a new flag needs just a new row.
    int32_t PrinterStatus::*field;
    const char* problem;  // short name in status lines
    const char* advice;   // what the doctor says
};
// The order of the rows is the order in which flags are listed and problems told. The ready flag
// has no row because being set is its good state; the functions that show the status handle it
// apart.
const Flag kFlags[] = {
    {"paper_out", &PrinterStatus::is_paper_out, "paper out",
     "The printer is out of labels: load labels and close the cover."},
    {"head_open", &PrinterStatus::is_head_opened, "head open", "The print head is open: close it."},
    {"ribbon_out", &PrinterStatus::is_ribbon_out, "ribbon out",
     "The ribbon is used up or missing: load a ribbon, or switch to direct thermal printing."},
    {"paused", &PrinterStatus::is_paused, "paused",
     "The printer is paused: press its pause button to let it print again."},
    {"head_too_hot", &PrinterStatus::is_head_too_hot, "head too hot",
     "The print head is too hot: let it cool down, or print slower or lighter."},
    {"buffer_full", &PrinterStatus::is_receive_buffer_full, "receive buffer full",
     "The printer's receive buffer is full: wait until it has printed what it holds."},
    {"cutter_error", &PrinterStatus::is_cutter_error, "cutter error",
     "The cutter reports a fault: look for a jam at the cutter."},
    {"busy", &PrinterStatus::is_printer_busy, "busy", "The printer is busy printing."},
    {"other_error", &PrinterStatus::has_other_error, "other error",
     "The printer reports an error its status does not name: look at its panel or lights."},
    {"paper_near_out", &PrinterStatus::is_paper_near_out, "paper nearly out",
     "The labels are nearly used up."},
    {"ribbon_near_out", &PrinterStatus::is_ribbon_near_out, "ribbon nearly out",
     "The ribbon is nearly used up."},
};

// The pointers lead into the constant table, so they stay valid after the status record is gone.
// An empty result does not mean ready: runDoctor treats a printer that is not ready and names no
// reason as a case of its own.
std::vector<const Flag*> raisedFlags(const PrinterStatus& s) {
    std::vector<const Flag*> raised;
    for (const Flag& f : kFlags)
        if (s.*f.field) raised.push_back(&f);
    return raised;
}

std::string statusJson(const PrinterStatus& s) {
    JsonObject flags;
    flags.boolean("ready", s.is_ready_to_print != 0);
    // Cleared flags are written as well as raised ones, so the object has the same keys whatever
    // the printer's state.
    for (const Flag& f : kFlags) flags.boolean(f.key, s.*f.field != 0);
    return flags.str();
}

int readStatus(Session& session, PrinterStatus* status) {
    std::memset(status, 0, sizeof *status);
    // Tells the library how large the caller's record is. It has to follow the memset, which would
    // otherwise clear it again.
    status->size = sizeof(PrinterStatus);
    // On an error the record cannot be relied on, so callers read the flags only after LPSDK_OK.
    return session.query("the status", [&](void* h) { return GetPrinterStatus(h, status); });
}

// The settings record as name/value pairs.
struct Setting {
    const char* key;
    int32_t PrintParams::*field;
};
// runInfo writes the settings in this order, both as text and as JSON. The table has 12 rows, the
// same number as kSettingsExchanges, which sets how long reading the record may take.
const Setting kSettings[] = {
    {"print_speed", &PrintParams::printSpeed},
    {"print_density", &PrintParams::printDensity},
    {"paper_mode", &PrintParams::paperMode},
    {"resolution", &PrintParams::resolution},
    {"sensor_mode", &PrintParams::sensorMode},
    {"label_length", &PrintParams::labelLength},
    {"tear_offset", &PrintParams::tearOffset},
    {"print_mode", &PrintParams::printMode},
    {"print_method", &PrintParams::printMethod},
    {"vertical_offset", &PrintParams::verticalOffset},
    {"horizontal_offset", &PrintParams::horizontalOffset},
    {"print_direction", &PrintParams::printDirection},
};

// A query's outcome as a line of text and a JSON value.
struct Answer {
    // Starts as success, so the functions that got a value fill in only the text and the JSON.
    int code = LPSDK_OK;
    std::string text;  // the value, or why there is none
    std::string json;  // the JSON value (null when there is none)
};

// Turns a failed query into something that can still be shown: a reason as text and null as JSON,
// so the key does not vanish from the output. The code is kept for answersExit, which decides
// whether it affects the exit code.
Answer notAnswered(int code) {
    Answer a;
    a.code = code;
    a.text = code == LPSDK_ERR_NOT_SUPPORTED ? "not supported by this language"
             : code == kSkipped ? "not asked: the printer did not answer an earlier question"
                                : failure("no answer", code);
    a.json = "null";
    return a;
}

// The id selects what is asked; the callers use 1 for the name, 2 for the firmware version and 3
// for the serial number. The library call is given no length, so the buffer must have the size the
// SDK defines for it.
Answer infoText(Session& session, int id, const char* what) {
    char buffer[LPSDK_PRINTER_INFO_MAX] = {0};
    int rc = session.query(what, [&](void* h) { return GetPrinterInfo(h, id, buffer); });
    if (rc != LPSDK_OK) return notAnswered(rc);
    Answer a;
    a.text = buffer;
    a.json = jsonString(buffer);
    return a;
}

// A stored-name list: a null buffer asks for the size first.
using ListCall = int (*)(void*, char*, int*, int*);
// Asks twice, first for the size and then for the names, each under a watchdog budget of its own.
// A failure of either question yields the same kind of Answer and leaves *out untouched.
Answer nameList(Session& session, ListCall call, const char* what, std::vector<std::string>* out) {
    int length = 0, count = 0;
    int rc = session.query(what, [&](void* h) { return call(h, nullptr, &length, &count); });
    std::vector<char> buffer;
    if (rc == LPSDK_OK) {
        // A size of 0 or less still gives a buffer of one zero byte, so what is split later is a
        // valid empty string. A reported length of 40 gives 41 bytes, the last one for the
        // terminator.
        buffer.assign(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
        // The capacity goes in and may come back changed, so it is a copy and not the vector's own
        // size.
        int capacity = static_cast<int>(buffer.size());
        rc =
            session.query(what, [&](void* h) { return call(h, buffer.data(), &capacity, &count); });
    }
    if (rc != LPSDK_OK) return notAnswered(rc);
    *out = splitNames(buffer.data());
    Answer a;
    for (const std::string& n : *out) a.text += (a.text.empty() ? "" : ", ") + n;
    // Having nothing stored is a proper answer: the code stays LPSDK_OK and the text says so,
    // where an empty value could be taken for a missing one.
    if (out->empty()) a.text = "none";
    a.json = jsonStrings(*out);
    return a;
}

// The library returns two bare numbers whose meaning depends on the printer language, so their
// names come from the language table. The same names label the text and serve as JSON keys.
Answer memory(Session& session, int language) {
    int first = 0, second = 0;
    int rc = session.query("the memory left",
                           [&](void* h) { return lpsdk_GetRemainingMemory(h, &first, &second); });
    if (rc != LPSDK_OK) return notAnswered(rc);
    const lpsdk_tools::ToolLanguage* names = lpsdk_tools::findToolLanguage(language);
    // A language without a row borrows the names of the table's first one, so the figures are
    // still shown.
    if (names == nullptr) names = &lpsdk_tools::kToolLanguages[0];
    Answer a;
    JsonObject figures;
    a.text = std::string(names->memoryFirst) + " " + std::to_string(first) + " bytes";
    figures.number(names->memoryFirst, first);
    // Some rows name only one figure; the second number is then left out rather than shown without
    // a name.
    if (names->memorySecond) {
        a.text += std::string(", ") + names->memorySecond + " " + std::to_string(second) + " bytes";
        figures.number(names->memorySecond, second);
    }
    a.json = figures.str();
    return a;
}

// The exit code of a set of answers (not-supported ones do not count): that
// of the first failure, which is also told in one line.
int answersExit(const std::vector<Answer>& answers, const Session& session) {
    for (const Answer& a : answers) {
        // A language that lacks a feature is no failure of the printer, so such an answer cannot
        // spoil the exit code.
        if (a.code == LPSDK_OK || a.code == LPSDK_ERR_NOT_SUPPORTED) continue;
        error(session.address().shown + " did not answer every question: " + a.text);
        // kSkipped is this tool's own code and not one of the library's, so it is given its exit
        // code here instead of going through exitForResult.
        return a.code == kSkipped ? kExitNoAnswer : exitForResult(a.code);
    }
    return kExitOk;
}

void printLine(const char* label, const std::string& value) {
    // Labels are padded to 16 characters, so the values start in one column as long as no label is
    // longer.
    say("%-16s %s", label, value.c_str());
}

// A folder of its own under the temporary folder, removed with what it holds.
class TempFolder {
  public:
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        // An unset and an empty TMPDIR are treated alike and lead to /tmp.
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/lpsdk-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        // mkdtemp writes the final name over the X characters, so it needs a writable buffer that
        // ends in a zero byte.
        name.push_back('\0');
        // On failure the path stays empty and nothing is thrown; whoever needs the folder has to
        // test path() before using it.
        if (mkdtemp(name.data()) != nullptr) path_ = name.data();
    }
    ~TempFolder() {
        if (path_.empty()) return;
        if (DIR* dir = opendir(path_.c_str())) {
            // Removes files directly inside the folder and skips names that begin with a dot,
            // which covers the entries "." and "..". It does not descend, and rmdir needs an empty
            // folder, so put only plain files without a leading dot in here.
            while (dirent* entry = readdir(dir))
                if (entry->d_name[0] != '.') unlink((path_ + "/" + entry->d_name).c_str());
            closedir(dir);
        }
        rmdir(path_.c_str());
    }
    // A copy would hold the same path, and the first of the two to go would remove the folder
    // under the other.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }  // empty: none could be made

  private:
    std::string path_;
};

// Writes bytes as they are, in pieces, with progress on standard error for a
// large transfer (every tenth) or a slow one (at least every 2 s). A serial
// line takes pieces of 1 KiB, which even 9600 baud passes within the write
// time-out.
int writeAll(Session& session, const std::string& bytes, const std::string& what) {
    constexpr double kQuietMs = 2000;
    // At 10 bits per byte on the line, 1024 bytes take 10240 / 9600, about 1.07 s, against a
    // default write time-out of 3 s. A full 64 KiB piece would take over a minute.
    const size_t chunk = session.portType() == LPSDK_PORT_COM ? 1024 : kChunk;
    size_t sent = 0;
    int lastTenth = 0;
    const bool large = bytes.size() >= kProgressBytes;
    double lastLine = nowMs();
    // Empty input skips the loop and counts as sent, which also keeps the divisions by the size
    // below from meeting a zero.
    while (sent < bytes.size()) {
        // Goes in as the number of bytes offered and comes back as the number taken. With 64 KiB
        // pieces, 150000 bytes are offered as 65536, 65536 and 18928 if each piece is taken whole.
        int piece = static_cast<int>(std::min(chunk, bytes.size() - sent));
        int rc =
            session.send(what, [&](void* h) { return WritePort(h, bytes.data() + sent, &piece); });
        if (rc != LPSDK_OK) {
            error(failure("sending " + what + " to " + session.address().shown + " stopped after " +
                              std::to_string(sent) + " of " + std::to_string(bytes.size()) +
                              " bytes",
                          rc));
            // The user's arguments were accepted before the transfer began, so a code that maps to
            // a usage error is reported as a plain failure instead.
            return exitForResult(rc) == kExitUsage ? kExitFailure : exitForResult(rc);
        }
        // A write that succeeds without taking a byte would repeat forever, so it ends the
        // transfer.
        if (piece <= 0) {
            error("sending " + what + " to " + session.address().shown +
                  ": the printer takes no more bytes");
            return kExitNoAnswer;
        }
        // Moves on by what was really taken, so the rest of a piece taken in part is offered again
        // next time round.
        sent += static_cast<size_t>(piece);
        // For 300000 bytes, a first piece of 65536 gives 655360 / 300000 = 2 in whole tenths. That
        // is above 0, so a line is due, and it shows 21%.
        int tenth = static_cast<int>(sent * 10 / bytes.size());
        if ((large && tenth > lastTenth) || nowMs() - lastLine >= kQuietMs) {
            lastTenth = tenth;
            lastLine = nowMs();
            progress("sent %zu of %zu bytes (%d%%)", sent, bytes.size(),
                     static_cast<int>(sent * 100 / bytes.size()));
        }
    }
    return kExitOk;
}

// Decoding and converting an image: generously, 10 s and 1 ms per kilobyte.
long convertMs(size_t imageBytes) {
    // An image of 2500000 bytes gets 10000 + 2500 = 12500 ms.
    return 10000 + static_cast<long>(imageBytes / 1000);
}

// An image label composed into a file trace of the printer's language: the
// very bytes the library writes for it, made before any goes to the printer,
// so that their transfer shows its progress as a command file's does.
// `replies`: what the trace answers the library's questions with (a language
// that asks the media asks it before it prints). LPSDK_OK with the bytes in *commands, or the
// code of the call that failed.
int composeImageLabel(const Options& o, const std::string& image, int width, int height,
                      const std::string& replies, std::string* commands) {
    // Lives until the function returns, so the trace and the replies are there while the library
    // uses them and are removed on each way out.
    TempFolder temp;
    if (temp.path().empty()) return LPSDK_ERR_OPEN_FILE;
    const std::string trace = temp.path() + "/label.prn";
    const std::string input = temp.path() + "/replies.bin";
    std::string portInfo = trace;
    if (!replies.empty()) {
        FILE* f = std::fopen(input.c_str(), "wb");
        if (f == nullptr) return LPSDK_ERR_OPEN_FILE;
        const bool written = std::fwrite(replies.data(), 1, replies.size(), f) == replies.size();
        // fclose stands first in the test so that the file is closed after a short write too. Its
        // result matters because buffered bytes may reach the disk only then.
        if (std::fclose(f) != 0 || !written) return LPSDK_ERR_FILE_OPERATION;
        // The file port takes both paths in one string, the trace first and the replies after a
        // bar.
        portInfo += "|" + input;
    }
    void* h = nullptr;
    int rc = ConnectPrinter(LPSDK_PORT_FILE, portInfo.c_str(), o.language, &h);
    if (rc != LPSDK_OK) return rc;
    Watchdog dog;
    // One budget covers the conversion and the closing of the trace. No printer takes part here,
    // so the session's time-outs have no say in it.
    dog.arm(convertMs(image.size()) + kSlackMs, "converting the image");
    rc = SetImageBinaryMethod(h, o.method, o.threshold);
    // Each step runs only if the one before it succeeded, so rc ends up as the code of the first
    // failure.
    if (rc == LPSDK_OK) rc = SetLabelSize(h, width, height);
    if (rc == LPSDK_OK) rc = PrintImageData(h, 0, 0, image.data(), static_cast<int>(image.size()));
    // The number of copies goes into the composed commands, so the caller sends them once however
    // many labels are wanted.
    if (rc == LPSDK_OK) rc = PrintLabel(h, 1, o.copies);
    // Closes the trace even after a failed step. Its own result counts only when the steps
    // succeeded, so it cannot cover up the earlier cause.
    const int closed = DisconnectPrinter(h);
    dog.disarm();
    if (rc == LPSDK_OK) rc = closed;
    std::string why;
    // Read only after the connection that writes the trace is closed, so that no commands are
    // still held back from the file.
    if (rc == LPSDK_OK && !readInput(trace, commands, &why)) rc = LPSDK_ERR_FILE_OPERATION;
    return rc;
}

}  // namespace

namespace {

// One transport's discovery: the addresses, or false with the reason.
bool discoverOn(int portType, long timeout, std::vector<std::string>* found, int* code) {
    Watchdog dog;
    dog.arm(timeout + kSlackMs * 2, std::string("discovery over ") + portTypeName(portType));
    std::vector<char> buffer(4096, '\0');
    int length = static_cast<int>(buffer.size());
    int count = 0;
    int rc = DiscoverPrinter(portType, buffer.data(), &length, &count, static_cast<int>(timeout));
    // The first try reports the size it needed in length. A need of 5000 bytes gives a buffer of
    // 5001, and length must then be set to the new capacity because the call reads it as well.
    // There is one retry and no more: printers are asked afresh, and a second shortage is returned
    // as a failure.
    if (rc == LPSDK_ERR_INSUFFICIENT_BUFFER && length > 0) {
        buffer.assign(static_cast<size_t>(length) + 1, '\0');
        length = static_cast<int>(buffer.size());
        count = 0;
        rc = DiscoverPrinter(portType, buffer.data(), &length, &count, static_cast<int>(timeout));
    }
    dog.disarm();
    *code = rc;
    if (rc != LPSDK_OK) return false;
    *found = splitNames(buffer.data());
    return true;
}

}  // namespace

// Tries each transport in turn. Finding no printer is a valid result that exits with success, and
// a missing USB or Bluetooth layer becomes a failure only when that transport was asked for by
// name.
int runDiscover(const Options& o) {
    long timeout = o.timeoutMs > 0 ? o.timeoutMs : 3000;
    // The network always; USB and Bluetooth where the platform has them
    // (the library reaches them through the SDK's Java layer).
    std::vector<int> types = {LPSDK_PORT_NET, LPSDK_PORT_USB, LPSDK_PORT_BLUETOOTH};
    if (o.portType == LPSDK_PORT_COM || o.portType == LPSDK_PORT_FILE) {
        error(
            "serial lines and trace files cannot be discovered: use --port-type net, usb or "
            "bluetooth");
        return kExitUsage;
    }
    // A port type of 0 means that none was chosen, which leaves the full list in place.
    if (o.portType != 0) types = {o.portType};
    JsonObject out;
    int exit = kExitOk;
    std::vector<std::string> unavailable;
    for (int type : types) {
        std::vector<std::string> found;
        int rc = LPSDK_OK;
        bool ok = discoverOn(type, timeout, &found, &rc);
        const char* name = portTypeName(type);
        if (!ok) {
            // Fetched at once, before a further library call can replace the message.
            std::string why = lastError();
            if (type == LPSDK_PORT_USB || type == LPSDK_PORT_BLUETOOTH) {
                unavailable.push_back(name);
                if (o.json) out.raw(name, "null");
                if (!o.json) say("%s: not available here (%s)", name, why.c_str());
                // With several transports one that is missing is just noted, and what the others
                // found still decides the outcome.
                if (types.size() == 1) exit = kExitNotSupported;
                continue;
            }
            error(failure(std::string(name) + " discovery failed", rc));
            // A probe that cannot be sent: no network to reach a printer on.
            if (rc == LPSDK_ERR_COMMUNICATION) return kExitConnect;
            return exitForResult(rc) == kExitUsage ? kExitNotSupported : exitForResult(rc);
        }
        if (o.json) {
            out.raw(type == LPSDK_PORT_NET ? "network" : name, jsonStrings(found));
        } else {
            if (found.empty())
                say("no %s printer answered within %ld ms",
                    type == LPSDK_PORT_NET ? "network" : name, timeout);
            for (const std::string& a : found) say("%s %s", name, a.c_str());
        }
    }
    if (!unavailable.empty()) {
        const char* note =
            "USB and Bluetooth discovery are not available here: they need the SDK's Java layer "
            "on Android";
        if (o.json)
            out.text("note", note);
        else
            say("%s", note);
    }
    if (o.json) {
        out.number("timeout_ms", timeout);
        emitJson(out);
    }
    // The exit code can differ from success here only when a single port type was asked for, so
    // o.portType names a real transport in the message.
    if (exit != kExitOk)
        error("discovery over " + std::string(portTypeName(o.portType)) +
              " is not available here: " + lastError());
    return exit;
}

// Prints one line for people and one with each flag, or the JSON. The exit code tells a script
// whether the printer can print without its having to read either.
int runStatus(const Options& o) {
    Session session(o);
    int exit = kExitOk;
    if (!session.open(&exit)) return exit;
    PrinterStatus status;
    int rc = readStatus(session, &status);
    if (rc != LPSDK_OK) {
        error(failure("no status from " + session.address().shown, rc));
        return exitForResult(rc);
    }
    std::vector<const Flag*> raised = raisedFlags(status);
    bool ready = status.is_ready_to_print != 0;
    if (o.json) {
        JsonObject out;
        out.text("address", session.address().shown).text("language", o.languageName);
        out.raw("status", statusJson(status));
        emitJson(out);
    } else {
        std::string line = session.address().shown + " (" + o.languageName + "): ";
        line += ready ? "ready" : "not ready";
        // The first problem follows a colon and later ones a comma, as in "not ready: paper out,
        // head open". A printer that is ready can still list a warning, as in "ready: paper nearly
        // out".
        for (size_t i = 0; i < raised.size(); ++i)
            line += std::string(i ? ", " : ": ") + raised[i]->problem;
        say("%s", line.c_str());
        // Every flag by the name it has under --json.
        std::string flags = std::string("ready ") + (ready ? "yes" : "no");
        for (const Flag& f : kFlags)
            flags += std::string(", ") + f.key + (status.*f.field ? " yes" : " no");
        say("%s", flags.c_str());
    }
    // Goes by the ready flag alone, so warnings such as labels running low do not change the exit
    // code.
    return ready ? kExitOk : kExitNotReady;
}

// Puts its questions one after another and shows what it got even when some fail. Once the printer
// falls silent the remaining answers are filled in without waiting for further time-outs.
int runInfo(const Options& o) {
    Session session(o);
    int exit = kExitOk;
    if (!session.open(&exit)) return exit;
    char version[16] = {0};
    GetSDKVersion(version);
    // A braced list is evaluated from left to right, so the questions go out in this order. The
    // output below picks the answers by index: 0 to 2 from here, then 3 for the settings and 4 for
    // the memory.
    std::vector<Answer> answers = {infoText(session, 1, "the name"),
                                   infoText(session, 2, "the firmware version"),
                                   infoText(session, 3, "the serial number")};
    PrintParams params{};
    int rc = session.query(
        "the settings", [&](void* h) { return lpsdk_GetPrintParams(h, &params); },
        kSettingsExchanges);
    Answer settings;
    JsonObject settingsJson;
    if (rc == LPSDK_OK) {
        for (const Setting& s : kSettings) {
            settings.text += std::string(settings.text.empty() ? "" : ", ") + s.key + " " +
                             std::to_string(params.*s.field);
            settingsJson.number(s.key, params.*s.field);
        }
        settings.json = settingsJson.str();
    } else {
        settings = notAnswered(rc);
    }
    answers.push_back(settings);
    answers.push_back(memory(session, o.language));
    if (o.json) {
        JsonObject out;
        out.text("address", session.address().shown).text("language", o.languageName);
        out.text("sdk_version", version);
        out.raw("name", answers[0].json).raw("firmware", answers[1].json);
        out.raw("serial", answers[2].json).raw("settings", answers[3].json);
        out.raw("memory", answers[4].json);
        emitJson(out);
    } else {
        printLine("address", session.address().shown + " (" + o.languageName + ")");
        printLine("name", answers[0].text);
        printLine("firmware", answers[1].text);
        printLine("serial", answers[2].text);
        printLine("settings", answers[3].text);
        printLine("memory", answers[4].text);
        printLine("sdk_version", version);
    }
    // Comes after the output, so the answers that did arrive are shown before the failure is told.
    return answersExit(answers, session);
}

// Sends a command file as it is, or turns an image into a label. The input is read and checked
// before the connection is opened, so an unusable file never occupies the printer.
int runPrint(const Options& o) {
    const std::string& path = o.args[1];
    std::string bytes, why;
    if (!readInput(path, &bytes, &why)) {
        error(why);
        return kExitFile;
    }
    const std::string shown = path == "-" ? "standard input" : path;
    // The first 16 bytes are enough for the test; substr simply gives fewer when the input is
    // shorter.
    bool image = isImageFile(bytes.substr(0, 16));
    int width = 0, height = 0;
    if (image && !imageSize(bytes, &width, &height)) {
        error("\"" + shown + "\" looks like an image but its size cannot be read");
        return kExitFile;
    }
    if (!image && bytes.empty()) {
        error("\"" + shown + "\" is empty: nothing to print");
        return kExitFile;
    }
    const bool large = bytes.size() >= kProgressBytes;
    Session session(o);
    int exit = kExitOk;
    if (!session.open(&exit)) return exit;
    // The time reported at the end covers conversion and transfer but not the connecting.
    double start = nowMs();
    // An image is converted first, then sent as a command file is.
    std::string commands;
    std::string replies;  // what the trace answered for the printer
    // Starts as a failure so that an image for the file port, which skips the composing, falls
    // through to the branch where the library prints directly.
    int composed = LPSDK_ERR_NOT_SUPPORTED;
    // A trace of the printer's own (--port-type file) takes the label as the
    // library writes it, with the trace's own replies.
    if (image && session.portType() != LPSDK_PORT_FILE) {
        // A label of a language that asks the media (asksMedia) ends by the
        // media the printer has: it is asked here,
        // and the trace gives its answer (one byte: 0 continuous, 2 labels).
        const lpsdk_tools::ToolLanguage* row = lpsdk_tools::findToolLanguage(o.language);
        // A language without a row in the table counts as one that does not ask about the media,
        // and the replies stay empty.
        if (row != nullptr && row->asksMedia) {
            PrintParams params{};
            int rc = session.query(
                "the media", [&](void* h) { return lpsdk_GetPrintParams(h, &params); },
                kSettingsExchanges);
            if (rc != LPSDK_OK) {
                error(failure("cannot print \"" + shown + "\" on " + session.address().shown +
                                  ": no answer to the media question",
                              rc));
                int e = exitForResult(rc);
                return e == kExitUsage ? kExitFailure : e;
            }
            // Any paper mode other than continuous is answered as labels.
            replies.assign(1, params.paperMode == PAPER_MODE_CONTINUOUS ? '\0' : '\2');
        }
        if (large)
            progress("converting %s (%dx%d dots, %zu bytes)", shown.c_str(), width, height,
                     bytes.size());
        composed = composeImageLabel(o, bytes, width, height, replies, &commands);
        if (composed == LPSDK_OK && (large || commands.size() >= kProgressBytes))
            progress("converted %s in %ld ms: %zu bytes of commands", shown.c_str(),
                     static_cast<long>(nowMs() - start), commands.size());
    }
    // Three ways lead on from here: a composed label, an image the library prints itself, and a
    // plain command file. Any failed composing, even for want of a temporary folder, takes the
    // second way and is not reported as an error.
    if (image && composed == LPSDK_OK) {
        exit = writeAll(session, commands, "the label of \"" + shown + "\"");
        if (exit != kExitOk) return exit;
        // The commands hold the question the trace answered: the printer's own
        // answer is read, so that closing the connection leaves nothing unread
        // (which would reset it before the printer has read the label).
        if (!replies.empty()) {
            char answer[64];
            int length = sizeof answer;
            // The result is ignored on purpose: the label has been sent by now, so a missing
            // answer must not turn a finished print into a failure.
            session.query("the media answer",
                          [&](void* h) { return ReadPort(h, answer, &length); });
        }
    } else if (image) {
        // Where the trace could not take the label (the language asks the
        // printer while printing), the library converts and sends it in one.
        int rc = SetImageBinaryMethod(session.handle(), o.method, o.threshold);
        if (rc == LPSDK_OK)
            rc = session.send("the label size",
                              [&](void* h) { return SetLabelSize(h, width, height); });
        if (rc == LPSDK_OK) {
            if (large)
                progress("converting and sending %s (%zu bytes)", shown.c_str(), bytes.size());
            // The library converts within this call, before it writes, so the budget is stretched
            // by the conversion time for this image's size.
            rc = session.send(
                "the image",
                [&](void* h) {
                    return PrintImageData(h, 0, 0, bytes.data(), static_cast<int>(bytes.size()));
                },
                convertMs(bytes.size()));
        }
        // Goes through query and not send because the language may ask the printer something at
        // this point, and the budget must then cover the wait for a reply.
        if (rc == LPSDK_OK)
            rc = session.query("the label", [&](void* h) { return PrintLabel(h, 1, o.copies); });
        if (rc != LPSDK_OK) {
            error(failure("cannot print \"" + shown + "\" on " + session.address().shown, rc));
            int e = exitForResult(rc);
            return e == kExitUsage ? kExitFailure : e;
        }
    } else {
        exit = writeAll(session, bytes, "\"" + shown + "\"");
        if (exit != kExitOk) return exit;
    }
    double ms = nowMs() - start;
    if (o.json) {
        JsonObject out;
        out.text("address", session.address().shown).text("file", path);
        // The size given is that of the input, not of the commands made from an image.
        out.text("kind", image ? "image" : "commands")
            .number("bytes", static_cast<long long>(bytes.size()));
        if (image) out.number("width", width).number("height", height).number("copies", o.copies);
        out.number("ms", static_cast<long long>(ms));
        emitJson(out);
    } else if (image) {
        say("printed %s (%dx%d dots, %d cop%s) on %s", shown.c_str(), width, height, o.copies,
            o.copies == 1 ? "y" : "ies", session.address().shown.c_str());
    } else {
        say("sent %zu bytes of %s to %s", bytes.size(), shown.c_str(),
            session.address().shown.c_str());
    }
    return kExitOk;
}

// Draws a fixed label of 600 by 400 dots with a frame, text, a line and two barcodes, to show
// which drawing calls work with the chosen language. An unsupported element is left out and named
// afterwards; any other error ends the label.
int runTestLabel(const Options& o) {
    Session session(o);
    int exit = kExitOk;
    if (!session.open(&exit)) return exit;
    const lpsdk_tools::ToolLanguage* fonts = lpsdk_tools::findToolLanguage(o.language);
    if (fonts == nullptr) fonts = &lpsdk_tools::kToolLanguages[0];
    char stamp[32] = {0};
    std::time_t now = std::time(nullptr);
    // gmtime makes the stamp UTC, whatever the computer's time zone. The text takes 16 characters
    // and a zero byte, well within the 32.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M", std::gmtime(&now));
    const std::string line = "lpsdk " + o.languageName + " " + stamp;
    struct Step {
        const char* what;
        // std::function lets steps that capture local variables and steps that capture nothing
        // share one table. The captures are references, so the steps must run before this function
        // returns, as they do below.
        std::function<int(void*)> call;
    };
    // The steps run in this order: the size is set before anything is drawn, and PrintLabel has to
    // stay last because it prints what the earlier calls built.
    const Step steps[] = {
        {"SetLabelSize", [](void* h) { return SetLabelSize(h, 600, 400); }},
        {"PrintRectangle", [](void* h) { return PrintRectangle(h, 10, 10, 580, 380, 4); }},
        {"PrintText",
         [&](void* h) {
             return PrintText(h, 30, 30, fonts->title.name, "TEST LABEL", ROTATED_0,
                              fonts->title.width, fonts->title.height, 0);
         }},
        {"PrintText",
         [&](void* h) {
             return PrintText(h, 30, 100, fonts->body.name, line.c_str(), ROTATED_0,
                              fonts->body.width, fonts->body.height, 0);
         }},
        {"PrintLine", [](void* h) { return PrintLine(h, 20, 140, 580, 140, 3); }},
        {"PrintBarcode1D",
         [](void* h) {
             return PrintBarcode1D(h, 30, 170, BARCODE_CODE128, ROTATED_0, "LPSDK-TEST", 80, 1, 2,
                                   5);
         }},
        {"PrintBarcodeQR",
         [](void* h) {
             return PrintBarcodeQR(h, 420, 170, ROTATED_0, "LPSDK TEST LABEL", 16, 'M', 5, 2);
         }},
        {"PrintLabel", [&](void* h) { return PrintLabel(h, 1, o.copies); }},
    };
    std::vector<std::string> skipped;
    for (const Step& step : steps) {
        int rc = session.query(step.what, step.call);
        if (rc == LPSDK_ERR_NOT_SUPPORTED) {
            // The name is noted once per step, so a language without text output lists PrintText
            // twice.
            skipped.push_back(step.what);
            continue;
        }
        if (rc != LPSDK_OK) {
            error(failure(
                std::string("test label: ") + step.what + " failed on " + session.address().shown,
                rc));
            int e = exitForResult(rc);
            return e == kExitUsage ? kExitFailure : e;
        }
    }
    if (o.json) {
        JsonObject out;
        out.text("address", session.address().shown).text("language", o.languageName);
        out.number("copies", o.copies).raw("skipped", jsonStrings(skipped));
        emitJson(out);
    } else {
        say("printed a test label on %s (%s)", session.address().shown.c_str(),
            o.languageName.c_str());
        for (const std::string& s : skipped)
            say("  %s is not supported by %s: left out", s.c_str(), o.languageName.c_str());
    }
    return kExitOk;
}

// Draws a command file as a picture without a printer, so no Session is opened and args[0] is the
// file instead of an address. Unreadable input is reported first, whether or not this build can
// draw.
int runPreview(const Options& o) {
    const std::string& path = o.args[0];
    const std::string shown = path == "-" ? "standard input" : "\"" + path + "\"";
    std::string bytes, why;
    if (!readInput(path, &bytes, &why)) {
        error(why);
        return kExitFile;
    }
#if defined(LPSDK_TOOL_HAS_PREVIEW)
    // -o -: the picture is drawn into a temporary folder and copied to
    // standard output.
    const bool toStdout = o.output == "-";
    // Created even when the picture goes to a named file. It lasts until the function returns, so
    // the drawn picture is removed only after it has been copied to standard output.
    TempFolder temp;
    std::string png = o.output;
    if (toStdout) {
        if (temp.path().empty()) {
            error(std::string("cannot make a temporary folder for the picture: ") +
                  std::strerror(errno));
            return kExitFile;
        }
        png = temp.path() + "/preview.png";
    }
    PreviewReport report{};
    // The report carries its own size, which must be set before the call, as with the status
    // record.
    report.size = sizeof report;
    // Standard input has been used up by readInput and has no path to open, so its bytes are
    // handed over from memory; a named file is opened by the library itself.
    int rc = path == "-"
                 ? lpsdk_PreviewData(o.language, bytes.data(), static_cast<int>(bytes.size()),
                                     o.dpi, png.c_str(), &report)
                 : lpsdk_PreviewFile(o.language, path.c_str(), o.dpi, png.c_str(), &report);
    if (rc != LPSDK_OK) {
        // The arguments were checked here: a refused one is the language,
        // which has no interpreter in this build.
        std::string text =
            rc == LPSDK_ERR_INVALID_PARAMETER
                ? "cannot preview " + o.languageName + " command files: " + lastError()
                : failure("cannot preview " + shown, rc);
        error(text);
        return rc == LPSDK_ERR_INVALID_PARAMETER ? kExitNotSupported : kExitFile;
    }
    if (toStdout) {
        // Several pictures one after another would not make one readable image, so anything but a
        // single page is refused before a byte is written.
        if (report.pages != 1) {
            error(shown + " prints " + std::to_string(report.pages) +
                  " labels: standard output takes one picture, name a file with -o");
            return kExitUsage;
        }
        std::string picture;
        if (!readInput(png, &picture, &why)) {
            error(why);
            return kExitFile;
        }
        // Called before the first byte of the picture goes out, because the report is still to be
        // given after it on this path.
        stdoutCarriesData();
        std::fwrite(picture.data(), 1, picture.size(), stdout);
    }
    if (o.json) {
        JsonObject out;
        out.text("file", path).text("language", o.languageName).text("png", o.output);
        out.number("labels", report.labels).number("pages", report.pages);
        out.number("unknown_commands", report.unknownCommands);
        out.text("first_unknown", report.firstUnknown).text("message", report.message);
        emitJson(out);
    } else {
        say("%d label(s), %d page(s) -> %s", report.labels, report.pages,
            toStdout ? "standard output" : o.output.c_str());
        // The message lists each command not understood with its count.
        if (report.message[0] != '\0') say("%s", report.message);
    }
    return kExitOk;
#else
    error("preview is not available: this build of the library has no preview renderer");
    return kExitNotSupported;
#endif
}

// Asks for the three stored-name lists and then for the memory left. The answers are picked by
// index in that order, and a failed list does not keep the others from being shown.
int runFiles(const Options& o) {
    Session session(o);
    int exit = kExitOk;
    if (!session.open(&exit)) return exit;
    std::vector<std::string> images, fonts, formats;
    std::vector<Answer> answers = {
        nameList(session, lpsdk_GetImageFileNameList, "the stored images", &images),
        nameList(session, lpsdk_GetFontFileNameList, "the stored fonts", &fonts),
        nameList(session, lpsdk_GetFormatFileNameList, "the stored formats", &formats),
        memory(session, o.language)};
    if (o.json) {
        JsonObject out;
        out.text("address", session.address().shown).text("language", o.languageName);
        out.raw("images", answers[0].json).raw("fonts", answers[1].json);
        out.raw("formats", answers[2].json).raw("memory", answers[3].json);
        emitJson(out);
    } else {
        printLine("images", answers[0].text);
        printLine("fonts", answers[1].text);
        printLine("formats", answers[2].text);
        printLine("memory", answers[3].text);
    }
    return answersExit(answers, session);
}

// Collects findings instead of stopping at the first one: checks that passed, problems in words
// that tell the user what to do, and the exit code of the most telling failure. A failed
// connection is itself a finding, so it goes on to the report like the rest.
int runDoctor(const Options& o) {
    Session session(o);
    std::vector<std::string> problems, checks;
    JsonObject out;
    int exit = kExitOk;
    bool connected = session.open(&exit);
    out.text("address", session.address().shown.empty() ? o.args[0] : session.address().shown);
    out.text("language", o.languageName);
    if (!connected) {
        // With unusable arguments there is nothing to diagnose, and open has already told the
        // reason.
        if (exit == kExitUsage) return exit;
        std::string where = session.address().shown;
        if (session.portType() == LPSDK_PORT_NET) {
            // A failure after 4500 ms or more is taken for a time-out of the 5000 ms bound, the
            // 500 ms allowing for early returns. A refusal usually comes back much sooner, say
            // after 3 ms, and gets the other advice.
            if (session.connectMs() >= kConnectMs - 500)
                problems.push_back("No answer from " + where + " within " +
                                   std::to_string(kConnectMs / 1000) +
                                   " s: the address may be wrong, the printer off, or a "
                                   "firewall in the way.");
            else
                problems.push_back("Nothing accepts connections at " + where +
                                   ": check the address, that the printer is on and that its "
                                   "network printing port is enabled.");
        } else {
            problems.push_back("The port " + where +
                               " cannot be opened: check the device path, the cable and that no "
                               "other program holds it.");
        }
    } else {
        checks.push_back("connected in " + std::to_string(static_cast<long>(session.connectMs())) +
                         " ms");
        out.number("connect_ms", static_cast<long long>(session.connectMs()));
        PrinterStatus status;
        double t = nowMs();
        int rc = readStatus(session, &status);
        double statusMs = nowMs() - t;
        if (rc == LPSDK_OK) {
            checks.push_back("status answered in " + std::to_string(static_cast<long>(statusMs)) +
                             " ms");
            out.number("status_ms", static_cast<long long>(statusMs));
            out.raw("status", statusJson(status));
            // Warnings count as problems too. A ready printer whose labels run low is reported
            // with a problem while its exit code stays at success.
            for (const Flag* f : raisedFlags(status)) problems.push_back(f->advice);
            if (!status.is_ready_to_print && raisedFlags(status).empty())
                problems.push_back("The printer says it is not ready but names no reason.");
            if (!status.is_ready_to_print) exit = kExitNotReady;
        } else if (rc == LPSDK_ERR_INVALID_DATA) {
            // Something did answer, so the connection works and the likely cause is the language.
            // The session is not marked silent, and the questions below are still asked.
            problems.push_back("The printer answered the status request in a form " +
                               o.languageName +
                               " does not use: choose the printer's language with --language.");
            exit = kExitNoAnswer;
        } else if (rc == LPSDK_ERR_COMMUNICATION) {
            // The session now counts as silent, so the settings and the name below come back as
            // kSkipped at once and add no problems of their own.
            problems.push_back(
                "The printer took the connection but gave no whole answer to the "
                "status request within " +
                std::to_string(session.readMs()) + " ms: it may speak another language than " +
                o.languageName + " (try --language), be busy, or need a longer --timeout.");
            exit = kExitNoAnswer;
        } else if (rc != LPSDK_ERR_NOT_SUPPORTED) {
            problems.push_back(failure("Asking the status failed", rc) + ".");
            exit = exitForResult(rc);
        }
        PrintParams params{};
        t = nowMs();
        rc = session.query(
            "the settings", [&](void* h) { return lpsdk_GetPrintParams(h, &params); },
            kSettingsExchanges);
        if (rc == LPSDK_OK) {
            checks.push_back("settings answered in " +
                             std::to_string(static_cast<long>(nowMs() - t)) + " ms");
        } else if (rc != LPSDK_ERR_NOT_SUPPORTED && rc != kSkipped) {
            problems.push_back(failure("The printer did not give its settings", rc) + ".");
            // A later failure sets the exit code only if none is set yet, so the status keeps the
            // first word.
            if (exit == kExitOk) exit = exitForResult(rc);
        }
        // The clock is started afresh, so that the time shown for the name does not include the
        // settings.
        t = nowMs();
        Answer name = infoText(session, 1, "the name");
        if (name.code == LPSDK_OK) {
            checks.push_back("name \"" + name.text + "\" answered in " +
                             std::to_string(static_cast<long>(nowMs() - t)) + " ms");
            out.raw("name", name.json);
        } else if (name.code != LPSDK_ERR_NOT_SUPPORTED && name.code != kSkipped) {
            problems.push_back(failure("The printer did not give its name", name.code) + ".");
            if (exit == kExitOk) exit = exitForResult(name.code);
        }
    }
    // Replaces whatever code open chose, such as not supported, so that a diagnosis without a
    // connection ends with one code. Usage errors have left before this.
    if (!connected) exit = kExitConnect;
    if (o.json) {
        out.raw("checks", jsonStrings(checks)).raw("problems", jsonStrings(problems));
        // Follows the list of problems and not the exit code, so it can be false for a run that
        // exits with success.
        out.boolean("ok", problems.empty());
        emitJson(out);
    } else {
        const std::string& where =
            session.address().shown.empty() ? o.args[0] : session.address().shown;
        say("%s (%s)", where.c_str(), o.languageName.c_str());
        for (const std::string& c : checks) say("  ok       %s", c.c_str());
        for (const std::string& p : problems) say("  problem  %s", p.c_str());
        if (problems.empty()) say("No problem found.");
    }
    // A connection that failed has told so already.
    if (connected && exit != kExitOk)
        error(session.address().shown + ": " + std::to_string(problems.size()) +
              " problem(s) found");
    return exit;
}

}  // namespace lpsdk_tool
