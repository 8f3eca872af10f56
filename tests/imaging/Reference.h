// Plain, literal versions of the binarisation and encoding rules, written for
// clarity rather than speed. The optimised library functions must match them
// byte for byte.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace ref {

using Bytes = std::vector<uint8_t>;

// Rounds up to whole bytes, so 10 pixels take 2. Packed rows have no further padding, unlike BMP
// rows.
inline int rowBytes(int w) {
    return (w + 7) / 8;
}

// The leftmost pixel is the top bit: with rb = 2, x = 10 and y = 1 set bit 0x20 of byte 3. Bits
// are only ever set, so callers start from a zeroed buffer and keep x and y in range.
inline void setBit(Bytes& out, int rb, int x, int y) {
    out[y * rb + x / 8] |= 0x80 >> (x % 8);
}

// Random raster: a mix of smooth gradients and noise, so that every method
// produces both colours and long and short runs.
inline Bytes randomRaster(int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes g(static_cast<size_t>(w) * h);
    // One mode holds for the whole raster: noise, a left-to-right gradient with jitter, or a
    // pattern of dark and light blocks.
    const int mode = rng() % 3;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int v;
            if (mode == 0)
                v = rng() % 256;
            else if (mode == 1)
                v = (x * 255 / (w > 1 ? w - 1 : 1) + static_cast<int>(rng() % 31) - 15);
            else
                v = ((x / 5 + y / 3) % 2) ? 250 - static_cast<int>(rng() % 10) : rng() % 40;
            // The gradient's jitter can leave the byte range, such as 255 + 15 = 270 at the right
            // edge, so values are clamped before narrowing; without this 270 would wrap to 14.
            g[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
        }
    return g;
}

// Tries each level as the top of the dark class and keeps the one with the largest between-class
// variance. For 10, 10, 200, 200 the split at 10 scores 190 * 190 * 2 * 2 = 144400. An empty
// raster or one of a single grey level returns 0.
inline int otsu(const Bytes& g) {
    long long h[256] = {};
    for (uint8_t v : g) ++h[v];
    long long n = 0, s = 0;
    for (int i = 0; i < 256; ++i) {
        n += h[i];
        s += i * h[i];
    }
    long long w0 = 0, s0 = 0;
    double best = 0;
    int t = 0;
    for (int i = 0; i < 256; ++i) {
        w0 += h[i];
        // Both class sizes are divisors below, so levels before the darkest pixel are skipped, and
        // the loop stops once no pixel is left above.
        if (w0 == 0) continue;
        long long w1 = n - w0;
        if (w1 == 0) break;
        s0 += i * h[i];
        double m0 = static_cast<double>(s0) / w0;
        double m1 = static_cast<double>(s - s0) / w1;
        double v = (m0 - m1) * (m0 - m1) * w0 * w1;
        // Strictly greater, so equal scores keep the lowest level: the empty levels 11 to 199 in a
        // two-tone raster do not move the result.
        if (v > best) {
            best = v;
            t = i;
        }
    }
    return t;
}

// A pixel equal to t becomes black, matching otsu(), which counts level t in the dark class.
inline Bytes threshold(const Bytes& g, int w, int h, int t) {
    const int rb = rowBytes(w);
    Bytes out(static_cast<size_t>(rb) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (t >= g[y * w + x]) setBit(out, rb, x, y);
    return out;
}

// Each value from 0 to 63 occurs once. The first index is x, so a line of eight here is a column
// of the image.
constexpr int kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

// Grey is rounded to 0 to 64: 255 gives 64, above every cell, so it is never black, and 0 is black
// everywhere. Grey 100 gives 25 and is black in the 39 cells holding 25 or more.
inline Bytes bayer(const Bytes& g, int w, int h) {
    const int rb = rowBytes(w);
    Bytes out(static_cast<size_t>(rb) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (((g[y * w + x] + 2) >> 2) <= kBayer[x % 8][y % 8]) setBit(out, rb, x, y);
    return out;
}

// Serpentine diffusion; exact: below-next gets e - 2d, else trunc(e / 4).
// setWhite: bits mark white dots (and rows go to `out` as given by rowOf).
inline Bytes serpentine(const Bytes& g, int w, int h, bool exact) {
    const int rb = rowBytes(w);
    Bytes out(static_cast<size_t>(rb) * h, 0);
    // Rows are held as int because added error can push values outside 0 to 255. Reading the first
    // row here needs h to be at least 1.
    std::vector<int> cur(g.begin(), g.begin() + w), nxt(w);
    for (int y = 0; y < h; ++y) {
        const bool last = y == h - 1;
        // The next row's grey values must be loaded before this row is scanned, since its errors
        // are added on top of them.
        if (!last)
            for (int x = 0; x < w; ++x) nxt[x] = g[(y + 1) * w + x];
        const bool rtl = y % 2 == 0;
        for (int i = 0; i < w; ++i) {
            const int x = rtl ? w - 1 - i : i;
            const int nx = rtl ? x - 1 : x + 1;
            const bool hasNext = nx >= 0 && nx < w;
            int e = cur[x];
            if (e > 128)
                e -= 255;
            else
                setBit(out, rb, x, y);
            // For e = 100, d is 37. The pixel ahead and the one below get 37 each, and the
            // diagonal gets 26 if exact, else 25, which loses one. Shares that would fall outside
            // the raster are dropped.
            const int d = (3 * e) / 8;
            if (hasNext) cur[nx] += d;
            if (!last) {
                nxt[x] += d;
                if (hasNext) nxt[nx] += exact ? e - 2 * d : e / 4;
            }
        }
        std::swap(cur, nxt);
    }
    return out;
}

inline Bytes floydSteinberg(const Bytes& g, int w, int h) {
    const int rb = rowBytes(w);
    Bytes out(static_cast<size_t>(rb) * h, 0);
    std::vector<int> cur(g.begin(), g.begin() + w), nxt(w);
    for (int y = 0; y < h; ++y) {
        const bool last = y == h - 1;
        if (!last)
            for (int x = 0; x < w; ++x) nxt[x] = g[(y + 1) * w + x];
        for (int x = 0; x < w; ++x) {
            int e = cur[x];
            // Here 128 is already white, while serpentine() still makes it black.
            if (e > 127)
                e -= 255;
            else
                setBit(out, rb, x, y);
            // Three shares are rounded and the fourth takes what is left, so they add up to e: 100
            // splits into 44, 19, 31 and 6.
            const int r = (7 * e + 8) >> 4;
            const int bl = (3 * e + 8) >> 4;
            const int b = (5 * e + 8) >> 4;
            if (x + 1 < w) cur[x + 1] += r;
            if (!last) {
                if (x > 0) nxt[x - 1] += bl;
                nxt[x] += b;
                if (x + 1 < w) nxt[x + 1] += e - r - b - bl;
            }
        }
        std::swap(cur, nxt);
    }
    return out;
}

// Monochrome BMP of a packed raster, field by field.
inline Bytes saveBiBMP(const Bytes& packed, int w, int h) {
    // BMP rows are padded to a multiple of four bytes, so 33 pixels take 8 bytes although nb is 5.
    // The height must not be negative, as it sizes the buffer.
    const int line = (w + 31) / 32 * 4;
    const int nb = (w + 7) / 8;
    Bytes out(62 + static_cast<size_t>(line) * h, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, 62 + line * h);
    put32(10, 62);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    out[26] = 1;
    out[28] = 1;
    put32(34, line * h);
    // The second palette entry is white and the first stays black from the zero fill. A packed 1
    // means black, so the rows below are inverted.
    out[58] = out[59] = out[60] = 255;
    // Indexed by the number of pixels used in the last byte; 0 means the byte is full.
    static const uint8_t masks[8] = {0xFF, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE};
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < nb; ++j) {
            uint8_t b = static_cast<uint8_t>(~packed[(h - 1 - i) * nb + j]);
            if (j == nb - 1) b &= masks[w % 8];
            out[62 + i * line + j] = b;
        }
    }
    return out;
}

// Writes hundreds first: 437 is 400 + 20 + 17, so z, g, W and then the digit.
inline void grfCount(std::string& out, unsigned n, char digit) {
    for (unsigned i = 0; i < n / 400; ++i) out += 'z';
    const unsigned r = n % 400;
    if (r >= 20) out += static_cast<char>(102 + r / 20);
    if (r % 20) out += static_cast<char>(70 + r % 20);
    out += digit;
}

// The compressed graphic text, digit by digit as the rules read.
inline std::string grf(const Bytes& src, size_t bpr) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    const size_t rows = src.size() / bpr;
    auto writeRun = [&](char d, unsigned n) {
        if (n >= 2)
            grfCount(out, n, d);
        else
            out += d;
    };
    for (size_t r = 0; r < rows; ++r) {
        const uint8_t* row = src.data() + r * bpr;
        // The comparison is with the source row above, so a run of equal rows yields one colon
        // each. The continue skips the line break.
        if (r > 0 && std::memcmp(row, row - bpr, bpr) == 0) {
            out += ':';
            continue;
        }
        char run = 0;
        unsigned len = 0;
        bool ended = false;
        for (size_t d = 0; d < 2 * bpr && !ended; ++d) {
            const uint8_t b = row[d / 2];
            const char c = hex[d % 2 == 0 ? b >> 4 : b & 15];
            if (len > 0 && c != run) {
                writeRun(run, len);
                len = 0;
            }
            run = c;
            ++len;
            // A zero rest is looked for only after a byte's low digit, and it needs at least two
            // bytes.
            if (d % 2 == 1) {
                const size_t remaining = bpr - (d / 2 + 1);
                bool zero = remaining >= 2;
                for (size_t k = d / 2 + 1; zero && k < bpr; ++k) zero = row[k] == 0;
                if (zero) {
                    // A pending run of zeros is dropped because the comma covers it: AB F0 00 00
                    // becomes ABF and a comma.
                    if (run != '0') writeRun(run, len);
                    out += ',';
                    ended = true;
                }
            }
        }
        if (!ended) {
            // One-byte rows never have bytes remaining, so 00 and 11 get their short forms here
            // instead of H0 and H1.
            if (bpr == 1 && len == 2 && run == '0')
                out += ',';
            else if (bpr == 1 && len == 2 && run == '1')
                out += '!';
            else
                writeRun(run, len);
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace ref
