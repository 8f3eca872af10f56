// Pieces of the lpsdk tool that do not talk to a printer: exit codes, the
// JSON writer, printer addresses, image sizes and the watchdog that keeps
// every command within its time budget.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace lpsdk_tool {

// Exit codes (listed in --help and the README).
enum Exit : int {
    kExitOk = 0,
    kExitFailure = 1,       // any other failure of the library
    kExitUsage = 2,         // bad command line or address
    kExitFile = 3,          // an input file cannot be read or an output written
    kExitConnect = 4,       // no connection to the printer
    kExitNoAnswer = 5,      // the printer did not answer in time, or not in its language's form
    kExitNotReady = 6,      // the printer answered and reports a problem
    kExitNotSupported = 7,  // not available in this language, platform or build
};

// The exit code for a library result code of a call made after connecting.
int exitForResult(int code);

// A one-line error: "lpsdk: <what>" on standard error.
void error(const std::string& what);

// Texts of JSON values.
std::string jsonString(const std::string& text);
inline std::string jsonBool(bool value) {
    return value ? "true" : "false";
}

// A JSON object written member by member, in order.
class JsonObject {
  public:
    JsonObject& raw(const std::string& key, const std::string& json);
    JsonObject& text(const std::string& key, const std::string& value) {
        return raw(key, jsonString(value));
    }
    JsonObject& number(const std::string& key, long long value) {
        return raw(key, std::to_string(value));
    }
    JsonObject& boolean(const std::string& key, bool value) { return raw(key, jsonBool(value)); }
    std::string str() const { return "{" + body_ + "}"; }

  private:
    std::string body_;
};
std::string jsonArray(const std::vector<std::string>& jsonValues);
std::string jsonStrings(const std::vector<std::string>& texts);

// A printer address as the tool's command line gives it.
struct Address {
    std::string portInfo;  // the port-info text ConnectPrinter takes ("ip", "ip:port", "[ip]:port")
    std::string shown;     // how messages name the printer
    int port = 9100;       // network: the printer's TCP port
};

// Port types by their command-line names ("net", "serial", "usb", "bluetooth",
// "file"); -1 for an unknown name.
int portTypeByName(const std::string& name);
const char* portTypeName(int portType);

// Turns ADDRESS into a port-info text for portType (0: serial for a path,
// network otherwise, written back into portType). Network addresses are
// host[:port], [v6]:port or a bare IPv6 literal (port 9100 unless given); a
// host name is resolved.
// False with the reason in *why.
bool parseAddress(const std::string& text, int* portType, Address* address, std::string* why);

// Splits "A@B@" into its names.
std::vector<std::string> splitNames(const std::string& list);

// Image files the tool prints as pictures: PNG, JPEG, GIF and BMP, known by
// their first bytes. Width and height in pixels, read from the file's header.
bool isImageFile(const std::string& head);
bool imageSize(const std::string& bytes, int* width, int* height);

// Reads a whole file; false with the system's reason.
bool readFile(const std::string& path, std::string* bytes, std::string* why);

// Milliseconds on a steady clock.
inline double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Ends the process with a one-line message when a step outlives its budget,
// so that no command waits past its time-outs whatever the other side does.
class Watchdog {
  public:
    Watchdog();
    ~Watchdog();
    // The next step has `ms` milliseconds; `what` names it in the message.
    void arm(long ms, const std::string& what);
    void disarm();

  private:
    void watch();
    std::mutex mutex_;
    std::condition_variable changed_;
    bool armed_ = false;
    bool stop_ = false;
    std::chrono::steady_clock::time_point deadline_;
    std::string what_;
    long budget_ = 0;
    std::thread thread_;
};

}  // namespace lpsdk_tool
