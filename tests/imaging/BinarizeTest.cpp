/*
 * Tests the conversion of gray rasters, one byte a pixel, to rows of one bit a pixel, where a set
 * bit is black, the top bit is the leftmost pixel and a row starts on a new byte. Small rasters
 * with bytes worked out by hand come first; random and extreme rasters are then compared with the
 * plain counterparts in ref. imageBinary and StreamingBinarizer are held to the same bytes as the
 * raster functions, followed by one trailing 0. The seeds are fixed numbers, so runs do not differ
 * by chance.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "LabelPrinterSDK.h"
#include "Reference.h"
#include "imaging/Binarize.h"

namespace {

using ref::Bytes;

// A zeroed target for w x h pixels without the trailing 0: 9 x 2 pixels need two bytes a row, 4 in
// all. The cast comes before the multiplication so that the product is formed in size_t.
Bytes packed(int w, int h) {
    return Bytes(static_cast<size_t>(ref::rowBytes(w)) * h, 0);
}

// imageBinary's form: the packed rows plus the trailing 0.
Bytes withZero(Bytes b) {
    b.push_back(0);
    return b;
}

// The expected threshold is the highest gray of the dark class, since pixels equal to it turn
// black. A raster of a single level cannot be split and gives 0, whatever its gray.
TEST(Otsu, UniformAndTwoLevelRasters) {
    struct Case {
        const char* name;
        Bytes gray;
        int expected;
    };
    // The last case shows the choice by variance, taken as the two class counts times the squared
    // distance of their means. A split after 20 gives 2 * 6 * 150^2 = 270000, a split after 120
    // gives 5 * 3 * 140^2 = 294000, so 120 wins.
    const Case cases[] = {
        {"uniform 200", Bytes(64, 200), 0},
        {"uniform 0", Bytes(64, 0), 0},
        {"two levels 10 and 240",
         [] {
             Bytes g(64, 10);
             for (int i = 32; i < 64; ++i) g[i] = 240;
             return g;
         }(),
         10},
        {"two levels 0 and 255, few dark",
         [] {
             Bytes g(100, 255);
             for (int i = 0; i < 5; ++i) g[i] = 0;
             return g;
         }(),
         0},
        // Splits after 20 and after 120 have the same variance: the first wins.
        {"three levels, tie", Bytes{20, 20, 20, 120, 120, 220, 220, 220}, 20},
        {"three levels", Bytes{20, 20, 120, 120, 120, 220, 220, 220}, 120},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ORLN::Otsu(c.gray.data(), static_cast<int>(c.gray.size()), 1), c.expected)
            << c.name;
        // The reference must meet the same hand-made values, because the random rasters further
        // down have nothing else to be judged by.
        EXPECT_EQ(ref::otsu(c.gray), c.expected) << c.name;
    }
}

TEST(Otsu, UniformRasterMakesOnlyGrayZeroBlack) {
    // Threshold 0: gray-0 pixels black, every other pixel white.
    const Bytes g = {0, 0, 7, 7, 7, 7, 7, 7, 7};
    Bytes out = packed(9, 1);
    EXPECT_EQ(ORLN::otsuThreshold(out.data(), g.data(), 9, 1), 0);
    EXPECT_EQ(out, (Bytes{0xC0, 0x00}));
    // Nine pixels of gray 7 also get threshold 0, but none of them is 0, so both packed bytes stay
    // 0 and the third is the trailing one.
    const Bytes uniform(9, 7);
    auto v = ORLN::imageBinary(uniform.data(), 9, 1, ORLN::BINARY_METHOD_OTSU, 128);
    EXPECT_EQ(v, (Bytes{0, 0, 0}));
}

TEST(Otsu, LargeBrightRasterDoesNotOverflow) {
    // 20000 x 20000 pixels, sum of gray values 9.6e10: far beyond 32 bits.
    const int w = 20000, h = 20000;
    // This raster alone takes 400,000,000 bytes of memory. The count product times the squared
    // distance of the means, 4e7 * 3.6e8 * 210^2 = 6.35e20, would not fit 64 bits either.
    Bytes g(static_cast<size_t>(w) * h, 240);
    for (size_t i = 0; i < g.size(); i += 10) g[i] = 30;
    EXPECT_EQ(ORLN::Otsu(g.data(), w, h), 30);
    // The same proportions on a small raster give the same threshold.
    Bytes small(1000, 240);
    // Every tenth pixel is dark, as in the large raster, so the class shares and both means are
    // the same and only the magnitude of the sums differs.
    for (size_t i = 0; i < small.size(); i += 10) small[i] = 30;
    EXPECT_EQ(ORLN::Otsu(small.data(), 1000, 1), 30);
}

TEST(Threshold, EdgeAt128And129) {
    const Bytes g = {127, 128, 129, 130, 0, 255, 128, 129, 128};
    Bytes out = packed(9, 1);
    ORLN::customThreshold(out.data(), g.data(), 9, 1, 128);
    // Pixels 0, 1, 4, 6, 8 black.
    EXPECT_EQ(out, (Bytes{0xCA, 0x80}));
    auto v = ORLN::imageBinary(g.data(), 9, 1, ORLN::BINARY_METHOD_THRESHOLD, 128);
    EXPECT_EQ(v, (Bytes{0xCA, 0x80, 0x00}));
}

TEST(Threshold, ExtremeThresholds) {
    const Bytes g = {0, 1, 254, 255, 100};
    struct Case {
        int t;
        // The comparison is gray <= t on plain integers, so a t outside 0..255 is not wrapped: -5
        // blackens nothing and 1000 everything. At 254 only the fourth pixel, 255, stays white,
        // which gives 11101000 = 0xE8.
        uint8_t expected;
    } cases[] = {{-5, 0x00}, {0, 0x80}, {254, 0xE8}, {255, 0xF8}, {1000, 0xF8}};
    for (const auto& c : cases) {
        // The target starts as 0x55, so the three unused bits after the fifth pixel must be
        // cleared as well.
        Bytes out(1, 0x55);
        ORLN::customThreshold(out.data(), g.data(), 5, 1, c.t);
        EXPECT_EQ(out[0], c.expected) << "threshold " << c.t;
    }
}

// Pure black stays black under every cell of the matrix (the cell with 0
// included), pure white stays white under every cell (63 included), through
// the raster function and through the image path of method 5.
TEST(Bayer, BlackStaysBlackAndWhiteStaysWhite) {
    const int w = 17, h = 10;
    const int rb = 3;
    Bytes allBlack(static_cast<size_t>(rb) * h, 0xFF);
    for (int y = 0; y < h; ++y) allBlack[y * rb + rb - 1] = 0x80;  // the 17th column
    struct Case {
        uint8_t gray;
        Bytes expected;
    };
    // The gray is reduced to (gray + 2) >> 2 before it meets the matrix. Grays 0 and 1 become 0,
    // which no cell is below; 254 and 255 become 64, which no cell reaches, as the largest is 63.
    const Case cases[] = {{0, allBlack}, {1, allBlack}, {255, packed(w, h)}, {254, packed(w, h)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.gray));
        const Bytes g(static_cast<size_t>(w) * h, c.gray);
        Bytes out = packed(w, h);
        ORLN::bayerDither(out.data(), g.data(), w, h);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(ORLN::imageBinary(g.data(), w, h, 5, 128), withZero(c.expected));
    }
}

TEST(Bayer, MatrixIndexFollowsTheColumnFirst) {
    // Gray 16 ((16 + 2) >> 2 = 4) is black where M[x][y] >= 4. Row 0: M[x][0] for
    // x = 0..7 is 0, 48, 12, 60, 3, 51, 15, 63; row 1: 32, 16, 44, 28, 35, 19, 47, 31.
    const Bytes g(16, 16);
    Bytes out = packed(8, 2);
    ORLN::bayerDither(out.data(), g.data(), 8, 2);
    EXPECT_EQ(out, (Bytes{0x77, 0xFF}));
    // Gray 140 ((140 + 2) >> 2 = 35): row 0 black at 48, 60, 51, 63; row 1
    // at 44, 35, 47 (35 itself included).
    const Bytes g2(16, 140);
    ORLN::bayerDither(out.data(), g2.data(), 8, 2);
    EXPECT_EQ(out, (Bytes{0x55, 0x2A}));
}

TEST(FastEDDither, WorkedExampleRowOfThree) {
    // Three equal grays give black, white, black, so the carried error decides the result: the
    // first pixel's error lifts the second above the threshold, and the second's negative error
    // pulls the third back down. A plain threshold of 128 would give 0xE0.
    const Bytes g = {100, 100, 100};
    Bytes out(1, 0);
    ORLN::fastEDDither(out.data(), g.data(), 3, 1);
    EXPECT_EQ(out[0], 0xA0);
    EXPECT_EQ(ORLN::imageBinary(g.data(), 3, 1, ORLN::BINARY_METHOD_ERROR_DIFFUSION, 128),
              (Bytes{0xA0, 0x00}));
}

TEST(ImageBinary, SizeIsPackedRowsPlusOneZeroByte) {
    const Bytes g(18, 0);
    // Methods 0 and 99 name no raster function used here, yet the result must keep its size: 2
    // rows of 2 bytes and the trailing 0 make 5.
    for (int method : {2, 3, 4, 5, 0, 99}) {
        auto v = ORLN::imageBinary(g.data(), 9, 2, method, 128);
        ASSERT_EQ(v.size(), 5u) << method;
        EXPECT_EQ(v[4], 0) << method;
    }
}

// Every raster function against its literal form, on rasters of odd widths.
TEST(RasterFamily, MatchesReferenceOnRandomRasters) {
    const int widths[] = {1, 2, 3, 7, 8, 9, 15, 17, 31, 33, 63, 65, 127, 333};
    const int heights[] = {1, 2, 5, 16};
    // The seed goes up with every raster, so a size inserted into either list changes the content
    // of all rasters after it.
    uint32_t seed = 1;
    for (int w : widths)
        for (int h : heights) {
            const Bytes g = ref::randomRaster(w, h, seed++);
            const std::string where = std::to_string(w) + "x" + std::to_string(h);
            // One target serves all the calls below without being cleared, so each function must
            // write every bit of its rows, white pixels included.
            Bytes out = packed(w, h);

            // The returned threshold is checked first and then fed to the reference, which ties
            // the packed rows to the value the function reports.
            const int t = ORLN::otsuThreshold(out.data(), g.data(), w, h);
            EXPECT_EQ(t, ref::otsu(g)) << where;
            EXPECT_EQ(out, ref::threshold(g, w, h, t)) << where;

            for (int th : {1, 77, 128, 200, 255}) {
                ORLN::customThreshold(out.data(), g.data(), w, h, th);
                EXPECT_EQ(out, ref::threshold(g, w, h, th)) << where << " t" << th;
            }
            ORLN::bayerDither(out.data(), g.data(), w, h);
            EXPECT_EQ(out, ref::bayer(g, w, h)) << where;
            ORLN::fastEDDither(out.data(), g.data(), w, h);
            EXPECT_EQ(out, ref::serpentine(g, w, h, true)) << where;
            ORLN::fastEDDither2(out.data(), g.data(), w, h);
            EXPECT_EQ(out, ref::serpentine(g, w, h, false)) << where;
            ORLN::EDDither(out.data(), g.data(), w, h);
            EXPECT_EQ(out, ref::floydSteinberg(g, w, h)) << where;

            // The facade entry point: same bytes plus the trailing 0.
            EXPECT_EQ(ORLN::imageBinary(g.data(), w, h, 2, 128),
                      withZero(ref::threshold(g, w, h, ref::otsu(g))))
                << where;
            // A threshold of 90 instead of 128 shows that the caller's argument is the one used.
            EXPECT_EQ(ORLN::imageBinary(g.data(), w, h, 3, 90),
                      withZero(ref::threshold(g, w, h, 90)))
                << where;
            EXPECT_EQ(ORLN::imageBinary(g.data(), w, h, 4, 128),
                      withZero(ref::serpentine(g, w, h, true)))
                << where;
            EXPECT_EQ(ORLN::imageBinary(g.data(), w, h, 5, 128), withZero(ref::bayer(g, w, h)))
                << where;
        }
}

TEST(RasterFamily, WideRowsOfTheTruncatedKernel) {
    // Wider than the fixed 2000-entry rows.
    const int w = 2501, h = 4;
    const Bytes g = ref::randomRaster(w, h, 99);
    Bytes out = packed(w, h);
    ORLN::fastEDDither2(out.data(), g.data(), w, h);
    EXPECT_EQ(out, ref::serpentine(g, w, h, false));
}

TEST(RasterFamily, TargetNeedNotBeZeroed) {
    const int w = 13, h = 3;
    const Bytes g = ref::randomRaster(w, h, 5);
    // Every bit starts black, so a function that only sets bits would fail on its white pixels. A
    // width of 13 also leaves three unused bits in each row's second byte.
    Bytes out(static_cast<size_t>(ref::rowBytes(w)) * h, 0xFF);
    ORLN::fastEDDither(out.data(), g.data(), w, h);
    EXPECT_EQ(out, ref::serpentine(g, w, h, true));
    std::fill(out.begin(), out.end(), 0xFF);
    ORLN::bayerDither(out.data(), g.data(), w, h);
    EXPECT_EQ(out, ref::bayer(g, w, h));
}

TEST(RasterFamily, NullOrEmptyArgumentsDoNothing) {
    // The pattern 0x5A can come from neither clearing nor filling the target, so any write by the
    // refused calls shows. An empty raster still gives imageBinary's trailing 0, hence one byte.
    Bytes out(4, 0x5A);
    const Bytes g(4, 0);
    ORLN::customThreshold(nullptr, g.data(), 2, 2, 128);
    ORLN::customThreshold(out.data(), nullptr, 2, 2, 128);
    ORLN::bayerDither(out.data(), g.data(), 0, 2);
    ORLN::fastEDDither(out.data(), g.data(), 2, -1);
    ORLN::fastEDDither2(out.data(), nullptr, 2, 2);
    ORLN::EDDither(out.data(), g.data(), -3, 2);
    EXPECT_EQ(out, Bytes(4, 0x5A));
    EXPECT_EQ(ORLN::Otsu(nullptr, 3, 3), 0);
    EXPECT_EQ(ORLN::otsuThreshold(out.data(), g.data(), 0, 0), 0);
    EXPECT_EQ(ORLN::imageBinary(g.data(), 0, 5, 2, 128), Bytes(1, 0));
}

// Error diffusion where the errors are largest: pixels at the extremes and at
// the threshold, in every row length up to a few bytes and long rows (those of
// 256 pixels or more are diffused in pieces whose carries are mended
// afterwards: flat mid-gray makes the mending walk whole pieces, a noisy
// gradient only a few pixels), all three entry points against the literal form.
TEST(FastEDDither, ExtremeRastersMatchReference) {
    const uint8_t levels[] = {0, 1, 127, 128, 129, 254, 255};
    std::mt19937 rng(17);
    std::vector<std::pair<int, int>> sizes;
    for (int w = 1; w <= 40; ++w) sizes.emplace_back(w, 9);
    // The widths lie just below, at and just above 256, where the diffusion in pieces begins,
    // followed by two much longer rows.
    for (int w : {255, 256, 257, 259, 1001, 4099}) sizes.emplace_back(w, 6);
    for (const auto& [w, h] : sizes) {
        for (int pattern = 0; pattern < 5; ++pattern) {
            Bytes g(static_cast<size_t>(w) * h);
            // The patterns are extreme levels, a checkerboard, noise across the threshold, flat
            // 128 and a noisy gradient. The gradient stays within 40 + 169 + 8 = 217, so the cast
            // to a byte loses nothing. All draws come from one generator, so reordering the
            // patterns changes the later rasters.
            for (size_t i = 0; i < g.size(); ++i) {
                if (pattern == 0)
                    g[i] = levels[rng() % 7];
                else if (pattern == 1)
                    g[i] = (i / w + i % w) % 2 ? 255 : 0;
                else if (pattern == 2)
                    g[i] = rng() % 2 ? 129 : 128;
                else if (pattern == 3)
                    g[i] = 128;
                else
                    g[i] = static_cast<uint8_t>(40 + (i % w) * 170 / w + rng() % 9);
            }
            const std::string where =
                std::to_string(w) + "x" + std::to_string(h) + " pattern " + std::to_string(pattern);
            const Bytes expected = ref::serpentine(g, w, h, true);
            Bytes out = packed(w, h);
            ORLN::fastEDDither(out.data(), g.data(), w, h);
            EXPECT_EQ(out, expected) << where;

            // The extra byte is the place of the trailing 0. It is dropped again before the
            // comparison, because the reference holds packed rows only.
            Bytes streamed(expected.size() + 1, 0);
            ORLN::StreamingBinarizer s(w, h, ORLN::BINARY_METHOD_ERROR_DIFFUSION, 128,
                                       streamed.data());
            for (int y = 0; y < h; ++y) {
                // The row buffer is asked for again before each row, so the test does not rely on
                // its address staying the same after commitRow.
                std::memcpy(s.rowBuffer(), g.data() + static_cast<size_t>(y) * w, w);
                s.commitRow();
            }
            s.finish();
            streamed.pop_back();
            EXPECT_EQ(streamed, expected) << where;
        }
    }
}

// The row-by-row form gives the same bytes as the whole-raster functions.
TEST(StreamingBinarizer, MatchesWholeRaster) {
    // Method 17 checks that both forms treat an unknown number alike. The raster's seed comes from
    // method and width, so one combination can be repeated without running the others.
    for (int method : {2, 3, 4, 5, 17}) {
        for (int w : {1, 9, 64, 101}) {
            const int h = 7;
            const Bytes g = ref::randomRaster(w, h, static_cast<uint32_t>(method * 100 + w));
            Bytes out(static_cast<size_t>(ref::rowBytes(w)) * h + 1, 0);
            ORLN::StreamingBinarizer s(w, h, method, 100, out.data());
            for (int y = 0; y < h; ++y) {
                std::memcpy(s.rowBuffer(), g.data() + y * w, w);
                s.commitRow();
            }
            // The output is read only after finish, which follows the last of exactly h committed
            // rows.
            s.finish();
            EXPECT_EQ(out, ORLN::imageBinary(g.data(), w, h, method, 100))
                << "method " << method << " width " << w;
        }
    }
}

}  // namespace
