// Peak resident memory of printing a photo from its file (PrintImageFile into
// a file trace on /dev/null), per binarisation method and image size. Each
// case runs once in a child process; the figure is the growth of the peak
// resident set over the child's resident set just before the call
// (peak_MiB), next to the size of the compressed graphic field the command
// carries (field_MiB) and of the file (file_MiB).
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "LabelPrinterSDK.h"

namespace {

// A photo-like JPEG written row by row (no whole image in memory).
std::string photoJpeg(int width, int height) {
    std::string path = "/tmp/lpsdk_bench_photo_" + std::to_string(width) + "x" +
                       std::to_string(height) + "_" + std::to_string(getpid()) + ".jpg";
    FILE* f = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = width;
    c.image_height = height;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::string row(static_cast<size_t>(width) * 3, '\0');
    unsigned noise = 7;
    while (c.next_scanline < c.image_height) {
        const double fy = c.next_scanline / static_cast<double>(height);
        for (int x = 0; x < width; ++x) {
            const double fx = x / static_cast<double>(width);
            const double base = 128 + 90 * std::sin(fx * 9 + std::cos(fy * 7)) * std::cos(fy * 5);
            for (int ch = 0; ch < 3; ++ch) {
                noise = noise * 1103515245u + 12345u;
                int v = static_cast<int>(base + ch * 20 * std::sin(fx * 3 + ch)) +
                        static_cast<int>((noise >> 16) % 9) - 4;
                row[static_cast<size_t>(x) * 3 + ch] = static_cast<char>(v < 0     ? 0
                                                                         : v > 255 ? 255
                                                                                   : v);
            }
        }
        JSAMPROW r = reinterpret_cast<JSAMPROW>(&row[0]);
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
    return path;
}

long statusKiB(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, std::strlen(key), key) == 0)
            return std::stol(line.substr(std::strlen(key)));
    return -1;
}

long fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return static_cast<long>(in.tellg());
}

struct Figures {
    long peakGrowthKiB = -1;
    long fieldBytes = -1;
};

// Runs one PrintImageFile in a child and reports its figures.
Figures measure(const std::string& image, int method) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const std::string trace = "/tmp/lpsdk_bench_trace_" + std::to_string(getpid()) + ".prn";
        void* h = nullptr;
        Figures f;
        if (ConnectPrinter(LPSDK_PORT_FILE, trace.c_str(), LANGUAGE_VEXZ, &h) == 0 &&
            SetImageBinaryMethod(h, method, 128) == 0) {
            std::ofstream("/proc/self/clear_refs") << "5";  // reset the peak
            long before = statusKiB("VmRSS:");
            if (PrintImageFile(h, 0, 0, image.c_str()) == 0)
                f.peakGrowthKiB = statusKiB("VmHWM:") - before;
            DisconnectPrinter(h);
            f.fieldBytes = fileBytes(trace);  // the trace is complete once closed
        }
        std::remove(trace.c_str());
        ssize_t written = write(fds[1], &f, sizeof f);
        _exit(written == sizeof f ? 0 : 1);
    }
    close(fds[1]);
    Figures f;
    if (read(fds[0], &f, sizeof f) != sizeof f) f = Figures{};
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return f;
}

void BM_PrintImageFilePeakMemory(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = width * 3 / 4;
    const int method = static_cast<int>(state.range(1));
    const std::string image = photoJpeg(width, height);
    Figures f;
    for (auto _ : state) f = measure(image, method);
    state.counters["peak_MiB"] = f.peakGrowthKiB / 1024.0;
    state.counters["field_MiB"] = f.fieldBytes / (1024.0 * 1024.0);
    state.counters["file_MiB"] = fileBytes(image) / (1024.0 * 1024.0);
    if (f.peakGrowthKiB < 0) state.SkipWithError("the print failed");
    std::remove(image.c_str());
}
BENCHMARK(BM_PrintImageFilePeakMemory)
    ->ArgsProduct({{1000, 4000, 8000, 16000}, {2, 3, 4, 5}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
