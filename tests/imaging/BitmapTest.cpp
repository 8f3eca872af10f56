/*
 * Tests bitmaps kept as one BMP block in memory: file header, info header, optional palette, then
 * pixels in rows padded to 4 bytes, with the handle's pointers leading into that block. BitmapNew
 * supplies the blocks on which the dot, load, copy and gray tests work. The bitmap functions
 * return 0 on success and 3 for a refused argument. Blocks made here are held in Owned, which
 * frees them even when an ASSERT leaves the test early, while a handle that only points at foreign
 * memory stays a plain record. The last test covers the callback that feeds a GIF decoder from
 * memory.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "BitmapSupport.h"
#include "LabelPrinterSDK.h"
#include "Reference.h"
#include "imaging/Bitmap.h"

namespace {

using ORLN::BitmapHandleRec;
using ref::Bytes;

using bitmap_test::field32;
using bitmap_test::Owned;

TEST(BitmapNew, LayoutOfEachDepth) {
    struct Case {
        int width, height, bits;
        // Row sizes round up to a multiple of 4: 33 one-bit pixels need 5 bytes and take 8, and 3
        // pixels of 24 bits need 9 and take 12. With two palette entries the pixels start at 54 +
        // 8 = 62, so the 33 x 2 block is 78 bytes long.
        uint32_t rowBytes, paletteEntries;
    } cases[] = {{1, 1, 1, 4, 2}, {33, 2, 1, 8, 2}, {5, 3, 8, 8, 256}, {3, 2, 24, 12, 0}};
    for (const auto& c : cases) {
        Owned b;
        ASSERT_EQ(ORLN::BitmapNew(&b.h, c.width, c.height, c.bits), 0);
        const uint8_t* f = b.h.fileData;
        const uint32_t offset = 54 + 4 * c.paletteEntries;
        EXPECT_EQ(f[0], 'B');
        EXPECT_EQ(f[1], 'M');
        EXPECT_EQ(field32(f, 2), offset + c.rowBytes * c.height);
        EXPECT_EQ(field32(f, 10), offset);
        EXPECT_EQ(field32(f, 14), 40u);
        // The unary plus hands EXPECT_EQ a value instead of a reference into the header, whose
        // biWidth sits at offset 18 of the block, not a multiple of 4.
        EXPECT_EQ(+b.h.infoHeader->biWidth, c.width);
        EXPECT_EQ(+b.h.infoHeader->biHeight, c.height);
        EXPECT_EQ(+b.h.infoHeader->biPlanes, 1);
        EXPECT_EQ(+b.h.infoHeader->biBitCount, c.bits);
        EXPECT_EQ(+b.h.infoHeader->biSizeImage, c.rowBytes * c.height);
        EXPECT_EQ(reinterpret_cast<uint8_t*>(b.h.infoHeader), f + 14);
        EXPECT_EQ(b.h.bits, f + offset);
        EXPECT_EQ(b.h.palette == nullptr, c.paletteEntries == 0);
        for (uint32_t i = 0; i < c.paletteEntries; ++i) {
            // The palette makes a pixel's value its gray: a ramp from 0 to 255 at 8 bits, black
            // and white at 1 bit.
            const uint8_t level = c.bits == 1 ? (i ? 255 : 0) : static_cast<uint8_t>(i);
            EXPECT_EQ(b.h.palette[i].blue, level);
            EXPECT_EQ(b.h.palette[i].green, level);
            EXPECT_EQ(b.h.palette[i].red, level);
            EXPECT_EQ(b.h.palette[i].reserved, 0);
        }
        for (uint32_t i = 0; i < c.rowBytes * c.height; ++i) EXPECT_EQ(b.h.bits[i], 0);
    }
}

TEST(BitmapNew, RefusesBadArguments) {
    BitmapHandleRec h{};
    EXPECT_EQ(ORLN::BitmapNew(nullptr, 1, 1, 1), 3);
    for (int bits : {0, 4, 16, 32}) EXPECT_EQ(ORLN::BitmapNew(&h, 4, 4, bits), 3) << bits;
    EXPECT_EQ(ORLN::BitmapNew(&h, 0, 4, 8), 3);
    EXPECT_EQ(ORLN::BitmapNew(&h, 4, -1, 8), 3);
    // A block beyond the 32-bit size fields.
    EXPECT_EQ(ORLN::BitmapNew(&h, 100000, 100000, 24), 3);
    // No refusal may leave a block behind, which is why the plain handle needs no free.
    EXPECT_EQ(h.fileData, nullptr);
}

TEST(BitmapDots, OneBitSetAndGet) {
    Owned b;
    ASSERT_EQ(ORLN::BitmapNew(&b.h, 10, 3, 1), 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(ORLN::BMPGetDot(&b.h, x, y), 0u);
    ORLN::BMPSetDot(&b.h, 9, 1, 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(ORLN::BMPGetDot(&b.h, x, y), (x == 9 && y == 1) ? 255u : 0u);
    // Pixel 9 is the second bit from the top in its row's second byte, hence 0x80 >> 1 = 0x40.
    EXPECT_EQ(b.h.bits[4 + 1], 0x40);  // row 1 starts at byte 4
    ORLN::BMPSetDot(&b.h, 9, 1, 0);
    EXPECT_EQ(ORLN::BMPGetDot(&b.h, 9, 1), 0u);
}

TEST(BitmapDots, EightAndTwentyFourBits) {
    Owned g, c;
    ASSERT_EQ(ORLN::BitmapNew(&g.h, 3, 2, 8), 0);
    // An 8-bit dot keeps the low byte of the value only, so 0x1234 is stored as 0x34.
    ORLN::BMPSetDot(&g.h, 2, 1, 0x1234);
    EXPECT_EQ(ORLN::BMPGetDot(&g.h, 2, 1), 0x34u);
    ASSERT_EQ(ORLN::BitmapNew(&c.h, 3, 2, 24), 0);
    // The value's highest byte is stored first, which matches the blue, green, red order of BMP
    // pixels.
    ORLN::BMPSetDot(&c.h, 1, 1, 0xAABBCC);
    EXPECT_EQ(ORLN::BMPGetDot(&c.h, 1, 1), 0xAABBCCu);
    const uint8_t* p = c.h.bits + 12 + 3;  // row 1 of 12 bytes, pixel 1
    EXPECT_EQ(p[0], 0xAA);
    EXPECT_EQ(p[1], 0xBB);
    EXPECT_EQ(p[2], 0xCC);
}

TEST(BitmapDots, OutsideTheBitmapIsIgnored) {
    Owned b;
    ASSERT_EQ(ORLN::BitmapNew(&b.h, 4, 4, 8), 0);
    // Rows of four 8-bit pixels have no padding, so an unchecked write at (4, 0) would land on the
    // first pixel of row 1, and one at (0, 4) just past the 16 pixel bytes.
    for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, 4}, {0, -1}}) {
        ORLN::BMPSetDot(&b.h, x, y, 200);
        EXPECT_EQ(ORLN::BMPGetDot(&b.h, x, y), 0u);
    }
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(b.h.bits[i], 0);
    EXPECT_EQ(ORLN::BMPGetDot(nullptr, 0, 0), 0u);
}

TEST(BitmapLoadFromMemory, PointsIntoTheImage) {
    Owned src;
    ASSERT_EQ(ORLN::BitmapNew(&src.h, 7, 2, 8), 0);
    // Loading copies nothing, so this handle shares the block of src and must not free it; src has
    // to outlive it.
    BitmapHandleRec h{};
    ASSERT_EQ(ORLN::BitmapLoadFromMemory(&h, src.h.fileData), 0);
    EXPECT_EQ(h.fileData, src.h.fileData);
    EXPECT_EQ(h.infoHeader, src.h.infoHeader);
    EXPECT_EQ(h.palette, src.h.palette);
    EXPECT_EQ(h.bits, src.h.bits);

    Bytes notBmp(100, 0);
    notBmp[0] = 'B';
    notBmp[1] = 'X';
    BitmapHandleRec r{};
    EXPECT_EQ(ORLN::BitmapLoadFromMemory(&r, notBmp.data()), 3);
    EXPECT_EQ(r.fileData, notBmp.data());  // stored before the signature check
    Bytes depth4 = Bytes(src.h.fileData, src.h.fileData + 54);
    // Offset 28 holds the low byte of biBitCount, 14 bytes into the info header. It turns from 8
    // to 4, a depth that BitmapNew refuses too.
    depth4[28] = 4;
    EXPECT_EQ(ORLN::BitmapLoadFromMemory(&r, depth4.data()), 3);
    EXPECT_EQ(ORLN::BitmapLoadFromMemory(nullptr, depth4.data()), 3);
    EXPECT_EQ(ORLN::BitmapLoadFromMemory(&r, nullptr), 3);
}

TEST(BitmapCopy, CopiesPaletteAndPixels) {
    Owned src, dst;
    ASSERT_EQ(ORLN::BitmapNew(&src.h, 9, 3, 8), 0);
    // A fresh palette has 5 in this place, so 77 tells a copied palette from one merely built
    // anew.
    src.h.palette[5].red = 77;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 9; ++x) ORLN::BMPSetDot(&src.h, x, y, x * 10 + y);
    ASSERT_EQ(ORLN::BitmapCopy(&src.h, &dst.h), 0);
    ASSERT_NE(dst.h.fileData, src.h.fileData);
    // The size field of the file header covers the whole block, here 1078 + 3 * 12 = 1114 bytes,
    // so headers, palette, pixels and padding are all compared.
    const uint32_t size = field32(src.h.fileData, 2);
    EXPECT_EQ(0, std::memcmp(dst.h.fileData, src.h.fileData, size));
    EXPECT_EQ(ORLN::BitmapCopy(&src.h, nullptr), 3);
    EXPECT_EQ(ORLN::BitmapCopy(nullptr, &dst.h), 3);
}

TEST(GetBitmapGray, FromEachDepth) {
    Owned c, g;
    ASSERT_EQ(ORLN::BitmapNew(&c.h, 4, 1, 24), 0);
    // blue << 16 | green << 8 | red
    ORLN::BMPSetDot(&c.h, 0, 0, 0xFFFFFF);
    ORLN::BMPSetDot(&c.h, 1, 0, 0x0000FF);  // red
    ORLN::BMPSetDot(&c.h, 2, 0, 0x00FF00);  // green
    ORLN::BMPSetDot(&c.h, 3, 0, 0xFF0000);  // blue
    ASSERT_EQ(ORLN::GetBitmapGray(&c.h, &g.h), 0);
    EXPECT_EQ(g.h.infoHeader->biBitCount, 8);
    // The weights 292, 573 and 111 add up to 976, not 1024, so white becomes (976 * 255) >> 10 =
    // 243. Red alone gives 72, green 142 and blue 27.
    EXPECT_EQ(ORLN::BMPGetDot(&g.h, 0, 0), 243u);
    EXPECT_EQ(ORLN::BMPGetDot(&g.h, 1, 0), (292u * 255) >> 10);
    EXPECT_EQ(ORLN::BMPGetDot(&g.h, 2, 0), (573u * 255) >> 10);
    EXPECT_EQ(ORLN::BMPGetDot(&g.h, 3, 0), (111u * 255) >> 10);

    Owned m, mg;
    ASSERT_EQ(ORLN::BitmapNew(&m.h, 3, 1, 1), 0);
    ORLN::BMPSetDot(&m.h, 1, 0, 1);
    ASSERT_EQ(ORLN::GetBitmapGray(&m.h, &mg.h), 0);
    EXPECT_EQ(ORLN::BMPGetDot(&mg.h, 0, 0), 0u);
    EXPECT_EQ(ORLN::BMPGetDot(&mg.h, 1, 0), 255u);

    Owned gg;
    ASSERT_EQ(ORLN::GetBitmapGray(&g.h, &gg.h), 0);  // 8 bits: a copy
    EXPECT_EQ(0, std::memcmp(gg.h.fileData, g.h.fileData, field32(g.h.fileData, 2)));
    EXPECT_EQ(ORLN::GetBitmapGray(nullptr, &gg.h), 3);
    EXPECT_EQ(ORLN::GetBitmapGray(&g.h, nullptr), 3);
}

TEST(GifDataCallback, CopiesFromTheMemorySource) {
    const uint8_t data[5] = {1, 2, 3, 4, 5};
    ORLN::GifMemorySource src{data, 5, 0};
    // The callback finds its source through UserData, so a zeroed GIF record with that one field
    // set is enough and no decoder is opened.
    GifFileType gifHandle{};
    gifHandle.UserData = &src;
    GifFileType* gif = &gifHandle;
    uint8_t out[8] = {};
    EXPECT_EQ(ORLN::gif_data_cb(gif, out, 3), 3);
    EXPECT_EQ(out[2], 3);
    // Ten bytes are asked for but only two remain, and the count returned says so. The request is
    // larger than out, so data of more than 11 bytes would overrun the buffer here.
    EXPECT_EQ(ORLN::gif_data_cb(gif, out, 10), 2);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[1], 5);
    EXPECT_EQ(ORLN::gif_data_cb(gif, out, 10), 0);
    src.position = 9;  // past the end: nothing, no underflow
    EXPECT_EQ(ORLN::gif_data_cb(gif, out, 4), 0);
    EXPECT_EQ(ORLN::gif_data_cb(nullptr, out, 4), 0);
    EXPECT_EQ(ORLN::gif_data_cb(gif, out, -1), 0);
}

}  // namespace
