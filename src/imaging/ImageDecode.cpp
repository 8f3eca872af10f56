#include "imaging/ImageDecode.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "imaging/Binarize.h"
#include "imaging/HostDecoders.h"
#include "imaging/ImageDecoder.h"
#include "log/Log.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

// ---- decoder plumbing ---------------------------------------------------------

void decodeFailure(const char* format, const char* reason) {
    LOGW(format, "decoder:", reason);
    throw ExceptionSDK(MEMORY_OPERATE_ERROR);
}

void checkImageSize(const char* format, int64_t width, int64_t height) {
    if (width < 1 || height < 1) decodeFailure(format, "image has no pixels");
    if (width > kMaxImageDimension || height > kMaxImageDimension) {
        LOGW(format, "decoder: image of", width, "x", height, "exceeds", kMaxImageDimension,
             "dots");
        throw ExceptionSDK(MEMORY_OPERATE_ERROR);
    }
    if (4 * static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kMaxDecodedBytes) {
        LOGW(format, "decoder: image of", width, "x", height, "exceeds", kMaxDecodedBytes >> 20,
             "MiB decoded");
        throw ExceptionSDK(MEMORY_OPERATE_ERROR);
    }
}

void premultiplyRow(uint8_t* rgba, size_t width) {
    for (size_t x = 0; x < width; ++x, rgba += 4) {
        const unsigned a = rgba[3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) {
            const unsigned prod = rgba[c] * a + 128;
            rgba[c] = static_cast<uint8_t>((prod + (prod >> 8)) >> 8);
        }
    }
}

namespace {

// Tries the decoders in order; the first that knows the format decides.
class DecoderChain : public ImageDecoder {
  public:
    explicit DecoderChain(std::vector<std::shared_ptr<const ImageDecoder>> decoders)
        : decoders_(std::move(decoders)) {}
    const char* name() const override { return "chain"; }
    bool decode(const uint8_t* data, size_t length, PixelSink& sink) const override {
        for (const auto& d : decoders_)
            if (d->decode(data, length, sink)) return true;
        return false;
    }

  private:
    std::vector<std::shared_ptr<const ImageDecoder>> decoders_;
};

std::vector<std::shared_ptr<const ImageDecoder>> hostDecoders() {
    return {std::make_shared<PngDecoder>(), std::make_shared<JpegDecoder>(),
            std::make_shared<GifDecoder>(), std::make_shared<BmpDecoder>()};
}

std::mutex g_decoderMutex;
std::shared_ptr<const ImageDecoder> g_decoder;

}  // namespace

std::shared_ptr<const ImageDecoder> activeImageDecoder() {
    std::lock_guard<std::mutex> lock(g_decoderMutex);
    if (!g_decoder) g_decoder = std::make_shared<DecoderChain>(hostDecoders());
    return g_decoder;
}

void installPlatformImageDecoder(std::shared_ptr<const ImageDecoder> decoder) {
    auto decoders = hostDecoders();
    if (decoder) decoders.insert(decoders.begin(), std::move(decoder));
    auto chain = std::make_shared<DecoderChain>(std::move(decoders));
    std::lock_guard<std::mutex> lock(g_decoderMutex);
    g_decoder = std::move(chain);
}

// ---- gray conversion --------------------------------------------------------------

namespace {

// The products of the gray formula, one table per channel. Tables keep the
// single-precision result exact on every target: the sum below has no
// multiplication a compiler could fuse into a multiply-add.
struct GrayTables {
    float red[256];
    float green[256];
    float blue[256];
};

const GrayTables& grayTables() {
    static const GrayTables tables = [] {
        GrayTables t{};
        for (int i = 0; i < 256; ++i) {
            const float v = static_cast<float>(i);
            t.red[i] = v * 0.3f;
            t.green[i] = v * 0.59f;
            t.blue[i] = v * 0.11f;
        }
        return t;
    }();
    return tables;
}

}  // namespace

void rgbaRowToGray(const uint8_t* rgba, size_t width, uint8_t* gray) {
    const GrayTables& t = grayTables();
    for (size_t x = 0; x < width; ++x, rgba += 4) {
        unsigned r = rgba[0];
        unsigned g = rgba[1];
        unsigned b = rgba[2];
        const unsigned a = rgba[3];
        if (a != 255) {
            // Premultiplied colour onto white paper; a transparent pixel is white.
            const unsigned paper = 255 - a;
            r = r + paper > 255 ? 255 : r + paper;
            g = g + paper > 255 ? 255 : g + paper;
            b = b + paper > 255 ? 255 : b + paper;
        }
        const float v = (t.red[r] + t.green[g]) + t.blue[b];
        gray[x] = static_cast<uint8_t>(static_cast<int>(v));
    }
}

// ---- sinks and entry points -----------------------------------------------------

namespace {

class SinkBase : public PixelSink {
  public:
    void begin(int width, int height) override {
        if (width_ != 0) decodeFailure("image", "decoder started twice");
        checkImageSize("image", width, height);
        width_ = width;
        height_ = height;
        // The line the platform decoder's bitmap information gives.
        LOGI("ImageAndFont::imageDecode AndroidBitmapInfo width=", width, ", height=", height,
             ", stride=", 4 * width, ", format=", 1);
        start();
    }
    void row(const uint8_t* rgba) override {
        if (width_ == 0 || rows_ >= height_) decodeFailure("image", "row outside the image");
        take(rgba);
        ++rows_;
    }
    // After the decoder returned.
    void finish() {
        if (width_ == 0 || rows_ != height_)
            decodeFailure("image", "decoder delivered too few rows");
        done();
    }
    int width() const { return width_; }
    int height() const { return height_; }

  protected:
    virtual void start() = 0;
    virtual void take(const uint8_t* rgba) = 0;
    virtual void done() {}
    int width_ = 0;
    int height_ = 0;
    int rows_ = 0;
};

class BinarizingSink : public SinkBase {
  public:
    BinarizingSink(int method, int threshold) : method_(method), threshold_(threshold) {}
    std::vector<uint8_t> packed;

  private:
    void start() override {
        packed.assign(packedRowBytes(width_) * static_cast<size_t>(height_) + 1, 0);
        binarizer_ = std::make_unique<StreamingBinarizer>(width_, height_, method_, threshold_,
                                                          packed.data());
    }
    void take(const uint8_t* rgba) override {
        rgbaRowToGray(rgba, static_cast<size_t>(width_), binarizer_->rowBuffer());
        binarizer_->commitRow();
    }
    void done() override { binarizer_->finish(); }

    int method_;
    int threshold_;
    std::unique_ptr<StreamingBinarizer> binarizer_;
};

class GraySink : public SinkBase {
  public:
    std::vector<uint8_t> pixels;

  private:
    void start() override { pixels.resize(static_cast<size_t>(width_) * height_); }
    void take(const uint8_t* rgba) override {
        rgbaRowToGray(rgba, static_cast<size_t>(width_),
                      pixels.data() + static_cast<size_t>(rows_) * width_);
    }
};

void runDecoder(const uint8_t* data, size_t length, SinkBase& sink, const void* printer) {
    try {
        if (data == nullptr || length == 0) decodeFailure("image", "no data");
        if (!activeImageDecoder()->decode(data, length, sink))
            decodeFailure("image", "not a known image format");
        sink.finish();
    } catch (const ExceptionSDK&) {
        LOGE(printer, " LabelEdit::printImage BitmapFactory::decodeByteArray error");
        throw ExceptionSDK(MEMORY_OPERATE_ERROR);
    } catch (const std::bad_alloc&) {
        LOGW("image decoder: out of memory");
        LOGE(printer, " LabelEdit::printImage BitmapFactory::decodeByteArray error");
        throw ExceptionSDK(MEMORY_OPERATE_ERROR);
    }
}

}  // namespace

void imageDecode(const uint8_t* data, size_t length, int method, int threshold,
                 std::vector<uint8_t>& result, int& width, int& height, const void* printer) {
    LOGI("ImageAndFont::imageDecode start, length:", length);
    BinarizingSink sink(method, threshold);
    runDecoder(data, length, sink, printer);
    result.swap(sink.packed);
    width = sink.width();
    height = sink.height();
    LOGI("ImageAndFont::imageDecode end, w:", width, ", h:", height);
}

GrayImage decodeGray(const uint8_t* data, size_t length, const void* printer) {
    GraySink sink;
    runDecoder(data, length, sink, printer);
    GrayImage out;
    out.width = sink.width();
    out.height = sink.height();
    out.pixels.swap(sink.pixels);
    return out;
}

std::string readFileData(const char* path) {
    FILE* f = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (f == nullptr) {
        LOGE("ImageAndFontVEXC: downloadImage-----open BMP failed.");
        throw ExceptionSDK(OPEN_FILE_ERROR);
    }
    struct stat st {};
    if (fstat(fileno(f), &st) != 0) {
        std::fclose(f);
        LOGE("ImageAndFontVEXC: downloadImage-----get BMP file size failed.");
        throw ExceptionSDK(FILE_OPERATE_ERROR);
    }
    if (st.st_size <= 0) {
        std::fclose(f);
        LOGE("ImageAndFontVEXZ: downloadBMP-----GetFileSize failed.");
        throw ExceptionSDK(FILE_OPERATE_ERROR);
    }
    std::string data;
    try {
        data.resize(static_cast<size_t>(st.st_size));
    } catch (...) {
        std::fclose(f);
        throw;
    }
    const size_t got = std::fread(&data[0], 1, data.size(), f);
    std::fclose(f);
    if (got < data.size()) {
        LOGE("ImageAndFontVEXZ: downloadBMP-----ReadFile failed.");
        throw ExceptionSDK(FILE_OPERATE_ERROR);
    }
    return data;
}

}  // namespace ORLN
