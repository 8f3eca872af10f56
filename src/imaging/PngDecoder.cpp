#include <spng.h>

#include <cstring>
#include <memory>
#include <vector>

#include "imaging/HostDecoders.h"

namespace ORLN {

namespace {

constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
// Ancillary chunks are not used; these bound what libspng keeps of them.
constexpr size_t kChunkSizeLimit = size_t{16} << 20;
constexpr size_t kChunkCacheLimit = size_t{64} << 20;

struct CtxFree {
    void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};

[[noreturn]] void fail(int rc) {
    decodeFailure("PNG", spng_strerror(rc));
}

// Reads the chunks after the image data up to the end chunk, so that a
// damaged checksum of the last data chunk or a missing end fails the file.
void finish(spng_ctx* ctx) {
    const int rc = spng_decode_chunks(ctx);
    if (rc != 0) fail(rc);
}

std::unique_ptr<spng_ctx, CtxFree> newContext() {
    std::unique_ptr<spng_ctx, CtxFree> ctx(spng_ctx_new(0));
    if (!ctx) throw std::bad_alloc();
    spng_set_image_limits(ctx.get(), kMaxImageDimension, kMaxImageDimension);
    spng_set_chunk_limits(ctx.get(), kChunkSizeLimit, kChunkCacheLimit);
    return ctx;
}

// Decodes from the source the context was given.
bool decodeContext(spng_ctx* ctx, PixelSink& sink);

}  // namespace

bool PngDecoder::decode(const uint8_t* data, size_t length, PixelSink& sink) const {
    if (length < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0)
        return false;
    auto ctx = newContext();
    int rc = spng_set_png_buffer(ctx.get(), data, length);
    if (rc != 0) fail(rc);
    return decodeContext(ctx.get(), sink);
}

bool PngDecoder::decodeFile(FILE* file, PixelSink& sink) const {
    auto ctx = newContext();
    int rc = spng_set_png_file(ctx.get(), file);
    if (rc != 0) fail(rc);
    decodeContext(ctx.get(), sink);
    // A read that came short of a chunk (the end chunk's checksum, say) is a
    // cut file, as it is for the bytes in memory.
    if (std::feof(file) || std::ferror(file)) decodeFailure("PNG", "the file ends early");
    return true;
}

namespace {

bool decodeContext(spng_ctx* ctx, PixelSink& sink) {
    int rc = 0;
    spng_ihdr ihdr{};
    rc = spng_get_ihdr(ctx, &ihdr);
    if (rc != 0) fail(rc);
    checkImageSize("PNG", ihdr.width, ihdr.height);
    const size_t width = ihdr.width;
    const size_t height = ihdr.height;
    const size_t rowBytes = 4 * width;

    if (ihdr.interlace_method != SPNG_INTERLACE_NONE) {
        // Interlaced passes revisit every row; the decoder needs the whole image.
        checkHeldBytes("PNG", ihdr.width, ihdr.height, uint64_t{rowBytes} * height);
        std::vector<uint8_t> image(rowBytes * height);
        rc = spng_decode_image(ctx, image.data(), image.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
        if (rc != 0) fail(rc);
        sink.begin(static_cast<int>(width), static_cast<int>(height));
        for (size_t y = 0; y < height; ++y) {
            uint8_t* row = image.data() + y * rowBytes;
            premultiplyRow(row, width);
            sink.row(row);
        }
        finish(ctx);
        return true;
    }

    rc = spng_decode_image(ctx, nullptr, 0, SPNG_FMT_RGBA8,
                           SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
    if (rc != 0) fail(rc);
    std::vector<uint8_t> row(rowBytes);
    sink.begin(static_cast<int>(width), static_cast<int>(height));
    for (size_t y = 0; y < height; ++y) {
        uint8_t* target = sink.rowTarget();
        uint8_t* at = target != nullptr ? target : row.data();
        rc = spng_decode_row(ctx, at, rowBytes);
        // The last row ends with SPNG_EOI.
        if (rc != 0 && !(rc == SPNG_EOI && y + 1 == height)) fail(rc);
        premultiplyRow(at, width);
        sink.row(at);
    }
    finish(ctx);
    return true;
}

}  // namespace

}  // namespace ORLN
