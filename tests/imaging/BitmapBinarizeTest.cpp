/*
 * Checks thresholding, error diffusion and the binarizing entry point for BMP blocks against plain
 * reference versions written out here. A test builds a bitmap with makeGray or BitmapNew, runs the
 * SDK call, then compares the pixels with what refBmpOtsu, ref::threshold or refDiffuse8 computes
 * from the same input. The calls return 0 on success and 3 on refusal, and several tests also
 * check what a refused call leaves in its outputs. Owned frees the block behind a handle, while
 * raw result buffers are released with std::free.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "BitmapSupport.h"
#include "LabelPrinterSDK.h"
#include "Reference.h"

namespace {

using ORLN::BitmapHandleRec;
using ref::Bytes;

using bitmap_test::field32;
using bitmap_test::Owned;

// An 8-bit gray bitmap of the given raster (row y of the raster = stored row y).
void makeGray(Owned& b, const Bytes& g, int w, int h) {
    // ASSERT_EQ needs a function that returns void, so the bitmap is handed back through b.
    ASSERT_EQ(ORLN::BitmapNew(&b.h, w, h, 8), 0);
    // Pixels go in one at a time because stored rows are padded to 4 bytes while the raster is
    // not: at width 9 a stored row takes 12 bytes.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ORLN::BMPSetDot(&b.h, x, y, g[y * w + x]);
}

// White bits of a 1-bit bitmap as a packed raster (set = white).
Bytes whiteBits(const BitmapHandleRec& b) {
    // Reading through BMPGetDot drops the 4-byte row padding, so the result can be compared
    // directly with rasters from the reference code, whose rows end at a whole byte.
    const int w = b.infoHeader->biWidth, h = b.infoHeader->biHeight;
    Bytes out(static_cast<size_t>(ref::rowBytes(w)) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (ORLN::BMPGetDot(&b, x, y)) ref::setBit(out, ref::rowBytes(w), x, y);
    return out;
}

// Flips every pixel bit but keeps the unused bits at the end of each row at 0, as whiteBits leaves
// them. Without the mask a plain complement would set them and equal pictures would compare
// unequal.
Bytes invert(Bytes packed, int w) {
    const int rb = ref::rowBytes(w);
    for (size_t i = 0; i < packed.size(); ++i) {
        packed[i] = static_cast<uint8_t>(~packed[i]);
        // Only the last byte of a row is masked, and only when the width is not a multiple of 8.
        // For width 9 the mask is 0xFF00 >> 1 cut to 0x80, which keeps one pixel; for width 7 it
        // is 0xFE.
        if (i % rb == static_cast<size_t>(rb - 1) && w % 8)
            packed[i] &= static_cast<uint8_t>(0xFF00 >> (w % 8));
    }
    return packed;
}

// The sampled integer Otsu of an 8-bit image, literally.
int refBmpOtsu(const Bytes& g, int w, int h, int preset) {
    // The steps grow only past a limit: 7000 rows or 5000 columns are read in full, while 7001
    // rows or 5001 columns give a step of 2.
    const int rs = h < 7001 ? 1 : h / 7000 + 1, cs = w < 5001 ? 1 : w / 5000 + 1;
    unsigned long long hist[256] = {};
    for (int y = 0; y < h; y += rs)
        for (int x = 0; x < w; x += cs) ++hist[g[static_cast<size_t>(y) * w + x]];
    unsigned long long n = 0, s = 0;
    for (int i = 0; i < 256; ++i) {
        n += hist[i];
        s += i * hist[i];
    }
    // c counts the sampled pixels at or below level i and s0 sums their levels; the upper class is
    // what remains of n and s.
    unsigned long long c = 0, s0 = 0;
    double best = 0;
    int t = preset;
    for (int i = 0; i < 256; ++i) {
        // Skipping empty levels also keeps c above 0 for the division below.
        if (!hist[i]) continue;
        c += hist[i];
        // Once the upper class is empty there is nothing left to split. An image of one level
        // stops here on its first hit, so the preset is returned.
        if (n - c == 0) break;
        s0 += i * hist[i];
        // Both means are integer divisions, truncated before they become doubles. Dividing as
        // doubles could move the threshold by changing which level wins.
        const double m0 = static_cast<double>(s0 / c), m1 = static_cast<double>((s - s0) / (n - c));
        const double v = (m0 - m1) * (m0 - m1) * c * (n - c);
        // The strict comparison keeps the lowest level on a tie. Levels 0, 122 and 243 with one
        // pixel each score 182 * 182 * 2 at both 0 and 122, so 0 is returned.
        if (v > best) {
            best = v;
            t = i;
        }
    }
    return t;
}

// -1 asks for the automatic threshold, so -2 and 256 are the nearest values outside the range. A
// refused call must also leave the output handle without a block.
TEST(GetBitmapBW, RefusesThresholdsOutsideTheRange) {
    Owned g, out;
    makeGray(g, Bytes(4, 9), 2, 2);
    EXPECT_EQ(ORLN::GetBitmapBW(&g.h, &out.h, 256), 3);
    EXPECT_EQ(ORLN::GetBitmapBW(&g.h, &out.h, -2), 3);
    EXPECT_EQ(ORLN::GetBitmapBW(nullptr, &out.h, 5), 3);
    EXPECT_EQ(ORLN::GetBitmapBW(&g.h, nullptr, 5), 3);
    EXPECT_EQ(out.h.fileData, nullptr);
}

TEST(GetBitmapBW, FixedAndAutomaticThresholdsOnGrayAndColour) {
    // The widths give one-bit rows that end inside a byte, on either side of a byte boundary and
    // beyond 32 pixels, where the stored row grows from 4 to 8 bytes.
    for (int w : {1, 7, 9, 33, 70}) {
        const int h = 5;
        const Bytes g = ref::randomRaster(w, h, static_cast<uint32_t>(w));
        Owned gray;
        makeGray(gray, g, w, h);
        for (int t : {-1, 0, 100, 128, 255}) {
            Owned out;
            ASSERT_EQ(ORLN::GetBitmapBW(&gray.h, &out.h, t), 0);
            EXPECT_EQ(out.h.infoHeader->biBitCount, 1);
            // The reference gets preset 0, the threshold expected from the automatic mode when no
            // split exists.
            const int used = t == -1 ? refBmpOtsu(g, w, h, 0) : t;
            // White where value > threshold: the complement of black where <=.
            EXPECT_EQ(whiteBits(out.h), invert(ref::threshold(g, w, h, used), w))
                << "w " << w << " t " << t;
        }
    }
    // 24 bits: gray (292 R + 573 G + 111 B) >> 10, so white is 243.
    Owned c;
    ASSERT_EQ(ORLN::BitmapNew(&c.h, 3, 1, 24), 0);
    ORLN::BMPSetDot(&c.h, 0, 0, 0xFFFFFF);
    ORLN::BMPSetDot(&c.h, 1, 0, 0x000000);
    ORLN::BMPSetDot(&c.h, 2, 0, 0x808080);  // gray 122
    // The pixels have grays 243, 0 and 122, and the comparison is strict: threshold 121 leaves
    // pixels 0 and 2 white, 0x80 | 0x20 = 0xA0, while 122 leaves only pixel 0. The automatic case
    // ties between 0 and 122, takes 0 and gives 0xA0 again.
    for (auto [t, expected] :
         {std::pair{242, 0x80}, {243, 0x00}, {121, 0xA0}, {122, 0x80}, {-1, 0xA0}}) {
        Owned out;
        ASSERT_EQ(ORLN::GetBitmapBW(&c.h, &out.h, t), 0);
        EXPECT_EQ(out.h.bits[0], expected) << t;
    }
}

TEST(GetBitmapBW, OneColourImageIsThresholdedAtZero) {
    Owned g, out;
    makeGray(g, Bytes(6, 0), 3, 2);
    ORLN::BMPSetDot(&g.h, 0, 0, 0);
    ASSERT_EQ(ORLN::GetBitmapBW(&g.h, &out.h, -1), 0);
    EXPECT_EQ(out.h.bits[0], 0x00);  // 0 > 0 is false: black
    // The same fallback to 0 turns a uniform gray of 50 white, since 50 > 0; three pixels set the
    // top three bits, 0xE0.
    Owned g2, out2;
    makeGray(g2, Bytes(6, 50), 3, 2);
    ASSERT_EQ(ORLN::GetBitmapBW(&g2.h, &out2.h, -1), 0);
    EXPECT_EQ(out2.h.bits[0], 0xE0);
}

TEST(GetBitmapBWThresholdOtsu, SamplesLargeImagesAndSumsIn64Bits) {
    // 5001 columns: every second column is sampled; the sampled columns are
    // dark, the others bright, so sampling shows in the result.
    const int w = 5001, h = 3;
    Bytes g(static_cast<size_t>(w) * h);
    // The sampled even columns hold just 10 and 60, so the split falls at 10. Reading all columns
    // would bring in the 250s and move it to 60, where the truncated means are 34 and 250.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) g[y * w + x] = x % 2 == 0 ? (x % 4 == 0 ? 10 : 60) : 250;
    Owned b;
    makeGray(b, g, w, h);
    int t = -7;
    ASSERT_EQ(ORLN::GetBitmapBWThresholdOtsu(&b.h, &t), 0);
    EXPECT_EQ(t, refBmpOtsu(g, w, h, -7));
    EXPECT_EQ(t, 10);

    // Bright image of 20 million sampled pixels: the sum exceeds 32 bits.
    const int bw = 5000, bh = 4000;
    Bytes big(static_cast<size_t>(bw) * bh, 250);
    // A quarter of the pixels are 40 and the rest 250, so the level sum is 5,000,000 * 40 +
    // 15,000,000 * 250 = 3,950,000,000, more than a signed 32-bit integer holds. Both sides stay
    // within the sampling limits, so each pixel counts.
    for (size_t i = 0; i < big.size(); i += 4) big[i] = 40;
    Owned bb;
    ASSERT_EQ(ORLN::BitmapNew(&bb.h, bw, bh, 8), 0);
    std::memcpy(bb.h.bits, big.data(), big.size());  // stride 5000: no padding
    int bt = -1;
    ASSERT_EQ(ORLN::GetBitmapBWThresholdOtsu(&bb.h, &bt), 0);
    EXPECT_EQ(bt, 40);

    // The threshold search refuses a one-bit source as well as a missing output pointer.
    Owned mono;
    ASSERT_EQ(ORLN::BitmapNew(&mono.h, 4, 4, 1), 0);
    EXPECT_EQ(ORLN::GetBitmapBWThresholdOtsu(&mono.h, &t), 3);
    EXPECT_EQ(ORLN::GetBitmapBWThresholdOtsu(&b.h, nullptr), 3);
}

// The BMP error diffusion, literally: level table, serpentine, truncated kernel.
Bytes refDiffuse8(const BitmapHandleRec& g) {
    // Works on the stored rows directly and returns them with their 4-byte padding, so the result
    // can be compared byte for byte with the pixel area of an SDK result.
    const int w = g.infoHeader->biWidth, h = g.infoHeader->biHeight;
    const int srcStride = (w + 3) / 4 * 4, dstStride = (w + 31) / 32 * 4;
    // Levels are looked up in the palette instead of using the pixel byte as gray, so a changed
    // palette entry changes the output.
    int level[256];
    for (int i = 0; i < 256; ++i)
        level[i] =
            (299 * g.palette[i].red + 587 * g.palette[i].green + 114 * g.palette[i].blue) / 1000;
    Bytes out(static_cast<size_t>(dstStride) * h, 0);
    std::vector<int> cur(w, 0), nxt(w, 0);
    for (int y = 0; y < h; ++y) {
        // Even rows run right to left and odd rows left to right; nx is the next pixel in the
        // current direction. The carry starts at 0 in each row, so no error crosses a row end
        // sideways.
        const bool rtl = y % 2 == 0;
        int carry = 0;
        for (int i = 0; i < w; ++i) {
            const int x = rtl ? w - 1 - i : i;
            const int nx = rtl ? x - 1 : x + 1;
            int e = level[g.bits[y * srcStride + x]] + carry + cur[x];
            // Exactly 128 stays black. A level of 200 with no incoming error turns white and
            // leaves e = -55: -20 goes to the next pixel, -20 straight down and -13 to the
            // diagonal. The divisions truncate toward zero, so the last -2 is lost.
            if (e > 128) {
                out[y * dstStride + x / 8] |= 0x80 >> (x % 8);
                e -= 255;
            }
            carry = 3 * e / 8;
            if (y != h - 1) {
                nxt[x] += 3 * e / 8;
                // The diagonal share is dropped at the side edge instead of being given to another
                // pixel.
                if (nx >= 0 && nx < w) nxt[nx] += e / 4;
            }
        }
        cur = nxt;
        std::fill(nxt.begin(), nxt.end(), 0);
    }
    return out;
}

TEST(BMPErrorDiffuse8bits, MatchesReferenceAndWritesTheHeader) {
    for (int w : {1, 3, 8, 9, 31, 33, 100}) {
        const int h = 6;
        Owned g;
        makeGray(g, ref::randomRaster(w, h, static_cast<uint32_t>(w) + 40), w, h);
        // Level 200 becomes (299 * 10 + 587 * 200 + 114 * 200) / 1000 = 143, so code that took the
        // pixel byte as gray would spread a different error.
        g.h.palette[200].red = 10;  // levels come from the palette
        const uint32_t graySize = field32(g.h.fileData, 2);
        // 62 is 14 + 40 bytes of headers plus two 4-byte palette entries. Width 33 needs 8 bytes a
        // row, so 6 rows give 110.
        const uint32_t needed = 62 + (w + 31) / 32 * 4 * h;
        // The buffer is three bytes too large on purpose: size must come back as the bytes used,
        // not the capacity, and the 0xEE after them must survive.
        Bytes target(needed + 3, 0xEE);
        uint32_t size = static_cast<uint32_t>(target.size());
        ASSERT_EQ(ORLN::BMPErrorDiffuse8bits(g.h.fileData, graySize, target.data(), &size), 0);
        EXPECT_EQ(size, needed);
        EXPECT_EQ(field32(target.data(), 2), needed);
        EXPECT_EQ(field32(target.data(), 10), 62u);
        EXPECT_EQ(field32(target.data(), 18), static_cast<uint32_t>(w));
        EXPECT_EQ(field32(target.data(), 22), static_cast<uint32_t>(h));
        EXPECT_EQ(target[28], 1);
        EXPECT_EQ(field32(target.data(), 34), needed - 62);
        EXPECT_EQ(field32(target.data(), 54), 0u);
        EXPECT_EQ(field32(target.data(), 58), 0x00FFFFFFu);
        EXPECT_EQ(Bytes(target.begin() + 62, target.begin() + needed), refDiffuse8(g.h))
            << "w " << w;
        EXPECT_EQ(target[needed], 0xEE);
    }
}

TEST(BMPErrorDiffuse8bits, ResultCodes) {
    Owned g;
    makeGray(g, Bytes(40, 128), 10, 4);
    const uint32_t graySize = field32(g.h.fileData, 2);
    const uint32_t needed = 62 + 4 * 4;
    Bytes target(needed, 0xEE);

    // A short buffer is refused but the needed size is still reported, so a caller can allocate
    // and try again; the target stays untouched.
    uint32_t size = needed - 1;  // one byte short
    EXPECT_EQ(ORLN::BMPErrorDiffuse8bits(g.h.fileData, graySize, target.data(), &size), 3);
    EXPECT_EQ(size, needed);
    EXPECT_EQ(target, Bytes(needed, 0xEE));

    size = needed;
    EXPECT_EQ(ORLN::BMPErrorDiffuse8bits(g.h.fileData, 0, target.data(), &size),
              0);  // size unknown
    // A non-zero source size is checked: one byte, the headers alone and one byte less than the
    // whole block are refused.
    for (uint32_t bad : {1u, 54u, graySize - 1}) {
        size = needed;
        EXPECT_EQ(ORLN::BMPErrorDiffuse8bits(g.h.fileData, bad, target.data(), &size), 3) << bad;
    }
    size = needed;
    EXPECT_EQ(ORLN::BMPErrorDiffuse8bits(nullptr, graySize, target.data(), &size), 3);
    EXPECT_EQ(ORLN::BMPErrorDiffuse8bits(g.h.fileData, graySize, nullptr, &size), 3);
    EXPECT_EQ(ORLN::BMPErrorDiffuse8bits(g.h.fileData, graySize, target.data(), nullptr), 3);
    // Each patch is undone before the next, so every refusal has a single cause: compression at
    // byte 30, bit depth at 28, signature at 0.
    Bytes copy(g.h.fileData, g.h.fileData + graySize);
    copy[30] = 1;  // compression
    EXPECT_EQ(ORLN::BMPErrorDiffuse8bits(copy.data(), graySize, target.data(), &size), 3);
    copy[30] = 0;
    copy[28] = 24;
    EXPECT_EQ(ORLN::BMPErrorDiffuse8bits(copy.data(), graySize, target.data(), &size), 3);
    copy[28] = 8;
    copy[0] = 'X';
    EXPECT_EQ(ORLN::BMPErrorDiffuse8bits(copy.data(), graySize, target.data(), &size), 3);
}

TEST(GetBitmapDither, GrayColourAndMonoSources) {
    const int w = 13, h = 4;
    Owned g;
    makeGray(g, ref::randomRaster(w, h, 3), w, h);
    uint8_t* result = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(ORLN::GetBitmapDither(&g.h, &result, &size), 0);
    // The result is an allocation the caller must free with std::free, not delete.
    std::unique_ptr<uint8_t, decltype(&std::free)> hold(result, &std::free);
    ASSERT_EQ(size, 62u + 4 * h);
    EXPECT_EQ(Bytes(result + 62, result + size), refDiffuse8(g.h));

    // 24 bits go through the gray copy.
    Owned c, cg;
    ASSERT_EQ(ORLN::BitmapNew(&c.h, w, h, 24), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ORLN::BMPSetDot(&c.h, x, y, (x * 20) << 8 | (y * 60));
    // The expected bits come from a separately made gray copy, so this holds only while
    // GetBitmapDither converts colour the same way as GetBitmapGray.
    ASSERT_EQ(ORLN::GetBitmapGray(&c.h, &cg.h), 0);
    uint8_t* r2 = nullptr;
    ASSERT_EQ(ORLN::GetBitmapDither(&c.h, &r2, &size), 0);
    std::unique_ptr<uint8_t, decltype(&std::free)> hold2(r2, &std::free);
    EXPECT_EQ(Bytes(r2 + 62, r2 + size), refDiffuse8(cg.h));

    // 1 bit: a copy.
    Owned m;
    ASSERT_EQ(ORLN::BitmapNew(&m.h, 9, 2, 1), 0);
    ORLN::BMPSetDot(&m.h, 3, 1, 1);
    uint8_t* r3 = nullptr;
    ASSERT_EQ(ORLN::GetBitmapDither(&m.h, &r3, &size), 0);
    std::unique_ptr<uint8_t, decltype(&std::free)> hold3(r3, &std::free);
    // A one-bit source is returned as its complete block, headers and palette included, without
    // any diffusion.
    EXPECT_EQ(size, field32(m.h.fileData, 2));
    EXPECT_EQ(0, std::memcmp(r3, m.h.fileData, size));
    EXPECT_EQ(ORLN::GetBitmapDither(nullptr, &r3, &size), 3);
}

TEST(ImageBinarize, MethodsAndResultCodes) {
    const int w = 11, h = 3;
    const Bytes raster = ref::randomRaster(w, h, 8);
    Owned g;
    makeGray(g, raster, w, h);
    // The Otsu method ignores its threshold, so 999 is accepted. Method 7 is none of 1 to 3 and
    // behaves like a fixed threshold, range check included.
    struct Case {
        const char* name;
        int method;
        unsigned threshold;
        int rc;
    } cases[] = {
        {"dither", 1, 0, 0},          {"otsu", 2, 999, 0},
        {"threshold 0", 3, 0, 0},     {"threshold 255", 3, 255, 0},
        {"threshold 256", 3, 256, 3}, {"threshold 300", 3, 300, 3},
        {"method 7, 100", 7, 100, 0}, {"method 7, 300 reaches GetBitmapBW", 7, 300, 3},
    };
    for (const auto& c : cases) {
        uint8_t* result = nullptr;
        // 12345 is a marker: a refused call must leave both the size and the null result pointer
        // as they were.
        uint32_t size = 12345;
        const int rc =
            ORLN::imageBinarize(g.h.fileData, &result, &size,
                                static_cast<ORLN::ImageBinarizeMethord>(c.method), c.threshold);
        EXPECT_EQ(rc, c.rc) << c.name;
        if (rc != 0) {
            EXPECT_EQ(result, nullptr) << c.name;
            EXPECT_EQ(size, 12345u) << c.name;
            continue;
        }
        std::unique_ptr<uint8_t, decltype(&std::free)> hold(result, &std::free);
        ASSERT_EQ(size, 62u + 4 * h) << c.name;
        EXPECT_EQ(field32(result, 2), size);
        Bytes expected;
        if (c.method == 1) {
            expected = refDiffuse8(g.h);
        } else {
            const int t =
                c.method == 2 ? refBmpOtsu(raster, w, h, 0) : static_cast<int>(c.threshold);
            Owned bw;
            // The expected bytes are taken with row padding, 4 bytes for each 11-pixel row,
            // because the result holds a complete BMP block.
            ASSERT_EQ(ORLN::GetBitmapBW(&g.h, &bw.h, t), 0);
            expected.assign(bw.h.bits, bw.h.bits + 4 * h);
        }
        EXPECT_EQ(Bytes(result + 62, result + size), expected) << c.name;
    }
    uint8_t* result = nullptr;
    uint32_t size = 0;
    EXPECT_EQ(ORLN::imageBinarize(nullptr, &result, &size, ORLN::IMAGE_BINARIZE_OTSU, 0), 3);
    // 64 zero bytes are long enough for the headers but lack the BM signature.
    Bytes notBmp(64, 0);
    EXPECT_EQ(ORLN::imageBinarize(notBmp.data(), &result, &size, ORLN::IMAGE_BINARIZE_OTSU, 0), 3);
}

}  // namespace
