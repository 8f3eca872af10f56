#include "imaging/Binarize.h"

#include <array>
#include <cstring>
#include <new>

#include "imaging/BinarizeKernels.h"
#include "log/Log.h"

namespace ORLN {

namespace {

// Classical recursive 8 x 8 Bayer matrix, indexed [column % 8][row % 8].
constexpr uint8_t kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

bool validRaster(const void* a, const void* b, int width, int height) {
    return a != nullptr && b != nullptr && width > 0 && height > 0;
}

size_t rowBytes(size_t width) {
    return (width + 7) / 8;
}

template <bool kRightToLeft, bool kHasNext, bool kExact>
void diffuse(int* cur, int* next, ptrdiff_t w, uint8_t* out, unsigned whiteBit) {
    const ptrdiff_t step = kRightToLeft ? -1 : 1;
    ptrdiff_t x = kRightToLeft ? w - 1 : 0;
    int carry = 0;  // share of the previous pixel for cur[x]
    // Bits of the current output byte; stored when the scan leaves the byte.
    // Without branches on the dot colour, which is unpredictable on photos.
    unsigned acc = 0;
    for (ptrdiff_t i = 0; i < w; ++i, x += step) {
        int e = cur[x] + carry;
        const unsigned white = e > 128 ? 1u : 0u;
        e -= static_cast<int>(255u & (0u - white));
        acc |= (white ^ whiteBit ^ 1u) << (7 - (x & 7));
        const bool byteDone = kRightToLeft ? (x & 7) == 0 : ((x & 7) == 7 || i + 1 == w);
        if (byteDone) {
            out[x >> 3] = static_cast<uint8_t>(acc);
            acc = 0;
        }
        const int d = (3 * e) / 8;
        carry = d;
        if (kHasNext) {
            next[x] += d;
            if (i + 1 < w) next[x + step] += kExact ? e - 2 * d : e / 4;
        }
    }
}

template <bool kRightToLeft>
void diffuseDir(int* cur, int* next, ptrdiff_t w, uint8_t* out, unsigned whiteBit, bool exact) {
    if (next == nullptr)
        diffuse<kRightToLeft, false, true>(cur, next, w, out, whiteBit);
    else if (exact)
        diffuse<kRightToLeft, true, true>(cur, next, w, out, whiteBit);
    else
        diffuse<kRightToLeft, true, false>(cur, next, w, out, whiteBit);
}

// Runs `diffuseRow(cur, next, out, y)` for every row of a raster with two
// integer rows: `cur` holds row y (gray plus the errors it received), `next`
// row y + 1 as gray (null on the last row), `out` the zeroed packed row y.
template <typename RowFn>
void forEachDiffusionRow(uint8_t* target, const uint8_t* gray, size_t width, size_t height,
                         int* rowA, int* rowB, RowFn&& diffuseRow) {
    const size_t rb = rowBytes(width);
    int* cur = rowA;
    int* next = rowB;
    for (size_t x = 0; x < width; ++x) cur[x] = gray[x];
    for (size_t y = 0; y < height; ++y) {
        const bool last = y + 1 == height;
        if (!last) {
            const uint8_t* src = gray + (y + 1) * width;
            for (size_t x = 0; x < width; ++x) next[x] = src[x];
        }
        uint8_t* out = target + y * rb;
        std::memset(out, 0, rb);
        diffuseRow(cur, last ? nullptr : next, out, y);
        std::swap(cur, next);
    }
}

void serpentine(uint8_t* target, const uint8_t* gray, size_t width, size_t height, int* rowA,
                int* rowB, bool exact) {
    forEachDiffusionRow(target, gray, width, height, rowA, rowB,
                        [&](int* cur, int* next, uint8_t* out, size_t y) {
                            detail::diffuseRow(cur, next, width, (y & 1) == 0, out, false, exact);
                        });
}

// ---- fastEDDither: the exact-remainder kernel, set bits black -------------------
//
// A row is done in two passes. The first runs along the scan direction and
// carries trunc(3e / 8) from pixel to pixel; it is the only serial part, so it
// does as little as possible: v = received error + gray + carry, stored in
// place, and the next carry read from a table indexed by v. The second pass
// works on eight pixels at a time in index order: dot colours, and the errors
// for the row below (share of the pixel itself plus the remainder of its
// predecessor in scan direction).
//
// Range: with |e| <= 129 a pixel receives at most 48 + 48 + 33 = 129 in
// magnitude (shares trunc(3e / 8) and remainder e - 2 trunc(3e / 8)), so
// v lies in gray -129 .. gray + 129 and e again in -129 .. 129: v stays
// within -129 .. 384, well inside the table and int16_t.

constexpr int kShareMin = -256;
constexpr int kShareCount = 768;

struct ShareTable {
    ptrdiff_t share[kShareCount];
};

constexpr ShareTable makeShareTable() {
    ShareTable t{};
    for (int i = 0; i < kShareCount; ++i) {
        const int v = kShareMin + i;
        const int e = v > 128 ? v - 255 : v;
        t.share[i] = (3 * e) / 8;
    }
    return t;
}

constexpr ShareTable kShares = makeShareTable();

// First pass over `row` (received errors, index -1 and width hold 0): adds the
// gray and the carry, leaving v in place. One chain along the whole row.
template <bool kRightToLeft>
void carryAlongRowSerial(int16_t* row, const uint8_t* gray, ptrdiff_t w) {
    ptrdiff_t carry = 0;
    for (ptrdiff_t i = 0; i < w; ++i) {
        const ptrdiff_t x = kRightToLeft ? w - 1 - i : i;
        const int c = row[x] + gray[x];
        const ptrdiff_t* share = kShares.share + (c - kShareMin);
#if defined(__GNUC__)
        // Keeps the compiler from folding c back into the table index, which
        // would put an addition on the loop-carried dependency: the carry is
        // then the index of a single load.
        __asm__("" : "+r"(share));
#endif
        row[x] = static_cast<int16_t>(c + carry);
        carry = share[carry];
    }
}

// The same first pass, with the row cut into kPieces pieces in scan order
// whose chains run side by side (one load each per step instead of one load
// per pixel waited on in turn). Every piece but the first starts from a
// carry of 0; afterwards, in scan order, each piece is walked again from its
// start with the carry its predecessor really left until the two carries are
// equal, from where on every value is already right. The carry loses 5/8 of
// a difference at each pixel that does not change colour, so the walk is a
// few pixels on photos; on flat mid-gray, where the dot pattern repeats
// itself shifted, it can cover a whole piece. The result is exactly the
// serial one either way.
constexpr int kPieces = 4;
constexpr ptrdiff_t kMinPiece = 64;

template <bool kRightToLeft>
void carryAlongRow(int16_t* row, const uint8_t* gray, ptrdiff_t w) {
    if (w < kPieces * kMinPiece) return carryAlongRowSerial<kRightToLeft>(row, gray, w);
    const ptrdiff_t len = w / kPieces;  // the last piece also takes the rest
    const ptrdiff_t* shareOfV = kShares.share - kShareMin;
    const auto at = [w](ptrdiff_t i) { return kRightToLeft ? w - 1 - i : i; };
    const auto step = [&](ptrdiff_t i, ptrdiff_t& carry) {
        const ptrdiff_t x = at(i);
        const int c = row[x] + gray[x];
        const ptrdiff_t* share = shareOfV + c;
#if defined(__GNUC__)
        __asm__("" : "+r"(share));
#endif
        row[x] = static_cast<int16_t>(c + carry);
        carry = share[carry];
    };
    // Four named carries: kept in an array, they went through memory, which
    // put a store and a load on every chain.
    static_assert(kPieces == 4, "one carry variable per piece");
    ptrdiff_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
    for (ptrdiff_t i = 0; i < len; ++i) {
        step(i, c0);
        step(len + i, c1);
        step(2 * len + i, c2);
        step(3 * len + i, c3);
    }
    for (ptrdiff_t i = kPieces * len; i < w; ++i) step(i, c3);
    const ptrdiff_t carry[kPieces] = {c0, c1, c2, c3};
    // The carry the previous piece really left at its end.
    ptrdiff_t carryIn = carry[0];
    for (int k = 1; k < kPieces; ++k) {
        const ptrdiff_t end = k + 1 == kPieces ? w : (k + 1) * len;
        ptrdiff_t guessed = 0;
        ptrdiff_t real = carryIn;
        ptrdiff_t i = k * len;
        for (; i < end && guessed != real; ++i) {
            const ptrdiff_t x = at(i);
            const int v = row[x];
            const int corrected = v + static_cast<int>(real - guessed);
            row[x] = static_cast<int16_t>(corrected);
            guessed = shareOfV[v];
            real = shareOfV[corrected];
        }
        carryIn = guessed == real ? carry[k] : real;
    }
}

typedef int16_t I16x8 __attribute__((vector_size(16)));

inline I16x8 load8(const int16_t* p) {
    I16x8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// e of v: v - 255 for a white dot (v > 128), else v.
inline I16x8 errorOf(I16x8 v) {
    return v - ((v > 128) & 255);
}
inline int errorOf(int v) {
    return v > 128 ? v - 255 : v;
}

// trunc(3e / 8).
inline I16x8 shareOf(I16x8 e) {
    const I16x8 t = e * 3;
    return (t + ((t >> 15) & 7)) >> 3;
}
inline int shareOf(int e) {
    return (3 * e) / 8;
}

template <typename T>
T remainderOf(T e) {
    return e - 2 * shareOf(e);
}

// Gathers the lowest bit of each 16-bit lane of two words holding the lanes
// 0..3 and 4..7 (each lane all ones or all zeros) into one byte, lane 0 ->
// most significant bit.
inline uint8_t gatherLanes(uint64_t low, uint64_t high) {
    constexpr uint64_t kLaneBits = 0x0001000100010001ull;
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    // Lane k sits at bit 48 - 16k.
    constexpr uint64_t kMul = (1ull << 60) | (1ull << 45) | (1ull << 30) | (1ull << 15);
#else
    // Lane k sits at bit 16k; the product puts it at bit 63 - k, the other
    // partial products fall above bit 63 or below bit 48.
    constexpr uint64_t kMul = (1ull << 63) | (1ull << 46) | (1ull << 29) | (1ull << 12);
#endif
    const unsigned hi = static_cast<unsigned>(((low & kLaneBits) * kMul) >> 60);
    const unsigned lo = static_cast<unsigned>(((high & kLaneBits) * kMul) >> 60);
    return static_cast<uint8_t>(hi << 4 | lo);
}

// Second pass: `v` from the first pass (index -1 and width hold 0); `below`
// receives the errors for the next row; `out` the packed row.
template <bool kRightToLeft>
void settleRow(const int16_t* v, int16_t* below, ptrdiff_t w, uint8_t* out) {
    // Pixel x receives the remainder of its predecessor in scan direction.
    const ptrdiff_t from = kRightToLeft ? 1 : -1;
    ptrdiff_t x = 0;
    for (; x + 8 <= w; x += 8) {
        const I16x8 a = load8(v + x);
        const I16x8 e = errorOf(a);
        const I16x8 errors = shareOf(e) + remainderOf(errorOf(load8(v + x + from)));
        std::memcpy(below + x, &errors, sizeof errors);
        const I16x8 black = a <= 128;
        uint64_t lanes[2];
        std::memcpy(lanes, &black, sizeof lanes);
        out[x >> 3] = gatherLanes(lanes[0], lanes[1]);
    }
    if (x < w) {
        unsigned bits = 0;
        for (ptrdiff_t k = x; k < w; ++k) {
            below[k] = static_cast<int16_t>(shareOf(errorOf(int{v[k]})) +
                                            remainderOf(errorOf(int{v[k + from]})));
            bits |= (v[k] <= 128 ? 0x80u : 0u) >> (k & 7);
        }
        out[x >> 3] = static_cast<uint8_t>(bits);
    }
}

// The two error rows of fastEDDither. Rows are given top first, each as soon
// as its gray is known.
class ExactDiffuser {
  public:
    explicit ExactDiffuser(size_t width) : a_(width + 2), b_(width + 2), width_(width) {}

    // Row y of gray into the packed row `out` (every byte written).
    void row(const uint8_t* gray, size_t y, uint8_t* out) {
        const auto w = static_cast<ptrdiff_t>(width_);
        if ((y & 1) == 0) {
            carryAlongRow<true>(cur_, gray, w);
            settleRow<true>(cur_, next_, w, out);
        } else {
            carryAlongRow<false>(cur_, gray, w);
            settleRow<false>(cur_, next_, w, out);
        }
        std::swap(cur_, next_);
    }

  private:
    // One zero entry before and after each row.
    std::vector<int16_t> a_, b_;
    size_t width_;
    int16_t* cur_ = a_.data() + 1;
    int16_t* next_ = b_.data() + 1;
};

}  // namespace

namespace detail {

void diffuseRow(int* cur, int* next, size_t width, bool rightToLeft, uint8_t* out, bool setWhite,
                bool exactRemainder) {
    const auto w = static_cast<ptrdiff_t>(width);
    const unsigned whiteBit = setWhite ? 1u : 0u;
    if (rightToLeft)
        diffuseDir<true>(cur, next, w, out, whiteBit, exactRemainder);
    else
        diffuseDir<false>(cur, next, w, out, whiteBit, exactRemainder);
}

void histogram(const uint8_t* gray, size_t count, uint64_t hist[256]) {
    // Four interleaved tables hide the store-to-load dependency of runs of one
    // value; 32-bit counters are flushed before they could overflow.
    constexpr size_t kBlock = size_t{1} << 30;
    while (count > 0) {
        const size_t n = count < kBlock ? count : kBlock;
        uint32_t h[4][256] = {};
        size_t i = 0;
        for (; i + 4 <= n; i += 4) {
            ++h[0][gray[i]];
            ++h[1][gray[i + 1]];
            ++h[2][gray[i + 2]];
            ++h[3][gray[i + 3]];
        }
        for (; i < n; ++i) ++h[0][gray[i]];
        for (int v = 0; v < 256; ++v) hist[v] += uint64_t{h[0][v]} + h[1][v] + h[2][v] + h[3][v];
        gray += n;
        count -= n;
    }
}

void histogramTotals(const uint64_t hist[256], uint64_t& count, uint64_t& sum) {
    count = 0;
    sum = 0;
    for (int i = 0; i < 256; ++i) {
        count += hist[i];
        sum += static_cast<uint64_t>(i) * hist[i];
    }
}

int otsuFromHistogram(const uint64_t hist[256]) {
    // Sums in 64 bits: a 32000 x 32000 white raster has a pixel sum of 2.6e11.
    uint64_t total, sum;
    histogramTotals(hist, total, sum);
    uint64_t w0 = 0;
    uint64_t s0 = 0;
    double best = 0.0;
    int threshold = 0;
    for (int i = 0; i < 256; ++i) {
        w0 += hist[i];
        if (w0 == 0) continue;
        const uint64_t w1 = total - w0;
        if (w1 == 0) break;
        s0 += static_cast<uint64_t>(i) * hist[i];
        const double m0 = static_cast<double>(s0) / static_cast<double>(w0);
        const double m1 = static_cast<double>(sum - s0) / static_cast<double>(w1);
        const double v = (m0 - m1) * (m0 - m1) * static_cast<double>(w0) * static_cast<double>(w1);
        if (v > best) {
            best = v;
            threshold = i;
        }
    }
    return threshold;
}

void thresholdRow(uint8_t* out, const uint8_t* gray, size_t width, int threshold) {
    if (threshold < 0) {
        std::memset(out, 0, rowBytes(width));
    } else if (threshold >= 255) {
        const size_t rb = rowBytes(width);
        std::memset(out, 0xFF, rb);
        out[rb - 1] &= kernels::lastByteMask(width);
    } else {
        // gray <= t exactly when gray + (255 - t) does not carry out of the byte.
        kernels::packRow(out, gray, width,
                         kernels::broadcast(static_cast<uint8_t>(255 - threshold)), false, true);
    }
}

void bayerRow(uint8_t* out, const uint8_t* gray, size_t width, size_t y) {
    // Black where gray < 4M + 2, that is ((gray + 2) >> 2) <= M: each cell's
    // threshold sits in the middle of its band of four gray levels, so gray 0
    // is black under every cell (M = 0 included) and 255 white under every
    // cell (4 * 63 + 2 = 254). gray < 4M + 2 exactly when (255 - gray) +
    // 4M + 2 carries out of the byte; 4M + 2 <= 254.
    uint64_t add = 0;
    for (int k = 0; k < 8; ++k) add |= static_cast<uint64_t>(4 * kBayer[k][y & 7] + 2) << (8 * k);
    kernels::packRow(out, gray, width, add, true, false);
}

void fastEDDither(uint8_t* target, const uint8_t* gray, size_t width, size_t height) {
    ExactDiffuser diffuser(width);
    const size_t rb = rowBytes(width);
    for (size_t y = 0; y < height; ++y) diffuser.row(gray + y * width, y, target + y * rb);
}

void fastEDDither2(uint8_t* target, const uint8_t* gray, size_t width, size_t height) {
    constexpr size_t kStackRow = 2000;
    if (width <= kStackRow) {
        std::array<int, kStackRow> a, b;
        serpentine(target, gray, width, height, a.data(), b.data(), false);
    } else {
        // Wider rows than the fixed rows hold: the same kernel on heap rows.
        std::vector<int> a(width), b(width);
        serpentine(target, gray, width, height, a.data(), b.data(), false);
    }
}

void EDDither(uint8_t* target, const uint8_t* gray, size_t width, size_t height) {
    std::vector<int> a(width), b(width);
    const auto w = static_cast<ptrdiff_t>(width);
    forEachDiffusionRow(target, gray, width, height, a.data(), b.data(),
                        [w](int* cur, int* next, uint8_t* out, size_t) {
                            int carry = 0;
                            for (ptrdiff_t x = 0; x < w; ++x) {
                                int e = cur[x] + carry;
                                if (e > 127) {
                                    e -= 255;
                                } else {
                                    out[x >> 3] |= static_cast<uint8_t>(0x80u >> (x & 7));
                                }
                                // Arithmetic shifts: the shares round toward minus infinity.
                                const int r = (7 * e + 8) >> 4;
                                carry = r;
                                if (next != nullptr) {
                                    const int bl = (3 * e + 8) >> 4;
                                    const int b5 = (5 * e + 8) >> 4;
                                    if (x > 0) next[x - 1] += bl;
                                    next[x] += b5;
                                    if (x + 1 < w) next[x + 1] += e - r - b5 - bl;
                                }
                            }
                        });
}

}  // namespace detail

// ---- exported raster family ------------------------------------------------

int Otsu(const uint8_t* gray, int width, int height) {
    if (gray == nullptr || width < 1 || height < 1) return 0;
    uint64_t hist[256] = {};
    detail::histogram(gray, static_cast<size_t>(width) * static_cast<size_t>(height), hist);
    return detail::otsuFromHistogram(hist);
}

void customThreshold(uint8_t* target, const uint8_t* gray, int width, int height, int threshold) {
    if (!validRaster(target, gray, width, height)) return;
    const size_t w = static_cast<size_t>(width);
    const size_t rb = rowBytes(w);
    for (size_t y = 0; y < static_cast<size_t>(height); ++y)
        detail::thresholdRow(target + y * rb, gray + y * w, w, threshold);
}

int otsuThreshold(uint8_t* target, const uint8_t* gray, int width, int height) {
    if (!validRaster(target, gray, width, height)) return 0;
    const int t = Otsu(gray, width, height);
    customThreshold(target, gray, width, height, t);
    return t;
}

void bayerDither(uint8_t* target, const uint8_t* gray, int width, int height) {
    if (!validRaster(target, gray, width, height)) return;
    const size_t w = static_cast<size_t>(width);
    const size_t rb = rowBytes(w);
    for (size_t y = 0; y < static_cast<size_t>(height); ++y)
        detail::bayerRow(target + y * rb, gray + y * w, w, y);
}

namespace {
template <typename F>
void guarded(const char* name, F&& f) {
    try {
        f();
    } catch (const std::bad_alloc&) {
        LOGE(name, "cannot allocate its error rows");
    }
}
}  // namespace

void fastEDDither(uint8_t* target, const uint8_t* gray, int width, int height) {
    if (!validRaster(target, gray, width, height)) return;
    guarded("fastEDDither", [&] { detail::fastEDDither(target, gray, width, height); });
}

void fastEDDither2(uint8_t* target, const uint8_t* gray, int width, int height) {
    if (!validRaster(target, gray, width, height)) return;
    guarded("fastEDDither2", [&] { detail::fastEDDither2(target, gray, width, height); });
}

void EDDither(uint8_t* target, const uint8_t* gray, int width, int height) {
    if (!validRaster(target, gray, width, height)) return;
    guarded("EDDither", [&] { detail::EDDither(target, gray, width, height); });
}

// ---- the facade's entry point and the streaming form -------------------------

std::vector<uint8_t> imageBinary(const uint8_t* gray, int width, int height, int method,
                                 int threshold) {
    const size_t rb = packedRowBytes(width);
    const size_t rows = height < 1 ? 0 : static_cast<size_t>(height);
    std::vector<uint8_t> out(rb * rows + 1, 0);
    if (rb == 0 || rows == 0 || gray == nullptr) return out;
    switch (method) {
        case BINARY_METHOD_THRESHOLD:
            customThreshold(out.data(), gray, width, height, threshold);
            break;
        case BINARY_METHOD_ERROR_DIFFUSION:
            detail::fastEDDither(out.data(), gray, static_cast<size_t>(width), rows);
            break;
        case BINARY_METHOD_ORDERED_DITHER:
            bayerDither(out.data(), gray, width, height);
            break;
        default:
            otsuThreshold(out.data(), gray, width, height);
            break;
    }
    return out;
}

class StreamingBinarizer::Diffuser : public ExactDiffuser {
  public:
    using ExactDiffuser::ExactDiffuser;
};

StreamingBinarizer::StreamingBinarizer(int width, int height, int method, int threshold,
                                       uint8_t* packed)
    : width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      method_(method),
      threshold_(threshold),
      packed_(packed),
      packedRow_(packedRowBytes(width)) {
    const size_t w = static_cast<size_t>(width_);
    switch (method_) {
        case BINARY_METHOD_THRESHOLD:
        case BINARY_METHOD_ORDERED_DITHER:
            gray_.resize(w);
            break;
        case BINARY_METHOD_ERROR_DIFFUSION:
            gray_.resize(w);
            diffuser_ = new Diffuser(w);
            break;
        default:
            method_ = BINARY_METHOD_OTSU;
            gray_.resize(w * static_cast<size_t>(height_));
            break;
    }
}

StreamingBinarizer::~StreamingBinarizer() {
    delete diffuser_;
}

uint8_t* StreamingBinarizer::rowBuffer() {
    if (method_ == BINARY_METHOD_OTSU) return gray_.data() + static_cast<size_t>(rows_) * width_;
    return gray_.data();
}

void StreamingBinarizer::commitRow() {
    commitRow(method_ == BINARY_METHOD_OTSU ? nullptr
                                            : packed_ + static_cast<size_t>(rows_) * packedRow_);
}

void StreamingBinarizer::commitRow(uint8_t* packedRow) {
    const size_t w = static_cast<size_t>(width_);
    const size_t y = static_cast<size_t>(rows_);
    switch (method_) {
        case BINARY_METHOD_THRESHOLD:
            detail::thresholdRow(packedRow, gray_.data(), w, threshold_);
            break;
        case BINARY_METHOD_ORDERED_DITHER:
            detail::bayerRow(packedRow, gray_.data(), w, y);
            break;
        case BINARY_METHOD_ERROR_DIFFUSION:
            diffuser_->row(gray_.data(), y, packedRow);
            break;
        default:
            break;
    }
    ++rows_;
}

void StreamingBinarizer::finish() {
    if (rows_ == 0) return;
    if (method_ == BINARY_METHOD_OTSU) otsuThreshold(packed_, gray_.data(), width_, rows_);
}

}  // namespace ORLN
