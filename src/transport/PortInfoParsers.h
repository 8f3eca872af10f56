// Port-info texts of ConnectPrinter. Each parser fills the member record of
// `portInfo` (whose type is set and which is otherwise zero), has the handle's
// connection factory build the transport and stores it in the handle. A text
// that does not fit its field is refused with code 2 and an error line.
#pragma once

#include "LabelPrinterSDK.h"

namespace ORLN {

class ORLNLabelPrinter;

// "name[|baud[|flow]]": name <= 31 chars, baud >= 1 (default 115200), flow 0..3.
// A number field that is not a number throws std::invalid_argument (or
// std::out_of_range), which ConnectPrinter reports as an unexpected failure.
void connectComPrinter(const char* text, PortInfo* portInfo, ORLNLabelPrinter* handle);
// A printer name (<= 259 chars; usbNo = its leading number), or null/empty for
// the first attached printer.
void connectUsbPrinter(const char* text, PortInfo* portInfo, ORLNLabelPrinter* handle);
// An IPv4 or IPv6 address (<= 63 chars); the port is always 9100.
void connectNetPrinter(const char* text, PortInfo* portInfo, ORLNLabelPrinter* handle);
// A Bluetooth device address (<= 63 chars).
void connectBthPrinter(const char* text, PortInfo* portInfo, ORLNLabelPrinter* handle);
// "output[|input]" (each <= 63 chars); null writes to standard output.
void connectFileTrace(const char* text, PortInfo* portInfo, ORLNLabelPrinter* handle);

}  // namespace ORLN
