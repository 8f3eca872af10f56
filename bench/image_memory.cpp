// Peak resident memory and time of printing a photo from its file
// (PrintImageFile into a file trace), per language, binarisation method, file
// format and image size. Each case runs once in a child process; the figure is
// the growth of the peak resident set over the child's resident set just
// before the call (peak_MiB), next to the size of the command the image gave
// (field_MiB), the bound 16 MiB + field (bound_MiB) and the file (file_MiB).
// Time: the call (print_ms) against the decode floor measured in the same run
// (floor_ms: the file decoded to RGBA rows by the decoding library alone, as
// often as the method decodes it: twice for Otsu, also in a child) and their
// ratio; each the median of three, print and floor taken in turn. The peak
// is the largest of the three.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <spng.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "LabelPrinterSDK.h"

namespace {

// One row of a photo-like RGB picture: soft gradients with sensor noise.
void photoRow(std::string& row, int y, int width, int height, unsigned& noise) {
    const double fy = y / static_cast<double>(height);
    for (int x = 0; x < width; ++x) {
        const double fx = x / static_cast<double>(width);
        const double base = 128 + 90 * std::sin(fx * 9 + std::cos(fy * 7)) * std::cos(fy * 5);
        for (int ch = 0; ch < 3; ++ch) {
            noise = noise * 1103515245u + 12345u;
            int v = static_cast<int>(base + ch * 20 * std::sin(fx * 3 + ch)) +
                    static_cast<int>((noise >> 16) % 9) - 4;
            row[static_cast<size_t>(x) * 3 + ch] = static_cast<char>(v < 0 ? 0 : v > 255 ? 255 : v);
        }
    }
}

std::string photoPath(int width, int height, const char* extension) {
    return "/tmp/lpsdk_bench_photo_" + std::to_string(width) + "x" + std::to_string(height) + "_" +
           std::to_string(getpid()) + extension;
}

// The photo as a JPEG written row by row (no whole image in memory).
std::string photoJpeg(int width, int height) {
    std::string path = photoPath(width, height, ".jpg");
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
        photoRow(row, static_cast<int>(c.next_scanline), width, height, noise);
        JSAMPROW r = reinterpret_cast<JSAMPROW>(&row[0]);
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
    return path;
}

// The photo as an RGB PNG written row by row.
std::string photoPng(int width, int height) {
    std::string path = photoPath(width, height, ".png");
    FILE* f = std::fopen(path.c_str(), "wb");
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_png_file(ctx, f);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(width);
    ihdr.height = static_cast<uint32_t>(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    spng_set_ihdr(ctx, &ihdr);
    spng_encode_image(ctx, nullptr, 0, SPNG_FMT_PNG,
                      SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
    std::string row(static_cast<size_t>(width) * 3, '\0');
    unsigned noise = 7;
    for (int y = 0; y < height; ++y) {
        photoRow(row, y, width, height, noise);
        spng_encode_row(ctx, row.data(), row.size());
    }
    spng_ctx_free(ctx);
    std::fclose(f);
    return path;
}

// The file decoded to RGBA rows by the decoding library alone (the floor).
void decodeAlone(const std::string& path, bool png) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (png) {
        spng_ctx* ctx = spng_ctx_new(0);
        spng_set_png_file(ctx, f);
        spng_ihdr ihdr{};
        spng_get_ihdr(ctx, &ihdr);
        spng_decode_image(ctx, nullptr, 0, SPNG_FMT_RGBA8,
                          SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
        std::string row(static_cast<size_t>(ihdr.width) * 4, '\0');
        for (uint32_t y = 0; y < ihdr.height; ++y) spng_decode_row(ctx, &row[0], row.size());
        spng_ctx_free(ctx);
    } else {
        jpeg_decompress_struct d{};
        jpeg_error_mgr err{};
        d.err = jpeg_std_error(&err);
        jpeg_create_decompress(&d);
        jpeg_stdio_src(&d, f);
        jpeg_read_header(&d, TRUE);
        d.out_color_space = JCS_EXT_RGBA;
        jpeg_start_decompress(&d);
        std::string row(static_cast<size_t>(d.output_width) * 4, '\0');
        while (d.output_scanline < d.output_height) {
            JSAMPROW r = reinterpret_cast<JSAMPROW>(&row[0]);
            jpeg_read_scanlines(&d, &r, 1);
        }
        jpeg_finish_decompress(&d);
        jpeg_destroy_decompress(&d);
    }
    std::fclose(f);
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
    double printSeconds = 0;
};

// Runs one PrintImageFile in a child and reports its figures.
Figures measure(const std::string& image, PrinterLanguage language, int method) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const std::string trace = "/tmp/lpsdk_bench_trace_" + std::to_string(getpid()) + ".prn";
        void* h = nullptr;
        Figures f;
        // The input /dev/zero answers VEXC's media question (continuous media).
        const std::string port = trace + "|/dev/zero";
        if (ConnectPrinter(LPSDK_PORT_FILE, port.c_str(), language, &h) == 0 &&
            SetImageBinaryMethod(h, method, 128) == 0) {
            std::ofstream("/proc/self/clear_refs") << "5";  // reset the peak
            long before = statusKiB("VmRSS:");
            const auto start = std::chrono::steady_clock::now();
            if (PrintImageFile(h, 0, 0, image.c_str()) == 0) {
                f.printSeconds = secondsSince(start);
                f.peakGrowthKiB = statusKiB("VmHWM:") - before;
            }
            // A label buffer's language sends what it composed at the print.
            if (language == LANGUAGE_VEXC) PrintLabel(h, 1, 1);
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

// The decode floor, timed in a child as the print is, so both start from
// the same state of a process.
double decodeFloor(const std::string& image, bool png, int decodes) {
    int fds[2];
    if (pipe(fds) != 0) return 0;
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < decodes; ++i) decodeAlone(image, png);
        const double seconds = secondsSince(start);
        ssize_t written = write(fds[1], &seconds, sizeof seconds);
        _exit(written == sizeof seconds ? 0 : 1);
    }
    close(fds[1]);
    double seconds = 0;
    if (read(fds[0], &seconds, sizeof seconds) != sizeof seconds) seconds = 0;
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return seconds;
}

const PrinterLanguage kLanguages[] = {LANGUAGE_VEXZ, LANGUAGE_VEXA, LANGUAGE_VEXC, LANGUAGE_VEXE,
                                      LANGUAGE_VEXT};
const char* const kLanguageNames[] = {"vexz", "vexa", "vexc", "vexe", "vext"};

// Arguments: width (height 3/4 of it), method, 0 JPEG / 1 PNG, language index.
void BM_PrintImageFilePeakMemory(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = width * 3 / 4;
    const int method = static_cast<int>(state.range(1));
    const bool png = state.range(2) != 0;
    const int language = static_cast<int>(state.range(3));
    state.SetLabel(std::string(kLanguageNames[language]) + (png ? " png" : " jpeg"));
    const std::string image = png ? photoPng(width, height) : photoJpeg(width, height);
    // Three prints and three floors, alternating, each figure the median of
    // its three: this machine's speed drifts by up to a fifth between runs
    // a second apart, which a single pair would take for the library's.
    Figures f;
    bool failed = false;
    double prints[3] = {}, floors[3] = {};
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            const Figures one = measure(image, kLanguages[language], method);
            failed = failed || one.peakGrowthKiB < 0;
            f.peakGrowthKiB = std::max(f.peakGrowthKiB, one.peakGrowthKiB);
            f.fieldBytes = one.fieldBytes;
            prints[i] = one.printSeconds;
            floors[i] = decodeFloor(image, png, method == 2 ? 2 : 1);
        }
    }
    std::sort(prints, prints + 3);
    std::sort(floors, floors + 3);
    f.printSeconds = prints[1];
    const double floor = floors[1];
    const double field = f.fieldBytes / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = f.peakGrowthKiB / 1024.0;
    state.counters["field_MiB"] = field;
    state.counters["bound_MiB"] = 16 + field;
    state.counters["file_MiB"] = fileBytes(image) / (1024.0 * 1024.0);
    state.counters["print_ms"] = f.printSeconds * 1000;
    state.counters["floor_ms"] = floor * 1000;
    state.counters["vs_floor"] = floor > 0 ? f.printSeconds / floor : 0;
    if (failed) state.SkipWithError("the print failed");
    std::remove(image.c_str());
}
// Every method and size in both formats on the language with a compressed
// field; the others carry the packed rows as they are, whatever the method.
BENCHMARK(BM_PrintImageFilePeakMemory)
    ->ArgsProduct({{1000, 4000, 8000, 16000}, {2, 3, 4, 5}, {0, 1}, {0}})
    ->ArgsProduct({{1000, 4000, 8000, 16000}, {2, 4}, {0}, {1, 2, 3, 4}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
