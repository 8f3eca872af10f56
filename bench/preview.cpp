// Preview of the 10-element shipping label at 203 dpi: the VEXZ stream the
// SDK writes for it interpreted, drawn and encoded as PNG (in memory), per
// label (target: 200 labels per second on one core). One more render is
// measured for memory: every heap allocation of the process (malloc and
// operator new, the libraries' included) is counted, and the peak during
// the render minus the page bitmap is reported as extra_KiB (target: at most
// 1024).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "LabelPrinterSDK.h"
#include "log/Logger.h"
#include "preview/Interpreter.h"
#include "preview/Page.h"
#include "preview/Render.h"
#include "support/TraceFiles.h"
#include "ten_element_label.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LPSDK_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define LPSDK_SANITIZED 1
#endif

// Counted on glibc, where the sanitizer does not own the allocator.
#if defined(__GLIBC__) && !defined(LPSDK_SANITIZED)
// Every allocation of the process goes through these (the shared libraries
// too: the program's definitions come first), counted by their usable size.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {
std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

void* counted(void* p) {
    if (p) {
        long long live = g_live += static_cast<long long>(malloc_usable_size(p));
        long long peak = g_peak.load(std::memory_order_relaxed);
        while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
        }
    }
    return p;
}
void uncount(void* p) {
    if (p) g_live -= static_cast<long long>(malloc_usable_size(p));
}
}  // namespace

extern "C" {
void* malloc(size_t n) {
    return counted(__libc_malloc(n));
}
void* calloc(size_t n, size_t m) {
    return counted(__libc_calloc(n, m));
}
void* realloc(void* p, size_t n) {
    uncount(p);
    void* q = __libc_realloc(p, n);
    if (q == nullptr && n != 0) counted(p);  // the old block stays
    return counted(q);
}
void free(void* p) {
    uncount(p);
    __libc_free(p);
}
void* memalign(size_t a, size_t n) {
    return counted(__libc_memalign(a, n));
}
void* aligned_alloc(size_t a, size_t n) {
    return counted(__libc_memalign(a, n));
}
int posix_memalign(void** out, size_t a, size_t n) {
    void* p = counted(__libc_memalign(a, n));
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
}
#define LPSDK_COUNTS_ALLOCATIONS 1
#endif

namespace {

using namespace ORLN::preview;

std::string tenElementStream() {
    const std::string path = "/tmp/lpsdk_bench_preview_" + std::to_string(getpid()) + ".prn";
    void* h = nullptr;
    if (ConnectPrinter(LPSDK_PORT_FILE, path.c_str(), LANGUAGE_VEXZ, &h) != 0) return "";
    composeTenElementLabel(h);
    DisconnectPrinter(h);
    std::string bytes = lpsdk_test::slurp(path);
    std::remove(path.c_str());
    return bytes;
}

// Interprets, draws and encodes the stream's first label; false on failure.
bool renderOnce(const std::string& stream, Page& page, std::vector<std::uint8_t>& png) {
    Document doc;
    InterpretOptions options;
    interpretVEXZ(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size(), options,
                  doc);
    if (doc.error != StreamError::None || doc.labels.empty()) return false;
    std::vector<std::string> warnings;
    renderLabel(doc.labels[0], options.dpi, page, warnings);
    std::string why;
    png.clear();
    return warnings.empty() && encodePng(page, png, why);
}

void BM_PreviewTenElementLabel203(benchmark::State& state) {
    ORLN::log::uninstall();
    const std::string stream = tenElementStream();
    Page page;
    std::vector<std::uint8_t> png;
    if (stream.empty() || !renderOnce(stream, page, png)) {
        state.SkipWithError("the label cannot be previewed");
        return;
    }
    for (auto _ : state) {
        if (!renderOnce(stream, page, png)) state.SkipWithError("the preview failed");
        benchmark::DoNotOptimize(png.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["png_bytes"] = double(png.size());

#ifdef LPSDK_COUNTS_ALLOCATIONS
    // One render from nothing kept (a fresh page and PNG buffer); the font and
    // its glyphs were loaded by the runs above, as in any longer-lived process.
    {
        const long long before = g_live.load();
        g_peak = before;
        Page fresh;
        std::vector<std::uint8_t> out;
        renderOnce(stream, fresh, out);
        const long long extra = g_peak.load() - before - static_cast<long long>(fresh.bytes());
        state.counters["page_KiB"] = double(fresh.bytes()) / 1024.0;
        state.counters["extra_KiB"] = double(extra) / 1024.0;
        if (extra > 1024 * 1024) state.SkipWithError("more than the page bitmap plus 1 MiB");
    }
#endif
}
BENCHMARK(BM_PreviewTenElementLabel203)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
