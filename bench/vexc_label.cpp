// VEXC labels through the C interface into the file trace: a 10-element
// label composed, buffered and sent in one write (the input /dev/zero answers
// every paper-mode question with continuous media), against a plain loop that
// formats the same bytes with snprintf and writes them with fwrite; and the
// cost of composing labels of 10 to 10000 elements.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "LabelPrinterSDK.h"
#include "log/Logger.h"

namespace {

void* connectToNull() {
    ORLN::log::uninstall();
    void* h = nullptr;
    if (ConnectPrinter(LPSDK_PORT_FILE, "/dev/null|/dev/zero", LANGUAGE_VEXC, &h) != 0)
        return nullptr;
    return h;
}

void BM_VexcLabelThroughTheCInterface(benchmark::State& state) {
    void* h = connectToNull();
    if (h == nullptr) {
        state.SkipWithError("ConnectPrinter failed");
        return;
    }
    for (auto _ : state) {
        SetLabelSize(h, 812, 609);
        PrintText(h, 150, 40, "4", "ACME PARCEL", ROTATED_0, 0, 2, 0);
        PrintText(h, 150, 100, "4", "SHIP TO: J. DOE", ROTATED_0, 0, 1, 0);
        PrintText(h, 770, 150, "4", "PRIORITY", ROTATED_90, 0, 1, 0);
        PrintBarcode1D(h, 40, 170, BARCODE_CODE128, ROTATED_0, "1Z999AA10123456784", 100, 1, 2, 5);
        PrintRectangle(h, 10, 10, 792, 589, 4);
        PrintLine(h, 20, 140, 740, 140, 3);
        PrintLine(h, 20, 300, 740, 320, 2);
        PrintRectangle(h, 500, 350, 200, 100, 2);
        PrintText(h, 560, 405, "4", "FRAGILE", ROTATED_0, 0, 1, 0);
        PrintLabel(h, 1, 1);
    }
    DisconnectPrinter(h);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VexcLabelThroughTheCInterface);

void BM_SnprintfFwriteBaseline(benchmark::State& state) {
    std::FILE* f = std::fopen("/dev/null", "w+b");
    char b[1024];
    for (auto _ : state) {
        std::fwrite("\x1B\x6A\x12", 1, 3, f);
        int n = std::snprintf(
            b, sizeof b,
            "! %d %d %d %d %d\r\nIN-DOTS\r\nPW %d\r\nPH %d\r\n"
            "TEXT %s %d %d %d %s\r\nTEXT %s %d %d %d %s\r\n"
            "TEXT90 %s %d %d %d %s\r\nBT 7 0 5\r\nBARCODE %s %d %d %d %d %d %s\r\n"
            "BOX %d %d %d %d %d\r\nLINE %d %d %d %d %d\r\nLINE %d %d %d %d %d\r\n"
            "BOX %d %d %d %d %d\r\nTEXT %s %d %d %d %s\r\nPRINT\r\n",
            0, 200, 200, 609, 1, 812, 609, "4", 2, 150, 40, "ACME PARCEL", "4", 1, 150, 100,
            "SHIP TO: J. DOE", "4", 1, 770, 150, "PRIORITY", "128", 2, 2, 100, 40, 170,
            "1Z999AA10123456784", 10, 10, 802, 599, 4, 20, 140, 740, 140, 3, 20, 300, 740, 320, 2,
            500, 350, 700, 450, 2, "4", 1, 560, 405, "FRAGILE");
        std::fwrite(b, 1, static_cast<size_t>(n), f);
        benchmark::ClobberMemory();
    }
    std::fclose(f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SnprintfFwriteBaseline);

// Items are elements: the time per item is the cost of placing one element,
// which stays flat from 10 to 10000 elements when appending never copies the
// label.
void BM_VexcComposeElements(benchmark::State& state) {
    void* h = connectToNull();
    if (h == nullptr) {
        state.SkipWithError("ConnectPrinter failed");
        return;
    }
    const int elements = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SetLabelSize(h, 812, 609);
        for (int i = 0; i < elements; ++i) PrintLine(h, 20, i % 600, 740, i % 600, 1);
    }
    DisconnectPrinter(h);
    state.SetItemsProcessed(state.iterations() * elements);
}
BENCHMARK(BM_VexcComposeElements)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
