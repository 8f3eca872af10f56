// Decoders of the host: libspng, libjpeg-turbo, giflib and a BMP reader of
// our own for the uncompressed forms.
#pragma once

#include <cstdio>

#include "imaging/ImageDecoder.h"

namespace ORLN {

// The two formats that can also be decoded while they are read from a file
// (decodeFile: `file` at its start, already known to be in the format; the
// outcomes are those of decode).
class PngDecoder : public ImageDecoder {
  public:
    const char* name() const override { return "PNG"; }
    bool decode(const uint8_t* data, size_t length, PixelSink& sink) const override;
    bool decodeFile(FILE* file, PixelSink& sink) const;
};

class JpegDecoder : public ImageDecoder {
  public:
    const char* name() const override { return "JPEG"; }
    bool decode(const uint8_t* data, size_t length, PixelSink& sink) const override;
    bool decodeFile(FILE* file, PixelSink& sink) const;
};

// The first image of the file on its logical screen; pixels outside the image
// and of the transparent index are transparent.
class GifDecoder : public ImageDecoder {
  public:
    const char* name() const override { return "GIF"; }
    bool decode(const uint8_t* data, size_t length, PixelSink& sink) const override;
};

// Uncompressed BMP: 1, 4, 8, 24 and 32 bits per pixel (32 bits also with bit
// masks), bottom-up and top-down rows, core and extended headers.
class BmpDecoder : public ImageDecoder {
  public:
    const char* name() const override { return "BMP"; }
    bool decode(const uint8_t* data, size_t length, PixelSink& sink) const override;
};

}  // namespace ORLN
