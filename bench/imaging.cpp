// Throughput of binarisation, encodings and decoding on a 4000 x 3000 image.
// Bytes processed are gray input bytes for the binarisation methods, packed
// input bytes for the encodings and encoded file bytes for the decoding.
#include <benchmark/benchmark.h>
#include <spng.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

#include "LabelPrinterSDK.h"
#include "imaging/Binarize.h"
#include "imaging/ImageDecode.h"
#include "imaging/ImageEncode.h"

namespace {

// 4000 is a multiple of 8, so a packed row is exactly 500 bytes with no padding bits, and the
// whole image packs into 1,500,000 bytes from 12,000,000 gray ones.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Photo-like colour picture: soft gradients and shapes with sensor noise.
const std::vector<uint8_t>& photoRgb() {
    // Built on the first call and then shared, so later benchmarks do not pay for it again. The
    // other picture functions here work the same way.
    static const std::vector<uint8_t> rgb = [] {
        std::vector<uint8_t> v(static_cast<size_t>(kWidth) * kHeight * 3);
        // The fixed seed gives the same noise in every run, which keeps the encoded sizes and
        // ratios comparable.
        std::mt19937 rng(7);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const double fx = x / static_cast<double>(kWidth),
                             fy = y / static_cast<double>(kHeight);
                const double base =
                    128 + 90 * std::sin(fx * 9 + std::cos(fy * 7)) * std::cos(fy * 5);
                for (int c = 0; c < 3; ++c) {
                    // Noise from -4 to 4.
                    const int n = static_cast<int>(rng() % 9) - 4;
                    // The base lies between 38 and 218, and the channel term adds up to 40 either
                    // way for c = 2. With the noise the sum can reach about -6 or 262, so it has
                    // to be clamped before the cast to a byte.
                    int val = static_cast<int>(base + c * 20 * std::sin(fx * 3 + c)) + n;
                    v[(static_cast<size_t>(y) * kWidth + x) * 3 + c] =
                        static_cast<uint8_t>(val < 0     ? 0
                                             : val > 255 ? 255
                                                         : val);
                }
            }
        return v;
    }();
    return rgb;
}

const std::vector<uint8_t>& photoGray() {
    static const std::vector<uint8_t> gray = [] {
        const auto& rgb = photoRgb();
        std::vector<uint8_t> g(static_cast<size_t>(kWidth) * kHeight);
        // Integer weights 3, 6 and 1 over 10. Their sum is 10, so white stays 255 and no result
        // overflows a byte; (100, 150, 200) gives (300 + 900 + 200) / 10 = 140.
        for (size_t i = 0; i < g.size(); ++i)
            g[i] =
                static_cast<uint8_t>((rgb[3 * i] * 3 + rgb[3 * i + 1] * 6 + rgb[3 * i + 2]) / 10);
        return g;
    }();
    return gray;
}

// A label: white with a few dark boxes and text-like stripes.
const std::vector<uint8_t>& labelGray() {
    static const std::vector<uint8_t> gray = [] {
        std::vector<uint8_t> g(static_cast<size_t>(kWidth) * kHeight, 255);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // The bounds are exclusive: x 301 to 899 and y 201 to 699, a solid box of 599 x
                // 499 pixels.
                const bool box = (x > 300 && x < 900 && y > 200 && y < 700);
                // Stripes 40 rows high in every 120, cut into dashes 12 pixels wide in every 37.
                // Row 901 has remainder 61, so the first stripe starts at row 960.
                const bool text =
                    (y % 120 < 40) && (x % 37 < 12) && x > 1200 && x < 3200 && y > 900;
                if (box || text) g[static_cast<size_t>(y) * kWidth + x] = 0;
            }
        return g;
    }();
    return gray;
}

// Binarises a gray picture of kWidth x kHeight and drops the last byte of the result, so that byte
// counts neither as input to the encoders nor in the bytes processed. The result must not be
// empty, as pop_back needs an element.
std::vector<uint8_t> packedOf(const std::vector<uint8_t>& gray, int method) {
    auto v = ORLN::imageBinary(gray.data(), kWidth, kHeight, method, 128);
    v.pop_back();
    return v;
}

const std::vector<uint8_t>& photoPng() {
    static const std::vector<uint8_t> png = [] {
        spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
        // Must be set before encoding: libspng then collects the file in a buffer of its own
        // instead of needing a stream.
        spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
        spng_ihdr ihdr{};
        ihdr.width = kWidth;
        ihdr.height = kHeight;
        ihdr.bit_depth = 8;
        ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
        spng_set_ihdr(ctx, &ihdr);
        const auto& rgb = photoRgb();
        // SPNG_FMT_PNG means the input has the layout of the header, here 3 bytes per pixel and
        // 36,000,000 in all. SPNG_ENCODE_FINALIZE writes the closing chunk, without which the
        // buffer would not be a complete file.
        if (spng_encode_image(ctx, rgb.data(), rgb.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0)
            throw std::runtime_error("PNG encoding failed");
        size_t len = 0;
        int err = 0;
        // Fetching the buffer passes its ownership to the caller, so it is copied and then
        // released with free, apart from the context.
        auto* buf = static_cast<uint8_t*>(spng_get_png_buffer(ctx, &len, &err));
        std::vector<uint8_t> out(buf, buf + len);
        free(buf);
        spng_ctx_free(ctx);
        return out;
    }();
    return png;
}

// The four binarisation benchmarks differ only in the method number. Each iteration also allocates
// and frees the returned vector, and counts 12,000,000 gray bytes.
void BM_Otsu_Method2(benchmark::State& state) {
    const auto& g = photoGray();
    for (auto _ : state)
        benchmark::DoNotOptimize(ORLN::imageBinary(g.data(), kWidth, kHeight, 2, 128));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * g.size());
}
BENCHMARK(BM_Otsu_Method2)->Unit(benchmark::kMillisecond);

void BM_Threshold_Method3(benchmark::State& state) {
    const auto& g = photoGray();
    for (auto _ : state)
        benchmark::DoNotOptimize(ORLN::imageBinary(g.data(), kWidth, kHeight, 3, 128));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * g.size());
}
BENCHMARK(BM_Threshold_Method3)->Unit(benchmark::kMillisecond);

void BM_FastEDDither_Method4(benchmark::State& state) {
    const auto& g = photoGray();
    for (auto _ : state)
        benchmark::DoNotOptimize(ORLN::imageBinary(g.data(), kWidth, kHeight, 4, 128));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * g.size());
}
BENCHMARK(BM_FastEDDither_Method4)->Unit(benchmark::kMillisecond);

void BM_OrderedDither_Method5(benchmark::State& state) {
    const auto& g = photoGray();
    for (auto _ : state)
        benchmark::DoNotOptimize(ORLN::imageBinary(g.data(), kWidth, kHeight, 5, 128));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * g.size());
}
BENCHMARK(BM_OrderedDither_Method5)->Unit(benchmark::kMillisecond);

// Shared loop of the two compression benchmarks. The output buffer is allocated once at the bound
// for this input, so the loop times the encoding without an allocation for the output here.
void compressBench(benchmark::State& state, const std::vector<uint8_t>& packed) {
    // Rounds up to whole bytes: (4000 + 7) / 8 = 500.
    const uint32_t bpr = (kWidth + 7) / 8;
    std::vector<char> out(ORLN::GRFCompressBound(packed.size(), bpr));
    uint32_t len = 0;
    for (auto _ : state) {
        ORLN::GRFDataCompress(packed.data(), static_cast<uint32_t>(packed.size()), bpr, out.data(),
                              &len);
        benchmark::DoNotOptimize(len);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * packed.size());
    // Output size over packed input size, taken from the last call; 750,000 bytes out of 1,500,000
    // would give 0.5, and a lower figure means better compression.
    state.counters["ratio"] = static_cast<double>(len) / packed.size();
}

void BM_GRFDataCompress_Photo(benchmark::State& state) {
    // Static because the benchmark library may call this function several times while it settles
    // the iteration count; the picture is dithered only once.
    static const auto packed = packedOf(photoGray(), 4);  // dithered photo
    compressBench(state, packed);
}
BENCHMARK(BM_GRFDataCompress_Photo)->Unit(benchmark::kMillisecond);

// The counterpart to the dithered photo: long equal runs and repeated rows instead of a fine dot
// pattern, which shows how far the speed and ratio depend on the content.
void BM_GRFDataCompress_MostlyWhite(benchmark::State& state) {
    static const auto packed = packedOf(labelGray(), 3);
    compressBench(state, packed);
}
BENCHMARK(BM_GRFDataCompress_MostlyWhite)->Unit(benchmark::kMillisecond);

void BM_SaveBiBMP(benchmark::State& state) {
    static const auto packed = packedOf(photoGray(), 4);
    for (auto _ : state) benchmark::DoNotOptimize(ORLN::saveBiBMP(packed.data(), kWidth, kHeight));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * packed.size());
}
BENCHMARK(BM_SaveBiBMP)->Unit(benchmark::kMillisecond);

// libspng alone: the whole image to RGBA8, as a platform decoder would deliver it.
void BM_Png_LibspngAlone(benchmark::State& state) {
    const auto& png = photoPng();
    // 48,000,000 bytes, allocated outside the loop so that the figure holds the decoding and the
    // context, not this buffer.
    std::vector<uint8_t> out(static_cast<size_t>(kWidth) * kHeight * 4);
    for (auto _ : state) {
        // A libspng context decodes one image only, so each iteration needs a new one.
        spng_ctx* ctx = spng_ctx_new(0);
        spng_set_png_buffer(ctx, png.data(), png.size());
        if (spng_decode_image(ctx, out.data(), out.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0)
            state.SkipWithError("decode failed");
        spng_ctx_free(ctx);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * png.size());
}
BENCHMARK(BM_Png_LibspngAlone)->Unit(benchmark::kMillisecond);

// Decoding to packed 1-bit rows with each binarisation method.
void BM_Png_ImageDecode(benchmark::State& state) {
    const auto& png = photoPng();
    const int method = static_cast<int>(state.range(0));
    // Lives across iterations, so imageDecode gets the same vector each time.
    std::vector<uint8_t> result;
    int w = 0, h = 0;
    for (auto _ : state) {
        ORLN::imageDecode(png.data(), png.size(), method, 128, result, w, h);
        benchmark::DoNotOptimize(result.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * png.size());
}
// Runs the benchmark once for each method from 2 to 5, passed in as range(0).
BENCHMARK(BM_Png_ImageDecode)->DenseRange(2, 5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
