// Row kernels shared by the raster and BMP binarisation functions. Eight gray
// pixels are handled as the eight byte lanes of one 64-bit word: a per-lane
// comparison becomes the carry out of a lane-wise addition, and bit 7 of each
// lane is then gathered into one packed byte (lane 0 -> most significant bit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ORLN {
namespace kernels {

constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
constexpr uint64_t kHigh = 0x8080808080808080ull;

inline uint64_t broadcast(uint8_t v) {
    return 0x0101010101010101ull * v;
}

// Eight bytes as lanes, lane k = p[k].
inline uint64_t loadLanes(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
}

// The first n (< 8) bytes as lanes, the other lanes 0.
inline uint64_t loadPartial(const uint8_t* p, size_t n) {
    uint8_t tmp[8] = {0};
    std::memcpy(tmp, p, n);
    return loadLanes(tmp);
}

// Bit 7 of every lane set when lane x + lane c >= 256.
inline uint64_t laneCarry(uint64_t x, uint64_t c) {
    const uint64_t low = (x & kLow7) + (c & kLow7);
    return ((x & c) | ((x | c) & low)) & kHigh;
}

// Gathers bit 7 of lane k into bit 7 - k of the result.
inline uint8_t gatherHigh(uint64_t m) {
    return static_cast<uint8_t>(((m >> 7) * 0x8040201008040201ull) >> 56);
}

// Mask of the pixel bits of the last byte of a row of `width` pixels.
inline uint8_t lastByteMask(size_t width) {
    const unsigned rem = static_cast<unsigned>(width & 7);
    return rem == 0 ? 0xFF : static_cast<uint8_t>(0xFF00u >> rem);
}

#if defined(__SSE2__)
// Bit k of a byte moved to bit 7 - k.
struct ReversedBytes {
    uint8_t of[256];
};
constexpr ReversedBytes makeReversedBytes() {
    ReversedBytes r{};
    for (unsigned b = 0; b < 256; ++b) {
        unsigned v = 0;
        for (unsigned k = 0; k < 8; ++k)
            if (b & (1u << k)) v |= 0x80u >> k;
        r.of[b] = static_cast<uint8_t>(v);
    }
    return r;
}
constexpr ReversedBytes kReversedBytes = makeReversedBytes();
#endif

// Packs one row: bit set where (invert ? ~gray : gray) + add overflows a byte,
// or its complement when `complement`. `add` holds one addend per lane; lane k
// applies to the pixels whose column is k modulo 8.
inline void packRow(uint8_t* out, const uint8_t* gray, size_t width, uint64_t add, bool invert,
                    bool complement) {
    const uint64_t flip = invert ? ~0ull : 0ull;
    const uint64_t finish = complement ? kHigh : 0ull;
    const size_t full = width / 8;
    size_t i = 0;
#if defined(__SSE2__)
    // Sixteen pixels a step: x + add carries out of the byte exactly when x
    // is above 255 - add, that is when min(x, 255 - add) is not x.
    {
        uint8_t lanes[16];
        for (int k = 0; k < 8; ++k)
            lanes[k] = lanes[k + 8] = static_cast<uint8_t>(255 - ((add >> (8 * k)) & 0xFF));
        const __m128i limit = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes));
        const __m128i flipBytes = _mm_set1_epi8(invert ? static_cast<char>(0xFF) : 0);
        const unsigned noCarryBit = complement ? 0xFFFFu : 0u;
        for (; i + 2 <= full; i += 2) {
            const __m128i x = _mm_xor_si128(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(gray + 8 * i)), flipBytes);
            const __m128i noCarry = _mm_cmpeq_epi8(_mm_min_epu8(x, limit), x);
            // Bit j of `carry`: lane j carried (or did not, for the complement).
            const unsigned carry =
                (static_cast<unsigned>(_mm_movemask_epi8(noCarry)) ^ 0xFFFFu ^ noCarryBit) &
                0xFFFFu;
            out[i] = kReversedBytes.of[carry & 0xFF];
            out[i + 1] = kReversedBytes.of[carry >> 8];
        }
    }
#endif
    for (; i < full; ++i) {
        const uint64_t m = laneCarry(loadLanes(gray + 8 * i) ^ flip, add) ^ finish;
        out[i] = gatherHigh(m);
    }
    const size_t rest = width & 7;
    if (rest != 0) {
        const uint64_t m = laneCarry(loadPartial(gray + 8 * full, rest) ^ flip, add) ^ finish;
        out[full] = static_cast<uint8_t>(gatherHigh(m) & lastByteMask(width));
    }
}

}  // namespace kernels
}  // namespace ORLN
