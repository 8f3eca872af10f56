#include "imaging/ImageEncode.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "imaging/Bitmap.h"
#include "log/Log.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

std::vector<uint8_t> saveBiBMP(const uint8_t* packed, int width, int height) {
    LOGI("ImageAndFont::saveBiBMP width:", width, ", height:", height);
    const size_t lineBytes = static_cast<size_t>(bmp::rowBytes(width, 1));
    const size_t pixelBytes = width < 1 ? 0 : (static_cast<size_t>(width) + 7) / 8;
    const size_t rows = height < 1 ? 0 : static_cast<size_t>(height);
    const uint64_t imageSize = static_cast<uint64_t>(lineBytes) * rows;
    if (imageSize + bmp::kMono1PixelOffset > UINT32_MAX) {
        LOGE("ImageAndFont::saveBiBMP image too large, width:", width, ", height:", height);
        throw ExceptionSDK(MEMORY_OPERATE_ERROR);
    }
    std::vector<uint8_t> out(bmp::kMono1PixelOffset + imageSize, 0);
    bmp::writeHeaders(out.data(), width, height, 1, bmp::kMono1PixelOffset,
                      static_cast<uint32_t>(imageSize));
    std::memset(out.data() + bmp::kHeadersSize + 4, 255, 3);  // entry 1 white
    LOGD("ImageAndFont::saveBiBMP bmpLineByte:", lineBytes, ", nBytesOfWidth:", pixelBytes);
    if (pixelBytes == 0 || packed == nullptr) return out;

    static constexpr uint8_t kMask[8] = {0xFF, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE};
    const uint8_t lastMask = kMask[width & 7];
    uint8_t* dst = out.data() + bmp::kMono1PixelOffset;
    for (size_t i = 0; i < rows; ++i, dst += lineBytes) {
        const uint8_t* src = packed + (rows - 1 - i) * pixelBytes;
        size_t j = 0;
        for (; j + 8 <= pixelBytes; j += 8) {
            uint64_t v;
            std::memcpy(&v, src + j, 8);
            v = ~v;
            std::memcpy(dst + j, &v, 8);
        }
        for (; j < pixelBytes; ++j) dst[j] = static_cast<uint8_t>(~src[j]);
        dst[pixelBytes - 1] &= lastMask;
    }
    return out;
}

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Run-count characters for n, then the digit.
inline char* writeCount(char* p, uint32_t n, char digit) {
    if (n < 20) {
        if (n != 0) *p++ = static_cast<char>(70 + n);
        *p++ = digit;
        return p;
    }
    for (uint32_t z = n / 400; z > 0; --z) *p++ = 'z';
    const uint32_t r = n % 400;
    if (r >= 20) *p++ = static_cast<char>(102 + r / 20);
    if (r % 20 != 0) *p++ = static_cast<char>(70 + r % 20);
    *p++ = digit;
    return p;
}

// The compressed text is built in a local buffer: the row encoder stores
// whole 16-byte blocks that reach past the characters it means to write,
// while the target receives exactly the text and nothing after it.
class StagedText {
  public:
    explicit StagedText(char* target) : target_(target) {}

    char* begin() { return buf_; }

    // Makes room for one segment of a row with the row end and the overreach.
    char* reserve(char* o) { return o > buf_ + (kSize - kReserve) ? flush(o) : o; }

    // Runs of 20 and more digits go straight to the target: the number of
    // their 'z' characters has no bound.
    char* longRun(char* o, char digit, uint32_t n) {
        flush(o);
        target_ = writeCount(target_, n, digit);
        return buf_;
    }

    // End of the text in the target.
    char* finish(char* o) {
        flush(o);
        return target_;
    }

  private:
    static constexpr size_t kSize = 4096;
    static constexpr size_t kReserve = 256;

    char* flush(char* o) {
        const size_t n = static_cast<size_t>(o - buf_);
        std::memcpy(target_, buf_, n);
        target_ += n;
        return buf_;
    }

    char* target_;
    char buf_[kSize];
};

// A run of n >= 1 equal digits: the digit alone when n is 1.
inline char* putRun(StagedText& text, char* o, char digit, uint32_t n) {
    if (n >= 20) return text.longRun(o, digit, n);
    const size_t counted = n > 1;
    o[0] = static_cast<char>(70 + n);  // replaced by the digit when n is 1
    o[counted] = digit;
    return o + 1 + counted;
}

// Copies n < 64 digits, storing up to 64 bytes.
inline char* putDigits(char* o, const char* d, size_t n) {
    std::memcpy(o, d, 16);
    std::memcpy(o + 16, d + 16, 16);
    if (n > 32) {
        std::memcpy(o + 32, d + 32, 16);
        std::memcpy(o + 48, d + 48, 16);
    }
    return o + n;
}

typedef uint8_t u8x16 __attribute__((vector_size(16)));
typedef int8_t i8x16 __attribute__((vector_size(16)));

// Bytes 0, 16, 1, 17, ... 7, 23 of a and b; interleaveHigh: 8, 24, ... 15, 31.
inline u8x16 interleaveLow(u8x16 a, u8x16 b) {
#ifdef __clang__
    return __builtin_shufflevector(a, b, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
#else
    return __builtin_shuffle(a, b, u8x16{0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23});
#endif
}

inline u8x16 interleaveHigh(u8x16 a, u8x16 b) {
#ifdef __clang__
    return __builtin_shufflevector(a, b, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15,
                                   31);
#else
    return __builtin_shuffle(a, b,
                             u8x16{8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31});
#endif
}

// Bit k set where byte k of v (0x00 or 0xFF) is 0xFF.
inline uint32_t maskBits(u8x16 v) {
#ifdef __SSE2__
    return static_cast<uint32_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(v)));
#else
    uint64_t x[2];
    std::memcpy(x, &v, 16);
#if __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
    x[0] = __builtin_bswap64(x[0]);
    x[1] = __builtin_bswap64(x[1]);
#endif
    // One bit per byte, gathered into the top byte by the multiplication.
    const uint64_t lo = ((x[0] & 0x0101010101010101ull) * 0x0102040810204080ull) >> 56;
    const uint64_t hi = ((x[1] & 0x0101010101010101ull) * 0x0102040810204080ull) >> 56;
    return static_cast<uint32_t>(lo | hi << 8);
#endif
}

inline u8x16 hexChars(u8x16 d) {
    return d + '0' + (reinterpret_cast<u8x16>(reinterpret_cast<i8x16>(d) > 9) & 7);
}

// Writes the 64 digits of b[0..32) to d[0..64) and returns the mask with bit
// k set where digit k equals digit k - 1. Digit -1 is the low digit of b[-1],
// which must be readable.
inline uint64_t segmentDigits(const uint8_t* b, char* d) {
    uint64_t equal = 0;
    for (int half = 0; half < 2; ++half) {
        u8x16 v, before;
        std::memcpy(&v, b + 16 * half, 16);
        std::memcpy(&before, b + 16 * half - 1, 16);
        const u8x16 hi = v >> 4;
        const u8x16 lo = v & 15;
        const u8x16 chars[2] = {hexChars(interleaveLow(hi, lo)), hexChars(interleaveHigh(hi, lo))};
        std::memcpy(d + 32 * half, &chars[0], 16);
        std::memcpy(d + 32 * half + 16, &chars[1], 16);
        // High digit against the low digit of the byte before, low against high.
        const u8x16 eqBefore = reinterpret_cast<u8x16>(hi == (before & 15));
        const u8x16 eqInside = reinterpret_cast<u8x16>(hi == lo);
        const uint64_t bits = maskBits(interleaveLow(eqBefore, eqInside)) |
                              maskBits(interleaveHigh(eqBefore, eqInside)) << 16;
        equal |= bits << (32 * half);
    }
    return equal;
}

struct Run {
    char digit;
    uint32_t len;
};

// Writes the runs that end in a segment of nd <= 64 digits d[0..nd); bit k of
// `equal` is set where digit k equals the one before (bit 0: the last digit of
// the previous segment). `open` is the run still open before the segment and
// after it.
inline char* putSegment(StagedText& text, char* o, const char* d, uint64_t equal, size_t nd,
                        Run& open) {
    // Digits 0 .. m - 1 continue the open run.
    const uint64_t notEqual = ~equal;
    const size_t m = notEqual == 0 ? 64 : static_cast<size_t>(__builtin_ctzll(notEqual));
    open.len += static_cast<uint32_t>(m);
    if (m >= nd) return o;
    if (open.len != 0) o = putRun(text, o, open.digit, open.len);
    // The last run begins at `last`; it may go on in the next segment.
    const size_t lead = static_cast<size_t>(__builtin_clzll(~(equal << (64 - nd))));
    const size_t last = nd - 1 - lead;
    // Later digits of the runs of two and more in between, one block of bits each.
    uint64_t later = equal & (~0ull << m) & ((1ull << last) - 1);
    size_t from = m;  // first digit not written
    while (later != 0) {
        const size_t first = static_cast<size_t>(__builtin_ctzll(later)) - 1;
        o = putDigits(o, d + from, first - from);
        const uint64_t carry = later + (later & (0 - later));  // clears the lowest block
        const size_t end = static_cast<size_t>(__builtin_ctzll(carry));
        const uint32_t len = static_cast<uint32_t>(end - first);
        if (len < 20) {
            o[0] = static_cast<char>(70 + len);
            o[1] = d[first];
            o += 2;
        } else {
            o = text.longRun(o, d[first], len);
        }
        from = end;
        later &= carry;
    }
    o = putDigits(o, d + from, last - from);
    open = Run{d[last], static_cast<uint32_t>(lead + 1)};
    return o;
}

// Rows are encoded in batches of segments of 32 bytes: the digits of a whole
// batch are written first, so that reading them back does not wait for the
// stores that wrote them.
constexpr size_t kBatchBytes = 512;

struct RowScratch {
    char digits[2 * kBatchBytes + 64];  // with room for the overreach of putDigits
    uint64_t equal[kBatchBytes / 32];
};

// Encodes a row of n >= 2 bytes that differs from the previous one.
// byteBefore: row[-1] may be read.
char* encodeRow(StagedText& text, char* o, const uint8_t* row, size_t n, bool byteBefore,
                RowScratch& s) {
    // Bytes from zeroFrom on are all zero.
    size_t zeroFrom = n;
    for (uint64_t w; zeroFrom >= 8; zeroFrom -= 8) {
        std::memcpy(&w, row + zeroFrom - 8, 8);
        if (w != 0) break;
    }
    while (zeroFrom > 0 && row[zeroFrom - 1] == 0) --zeroFrom;
    // The first byte boundary at which at least two bytes remain and all of
    // them are zero ends the row with ','; a pending run of zeros is part of
    // that zero rest.
    const size_t commaAt = zeroFrom < 1 ? 1 : zeroFrom;
    const bool comma = commaAt + 2 <= n;
    const size_t used = comma ? commaAt : n;

    Run open{0, 0};
    for (size_t batch = 0; batch < used; batch += kBatchBytes) {
        const size_t bytes = used - batch < kBatchBytes ? used - batch : kBatchBytes;
        const size_t segments = (bytes + 31) / 32;
        for (size_t k = 0; k < segments; ++k) {
            const size_t at = batch + 32 * k;
            const size_t nb = used - at < 32 ? used - at : 32;
            uint64_t equal;
            if (nb == 32 && (at > 0 || byteBefore)) {
                equal = segmentDigits(row + at, s.digits + 64 * k);
            } else {
                uint8_t copy[1 + 32] = {};
                if (at > 0) copy[0] = row[at - 1];
                std::memcpy(copy + 1, row + at, nb);
                equal = segmentDigits(copy + 1, s.digits + 64 * k);
                if (nb < 32) equal &= (1ull << (2 * nb)) - 1;
            }
            s.equal[k] = equal;
        }
        if (batch == 0) s.equal[0] &= ~1ull;  // the row's first digit begins a run
        for (size_t k = 0; k < segments; ++k) {
            const size_t nb = bytes - 32 * k < 32 ? bytes - 32 * k : 32;
            o = text.reserve(o);
            o = putSegment(text, o, s.digits + 64 * k, s.equal[k], 2 * nb, open);
        }
    }
    if (!comma || open.digit != '0') o = putRun(text, o, open.digit, open.len);
    if (comma) *o++ = ',';
    o[0] = '\r';
    o[1] = '\n';
    return o + 2;
}

// A row of one byte: two equal digits 0 or 1 are written as ',' or '!'.
char* encodeByteRow(char* o, uint8_t b) {
    const char hi = kHex[b >> 4];
    const char lo = kHex[b & 15];
    if (hi != lo) {
        *o++ = hi;
        *o++ = lo;
    } else if (hi == '0') {
        *o++ = ',';
    } else if (hi == '1') {
        *o++ = '!';
    } else {
        o = writeCount(o, 2, hi);
    }
    o[0] = '\r';
    o[1] = '\n';
    return o + 2;
}

}  // namespace

int GRFWriteData(char digit, uint32_t count, char* target, uint32_t* position) {
    if (target == nullptr || position == nullptr) return 3;
    char* start = target + *position;
    char* p = writeCount(start, count, digit);
    *position += static_cast<uint32_t>(p - start);
    return 0;
}

namespace {

// One row of bytesPerRow bytes after `prev` (null for the first row).
inline char* compressRow(StagedText& text, char* o, const uint8_t* row, const uint8_t* prev,
                         size_t bytesPerRow, bool byteBefore, RowScratch& scratch) {
    o = text.reserve(o);
    if (prev != nullptr && std::memcmp(row, prev, bytesPerRow) == 0) {
        *o++ = ':';
        return o;
    }
    if (bytesPerRow == 1) return encodeByteRow(o, row[0]);
    return encodeRow(text, o, row, bytesPerRow, byteBefore, scratch);
}

}  // namespace

int GRFDataCompress(const uint8_t* source, uint32_t length, uint32_t bytesPerRow, char* target,
                    uint32_t* targetLength) {
    if (source == nullptr || target == nullptr || targetLength == nullptr || length == 0 ||
        bytesPerRow == 0)
        return 3;
    // The length output is 32 bits wide; so must be the worst case.
    if (GRFCompressBound(length, bytesPerRow) > UINT32_MAX) return 3;
    const size_t rows = length / bytesPerRow;
    StagedText text(target);
    RowScratch scratch{};
    char* o = text.begin();
    const uint8_t* prev = nullptr;
    for (size_t r = 0; r < rows; ++r) {
        const uint8_t* row = source + r * bytesPerRow;
        o = compressRow(text, o, row, prev, bytesPerRow, r > 0, scratch);
        prev = row;
    }
    *targetLength = static_cast<uint32_t>(text.finish(o) - target);
    return 0;
}

struct GRFRowCompressor::State {
    explicit State(char* target) : text(target), o(text.begin()) {}
    StagedText text;
    char* o;
    RowScratch scratch{};
};

GRFRowCompressor::GRFRowCompressor(char* target, size_t bytesPerRow)
    : state_(new State(target)), target_(target), prev_(bytesPerRow) {}

GRFRowCompressor::~GRFRowCompressor() = default;

void GRFRowCompressor::row(const uint8_t* bits) {
    const size_t n = prev_.size();
    if (n == 0 || finished_) return;
    // The byte before the row is never needed: its digit only decides the
    // first digit's run, which the row always begins.
    state_->o = compressRow(state_->text, state_->o, bits, rows_ > 0 ? prev_.data() : nullptr, n,
                            false, state_->scratch);
    std::memcpy(prev_.data(), bits, n);
    ++rows_;
}

size_t GRFRowCompressor::finish() {
    if (!finished_) {
        length_ = static_cast<size_t>(state_->text.finish(state_->o) - target_);
        finished_ = true;
    }
    return length_;
}

}  // namespace ORLN
