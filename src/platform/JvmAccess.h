// The bridge to the Java VM that loaded the library: the two process-wide VM
// pointers, the environment of the calling thread, the Android application
// object and the string conversions. In a process without a Java VM both
// pointers stay null and GetEnv() returns null without calling anything.
#pragma once

#include <jni.h>

#include <string>

namespace ORLN {

constexpr jint kJniVersion = JNI_VERSION_1_6;

// Set once by JNI_OnLoad and never cleared.
extern JavaVM* g_jvm;
// The environment of the thread that loaded the library; used on that thread only.
extern JNIEnv* g_env;

// The calling thread's environment; attaches the thread (name "GetEnv") after
// the warning "GetEnv failed  try AttachCurrentThread" when it is not attached.
// Null without a VM or when attaching fails. Attached threads stay attached.
JNIEnv* GetEnv();

// ActivityThread.currentActivityThread().getApplication() as a local reference
// of `env`; null (with no Java exception left pending) when a class, a method
// or the application is missing.
jobject getGlobalContext(JNIEnv* env);

// The UTF-8 bytes of `s` (embedded zero bytes kept); "" for null.
std::string jstring2string(JNIEnv* env, jstring s);

// A new Java string from the zero-terminated UTF-8 `text` (null: "").
jstring charToJstring(JNIEnv* env, const char* text);

// The application's external files directory,
// getGlobalContext(env).getExternalFilesDir("") as text; "" without a VM or
// an application.
std::string applicationFilesDir(JNIEnv* env);

// Clears a pending Java exception after describing it; true when there was one.
bool clearJavaException(JNIEnv* env);

}  // namespace ORLN
