#include "Support.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "LabelPrinterSDK.h"

namespace lpsdk_tool {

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

namespace {

// What the process writes, shared by the commands and the watchdog.
struct Output {
    std::mutex mutex;
    bool json = false;
    bool quiet = false;
    bool stdoutIsData = false;  // standard output carries a file (-o -)
    bool haveObject = false;
    JsonObject object;      // --json: the command's result
    std::string sentence;   // the first error line, without "lpsdk: "
    int result = LPSDK_OK;  // the library's code of the failure, if any
    bool haveResult = false;
};
Output& output() {
    static Output o;
    return o;
}

void writeLine(FILE* stream, const char* format, va_list args) {
    std::vfprintf(stream, format, args);
    std::fputc('\n', stream);
}

}  // namespace

void setOutputMode(bool json, bool quiet) {
    std::lock_guard<std::mutex> lock(output().mutex);
    output().json = json;
    output().quiet = quiet;
}

void stdoutCarriesData() {
    std::lock_guard<std::mutex> lock(output().mutex);
    output().stdoutIsData = true;
}

void say(const char* format, ...) {
    Output& o = output();
    if (o.quiet) return;
    va_list args;
    va_start(args, format);
    writeLine(o.stdoutIsData ? stderr : stdout, format, args);
    va_end(args);
}

void progress(const char* format, ...) {
    if (output().quiet) return;
    va_list args;
    va_start(args, format);
    std::fputs("lpsdk: ", stderr);
    writeLine(stderr, format, args);
    va_end(args);
}

void emitJson(const JsonObject& object) {
    std::lock_guard<std::mutex> lock(output().mutex);
    output().object = object;
    output().haveObject = true;
}

void noteResult(int code) {
    std::lock_guard<std::mutex> lock(output().mutex);
    if (output().haveResult) return;
    output().result = code;
    output().haveResult = true;
}

void error(const std::string& what) {
    std::string line = what;
    // One line, whatever the library's text held.
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    while (!line.empty() && line.back() == ' ') line.pop_back();
    {
        std::lock_guard<std::mutex> lock(output().mutex);
        if (output().sentence.empty()) output().sentence = line;
    }
    std::fprintf(stderr, "lpsdk: %s\n", line.c_str());
}

int finishOutput(int exit) {
    Output& o = output();
    {
        std::lock_guard<std::mutex> lock(o.mutex);
        if (o.json && (o.haveObject || exit != kExitOk)) {
            JsonObject object = o.object;
            if (exit != kExitOk) {
                object.number("exit_code", exit);
                object.raw("result_code", o.haveResult ? std::to_string(o.result) : "null");
                object.text("error", o.sentence);
            }
            std::printf("%s\n", object.str().c_str());
            o.haveObject = false;
        }
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int why = errno;
        std::fprintf(stderr, "lpsdk: cannot write to standard output: %s\n", std::strerror(why));
        return exit == kExitOk ? kExitFile : exit;
    }
    return exit;
}

// A JSON string of any bytes: valid UTF-8 is kept, control characters and
// every byte that is not part of a valid UTF-8 sequence are written as
// \u00XX (the byte's value), so the output is always valid UTF-8 and JSON.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    auto escape = [&](unsigned char c) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
        out += escaped;
    };
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c == '"') {
                out += "\\\"";
            } else if (c == '\\') {
                out += "\\\\";
            } else if (c == '\n') {
                out += "\\n";
            } else if (c == '\r') {
                out += "\\r";
            } else if (c == '\t') {
                out += "\\t";
            } else if (c < 0x20 || c == 0x7f) {
                escape(c);
            } else {
                out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        // The length of the sequence a lead byte starts, and the range its
        // second byte must fall in (no overlong forms, no surrogates, nothing
        // above U+10FFFF).
        size_t length = 0;
        unsigned char low = 0x80, high = 0xbf;
        if (c >= 0xc2 && c <= 0xdf) {
            length = 2;
        } else if (c >= 0xe0 && c <= 0xef) {
            length = 3;
            if (c == 0xe0) low = 0xa0;
            if (c == 0xed) high = 0x9f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            length = 4;
            if (c == 0xf0) low = 0x90;
            if (c == 0xf4) high = 0x8f;
        }
        bool valid = length > 0 && i + length <= n;
        for (size_t k = 1; valid && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            valid = k == 1 ? next >= low && next <= high : next >= 0x80 && next <= 0xbf;
        }
        if (valid) {
            out.append(text, i, length);
            i += length;
        } else {
            escape(c);
            ++i;
        }
    }
    return out + "\"";
}

JsonObject& JsonObject::raw(const std::string& key, const std::string& json) {
    if (!body_.empty()) body_ += ",";
    body_ += jsonString(key) + ":" + json;
    return *this;
}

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
const PortTypeName kPortTypes[] = {
    {"net", LPSDK_PORT_NET},   {"serial", LPSDK_PORT_COM},
    {"usb", LPSDK_PORT_USB},   {"bluetooth", LPSDK_PORT_BLUETOOTH},
    {"file", LPSDK_PORT_FILE},
};

bool isNumericIp(const std::string& host) {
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
        if (h < 0) h = -h;
    } else if (b.size() >= 4 && static_cast<uint8_t>(b[0]) == 0xff &&
               static_cast<uint8_t>(b[1]) == 0xd8) {
        // The first start-of-frame segment carries the size.
        size_t at = 2;
        while (at + 9 <= b.size() && static_cast<uint8_t>(b[at]) == 0xff) {
            uint8_t marker = static_cast<uint8_t>(b[at + 1]);
            if (marker == 0xff) {
                ++at;
                continue;
            }
            bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 &&
                         marker != 0xcc;
            if (frame) {
                h = be16(b, at + 5);
                w = be16(b, at + 7);
                break;
            }
            at += 2 + be16(b, at + 2);
        }
    }
    if (w < 1 || h < 1 || w > 32000 || h > 32000) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

bool readInput(const std::string& path, std::string* bytes, std::string* why) {
    const bool standardInput = path == "-";
    const std::string name = standardInput ? "standard input" : "\"" + path + "\"";
    // Opened without waiting (a FIFO would block the open until a writer
    // comes), then taken only when it is a regular file.
    int fd = standardInput ? 0 : open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *why = "cannot read " + name + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (!standardInput) {
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            *why = "cannot read " + name + ": " +
                   (S_ISDIR(info.st_mode) ? "it is a folder" : "not a regular file") +
                   " (give a file, or - for standard input)";
            close(fd);
            return false;
        }
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    bytes->clear();
    char block[65536];
    for (;;) {
        ssize_t n = read(fd, block, sizeof block);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            *why = "cannot read " + name + ": " + std::strerror(errno);
            if (!standardInput) close(fd);
            return false;
        }
        bytes->append(block, static_cast<size_t>(n));
    }
    if (!standardInput) close(fd);
    return true;
}

Watchdog::Watchdog() : thread_([this] { watch(); }) {}

Watchdog::~Watchdog() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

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
        if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout && armed_ &&
            std::chrono::steady_clock::now() >= deadline_) {
            error(what_ + ": no end after " + std::to_string(budget_) +
                  " ms, giving up (the printer stopped answering)");
            _exit(finishOutput(kExitNoAnswer));
        }
    }
}

}  // namespace lpsdk_tool
