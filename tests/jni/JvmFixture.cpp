/*
 * Starts one Java VM for the whole process on first use, hands it to the library's JNI_OnLoad and
 * keeps both the VM and that result for later calls. The script helpers go through testEnv, which
 * attaches the calling thread, and then look up the Script class anew by name. Setters write its
 * static fields, while scriptCalls copies its recorded calls into C++ strings. Java exceptions
 * raised by called methods are turned into C++ exceptions. Local references are deleted by hand,
 * because a natively attached thread has no return to Java that would free them.
 */
#include "jni/JvmFixture.h"

#include <jni.h>

#include <mutex>
#include <stdexcept>

#ifndef LPSDK_JVM_CHECKS
// Checked unless the build sets this to 0.
#define LPSDK_JVM_CHECKS 1
#endif

// Declared here because testJvm calls it directly; a VM calls it by itself just for libraries
// loaded from Java.
extern "C" jint JNI_OnLoad(JavaVM* vm, void*);

namespace lpsdk_test {

namespace {

JavaVM* g_vm = nullptr;
jint g_onLoad = 0;

// Checked after every Java call, as the checked JNI mode requires.
void checkJava(JNIEnv* env) {
    // The exception is printed and cleared before the throw, since most JNI calls are not allowed
    // while one is pending and later helpers would run into it.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        throw std::runtime_error("a Java call of the test fixture threw");
    }
}

// Returns a local reference that the caller has to delete.
jclass scriptClass(JNIEnv* env) {
    jclass type = env->FindClass("com/orln/sdk/standin/Script");
    if (type == nullptr) throw std::runtime_error("Script class not found");
    return type;
}

}  // namespace

JavaVM* testJvm(jint* onLoad) {
    static std::once_flag once;
    // A process can hold just one VM, so concurrent first calls wait here for the same one. If the
    // lambda throws, the flag stays unset and the next call tries again.
    std::call_once(once, [] {
        std::string classPath =
            std::string("-Djava.class.path=") + LPSDK_STANDIN_JAR + ":" + LPSDK_PRODUCT_JAR;
        JavaVMOption options[2];
        options[0].optionString = const_cast<char*>(classPath.c_str());
        // The tests check every JNI call; a benchmark measures them unchecked.
        options[1].optionString = const_cast<char*>(LPSDK_JVM_CHECKS ? "-Xcheck:jni" : "-Xss1m");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_6;
        args.nOptions = 2;
        args.options = options;
        // An option that the VM does not know makes the creation fail instead of being dropped
        // silently.
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            throw std::runtime_error("cannot create the Java VM");
        // Runs on the thread that created the VM, which is already attached.
        g_onLoad = JNI_OnLoad(g_vm, nullptr);
    });
    if (onLoad) *onLoad = g_onLoad;
    return g_vm;
}

// Attaching an attached thread just returns its environment, so repeated calls are cheap. The
// thread is not detached here.
JNIEnv* testEnv() {
    JNIEnv* env = nullptr;
    testJvm()->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
    return env;
}

void scriptReset() {
    JNIEnv* env = testEnv();
    jclass type = scriptClass(env);
    env->CallStaticVoidMethod(type, env->GetStaticMethodID(type, "reset", "()V"));
    checkJava(env);
    env->DeleteLocalRef(type);
}

// The "I" signature matches a primitive int field; a boxed Integer field has another type and
// needs scriptSetInteger.
void scriptSetInt(const char* field, int value) {
    JNIEnv* env = testEnv();
    jclass type = scriptClass(env);
    env->SetStaticIntField(type, env->GetStaticFieldID(type, field, "I"), value);
    env->DeleteLocalRef(type);
}

void scriptSetInteger(const char* field, int value) {
    JNIEnv* env = testEnv();
    jclass type = scriptClass(env);
    jclass integer = env->FindClass("java/lang/Integer");
    jobject boxed = env->CallStaticObjectMethod(
        integer, env->GetStaticMethodID(integer, "valueOf", "(I)Ljava/lang/Integer;"), value);
    checkJava(env);
    env->SetStaticObjectField(type, env->GetStaticFieldID(type, field, "Ljava/lang/Integer;"),
                              boxed);
    env->DeleteLocalRef(boxed);
    env->DeleteLocalRef(integer);
    env->DeleteLocalRef(type);
}

void scriptSetString(const char* field, const std::string& value) {
    JNIEnv* env = testEnv();
    jclass type = scriptClass(env);
    // Reads up to the first zero byte and expects modified UTF-8, so a value with a zero byte
    // inside is cut there.
    jstring text = env->NewStringUTF(value.c_str());
    env->SetStaticObjectField(type, env->GetStaticFieldID(type, field, "Ljava/lang/String;"), text);
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(type);
}

std::vector<std::string> scriptCalls() {
    JNIEnv* env = testEnv();
    jclass type = scriptClass(env);
    jobject list = env->CallStaticObjectMethod(
        type, env->GetStaticMethodID(type, "calls", "()Ljava/util/List;"));
    checkJava(env);
    jclass listClass = env->FindClass("java/util/List");
    jmethodID size = env->GetMethodID(listClass, "size", "()I");
    jmethodID get = env->GetMethodID(listClass, "get", "(I)Ljava/lang/Object;");
    std::vector<std::string> calls;
    jint n = env->CallIntMethod(list, size);
    checkJava(env);
    for (jint i = 0; i < n; ++i) {
        auto item = static_cast<jstring>(env->CallObjectMethod(list, get, i));
        checkJava(env);
        const char* chars = env->GetStringUTFChars(item, nullptr);
        // Copies the text, because the characters are given back on the next line. The item
        // reference is also dropped in each round, so a long list does not pile up references.
        calls.emplace_back(chars);
        env->ReleaseStringUTFChars(item, chars);
        env->DeleteLocalRef(item);
    }
    env->DeleteLocalRef(listClass);
    env->DeleteLocalRef(list);
    env->DeleteLocalRef(type);
    return calls;
}

// Filters a fresh copy of the list and keeps its order. A call shorter than the prefix does not
// match, and an empty prefix matches all calls.
std::vector<std::string> scriptCallsStartingWith(const std::string& prefix) {
    std::vector<std::string> matching;
    for (const std::string& call : scriptCalls())
        if (call.compare(0, prefix.size(), prefix) == 0) matching.push_back(call);
    return matching;
}

}  // namespace lpsdk_test
