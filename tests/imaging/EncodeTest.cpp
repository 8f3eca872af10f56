#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "LabelPrinterSDK.h"
#include "Reference.h"
#include "imaging/ImageEncode.h"
#include "support/LogCapture.h"

namespace {

using ref::Bytes;

// Ten pixels take two packed bytes, and each stored row is padded to four, so the file is 62 + 2 *
// 4 = 70 bytes. The bottom row 00 00 is stored first and inverted to FF FF, and masking its last
// byte to the two used bits gives FF C0. The top row C0 40 becomes 3F BF and then 3F 80.
TEST(SaveBiBMP, WorkedExampleWidthTen) {
    lpsdk_test::LogCapture cap;
    const Bytes raster = {0xC0, 0x40, 0x00, 0x00};
    const Bytes bmp = ORLN::saveBiBMP(raster.data(), 10, 2);
    // clang-format off
    const Bytes expected = {
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,        // file header
        40, 0, 0, 0, 10, 0, 0, 0, 2, 0, 0, 0, 1, 0, 1, 0,      // info header
        0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 255, 255, 255, 0,                          // palette
        0xFF, 0xC0, 0, 0, 0x3F, 0x80, 0, 0,                    // rows, bottom-up
    };
    // clang-format on
    EXPECT_EQ(bmp, expected);
    EXPECT_TRUE(cap.has(ORLN::log::SEV_INFO, "ImageAndFont::saveBiBMP width: 10 , height: 2 "))
        << cap.dump();
    EXPECT_TRUE(
        cap.has(ORLN::log::SEV_DEBUG, "ImageAndFont::saveBiBMP bmpLineByte: 4 , nBytesOfWidth: 2 "))
        << cap.dump();
}

// Width 8 leaves no unused bits, so the last byte stays whole. Width 33 needs five packed bytes
// but eight stored ones, and its fifth byte keeps a single pixel, 0x80.
TEST(SaveBiBMP, NarrowWidthsAndEmptyHeights) {
    struct Case {
        int width;
        Bytes raster;
        Bytes firstStoredRow;
    } cases[] = {
        {8, {0x5A}, {0xA5, 0, 0, 0}},  // fully inverted, no masking
        {1, {0x00}, {0x80, 0, 0, 0}},  // white pixel
        {1, {0x80}, {0x00, 0, 0, 0}},  // black pixel
        {33, {0, 0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Bytes bmp = ORLN::saveBiBMP(c.raster.data(), c.width, 1);
        ASSERT_EQ(bmp.size(), 62 + c.firstStoredRow.size()) << c.width;
        EXPECT_EQ(Bytes(bmp.begin() + 62, bmp.end()), c.firstStoredRow) << c.width;
    }
    // With no rows the result is just the 62 header and palette bytes, and the raster pointer may
    // be null. The size 62 fits in one byte, so looking at the low byte at offset 2 is enough.
    for (int h : {0, -3}) {
        const Bytes bmp = ORLN::saveBiBMP(nullptr, 10, h);
        ASSERT_EQ(bmp.size(), 62u);
        EXPECT_EQ(bmp[2], 62);  // file size
        EXPECT_EQ(bmp[34], 0);  // image size
    }
}

// The widths sit on and beside byte and 32-bit boundaries, where padding and masking change.
// Unused bits in each row's last byte are random too, so a missing mask would show up as a
// mismatch.
TEST(SaveBiBMP, MatchesReferenceOnRandomRasters) {
    std::mt19937 rng(11);
    for (int w : {1, 5, 8, 9, 31, 32, 33, 63, 64, 65, 100, 257}) {
        const int h = 1 + static_cast<int>(rng() % 9);
        Bytes raster(static_cast<size_t>(ref::rowBytes(w)) * h);
        for (auto& b : raster) b = static_cast<uint8_t>(rng());
        EXPECT_EQ(ORLN::saveBiBMP(raster.data(), w, h), ref::saveBiBMP(raster, w, h)) << w;
    }
}

std::string compress(const Bytes& src, uint32_t bpr) {
    std::string out(ORLN::GRFCompressBound(src.size(), bpr) + 1, '\x7F');
    uint32_t len = 12345;
    EXPECT_EQ(
        ORLN::GRFDataCompress(src.data(), static_cast<uint32_t>(src.size()), bpr, &out[0], &len),
        0);
    EXPECT_LE(len, out.size() - 1);
    EXPECT_EQ(out[len], '\x7F');  // nothing written past the text
    out.resize(len);
    // Row by row, each row in a buffer of its own (nothing before or after
    // it is read), the text is the same.
    std::string streamed(ORLN::GRFCompressBound(src.size(), bpr) + 1, '\x7F');
    ORLN::GRFRowCompressor rows(&streamed[0], bpr);
    for (size_t at = 0; at + bpr <= src.size(); at += bpr) {
        const Bytes row(src.begin() + at, src.begin() + at + bpr);
        rows.row(row.data());
    }
    const size_t streamedLength = rows.finish();
    EXPECT_EQ(streamed[streamedLength], '\x7F');
    streamed.resize(streamedLength);
    EXPECT_EQ(streamed, out) << "row by row";
    return out;
}

Bytes repeat(std::initializer_list<uint8_t> row, int times) {
    Bytes out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), row);
    return out;
}

TEST(GRFDataCompress, WorkedExamplesAndEdges) {
    struct Case {
        const char* name;
        Bytes source;
        uint32_t bytesPerRow;
        std::string expected;
    } cases[] = {
        {"four zero bytes", {0, 0, 0, 0}, 4, ",\r\n"},
        {"repeated row", {0xFF, 0x0F, 0xFF, 0x0F}, 2, "HF0F\r\n:"},
        {"one byte 00", {0x00}, 1, ",\r\n"},
        {"one byte 11", {0x11}, 1, "!\r\n"},
        {"one byte FF", {0xFF}, 1, "HF\r\n"},
        {"one byte A5", {0xA5}, 1, "A5\r\n"},
        {"0F FF 00", {0x0F, 0xFF, 0x00}, 3, "0IFH0\r\n"},
        {"two zero bytes", {0, 0}, 2, "J0\r\n"},
        {"three zero bytes", {0, 0, 0}, 3, ",\r\n"},
        {"ten identical rows", repeat({1, 2, 3, 4, 5}, 10), 5, "0102030405\r\n:::::::::"},
        {"non-zero then zeros", {0xAB, 0xF0, 0, 0}, 4, "ABF,\r\n"},
        {"zero run before the zero rest", {0x12, 0x00, 0x00, 0x00}, 4, "12,\r\n"},
        {"zeros then one byte", {0, 0, 0, 5}, 4, "M05\r\n"},
        {"one-byte rows, changing", {0x00, 0x11, 0x11, 0x22}, 1, ",\r\n!\r\n:H2\r\n"},
        {"partial row ignored", {0xFF, 0xFF, 0xAA}, 2, "JF\r\n"},
    };
    // The hand-written texts are checked against the reference as well, so the random tests below
    // compare with something that is itself pinned down.
    for (const auto& c : cases) {
        EXPECT_EQ(compress(c.source, c.bytesPerRow), c.expected) << c.name;
        EXPECT_EQ(ref::grf(c.source, c.bytesPerRow), c.expected) << c.name;
    }
}

// Each z counts 400, g to y count 20 to 380 in steps of 20, and G to Y count 1 to 19. So 999 is
// 800 + 180 + 19, written zzoY.
TEST(GRFDataCompress, LongRepeatCounts) {
    struct Case {
        int digits;
        std::string count;
    } cases[] = {{25, "gK"},
                 {400, "z"},
                 {401, "zG"},
                 {820, "zzg"},
                 {2, "H"},
                 {19, "Y"},
                 {20, "g"},
                 {399, "yY"},
                 {1000, "zzp"},
                 {999, "zzoY"},
                 {120000, std::string(300, 'z')},
                 {120038, std::string(300, 'z') + "gX"}};
    for (const auto& c : cases) {
        // A row of 0xFF bytes gives an even number of F digits; an odd count
        // is made with a leading 0F byte.
        Bytes row;
        int fDigits = c.digits;
        // For 401 digits the row is 0F followed by 200 bytes of FF. The high digit of 0F is then a
        // lone 0 ahead of the run, which is why the expected text starts with 0 for odd counts.
        if (fDigits % 2) {
            row.push_back(0x0F);
            --fDigits;
        }
        row.insert(row.end(), fDigits / 2, 0xFF);
        row.push_back(0x01);  // ends the run
        const std::string expected = (c.digits % 2 ? "0" : "") + c.count + "F01\r\n";
        EXPECT_EQ(compress(row, static_cast<uint32_t>(row.size())), expected) << c.digits;
    }
}

TEST(GRFDataCompress, MatchesReferenceOnRandomRows) {
    std::mt19937 rng(5);
    for (int trial = 0; trial < 300; ++trial) {
        const uint32_t bpr = 1 + rng() % 70;
        const uint32_t rows = 1 + rng() % 12;
        Bytes src(bpr * rows);
        const int style = trial % 4;
        for (auto& b : src) {
            // One draw serves both the choice and the value: style 1 tests r % 4 but takes the
            // byte from higher bits, so the choice does not fix the value's low bits.
            const uint32_t r = rng();
            if (style == 0)
                b = static_cast<uint8_t>(r);
            else if (style == 1)
                b = r % 4 == 0 ? static_cast<uint8_t>(r >> 8) : 0;  // mostly white
            else if (style == 2)
                b = r % 3 == 0 ? 0xFF : r % 3 == 1 ? 0x00 : 0x0F;
            else
                b = static_cast<uint8_t>((r % 5 == 0) ? 0x11 : 0x00);
        }
        // Repeated rows and zero tails.
        if (rows > 2 && rng() % 2) std::copy(src.begin(), src.begin() + bpr, src.begin() + bpr);
        // The minimum with bpr keeps the zero tail inside the last row.
        if (rng() % 2) std::fill(src.end() - std::min<uint32_t>(bpr, 1 + rng() % 5), src.end(), 0);
        EXPECT_EQ(compress(src, bpr), ref::grf(src, bpr)) << "trial " << trial;
    }
}

// Bytes of an even number of hexadecimal digits.
Bytes fromDigits(const std::string& digits) {
    // Accepts 0 to 9 and upper-case A to F only; lower-case letters would give wrong values.
    auto value = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
    Bytes out(digits.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<uint8_t>(value(digits[2 * i]) << 4 | value(digits[2 * i + 1]));
    return out;
}

// Runs at the limits of the count characters and around 64-digit blocks,
// starting at every digit position of a block, in the first row and in a
// later one, followed by endings with and without a zero rest.
TEST(GRFDataCompress, RunsAtCountLimitsInEveryPhase) {
    // Whether zeros form a zero rest depends on where they fall in their bytes. Placed on a byte
    // boundary, 10000000 is 10 00 00 00 and ends in a comma after the 1.
    const std::string endings[] = {"", "0", "01", "1000", "10000000", "F0000000"};
    const Bytes filler(40, 0x12);
    for (int len : {2, 3, 19, 20, 21, 63, 64, 65, 399, 400, 401})
        for (int phase = 0; phase < 66; ++phase)
            for (const std::string& ending : endings) {
                std::string digits;
                // Alternating 5 and A puts no run before the tested one, and neither digit can
                // join the F digits that follow.
                for (int i = 0; i < phase; ++i) digits += "5A"[i % 2];
                digits += std::string(len, 'F') + ending;
                // The padding digit completes the last byte and makes it non-zero, so rows of odd
                // length end without a zero rest.
                if (digits.size() % 2) digits += '3';
                const Bytes row = fromDigits(digits);
                const auto bpr = static_cast<uint32_t>(row.size());
                EXPECT_EQ(compress(row, bpr), ref::grf(row, bpr))
                    << "run " << len << " at " << phase << " before '" << ending << "'";
                // The first row starts with 0x12, while the tested row starts with 5 or F. The two
                // never match, so the second row is really encoded and not reduced to a colon.
                Bytes two(filler.begin(), filler.begin() + std::min<size_t>(bpr, filler.size()));
                two.resize(bpr, 0x34);
                two.insert(two.end(), row.begin(), row.end());
                EXPECT_EQ(compress(two, bpr), ref::grf(two, bpr))
                    << "second row: run " << len << " at " << phase << " before '" << ending << "'";
            }
}

// Rasters made of runs of chosen lengths, in row widths around the block
// sizes of the encoder, with zero rests of every length and repeated rows.
// The wider ones give texts of several kilobytes.
TEST(GRFDataCompress, MatchesReferenceOnRunStructuredRasters) {
    std::mt19937 rng(17);
    const int lengths[] = {1,  1,  1,  1,  1,  2,  2,  3,   5,   15,  16,
                           17, 19, 20, 21, 63, 64, 65, 399, 400, 401, 1000};
    // 0 and F are listed twice to come up more often. The index leaves out the terminating null of
    // the array.
    const char digitSet[] = "0123456789ABCDEF0F";
    for (uint32_t bpr : {1u, 2u, 3u, 7u, 8u, 9u, 31u, 32u, 33u, 63u, 64u, 65u, 255u, 511u, 512u,
                         513u, 1025u, 3001u})
        for (int trial = 0; trial < 12; ++trial) {
            const uint32_t rows = 1 + rng() % 5;
            std::string digits;
            // The last run may overshoot and is trimmed by the resize. Runs can cross row ends,
            // and neighbouring pieces with the same digit merge into longer ones.
            while (digits.size() < 2 * bpr * rows)
                digits += std::string(lengths[rng() % std::size(lengths)],
                                      digitSet[rng() % (sizeof digitSet - 1)]);
            digits.resize(2 * bpr * rows);
            Bytes src = fromDigits(digits);
            for (uint32_t r = 0; r < rows; ++r)
                if (rng() % 2) {
                    // The range includes both 0 and bpr, so a row may keep all its bytes or become
                    // entirely zero.
                    const uint32_t zeros = rng() % (bpr + 1);
                    std::fill(src.begin() + (r + 1) * bpr - zeros, src.begin() + (r + 1) * bpr, 0);
                }
            // Copying comes after the zero fills; the other way round, a fill could make the two
            // rows differ again.
            if (rows > 1 && rng() % 3 == 0)
                std::copy(src.begin(), src.begin() + bpr, src.begin() + bpr);
            EXPECT_EQ(compress(src, bpr), ref::grf(src, bpr)) << bpr << " trial " << trial;
        }
}

// A null pointer or a zero size returns 3 and leaves the length at 777. A source shorter than one
// row is not an error: it holds no full row, so the call succeeds with length 0.
TEST(GRFDataCompress, ArgumentCodes) {
    const Bytes src = {1, 2, 3};
    char out[32];
    uint32_t len = 777;
    EXPECT_EQ(ORLN::GRFDataCompress(nullptr, 3, 1, out, &len), 3);
    EXPECT_EQ(ORLN::GRFDataCompress(src.data(), 3, 1, nullptr, &len), 3);
    EXPECT_EQ(ORLN::GRFDataCompress(src.data(), 3, 1, out, nullptr), 3);
    EXPECT_EQ(ORLN::GRFDataCompress(src.data(), 0, 1, out, &len), 3);
    EXPECT_EQ(ORLN::GRFDataCompress(src.data(), 3, 0, out, &len), 3);
    EXPECT_EQ(len, 777u);
    EXPECT_EQ(ORLN::GRFDataCompress(src.data(), 3, 4, out, &len), 0);  // shorter than a row
    EXPECT_EQ(len, 0u);
}

// Called directly, a count of 1 still writes G, whereas in whole texts a lone digit stands bare,
// as in A5. A count of 0 writes just the digit.
TEST(GRFWriteData, CountCharactersThenDigit) {
    struct Case {
        uint32_t count;
        std::string expected;
    } cases[] = {{0, "A"},    {1, "GA"},    {19, "YA"},    {20, "gA"},   {25, "gKA"},
                 {400, "zA"}, {401, "zGA"}, {820, "zzgA"}, {799, "zyYA"}};
    for (const auto& c : cases) {
        char buf[16] = {};
        // Starting at 3 shows that text is written from the given position and that the position
        // moves past it.
        uint32_t pos = 3;
        ASSERT_EQ(ORLN::GRFWriteData('A', c.count, buf, &pos), 0);
        EXPECT_EQ(std::string(buf + 3, pos - 3), c.expected) << c.count;
    }
    uint32_t pos = 0;
    char buf[4];
    EXPECT_EQ(ORLN::GRFWriteData('A', 1, nullptr, &pos), 3);
    EXPECT_EQ(ORLN::GRFWriteData('A', 1, buf, nullptr), 3);
}

}  // namespace
