// Settings that printers of the "~WN" register family report from their
// registers, and the text requests they answer: one request per getter and
// one decoding of the hexadecimal value. The languages whose printers answer
// these requests derive their generator from this class instead of
// CommandMethord and inherit the twelve register getters.
#pragma once

#include "printer/CommandMethord.h"

namespace ORLN {

// The paper mode a printer reports as 0 continuous, 1 black mark, 2 gap;
// another value is logged with `invalidMessage` and throws code 17.
PaperMode paperModeFromCode(unsigned value, const char* invalidMessage);

class CommandMethordRegisters : public CommandMethord {
  public:
    using CommandMethord::CommandMethord;

    // Capacities of the buffers the query facade hands to getPrinterName and to
    // getFirmwareVersion / getSerialNumber; a generator stores at most one byte
    // less than these.
    static constexpr unsigned kPrinterNameSize = 260;
    static constexpr unsigned kVersionTextSize = 128;

    // Text requests; each reply is the text itself.
    static constexpr const char* kPrinterNameRequest = "~WN00@ini,r,PrinterName~\r\n";
    static constexpr const char* kFirmwareVersionRequest = "~WN01@version~\r\n";
    static constexpr const char* kSerialNumberRequest = "~WN00@ini,r,Serial0~\r\n";
    // Header of a stored font file: drive, name, byte count; the file follows.
    static constexpr const char* kStoreFontHeader = "~DY%s:%s,b,T,%d,,";

    // getPrintSpeed: inches per second x 10, rounded to half inches (the register holds
    //   millimetres per second).
    // getPaperMode: a register value outside the table throws code 17.
    // getResolution: dots per inch.
    // getPrintMode: a register value outside the table throws code 17.
    LPSDK_SETTING_QUERIES(, override)
};

}  // namespace ORLN
