#include "imaging/ImageDecode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "imaging/Binarize.h"
#include "imaging/HostDecoders.h"
#include "imaging/ImageDecoder.h"
#include "log/Log.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

// ---- decoder plumbing ---------------------------------------------------------

void decodeFailure(const char* format, const char* reason) {
    LOGW(format, "decoder:", reason);
    throw ExceptionSDK(MEMORY_OPERATE_ERROR);
}

void checkImageSize(const char* format, int64_t width, int64_t height) {
    if (width < 1 || height < 1) decodeFailure(format, "image has no pixels");
    if (width > kMaxImageDimension || height > kMaxImageDimension) {
        LOGW(format, "decoder: image of", width, "x", height, "exceeds", kMaxImageDimension,
             "dots");
        throw ExceptionSDK(MEMORY_OPERATE_ERROR);
    }
}

void checkHeldBytes(const char* format, int64_t width, int64_t height, uint64_t bytes) {
    if (bytes > kMaxDecodedBytes) {
        LOGW(format, "decoder: image of", width, "x", height, "needs", bytes >> 20,
             "MiB at once, more than", kMaxDecodedBytes >> 20);
        throw ExceptionSDK(MEMORY_OPERATE_ERROR);
    }
}

namespace {

// Bit mask of the alpha bytes of two pixels loaded as one 64-bit word.
uint64_t alphaBytesOfTwo() {
    // Built from bytes in memory order, so the mask fits words loaded with memcpy on either byte
    // order.
    const uint8_t bytes[8] = {0, 0, 0, 0xFF, 0, 0, 0, 0xFF};
    uint64_t m;
    std::memcpy(&m, bytes, 8);
    return m;
}

}  // namespace

void premultiplyRow(uint8_t* rgba, size_t width) {
    // Most rows are opaque throughout: runs of eight opaque pixels are
    // recognised by one AND of four words and left as they are.
    const uint64_t alpha = alphaBytesOfTwo();
    size_t x = 0;
    while (x < width) {
        // The test needs eight whole pixels, or the 32-byte load would run past the row; a shorter
        // tail goes straight to the loop below.
        if (x + 8 <= width) {
            uint64_t w[4];
            std::memcpy(w, rgba + 4 * x, sizeof w);
            if ((w[0] & w[1] & w[2] & w[3] & alpha) == alpha) {
                x += 8;
                continue;
            }
        }
        // One pixel that is not opaque sends its whole group of eight through the scalar loop,
        // after which the fast test is tried again.
        const size_t end = x + 8 < width ? x + 8 : width;
        for (; x < end; ++x) {
            uint8_t* px = rgba + 4 * x;
            const unsigned a = px[3];
            if (a == 255) continue;
            for (int c = 0; c < 3; ++c) {
                // Divides by 255 with rounding, using shifts only. For colour 200 and alpha 128,
                // prod is 25728, adding its high part 100 gives 25828, and the shift leaves 100
                // (25600 / 255 = 100.4). Alpha 0 gives 0, so a fully transparent pixel loses its
                // colour.
                const unsigned prod = px[c] * a + 128;
                px[c] = static_cast<uint8_t>((prod + (prod >> 8)) >> 8);
            }
        }
    }
}

namespace {

// Tries the decoders in order; the first that knows the format decides.
class DecoderChain : public ImageDecoder {
  public:
    explicit DecoderChain(std::vector<std::shared_ptr<const ImageDecoder>> decoders)
        : decoders_(std::move(decoders)) {}
    const char* name() const override { return "chain"; }
    bool decode(const uint8_t* data, size_t length, PixelSink& sink) const override {
        // Trying the next decoder on the same sink works only because a decoder that returns false
        // has not called the sink. An exception ends the search: a damaged file of a known format
        // is not offered to the decoders after it.
        for (const auto& d : decoders_)
            if (d->decode(data, length, sink)) return true;
        return false;
    }

  private:
    std::vector<std::shared_ptr<const ImageDecoder>> decoders_;
};

std::vector<std::shared_ptr<const ImageDecoder>> hostDecoders() {
    return {std::make_shared<PngDecoder>(), std::make_shared<JpegDecoder>(),
            std::make_shared<GifDecoder>(), std::make_shared<BmpDecoder>()};
}

// Guards both g_decoder and g_platformDecoder, which must change together.
std::mutex g_decoderMutex;
std::shared_ptr<const ImageDecoder> g_decoder;

}  // namespace

std::shared_ptr<const ImageDecoder> activeImageDecoder() {
    std::lock_guard<std::mutex> lock(g_decoderMutex);
    // The host chain is built on first use. Callers get a shared pointer, so a chain replaced
    // during a decode lives until that decode lets go of it.
    if (!g_decoder) g_decoder = std::make_shared<DecoderChain>(hostDecoders());
    return g_decoder;
}

static bool g_platformDecoder = false;  // under g_decoderMutex

static bool platformDecoderInstalled() {
    std::lock_guard<std::mutex> lock(g_decoderMutex);
    return g_platformDecoder;
}

void installPlatformImageDecoder(std::shared_ptr<const ImageDecoder> decoder) {
    // Must be read before the move below, which leaves `decoder` null.
    const bool platform = decoder != nullptr;
    auto decoders = hostDecoders();
    if (decoder) decoders.insert(decoders.begin(), std::move(decoder));
    // The new chain is complete before the lock is taken, so the mutex is held only for the two
    // assignments and other threads see either the old pair or the new one.
    auto chain = std::make_shared<DecoderChain>(std::move(decoders));
    std::lock_guard<std::mutex> lock(g_decoderMutex);
    g_decoder = std::move(chain);
    g_platformDecoder = platform;
}

// ---- gray conversion --------------------------------------------------------------

namespace {

// Sixteen pixels at a time in four-lane single-precision vectors. Lane-wise
// IEEE multiplication and addition in the formula's order give exactly the
// scalar results, provided no multiply-add is fused: contraction is switched
// off for the kernel (the compilers contract by default on targets with fused
// multiply-add, 64-bit ARM among them). With GCC the switch is a function
// attribute, which also stops inlining between functions with and without
// it: every function here that holds or inlines the float arithmetic has it.
typedef int32_t I32x4 __attribute__((vector_size(16)));
typedef int32_t I32x16 __attribute__((vector_size(64)));
typedef uint8_t U8x16 __attribute__((vector_size(16)));

#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr int kRedShift = 24, kGreenShift = 16, kBlueShift = 8, kAlphaShift = 0;
#else
constexpr int kRedShift = 0, kGreenShift = 8, kBlueShift = 16, kAlphaShift = 24;
#endif

#if defined(__GNUC__) && !defined(__clang__)
#define LPSDK_NO_FP_CONTRACT __attribute__((optimize("fp-contract=off")))
#else
#define LPSDK_NO_FP_CONTRACT
#endif

// The lanes of a vector are eight pixels. Without AVX the compiler splits each
// operation into two of four lanes, as the code once wrote them out; with it
// (the x86-64 clone below) each is one instruction.
typedef int32_t I32x8 __attribute__((vector_size(32)));
typedef float F32x8 __attribute__((vector_size(32)));
// The helpers take these vectors by reference and return them by value; all
// are inline and internal, so the warning that a vector return's convention
// differs with AVX concerns none of them (it stays off to the end of the file).
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wpsabi"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

LPSDK_NO_FP_CONTRACT inline I32x8 grayOfChannels(const I32x8& r, const I32x8& g, const I32x8& b) {
#if defined(__clang__)
#pragma clang fp contract(off)
#endif
    const F32x8 v =
        (__builtin_convertvector(r, F32x8) * 0.3f + __builtin_convertvector(g, F32x8) * 0.59f) +
        __builtin_convertvector(b, F32x8) * 0.11f;
    // Truncation toward zero; the values lie in 0 .. 255.
    return __builtin_convertvector(v, I32x8);
}

inline I32x8 channel(const I32x8& px, int shift) {
    return (px >> shift) & 0xFF;
}

// One channel put onto white paper: c + paper, at most 255 (premultiplied
// colour never exceeds its alpha, so only malformed pixels reach the limit).
inline I32x8 onPaper(const I32x8& px, int shift, const I32x8& paper) {
    const I32x8 c = channel(px, shift) + paper;
    return (c | (c > 255)) & 0xFF;
}

LPSDK_NO_FP_CONTRACT inline I32x8 grayOfOpaque(const I32x8& px) {
    return grayOfChannels(channel(px, kRedShift), channel(px, kGreenShift),
                          channel(px, kBlueShift));
}

LPSDK_NO_FP_CONTRACT inline I32x8 grayOnPaper(const I32x8& px) {
    // A transparent pixel is white.
    const I32x8 paper = 255 - channel(px, kAlphaShift);
    return grayOfChannels(onPaper(px, kRedShift, paper), onPaper(px, kGreenShift, paper),
                          onPaper(px, kBlueShift, paper));
}

// Two vectors of lanes 0 .. 255 to sixteen bytes.
inline void storeBytes(const I32x8& first, const I32x8& second, uint8_t* out) {
    I32x4 a, b, c, d;
    std::memcpy(&a, &first, sizeof a);
    std::memcpy(&b, reinterpret_cast<const char*>(&first) + sizeof a, sizeof b);
    std::memcpy(&c, &second, sizeof c);
    std::memcpy(&d, reinterpret_cast<const char*>(&second) + sizeof c, sizeof d);
#if defined(__SSE2__)
    const __m128i low = _mm_packs_epi32(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b));
    const __m128i high =
        _mm_packs_epi32(reinterpret_cast<__m128i>(c), reinterpret_cast<__m128i>(d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
#else
    const I32x16 all = {a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3],
                        c[0], c[1], c[2], c[3], d[0], d[1], d[2], d[3]};
    const U8x16 bytes = __builtin_convertvector(all, U8x16);
    std::memcpy(out, &bytes, sizeof bytes);
#endif
}

inline I32x8 load8(const uint8_t* p) {
    I32x8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Gray of the sixteen pixels at `rgba` into sixteen bytes at `gray`.
LPSDK_NO_FP_CONTRACT inline void grayOfSixteen(const uint8_t* rgba, uint8_t* gray) {
    const I32x8 p0 = load8(rgba), p1 = load8(rgba + 32);
    const I32x8 common = p0 & p1;
    uint64_t words[4];
    std::memcpy(words, &common, sizeof words);
    const uint64_t alpha = alphaBytesOfTwo();
    if ((words[0] & words[1] & words[2] & words[3] & alpha) == alpha)
        storeBytes(grayOfOpaque(p0), grayOfOpaque(p1), gray);
    else
        storeBytes(grayOnPaper(p0), grayOnPaper(p1), gray);
}

}  // namespace

// On x86-64 the conversion is built twice, for the baseline and for AVX2, and
// the loader picks the one the processor runs: the same arithmetic lane by
// lane (no fused multiply-add in either), eight lanes an instruction.
// Not in a sanitizer build: the loader runs the clone's resolver before the
// sanitizer's run time is ready, and the instrumented resolver faults there.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__linux__) && \
    !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
#define LPSDK_GRAY_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define LPSDK_GRAY_CLONES
#endif

LPSDK_GRAY_CLONES LPSDK_NO_FP_CONTRACT void rgbaRowToGray(const uint8_t* rgba, size_t width,
                                                          uint8_t* gray) {
    size_t x = 0;
    for (; x + 16 <= width; x += 16) grayOfSixteen(rgba + 4 * x, gray + x);
    if (x < width) {
        uint8_t px[64] = {};
        uint8_t g[16];
        std::memcpy(px, rgba + 4 * x, 4 * (width - x));
        grayOfSixteen(px, g);
        std::memcpy(gray + x, g, width - x);
    }
}

// ---- sinks and entry points -----------------------------------------------------

namespace {

class SinkBase : public PixelSink {
  public:
    void begin(int width, int height) override {
        if (width_ != 0) decodeFailure("image", "decoder started twice");
        checkImageSize("image", width, height);
        width_ = width;
        height_ = height;
        // The line the platform decoder's bitmap information gives.
        LOGI("ImageAndFont::imageDecode AndroidBitmapInfo width=", width, ", height=", height,
             ", stride=", 4 * width, ", format=", 1);
        start();
    }
    void row(const uint8_t* rgba) override {
        if (width_ == 0 || rows_ >= height_) decodeFailure("image", "row outside the image");
        take(rgba);
        ++rows_;
    }
    // After the decoder returned.
    void finish() {
        if (width_ == 0 || rows_ != height_)
            decodeFailure("image", "decoder delivered too few rows");
        done();
    }
    int width() const { return width_; }
    int height() const { return height_; }
    // A refusal of the receiver of the rows, which passes on as it is.
    std::exception_ptr refusal() const { return refusal_; }

  protected:
    template <typename Hand>
    void handOn(Hand&& hand) {
        try {
            hand();
        } catch (const ExceptionSDK&) {
            refusal_ = std::current_exception();
            throw;
        }
    }
    virtual void start() = 0;
    virtual void take(const uint8_t* rgba) = 0;
    virtual void done() {}
    int width_ = 0;
    int height_ = 0;
    int rows_ = 0;
    std::exception_ptr refusal_;
};

// The methods that binarise each row as it arrives; every other one is the
// Otsu method, whose threshold comes from a first pass over the rows.
bool binarisesRowByRow(int method) {
    return method == BINARY_METHOD_THRESHOLD || method == BINARY_METHOD_ERROR_DIFFUSION ||
           method == BINARY_METHOD_ORDERED_DITHER;
}

// The per-row work of a large image runs beside the decoding: the caller's
// thread decodes rows into the slots of the pipeline, a second thread takes
// each in order and does the rest of its work (gray conversion, the row's
// binarisation and the hand-on to the receiver of the rows, or the histogram
// of its gray). Side by side the call takes the longer of the decoding and
// the row work rather than their sum. The second thread only computes: it
// logs nothing and touches no connection (the receivers of packed rows only
// keep or compress them). A few rows are in flight at once; a failure on the
// second thread stops it and is raised on the caller's thread when it next
// shows rows to that thread, or at the end.
class RowPipeline {
  public:
    // The whole work of one decoded row, in row order, on the second thread.
    using Process = std::function<void(const uint8_t* row)>;

    RowPipeline(size_t inBytes, Process process)
        : inBytes_(inBytes),
          process_(std::move(process)),
          in_(inBytes * kSlots),
          worker_([this] { work(); }) {}

    ~RowPipeline() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_.store(true);
        }
        toWorker_.notify_one();
        worker_.join();
    }

    // Where the next decoded row goes; waits while every slot is taken.
    uint8_t* inputRow() {
        if (produced_ - processedSeen_ == kSlots) {
            processedSeen_ = processed_.load(std::memory_order_acquire);
            if (produced_ - processedSeen_ == kSlots) waitProcessed(produced_ - kSlots + kBatch);
        }
        return in_.data() + (produced_ % kSlots) * inBytes_;
    }
    // The next decoded row: copied in unless the decoder wrote it at inputRow().
    void put(const uint8_t* row) {
        uint8_t* slot = inputRow();
        if (row != slot) std::memcpy(slot, row, inBytes_);
        commit();
    }
    // The row at inputRow() is complete.
    void commit() {
        if (++produced_ % kBatch == 0) publish();
    }
    // After the last row: every row processed.
    void finish() {
        publish();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finishing_.store(true);
        }
        toWorker_.notify_one();
        waitProcessed(produced_);
    }

  private:
    // Rows in flight at most, and how many the sleeping side lets pile up
    // before it is woken: a wake-up per row would cost more than the row,
    // and waiting for half the slots kept both sides in step, each waiting
    // for the other in turn.
    static constexpr size_t kSlots = 32;
    static constexpr size_t kBatch = 4;
    // Before it sleeps, a waiting side watches the other's count for a
    // while: on a virtual machine a sleeping core takes longer to wake than
    // a row takes to decode. How long adapts to what the waits turn out to
    // be: doubled (up to kWatch) when the count came in time, halved (down
    // to kWatchFloor) when the side had to sleep anyway, so that a slow
    // decoder (a large PNG) does not keep a core spinning for nothing.
    static constexpr std::chrono::nanoseconds kWatch = std::chrono::microseconds(200);
    static constexpr std::chrono::nanoseconds kWatchFloor = std::chrono::microseconds(5);

    // Watches `ready` for up to `budget`; true once it holds.
    template <typename Ready>
    static bool watch(Ready&& ready, std::chrono::nanoseconds& budget) {
        if (ready()) return true;
        const auto until = std::chrono::steady_clock::now() + budget;
        for (unsigned i = 0;; ++i) {
            if (ready()) {
                budget = std::min(kWatch, 2 * budget);
                return true;
            }
            if ((i & 63) == 63 && std::chrono::steady_clock::now() >= until) {
                budget = std::max(kWatchFloor, budget / 2);
                return false;
            }
#if defined(__SSE2__)
            _mm_pause();
#elif defined(__aarch64__)
            __asm__ __volatile__("yield");
#endif
        }
    }

    // Rows are shown to the second thread kBatch at a time: each count it
    // has looked at costs the writer a transfer of the count's cache line
    // between the cores.
    void publish() {
        if (failed_.load(std::memory_order_acquire)) raiseFailure();
        published_.store(produced_);
        if (workerWant_.load() != 0 && produced_ >= workerWant_.load()) wake(toWorker_);
    }

    // Wakes the side sleeping on `cv`. Taking the mutex first orders the
    // wake-up after the sleeper's last look at the counts.
    void wake(std::condition_variable& cv) {
        { std::lock_guard<std::mutex> lock(mutex_); }
        cv.notify_one();
    }

    [[noreturn]] void raiseFailure() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::rethrow_exception(failure_);
    }

    // Waits until `count` rows are processed (or the second thread failed).
    void waitProcessed(size_t count) {
        const auto done = [&] { return processed_.load() >= count || failed_.load(); };
        if (!watch(done, callerWatch_)) {
            std::unique_lock<std::mutex> lock(mutex_);
            // Published before the look in wait: the worker sees it, or we see its count.
            callerWant_.store(count);
            toCaller_.wait(lock, done);
            callerWant_.store(0);
        }
        if (failed_.load()) raiseFailure();
        processedSeen_ = processed_.load(std::memory_order_acquire);
    }

    void work() {
        try {
            size_t publishedSeen = 0;
            for (size_t row = 0;; ++row) {
                if (row >= publishedSeen) {
                    const auto rowIn = [&] {
                        return published_.load() > row || stop_.load() || finishing_.load();
                    };
                    if (!watch(rowIn, workerWatch_)) {
                        std::unique_lock<std::mutex> lock(mutex_);
                        workerWant_.store(row + kBatch);
                        toWorker_.wait(lock, [&] {
                            return published_.load() >= row + kBatch || stop_.load() ||
                                   finishing_.load();
                        });
                        workerWant_.store(0);
                    }
                    publishedSeen = published_.load(std::memory_order_acquire);
                    if (publishedSeen <= row) return;  // finished with every row seen
                }
                if (stop_.load()) return;
                process_(in_.data() + (row % kSlots) * inBytes_);
                processed_.store(row + 1);
                if (callerWant_.load() != 0 && row + 1 >= callerWant_.load()) wake(toCaller_);
            }
        } catch (...) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                failure_ = std::current_exception();
                failed_.store(true);
            }
            toCaller_.notify_one();
        }
    }

    const size_t inBytes_;
    const Process process_;
    std::vector<uint8_t> in_;
    std::mutex mutex_;
    std::condition_variable toWorker_;
    std::condition_variable toCaller_;
    // Rows decoded (the caller's own count), the part of it the caller last
    // saw processed and how long the caller watches before it sleeps; on a
    // cache line of their own, as the second thread reads the members above
    // on every row.
    alignas(64) size_t produced_ = 0;
    size_t processedSeen_ = 0;
    std::chrono::nanoseconds callerWatch_ = kWatch;
    // Rows shown to the second thread and processed, what a sleeping side
    // waits for (0: it is not sleeping), and the states both watch. The
    // common path takes no lock: the counts and what the sleepers want are
    // sequentially consistent, so of a side that publishes a count and then
    // looks for a sleeper, and a sleeper that publishes what it wants and
    // then looks at the count, one always sees the other. The caller alone
    // writes published_, the second thread alone processed_; failure_ is
    // under mutex_. Each count on a cache line of its own: the watching side
    // would otherwise slow down the side that writes.
    alignas(64) std::atomic<size_t> published_{0};
    alignas(64) std::atomic<size_t> processed_{0};
    std::chrono::nanoseconds workerWatch_ = kWatch;  // the second thread's own
    alignas(64) std::atomic<size_t> workerWant_{0};
    std::atomic<size_t> callerWant_{0};
    std::atomic<bool> finishing_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> failed_{false};
    std::exception_ptr failure_;
    alignas(64) std::thread worker_;  // last: started once everything above is set up
};

// Images from this many pixels on (a 600 x 440 photo) are worked on beside
// the decoding; below it a second thread costs about what it saves.
constexpr uint64_t kPipelinedPixels = uint64_t{1} << 18;

// A single core gains nothing by the second thread and would share itself
// with the watching side.
bool pipelined(int width, int height) {
    static const bool severalCores = std::thread::hardware_concurrency() > 1;
    return severalCores &&
           static_cast<uint64_t>(width) * static_cast<uint64_t>(height) >= kPipelinedPixels;
}

// Hands each binarised row to `out` as it is decoded. The Otsu method in one
// pass (behind a platform decoder, which holds the whole bitmap anyway) keeps
// the gray raster and hands the rows on at the end.
class BinarizingSink : public SinkBase {
  public:
    BinarizingSink(int method, int threshold, PackedRowSink& out)
        : method_(method), threshold_(threshold), out_(out) {}

  private:
    void start() override {
        const size_t rowBytes = packedRowBytes(width_);
        if (binarisesRowByRow(method_)) {
            row_.assign(rowBytes, 0);
        } else {
            row_.assign(rowBytes * static_cast<size_t>(height_), 0);
        }
        binarizer_ =
            std::make_unique<StreamingBinarizer>(width_, height_, method_, threshold_, row_.data());
        handOn([&] { out_.begin(width_, height_); });
        if (binarisesRowByRow(method_) && pipelined(width_, height_)) {
            pipeline_ =
                std::make_unique<RowPipeline>(4 * static_cast<size_t>(width_),
                                              [this](const uint8_t* rgba) { binariseRow(rgba); });
        }
    }
    uint8_t* rowTarget() override { return pipeline_ ? pipeline_->inputRow() : nullptr; }
    void take(const uint8_t* rgba) override {
        if (pipeline_) {
            pipeline_->put(rgba);
            return;
        }
        if (binarisesRowByRow(method_)) {
            binariseRow(rgba);
        } else {
            rgbaRowToGray(rgba, static_cast<size_t>(width_), binarizer_->rowBuffer());
            binarizer_->commitRow();
        }
    }
    // One row binarised and handed on (on the second thread when pipelined).
    void binariseRow(const uint8_t* rgba) {
        rgbaRowToGray(rgba, static_cast<size_t>(width_), binarizer_->rowBuffer());
        binarizer_->commitRow(row_.data());
        handOn([&] { out_.row(row_.data()); });
    }
    void done() override {
        if (pipeline_) pipeline_->finish();
        if (binarisesRowByRow(method_)) return;
        binarizer_->finish();
        const size_t rowBytes = packedRowBytes(width_);
        handOn([&] {
            for (int y = 0; y < height_; ++y)
                out_.row(row_.data() + static_cast<size_t>(y) * rowBytes);
        });
    }

    int method_;
    int threshold_;
    PackedRowSink& out_;
    std::vector<uint8_t> row_;  // one packed row, or the raster for Otsu
    std::unique_ptr<StreamingBinarizer> binarizer_;
    std::unique_ptr<RowPipeline> pipeline_;  // last: stopped before the binarizer goes
};

// The packed rows followed by one 0 byte, as imageDecode returns them.
class PackedRaster : public PackedRowSink {
  public:
    std::vector<uint8_t> packed;
    int width = 0;
    int height = 0;

    void begin(int w, int h) override {
        width = w;
        height = h;
        rowBytes_ = packedRowBytes(w);
        packed.assign(rowBytes_ * static_cast<size_t>(h) + 1, 0);
    }
    void row(const uint8_t* bits) override {
        std::memcpy(packed.data() + at_, bits, rowBytes_);
        at_ += rowBytes_;
    }

  private:
    size_t rowBytes_ = 0;
    size_t at_ = 0;
};

// The gray histogram alone: the first of the Otsu method's two passes.
class HistogramSink : public SinkBase {
  public:
    uint64_t hist[256] = {};

  private:
    void start() override {
        gray_.resize(static_cast<size_t>(width_));
        if (pipelined(width_, height_))
            pipeline_ = std::make_unique<RowPipeline>(4 * gray_.size(),
                                                      [this](const uint8_t* rgba) { count(rgba); });
    }
    uint8_t* rowTarget() override { return pipeline_ ? pipeline_->inputRow() : nullptr; }
    void take(const uint8_t* rgba) override {
        if (pipeline_) {
            pipeline_->put(rgba);
            return;
        }
        count(rgba);
    }
    void done() override {
        if (pipeline_) pipeline_->finish();
    }
    void count(const uint8_t* rgba) {
        rgbaRowToGray(rgba, gray_.size(), gray_.data());
        detail::histogram(gray_.data(), gray_.size(), hist);
    }
    std::vector<uint8_t> gray_;
    std::unique_ptr<RowPipeline> pipeline_;  // last: stopped before the rest goes
};

class GraySink : public SinkBase {
  public:
    std::vector<uint8_t> pixels;

  private:
    void start() override {
        const uint64_t bytes = static_cast<uint64_t>(width_) * static_cast<uint64_t>(height_);
        checkHeldBytes("image", width_, height_, bytes);
        pixels.resize(static_cast<size_t>(bytes));
    }
    void take(const uint8_t* rgba) override {
        rgbaRowToGray(rgba, static_cast<size_t>(width_),
                      pixels.data() + static_cast<size_t>(rows_) * width_);
    }
};

// Runs `decode` (which returns whether the data was in a known format) into
// `sink`; every failure becomes code 8 after the decoder's error line.
template <typename Decode>
void runDecoding(Decode&& decode, SinkBase& sink, const void* printer) {
    try {
        if (!decode()) decodeFailure("image", "not a known image format");
        sink.finish();
    } catch (const ExceptionSDK&) {
        if (sink.refusal()) std::rethrow_exception(sink.refusal());
        LOGE(printer, " LabelEdit::printImage BitmapFactory::decodeByteArray error");
        throw ExceptionSDK(MEMORY_OPERATE_ERROR);
    } catch (const std::bad_alloc&) {
        LOGW("image decoder: out of memory");
        LOGE(printer, " LabelEdit::printImage BitmapFactory::decodeByteArray error");
        throw ExceptionSDK(MEMORY_OPERATE_ERROR);
    }
}

void runDecoder(const uint8_t* data, size_t length, SinkBase& sink, const void* printer) {
    runDecoding(
        [&] {
            // Tested inside the callable, so that absent input gets the same error line and code
            // as undecodable input.
            if (data == nullptr || length == 0) decodeFailure("image", "no data");
            return activeImageDecoder()->decode(data, length, sink);
        },
        sink, printer);
}

}  // namespace

void imageDecodeRows(const uint8_t* data, size_t length, int method, int threshold,
                     PackedRowSink& rows, const void* printer) {
    LOGI("ImageAndFont::imageDecode start, length:", length);
    // A platform decoder holds the whole bitmap anyway: one pass, gray kept.
    if (!binarisesRowByRow(method) && !platformDecoderInstalled()) {
        // Decoded twice rather than kept: the histogram, then the rows.
        HistogramSink first;
        runDecoder(data, length, first, printer);
        threshold = detail::otsuFromHistogram(first.hist);
        method = BINARY_METHOD_THRESHOLD;
    }
    BinarizingSink sink(method, threshold, rows);
    runDecoder(data, length, sink, printer);
    LOGI("ImageAndFont::imageDecode end, w:", sink.width(), ", h:", sink.height());
}

void imageDecode(const uint8_t* data, size_t length, int method, int threshold,
                 std::vector<uint8_t>& result, int& width, int& height, const void* printer) {
    PackedRaster raster;
    imageDecodeRows(data, length, method, threshold, raster, printer);
    result.swap(raster.packed);
    width = raster.width;
    height = raster.height;
}

GrayImage decodeGray(const uint8_t* data, size_t length, const void* printer) {
    GraySink sink;
    runDecoder(data, length, sink, printer);
    GrayImage out;
    out.width = sink.width();
    out.height = sink.height();
    out.pixels.swap(sink.pixels);
    return out;
}

namespace {

// A descriptor of a regular file opened for reading, or -1 with errno set
// (EINVAL for anything that is not a regular file).
int openRegularFile(const char* path, struct stat& st) {
    if (path == nullptr) {
        errno = EINVAL;
        return -1;
    }
    // Without O_NONBLOCK, opening a FIFO for reading would wait for a writer before its type could
    // be examined.
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        int error = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        // close() may overwrite errno, so the value meant for the caller is put back afterwards.
        errno = error;
        return -1;
    }
    return fd;
}

}  // namespace

bool isReadableRegularFile(const char* path) {
    struct stat st {};
    int fd = openRegularFile(path, st);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::string readFileData(const char* path) {
    const char* shown = path ? path : "(null)";
    struct stat st {};
    int fd = openRegularFile(path, st);
    if (fd < 0) {
        const int error = errno;
        LOGE("ImageAndFontVEXC: downloadImage-----open BMP failed.",
             error == EINVAL ? "not a regular file" : std::strerror(error));
        throw ExceptionSDK(OPEN_FILE_ERROR, std::string("cannot read the file ") + shown + ": " +
                                                (error == EINVAL ? "it is not a regular file"
                                                                 : system_reason(error)));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (st.st_size <= 0) {
        LOGE("ImageAndFontVEXZ: downloadBMP-----GetFileSize failed.");
        throw ExceptionSDK(FILE_OPERATE_ERROR, std::string("the file ") + shown + " is empty");
    }
    if (static_cast<uint64_t>(st.st_size) > kMaxInputFileBytes) {
        LOGE("readFileData file too large", st.st_size, "bytes, limit", kMaxInputFileBytes);
        throw ExceptionSDK(MEMORY_OPERATE_ERROR,
                           std::string("the file ") + shown + " is too large (" +
                               std::to_string(st.st_size) + " bytes, at most " +
                               std::to_string(kMaxInputFileBytes) + ")");
    }
    std::string data(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    while (got < data.size()) {
        ssize_t n = ::read(fd, &data[got], data.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    if (got < data.size()) {
        LOGE("ImageAndFontVEXZ: downloadBMP-----ReadFile failed.");
        throw ExceptionSDK(FILE_OPERATE_ERROR);
    }
    return data;
}

void imageDecodeFileRows(const char* path, int method, int threshold, PackedRowSink& rows,
                         const void* printer) {
    struct stat st {};
    int fd = openRegularFile(path, st);
    uint8_t head[8] = {0};
    // A file read in pieces is not bound by its size (the decoder bounds
    // the image): a noisy 16000 x 12000 PNG takes more than 256 MiB.
    const bool sized = fd >= 0 && st.st_size > 0 &&
                       ::pread(fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head);
    static const uint8_t kPng[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    const bool png = sized && std::memcmp(head, kPng, sizeof kPng) == 0;
    const bool jpeg = sized && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
    if (!(png || jpeg) || platformDecoderInstalled()) {
        // Whole-file path: readFileData gives the codes of the file's faults.
        if (fd >= 0) ::close(fd);
        std::string data = readFileData(path);
        imageDecodeRows(reinterpret_cast<const uint8_t*>(data.data()), data.size(), method,
                        threshold, rows, printer);
        return;
    }
    FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        ::close(fd);
        throw ExceptionSDK(MEMORY_OPERATE_ERROR);
    }
    struct Closer {
        FILE* f;
        ~Closer() { std::fclose(f); }
    } closer{file};
    // Opened without waiting; the reads of a regular file never wait anyway.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    LOGI("ImageAndFont::imageDecode start, file length:", st.st_size);
    auto decodeInto = [&](SinkBase& sink) {
        runDecoding(
            [&] {
                return png ? PngDecoder().decodeFile(file, sink)
                           : JpegDecoder().decodeFile(file, sink);
            },
            sink, printer);
    };
    if (!binarisesRowByRow(method)) {
        // Read and decoded twice rather than kept: the histogram, then the rows.
        HistogramSink first;
        decodeInto(first);
        threshold = detail::otsuFromHistogram(first.hist);
        method = BINARY_METHOD_THRESHOLD;
        if (std::fseek(file, 0, SEEK_SET) != 0) {
            LOGE(printer, " LabelEdit::printImage BitmapFactory::decodeByteArray error");
            throw ExceptionSDK(MEMORY_OPERATE_ERROR);
        }
        std::clearerr(file);
    }
    BinarizingSink sink(method, threshold, rows);
    decodeInto(sink);
    LOGI("ImageAndFont::imageDecode end, w:", sink.width(), ", h:", sink.height());
}

void imageDecodeFile(const char* path, int method, int threshold, std::vector<uint8_t>& result,
                     int& width, int& height, const void* printer) {
    PackedRaster raster;
    imageDecodeFileRows(path, method, threshold, raster, printer);
    result.swap(raster.packed);
    width = raster.width;
    height = raster.height;
}

}  // namespace ORLN
