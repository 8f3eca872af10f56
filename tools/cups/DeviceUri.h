// Device URIs of the CUPS backend and the queue settings read from a PPD:
// plain functions over text, shared by the backend, the filter and the tool.
//
//   lpsdk://HOST[:PORT][/]?language=L          a network printer (TCP)
//   lpsdk:/dev/ttyUSB0?language=L&baud=9600&flow=0   a serial line
//   lpsdk:///path/file.prn?language=L          the file trace
//
// L is a language's name in the programs' language table.
//
// HOST is a name or address, an IPv6 address in brackets. Every value is
// percent-decoded. The result is the port type and port-info text that
// ConnectPrinter takes; a URI whose text would add fields to the port-info
// text (a '|' anywhere, a control byte) is refused rather than passed on.
#pragma once

#include <map>
#include <string>

namespace lpsdk_cups {

struct DeviceUri {
    int portType = 0;      // LPSDK_PORT_NET, LPSDK_PORT_COM or LPSDK_PORT_FILE
    std::string portInfo;  // the text of ConnectPrinter
    int language = 0;      // a LANGUAGE_ value
    std::string languageName;
    std::string display;  // the printer as a person reads it (host:port, device, path)
};

// The language number of a name of the tools' language table (any case), or 0.
int languageNumber(const std::string& name);
// The name of a language number, or nullptr.
const char* languageName(int language);

// Parses uri into out. On failure returns false with a sentence in *why.
bool parseDeviceUri(const std::string& uri, DeviceUri* out, std::string* why);

// The "*Default<Keyword>: value" choices of a PPD's text (keyword without the
// star), and the "*LpsdkLanguage: name" line as keyword "LpsdkLanguage".
std::map<std::string, std::string> ppdDefaults(const std::string& ppdText);

// The "name=value" pairs of a CUPS option string (argv[5] of a filter):
// separated by spaces, values optionally quoted; a bare name is "true".
std::map<std::string, std::string> parseOptions(const std::string& text);

}  // namespace lpsdk_cups
