// VEXZ over loopback TCP to the fake network printer: composing and printing a
// 10-element label (target: 10 000 labels per second or more), and one status
// query against a printer that answers at once (target: 5 ms or less; the
// reply ends at its framing, and a quiet line needs no drain wait).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "LabelPrinterSDK.h"
#include "support/FakeNetPrinter.h"

namespace {

using lpsdk_test::FakeNetPrinter;
using lpsdk_test::Reply;

// A failed connection marks the benchmark as skipped but does not leave the caller, so each caller
// tests the returned handle for nullptr and returns before its loop.
void* connectTo(const FakeNetPrinter& printer, benchmark::State& state) {
    void* handle = nullptr;
    if (ConnectPrinter(LPSDK_PORT_NET, printer.ip().c_str(), LANGUAGE_VEXZ, &handle) != 0)
        state.SkipWithError("ConnectPrinter failed");
    return handle;
}

void BM_ComposeAndPrintLabel(benchmark::State& state) {
    FakeNetPrinter printer(FakeNetPrinter::loopback(200));
    printer.keepReceived(false);
    void* h = connectTo(printer, state);
    if (h == nullptr) return;
    // Counts failing calls over the whole run. Each comparison adds 0 or 1, so the loop does no
    // error reporting and one failure is enough to reject the result afterwards.
    int failures = 0;
    for (auto _ : state) {
        // Size first and print last. Between them come the ten elements: four texts, two barcodes,
        // two rectangles and two lines.
        failures += SetLabelSize(h, 800, 600) != 0;
        failures += PrintText(h, 20, 20, "0", "Ship to: ACME Corp.", ROTATED_0, 30, 30, 0) != 0;
        failures += PrintText(h, 20, 60, "0", "1200 Harbor Road", ROTATED_0, 25, 25, 0) != 0;
        failures += PrintText(h, 20, 95, "0", "Order 4711-0815", ROTATED_0, 25, 25, 0) != 0;
        failures += PrintText(h, 500, 20, "0", "PRIORITY", ROTATED_90, 40, 40, 1) != 0;
        failures += PrintBarcode1D(h, 20, 140, BARCODE_CODE128, ROTATED_0, "004711081500", 80, 1, 2,
                                   6) != 0;
        // Twelve digits: the thirteenth digit of an EAN-13 symbol is its check digit, which is not
        // passed here.
        failures +=
            PrintBarcode1D(h, 20, 260, BARCODE_EAN13, ROTATED_0, "400638133393", 60, 1, 2, 4) != 0;
        failures += PrintRectangle(h, 10, 10, 780, 580, 3) != 0;
        failures += PrintRectangle(h, 480, 10, 100, 300, 2) != 0;
        failures += PrintLine(h, 10, 350, 790, 350, 2) != 0;
        failures += PrintLine(h, 400, 350, 400, 590, 2) != 0;
        failures += PrintLabel(h, 1, 1) != 0;
    }
    if (failures) state.SkipWithError("an entry point failed");
    state.SetItemsProcessed(state.iterations());
    // A rate counter is divided by the elapsed time, which is wall time here because of
    // UseRealTime.
    state.counters["labels_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Disconnects while the fake printer still exists; it is destroyed only on return.
    DisconnectPrinter(h);
}
BENCHMARK(BM_ComposeAndPrintLabel)->UseRealTime();

void BM_GetPrinterStatus(benchmark::State& state) {
    FakeNetPrinter printer(FakeNetPrinter::loopback(201));
    printer.keepReceived(false);
    // The literals are split after \x02 because a hex escape takes in every hex digit that
    // follows: "\x02030" would be read as one escape, not as STX and "030".
    printer.answer("~HS\r\n", Reply().send("\x02"
                                           "030,0,0,0,0,0,0,0,0,0,0,0\x03\r\n\x02"
                                           "000,0,0,0,0,0,0,0,00000000,0,0\x03\r\n\x02"
                                           "1234,0\x03\r\n"));
    void* h = connectTo(printer, state);
    if (h == nullptr) return;
    // One record serves all iterations, cleared and given its size once, outside the measured
    // loop.
    PrinterStatus status;
    std::memset(&status, 0, sizeof status);
    status.size = sizeof status;
    for (auto _ : state) {
        if (GetPrinterStatus(h, &status) != 0) state.SkipWithError("GetPrinterStatus failed");
    }
    DisconnectPrinter(h);
}
// Wall time, because CPU time would leave out the wait for the reply.
BENCHMARK(BM_GetPrinterStatus)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
