/*
 * The imaging functions of libLabelPrinterSDK.so (C++ only). Included by
 * LabelPrinterSDK.h, the header callers include.
 */
#ifndef LABEL_PRINTER_SDK_IMAGING_H
#define LABEL_PRINTER_SDK_IMAGING_H

#include "LabelPrinterSDK/CInterface.h"

/* ---- Imaging --------------------------------------------------------------
 * Bitmap model, binarisation and printer image encodings. These functions have
 * C++ linkage in namespace ORLN, so they are reached from C++ only. Unlike the
 * handle functions they take no device handle and never throw.
 *
 * Gray raster: width * height bytes, top row first, 0 black .. 255 white.
 * Packed raster: height rows of (width + 7) / 8 bytes, leftmost pixel in the
 * most significant bit, a set bit is a black dot, unused bits of a row 0. */
#ifdef __cplusplus
struct GifFileType;
extern "C++" {
namespace ORLN {

/* The 40-byte BMP info header as it lies in a BMP file (little-endian, at
 * offset 14, so not aligned). */
struct __attribute__((packed)) BitmapInfoHeader {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};

struct BitmapPaletteEntry {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t reserved;
};

/* A BMP file image held in one memory block: 14-byte file header, info header,
 * palette (2 entries for 1 bit, 256 for 8 bits, none for 24 bits), pixel rows
 * of ((width * bits + 31) / 32) * 4 bytes in stored order. A handle filled by
 * BitmapNew, BitmapCopy or GetBitmapGray owns the block: release it with
 * free(fileData). One filled by BitmapLoadFromMemory points into caller memory. */
struct BitmapHandleRec {
    uint8_t* fileData;
    BitmapInfoHeader* infoHeader;
    BitmapPaletteEntry* palette; /* null for 24 bits */
    uint8_t* bits;
};

/* Results of the bitmap and BMP binarisation functions. */
#define LPSDK_BMP_OK 0
#define LPSDK_BMP_INVALID 3   /* invalid argument or unsupported format */
#define LPSDK_BMP_NO_MEMORY 5 /* allocation failed */

/* 1-bit BMP: palette entry 0 black, 1 white, so a set bit is white. 8-bit BMP:
 * gray palette, pixel value = gray level. Results 0, 3 or 5; on failure the
 * target is left untouched. Dimensions whose block would not fit the 32-bit
 * size fields are refused with 3. */
LPSDK_API int BitmapNew(BitmapHandleRec* handle, int width, int height, int bitsPerPixel);
/* Points the handle into an existing BMP image (layout as BitmapNew writes it:
 * palette at offset 54, pixels right after it); nothing is copied. */
LPSDK_API int BitmapLoadFromMemory(BitmapHandleRec* handle, uint8_t* image);
LPSDK_API int BitmapCopy(const BitmapHandleRec* source, BitmapHandleRec* target);
/* Pixel (x, y), y the stored row index: 8 bits the byte, 1 bit 255 or 0, 24 bits
 * (blue << 16) + (green << 8) + red. Outside the bitmap: 0 (get) or nothing (set). */
LPSDK_API uint32_t BMPGetDot(const BitmapHandleRec* bitmap, int x, int y);
LPSDK_API void BMPSetDot(BitmapHandleRec* bitmap, int x, int y, uint32_t value);
/* 8-bit gray copy; from 24 bits gray = (292 R + 573 G + 111 B) >> 10. */
LPSDK_API int GetBitmapGray(const BitmapHandleRec* source, BitmapHandleRec* target);

/* Memory source of gif_data_cb, designated by GifFileType's UserData. */
struct GifMemorySource {
    const uint8_t* data;
    uint32_t size;
    uint32_t position;
};
/* Input callback for a GIF decoder: copies min(count, size - position) bytes
 * and advances the position; returns the count copied. */
LPSDK_API int gif_data_cb(GifFileType* gif, unsigned char* target, int count);

/* Raster family: target (packed, (width + 7) / 8 * height bytes), source gray
 * raster, width, height. Whole target bytes are written. A null pointer or a
 * width or height below 1 does nothing (Otsu returns 0). */
LPSDK_API int Otsu(const uint8_t* gray, int width, int height);
/* Black where gray <= Otsu(gray); returns the threshold. */
LPSDK_API int otsuThreshold(uint8_t* target, const uint8_t* gray, int width, int height);
/* Black where gray <= threshold. */
LPSDK_API void customThreshold(uint8_t* target, const uint8_t* gray, int width, int height,
                               int threshold);
/* Ordered dither, 8 x 8 Bayer matrix. */
LPSDK_API void bayerDither(uint8_t* target, const uint8_t* gray, int width, int height);
/* Serpentine error diffusion, exact-remainder kernel. */
LPSDK_API void fastEDDither(uint8_t* target, const uint8_t* gray, int width, int height);
/* Serpentine error diffusion, truncated kernel. */
LPSDK_API void fastEDDither2(uint8_t* target, const uint8_t* gray, int width, int height);
/* Left-to-right Floyd-Steinberg with rounding. */
LPSDK_API void EDDither(uint8_t* target, const uint8_t* gray, int width, int height);

/* Method argument of imageBinarize. */
enum ImageBinarizeMethord : int {
    LPSDK_IMAGE_BINARIZE_DITHER = 1,    /* error diffusion */
    LPSDK_IMAGE_BINARIZE_OTSU = 2,      /* automatic threshold */
    LPSDK_IMAGE_BINARIZE_THRESHOLD = 3, /* fixed threshold 0..255; other values act like 3 */
#ifndef LPSDK_NO_LEGACY_NAMES
    IMAGE_BINARIZE_DITHER = LPSDK_IMAGE_BINARIZE_DITHER,
    IMAGE_BINARIZE_OTSU = LPSDK_IMAGE_BINARIZE_OTSU,
    IMAGE_BINARIZE_THRESHOLD = LPSDK_IMAGE_BINARIZE_THRESHOLD
#endif
};

/* BMP family: 1-bit results in which a set bit is white (palette entry 1).
 * Results 0, 3 (invalid argument or format) or 5 (out of memory); outputs are
 * left untouched on failure. */
/* image: a BMP file image of 1, 8 or 24 bits in the BitmapNew layout. On success
 * *result is a new 1-bit BMP image (release with free) of *resultSize bytes. */
LPSDK_API int imageBinarize(const uint8_t* image, uint8_t** result, uint32_t* resultSize,
                            ImageBinarizeMethord method, unsigned int threshold);
/* threshold -1: automatic; white where the gray value > threshold. */
LPSDK_API int GetBitmapBW(const BitmapHandleRec* source, BitmapHandleRec* target, int threshold);
/* Automatic threshold of an 8-bit bitmap; *threshold is written only when a
 * split exists. */
LPSDK_API int GetBitmapBWThresholdOtsu(const BitmapHandleRec* source, int* threshold);
LPSDK_API int GetBitmapDither(const BitmapHandleRec* source, uint8_t** result,
                              uint32_t* resultSize);
/* grayImage: 8-bit BMP image of grayImageSize bytes (0: size unknown). Writes
 * the 1-bit image into target; *targetSize: in, capacity; out, bytes needed
 * (also when the capacity is too small, which gives 3). */
LPSDK_API int BMPErrorDiffuse8bits(const uint8_t* grayImage, uint32_t grayImageSize,
                                   uint8_t* target, uint32_t* targetSize);

/* Compressed hexadecimal graphic text of a packed raster (rows of bytesPerRow
 * bytes; a partial last row is ignored). target must hold
 * rows * (2 * bytesPerRow + 2) bytes; no terminator is written. Results 0, or 3
 * for a null pointer, a zero length or row size, or a worst case beyond 32 bits. */
LPSDK_API int GRFDataCompress(const uint8_t* source, uint32_t length, uint32_t bytesPerRow,
                              char* target, uint32_t* targetLength);
/* Writes the repeat-count characters of count (none for 0), then digit, at
 * target[*position], advancing *position. Results 0, or 3 for a null pointer. */
LPSDK_API int GRFWriteData(char digit, uint32_t count, char* target, uint32_t* position);

} /* namespace ORLN */
} /* extern "C++" */
#endif /* __cplusplus */

#endif /* LABEL_PRINTER_SDK_IMAGING_H */
