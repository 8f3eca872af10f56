// Writers of small test images in memory: PNG (stored deflate blocks, any
// colour type, optional Adam7 interlace), JPEG and GIF through their
// libraries, BMP field by field.
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

namespace testimg {

using Bytes = std::vector<uint8_t>;

// Straight-alpha RGBA source picture.
struct Picture {
    // rgba must hold width * height * 4 bytes, rows from the top without padding; at() checks no
    // bounds, and its pointer lasts only until rgba is resized.
    int width = 0, height = 0;
    Bytes rgba;  // 4 bytes per pixel
    const uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }
};

// Gray the decoder must produce: premultiply (round c * a / 255), put onto
// white paper (c + 255 - a), then trunc((r * .3 + g * .59) + b * .11) in float.
// Exact only as long as no multiply-add is fused, which the build ensures for
// the whole project (-ffp-contract=off): the same arithmetic as the library's
// on every target.
inline uint8_t expectedGray(const uint8_t* p) {
    unsigned c[3];
    for (int i = 0; i < 3; ++i) {
        // Adding 128 and folding the high byte back in divides by 255 with rounding, without a
        // division. For c = 200 and a = 128, prod is 25728, the premultiplied value is 100, and
        // the white paper adds 127 to give 227. A premultiplied value is at most a, so the sum
        // stays within 255.
        const unsigned prod = p[i] * p[3] + 128;
        c[i] = ((prod + (prod >> 8)) >> 8) + 255 - p[3];
    }
    const float r = static_cast<float>(c[0]) * 0.3f;
    const float g = static_cast<float>(c[1]) * 0.59f;
    const float b = static_cast<float>(c[2]) * 0.11f;
    // Red and green are added before blue because float addition depends on the order, and a
    // different order could change the last bit and so the truncated gray. The cast drops the
    // fraction: a sum of 0.89 gives 0, not 1.
    const float sum = r + g;
    return static_cast<uint8_t>(static_cast<int>(sum + b));
}

// Row by row from the top, one byte per pixel, with no padding between rows.
inline Bytes expectedGray(const Picture& pic) {
    Bytes out;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) out.push_back(expectedGray(pic.at(x, y)));
    return out;
}

// PNG fields and the zlib checksum store the high byte first; the little-endian helpers below
// serve the BMP writer.
inline void put32be(Bytes& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void put32le(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void put16le(Bytes& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Bit by bit with the reflected polynomial that PNG prescribes. 0u - (c & 1u) is all ones when the
// low bit is set and zero otherwise, so the polynomial is applied without a branch. Empty input
// gives 0.
inline uint32_t crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// zlib stream of stored (uncompressed) blocks.
inline Bytes zlibStored(const Bytes& data) {
    // The two header bytes read as one big-endian number must be a multiple of 31: 0x7801 is
    // 30721, or 31 * 991.
    Bytes out = {0x78, 0x01};
    size_t pos = 0;
    // The body runs at least once, so empty data still yields the final block that a deflate
    // stream needs.
    do {
        // A stored block has a 16-bit length, hence the limit: 70000 bytes become one block of
        // 65535 and a last one of 4465.
        const size_t n = std::min<size_t>(65535, data.size() - pos);
        // The low bit marks the last block and the next two bits, both zero, mean stored. The
        // length follows, low byte first, and then its complement, which decoders compare with it.
        out.push_back(pos + n == data.size() ? 1 : 0);
        out.push_back(static_cast<uint8_t>(n));
        out.push_back(static_cast<uint8_t>(n >> 8));
        out.push_back(static_cast<uint8_t>(~n));
        out.push_back(static_cast<uint8_t>(~n >> 8));
        out.insert(out.end(), data.begin() + pos, data.begin() + pos + n);
        pos += n;
    } while (pos < data.size());
    // Adler-32 of the uncompressed data, without the block headers. Reducing at each byte keeps
    // both sums below 65521, so each fits its half of the 32-bit result.
    uint32_t a = 1, b = 0;
    for (uint8_t v : data) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put32be(out, (b << 16) | a);
    return out;
}

inline void pngChunk(Bytes& out, const char* type, const Bytes& data) {
    // The length counts the data alone, whereas the checksum covers the type and the data; start
    // therefore marks the position after the length.
    put32be(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32be(out, crc32(out.data() + start, out.size() - start));
}

// The values index the channels and colorType tables in png(), so a new kind or a new order must
// be carried over to both.
enum class PngKind { Gray, Rgb, Rgba, GrayAlpha, Palette, Rgb16 };

// PNG of `pic`: Gray takes the red channel; Palette builds a table of the
// picture's colours (at most 256) with a tRNS chunk for their alpha.
inline Bytes png(const Picture& pic, PngKind kind, bool interlaced = false,
                 uint32_t claimedWidth = 0, uint32_t claimedHeight = 0) {
    Bytes out = {137, 80, 78, 71, 13, 10, 26, 10};
    const int channels[] = {1, 3, 4, 2, 1, 3};
    const int ch = channels[static_cast<int>(kind)];
    const int depth = kind == PngKind::Rgb16 ? 16 : 8;
    const uint8_t colorType[] = {0, 2, 6, 4, 3, 2};
    Bytes ihdr;
    // A claimed size changes the header alone; the rows are still written for the real size, so a
    // file can announce dimensions that its data does not have. Zero means the real size.
    put32be(ihdr, claimedWidth ? claimedWidth : pic.width);
    put32be(ihdr, claimedHeight ? claimedHeight : pic.height);
    ihdr.push_back(static_cast<uint8_t>(depth));
    ihdr.push_back(colorType[static_cast<int>(kind)]);
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(interlaced ? 1 : 0);
    pngChunk(out, "IHDR", ihdr);
    // Filled by pixelBytes while the rows are built, so raw has to be complete before PLTE and
    // tRNS are written, although those chunks come before IDAT in the file. The entries stand in
    // order of first use, which for an interlaced picture is the order of the passes.
    std::vector<uint32_t> palette;
    auto pixelBytes = [&](int x, int y, Bytes& row) {
        const uint8_t* p = pic.at(x, y);
        switch (kind) {
            case PngKind::Gray:
                row.push_back(p[0]);
                break;
            case PngKind::Rgb:
                row.insert(row.end(), p, p + 3);
                break;
            case PngKind::Rgba:
                row.insert(row.end(), p, p + 4);
                break;
            case PngKind::GrayAlpha:
                row.push_back(p[0]);
                row.push_back(p[3]);
                break;
            case PngKind::Rgb16:
                for (int c = 0; c < 3; ++c) {
                    row.push_back(p[c]);
                    // Samples of 16 bits store the high byte first, so 200 is written as 0xC85A.
                    // The nonzero low byte makes it a true 16-bit value, while keeping just the
                    // high byte gives back the 8-bit colour.
                    row.push_back(0x5A);
                }
                break;
            case PngKind::Palette: {
                // The four bytes serve as one key, so the same colour with two alphas takes two
                // entries. The key is taken apart again through its bytes below, so the byte order
                // of the machine does not matter.
                uint32_t v;
                std::memcpy(&v, p, 4);
                size_t i = 0;
                while (i < palette.size() && palette[i] != v) ++i;
                if (i == palette.size()) palette.push_back(v);
                row.push_back(static_cast<uint8_t>(i));
                break;
            }
        }
    };
    Bytes raw;
    auto addPass = [&](int x0, int y0, int dx, int dy) {
        for (int y = y0; y < pic.height; y += dy) {
            // A pass without columns must not leave filter bytes behind, as decoders expect no
            // rows for it. In a picture 4 pixels wide, the second pass starts at x = 4 and writes
            // nothing.
            if (x0 >= pic.width) break;
            raw.push_back(0);  // filter: none
            for (int x = x0; x < pic.width; x += dx) pixelBytes(x, y, raw);
        }
    };
    if (interlaced) {
        // Each entry is first column, first row, column step and row step. Together the seven
        // passes visit each pixel once, and each pass is stored as a small picture with its own
        // filter bytes.
        const int p[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                             {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& q : p) addPass(q[0], q[1], q[2], q[3]);
    } else {
        addPass(0, 0, 1, 1);
    }
    (void)ch;
    if (kind == PngKind::Palette) {
        Bytes plte, trns;
        for (uint32_t v : palette) {
            const auto* c = reinterpret_cast<const uint8_t*>(&v);
            plte.insert(plte.end(), c, c + 3);
            trns.push_back(c[3]);
        }
        pngChunk(out, "PLTE", plte);
        pngChunk(out, "tRNS", trns);
    }
    pngChunk(out, "IDAT", zlibStored(raw));
    pngChunk(out, "IEND", {});
    return out;
}

// JPEG of an opaque picture; gray takes the red channel; cmyk writes
// Adobe-inverted CMYK of the colours.
inline Bytes jpeg(const Picture& pic, bool gray, bool progressive, int quality = 95,
                  bool cmyk = false) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    // With the library's standard handler, a fatal error ends the process, so no error path is
    // needed below.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer, the library allocates the memory itself and leaves it to the
    // caller to free.
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = pic.width;
    c.image_height = pic.height;
    c.input_components = gray ? 1 : cmyk ? 4 : 3;
    c.in_color_space = gray ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; quality and progression
    // come afterwards because this call would overwrite them.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    // Four bytes per pixel cover the widest case, CMYK; the gray and RGB rows use just the front
    // part.
    Bytes row(static_cast<size_t>(pic.width) * 4);
    while (c.next_scanline < c.image_height) {
        const int y = static_cast<int>(c.next_scanline);
        for (int x = 0; x < pic.width; ++x) {
            const uint8_t* p = pic.at(x, y);
            if (gray) {
                row[x] = p[0];
            } else if (cmyk) {
                // Inverted CMYK with K = 255 (no black ink): C' = R etc.
                row[4 * x] = p[0];
                row[4 * x + 1] = p[1];
                row[4 * x + 2] = p[2];
                row[4 * x + 3] = 255;
            } else {
                std::memcpy(&row[3 * x], p, 3);
            }
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    // buf and size are final only after this call. The bytes are copied out before the buffer is
    // released with free, since destroying the compressor does not release it.
    jpeg_finish_compress(&c);
    Bytes out(buf, buf + size);
    jpeg_destroy_compress(&c);
    std::free(buf);
    return out;
}

// Output callback for giflib: UserData is the vector given to EGifOpen. Returning n reports that
// all bytes were taken; a smaller number would count as a write error.
inline int gifWrite(GifFileType* gif, const GifByteType* data, int n) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

// GIF of a frame of indices on a screen; colours[i] is RGB of index i.
inline Bytes gif(int screenW, int screenH, int left, int top, int w, int h,
                 const std::vector<uint8_t>& indices, const std::vector<uint32_t>& colours,
                 int transparent, bool interlaced) {
    Bytes out;
    int err = 0;
    GifFileType* g = EGifOpen(&out, gifWrite, &err);
    // A GIF colour table holds a power of two of entries, at least 2. Seven colours give a table
    // of 8 whose last entry stays black.
    int count = 2;
    while (count < static_cast<int>(colours.size())) count *= 2;
    std::vector<GifColorType> table(count);
    for (size_t i = 0; i < colours.size(); ++i)
        table[i] = {static_cast<GifByteType>(colours[i] >> 16),
                    static_cast<GifByteType>(colours[i] >> 8),
                    static_cast<GifByteType>(colours[i])};
    ColorMapObject* map = GifMakeMapObject(count, table.data());
    // Set before the screen descriptor, because the version is written with it, and the extension
    // for transparency belongs to GIF89a.
    EGifSetGifVersion(g, true);
    EGifPutScreenDesc(g, screenW, screenH, 8, 0, map);
    if (transparent >= 0) {
        // The 1 is the flag that makes the transparent index count; the two zeros are the delay.
        // With a negative index the extension is left out and the whole frame is opaque.
        const GifByteType gce[4] = {1, 0, 0, static_cast<GifByteType>(transparent)};
        EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, gce);
    }
    EGifPutImageDesc(g, left, top, w, h, interlaced, nullptr);
    std::vector<GifPixelType> line(w);
    auto putRow = [&](int y) {
        for (int x = 0; x < w; ++x) line[x] = indices[static_cast<size_t>(y) * w + x];
        EGifPutLine(g, line.data(), w);
    };
    if (interlaced) {
        // The four interlace passes. For h = 9 the rows go out as 0, 8, then 4, then 2, 6, then 1,
        // 3, 5, 7; the data must come in this order because giflib writes lines as they are given.
        const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int p = 0; p < 4; ++p)
            for (int y = start[p]; y < h; y += step[p]) putRow(y);
    } else {
        for (int y = 0; y < h; ++y) putRow(y);
    }
    // Closing writes the end of the stream through gifWrite, so out is complete only after this
    // call and must still exist during it.
    EGifCloseFile(g, &err);
    GifFreeMapObject(map);
    return out;
}

// The defaults describe a plain 24-bit file stored bottom-up. The masks place the channels of
// 32-bit pixels whatever the compression is, and are written out for headers above 40 bytes or for
// compression 3. A colorsUsed of 0 means a full table of 2^bits entries.
struct BmpSpec {
    int bits = 24;
    bool topDown = false;
    uint32_t headerSize = 40;  // 12 (core), 40, 108, 124
    uint32_t compression = 0;  // 0 or 3 (bit masks, 32 bits)
    uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    bool zeroAlpha = false;  // 32 bits: write 0 in every alpha byte
    uint32_t colorsUsed = 0;
};

// BMP of `pic`. For 1, 4 and 8 bits the palette is the picture's colours
// (opaque, at most 2^bits of them).
inline Bytes bmp(const Picture& pic, const BmpSpec& s) {
    std::vector<uint32_t> palette;
    auto indexOf = [&](const uint8_t* p) {
        const uint32_t v = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
        size_t i = 0;
        while (i < palette.size() && palette[i] != v) ++i;
        if (i == palette.size()) palette.push_back(v);
        return static_cast<unsigned>(i);
    };
    // Rows are padded to a multiple of 4 bytes. For 37 pixels of 24 bits, (888 + 31) / 32 * 4
    // gives 112: 111 bytes of colour and one of padding.
    const size_t stride = (static_cast<size_t>(pic.width) * s.bits + 31) / 32 * 4;
    Bytes pixels(stride * pic.height, 0);
    for (int y = 0; y < pic.height; ++y) {
        uint8_t* row = &pixels[stride * (s.topDown ? y : pic.height - 1 - y)];
        for (int x = 0; x < pic.width; ++x) {
            const uint8_t* p = pic.at(x, y);
            if (s.bits <= 8) {
                const unsigned idx = indexOf(p);
                const int perByte = 8 / s.bits;
                // The leftmost pixel takes the highest bits: with 4 bits, index 5 followed by
                // index 3 gives 0x50 | 0x03. The OR relies on the pixel buffer starting as zeros.
                row[x / perByte] |= static_cast<uint8_t>(idx << (8 - s.bits * (1 + x % perByte)));
            } else if (s.bits == 24) {
                row[3 * x] = p[2];
                row[3 * x + 1] = p[1];
                row[3 * x + 2] = p[0];
            } else {
                const uint32_t v =
                    (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
                uint32_t out = 0;
                const uint32_t std[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
                // Move each 8-bit channel into its mask (masks of 8 bits).
                for (int c = 0; c < 4; ++c) {
                    // An empty mask means that the channel is absent, and it has to be skipped
                    // because counting the trailing zeros of 0 is undefined.
                    if (s.masks[c] == 0 || (c == 3 && s.zeroAlpha)) continue;
                    // The channel is shifted down to bit 0 and then up to the lowest bit of its
                    // mask. With a red mask of 0x000000FF, red 200 is taken from bits 16 to 23 and
                    // lands in bits 0 to 7.
                    const uint32_t val = (v & std[c]) >> __builtin_ctz(std[c]);
                    out |= val << __builtin_ctz(s.masks[c]);
                }
                std::memcpy(&row[4 * x], &out, 4);
            }
        }
    }
    const bool core = s.headerSize == 12;
    const size_t entries = s.bits <= 8 ? (s.colorsUsed ? s.colorsUsed : 1u << s.bits) : 0;
    const size_t maskBytes = s.headerSize == 40 && s.compression == 3 ? 12 : 0;
    // The pixels start after the file header, info header, masks and palette. A default 24-bit
    // file gives 14 + 40 = 54, and an 8-bit one with a full palette gives 54 + 256 * 4 = 1078. Any
    // block added below must be counted here too.
    const size_t offset = 14 + s.headerSize + maskBytes + entries * (core ? 3 : 4);
    Bytes out = {'B', 'M'};
    put32le(out, static_cast<uint32_t>(offset + pixels.size()));
    put32le(out, 0);
    put32le(out, static_cast<uint32_t>(offset));
    put32le(out, s.headerSize);
    if (core) {
        put16le(out, static_cast<uint16_t>(pic.width));
        put16le(out, static_cast<uint16_t>(pic.height));
        put16le(out, 1);
        put16le(out, static_cast<uint16_t>(s.bits));
    } else {
        put32le(out, static_cast<uint32_t>(pic.width));
        // A negative height tells the reader that the top row comes first, matching the row order
        // chosen above.
        put32le(out, static_cast<uint32_t>(s.topDown ? -pic.height : pic.height));
        put16le(out, 1);
        put16le(out, static_cast<uint16_t>(s.bits));
        put32le(out, s.compression);
        put32le(out, static_cast<uint32_t>(pixels.size()));
        put32le(out, 2835);
        put32le(out, 2835);
        put32le(out, s.colorsUsed);
        put32le(out, 0);
        if (s.headerSize > 40) {
            for (uint32_t m : s.masks) put32le(out, m);
            // Fills the rest of the larger header with zeros so that the palette or pixels begin
            // at offset. For 108 bytes, the fields and masks take 56 and the remaining 52 are
            // padding.
            out.resize(14 + s.headerSize, 0);
        } else if (maskBytes) {
            for (int i = 0; i < 3; ++i) put32le(out, s.masks[i]);
        }
    }
    for (size_t i = 0; i < entries; ++i) {
        // Entries beyond the picture's colours are black, so the table has the length that the
        // header promises. The low byte of a palette value is blue, which gives the blue, green,
        // red order of the format.
        const uint32_t v = i < palette.size() ? palette[i] : 0;
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
        out.push_back(static_cast<uint8_t>(v >> 16));
        if (!core) out.push_back(0);
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

}  // namespace testimg
