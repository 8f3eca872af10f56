/*
 * Reaches into Java through JNI: finds an environment for the calling thread, looks up the
 * application object and converts strings. The functions build on each other: applicationFilesDir
 * takes the object from getGlobalContext, asks it for a directory and passes the resulting text
 * through jstring2string. Local references are deleted by hand, since a thread attached from
 * native code has no Java caller whose return would free them. The lookups of the application and
 * its directory clear a pending exception before they return, because JNI permits very few calls
 * while one is pending.
 */
#include "platform/JvmAccess.h"

#include <cstring>

#include "log/Log.h"

namespace ORLN {

JavaVM* g_jvm = nullptr;
JNIEnv* g_env = nullptr;

JNIEnv* GetEnv() {
    if (g_jvm == nullptr) return nullptr;
    JNIEnv* env = nullptr;
    // Succeeds for a thread the VM already knows, so attaching is left for the other case.
    if (g_jvm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion) == JNI_OK) return env;
    LOGW("GetEnv failed  try AttachCurrentThread");
    JavaVMAttachArgs args;
    args.version = kJniVersion;
    args.name = const_cast<char*>("GetEnv");
    args.group = nullptr;
    if (g_jvm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    return env;
}

bool clearJavaException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

jobject getGlobalContext(JNIEnv* env) {
    if (env == nullptr) return nullptr;
    jclass activityThread = env->FindClass("android/app/ActivityThread");
    if (activityThread == nullptr) {
        // A failed FindClass leaves an exception pending, which would disturb the caller's next
        // JNI call.
        env->ExceptionClear();
        LOGE("getGlobalContext android/app/ActivityThread not found");
        return nullptr;
    }
    jobject application = nullptr;
    jmethodID current = env->GetStaticMethodID(activityThread, "currentActivityThread",
                                               "()Landroid/app/ActivityThread;");
    // Looked up only when the first lookup worked, as a failed one leaves an exception pending. A
    // null here therefore stands for either method missing.
    jmethodID getApplication =
        current ? env->GetMethodID(activityThread, "getApplication", "()Landroid/app/Application;")
                : nullptr;
    if (getApplication != nullptr) {
        jobject thread = env->CallStaticObjectMethod(activityThread, current);
        if (thread != nullptr && !env->ExceptionCheck()) {
            application = env->CallObjectMethod(thread, getApplication);
        }
        if (thread) env->DeleteLocalRef(thread);
    }
    // One check covers a failed method lookup and an exception from either call. Deleting local
    // references is allowed while an exception is pending, so it may come before this.
    if (clearJavaException(env)) application = nullptr;
    if (application == nullptr) LOGE("getGlobalContext no application object");
    env->DeleteLocalRef(activityThread);
    return application;
}

std::string applicationFilesDir(JNIEnv* env) {
    jobject context = getGlobalContext(env);
    if (context == nullptr) return std::string();
    std::string dir;
    jclass contextClass = env->FindClass("android/content/Context");
    jclass stringClass = env->FindClass("java/lang/String");
    if (contextClass != nullptr && stringClass != nullptr) {
        jmethodID getDir = env->GetMethodID(contextClass, "getExternalFilesDir",
                                            "(Ljava/lang/String;)Ljava/io/File;");
        // String.valueOf calls the File's toString, which gives its path.
        jmethodID valueOf = env->GetStaticMethodID(stringClass, "valueOf",
                                                   "(Ljava/lang/Object;)Ljava/lang/String;");
        if (getDir != nullptr && valueOf != nullptr) {
            jstring type = env->NewStringUTF("");
            jobject file = env->CallObjectMethod(context, getDir, type);
            // A null File is possible when external storage is unavailable; the result then stays
            // empty.
            if (file != nullptr && !env->ExceptionCheck()) {
                auto text =
                    static_cast<jstring>(env->CallStaticObjectMethod(stringClass, valueOf, file));
                if (text != nullptr && !env->ExceptionCheck()) dir = jstring2string(env, text);
                if (text) env->DeleteLocalRef(text);
            }
            if (file) env->DeleteLocalRef(file);
            env->DeleteLocalRef(type);
        }
    }
    if (clearJavaException(env)) dir.clear();
    if (contextClass) env->DeleteLocalRef(contextClass);
    if (stringClass) env->DeleteLocalRef(stringClass);
    env->DeleteLocalRef(context);
    return dir;
}

// Lets Java encode the text with getBytes, because GetStringUTFChars would give JNI's modified
// UTF-8, where a zero character becomes two bytes and characters beyond U+FFFF become surrogate
// pairs.
std::string jstring2string(JNIEnv* env, jstring s) {
    if (s == nullptr) return std::string();
    jclass stringClass = env->GetObjectClass(s);
    jmethodID getBytes = env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B");
    jstring charset = env->NewStringUTF("UTF-8");
    auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(s, getBytes, charset));
    std::string result;
    if (bytes != nullptr && !env->ExceptionCheck()) {
        jsize length = env->GetArrayLength(bytes);
        jbyte* elements = env->GetByteArrayElements(bytes, nullptr);
        if (elements != nullptr) {
            // The explicit length keeps zero bytes inside the text.
            result.assign(reinterpret_cast<const char*>(elements), static_cast<size_t>(length));
            // JNI_ABORT releases the elements without copying them back, as they were only read.
            env->ReleaseByteArrayElements(bytes, elements, JNI_ABORT);
        }
    }
    clearJavaException(env);
    if (bytes) env->DeleteLocalRef(bytes);
    env->DeleteLocalRef(charset);
    env->DeleteLocalRef(stringClass);
    return result;
}

// Passes the bytes to the String constructor with a charset, since NewStringUTF expects modified
// UTF-8 and would misread four-byte sequences. The result is a local reference that the caller
// owns.
jstring charToJstring(JNIEnv* env, const char* text) {
    if (text == nullptr) text = "";
    jsize length = static_cast<jsize>(std::strlen(text));
    jclass stringClass = env->FindClass("java/lang/String");
    jmethodID constructor = env->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V");
    jbyteArray bytes = env->NewByteArray(length);
    env->SetByteArrayRegion(bytes, 0, length, reinterpret_cast<const jbyte*>(text));
    jstring charset = env->NewStringUTF("utf-8");
    auto result = static_cast<jstring>(env->NewObject(stringClass, constructor, bytes, charset));
    env->DeleteLocalRef(charset);
    env->DeleteLocalRef(bytes);
    env->DeleteLocalRef(stringClass);
    return result;
}

}  // namespace ORLN
