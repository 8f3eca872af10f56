// On a device the bitmap functions are the platform graphics library's; the
// library installs the Android decoder when a Java VM loads it.
#include "platform/android/DeviceBitmapFunctions.h"

#ifdef __ANDROID__
extern "C" {
// The platform's functions, declared with this library's layout-identical record.
int AndroidBitmap_getInfo(JNIEnv* env, jobject bitmap, ORLN::BitmapInfo* info);
int AndroidBitmap_lockPixels(JNIEnv* env, jobject bitmap, void** pixels);
int AndroidBitmap_unlockPixels(JNIEnv* env, jobject bitmap);
}
#endif

namespace ORLN {

void installDeviceBitmapDecoder() {
#ifdef __ANDROID__
    installAndroidBitmapDecoder(
        {AndroidBitmap_getInfo, AndroidBitmap_lockPixels, AndroidBitmap_unlockPixels});
#endif
}

}  // namespace ORLN
