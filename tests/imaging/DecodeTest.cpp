/*
 * Checks that image bytes or files become the expected gray pixels and then the expected packed
 * black-and-white rows. Pictures built in memory are encoded by the testimg helpers, decoded
 * through ORLN, and compared with a reference gray formula or with imageBinary run on the whole
 * raster. The first tests cover the per-row kernels, the middle ones each format, bad input and
 * size limits, and the last ones file reading and row-by-row delivery. Failures are judged by the
 * error code carried in ExceptionSDK and often by the captured log as well. The platform decoder
 * is process-wide state, so the test that installs one also removes it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Reference.h"
#include "TestImages.h"
#include "imaging/Binarize.h"
#include "imaging/ImageDecode.h"
#include "imaging/ImageDecoder.h"
#include "support/LogCapture.h"
#include "util/ExceptionSDK.h"

namespace {

using testimg::Bytes;
using testimg::Picture;

// The spaces at both ends are part of the expected text. BadInputFailsWithCode8 compares it with
// the end of a log message, so other text may come before it but nothing may follow.
const char kDecodeError[] = " LabelEdit::printImage BitmapFactory::decodeByteArray error ";

// A picture with smooth areas, hard edges and (when `alpha`) every kind of
// transparency.
Picture picture(int w, int h, bool alpha, uint32_t seed = 1) {
    // The standard fixes the output sequence of mt19937, so a given seed yields the same picture
    // on every run and platform.
    std::mt19937 rng(seed);
    Picture p;
    p.width = w;
    p.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Red rises from 0 in the first column to 255 in the last: with w = 13, x = 6 gives 6
            // * 255 / 12 = 127. The max keeps a picture one pixel wide from dividing by zero;
            // green does the same down the rows.
            const uint8_t r = static_cast<uint8_t>(x * 255 / std::max(1, w - 1));
            const uint8_t g = static_cast<uint8_t>(y * 255 / std::max(1, h - 1));
            // The generator is drawn once for every pixel whether or not alpha is wanted, so two
            // pictures of equal size and seed have the same colours and differ only in alpha.
            const uint8_t b = static_cast<uint8_t>(rng());
            // Alpha cycles along the diagonals through 0, 255 and 100. Fully transparent pixels
            // keep their colour bytes, so the picture is not premultiplied and a decoder that
            // ignored alpha would give a different gray.
            const uint8_t a = !alpha ? 255 : (x + y) % 3 == 0 ? 0 : (x + y) % 3 == 1 ? 255 : 100;
            p.rgba.insert(p.rgba.end(), {r, g, b, a});
        }
    return p;
}

// A picture of few colours (for palettes), opaque.
Picture fewColours(int w, int h, int colours) {
    Picture p;
    p.width = w;
    p.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The index picks the colour, and green alone tells the colours apart while i is at
            // most 23, because 255 - i * 11 has not wrapped yet. Red may wrap: i = 12 gives 444,
            // stored as 188.
            const int i = (x * 3 + y * 5) % colours;
            p.rgba.insert(p.rgba.end(),
                          {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(255 - i * 11),
                           static_cast<uint8_t>(i * 71 % 256), 255});
        }
    return p;
}

// Turns the outcome of decodeGray into a number that can be compared: 0 means it returned
// normally. Only ExceptionSDK is caught, so an exception of another type still fails the calling
// test.
int decodeFailureCode(const Bytes& data) {
    try {
        ORLN::decodeGray(data.data(), data.size());
    } catch (const ORLN::ExceptionSDK& e) {
        return e.GetErrorCode();
    }
    return 0;
}

TEST(GrayConversion, FixedFormulaAndWhitePaper) {
    // The input bytes are premultiplied. Uncovered area counts as white paper, so 255 - alpha is
    // added to each channel before weighting. Half-covered red {128, 0, 0, 128} becomes 255, 127,
    // 127, and 76.5 + 74.93 + 13.97 = 165.4 is cut to 165. Results are truncated, not rounded,
    // which is why pure red at 76.5 gives 76.
    struct Case {
        const char* name;
        uint8_t rgba[4];
        uint8_t gray;
    } cases[] = {
        {"white", {255, 255, 255, 255}, 255},
        {"black", {0, 0, 0, 255}, 0},
        {"red", {255, 0, 0, 255}, 76},
        {"green", {0, 255, 0, 255}, 150},
        {"blue", {0, 0, 255, 255}, 28},
        {"100,150,200", {100, 150, 200, 255}, 140},
        {"transparent", {0, 0, 0, 0}, 255},
        {"half-covered black", {0, 0, 0, 128}, 127},
        {"half-covered red", {128, 0, 0, 128}, 165},
    };
    for (const auto& c : cases) {
        uint8_t g = 0;
        ORLN::rgbaRowToGray(c.rgba, 1, &g);
        EXPECT_EQ(g, c.gray) << c.name;
    }
    // Every opaque gray level, and the reference formula on a full colour cube sample.
    for (int v = 0; v < 256; ++v) {
        const uint8_t px[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v),
                               static_cast<uint8_t>(v), 255};
        uint8_t g = 0;
        ORLN::rgbaRowToGray(px, 1, &g);
        EXPECT_EQ(g, testimg::expectedGray(px)) << v;
    }
    const Picture p = picture(61, 9, true);
    // rgbaRowToGray needs premultiplied pixels while expectedGray takes the picture as it was
    // built, so only a copy is premultiplied. All 61 * 9 = 549 pixels are passed as a single row,
    // since neither kernel needs to know where picture rows end.
    Bytes premultiplied = p.rgba;
    ORLN::premultiplyRow(premultiplied.data(), premultiplied.size() / 4);
    Bytes gray(premultiplied.size() / 4);
    ORLN::rgbaRowToGray(premultiplied.data(), gray.size(), gray.data());
    EXPECT_EQ(gray, testimg::expectedGray(p));
}

// The gray formula one pixel at a time, on premultiplied bytes. The products
// go through volatile variables so that no compiler fuses them into the sums.
uint8_t scalarGray(const uint8_t* px) {
    unsigned c[3];
    // The white paper behind the pixel is added here. Premultiplied colour is at most alpha, so
    // the sum stays within 255; the min matters for other input, such as colour 200 with alpha
    // 100, where 355 becomes 255.
    for (int i = 0; i < 3; ++i) c[i] = std::min(255u, px[i] + 255u - px[3]);
    volatile float r = static_cast<float>(c[0]) * 0.3f;
    volatile float g = static_cast<float>(c[1]) * 0.59f;
    volatile float b = static_cast<float>(c[2]) * 0.11f;
    // Float addition is not associative, so red and green are added first and blue last. Another
    // order could round differently near a whole number and change the truncated result by one.
    volatile float sum = r + g;
    return static_cast<uint8_t>(static_cast<int>(sum + b));
}

TEST(GrayConversion, EveryOpaqueColourMatchesTheScalarFormula) {
    // One row per red and green pair: all 256 blue values.
    Bytes row(4 * 256), gray(256);
    // The three loops visit all 2^24 opaque colours, in 65536 calls of 256 pixels each.
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g) {
            for (int b = 0; b < 256; ++b) {
                uint8_t* px = &row[4 * b];
                px[0] = static_cast<uint8_t>(r);
                px[1] = static_cast<uint8_t>(g);
                px[2] = static_cast<uint8_t>(b);
                px[3] = 255;
            }
            ORLN::rgbaRowToGray(row.data(), 256, gray.data());
            for (int b = 0; b < 256; ++b)
                if (gray[b] != scalarGray(&row[4 * b])) {
                    // FAIL returns from the test at the first wrong colour, so a broken formula
                    // yields one message and not millions.
                    FAIL() << "colour " << r << "," << g << "," << b << ": "
                           << static_cast<int>(gray[b]) << " instead of "
                           << static_cast<int>(scalarGray(&row[4 * b]));
                }
        }
}

TEST(GrayConversion, RandomPixelsAtEveryRowLengthAndOffset) {
    // Premultiplied pixels (colour at most alpha) and out-of-range ones whose
    // paper sum exceeds 255; widths and start offsets cover every row tail.
    std::mt19937 rng(3);
    for (int round = 0; round < 200; ++round) {
        // Widths run from 1 to 37 pixels and the start is shifted by 0 to 3 bytes, so a row need
        // not begin on a pixel-aligned address. The buffer has 4 spare bytes beyond the longest
        // shift.
        const size_t width = 1 + rng() % 37;
        const size_t offset = rng() % 4;
        Bytes rgba(4 * width + offset + 4);
        for (auto& b : rgba) b = static_cast<uint8_t>(rng());
        if (round % 2 == 0)
            for (size_t x = 0; x < width; ++x) {
                uint8_t* px = &rgba[offset + 4 * x];
                // The remainder maps each colour into 0 to alpha, which makes the pixel validly
                // premultiplied. Adding 1 avoids a division by zero at alpha 0, where the colour
                // becomes 0. Odd rounds skip this step and keep the out-of-range pixels.
                for (int c = 0; c < 3; ++c) px[c] = static_cast<uint8_t>(px[c] % (px[3] + 1));
            }
        // One extra byte with a known value follows the row. A kernel that writes whole blocks and
        // runs over the end would change it, which the check after the pixel loop reports.
        Bytes gray(width + 1, 0xA5);
        ORLN::rgbaRowToGray(rgba.data() + offset, width, gray.data());
        for (size_t x = 0; x < width; ++x)
            ASSERT_EQ(gray[x], scalarGray(&rgba[offset + 4 * x]))
                << "round " << round << " pixel " << x;
        EXPECT_EQ(gray[width], 0xA5) << "written past the row, round " << round;
    }
}

TEST(Premultiply, OpaqueRunsAroundTranslucentPixels) {
    // Long opaque rows with one or two translucent pixels anywhere, row tails included.
    std::mt19937 rng(11);
    for (size_t width : {1u, 7u, 8u, 9u, 16u, 23u, 64u, 67u}) {
        for (size_t at = 0; at < width; ++at) {
            Bytes rgba(4 * width);
            for (auto& b : rgba) b = static_cast<uint8_t>(rng());
            for (size_t x = 0; x < width; ++x) rgba[4 * x + 3] = 255;
            // The remainder is 0 to 254, so this pixel is never opaque.
            rgba[4 * at + 3] = static_cast<uint8_t>(rng() % 255);
            // A second translucent pixel goes elsewhere in the row. The two positions may
            // coincide, as for width 9 and at = 1, where (7 + 3) % 9 is 1 again; the row then has
            // just one.
            rgba[4 * ((at * 7 + 3) % width) + 3] = static_cast<uint8_t>(rng() % 255);
            // premultiplyRow works in place, so the expected row must be computed from a copy
            // taken before the call.
            Bytes expected = rgba;
            for (size_t x = 0; x < width; ++x) {
                uint8_t* px = &expected[4 * x];
                for (int c = 0; c < 3; ++c) {
                    // Divides by 255 with rounding, using shifts only. For colour 200 and alpha
                    // 100, prod is 20128, adding prod >> 8 = 78 gives 20206, and the last shift
                    // gives 78, the rounded value of 20000 / 255. With alpha 255 the colour comes
                    // back unchanged.
                    const unsigned prod = px[c] * px[3] + 128;
                    px[c] = static_cast<uint8_t>((prod + (prod >> 8)) >> 8);
                }
            }
            ORLN::premultiplyRow(rgba.data(), width);
            ASSERT_EQ(rgba, expected) << "width " << width << " translucent at " << at;
        }
    }
}

TEST(HostDecoders, LosslessFormatsDecodeExactly) {
    const Picture opaque = picture(13, 7, false);
    const Picture alpha = picture(13, 7, true);
    const Picture few = fewColours(21, 5, 13);
    const Picture two = fewColours(19, 4, 2);
    // Copying red into green and blue makes the picture truly gray, so a gray-only file can hold
    // it without loss. grayAlpha is treated the same way but keeps its varied alpha.
    Picture grayPic = opaque;
    for (size_t i = 0; i < grayPic.rgba.size(); i += 4)
        grayPic.rgba[i + 1] = grayPic.rgba[i + 2] = grayPic.rgba[i];
    Picture grayAlpha = alpha;
    for (size_t i = 0; i < grayAlpha.rgba.size(); i += 4)
        grayAlpha.rgba[i + 1] = grayAlpha.rgba[i + 2] = grayAlpha.rgba[i];
    Picture paletteAlpha = few;
    // Alpha is every fourth byte from index 3, so a step of 8 clears it for every second pixel.
    // One colour can then occur both opaque and transparent, which gives up to 26 distinct palette
    // entries from 13 colours.
    for (size_t i = 3; i < paletteAlpha.rgba.size(); i += 8) paletteAlpha.rgba[i] = 0;

    using testimg::BmpSpec;
    using testimg::PngKind;
    auto spec = [](int bits, bool topDown, uint32_t header, uint32_t compression = 0) {
        BmpSpec s;
        s.bits = bits;
        s.topDown = topDown;
        s.headerSize = header;
        s.compression = compression;
        return s;
    };
    // The alpha bytes of this file are all 0, yet the expected picture is opaqueCopy. A 32-bit
    // bitmap whose alpha is zero throughout counts as having no alpha, or it would come out
    // entirely white.
    BmpSpec zeroAlpha = spec(32, false, 40);
    zeroAlpha.zeroAlpha = true;
    BmpSpec masks = spec(32, false, 40, 3);
    // With compression 3 the masks say where each channel lies in the little-endian pixel. Red is
    // in byte 1, green in byte 2 and blue in byte 3, unlike the usual blue, green, red order, so a
    // decoder that ignored the masks would mix the channels. The zero fourth mask means no alpha.
    masks.masks[0] = 0x0000FF00;
    masks.masks[1] = 0x00FF0000;
    masks.masks[2] = 0xFF000000;
    masks.masks[3] = 0;
    BmpSpec v5 = spec(32, true, 124, 3);
    BmpSpec fewEntries = spec(8, false, 40);
    // The palette holds 13 entries and not the 256 that 8 bits allow, so pixel data placed or read
    // on the assumption of a full palette would be misread.
    fewEntries.colorsUsed = 13;
    Picture opaqueCopy = alpha;
    for (size_t i = 3; i < opaqueCopy.rgba.size(); i += 4) opaqueCopy.rgba[i] = 255;

    struct Case {
        const char* name;
        Bytes file;
        // Points at one of the pictures above, which outlive the table. It is null for the
        // one-pixel interlaced PNG, where the only check is that decoding does not throw.
        const Picture* expected;
    } cases[] = {
        {"PNG RGB", testimg::png(opaque, PngKind::Rgb), &opaque},
        {"PNG RGBA", testimg::png(alpha, PngKind::Rgba), &alpha},
        {"PNG gray", testimg::png(grayPic, PngKind::Gray), &grayPic},
        {"PNG gray+alpha", testimg::png(grayAlpha, PngKind::GrayAlpha), &grayAlpha},
        {"PNG palette+tRNS", testimg::png(paletteAlpha, PngKind::Palette), &paletteAlpha},
        {"PNG 16 bit", testimg::png(opaque, PngKind::Rgb16), &opaque},
        {"PNG interlaced RGBA", testimg::png(alpha, PngKind::Rgba, true), &alpha},
        {"PNG interlaced 1 pixel", testimg::png(picture(1, 1, false), PngKind::Rgb, true), nullptr},
        {"BMP 24 bottom-up", testimg::bmp(opaque, spec(24, false, 40)), &opaque},
        {"BMP 24 top-down", testimg::bmp(opaque, spec(24, true, 40)), &opaque},
        {"BMP 32 alpha", testimg::bmp(alpha, spec(32, false, 40)), &alpha},
        {"BMP 32 zero alpha is opaque", testimg::bmp(alpha, zeroAlpha), &opaqueCopy},
        {"BMP 32 bit masks", testimg::bmp(opaque, masks), &opaque},
        {"BMP 32 V5 header", testimg::bmp(alpha, v5), &alpha},
        {"BMP 8", testimg::bmp(few, spec(8, false, 40)), &few},
        {"BMP 8, 13 colours used", testimg::bmp(few, fewEntries), &few},
        {"BMP 4 top-down", testimg::bmp(few, spec(4, true, 40)), &few},
        {"BMP 1", testimg::bmp(two, spec(1, false, 40)), &two},
        {"BMP 8 core header", testimg::bmp(few, spec(8, false, 12)), &few},
        {"BMP 24 V4 header", testimg::bmp(opaque, spec(24, false, 108)), &opaque},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ORLN::GrayImage g;
        ASSERT_NO_THROW(g = ORLN::decodeGray(c.file.data(), c.file.size()));
        if (c.expected == nullptr) continue;
        EXPECT_EQ(g.width, c.expected->width);
        EXPECT_EQ(g.height, c.expected->height);
        // Lossless formats allow no tolerance: every gray value must equal the reference.
        EXPECT_EQ(g.pixels, testimg::expectedGray(*c.expected));
    }
}

TEST(HostDecoders, GifFrameOnItsScreen) {
    // 5 x 3 frame at (2, 1) on a 9 x 6 screen; index 3 transparent.
    const std::vector<uint32_t> colours = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF};
    std::vector<uint8_t> idx(15);
    // The frame is 5 pixels wide and there are 5 colours, so every frame row reads 0, 1, 2, 3, 4.
    for (int i = 0; i < 15; ++i) idx[i] = static_cast<uint8_t>(i % 5);
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "sequential");
        const Bytes file = testimg::gif(9, 6, 2, 1, 5, 3, idx, colours, 3, interlaced);
        const ORLN::GrayImage g = ORLN::decodeGray(file.data(), file.size());
        ASSERT_EQ(g.width, 9);
        ASSERT_EQ(g.height, 6);
        // Index 3 is green and would be 150 if opaque. As the transparent index it shows the white
        // paper, 255.
        const uint8_t grayOf[5] = {0, 255, 76, 255 /* transparent */, 28};
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 9; ++x) {
                const bool inFrame = x >= 2 && x < 7 && y >= 1 && y < 4;
                // Screen pixels outside the frame are never painted by the file, so they too must
                // be white. Inside, the screen position is shifted back by the frame origin (2, 1)
                // to find the index.
                const uint8_t want = inFrame ? grayOf[idx[(y - 1) * 5 + (x - 2)]] : 255;
                EXPECT_EQ(g.pixels[y * 9 + x], want) << x << "," << y;
            }
    }
    // Taller interlaced frame: every pass is used.
    std::vector<uint8_t> tall(3 * 21);
    // i / 3 is the row number, so even rows are black and odd rows white. In GIF interlacing the
    // first three passes carry the even rows and the last pass the odd ones, so rows put back in
    // stored order would break the stripes.
    for (size_t i = 0; i < tall.size(); ++i) tall[i] = static_cast<uint8_t>((i / 3) % 2);
    const Bytes file = testimg::gif(3, 21, 0, 0, 3, 21, tall, {0x000000, 0xFFFFFF}, -1, true);
    const ORLN::GrayImage g = ORLN::decodeGray(file.data(), file.size());
    for (int y = 0; y < 21; ++y) EXPECT_EQ(g.pixels[y * 3], y % 2 ? 255 : 0) << y;
}

TEST(HostDecoders, JpegBaselineProgressiveGrayAndCmyk) {
    const Picture p = picture(40, 24, false);
    Picture smooth = p;
    // Blue is the random channel, and lossy compression would distort it far beyond the tolerance
    // used below. The red and green ramps remain.
    for (size_t i = 2; i < smooth.rgba.size(); i += 4) smooth.rgba[i] = 90;  // no noise
    const Bytes expected = testimg::expectedGray(smooth);
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"baseline", testimg::jpeg(smooth, false, false)},
        {"progressive", testimg::jpeg(smooth, false, true)},
        {"CMYK", testimg::jpeg(smooth, false, false, 95, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ORLN::GrayImage g = ORLN::decodeGray(c.file.data(), c.file.size());
        ASSERT_EQ(g.width, 40);
        ASSERT_EQ(g.height, 24);
        int worst = 0;
        // Only the largest deviation is kept, so each file gives one check. The bytes are promoted
        // to int before the subtraction, so a negative difference is handled properly by abs.
        for (size_t i = 0; i < expected.size(); ++i)
            worst = std::max(worst, std::abs(g.pixels[i] - expected[i]));
        EXPECT_LE(worst, 8);
    }
    Picture grayPic = smooth;
    const Bytes file = testimg::jpeg(grayPic, true, false);
    const ORLN::GrayImage g = ORLN::decodeGray(file.data(), file.size());
    // The gray file is compared with the red channel alone, not with the weighted gray. There is
    // no colour conversion to lose precision, so the tolerance is 4 and not 8.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
            EXPECT_NEAR(g.pixels[y * 40 + x], grayPic.at(x, y)[0], 4) << x << "," << y;
}

TEST(ImageDecode, BinarisesWithTheGivenMethodAndLogs) {
    const Picture p = picture(29, 11, true, 4);
    const Bytes file = testimg::png(p, testimg::PngKind::Rgba);
    const Bytes gray = testimg::expectedGray(p);
    for (int method : {2, 3, 4, 5}) {
        lpsdk_test::LogCapture cap;
        // The vector starts with unrelated bytes, so the comparison below also shows that
        // imageDecode replaces its content and does not append to it.
        std::vector<uint8_t> result = {9, 9};
        int w = 0, h = 0;
        ORLN::imageDecode(file.data(), file.size(), method, 100, result, w, h);
        EXPECT_EQ(w, 29);
        EXPECT_EQ(h, 11);
        // The expected bits come from the reference gray values passed to imageBinary, so this
        // checks that decoding and binarising together equal the two separate steps. The stride of
        // 116 in the log is 29 pixels of 4 bytes.
        EXPECT_EQ(result, ORLN::imageBinary(gray.data(), 29, 11, method, 100)) << method;
        const std::string len = std::to_string(file.size());
        EXPECT_TRUE(
            cap.has(ORLN::log::SEV_INFO, "ImageAndFont::imageDecode start, length: " + len + " "));
        EXPECT_TRUE(cap.has(ORLN::log::SEV_INFO,
                            "ImageAndFont::imageDecode AndroidBitmapInfo width= 29 , height= 11 , "
                            "stride= 116 , format= 1 "));
        EXPECT_TRUE(cap.has(ORLN::log::SEV_INFO, "ImageAndFont::imageDecode end, w: 29 , h: 11 "))
            << cap.dump();
    }
}

TEST(ImageDecode, TransparentBackgroundPrintsWhite) {
    // A logo: a black 4 x 3 box on a transparent 16 x 9 background.
    Picture logo;
    logo.width = 16;
    logo.height = 9;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool box = x >= 6 && x < 10 && y >= 3 && y < 6;
            // The background is black with alpha 0. If alpha were ignored, the whole picture would
            // print black and not just the box.
            logo.rgba.insert(logo.rgba.end(), {0, 0, 0, static_cast<uint8_t>(box ? 255 : 0)});
        }
    const Bytes file = testimg::png(logo, testimg::PngKind::Rgba);
    std::vector<uint8_t> result;
    int w = 0, h = 0;
    ORLN::imageDecode(file.data(), file.size(), ORLN::BINARY_METHOD_THRESHOLD, 128, result, w, h);
    // 16 pixels take 2 bytes a row for 9 rows, and one 0 byte follows the last row. A set bit is a
    // black dot and the leftmost pixel is the highest bit, so pixels 6 and 7 are the two lowest
    // bits of the first byte.
    Bytes expected(2 * 9 + 1, 0);
    for (int y = 3; y < 6; ++y) {
        expected[2 * y] = 0x03;      // pixels 6, 7
        expected[2 * y + 1] = 0xC0;  // pixels 8, 9
    }
    EXPECT_EQ(result, expected);
}

Bytes cut(const Bytes& b, size_t n) {
    return Bytes(b.begin(), b.begin() + std::min(n, b.size()));
}

template <typename F>
Bytes patched(Bytes b, F&& f) {
    // The bytes were passed by value, so f changes a private copy and the source file can be used
    // again for further cases.
    f(b);
    return b;
}

size_t findMarker(const Bytes& b, uint8_t marker) {
    // Returns the offset of the 0xFF byte, not of the marker code after it, and b.size() when
    // there is no match. Field offsets in the cases below count from that 0xFF.
    for (size_t i = 0; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == marker) return i;
    return b.size();
}

TEST(ImageDecode, BadInputFailsWithCode8) {
    const Picture p = picture(33, 17, false);
    const Bytes png = testimg::png(p, testimg::PngKind::Rgb);
    const Bytes jpg = testimg::jpeg(p, false, false, 90);
    const Bytes prog = testimg::jpeg(p, false, true, 90);
    std::vector<uint8_t> idx(33 * 17);
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<uint8_t>(i * 7 % 5);
    const Bytes gif = testimg::gif(33, 17, 0, 0, 33, 17, idx,
                                   {0, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF}, -1, false);
    const Bytes bmp = testimg::bmp(p, testimg::BmpSpec{});
    const size_t sos = findMarker(jpg, 0xDA);
    const size_t sof = findMarker(jpg, 0xC0);
    std::mt19937 rng(3);
    Bytes noise(500);
    for (auto& b : noise) b = static_cast<uint8_t>(rng());

    // Offsets follow the file layouts. A PNG has 8 signature bytes and a 25-byte IHDR chunk, hence
    // 33, and its last 12 bytes are IEND, so size - 13 is the last byte of the IDAT checksum. A
    // GIF has 13 bytes of header and here 8 palette entries, as 5 colours round up to a power of
    // two; the code size follows the 10-byte image descriptor. A BMP has 14 + 40 = 54 header
    // bytes.
    struct Case {
        const char* name;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"not an image", noise},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'}},
        {"PNG signature only", cut(png, 8)},
        {"PNG header only", cut(png, 33)},
        {"PNG cut in the pixel data", cut(png, png.size() / 2)},
        {"PNG bad IDAT checksum", patched(png, [](Bytes& b) { b[b.size() - 13] ^= 0xFF; })},
        {"PNG width 0", testimg::png(p, testimg::PngKind::Rgb, false, 0xFFFFFFFF, 0)},
        {"PNG width 32001", testimg::png(p, testimg::PngKind::Rgb, false, 32001, 17)},
        {"PNG 20000 x 20000", testimg::png(p, testimg::PngKind::Rgb, false, 20000, 20000)},
        {"JPEG markers only", cut(jpg, 4)},
        {"JPEG cut in the scan", cut(jpg, sos + (jpg.size() - sos) / 2)},
        {"progressive JPEG cut", cut(prog, prog.size() * 2 / 3)},
        {"JPEG end marker inside the scan", patched(jpg,
                                                    [&](Bytes& b) {
                                                        // Bytes FF D9 end a JPEG image. Placed among the
                                                        // scan data they make the image stop early although
                                                        // the file has its full length, so the decoder must
                                                        // notice missing pixels and not just a short file.
                                                        b[sos + 200] = 0xFF;
                                                        b[sos + 201] = 0xD9;
                                                    })},
        {"JPEG height 0", patched(jpg, [&](Bytes& b) { b[sof + 5] = b[sof + 6] = 0; })},
        {"JPEG width 40000", patched(jpg,
                                     [&](Bytes& b) {
                                         // JPEG stores sizes high byte first. The width follows
                                         // the marker, the length, the precision and the height,
                                         // so it lies at bytes 7 and 8 from the marker.
                                         b[sof + 7] = 40000 >> 8;
                                         b[sof + 8] = 40000 & 0xFF;
                                     })},
        {"GIF header only", cut(gif, 13)},
        {"GIF cut in the image", cut(gif, gif.size() / 2)},
        {"GIF no image", patched(cut(gif, 13 + 3 * 8), [](Bytes& b) { b.push_back(0x3B); })},
        {"GIF bad code size", patched(gif, [](Bytes& b) { b[13 + 3 * 8 + 10] = 0x0F; })},
        {"GIF zero-size frame", testimg::gif(4, 4, 0, 0, 0, 0, {}, {0, 0xFFFFFF}, -1, false)},
        {"BMP header only", cut(bmp, 54)},
        {"BMP cut in the pixels", cut(bmp, bmp.size() - 40)},
        {"BMP 16 bits", patched(bmp, [](Bytes& b) { b[28] = 16; })},
        {"BMP run-length", patched(bmp, [](Bytes& b) { b[30] = 1; })},
        {"BMP width 32001", patched(bmp,
                                    [](Bytes& b) {
                                        testimg::Bytes w;
                                        // BMP numbers are little-endian, so 01 7D is 0x7D01 =
                                        // 32001. A width of 32000 is decoded by a later test, so
                                        // this is one past an accepted side.
                                        b[18] = 0x01;
                                        b[19] = 0x7D;
                                    })},
        {"BMP height 0", patched(bmp, [](Bytes& b) { b[22] = 0; })},
        {"BMP pixel offset past the end", patched(bmp, [](Bytes& b) { b[12] = 0x7F; })},
        {"BMP unknown header", patched(bmp, [](Bytes& b) { b[14] = 41; })},
    };
    for (const auto& c : cases) {
        lpsdk_test::LogCapture cap;
        // The outputs start with values no decoding would leave. After a failure they must be
        // unchanged, so a caller never sees a half-filled result or a size without pixels.
        std::vector<uint8_t> result = {1, 2, 3};
        int w = -5, h = -6;
        int code = 0;
        const int printer = 0;
        try {
            ORLN::imageDecode(c.data.data(), c.data.size(), 2, 128, result, w, h, &printer);
        } catch (const ORLN::ExceptionSDK& e) {
            code = e.GetErrorCode();
        }
        EXPECT_EQ(code, 8) << c.name;
        EXPECT_EQ(result, (std::vector<uint8_t>{1, 2, 3})) << c.name;
        EXPECT_EQ(w, -5) << c.name;
        EXPECT_EQ(h, -6) << c.name;
        bool logged = false;
        // Some error record must end with kDecodeError. sizeof counts the terminating zero, hence
        // the - 1 for the text length, and the size test keeps the start position from going below
        // zero while also demanding some text before the suffix.
        for (const auto& r : cap.records())
            logged |= r.severity == ORLN::log::SEV_ERROR &&
                      r.message.size() > sizeof kDecodeError &&
                      r.message.compare(r.message.size() - (sizeof kDecodeError - 1),
                                        std::string::npos, kDecodeError) == 0;
        EXPECT_TRUE(logged) << c.name << "\n" << cap.dump();
    }
    // decodeGray must report an empty input with the same code as imageDecode. The last check
    // covers a null pointer that comes with a nonzero length.
    EXPECT_EQ(decodeFailureCode({}), 8);
    int w, h;
    std::vector<uint8_t> r;
    EXPECT_THROW(ORLN::imageDecode(nullptr, 10, 2, 128, r, w, h), ORLN::ExceptionSDK);
}

// An 8-bit gray PNG of `width` x `height` in stored deflate blocks, written
// row by row; its header may claim another height and interlacing.
Bytes grayPng(int width, int height, bool interlaced = false, int claimedHeight = 0) {
    uint32_t table[256];
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        // One step of the reflected CRC-32 used by PNG. 0 - (c & 1) is all ones when the low bit
        // is set and 0 otherwise, so the polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        table[n] = c;
    }
    Bytes raw;
    raw.reserve((static_cast<size_t>(width) + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Each PNG row starts with a filter byte, and 0 means the pixels are stored as they are.
        // This is the + 1 in the reserved size.
        raw.push_back(0);
        for (int x = 0; x < width; ++x) raw.push_back(static_cast<uint8_t>((x * 7 + y) & 0xFF));
    }
    Bytes idat = testimg::zlibStored(raw);
    // Assigning an empty vector frees the raw rows before the output is built. For 32000 x 2100
    // they take about 67 MB, so holding a further copy would be costly.
    raw = Bytes();
    Bytes out = {137, 80, 78, 71, 13, 10, 26, 10};
    Bytes ihdr;
    testimg::put32be(ihdr, static_cast<uint32_t>(width));
    // A claimedHeight of 0 means the true height. Another value makes the header announce rows
    // that the data does not contain, which lets a test ask for a huge image with a tiny file.
    testimg::put32be(ihdr, static_cast<uint32_t>(claimedHeight ? claimedHeight : height));
    // These bytes are 8 bits per sample, colour type 0 for gray, the compression and filter
    // methods, and the interlace flag.
    for (int b : {8, 0, 0, 0, interlaced ? 1 : 0}) ihdr.push_back(static_cast<uint8_t>(b));
    testimg::pngChunk(out, "IHDR", ihdr);
    // IDAT with a table-driven checksum: the bitwise one is slow at this size.
    testimg::put32be(out, static_cast<uint32_t>(idat.size()));
    // The checksum covers the chunk type and its data but not the length, so it starts after the
    // length just written.
    const size_t start = out.size();
    out.insert(out.end(), {'I', 'D', 'A', 'T'});
    out.insert(out.end(), idat.begin(), idat.end());
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = start; i < out.size(); ++i) crc = table[(crc ^ out[i]) & 0xFF] ^ (crc >> 8);
    testimg::put32be(out, ~crc);
    testimg::pngChunk(out, "IEND", {});
    return out;
}

// Decoders stream rows, so an image is bounded by its sides and by what the
// method keeps (a few rows and the packed result), not by its RGBA size.
TEST(ImageDecode, ImagesBeyondTheirRgbaSizeBinariseByEveryMethod) {
    const int w = 32000, h = 2100;  // 4 bytes a pixel would be 256.3 MiB
    const Bytes file = grayPng(w, h);
    std::vector<uint8_t> firstRow(static_cast<size_t>(w));
    // Row 0 of grayPng is (x * 7 + 0) & 0xFF, and the cast to a byte cuts in the same way, so this
    // is the decoded first row.
    for (int x = 0; x < w; ++x) firstRow[static_cast<size_t>(x)] = static_cast<uint8_t>(x * 7);
    for (int method : {2, 3, 4, 5}) {
        SCOPED_TRACE(method);
        std::vector<uint8_t> result;
        int rw = 0, rh = 0;
        ORLN::imageDecode(file.data(), file.size(), method, 100, result, rw, rh);
        EXPECT_EQ(rw, w);
        EXPECT_EQ(rh, h);
        ASSERT_EQ(result.size(), ORLN::packedRowBytes(w) * h + 1);
        // For method 3 thresholdRow can compute the expected bits from the first row alone, so the
        // content is checked as well. The other methods are checked here for dimensions and result
        // length only.
        if (method == 3) {
            std::vector<uint8_t> expected(ORLN::packedRowBytes(w));
            ORLN::detail::thresholdRow(expected.data(), firstRow.data(), firstRow.size(), 100);
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), result.begin()));
        }
    }
    // What must be held whole is still bounded: a gray raster, an interlaced image.
    for (const auto& c : {std::make_pair("gray raster", grayPng(32000, 1, false, 8400)),
                          std::make_pair("interlaced", grayPng(32000, 1, true, 2100))}) {
        SCOPED_TRACE(c.first);
        lpsdk_test::LogCapture cap;
        int code = 0;
        try {
            // The two cases need different entry points. decodeGray keeps a whole gray raster, and
            // 32000 x 8400 at one byte a pixel is 256.3 MiB. imageDecode streams plain images, so
            // only the interlaced one, with the same byte count at four bytes a pixel, has to be
            // held whole.
            if (std::string(c.first) == "interlaced") {
                std::vector<uint8_t> r;
                int rw = 0, rh = 0;
                ORLN::imageDecode(c.second.data(), c.second.size(), 3, 128, r, rw, rh);
            } else {
                ORLN::decodeGray(c.second.data(), c.second.size());
            }
        } catch (const ORLN::ExceptionSDK& e) {
            code = e.GetErrorCode();
        }
        EXPECT_EQ(code, 8);
        // Both files contain a single row, so they would also fail for lack of data. The warning
        // shows that the claimed size was the reason for refusing them.
        EXPECT_TRUE(cap.contains(ORLN::log::SEV_WARNING, "MiB at once")) << cap.dump();
    }
}

// A platform decoder put in front of the host decoders.
class FakePlatformDecoder : public ORLN::ImageDecoder {
  public:
    const char* name() const override { return "fake"; }
    bool decode(const uint8_t* data, size_t length, ORLN::PixelSink& sink) const override {
        // The length is tested first so that memcmp never reads past a short input. Returning
        // false before touching the sink leaves the image to the host decoders.
        if (length < 4 || std::memcmp(data, "FAKE", 4) != 0) return false;
        const uint8_t row[8] = {0, 0, 0, 255, 255, 255, 255, 255};
        // The sink learns the size before it gets any row. The row is one opaque black and one
        // opaque white pixel, which gives the gray values 0 and 255.
        sink.begin(2, 1);
        sink.row(row);
        return true;
    }
};

TEST(ImageDecode, PlatformDecoderGoesFirst) {
    ORLN::installPlatformImageDecoder(std::make_shared<FakePlatformDecoder>());
    const Bytes fake = {'F', 'A', 'K', 'E'};
    const ORLN::GrayImage g = ORLN::decodeGray(fake.data(), fake.size());
    EXPECT_EQ(g.pixels, (Bytes{0, 255}));
    const Bytes png = testimg::png(picture(3, 2, false), testimg::PngKind::Rgb);
    // The fake decoder declines a PNG, so this passes only if the host decoders are still tried
    // after it.
    EXPECT_EQ(ORLN::decodeGray(png.data(), png.size()).width, 3);
    // Without this reset the fake decoder would stay in place for later tests in the same process.
    // The check that follows shows it is gone: the same four bytes are now an unknown format.
    ORLN::installPlatformImageDecoder(nullptr);
    EXPECT_EQ(decodeFailureCode(fake), 8);
}

class TempDir : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place with a unique suffix, so the template
        // must be a writable array and not a pointer to a literal.
        char tmpl[] = "/tmp/lpsdk_imaging_XXXXXX";
        // A fatal failure in SetUp makes gtest skip the test body, so no test writes files without
        // a directory.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }
    std::string write(const std::string& name, const std::string& content) {
        const std::string path = dir_ + "/" + name;
        // Binary mode keeps the bytes exact, and opening for writing empties an existing file.
        // Loops can therefore reuse one name, and a shorter content leaves nothing of the longer
        // one behind.
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
        return path;
    }
    std::string dir_;
};

using ReadFileData = TempDir;

TEST_F(ReadFileData, WholeFileAndFailures) {
    std::string content(100000, '\0');
    // 31 is odd, so the bytes run through all 256 values, zeros included. A reader that stopped at
    // a zero byte or handed on only its first block would return a shorter string.
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 31);
    EXPECT_EQ(ORLN::readFileData(write("a.bin", content).c_str()), content);

    // A directory shares code 5 with a missing file but has its own text, so the log tells the two
    // apart. An empty file opens normally and fails only when its size is read, with code 7.
    struct Case {
        const char* name;
        std::string path;
        int code;
        const char* log;
    } cases[] = {
        {"missing", dir_ + "/none.png", 5,
         "ImageAndFontVEXC: downloadImage-----open BMP failed. No such file or directory "},
        {"empty", write("empty.bin", ""), 7,
         "ImageAndFontVEXZ: downloadBMP-----GetFileSize failed. "},
        {"directory", dir_, 5,
         "ImageAndFontVEXC: downloadImage-----open BMP failed. not a regular file "},
    };
    for (const auto& c : cases) {
        lpsdk_test::LogCapture cap;
        int code = 0;
        try {
            ORLN::readFileData(c.path.c_str());
        } catch (const ORLN::ExceptionSDK& e) {
            code = e.GetErrorCode();
        }
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_TRUE(cap.has(ORLN::log::SEV_ERROR, c.log)) << c.name << "\n" << cap.dump();
    }
    EXPECT_THROW(ORLN::readFileData(nullptr), ORLN::ExceptionSDK);
}

}  // namespace

namespace {

using ImageDecodeFile = TempDir;

// Decoding a file gives what decoding its bytes gives, for the formats read in
// pieces (PNG, JPEG, progressive JPEG, interlaced PNG) and for the others; a
// truncated or corrupt file is code 8 on either path.
TEST_F(ImageDecodeFile, SameResultAsTheBytesAndTheSameFailures) {
    const auto pic = picture(37, 23, true);
    const auto opaque = picture(37, 23, false);
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"png rgba", testimg::png(pic, testimg::PngKind::Rgba)},
        {"png interlaced", testimg::png(opaque, testimg::PngKind::Rgb, true)},
        {"jpeg", testimg::jpeg(opaque, false, false)},
        {"jpeg progressive gray", testimg::jpeg(opaque, true, true)},
        {"bmp", testimg::bmp(opaque, testimg::BmpSpec{})},
    };
    for (const Case& c : cases) {
        for (int method : {2, 3, 4, 5}) {
            SCOPED_TRACE(std::string(c.name) + " method " + std::to_string(method));
            const std::string path = write("image.bin", std::string(c.file.begin(), c.file.end()));
            std::vector<uint8_t> fromBytes, fromFile;
            int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
            ORLN::imageDecode(c.file.data(), c.file.size(), method, 128, fromBytes, w1, h1);
            ORLN::imageDecodeFile(path.c_str(), method, 128, fromFile, w2, h2);
            EXPECT_EQ(fromFile, fromBytes);
            EXPECT_EQ(w2, w1);
            EXPECT_EQ(h2, h1);
        }
        // Half the file loses much of the image, while 3 bytes less is barely short: a PNG then
        // ends inside its last checksum and a JPEG loses its end marker and one byte before it.
        // Both must fail, so a nearly complete file is not accepted.
        for (size_t cut : {c.file.size() / 2, c.file.size() - 3}) {
            SCOPED_TRACE(std::string(c.name) + " cut at " + std::to_string(cut));
            const std::string path =
                write("cut.bin", std::string(c.file.begin(), c.file.begin() + cut));
            std::vector<uint8_t> out;
            int w = 0, h = 0;
            int code = 0;
            try {
                ORLN::imageDecodeFile(path.c_str(), 3, 128, out, w, h);
            } catch (const ORLN::ExceptionSDK& e) {
                code = e.GetErrorCode();
            }
            EXPECT_EQ(code, 8);
        }
    }
}

}  // namespace

namespace {

// Receives the packed rows and refuses the one numbered `refuseAt` (-1: none).
class RowCollector : public ORLN::PackedRowSink {
  public:
    // Row numbers start at 0, so refuseAt is also the number of rows accepted before the refusal.
    // The default -1 never equals the count.
    explicit RowCollector(int refuseAt = -1) : refuseAt_(refuseAt) {}
    std::vector<uint8_t> packed;
    int rows = 0;

    // Must run before the first row, because row receives only a pointer and takes the length of
    // its data from here.
    void begin(int width, int) override { rowBytes_ = ORLN::packedRowBytes(width); }
    void row(const uint8_t* bits) override {
        // The refusal comes before anything is stored, so packed and rows describe only accepted
        // rows. INSUFFICIENT_BUFFER differs from the decoding code 8, which lets the test tell the
        // receiver's error from a decoder's.
        if (rows == refuseAt_) throw ORLN::ExceptionSDK(ORLN::INSUFFICIENT_BUFFER);
        packed.insert(packed.end(), bits, bits + rowBytes_);
        ++rows;
    }

  private:
    int refuseAt_;
    size_t rowBytes_ = 0;
};

using LargeImageDecode = TempDir;

// A large image is binarised beside its decoding, by every method: the rows
// are those of the whole-raster kernel, handed on in order; a cut file and a
// receiver that refuses a row midway end the decoding as they do for a small
// image.
TEST_F(LargeImageDecode, BinarisedBesideTheDecodingRowsAndFailuresAsInOnePass) {
    const Picture pic = picture(1280, 1024, false, 5);
    const Bytes png = testimg::png(pic, testimg::PngKind::Rgb);
    const Bytes jpeg = testimg::jpeg(pic, false, false);
    for (const int method : {2, 3, 4, 5})
        for (const Bytes* file : {&png, &jpeg}) {
            SCOPED_TRACE(std::string(file == &png ? "png" : "jpeg") + " method " +
                         std::to_string(method));
            // The reference takes the slow route: the complete gray raster first, then imageBinary
            // over all of it. The same decoder reads the file in both routes, so JPEG loss cancels
            // out and the bits can be compared exactly.
            const ORLN::GrayImage gray = ORLN::decodeGray(file->data(), file->size());
            std::vector<uint8_t> expected =
                ORLN::imageBinary(gray.pixels.data(), gray.width, gray.height, method, 128);
            std::vector<uint8_t> fromBytes, fromFile;
            int w = 0, h = 0;
            ORLN::imageDecode(file->data(), file->size(), method, 128, fromBytes, w, h);
            EXPECT_EQ(fromBytes, expected);
            const std::string path = write("large.bin", std::string(file->begin(), file->end()));
            ORLN::imageDecodeFile(path.c_str(), method, 128, fromFile, w, h);
            EXPECT_EQ(fromFile, expected);

            // Row 700 of 1024 lies well inside the image, so the exception has to stop a decoding
            // that is still under way.
            RowCollector refusing(700);
            try {
                ORLN::imageDecodeFileRows(path.c_str(), method, 128, refusing);
                ADD_FAILURE() << "the refusal did not pass on";
            } catch (const ORLN::ExceptionSDK& e) {
                EXPECT_EQ(e.GetErrorCode(), ORLN::INSUFFICIENT_BUFFER);
            }
            // Exactly rows 0 to 699 were accepted, so no row was delivered after the refusal. A
            // further call would have been counted or thrown again.
            EXPECT_EQ(refusing.rows, 700);
            expected.pop_back();  // the 0 byte imageBinary adds
            // This form of std::equal reads as many bytes from expected as packed holds, so it
            // compares the first 700 rows, 700 * 160 = 112000 bytes, and shows that they arrived
            // in order.
            EXPECT_TRUE(
                std::equal(refusing.packed.begin(), refusing.packed.end(), expected.begin()));

            const std::string cutPath =
                write("cut.bin", std::string(file->begin(), file->begin() + file->size() * 2 / 3));
            // Rows decoded before the cut may already have been handed over, so what this
            // collector holds is not checked. Only the error code has to match that of a small
            // image.
            RowCollector partial;
            int code = 0;
            try {
                ORLN::imageDecodeFileRows(cutPath.c_str(), method, 128, partial);
            } catch (const ORLN::ExceptionSDK& e) {
                code = e.GetErrorCode();
            }
            EXPECT_EQ(code, 8);
        }
}

}  // namespace
