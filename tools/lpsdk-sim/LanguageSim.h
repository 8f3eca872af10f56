// The printer simulator's view of one printer language: it consumes the bytes
// a client sends, keeps the printer's state, and answers what a printer of
// that language answers. The transport, the faults and the rendering of
// received labels belong to the simulator around it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace lpsdk_sim {

// A file the client stored in the printer.
struct StoredFile {
    enum class Kind { Image, Font, Format };
    Kind kind = Kind::Image;
    std::string name;   // as the client named it (device prefix and extension kept)
    std::string bytes;  // the content as received
};

// What the simulated printer knows about itself. The fault flags are set by
// the simulator's command line or its control commands and reported in every
// status answer.
struct State {
    // Status flags.
    bool paperOut = false;
    bool headOpen = false;
    bool ribbonOut = false;
    bool paused = false;
    bool headTooHot = false;
    bool bufferFull = false;
    // Identity.
    std::string name = "LPSDK-SIM";
    std::string firmware = "SIM 1.0";
    std::string serial = "SIM0000001";
    // Settings and registers, by the language's own key (for instance the
    // command that sets them); each language keeps its own keys.
    std::vector<std::pair<std::string, std::string>> settings;
    // Stored images, fonts and formats.
    std::vector<StoredFile> files;
    long memoryTotal = 8L * 1024 * 1024;  // bytes of storage the printer offers
    // Counters.
    long labelsPrinted = 0;
    long jobs = 0;

    // The value of a setting, or fallback.
    std::string setting(const std::string& key, const std::string& fallback = "") const {
        for (const auto& kv : settings)
            if (kv.first == key) return kv.second;
        return fallback;
    }
    void setSetting(const std::string& key, const std::string& value) {
        for (auto& kv : settings)
            if (kv.first == key) {
                kv.second = value;
                return;
            }
        settings.emplace_back(key, value);
    }
    long memoryUsed() const {
        long used = 0;
        for (const StoredFile& f : files) used += static_cast<long>(f.bytes.size());
        return used;
    }
};

// What one call of receive produced.
struct Output {
    std::string reply;                // bytes to send back, in order
    std::vector<std::string> labels;  // command streams of the labels printed, one each,
                                      // complete enough for the preview renderer
    std::vector<long> printed;        // per label stream, the labels printed from it
                                      // (copies included); may stay empty (1 each)
    std::vector<std::string> events;  // one plain line per job or setting change, for the log
    bool dropClient = false;          // a limit of the answerer was passed (the event says
                                      // which): the client is dropped
};

// Most bytes an answerer holds for one client (commands not complete yet,
// the label being composed, a format being defined): a client that makes it
// hold more is dropped with a log line, so whatever a client streams, the
// simulator's memory stays bounded. A stored file or a graphic of the
// largest size a language takes (64 MiB) fits with its label; the rest of
// the limit stays below the next doubling of a text that grows past 64 MiB. An answerer's
// own limits (a label, a format or an unfinished command above 64 MiB) drop
// the client the same way (Output::dropClient).
constexpr std::size_t kMaxHeldBytes = 96u * 1024 * 1024;

class LanguageSim {
  public:
    virtual ~LanguageSim() = default;
    // The language's name as the command line spells it (tools/common/ToolLanguages.h).
    virtual const char* name() const = 0;
    // The language number of the SDK (a LANGUAGE_ value), for the renderer.
    virtual int language() const = 0;
    // Consumes bytes received from the client. A command may arrive in
    // pieces: whatever is incomplete is kept for the next call.
    virtual void receive(const char* data, std::size_t size, State& state, Output& out) = 0;
    // The client has closed its side: a last command that lacks only its
    // line end runs as if the line end had come (binary data still awaited
    // does not).
    virtual void endOfInput(State& state, Output& out) = 0;
    // The bytes the answerer holds for the client now.
    virtual std::size_t heldBytes() const = 0;
};

// The bytes of a list of texts.
inline std::size_t bytesOf(const std::vector<std::string>& texts) {
    std::size_t total = 0;
    for (const std::string& t : texts) total += t.size();
    return total;
}

// True when `bytes` hold anything but blanks and line ends.
inline bool holdsCommand(const std::string& bytes) {
    return bytes.find_first_not_of(" \t\r\n") != std::string::npos;
}

// The simulator of a language by its command-line name, or nullptr.
std::unique_ptr<LanguageSim> makeLanguageSim(const std::string& name);

}  // namespace lpsdk_sim
