// The Android decoding path: android.graphics.BitmapFactory decodes the bytes
// into an ARGB_8888 Bitmap, whose locked pixels (bytes red, green, blue,
// alpha, premultiplied) go to the pixel sink row by row without a copy. The
// three native bitmap functions come from the platform's graphics library on
// a device; elsewhere the caller supplies them.
#pragma once

#include <jni.h>

#include <cstdint>
#include <memory>

#include "imaging/ImageDecoder.h"

namespace ORLN {

// The record the bitmap information function fills.
struct BitmapInfo {
    uint32_t width;
    uint32_t height;
    uint32_t stride;  // bytes from one row to the next
    int32_t format;   // kBitmapFormatRgba8888 for ARGB_8888 bitmaps
    uint32_t flags;
};
constexpr int32_t kBitmapFormatRgba8888 = 1;

// The three native bitmap functions; each returns a negative value on failure.
struct BitmapFunctions {
    int (*getInfo)(JNIEnv* env, jobject bitmap, BitmapInfo* info);
    int (*lockPixels)(JNIEnv* env, jobject bitmap, void** pixels);
    int (*unlockPixels)(JNIEnv* env, jobject bitmap);
};

class AndroidBitmapDecoder : public ImageDecoder {
  public:
    explicit AndroidBitmapDecoder(const BitmapFunctions& functions) : functions_(functions) {}
    const char* name() const override { return "BitmapFactory"; }
    // False when the platform's decoder classes are missing (the next decoder
    // serves); otherwise the whole image or ExceptionSDK 9 (no Java
    // environment) or 8 (not decoded, no information, not RGBA_8888, not locked).
    bool decode(const uint8_t* data, size_t length, PixelSink& sink) const override;

  private:
    BitmapFunctions functions_;
};

// Puts the Android decoder in front of the host decoders. On a device the
// library does this itself with the platform's functions when a Java VM
// loads it.
void installAndroidBitmapDecoder(const BitmapFunctions& functions);

}  // namespace ORLN
