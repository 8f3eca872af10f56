/*
 * Turns text into checked values and back for the rest of the tool: library results into exit
 * codes, strings into JSON, a typed address into the port-info text the library takes, and file
 * bytes into picture sizes. The parsers and file readers return false on bad input, and those that
 * take a why string put a sentence for the user there. A network address goes from parseAddress
 * through parseNet to resolve, so a host name is looked up while the address is being read. The
 * watchdog stands apart: it runs its own thread, shares its state with the caller under one mutex,
 * and ends the whole process when an armed deadline passes.
 */
#include "Support.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "LabelPrinterSDK.h"

namespace lpsdk_tool {

// Several library codes share one exit code, and a code without a case of its own falls to
// kExitFailure, so a new library code needs no change here unless it deserves a distinct exit.
int exitForResult(int code) {
    switch (code) {
        case LPSDK_OK:
            return kExitOk;
        case LPSDK_ERR_COMMUNICATION:
        case LPSDK_ERR_INVALID_DATA:
            return kExitNoAnswer;
        case LPSDK_ERR_NOT_SUPPORTED:
            return kExitNotSupported;
        case LPSDK_ERR_INVALID_PARAMETER:
            return kExitUsage;
        case LPSDK_ERR_OPEN_FILE:
        case LPSDK_ERR_INVALID_PATH:
        case LPSDK_ERR_FILE_OPERATION:
            return kExitFile;
        default:
            return kExitFailure;
    }
}

void error(const std::string& what) {
    std::string line = "lpsdk: " + what;
    // One line, whatever the library's text held.
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    while (!line.empty() && line.back() == ' ') line.pop_back();
    std::fprintf(stderr, "%s\n", line.c_str());
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// Only the key is escaped. The value goes in as it stands, so the caller must pass finished JSON,
// such as the result of jsonString or jsonArray. A repeated key is written twice.
JsonObject& JsonObject::raw(const std::string& key, const std::string& json) {
    if (!body_.empty()) body_ += ",";
    body_ += jsonString(key) + ":" + json;
    return *this;
}

// The values must already be JSON texts; an empty list gives "[]".
std::string jsonArray(const std::vector<std::string>& jsonValues) {
    std::string out = "[";
    for (size_t i = 0; i < jsonValues.size(); ++i) out += (i ? "," : "") + jsonValues[i];
    return out + "]";
}

std::string jsonStrings(const std::vector<std::string>& texts) {
    std::vector<std::string> values;
    for (const std::string& t : texts) values.push_back(jsonString(t));
    return jsonArray(values);
}

namespace {

struct PortTypeName {
    const char* name;
    int type;
};
// Read in both directions, by portTypeByName and portTypeName, so each name and each type should
// appear once.
const PortTypeName kPortTypes[] = {
    {"net", LPSDK_PORT_NET},   {"serial", LPSDK_PORT_COM},
    {"usb", LPSDK_PORT_USB},   {"bluetooth", LPSDK_PORT_BLUETOOTH},
    {"file", LPSDK_PORT_FILE},
};

bool isNumericIp(const std::string& host) {
    // Sized for an IPv6 address, which also leaves room for the four bytes of an IPv4 one.
    unsigned char buffer[sizeof(in6_addr)];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1 ||
           inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

// A host name as the numeric address the library takes.
bool resolve(const std::string& host, std::string* ip, std::string* why) {
    if (isNumericIp(host)) {
        *ip = host;
        return true;
    }
    addrinfo hints{};
    // With the family left open, both IPv4 and IPv6 answers are accepted; naming one socket type
    // avoids the same address coming back once per type. Only the first answer is used.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (rc != 0 || found == nullptr) {
        *why = "cannot find the host \"" + host + "\": " + gai_strerror(rc);
        return false;
    }
    char text[INET6_ADDRSTRLEN] = {0};
    const void* where =
        found->ai_family == AF_INET6
            ? static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(found->ai_addr)->sin6_addr)
            : static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr);
    // The pointer leads into the list that getaddrinfo allocated, so the text must be made before
    // the list is freed.
    inet_ntop(found->ai_family, where, text, sizeof text);
    freeaddrinfo(found);
    *ip = text;
    return true;
}

bool parseNet(const std::string& text, Address* address, std::string* why) {
    std::string host = text;
    std::string port;
    if (!text.empty() && text[0] == '[') {
        size_t close = text.find(']');
        if (close == std::string::npos) {
            *why = "the address \"" + text + "\" lacks its closing ']'";
            return false;
        }
        host = text.substr(1, close - 1);
        if (close + 1 < text.size()) {
            if (text[close + 1] != ':') {
                *why = "the address \"" + text + "\" has text after ']' that is not :port";
                return false;
            }
            port = text.substr(close + 2);
        }
    } else if (std::count(text.begin(), text.end(), ':') == 1) {
        size_t colon = text.find(':');
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    if (host.empty()) {
        *why = "the address \"" + text + "\" names no host";
        return false;
    }
    if (!port.empty() || text.back() == ':') {
        char* end = nullptr;
        // The end pointer must reach the terminator, so "91x" is refused, and so is 65536 by the
        // range. Without a port, address->port keeps its default of 9100.
        long number = std::strtol(port.c_str(), &end, 10);
        if (port.empty() || *end != '\0' || number < 1 || number > 65535) {
            *why = "the port in \"" + text + "\" is not a number from 1 to 65535";
            return false;
        }
        address->port = static_cast<int>(number);
    }
    std::string ip;
    if (!resolve(host, &ip, why)) return false;
    // The library takes "address:port" and "[IPv6]:port"; a bare address is port 9100.
    const std::string bracketed = ip.find(':') != std::string::npos ? "[" + ip + "]" : ip;
    // The shown form carries the port even when none was typed, while portInfo then holds the bare
    // address.
    address->shown = bracketed + ":" + std::to_string(address->port);
    address->portInfo = port.empty() ? ip : address->shown;
    return true;
}

}  // namespace

int portTypeByName(const std::string& name) {
    for (const PortTypeName& p : kPortTypes)
        if (name == p.name) return p.type;
    return -1;
}

const char* portTypeName(int portType) {
    for (const PortTypeName& p : kPortTypes)
        if (portType == p.type) return p.name;
    return "?";
}

// The empty check comes first because the code after it reads text[0] and parseNet reads
// text.back(). Only network addresses are taken apart; for other port types the text goes through
// unchanged, including a "|BAUD" suffix.
bool parseAddress(const std::string& text, int* portType, Address* address, std::string* why) {
    if (text.empty()) {
        *why = "the address is empty";
        return false;
    }
    if (*portType == 0) *portType = text[0] == '/' ? LPSDK_PORT_COM : LPSDK_PORT_NET;
    if (*portType == LPSDK_PORT_NET) return parseNet(text, address, why);
    address->portInfo = text;
    address->shown = text;
    return true;
}

// Empty names are dropped and a last name without '@' is kept: "A@@B" gives A and B.
std::vector<std::string> splitNames(const std::string& list) {
    std::vector<std::string> names;
    std::string name;
    for (char c : list) {
        if (c == '@') {
            if (!name.empty()) names.push_back(name);
            name.clear();
        } else {
            name += c;
        }
    }
    if (!name.empty()) names.push_back(name);
    return names;
}

bool isImageFile(const std::string& head) {
    auto starts = [&](const char* magic, size_t n) {
        return head.size() >= n && std::memcmp(head.data(), magic, n) == 0;
    };
    return starts("\x89PNG\r\n\x1a\n", 8) || starts("\xff\xd8\xff", 3) || starts("GIF8", 4) ||
           starts("BM", 2);
}

namespace {

// The casts to uint8_t keep a byte such as 0xff from being sign-extended where char is signed.
// These four readers check no bounds; imageSize tests the length before calling them.
uint32_t be16(const std::string& b, size_t at) {
    return (static_cast<uint8_t>(b[at]) << 8) | static_cast<uint8_t>(b[at + 1]);
}
uint32_t le16(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t be32(const std::string& b, size_t at) {
    return (be16(b, at) << 16) | be16(b, at + 2);
}
uint32_t le32(const std::string& b, size_t at) {
    return le16(b, at) | (le16(b, at + 2) << 16);
}

}  // namespace

// Looks at the header alone, without decoding the picture. Both outputs stay untouched when the
// result is false.
bool imageSize(const std::string& b, int* width, int* height) {
    long w = 0, h = 0;
    if (b.size() >= 24 && b.compare(0, 4, "\x89PNG") == 0) {
        w = be32(b, 16);
        h = be32(b, 20);
    } else if (b.size() >= 10 && b.compare(0, 4, "GIF8") == 0) {
        w = le16(b, 6);
        h = le16(b, 8);
    } else if (b.size() >= 26 && b.compare(0, 2, "BM") == 0) {
        w = static_cast<int32_t>(le32(b, 18));
        h = static_cast<int32_t>(le32(b, 22));
        // A BMP stored top row first has a negative height; its absolute value is the number of
        // rows.
        if (h < 0) h = -h;
    } else if (b.size() >= 4 && static_cast<uint8_t>(b[0]) == 0xff &&
               static_cast<uint8_t>(b[1]) == 0xd8) {
        // The first start-of-frame segment carries the size.
        size_t at = 2;
        while (at + 9 <= b.size() && static_cast<uint8_t>(b[at]) == 0xff) {
            uint8_t marker = static_cast<uint8_t>(b[at + 1]);
            // Extra 0xff bytes may pad the space before a marker, so step one byte and look again.
            if (marker == 0xff) {
                ++at;
                continue;
            }
            // The three excluded codes lie in the same range but do not start a frame.
            bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 &&
                         marker != 0xcc;
            if (frame) {
                h = be16(b, at + 5);
                w = be16(b, at + 7);
                break;
            }
            // The length counts its own two bytes but not the marker's two: a segment at 2 with
            // length 16 is followed by one at 20. Even a length of 0 moves on by 2, so the loop
            // ends.
            at += 2 + be16(b, at + 2);
        }
    }
    // Also catches a JPEG without a frame segment, whose sizes are still 0, and a negative BMP
    // width.
    if (w < 1 || h < 1 || w > 32000 || h > 32000) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

// An empty file is a success with empty bytes, as only the input stream's state is tested after
// the copy.
bool readFile(const std::string& path, std::string* bytes, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *why = "cannot read \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        *why = "cannot read \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    *bytes = content.str();
    return true;
}

// The thread may start at once, which works because thread_ is the last member declared and the
// state it reads is already initialised.
Watchdog::Watchdog() : thread_([this] { watch(); }) {}

Watchdog::~Watchdog() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

// Arming again replaces the earlier deadline. The notification makes the thread drop its present
// wait and take up the new one.
void Watchdog::arm(long ms, const std::string& what) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        armed_ = true;
        budget_ = ms;
        what_ = what;
        deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    }
    changed_.notify_all();
}

// Needs no notification: the thread wakes at the old deadline at the latest, finds armed_ false
// and waits for the next arm.
void Watchdog::disarm() {
    std::lock_guard<std::mutex> lock(mutex_);
    armed_ = false;
}

void Watchdog::watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        if (!armed_) {
            changed_.wait(lock);
            continue;
        }
        // The mutex is free during the wait, so the step may have been disarmed or given a later
        // deadline meanwhile; both are tested again before giving up.
        if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout && armed_ &&
            std::chrono::steady_clock::now() >= deadline_) {
            error(what_ + ": no end after " + std::to_string(budget_) +
                  " ms, giving up (the printer stopped answering)");
            // _exit skips destructors and does not flush stdio, so it works while the main thread
            // is stuck in a call, but pending output must be flushed by hand.
            std::fflush(stdout);
            _exit(kExitNoAnswer);
        }
    }
}

}  // namespace lpsdk_tool
