// A 10-element VEXE label composed and printed through the C interface into
// the file trace, against a plain loop that formats the same bytes with
// snprintf and writes them with fwrite in the same 27 writes (header, data
// and trailer of each quoted element apart, four bars per rectangle).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "LabelPrinterSDK.h"
#include "log/Logger.h"

namespace {

void BM_VexeLabelThroughTheCInterface(benchmark::State& state) {
    ORLN::log::uninstall();
    void* h = nullptr;
    if (ConnectPrinter(LPSDK_PORT_FILE, "/dev/null", LANGUAGE_VEXE, &h) != 0) {
        state.SkipWithError("ConnectPrinter failed");
        return;
    }
    for (auto _ : state) {
        SetLabelSize(h, 812, 609);
        PrintText(h, 150, 40, "3", "ACME PARCEL", ROTATED_0, 2, 3, 0);
        PrintText(h, 150, 100, "2", "SHIP TO: J. DOE", ROTATED_0, 1, 1, 0);
        PrintText(h, 770, 150, "3", "PRIORITY", ROTATED_90, 2, 2, 1);
        PrintBarcode1D(h, 40, 170, BARCODE_CODE128, ROTATED_0, "1Z999AA10123456784", 100, 1, 2, 5);
        PrintRectangle(h, 10, 10, 792, 589, 4);
        PrintLine(h, 20, 140, 740, 140, 3);
        PrintLine(h, 740, 320, 20, 300, 2);
        PrintRectangle(h, 500, 350, 200, 100, 2);
        PrintText(h, 560, 405, "3", "FRAGILE", ROTATED_0, 2, 2, 0);
        PrintLabel(h, 1, 1);
    }
    DisconnectPrinter(h);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VexeLabelThroughTheCInterface);

// range(0): 0 a buffered stream; 1 an unbuffered one, as the file trace
// writes (every write reaches the file before the call returns).
void BM_SnprintfFwriteBaseline(benchmark::State& state) {
    std::FILE* f = std::fopen("/dev/null", "w+b");
    if (state.range(0) == 1) std::setvbuf(f, nullptr, _IONBF, 0);
    char b[300];
    auto put = [&](int n) { std::fwrite(b, 1, static_cast<size_t>(n), f); };
    auto quoted = [&](int n, const char* data) {
        put(n);
        std::fwrite(data, 1, std::strlen(data), f);
        std::fwrite("\"\r\n", 1, 3, f);
    };
    auto bars = [&](int x, int y, int w, int h, int t) {
        put(std::snprintf(b, sizeof b, "LO%d,%d,%d,%d\r\n", x, y, w, t));
        put(std::snprintf(b, sizeof b, "LO%d,%d,%d,%d\r\n", x, y + h - t, w, t));
        put(std::snprintf(b, sizeof b, "LO%d,%d,%d,%d\r\n", x, y, t, h));
        put(std::snprintf(b, sizeof b, "LO%d,%d,%d,%d\r\n", x + w - t, y, t, h));
    };
    const char* text = "A%d,%d,%c,%c,%d,%d,%c,\"";
    for (auto _ : state) {
        put(std::snprintf(b, sizeof b, "q%d\r\n", 812));
        quoted(std::snprintf(b, sizeof b, text, 150, 40, '0', '3', 2, 3, 'N'), "ACME PARCEL");
        quoted(std::snprintf(b, sizeof b, text, 150, 100, '0', '2', 1, 1, 'N'), "SHIP TO: J. DOE");
        quoted(std::snprintf(b, sizeof b, text, 770, 150, '1', '3', 2, 2, 'R'), "PRIORITY");
        quoted(std::snprintf(b, sizeof b, "B%d,%d,%c,%s,%d,%d,%d,%c,\"", 40, 170, '0', "1", 2, 5,
                             100, 'B'),
               "1Z999AA10123456784");
        bars(10, 10, 792, 589, 4);
        put(std::snprintf(b, sizeof b, "LS%d,%d,%d,%d,%d\r\n", 20, 140, 3, 740, 140));
        put(std::snprintf(b, sizeof b, "LS%d,%d,%d,%d,%d\r\n", 20, 300, 2, 740, 320));
        bars(500, 350, 200, 100, 2);
        quoted(std::snprintf(b, sizeof b, text, 560, 405, '0', '3', 2, 2, 'N'), "FRAGILE");
        put(std::snprintf(b, sizeof b, "P%d,%d\r\n", 1, 1));
        benchmark::ClobberMemory();
    }
    std::fclose(f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SnprintfFwriteBaseline)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
