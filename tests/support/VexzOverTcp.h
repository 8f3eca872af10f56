// A VEXZ device handle connected over TCP to a fake printer on loopback.
#pragma once

#include <string>

#include "LabelPrinterSDK.h"
#include "support/FakeNetPrinter.h"

namespace lpsdk_test {

// A fake printer on the test's own loopback address n and a VEXZ handle
// connected to it; `code` is ConnectPrinter's result.
class VexzOverTcp {
  public:
    explicit VexzOverTcp(int n) : printer(FakeNetPrinter::loopback(n)) {
        code = ConnectPrinter(LPSDK_PORT_NET, printer.ip().c_str(), LANGUAGE_VEXZ, &handle);
    }
    ~VexzOverTcp() {
        if (handle) DisconnectPrinter(handle);
    }
    VexzOverTcp(const VexzOverTcp&) = delete;
    VexzOverTcp& operator=(const VexzOverTcp&) = delete;

    // Sets the read and write time-outs (and nothing else).
    int timeouts(unsigned readMs, unsigned writeMs = 3000) {
        TimeoutParams t{readMs, writeMs, 0, 0};
        return SetPortTimeout(handle, &t);
    }

    FakeNetPrinter printer;
    void* handle = nullptr;
    int code = -1;
};

// Host status reply: three framed lines, the fields of line 1 and line 2 given.
inline std::string hostStatus(const std::string& line1, const std::string& line2) {
    return "\x02" + line1 + "\x03\r\n\x02" + line2 + "\x03\r\n\x02" + "1234,0\x03\r\n";
}

// Answers the thirteen register requests of GetPrintParams with values that
// decode to: speed 4, density 10, black mark, 203 dpi, gap sensor, length 480,
// tear offset -5, peel-off, thermal transfer, vertical offset -10, horizontal
// offset 10, inverted.
inline void answerRegisters(FakeNetPrinter& printer) {
    // Register request -> value the printer sends back (hexadecimal).
    const struct {
        const char* request;
        const char* value;
    } registers[] = {
        {"~WN00@eep,r,0x0f,0,15~\r\n", "66"},    // 102 mm/s: 4 in/s
        {"~WN00@eep,r,12,0,7~\r\n", "0A"},       // density 10
        {"~WN00@eep,r,1C,0,2~\r\n", "1"},        // black mark (3)
        {"~WN00@eep,r,0x18,0,7~\r\n", "8"},      // 8 dots/mm: 203 dpi
        {"~WN00@eep,r,0x2B,0,2~\r\n", "1"},      // gap sensor (3)
        {"~WN00@eep,r,0x1C,0,2~\r\n", "1"},      // non-zero: length from 0x1B
        {"~WN00@eep,r,0x1B,0,15~\r\n", "1E0"},   // 480
        {"~WN00@eep,r,0x01,0,7~\r\n", "85"},     // tear offset -5
        {"~WN00@eep,r,0x1C,4,7~\r\n", "2"},      // peel-off (2)
        {"~WN00@eep,r,0x0D,0,1~\r\n", "1"},      // thermal transfer (2)
        {"~WN00@eep,r,0x01,8,15~\r\n", "8A"},    // vertical offset -10
        {"~WN00@eep,r,0x0C,0,15~\r\n", "FFF6"},  // horizontal offset 10
        {"~WN00@eep,r,0x48,0,1~\r\n", "1"},      // inverted (2)
    };
    for (const auto& r : registers)
        printer.answer(r.request, Reply().send(std::string(r.value) + "\r\n"));
}

}  // namespace lpsdk_test
