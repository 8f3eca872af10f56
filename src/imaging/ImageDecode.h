// Image files to gray rasters and packed 1-bit rows: the decoding half of the
// image facade, as plain functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ORLN {

// Gray raster: width * height bytes, top row first, 0 black .. 255 white.
struct GrayImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// Receives the packed rows of a decoded image as they are binarised: begin
// once with the size, then height rows of (width + 7) / 8 bytes, top row
// first. A row's bytes are valid during the call alone. Either may throw;
// the decoding stops then and the exception passes on.
class PackedRowSink {
  public:
    virtual ~PackedRowSink() = default;
    virtual void begin(int width, int height) = 0;
    virtual void row(const uint8_t* bits) = 0;
};

// Decodes `length` bytes of an encoded image (PNG, JPEG, GIF, BMP, or what an
// installed platform decoder reads), converts it to gray and binarises it with
// imageBinary's `method` and `threshold`. On success `result` holds the packed
// rows followed by one 0 byte, `width` and `height` the size. Failures throw
// ExceptionSDK 8 after the error line "<printer>  LabelEdit::printImage
// BitmapFactory::decodeByteArray error" (`printer` is the address logged);
// nothing is stored then.
void imageDecode(const uint8_t* data, size_t length, int method, int threshold,
                 std::vector<uint8_t>& result, int& width, int& height,
                 const void* printer = nullptr);

// imageDecode with each packed row handed to `rows` as it is binarised, so
// that the raster is never held whole (but with a platform decoder and the
// Otsu method); failures as imageDecode, after `rows` may have seen rows.
void imageDecodeRows(const uint8_t* data, size_t length, int method, int threshold,
                     PackedRowSink& rows, const void* printer = nullptr);

// Decodes the image file at `path` as imageDecode decodes its bytes. PNG and
// JPEG files are read in pieces while they decode, so memory does not follow
// the file's size and kMaxInputFileBytes does not apply to them; other
// formats, and every file while a platform decoder is installed, are read
// whole first. The file's rules and codes are those of readFileData.
void imageDecodeFile(const char* path, int method, int threshold, std::vector<uint8_t>& result,
                     int& width, int& height, const void* printer = nullptr);

// imageDecodeFile with the rows handed to `rows` as imageDecodeRows does.
void imageDecodeFileRows(const char* path, int method, int threshold, PackedRowSink& rows,
                         const void* printer = nullptr);

// Decodes to the gray raster alone; failures as imageDecode.
GrayImage decodeGray(const uint8_t* data, size_t length, const void* printer = nullptr);

// Largest file readFileData reads: every decoder refuses a decoded image above
// 256 MiB, and no file the library sends needs to be larger.
constexpr uint64_t kMaxInputFileBytes = 256ull << 20;

// Whether `path` names a regular file that can be opened for reading. Never
// waits (a FIFO is opened without blocking and refused).
bool isReadableRegularFile(const char* path);

// The whole file. Throws ExceptionSDK 5 when it cannot be opened or is not a
// regular file (a FIFO or a device would block or never end), 8 when it is
// larger than kMaxInputFileBytes (refused before anything is read), 7 when its
// size cannot be read, it is empty or it cannot be read whole.
std::string readFileData(const char* path);

// Gray of `width` premultiplied RGBA pixels: each colour byte is first put onto
// white paper (c + 255 - alpha), then gray = trunc((r * 0.3 + g * 0.59) + b * 0.11)
// in single precision. Opaque pixels convert by their colour bytes alone.
void rgbaRowToGray(const uint8_t* rgba, size_t width, uint8_t* gray);

}  // namespace ORLN
