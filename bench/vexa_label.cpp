// A 10-element VEXA label composed and printed through the C interface into
// the file trace, against a plain loop that formats the same commands with
// snprintf and writes each with one fwrite.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "LabelPrinterSDK.h"
#include "log/Logger.h"

namespace {

// Times one whole label per iteration in two ways, so that their item rates can be set side by
// side. The first benchmark drives a single connected handle, each pass running from SetLabelSize
// to PrintLabel. The second formats ready-made commands into one reused buffer and hands them to
// stdio. Both write to /dev/null and keep opening and closing outside the timed loop.
void BM_VexaLabelThroughTheCInterface(benchmark::State& state) {
    ORLN::log::uninstall();
    void* h = nullptr;
    if (ConnectPrinter(LPSDK_PORT_FILE, "/dev/null", LANGUAGE_VEXA, &h) != 0) {
        state.SkipWithError("ConnectPrinter failed");
        return;
    }
    for (auto _ : state) {
        SetLabelSize(h, 812, 609);
        PrintText(h, 150, 40, "3", "ACME PARCEL", ROTATED_0, 2, 2, 0);
        PrintText(h, 150, 100, "2", "SHIP TO: J. DOE", ROTATED_0, 1, 1, 0);
        PrintText(h, 770, 150, "A08", "PRIORITY", ROTATED_90, 2, 2, 0);
        PrintBarcode1D(h, 40, 170, BARCODE_CODE128, ROTATED_0, "1Z999AA10123456784", 100, 1, 2, 5);
        PrintRectangle(h, 10, 10, 792, 589, 4);
        PrintLine(h, 20, 140, 740, 140, 3);
        PrintLine(h, 20, 300, 740, 320, 2);
        PrintRectangle(h, 500, 350, 200, 100, 2);
        PrintText(h, 560, 405, "2", "FRAGILE", ROTATED_0, 2, 2, 0);
        PrintLabel(h, 1, 1);
    }
    DisconnectPrinter(h);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VexaLabelThroughTheCInterface);

void BM_SnprintfFwriteBaseline(benchmark::State& state) {
    std::FILE* f = std::fopen("/dev/null", "w+b");
    char b[300];
    // The snprintf in the argument fills b before this body runs, and its result is the length to
    // write. It must stay below sizeof b, since snprintf reports the full length even when it cuts
    // the text.
    auto put = [&](int n) { std::fwrite(b, 1, static_cast<size_t>(n), f); };
    for (auto _ : state) {
        // The literal is split after \x01 because a hex escape takes in every hex digit that
        // follows, D included.
        put(std::snprintf(b, sizeof b, "%s",
                          "\x01"
                          "D\r\n"));
        put(std::snprintf(b, sizeof b,
                          "\x02"
                          "N\r\n\x02"
                          "Kw%04d\r\n\x02"
                          "c%04d\r\n\x02"
                          "L\r\nA2\r\n",
                          812, 609));
        // The row goes before the column: x 150, y 40 gives 132200000400150 ahead of the text.
        put(std::snprintf(b, sizeof b, "%d%d%d%d000%04d%04d%s\r\n", 1, 3, 2, 2, 40, 150,
                          "ACME PARCEL"));
        put(std::snprintf(b, sizeof b, "%d%d%d%d000%04d%04d%s\r\n", 1, 2, 1, 1, 100, 150,
                          "SHIP TO: J. DOE"));
        // Font "A08" puts a 9 in the font digit's place and its name where the others have 000:
        // 2922A0801500770.
        put(std::snprintf(b, sizeof b, "%d9%d%d%s%04d%04d%s\r\n", 2, 2, 2, "A08", 150, 770,
                          "PRIORITY"));
        put(std::snprintf(b, sizeof b, "%d%c%c%c%03d%04d%04d%s\r\n", 1, 'E', '5', '2', 100, 170, 40,
                          "1Z999AA10123456784"));
        put(std::snprintf(b, sizeof b, "1X11000%04d%04db%04d%04d%04d%04d\r\n", 10, 10, 792, 589, 4,
                          4));
        // Start, far end, then the start again, each row first: 0140 0020, 0140 0740, 0140 0020.
        put(std::snprintf(b, sizeof b, "1X11%03d%04d%04dP0010001%04d%04d%04d%04d\r\n", 3, 140, 20,
                          140, 740, 140, 20));
        put(std::snprintf(b, sizeof b, "1X11%03d%04d%04dP0010001%04d%04d%04d%04d\r\n", 2, 300, 20,
                          320, 740, 300, 20));
        put(std::snprintf(b, sizeof b, "1X11000%04d%04db%04d%04d%04d%04d\r\n", 350, 500, 200, 100,
                          2, 2));
        put(std::snprintf(b, sizeof b, "%d%d%d%d000%04d%04d%s\r\n", 1, 2, 2, 2, 405, 560,
                          "FRAGILE"));
        put(std::snprintf(b, sizeof b, "Q%04d\r\nE\r\n", 1));
        // %c writes the 2 as the byte 0x02, not as a digit.
        put(std::snprintf(b, sizeof b, "%cJP%03d\r\n", 2, 0));
        put(std::snprintf(b, sizeof b, "%s",
                          "\x02"
                          "H\r\n"));
        benchmark::ClobberMemory();
    }
    std::fclose(f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SnprintfFwriteBaseline);

}  // namespace

BENCHMARK_MAIN();
