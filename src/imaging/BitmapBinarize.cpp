// Binarisation of the BMP model: 1-bit results whose set bits are white.
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "imaging/Binarize.h"
#include "imaging/BinarizeKernels.h"
#include "imaging/Bitmap.h"

namespace ORLN {

namespace {

// Histogram sampling limits: very large images are thresholded on a grid.
constexpr int kOtsuRowLimit = 7000;
constexpr int kOtsuColumnLimit = 5000;

// Frees the owned block on every path unless released.
struct OwnedBitmap {
    BitmapHandleRec h{};
    ~OwnedBitmap() { bmp::release(&h); }
    // Clearing `h` passes ownership to the caller; otherwise the destructor would free the block
    // just handed out.
    BitmapHandleRec take() {
        BitmapHandleRec out = h;
        h = BitmapHandleRec{};
        return out;
    }
};

}  // namespace

// Picks the gray level that best separates dark from light pixels by the between-class variance.
// `*threshold` is written only when some split scores above 0, so callers must preset it for
// images with a single gray level.
int GetBitmapBWThresholdOtsu(const BitmapHandleRec* source, int* threshold) {
    if (threshold == nullptr || !bmp::usable(source) || bmp::bitCount(source) != 8)
        return LPSDK_BMP_INVALID;
    const int w = bmp::width(source);
    const int h = bmp::height(source);
    // Height 7000 gives step 1, 7001 gives 2 and 14000 gives 3, so no more than 7000 rows are
    // sampled. Columns work the same way with 5000.
    const int rowStep = h < kOtsuRowLimit + 1 ? 1 : h / kOtsuRowLimit + 1;
    const int colStep = w < kOtsuColumnLimit + 1 ? 1 : w / kOtsuColumnLimit + 1;
    const size_t stride = (static_cast<size_t>(w < 0 ? 0 : w) + 3) / 4 * 4;
    uint64_t hist[256] = {};
    for (int y = 0; y < h; y += rowStep) {
        const uint8_t* row = source->bits + stride * static_cast<size_t>(y);
        if (colStep == 1) {
            detail::histogram(row, static_cast<size_t>(w), hist);
        } else {
            for (int x = 0; x < w; x += colStep) ++hist[row[x]];
        }
    }
    // 64-bit sums: the sampled grid holds up to 35 million pixels, whose sum
    // does not fit 32 bits. The class means are truncated integer quotients.
    uint64_t total, sum;
    detail::histogramTotals(hist, total, sum);
    // `c` counts the pixels at or below level i and `s0` sums their values; the upper class is
    // what remains of `total` and `sum`.
    uint64_t c = 0;
    uint64_t s0 = 0;
    double best = 0.0;
    for (int i = 0; i < 256; ++i) {
        // An empty level would give the same split as the level before it. Skipping it also keeps
        // `c` above 0 for the division below.
        if (hist[i] == 0) continue;
        c += hist[i];
        // With no pixels left above i there is no second class, and the quotient for `m1` would
        // divide by zero.
        if (total - c == 0) break;
        s0 += static_cast<uint64_t>(i) * hist[i];
        const uint64_t m0 = s0 / c;
        const uint64_t m1 = (sum - s0) / (total - c);
        const double diff = static_cast<double>(m0) - static_cast<double>(m1);
        const double v = diff * diff * static_cast<double>(c) * static_cast<double>(total - c);
        // Strict comparison keeps the lowest level on a tie. With 10 pixels of 50 and 30 of 200,
        // level 50 scores 150 * 150 * 10 * 30 = 6750000 and is stored; level 200 then ends the
        // loop.
        if (v > best) {
            best = v;
            *threshold = i;
        }
    }
    return LPSDK_BMP_OK;
}

// A threshold of -1 asks for the Otsu level; 255 makes every pixel of an 8-bit or 24-bit source
// black, since none is greater. A 1-bit source is copied whatever the threshold. The target is
// assigned only at the end, and OwnedBitmap frees the partial result on earlier returns.
int GetBitmapBW(const BitmapHandleRec* source, BitmapHandleRec* target, int threshold) {
    if (!bmp::usable(source) || target == nullptr || threshold < -1 || threshold > 255)
        return LPSDK_BMP_INVALID;
    const int bits = bmp::bitCount(source);
    if (bits == 1) return BitmapCopy(source, target);
    if (bits != 8 && bits != 24) return LPSDK_BMP_INVALID;
    const int w = bmp::width(source);
    const int h = bmp::height(source);
    OwnedBitmap out;
    int rc = BitmapNew(&out.h, w, h, 1);
    if (rc != LPSDK_BMP_OK) return rc;
    if (threshold == -1) {
        threshold = 0;  // a one-colour image has no split and stays at 0
        if (bits == 8) {
            rc = GetBitmapBWThresholdOtsu(source, &threshold);
        } else {
            // This full gray image serves only to find the threshold and is freed at the end of
            // the block. The loop below computes gray again with the same weights, so the
            // threshold fits the values it is applied to.
            OwnedBitmap gray;
            rc = GetBitmapGray(source, &gray.h);
            if (rc == LPSDK_BMP_OK) rc = GetBitmapBWThresholdOtsu(&gray.h, &threshold);
        }
        if (rc != LPSDK_BMP_OK) return rc;
    }
    const uint64_t srcStride = bmp::rowBytes(w, bits);
    const uint64_t dstStride = bmp::rowBytes(w, 1);
    // White where value > threshold: value + (255 - threshold) carries.
    const uint64_t add = kernels::broadcast(static_cast<uint8_t>(255 - threshold));
    // One reusable row for 24-bit sources; an 8-bit source is packed straight from its own memory
    // and leaves this empty.
    std::vector<uint8_t> grayRow(bits == 24 ? static_cast<size_t>(w) : 0);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = source->bits + srcStride * static_cast<uint64_t>(y);
        uint8_t* dst = out.h.bits + dstStride * static_cast<uint64_t>(y);
        if (bits == 24) {
            const uint8_t* p = src;
            for (int x = 0; x < w; ++x, p += 3)
                grayRow[x] = static_cast<uint8_t>((292u * p[2] + 573u * p[1] + 111u * p[0]) >> 10);
            src = grayRow.data();
        }
        // With threshold 100 each lane adds 155: gray 100 reaches 255 and stays black, gray 101
        // reaches 256 and carries to white. Only the bytes holding pixels are written; the row
        // padding keeps the zeros from BitmapNew.
        kernels::packRow(dst, src, static_cast<size_t>(w), add, false, false);
    }
    *target = out.take();
    return LPSDK_BMP_OK;
}

// `*targetSize` is the capacity on entry and the bytes used on success. If it is too small, it
// receives the size needed and the call returns LPSDK_BMP_INVALID; the other refusals leave it
// alone. A `grayImageSize` of 0 means unknown, and the caller must then vouch for the whole image
// being present.
int BMPErrorDiffuse8bits(const uint8_t* grayImage, uint32_t grayImageSize, uint8_t* target,
                         uint32_t* targetSize) {
    if (grayImage == nullptr || target == nullptr || targetSize == nullptr)
        return LPSDK_BMP_INVALID;
    // Sizes 1 to 54 cannot hold more than the headers. The check also keeps the header reads below
    // inside a buffer of known size.
    if (grayImageSize >= 1 && grayImageSize <= bmp::kHeadersSize) return LPSDK_BMP_INVALID;
    if (grayImage[0] != 'B' || grayImage[1] != 'M') return LPSDK_BMP_INVALID;
    const uint8_t* info = grayImage + bmp::kFileHeaderSize;
    const auto w = static_cast<int32_t>(bmp::read32(info + 4));
    const auto h = static_cast<int32_t>(bmp::read32(info + 8));
    if (bmp::read16(info + 14) != 8 || bmp::read32(info + 16) != 0) return LPSDK_BMP_INVALID;
    if (w < 1 || h < 1) return LPSDK_BMP_INVALID;
    const uint64_t srcStride = bmp::rowBytes(w, 8);
    // When the size is known the palette and every row must lie inside it.
    if (grayImageSize != 0 &&
        uint64_t{bmp::kGray8PixelOffset} + srcStride * static_cast<uint64_t>(h) > grayImageSize)
        return LPSDK_BMP_INVALID;
    const uint64_t dstStride = bmp::rowBytes(w, 1);
    const uint64_t imageSize = dstStride * static_cast<uint64_t>(h);
    if (bmp::kMono1PixelOffset + imageSize > UINT32_MAX) return LPSDK_BMP_INVALID;
    // For 100 x 50 pixels a row takes 16 bytes, so the result needs 62 + 16 * 50 = 862 bytes.
    const auto needed = static_cast<uint32_t>(bmp::kMono1PixelOffset + imageSize);
    if (*targetSize < needed) {
        *targetSize = needed;
        return LPSDK_BMP_INVALID;
    }

    int level[256];
    const uint8_t* pal = grayImage + bmp::kHeadersSize;
    // Resolves the palette to brightness once, so the pixel loop needs just a lookup. The weights
    // add up to 1000, which keeps levels within 0 to 255 and maps a gray ramp to itself.
    for (int i = 0; i < 256; ++i) {
        const int blue = pal[4 * i];
        const int green = pal[4 * i + 1];
        const int red = pal[4 * i + 2];
        level[i] = (299 * red + 587 * green + 114 * blue) / 1000;
    }
    // Two rows of accumulated error in one block. They start at zero because no error reaches the
    // first image row.
    int* rows = static_cast<int*>(std::calloc(2 * static_cast<size_t>(w), sizeof(int)));
    if (rows == nullptr) return LPSDK_BMP_NO_MEMORY;
    int* cur = rows;
    int* next = rows + w;

    // The target is first written here, after the checks and the allocation, so a failed call
    // leaves its bytes untouched.
    bmp::writeHeaders(target, w, h, 1, bmp::kMono1PixelOffset, static_cast<uint32_t>(imageSize));
    std::memset(target + bmp::kHeadersSize, 0, 4);
    std::memset(target + bmp::kHeadersSize + 4, 255, 3);
    target[bmp::kHeadersSize + 7] = 0;
    const uint8_t* pixels = grayImage + bmp::kGray8PixelOffset;
    uint8_t* outRows = target + bmp::kMono1PixelOffset;
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = pixels + srcStride * static_cast<uint64_t>(y);
        // `cur` already holds the error passed down from the row above, so the levels are added
        // rather than assigned.
        for (int x = 0; x < w; ++x) cur[x] += level[src[x]];
        uint8_t* out = outRows + dstStride * static_cast<uint64_t>(y);
        // The target is caller memory with unknown content; this also clears the padding after the
        // last pixel.
        std::memset(out, 0, dstStride);
        const bool last = y + 1 == h;
        // The last row has no row below to receive error, hence the null. The parity argument
        // alternates from row to row.
        detail::diffuseRow(cur, last ? nullptr : next, static_cast<size_t>(w), (y & 1) == 0, out,
                           true, false);
        // The row below becomes current, then the used row is cleared to collect new error.
        // Clearing before the swap would wipe the error just passed down. `rows` keeps the
        // original address for free.
        std::swap(cur, next);
        std::memset(next, 0, sizeof(int) * static_cast<size_t>(w));
    }
    std::free(rows);
    *targetSize = needed;
    return LPSDK_BMP_OK;
}

// On success the caller owns `*result`, a block from calloc. A 1-bit source is copied without
// dithering.
int GetBitmapDither(const BitmapHandleRec* source, uint8_t** result, uint32_t* resultSize) {
    if (!bmp::usable(source) || result == nullptr || resultSize == nullptr)
        return LPSDK_BMP_INVALID;
    const int bits = bmp::bitCount(source);
    if (bits == 1) {
        BitmapHandleRec copy{};
        const int rc = BitmapCopy(source, &copy);
        if (rc != LPSDK_BMP_OK) return rc;
        *result = copy.fileData;
        *resultSize = bmp::fileSize(&copy);
        return LPSDK_BMP_OK;
    }
    if (bits != 8 && bits != 24) return LPSDK_BMP_INVALID;
    OwnedBitmap mono;
    // Serves as an output buffer of the right size: BitmapNew and BMPErrorDiffuse8bits both arrive
    // at 62 bytes plus the padded rows. The headers are then written a second time with the same
    // layout.
    int rc = BitmapNew(&mono.h, bmp::width(source), bmp::height(source), 1);
    if (rc != LPSDK_BMP_OK) return rc;
    OwnedBitmap grayCopy;
    const uint8_t* gray = source->fileData;
    // A caller's image comes without its length (0 = unknown); a copy of our
    // own has an exact one.
    uint32_t graySize = 0;
    if (bits == 24) {
        rc = GetBitmapGray(source, &grayCopy.h);
        if (rc != LPSDK_BMP_OK) return rc;
        gray = grayCopy.h.fileData;
        graySize = bmp::fileSize(&grayCopy.h);
    }
    uint32_t size = bmp::fileSize(&mono.h);
    rc = BMPErrorDiffuse8bits(gray, graySize, mono.h.fileData, &size);
    if (rc != LPSDK_BMP_OK) return rc;
    *result = mono.take().fileData;
    *resultSize = size;
    return LPSDK_BMP_OK;
}

// The block in `*result` passes to the caller, while `src` merely borrows `image` and must not be
// released. The threshold is range-checked here for the fixed method; dither and Otsu ignore it.
int imageBinarize(const uint8_t* image, uint8_t** result, uint32_t* resultSize,
                  ImageBinarizeMethord method, unsigned int threshold) {
    if (image == nullptr || result == nullptr || resultSize == nullptr) return LPSDK_BMP_INVALID;
    if (method == IMAGE_BINARIZE_THRESHOLD && threshold >= 256) return LPSDK_BMP_INVALID;
    BitmapHandleRec src{};
    // Only read through the handle.
    int rc = BitmapLoadFromMemory(&src, const_cast<uint8_t*>(image));
    if (rc != LPSDK_BMP_OK) return rc;
    if (method == IMAGE_BINARIZE_DITHER) return GetBitmapDither(&src, result, resultSize);
    const int t = method == IMAGE_BINARIZE_OTSU ? -1 : static_cast<int>(threshold);
    BitmapHandleRec bw{};
    rc = GetBitmapBW(&src, &bw, t);
    if (rc != LPSDK_BMP_OK) return rc;
    *result = bw.fileData;
    *resultSize = bmp::fileSize(&bw);
    return LPSDK_BMP_OK;
}

}  // namespace ORLN
