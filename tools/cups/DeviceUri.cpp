/*
 * Parses three kinds of text into values: device URIs, PPD defaults and CUPS option strings.
 * parseDeviceUri cuts off the query first, checks its options and settles the language, and only
 * then lets the slashes after the scheme choose between file, network and serial line. It splits
 * text at its delimiters before decode runs on the pieces, so an escaped delimiter counts as data.
 * The caller's DeviceUri is written only once every check has passed. ppdDefaults and parseOptions
 * skip what they cannot use and report no error.
 */
#include "DeviceUri.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "LabelPrinterSDK.h"
#include "ToolLanguages.h"

namespace lpsdk_cups {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decodes text; false for a broken escape or a decoded byte that
// would change the meaning of the port-info text (a field separator or a
// control byte).
bool decode(const std::string& text, std::string* out) {
    out->clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Both digits must exist: in "a%4" the '%' stands at 1, and 1 + 2 reaches the size 3,
            // so the escape is refused before reading past the end.
            if (i + 2 >= text.size()) return false;
            int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return false;
            c = static_cast<char>(hi * 16 + lo);
            i += 2;
        }
        // Tested after decoding, so that "%7C" is refused just like a plain '|'. The cast keeps
        // bytes from 0x80 up, as in UTF-8 names, from turning negative and being taken for control
        // bytes.
        if (c == '|' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
        out->push_back(c);
    }
    return true;
}

bool wholeNumber(const std::string& text, long low, long high, long* value) {
    // Nine digits at most keep the number below 10^9, which fits even a 32-bit long, so strtol
    // cannot overflow. Signs and spaces fail the digit test below.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    *value = std::strtol(text.c_str(), nullptr, 10);
    return *value >= low && *value <= high;
}

}  // namespace

int languageNumber(const std::string& name) {
    // The table lookup is exact, so "VEXZ" is lowered to "vexz" first. 0 means no row matched,
    // hence no language in the table may have the value 0.
    std::string lower;
    for (char c : name)
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    const lpsdk_tools::ToolLanguage* l = lpsdk_tools::findToolLanguage(lower);
    return l ? l->value : 0;
}

const char* languageName(int language) {
    const lpsdk_tools::ToolLanguage* l = lpsdk_tools::findToolLanguage(language);
    return l ? l->name : nullptr;
}

bool parseDeviceUri(const std::string& uri, DeviceUri* out, std::string* why) {
    const std::string scheme = "lpsdk:";
    if (uri.compare(0, scheme.size(), scheme) != 0) {
        *why = "the device URI \"" + uri + "\" does not start with lpsdk:";
        return false;
    }
    std::string rest = uri.substr(scheme.size());
    std::string query;
    std::size_t mark = rest.find('?');
    if (mark != std::string::npos) {
        query = rest.substr(mark + 1);
        rest.erase(mark);
    }
    std::map<std::string, std::string> params;
    std::size_t start = 0;
    // An empty query skips the loop. A trailing '&' leaves start equal to the size, which gives
    // one more, empty pair, and that is refused.
    while (start <= query.size() && !query.empty()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        std::string pair = query.substr(start, end - start);
        std::size_t eq = pair.find('=');
        std::string key, value;
        if (eq == std::string::npos || !decode(pair.substr(0, eq), &key) ||
            !decode(pair.substr(eq + 1), &value)) {
            *why = "the device URI's option \"" + pair + "\" is not name=value";
            return false;
        }
        if (key != "language" && key != "baud" && key != "flow") {
            *why = "the device URI's option \"" + key + "\" is unknown (language, baud, flow)";
            return false;
        }
        params[key] = value;
        start = end + 1;
        if (end == query.size()) break;
    }
    DeviceUri d;
    // Without the option the table's first row applies; "language=" counts as given, finds no row
    // and is refused.
    std::string languageText =
        params.count("language") ? params["language"] : lpsdk_tools::kToolLanguages[0].name;
    d.language = languageNumber(languageText);
    if (d.language == 0) {
        *why = "the device URI's language \"" + languageText + "\" is not one of " +
               lpsdk_tools::toolLanguageNames(", ");
        return false;
    }
    d.languageName = languageName(d.language);

    // This test must come before the one for "//", which a file URI would also pass. Skipping two
    // of the three slashes leaves the path absolute: "///tmp/a.prn" becomes "/tmp/a.prn".
    if (rest.compare(0, 3, "///") == 0) {
        // The file trace: lpsdk:///path
        std::string path;
        if (!decode(rest.substr(2), &path) || path.size() < 2) {
            *why = "the device URI's file path is empty or holds a '|' or a control byte";
            return false;
        }
        d.portType = LPSDK_PORT_FILE;
        d.portInfo = path;
        d.display = path;
    } else if (rest.compare(0, 2, "//") == 0) {
        // A network printer: lpsdk://host[:port][/]
        std::string authority = rest.substr(2);
        while (!authority.empty() && authority.back() == '/') authority.pop_back();
        if (authority.find('/') != std::string::npos) {
            *why = "the device URI's network address \"" + authority + "\" holds a path";
            return false;
        }
        std::string host, portText;
        // The colons inside brackets belong to the address. In "[::1]:9101" the ']' is at 4, so
        // the host is "[::1]" with its brackets and the port text starts at 6.
        if (!authority.empty() && authority[0] == '[') {
            std::size_t close = authority.find(']');
            if (close == std::string::npos) {
                *why = "the device URI's IPv6 address lacks its closing ']'";
                return false;
            }
            host = authority.substr(0, close + 1);
            if (close + 1 < authority.size()) {
                if (authority[close + 1] != ':') {
                    *why = "the device URI's address \"" + authority + "\" is not [address]:port";
                    return false;
                }
                portText = authority.substr(close + 2);
            }
        } else {
            std::size_t colon = authority.rfind(':');
            host = authority.substr(0, colon);
            if (colon != std::string::npos) portText = authority.substr(colon + 1);
        }
        std::string decodedHost;
        if (host.empty() || !decode(host, &decodedHost)) {
            *why = "the device URI has no usable printer address";
            return false;
        }
        long port = 9100;
        if (!portText.empty() && !wholeNumber(portText, 1, 65535, &port)) {
            *why = "the device URI's port \"" + portText + "\" is not a number from 1 to 65535";
            return false;
        }
        d.portType = LPSDK_PORT_NET;
        d.portInfo = portText.empty() ? decodedHost : decodedHost + ":" + std::to_string(port);
        d.display = decodedHost + ":" + std::to_string(port);
    } else {
        // A serial line: lpsdk:/dev/ttyS0
        std::string device;
        if (!decode(rest, &device)) {
            *why = "the device URI's serial device holds a '|', a control byte or a broken escape";
            return false;
        }
        if (device.empty() || device[0] != '/') {
            *why = "the device URI's serial device \"" + rest + "\" is not a /dev path";
            return false;
        }
        long baud = 115200, flow = 0;
        if (params.count("baud") && !wholeNumber(params["baud"], 1, 10000000, &baud)) {
            *why = "the device URI's baud rate \"" + params["baud"] + "\" is not a number";
            return false;
        }
        if (params.count("flow") && !wholeNumber(params["flow"], 0, 3, &flow)) {
            *why = "the device URI's flow control \"" + params["flow"] + "\" is not 0 to 3";
            return false;
        }
        d.portType = LPSDK_PORT_COM;
        // With no options "/dev/ttyS0" becomes "/dev/ttyS0|115200|0"; a '|' inside the device
        // would shift these fields, which is why decode refuses it.
        d.portInfo = device + "|" + std::to_string(baud) + "|" + std::to_string(flow);
        d.display = device;
    }
    // The port type is known only now; without this test the settings would be dropped silently
    // for a network or file URI.
    if (d.portType != LPSDK_PORT_COM && (params.count("baud") || params.count("flow"))) {
        *why = "baud and flow are options of a serial device URI only";
        return false;
    }
    *out = d;
    return true;
}

std::map<std::string, std::string> ppdDefaults(const std::string& ppdText) {
    std::map<std::string, std::string> out;
    std::size_t start = 0;
    while (start < ppdText.size()) {
        std::size_t end = ppdText.find('\n', start);
        if (end == std::string::npos) end = ppdText.size();
        std::string line = ppdText.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string key;
        if (line.compare(0, 8, "*Default") == 0)
            key = line.substr(8);
        else if (line.compare(0, 14, "*LpsdkLanguage") == 0)
            key = line.substr(1);
        else
            continue;
        std::size_t colon = key.find(':');
        if (colon == std::string::npos) continue;
        std::string value = key.substr(colon + 1);
        key.erase(colon);
        std::size_t first = value.find_first_not_of(" \t\"");
        std::size_t last = value.find_last_not_of(" \t\"");
        // Blanks and quotes are trimmed at both ends: if the value is a space and then "vexz" in
        // quotes, first is 2 and last is 5, which leaves 4 characters. A value of nothing else
        // gives npos and becomes empty.
        value = first == std::string::npos ? "" : value.substr(first, last - first + 1);
        out[key] = value;
    }
    return out;
}

std::map<std::string, std::string> parseOptions(const std::string& text) {
    std::map<std::string, std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        std::size_t nameStart = i;
        while (i < text.size() && text[i] != '=' &&
               !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        std::string name = text.substr(nameStart, i - nameStart);
        std::string value = "true";
        if (i < text.size() && text[i] == '=') {
            ++i;
            value.clear();
            char quote = (i < text.size() && (text[i] == '"' || text[i] == '\'')) ? text[i++] : 0;
            while (
                i < text.size() &&
                (quote ? text[i] != quote : !std::isspace(static_cast<unsigned char>(text[i])))) {
                // A backslash makes the next character plain data, so \" does not end a quoted
                // value and an escaped space does not end a bare one. A backslash at the very end
                // is kept.
                if (text[i] == '\\' && i + 1 < text.size()) ++i;
                value.push_back(text[i++]);
            }
            if (quote && i < text.size()) ++i;
        }
        // The name is empty after trailing spaces or for "=x"; the '=' branch has still moved i
        // on, so the loop ends.
        if (!name.empty()) out[name] = value;
    }
    return out;
}

}  // namespace lpsdk_cups
