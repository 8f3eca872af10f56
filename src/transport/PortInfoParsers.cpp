#include "transport/PortInfoParsers.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "log/Log.h"
#include "transport/FactoryConnection.h"
#include "util/ExceptionSDK.h"
#include "util/TextUtil.h"

namespace ORLN {

namespace {

constexpr uint32_t kNetPort = 9100;

// Copies `text` into a field of `capacity` bytes, terminator included; a text
// that does not fit is refused, never cut.
template <size_t N>
void copyField(const std::string& text, char (&field)[N], const char* parser, const char* name) {
    if (text.size() >= N) {
        LOGE(parser, name, "is too long throw INVALID_PARAMETER length:", text.size(),
             "max:", N - 1);
        throw ExceptionSDK(INVALID_PARAMETER, std::string("the ") + name + " \"" + text +
                                                  "\" is too long (" + std::to_string(text.size()) +
                                                  " bytes, at most " + std::to_string(N - 1) + ")");
    }
    std::memcpy(field, text.c_str(), text.size() + 1);
}

// A number field of a port-info text, read as std::stoi reads it (leading
// blanks and trailing text are tolerated); a field without a number, or one
// outside int, is code 2 with an error line.
int numberField(const std::string& text, const char* parser, const char* name) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol sets errno only on overflow and never clears it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    long value = std::strtol(begin, &end, 10);
    // The int limits matter where long has 64 bits: 3000000000 passes strtol there but is refused
    // here. "9600x" gives 9600, and "x" is refused because nothing was read.
    if (end == begin || errno == ERANGE || value > INT32_MAX || value < INT32_MIN) {
        LOGE(parser, name, "is not a number throw INVALID_PARAMETER", text);
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    return static_cast<int>(value);
}

}  // namespace

void parseComInfo(const char* text, PortInfo* portInfo) {
    PortInfoCOM& com = portInfo->com;
    com.size = sizeof(PortInfoCOM);
    // Defaults for what the text leaves out. Data bits, stop bits and parity cannot be set by the
    // text at all.
    com.baudrate = 115200;
    com.dataBits = 8;
    com.stopBits = 0;
    com.parity = 0;
    com.flowControl = 0;
    if (text == nullptr) {
        LOGE("connectComPrinter portInfo is empty throw INVALID_PARAMETER");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    // The order is port name, baud rate, flow control. An empty piece keeps its default: the
    // pieces "p", "" and "2" leave 115200 baud and set flow control 2.
    std::vector<std::string> pieces = split_string(text, "|", -1);
    copyField(pieces[0], com.portName, "connectComPrinter", "portName");
    if (pieces.size() >= 2 && !pieces[1].empty()) {
        int baudrate = numberField(pieces[1], "connectComPrinter", "baudrate");
        if (baudrate < 1) {
            LOGE("connectComPrinter baudrate is wrong throw INVALID_PARAMETER ", baudrate);
            throw ExceptionSDK(INVALID_PARAMETER);
        }
        com.baudrate = baudrate;
    }
    if (pieces.size() >= 3 && !pieces[2].empty()) {
        int flowControl = numberField(pieces[2], "connectComPrinter", "flow_control");
        if (flowControl < 0 || flowControl > 3) {
            LOGE("connectComPrinter flow_control is wrong throw INVALID_PARAMETER ", flowControl);
            throw ExceptionSDK(INVALID_PARAMETER);
        }
        com.flowControl = flowControl;
    }
}

void parseUsbInfo(const char* text, PortInfo* portInfo) {
    PortInfoUSBClass& usb = portInfo->usb;
    // printerName is not cleared here, so the record must come in zeroed: an empty name is the
    // sign that makes the factory's prepare step search for a printer.
    usb.size = sizeof(PortInfoUSBClass);
    // No name: the transport takes the first printer attached (completeUsbInfo).
    if (text == nullptr || text[0] == '\0') return;
    copyField(text, usb.printerName, "connectUsbPrinter", "printerName");
    // The text serves as both name and number: "2" gives the name "2" and number 2, while a text
    // without leading digits gives 0.
    usb.usbNo = std::atoi(text);
}

void completeUsbInfo(const char* found, PortInfo* portInfo) {
    PortInfoUSBClass& usb = portInfo->usb;
    // Only the first entry of the "a@b@" list counts, and a null list is treated as an empty one.
    std::string first = split_string(found ? found : "", "@", -1)[0];
    char* end = nullptr;
    long number = std::strtol(first.c_str(), &end, 10);
    // An entry that starts with a number sets only usbNo and leaves the name as it was: "3@5@"
    // gives number 3. Any other entry becomes the name, with number 0.
    if (end != first.c_str()) {
        usb.usbNo = static_cast<int32_t>(number);
    } else {
        usb.usbNo = 0;
        copyField(first, usb.printerName, "connectUsbPrinter", "printerName");
    }
}

namespace {

// The port after "address:" or "[IPv6]:": decimal digits only, 1..65535.
uint32_t netPortField(const std::string& text) {
    bool digits = !text.empty() && text.size() <= 5 &&
                  text.find_first_not_of("0123456789") == std::string::npos;
    unsigned long value = digits ? std::strtoul(text.c_str(), nullptr, 10) : 0;
    if (value < 1 || value > 65535) {
        LOGE("connectNetPrinter port is not a number from 1 to 65535 throw INVALID_PARAMETER",
             text);
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    return static_cast<uint32_t>(value);
}

}  // namespace

void parseNetInfo(const char* text, PortInfo* portInfo) {
    PortInfoNet& net = portInfo->net;
    net.size = sizeof(PortInfoNet);
    net.port = kNetPort;
    if (text == nullptr) throw ExceptionSDK(INVALID_PARAMETER);
    // "address", "address:port" (one colon: an IPv6 address has at least two)
    // or "[IPv6]" / "[IPv6]:port".
    std::string address = text;
    if (address[0] == '[') {
        size_t close = address.find(']');
        if (close == std::string::npos) {
            LOGE("connectNetPrinter address lacks its closing ] throw INVALID_PARAMETER", text);
            throw ExceptionSDK(INVALID_PARAMETER);
        }
        std::string rest = address.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':') {
                LOGE("connectNetPrinter text after ] is not :port throw INVALID_PARAMETER", text);
                throw ExceptionSDK(INVALID_PARAMETER);
            }
            net.port = netPortField(rest.substr(1));
        }
        address = address.substr(1, close - 1);
    } else if (std::count(address.begin(), address.end(), ':') == 1) {
        size_t colon = address.find(':');
        net.port = netPortField(address.substr(colon + 1));
        address.erase(colon);
    }
    copyField(address, net.ip, "connectNetPrinter", "ip");
}

void parseBthInfo(const char* text, PortInfo* portInfo) {
    PortInfoBlue& blue = portInfo->blue;
    blue.size = sizeof(PortInfoBlue);
    if (text == nullptr) throw ExceptionSDK(INVALID_PARAMETER);
    // Copied as it stands, with only its length checked; the format is not verified.
    copyField(text, blue.mac, "connectBthPrinter", "mac");
}

void parseFileInfo(const char* text, PortInfo* portInfo) {
    PortInfoFile& file = portInfo->file;
    file.size = sizeof(PortInfoFile);
    // Without a text the trace goes to the path "stdout". The input path is written only when a
    // second piece is given, otherwise the record keeps what it held.
    if (text == nullptr) {
        copyField("stdout", file.outputPath, "connectFileTrace", "outputPath");
    } else {
        std::vector<std::string> pieces = split_string(text, "|", -1);
        copyField(pieces[0], file.outputPath, "connectFileTrace", "outputPath");
        if (pieces.size() >= 2 && !pieces[1].empty())
            copyField(pieces[1], file.inputPath, "connectFileTrace", "inputPath");
    }
}

void parsePortInfo(const char* text, PortInfo* portInfo) {
    const TransportRow* row = findTransport(portInfo->type);
    if (row == nullptr) {
        LOGE("ConnectPrinter REQUEST_NOT_SUPPORTED");
        throw ExceptionSDK(REQUEST_NOT_SUPPORTED,
                           "port type " + std::to_string(portInfo->type) +
                               " is not one of 1 serial, 3 USB, 4 network, 7 Bluetooth, "
                               "8 file trace");
    }
    row->parse(text, portInfo);
}

}  // namespace ORLN
