// The status-query benchmark body shared by the transports' benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <cstring>

#include "LabelPrinterSDK.h"

namespace lpsdk_bench {

// A host status reply of a printer that is ready: three framed lines.
constexpr const char* kReadyHostStatus =
    "\x02"
    "030,0,0,0,0,0,0,0,0,0,0,0\x03\r\n\x02"
    "000,0,0,0,0,0,0,0,00000000,0,0\x03\r\n\x02"
    "1234,0\x03\r\n";

// Queries the status of `h` once per iteration, then disconnects it.
inline void pollStatus(void* h, benchmark::State& state) {
    PrinterStatus status;
    std::memset(&status, 0, sizeof status);
    status.size = sizeof status;
    for (auto _ : state) {
        if (GetPrinterStatus(h, &status) != 0) state.SkipWithError("GetPrinterStatus failed");
    }
    DisconnectPrinter(h);
}

}  // namespace lpsdk_bench
