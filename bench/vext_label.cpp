// A 10-element VEXT label composed and printed through the C interface into
// the file trace, against a plain loop that formats the same commands with
// snprintf and writes the same bytes in the same number of fwrite calls, on a
// buffered and on an unbuffered stream.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "LabelPrinterSDK.h"
#include "log/Logger.h"
#include "ten_element_label.h"

namespace {

void BM_VextLabelThroughTheCInterface(benchmark::State& state) {
    ORLN::log::uninstall();
    void* h = nullptr;
    if (ConnectPrinter(LPSDK_PORT_FILE, "/dev/null", LANGUAGE_VEXT, &h) != 0) {
        state.SkipWithError("ConnectPrinter failed");
        return;
    }
    for (auto _ : state) composeTenElementLabel(h);
    DisconnectPrinter(h);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VextLabelThroughTheCInterface);

// Argument 1: the stream unbuffered, as the file trace writes (one system call
// per write); 0: buffered by the C library.
void BM_VextSnprintfFwriteBaseline(benchmark::State& state) {
    std::FILE* f = std::fopen("/dev/null", "w+b");
    if (state.range(0) == 1) std::setvbuf(f, nullptr, _IONBF, 0);
    char b[300];
    auto put = [&](int n) { std::fwrite(b, 1, static_cast<size_t>(n), f); };
    auto raw = [&](const char* s) { std::fwrite(s, 1, std::strlen(s), f); };
    // A line, then the quote byte, the content, the quote byte and CR LF.
    auto quoted = [&](int n, const char* content) {
        put(n);
        raw("\"");
        raw(content);
        raw("\"");
        raw("\r\n");
    };
    const char* text = "TEXT %d,%d,\"%s\",%d,%d,%d,0,";
    for (auto _ : state) {
        put(std::snprintf(b, sizeof b, "SIZE %d dot,%d dot\r\n", 812, 609));
        quoted(std::snprintf(b, sizeof b, text, 150, 40, "0", 0, 40, 50), "ACME PARCEL");
        quoted(std::snprintf(b, sizeof b, text, 150, 100, "0", 0, 20, 25), "SHIP TO: J. DOE");
        quoted(std::snprintf(b, sizeof b, text, 770, 150, "0", 90, 30, 30), "PRIORITY");
        quoted(std::snprintf(b, sizeof b, "BARCODE %d,%d,\"%s\",%d,%d,%d,%d,%d,", 40, 170, "128",
                             100, 1, 0, 2, 5),
               "1Z999AA10123456784");
        put(std::snprintf(b, sizeof b, "BOX %d,%d,%d,%d,%d\r\n", 10, 10, 802, 599, 4));
        put(std::snprintf(b, sizeof b, "DIAGONAL %d,%d,%d,%d,%d\r\n", 20, 140, 740, 140, 3));
        put(std::snprintf(b, sizeof b, "DIAGONAL %d,%d,%d,%d,%d\r\n", 20, 300, 740, 320, 2));
        put(std::snprintf(b, sizeof b, "BOX %d,%d,%d,%d,%d\r\n", 500, 350, 700, 450, 2));
        quoted(std::snprintf(b, sizeof b, text, 560, 405, "0", 0, 30, 30), "FRAGILE");
        put(std::snprintf(b, sizeof b, "PRINT %d,%d\r\n", 1, 1));
        benchmark::ClobberMemory();
    }
    std::fclose(f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VextSnprintfFwriteBaseline)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
