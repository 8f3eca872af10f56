// A 10-element VEXZ label composed and printed through the C interface into
// the file trace, against a plain loop that formats the same commands with
// snprintf and writes each with one fwrite.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "LabelPrinterSDK.h"
#include "log/Logger.h"
#include "ten_element_label.h"

namespace {

// Measures the shared ten-element label once through the library and once as bare formatting and
// stdio writes, with one label counted as one item in both. The handle and the stream are opened
// once and reused, so connection cost stays out of the times. The baseline's numbers are worked
// out by hand from composeTenElementLabel, so a change to that label has to be carried over here.
void BM_VexzLabelThroughTheCInterface(benchmark::State& state) {
    ORLN::log::uninstall();
    void* h = nullptr;
    if (ConnectPrinter(LPSDK_PORT_FILE, "/dev/null", LANGUAGE_VEXZ, &h) != 0) {
        state.SkipWithError("ConnectPrinter failed");
        return;
    }
    for (auto _ : state) composeTenElementLabel(h);
    DisconnectPrinter(h);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VexzLabelThroughTheCInterface);

void BM_SnprintfFwriteBaseline(benchmark::State& state) {
    std::FILE* f = std::fopen("/dev/null", "w+b");
    char b[300];
    auto put = [&](int n) { std::fwrite(b, 1, static_cast<size_t>(n), f); };
    for (auto _ : state) {
        put(std::snprintf(b, sizeof b, "^XA^PW%d^LL%d", 812, 609));
        // The size arguments swap places: the call's 40, 50 is written as 50,40.
        put(std::snprintf(b, sizeof b, "^A@%c,%d,%d,%s^FO%d,%d^FH_^FD%s^FS", 'N', 50, 40, "0", 150,
                          40, "ACME PARCEL"));
        put(std::snprintf(b, sizeof b, "^A@%c,%d,%d,%s^FO%d,%d^FH_^FD%s^FS", 'N', 25, 20, "0", 150,
                          100, "SHIP TO: J. DOE"));
        put(std::snprintf(b, sizeof b, "^A@%c,%d,%d,%s^FO%d,%d^FH_^FR^FD%s^FS", 'R', 30, 30, "0",
                          770, 150, "PRIORITY"));
        // The barcode takes three writes: this head, the data and the closing ^FS. The 2.5 is the
        // call's 5 divided by its 2.
        put(std::snprintf(b, sizeof b, "^FO%d,%d^BY%d,%.1f^BC%c,%d,%c,%c^FH_^FD", 40, 170, 2, 2.5,
                          'N', 100, 'Y', 'N'));
        put(std::snprintf(b, sizeof b, "%s", "1Z999AA10123456784"));
        put(std::snprintf(b, sizeof b, "^FS"));
        put(std::snprintf(b, sizeof b, "^FO%d,%d^GB%d,%d,%d^FS", 10, 10, 792, 589, 4));
        // A level line becomes a box as high as the line is thick: 740 - 20 = 720 wide, 3 high.
        put(std::snprintf(b, sizeof b, "^FO%d,%d^GB%d,%d,%d,B,0^FS", 20, 140, 720, 3, 3));
        // The sloping line is given by its extent: 720 across and 320 - 300 = 20 down.
        put(std::snprintf(b, sizeof b, "^FO%d,%d^GD%d,%d,%d,B,%c^FS", 20, 300, 720, 20, 2, 'L'));
        put(std::snprintf(b, sizeof b, "^FO%d,%d^GB%d,%d,%d^FS", 500, 350, 200, 100, 2));
        put(std::snprintf(b, sizeof b, "^A@%c,%d,%d,%s^FO%d,%d^FH_^FD%s^FS", 'N', 30, 30, "0", 560,
                          405, "FRAGILE"));
        put(std::snprintf(b, sizeof b, "^PQ%d,,%d^XZ\r\n", 1, 1));
        benchmark::ClobberMemory();
    }
    std::fclose(f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SnprintfFwriteBaseline);

}  // namespace

BENCHMARK_MAIN();
