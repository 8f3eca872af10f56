// The decoder interface behind imageDecode. A decoder turns an encoded image
// in memory into rows of 8-bit RGBA pixels with premultiplied alpha (bytes red,
// green, blue, alpha), the form the platform bitmap decoder delivers. The host
// decoders (PNG, JPEG, GIF, BMP) sit behind one chain; a platform decoder can
// be put in front of them with installPlatformImageDecoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace ORLN {

// Largest width or height accepted (the largest coordinate of the facades),
// and the most bytes of decoded pixels a decoder or a sink may hold at once
// (decoders stream rows; only those that must keep a whole image, and a sink
// that keeps a gray raster, are bounded by it).
constexpr int kMaxImageDimension = 32000;
constexpr uint64_t kMaxDecodedBytes = uint64_t{256} << 20;

// Receives the decoded image.
class PixelSink {
  public:
    virtual ~PixelSink() = default;
    // Once, before the first row, with a size that checkImageSize accepted.
    virtual void begin(int width, int height) = 0;
    // The rows from the top, in order: `width` premultiplied RGBA pixels each.
    virtual void row(const uint8_t* rgba) = 0;
    // Once begun: where a decoder may decode the next row before it passes
    // that pointer to row(), saving a copy; null: in the decoder's own buffer.
    virtual uint8_t* rowTarget() { return nullptr; }
};

class ImageDecoder {
  public:
    virtual ~ImageDecoder() = default;
    virtual const char* name() const = 0;
    // false: the bytes are not in this decoder's format and the sink was not
    // called. true: the whole image went to the sink. A file in the format that
    // cannot be decoded (truncated, corrupt, too large) throws ExceptionSDK 8
    // after a warning line that says why.
    virtual bool decode(const uint8_t* data, size_t length, PixelSink& sink) const = 0;
};

// Throws ExceptionSDK 8 (after a warning naming `format`) unless
// 1 <= width, height <= kMaxImageDimension. Decoders call it before they
// allocate anything sized by the image.
void checkImageSize(const char* format, int64_t width, int64_t height);
// Throws ExceptionSDK 8 (after a warning) when `bytes` of pixels held at once
// exceed kMaxDecodedBytes: for a decoder that keeps a whole image (an
// interlaced one, a platform bitmap) and a sink that keeps a whole raster.
void checkHeldBytes(const char* format, int64_t width, int64_t height, uint64_t bytes);

// Throws ExceptionSDK 8 after the warning "<format> decoder: <reason>".
[[noreturn]] void decodeFailure(const char* format, const char* reason);

// Straight alpha to premultiplied, rounding as c * a / 255 to nearest.
void premultiplyRow(uint8_t* rgba, size_t width);

// The decoder imageDecode uses: the platform decoder, if one is installed,
// then the host decoders.
std::shared_ptr<const ImageDecoder> activeImageDecoder();
// Puts `decoder` in front of the host decoders (null removes it again).
void installPlatformImageDecoder(std::shared_ptr<const ImageDecoder> decoder);

}  // namespace ORLN
