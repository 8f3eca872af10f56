/*
 * Decodes the first image of a GIF held in memory and delivers it to a PixelSink as RGBA rows, top
 * to bottom. giflib pulls its bytes through gif_data_cb, which advances the position of a
 * GifMemorySource living on decode's stack. The decoder walks the records up to the first image
 * descriptor, remembering transparency on the way, then builds a palette and expands the indices
 * row by row. Data without a GIF signature returns false before the sink is touched; later faults
 * throw through decodeFailure.
 */
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "LabelPrinterSDK.h"
#include "imaging/HostDecoders.h"

namespace ORLN {

// Copies at most what is left and moves the position on: with size 100, position 96 and count 10
// it returns 4, and the next call returns 0.
int gif_data_cb(GifFileType* gif, unsigned char* target, int count) {
    if (gif == nullptr || target == nullptr || count <= 0 || gif->UserData == nullptr) return 0;
    auto* src = static_cast<GifMemorySource*>(gif->UserData);
    if (src->data == nullptr || src->position >= src->size) return 0;
    const uint32_t available = src->size - src->position;
    const uint32_t n = std::min(static_cast<uint32_t>(count), available);
    std::memcpy(target, src->data + src->position, n);
    src->position += n;
    return static_cast<int>(n);
}

namespace {

// Closes the handle on every exit from decode, including exceptions thrown by fail or by the sink.
struct GifCloser {
    GifFileType* gif = nullptr;
    ~GifCloser() {
        if (gif != nullptr) {
            int err = 0;
            DGifCloseFile(gif, &err);
        }
    }
};

// Prefers the error stored in the handle; the fallback serves when there is no handle or it holds
// no error.
[[noreturn]] void fail(const GifFileType* gif, int fallback) {
    const int code = gif != nullptr && gif->Error != 0 ? gif->Error : fallback;
    const char* text = GifErrorString(code);
    decodeFailure("GIF", text != nullptr ? text : "unknown error");
}

// Rows of an interlaced image in the order they are stored: every 8th row
// from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
std::vector<int> interlacedOrder(int height) {
    std::vector<int> order;
    order.reserve(static_cast<size_t>(height));
    static const int kStart[4] = {0, 4, 2, 1};
    static const int kStep[4] = {8, 8, 4, 2};
    // For height 10 the passes give 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9: each row once.
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < height; y += kStep[pass]) order.push_back(y);
    return order;
}

}  // namespace

bool GifDecoder::decode(const uint8_t* data, size_t length, PixelSink& sink) const {
    if (length < 6 || (std::memcmp(data, "GIF87a", 6) != 0 && std::memcmp(data, "GIF89a", 6) != 0))
        return false;
    // GifMemorySource counts in 32 bits, so a longer input would be cut by the cast below.
    if (length > UINT32_MAX) decodeFailure("GIF", "file too large");
    GifMemorySource source{data, static_cast<uint32_t>(length), 0};
    int err = 0;
    GifCloser closer;
    closer.gif = DGifOpen(&source, gif_data_cb, &err);
    GifFileType* gif = closer.gif;
    if (gif == nullptr) fail(nullptr, err);

    int transparent = -1;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) fail(gif, D_GIF_ERR_READ_FAILED);
        if (type == TERMINATE_RECORD_TYPE) decodeFailure("GIF", "no image in the file");
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) fail(gif, D_GIF_ERR_READ_FAILED);
            // ext[0] is the block's length byte, so at least 4 is needed before ext[4] may be
            // read.
            if (code == GRAPHICS_EXT_FUNC_CODE && ext != nullptr && ext[0] >= 4) {
                // Packed flags, delay (2 bytes), transparent index.
                transparent = (ext[1] & 0x01) ? ext[4] : -1;
            }
            // The remaining sub-blocks must be consumed, or the next record type would be read
            // from the middle of the extension.
            while (ext != nullptr) {
                if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) fail(gif, D_GIF_ERR_READ_FAILED);
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        break;
    }
    if (DGifGetImageDesc(gif) == GIF_ERROR) fail(gif, D_GIF_ERR_READ_FAILED);
    const GifImageDesc& desc = gif->Image;
    const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
    if (map == nullptr) decodeFailure("GIF", "no colour table");
    if (desc.Width < 1 || desc.Height < 1) decodeFailure("GIF", "image has no pixels");
    // The frame is placed on the logical screen, which grows to hold it.
    const int64_t canvasW = std::max<int64_t>(gif->SWidth, int64_t{desc.Left} + desc.Width);
    // A screen height of 100 with a frame of 20 rows at Top 90 gives a canvas of 110 rows.
    const int64_t canvasH = std::max<int64_t>(gif->SHeight, int64_t{desc.Top} + desc.Height);
    checkImageSize("GIF", canvasW, canvasH);
    const auto width = static_cast<size_t>(canvasW);
    const auto height = static_cast<size_t>(canvasH);
    const auto frameW = static_cast<size_t>(desc.Width);
    const auto frameH = static_cast<size_t>(desc.Height);
    const auto left = static_cast<size_t>(desc.Left);
    const auto top = static_cast<size_t>(desc.Top);

    // Colour table as RGBA; indices past its end are black.
    uint8_t palette[256][4] = {};
    for (int i = 0; i < 256; ++i) palette[i][3] = 255;
    for (int i = 0; i < map->ColorCount && i < 256; ++i) {
        palette[i][0] = map->Colors[i].Red;
        palette[i][1] = map->Colors[i].Green;
        palette[i][2] = map->Colors[i].Blue;
    }
    // Alpha and colour both become 0, as premultiplied pixels require. The index came from one
    // byte, so it stays inside the palette even when it lies past the colour table.
    if (transparent >= 0) std::memset(palette[transparent], 0, 4);

    // Interlaced rows arrive out of order, so that frame is held whole.
    if (desc.Interlace) checkHeldBytes("GIF", desc.Width, desc.Height, uint64_t{frameW} * frameH);
    // Holds the whole frame when interlaced, otherwise one row that is overwritten for each line.
    std::vector<GifPixelType> frame(desc.Interlace ? frameW * frameH : frameW);
    if (desc.Interlace) {
        const std::vector<int> order = interlacedOrder(desc.Height);
        for (int y : order)
            if (DGifGetLine(gif, frame.data() + static_cast<size_t>(y) * frameW, desc.Width) ==
                GIF_ERROR)
                fail(gif, D_GIF_ERR_READ_FAILED);
    }
    std::vector<uint8_t> row(4 * width, 0);
    // An interlaced frame has been read completely by now, so its read errors occur before the
    // sink starts; otherwise they can come after some rows were delivered.
    sink.begin(static_cast<int>(width), static_cast<int>(height));
    for (size_t y = 0; y < height; ++y) {
        // Clears what the previous row left, so canvas rows below the frame come out transparent.
        std::fill(row.begin(), row.end(), 0);
        if (y >= top && y < top + frameH) {
            const GifPixelType* idx;
            if (desc.Interlace) {
                idx = frame.data() + (y - top) * frameW;
            } else {
                if (DGifGetLine(gif, frame.data(), desc.Width) == GIF_ERROR)
                    fail(gif, D_GIF_ERR_READ_FAILED);
                idx = frame.data();
            }
            uint8_t* p = row.data() + 4 * left;
            for (size_t x = 0; x < frameW; ++x, p += 4) std::memcpy(p, palette[idx[x]], 4);
        }
        sink.row(row.data());
    }
    return true;
}

}  // namespace ORLN
