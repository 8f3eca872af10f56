// JPEG through libjpeg-turbo. libjpeg reports fatal errors through a callback
// that must not return; it long-jumps back into the two small functions below,
// whose frames hold no object with a destructor.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "imaging/HostDecoders.h"

namespace ORLN {

namespace {

// Progressive files can hold scans that take long to decode; real files have
// a few dozen at most.
constexpr int kMaxScans = 1000;
// libjpeg's own working memory (coefficient buffers of progressive files).
constexpr long kMaxDecoderMemory = 512L << 20;

struct ErrorState {
    jpeg_error_mgr mgr;  // first member: libjpeg sees only this part
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool dataLost;
};

ErrorState* state(j_common_ptr cinfo) {
    return reinterpret_cast<ErrorState*>(cinfo->err);
}

void onError(j_common_ptr cinfo) {
    ErrorState* s = state(cinfo);
    (*cinfo->err->format_message)(cinfo, s->message);
    std::longjmp(s->jump, 1);
}

// Warnings that mean pixels are missing (a truncated or damaged file) fail
// the decode; harmless ones (extra bytes between markers) are ignored.
void onMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;
    switch (cinfo->err->msg_code) {
        case JWRN_JPEG_EOF:
        case JWRN_HIT_MARKER:
        case JWRN_MUST_RESYNC:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_NOT_SEQUENTIAL:
        case JWRN_BOGUS_PROGRESSION: {
            ErrorState* s = state(cinfo);
            if (!s->dataLost) (*cinfo->err->format_message)(cinfo, s->message);
            s->dataLost = true;
            break;
        }
        default:
            break;
    }
}

void onProgress(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans) {
        ErrorState* s = state(cinfo);
        std::snprintf(s->message, sizeof s->message, "more than %d scans", kMaxScans);
        std::longjmp(s->jump, 1);
    }
}

// Reads the header; false after an error (message in the state).
bool readHeader(jpeg_decompress_struct* cinfo, ErrorState* err, FILE* file, const uint8_t* data,
                size_t length) {
    if (setjmp(err->jump)) return false;
    if (file != nullptr)
        jpeg_stdio_src(cinfo, file);
    else
        jpeg_mem_src(cinfo, data, static_cast<unsigned long>(length));
    jpeg_read_header(cinfo, TRUE);
    if (cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK)
        cinfo->out_color_space = JCS_CMYK;
    else
        cinfo->out_color_space = JCS_EXT_RGBA;
    return true;
}

// Decodes every row at the place `target` gives and hands it to `deliver`;
// false after an error. Exceptions of both pass through.
template <typename Target, typename Deliver>
bool readRows(jpeg_decompress_struct* cinfo, ErrorState* err, Target& target, Deliver& deliver) {
    if (setjmp(err->jump)) return false;
    jpeg_start_decompress(cinfo);
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW rows[1] = {target()};
        if (jpeg_read_scanlines(cinfo, rows, 1) != 1) {
            std::snprintf(err->message, sizeof err->message, "no scanline returned");
            return false;
        }
        if (err->dataLost) return false;
        deliver();
    }
    jpeg_finish_decompress(cinfo);
    return !err->dataLost;
}

struct Decompressor {
    jpeg_decompress_struct cinfo{};
    ErrorState err{};
    jpeg_progress_mgr progress{};
    Decompressor() {
        cinfo.err = jpeg_std_error(&err.mgr);
        err.mgr.error_exit = onError;
        err.mgr.emit_message = onMessage;
        jpeg_create_decompress(&cinfo);
        cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
        progress.progress_monitor = onProgress;
        cinfo.progress = &progress;
    }
    ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
};

// Decodes from `file` when it is not null, else from the bytes.
bool decodeFrom(FILE* file, const uint8_t* data, size_t length, PixelSink& sink);

}  // namespace

bool JpegDecoder::decode(const uint8_t* data, size_t length, PixelSink& sink) const {
    if (length < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) return false;
    return decodeFrom(nullptr, data, length, sink);
}

bool JpegDecoder::decodeFile(FILE* file, PixelSink& sink) const {
    return decodeFrom(file, nullptr, 0, sink);
}

namespace {

bool decodeFrom(FILE* file, const uint8_t* data, size_t length, PixelSink& sink) {
    Decompressor d;
    if (!readHeader(&d.cinfo, &d.err, file, data, length)) decodeFailure("JPEG", d.err.message);
    checkImageSize("JPEG", d.cinfo.image_width, d.cinfo.image_height);
    const size_t width = d.cinfo.image_width;
    std::vector<uint8_t> row(4 * width);
    const bool cmyk = d.cinfo.out_color_space == JCS_CMYK;
    // Adobe's writers store CMYK inverted (0 = full ink).
    const bool inverted = d.cinfo.saw_Adobe_marker != 0;
    bool begun = false;
    uint8_t* at = row.data();
    auto target = [&] {
        uint8_t* t = begun ? sink.rowTarget() : nullptr;
        at = t != nullptr ? t : row.data();
        return at;
    };
    auto deliver = [&] {
        if (!begun) {
            sink.begin(static_cast<int>(d.cinfo.output_width),
                       static_cast<int>(d.cinfo.output_height));
            begun = true;
        }
        if (cmyk) {
            uint8_t* p = at;
            for (size_t x = 0; x < width; ++x, p += 4) {
                const unsigned k = inverted ? p[3] : 255u - p[3];
                for (int c = 0; c < 3; ++c) {
                    const unsigned ink = inverted ? p[c] : 255u - p[c];
                    const unsigned prod = ink * k + 128;
                    p[c] = static_cast<uint8_t>((prod + (prod >> 8)) >> 8);
                }
                p[3] = 255;
            }
        }
        sink.row(at);
    };
    if (!readRows(&d.cinfo, &d.err, target, deliver)) decodeFailure("JPEG", d.err.message);
    return true;
}

}  // namespace

}  // namespace ORLN
