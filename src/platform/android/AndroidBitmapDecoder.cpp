/*
 * Has Java's BitmapFactory decode an image and streams the pixels to a sink. decode looks up the
 * classes and members, copies the encoded bytes into a Java array, checks the layout the bitmap
 * reports, then locks it and hands over its rows. A missing class makes it return false so that
 * another decoder can serve, while later failures log and throw through fail. Locals releases the
 * references it was given whichever way decode ends.
 */
#include "platform/android/AndroidBitmapDecoder.h"

#include <string>

#include "log/Log.h"
#include "platform/JvmAccess.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

namespace {

// Local references of one decode, deleted when it ends.
class Locals {
  public:
    explicit Locals(JNIEnv* env) : env_(env) {}
    ~Locals() {
        for (int i = count_ - 1; i >= 0; --i)
            if (refs_[i]) env_->DeleteLocalRef(refs_[i]);
    }
    Locals(const Locals&) = delete;
    Locals& operator=(const Locals&) = delete;
    template <typename T>
    T keep(T ref) {
        // decode keeps seven references, which fits the eight slots. One beyond the eighth would
        // be returned but not recorded, so raise kMax when adding more.
        if (count_ < kMax) refs_[count_++] = ref;
        return ref;
    }

  private:
    static constexpr int kMax = 8;
    JNIEnv* env_;
    jobject refs_[kMax] = {};
    int count_ = 0;
};

// Logs and throws, so callers need no return after it. A code of 0 means there is no error number
// to log.
[[noreturn]] void fail(const char* text, int code = 0) {
    if (code)
        LOGE(text, code);
    else
        LOGE(text);
    throw ExceptionSDK(MEMORY_OPERATE_ERROR);
}

}  // namespace

bool AndroidBitmapDecoder::decode(const uint8_t* data, size_t length, PixelSink& sink) const {
    JNIEnv* env = GetEnv();
    if (env == nullptr) {
        LOGE(" LabelEdit::printImage GetEnv error");
        throw ExceptionSDK(INVALID_BUFFER);
    }
    Locals locals(env);
    // Each lookup runs only if the one before succeeded, because FindClass must not be called with
    // an exception pending. A null optionsClass thus means that one of the four is missing.
    jclass factory = locals.keep(env->FindClass("android/graphics/BitmapFactory"));
    jclass bitmapClass = factory ? locals.keep(env->FindClass("android/graphics/Bitmap")) : nullptr;
    jclass config =
        bitmapClass ? locals.keep(env->FindClass("android/graphics/Bitmap$Config")) : nullptr;
    jclass optionsClass =
        config ? locals.keep(env->FindClass("android/graphics/BitmapFactory$Options")) : nullptr;
    if (optionsClass == nullptr) {
        env->ExceptionClear();  // no platform decoder in this VM: the host decoders serve
        return false;
    }
    // Java array lengths are signed 32-bit, so the casts to jsize and jint below hold only up to
    // 2147483647.
    if (length > static_cast<size_t>(INT32_MAX))
        fail(" LabelEdit::printImage BitmapFactory::decodeByteArray error");
    jfieldID argbField =
        env->GetStaticFieldID(config, "ARGB_8888", "Landroid/graphics/Bitmap$Config;");
    jmethodID optionsInit = env->GetMethodID(optionsClass, "<init>", "()V");
    jfieldID preferred =
        env->GetFieldID(optionsClass, "inPreferredConfig", "Landroid/graphics/Bitmap$Config;");
    jmethodID decodeByteArray = env->GetStaticMethodID(
        factory, "decodeByteArray",
        "([BIILandroid/graphics/BitmapFactory$Options;)Landroid/graphics/Bitmap;");
    jmethodID recycle = env->GetMethodID(bitmapClass, "recycle", "()V");
    if (!argbField || !optionsInit || !preferred || !decodeByteArray || !recycle) {
        clearJavaException(env);
        fail(" LabelEdit::printImage BitmapFactory::decodeByteArray error");
    }
    jobject argb = locals.keep(env->GetStaticObjectField(config, argbField));
    jobject options = locals.keep(env->NewObject(optionsClass, optionsInit));
    // Kept out of Locals because it is deleted as soon as decoding is done, which spares holding
    // the encoded copy longer. The failure branch below must therefore delete it itself.
    jbyteArray bytes = env->NewByteArray(static_cast<jsize>(length));
    if (options == nullptr || bytes == nullptr) {
        clearJavaException(env);
        if (bytes) env->DeleteLocalRef(bytes);
        fail(" LabelEdit::printImage BitmapFactory::decodeByteArray error");
    }
    // This is only a preference to BitmapFactory, which is why the format is checked again further
    // down.
    env->SetObjectField(options, preferred, argb);
    env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(length),
                            reinterpret_cast<const jbyte*>(data));
    jobject bitmap = locals.keep(env->CallStaticObjectMethod(factory, decodeByteArray, bytes, 0,
                                                             static_cast<jint>(length), options));
    if (clearJavaException(env)) bitmap = nullptr;
    // The encoded bytes are no longer needed while the pixels are read.
    env->DeleteLocalRef(bytes);
    if (bitmap == nullptr) fail(" LabelEdit::printImage BitmapFactory::decodeByteArray error");

    BitmapInfo info{};
    int result = functions_.getInfo(env, bitmap, &info);
    if (result < 0) fail("LabelEdit::printImage AndroidBitmap_getInfo() failed ! error=", result);
    LOGI("ImageAndFont::imageDecode AndroidBitmapInfo width=", info.width, ", height=", info.height,
         ", stride=", info.stride, ", format=", info.format);
    if (info.format != kBitmapFormatRgba8888)
        fail(
            "LabelEdit::printImage AndroidBitmap_getInfo() format not "
            "ANDROID_BITMAP_FORMAT_RGBA_8888");
    // A row is 4 * width bytes; a stride below that would read beyond the pixels.
    if (info.stride < 4ull * info.width)
        fail("LabelEdit::printImage AndroidBitmap_getInfo() failed ! error=", -1);
    // Both size checks come before the lock, so a throw from them leaves no pixels locked.
    checkImageSize("BitmapFactory", info.width, info.height);
    // The platform decoder delivers the whole bitmap at once.
    checkHeldBytes("BitmapFactory", info.width, info.height,
                   uint64_t{4} * info.width * info.height);
    void* pixels = nullptr;
    result = functions_.lockPixels(env, bitmap, &pixels);
    // Null pixels count as a failure even with a result of 0; fail then logs the text without a
    // number.
    if (result < 0 || pixels == nullptr) fail("AndroidBitmap_lockPixels() failed ! error=", result);
    // The sink may throw from begin or row. The bitmap must be unlocked and recycled on that path
    // too before the exception travels on.
    try {
        sink.begin(static_cast<int>(info.width), static_cast<int>(info.height));
        const uint8_t* row = static_cast<const uint8_t*>(pixels);
        // Steps by stride because rows may be padded: with width 100 and stride 416, 400 bytes are
        // pixels and 16 are skipped.
        for (uint32_t y = 0; y < info.height; ++y, row += info.stride) sink.row(row);
    } catch (...) {
        functions_.unlockPixels(env, bitmap);
        env->CallVoidMethod(bitmap, recycle);
        clearJavaException(env);
        throw;
    }
    functions_.unlockPixels(env, bitmap);
    // Recycling gives up the pixel memory at once instead of waiting for the garbage collector,
    // and must follow the unlock.
    env->CallVoidMethod(bitmap, recycle);
    clearJavaException(env);
    return true;
}

// The decoder stores its own copy of the three pointers, so `functions` need not outlive the call.
void installAndroidBitmapDecoder(const BitmapFunctions& functions) {
    installPlatformImageDecoder(std::make_shared<AndroidBitmapDecoder>(functions));
}

}  // namespace ORLN
