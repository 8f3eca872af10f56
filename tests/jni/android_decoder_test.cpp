// The Android decoding path inside a real Java VM: the stand-in BitmapFactory
// decodes, a test implementation of the three native bitmap functions locks
// the stand-in bitmap's pixel array, and the gray raster must equal what the
// host decoders make of the same file.
#include <gtest/gtest.h>
#include <jni.h>

#include "imaging/ImageDecode.h"
#include "imaging/ImageDecoder.h"
#include "imaging/TestImages.h"
#include "jni/JvmFixture.h"
#include "platform/android/AndroidBitmapDecoder.h"
#include "support/LogCapture.h"
#include "util/ExceptionSDK.h"

using lpsdk_test::LogCapture;

namespace {

// ---- the three bitmap functions over the stand-in Bitmap ----------------------
int g_infoResult = 0;
// As with g_infoResult, a negative value is returned at once, before the bitmap is touched, to
// play a failing platform call.
int g_lockResult = 0;
// The unlock function receives just the bitmap, so the array and its pixel pointer are kept here
// between lock and unlock. A thread can therefore hold one locked bitmap at a time.
thread_local jbyteArray t_locked = nullptr;
thread_local void* t_pixels = nullptr;

int testGetInfo(JNIEnv* env, jobject bitmap, ORLN::BitmapInfo* info) {
    if (g_infoResult < 0) return g_infoResult;
    jclass type = env->GetObjectClass(bitmap);
    info->width =
        static_cast<uint32_t>(env->GetIntField(bitmap, env->GetFieldID(type, "width", "I")));
    info->height =
        static_cast<uint32_t>(env->GetIntField(bitmap, env->GetFieldID(type, "height", "I")));
    info->format = env->GetIntField(bitmap, env->GetFieldID(type, "format", "I"));
    // Four bytes per pixel without row padding, whatever format is reported; the format is a plain
    // field that a test can change.
    info->stride = 4 * info->width;
    info->flags = 0;
    env->DeleteLocalRef(type);
    return 0;
}

int testLockPixels(JNIEnv* env, jobject bitmap, void** pixels) {
    // Returns before t_locked is set, so a failed lock leaves nothing to unlock.
    if (g_lockResult < 0) return g_lockResult;
    jclass type = env->GetObjectClass(bitmap);
    t_locked =
        static_cast<jbyteArray>(env->GetObjectField(bitmap, env->GetFieldID(type, "pixels", "[B")));
    // Dropped before the critical section begins, because no other JNI calls are allowed between
    // getting the array and releasing it.
    env->DeleteLocalRef(type);
    t_pixels = env->GetPrimitiveArrayCritical(t_locked, nullptr);
    *pixels = t_pixels;
    return t_pixels ? 0 : -1;
}

int testUnlockPixels(JNIEnv* env, jobject) {
    env->ReleasePrimitiveArrayCritical(t_locked, t_pixels, JNI_ABORT);
    env->DeleteLocalRef(t_locked);
    t_locked = nullptr;
    return 0;
}

int staticInt(const char* className, const char* field) {
    JNIEnv* env = lpsdk_test::testEnv();
    jclass type = env->FindClass(className);
    int value = env->GetStaticIntField(type, env->GetStaticFieldID(type, field, "I"));
    env->DeleteLocalRef(type);
    return value;
}

void setStaticInt(const char* className, const char* field, int value) {
    JNIEnv* env = lpsdk_test::testEnv();
    jclass type = env->FindClass(className);
    env->SetStaticIntField(type, env->GetStaticFieldID(type, field, "I"), value);
    env->DeleteLocalRef(type);
}

constexpr const char* kFactory = "android/graphics/BitmapFactory";
constexpr const char* kBitmap = "android/graphics/Bitmap";

// Installs the Android decoder for each test and removes it afterwards, so that other tests in the
// process decode with the host's decoders. The format and both results are reset as well, since
// the failure cases leave them changed.
class AndroidDecoding : public ::testing::Test {
  protected:
    testimg::Bytes png;
    void SetUp() override {
        lpsdk_test::testJvm();
        testimg::Picture pic;
        pic.width = 37;
        pic.height = 5;
        // No channel wraps around: the largest values are 36 * 7 = 252 and 4 * 50 = 200, and blue
        // falls from 255 to 219. All pixels are opaque, so alpha has no part in this comparison.
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x)
                pic.rgba.insert(pic.rgba.end(),
                                {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 50),
                                 static_cast<uint8_t>(255 - x), 255});
        png = testimg::png(pic, testimg::PngKind::Rgb);
        ORLN::installAndroidBitmapDecoder({testGetInfo, testLockPixels, testUnlockPixels});
        setStaticInt(kFactory, "format", 1);
        g_infoResult = g_lockResult = 0;
    }
    void TearDown() override { ORLN::installPlatformImageDecoder(nullptr); }

    // Gives 0 when decoding succeeds, so a case that fails to fail shows up as a wrong code. Other
    // exception types are not caught and fail the test.
    int codeOf(const testimg::Bytes& bytes) {
        try {
            ORLN::decodeGray(bytes.data(), bytes.size());
            return 0;
        } catch (const ORLN::ExceptionSDK& e) {
            return e.GetErrorCode();
        }
    }
};

TEST_F(AndroidDecoding, GivesTheGrayOfTheHostDecodersAndRecyclesTheBitmap) {
    int decodedBefore = staticInt(kFactory, "decoded");
    int recycledBefore = staticInt(kBitmap, "recycled");
    ORLN::GrayImage android = ORLN::decodeGray(png.data(), png.size());
    EXPECT_EQ(staticInt(kFactory, "decoded"), decodedBefore + 1);
    EXPECT_EQ(staticInt(kBitmap, "recycled"), recycledBefore + 1);
    // Without this, the second decode would take the Android path again and compare it with
    // itself.
    ORLN::installPlatformImageDecoder(nullptr);
    ORLN::GrayImage host = ORLN::decodeGray(png.data(), png.size());
    EXPECT_EQ(android.width, 37);
    EXPECT_EQ(android.height, 5);
    EXPECT_EQ(android.pixels, host.pixels);
}

TEST_F(AndroidDecoding, EachFailureIsCode8WithItsLine) {
    struct Case {
        const char* what;
        int format, infoResult, lockResult;
        testimg::Bytes bytes;
        const char* line;
    };
    // Each row breaks one step and leaves the others working, so the expected line can come from
    // that step alone. The first row has bytes that are no image, and the rest use the valid PNG.
    const Case cases[] = {
        {"not an image", 1, 0, 0, testimg::Bytes{'n', 'o', 'p', 'e'},
         " LabelEdit::printImage BitmapFactory::decodeByteArray error"},
        {"RGB_565", 4, 0, 0, png,
         "LabelEdit::printImage AndroidBitmap_getInfo() format not "
         "ANDROID_BITMAP_FORMAT_RGBA_8888"},
        {"no information", 1, -3, 0, png,
         "LabelEdit::printImage AndroidBitmap_getInfo() failed ! error= -3"},
        {"not locked", 1, 0, -2, png, "AndroidBitmap_lockPixels() failed ! error= -2"},
    };
    for (const Case& c : cases) {
        // Created anew for each case, so that a line logged by an earlier case is not taken for
        // this one's.
        LogCapture log;
        // All three settings are written in each round, so no case inherits a failure from the one
        // before.
        setStaticInt(kFactory, "format", c.format);
        g_infoResult = c.infoResult;
        g_lockResult = c.lockResult;
        EXPECT_EQ(codeOf(c.bytes), 8) << c.what;
        EXPECT_TRUE(log.contains(ORLN::log::SEV_ERROR, c.line)) << c.what << "\n" << log.dump();
    }
}

}  // namespace
