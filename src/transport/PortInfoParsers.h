// Port-info texts of ConnectPrinter, parsed into the member record of a
// PortInfo. The parsers are pure: they fill the record whose type is set
// (and which is otherwise zero) and build nothing. A text that does not fit
// its field, or a malformed one, is refused with code 2 and an error line.
#pragma once

#include "LabelPrinterSDK.h"

namespace ORLN {

// The parser the transport table names for portInfo->type; code 11 (with an
// error line) for a type without one.
void parsePortInfo(const char* text, PortInfo* portInfo);

// "name[|baud[|flow]]": name <= 31 chars, baud >= 1 (default 115200), flow 0..3.
void parseComInfo(const char* text, PortInfo* portInfo);
// A printer name (<= 259 chars; usbNo = its leading number), or null/empty for
// the first attached printer, which completeUsbInfo fills in once the
// transport has listed the attached printers.
void parseUsbInfo(const char* text, PortInfo* portInfo);
// `found`: "name@name@..." as the USB transport lists them; the first one
// becomes usbNo (a number) or printerName.
void completeUsbInfo(const char* found, PortInfo* portInfo);
// "address" (port 9100), "address:port", "[IPv6]" or "[IPv6]:port" with a
// port of 1..65535; a bare IPv6 address (two colons or more) is an address.
// The address is at most 63 characters.
void parseNetInfo(const char* text, PortInfo* portInfo);
// A Bluetooth device address (<= 63 chars).
void parseBthInfo(const char* text, PortInfo* portInfo);
// "output[|input]" (each <= 63 chars); null writes to standard output.
void parseFileInfo(const char* text, PortInfo* portInfo);

}  // namespace ORLN
