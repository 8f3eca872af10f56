// JVM access inside a real Java VM: JNI_OnLoad, the environment of native
// threads and the string conversions.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "api/LabelPrinterSDKInitialize.h"
#include "jni/JvmFixture.h"
#include "log/Logger.h"
#include "platform/JvmAccess.h"
#include "support/LogCapture.h"

// Runs the library's JVM glue against a live VM: the load and unload hooks, the environment given
// to a native thread, the string conversions and the application context. The two hooks are
// declared here by hand so that the unload case can call them directly. The cases lean on
// process-wide state, namely ORLN::g_jvm, the registered natives and the current logger. The
// unload case therefore registers the natives again before it ends.
extern "C" jint JNI_OnLoad(JavaVM* vm, void*);
extern "C" void JNI_OnUnload(JavaVM* vm, void*);

using lpsdk_test::LogCapture;
using lpsdk_test::testEnv;
using lpsdk_test::testJvm;

namespace {

TEST(JniOnLoad, StoresTheVmAndRegistersTheNatives) {
    jint version = 0;
    JavaVM* vm = testJvm(&version);
    EXPECT_EQ(version, JNI_VERSION_1_6);
    EXPECT_EQ(ORLN::g_jvm, vm);
    EXPECT_NE(ORLN::g_env, nullptr);
    // A registered native is callable through Java reflection-free lookup.
    JNIEnv* env = testEnv();
    jclass type = env->FindClass("com/orln/sdk/LabelPrinter");
    ASSERT_NE(type, nullptr);
    jmethodID feed = env->GetStaticMethodID(type, "FeedLabel", "(J)I");
    ASSERT_NE(feed, nullptr);
    // No connect call returned 0x1234, so the native has to refuse it with code 13. Getting that
    // code back shows that the call went through Java into the registered function.
    EXPECT_EQ(env->CallStaticIntMethod(type, feed, static_cast<jlong>(0x1234)), 13);
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(type);
}

TEST(GetEnv, ANativeThreadIsAttachedOnceWithOneWarning) {
    testJvm();
    LogCapture log;
    JNIEnv* first = nullptr;
    JNIEnv* second = nullptr;
    std::string name;
    // A JNIEnv belongs to one thread, so both pointers are used only inside the lambda; after the
    // join they are merely compared. The join also makes the plain writes to first, second and
    // name visible here.
    std::thread native([&] {
        first = ORLN::GetEnv();
        second = ORLN::GetEnv();
        // Call back into Java on the attached thread.
        jclass threadClass = second->FindClass("java/lang/Thread");
        jobject current = second->CallStaticObjectMethod(
            threadClass,
            second->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;"));
        // Further JNI calls are not allowed with an exception pending. Leaving early keeps name
        // empty, so the comparison after the join reports the failure.
        if (second->ExceptionCheck()) return;
        auto text = static_cast<jstring>(second->CallObjectMethod(
            current, second->GetMethodID(threadClass, "getName", "()Ljava/lang/String;")));
        if (second->ExceptionCheck()) return;
        name = ORLN::jstring2string(second, text);
        // Detaching also releases the local references made on this thread, so text and current
        // must not be used after it.
        ORLN::g_jvm->DetachCurrentThread();  // the test's own clean-up
    });
    native.join();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(name, "GetEnv");
    int warnings = 0;
    for (const auto& r : log.records())
        if (r.severity == ORLN::log::SEV_WARNING &&
            r.message == "GetEnv failed  try AttachCurrentThread ")
            ++warnings;
    EXPECT_EQ(warnings, 1) << log.dump();
}

TEST(Strings, Utf8BothWaysNullAndEmpty) {
    JNIEnv* env = testEnv();
    // The literal is split before the "e" because a hex escape takes every hex digit that follows:
    // "\x9fe" would be read as one escape.
    const std::string text =
        "Gr\xc3\xbc\xc3\x9f"
        "e \xe2\x82\xac \xf0\x9f\x93\xa6";
    jstring java = ORLN::charToJstring(env, text.c_str());
    // Eight characters take one unit each (G, r, ü, ß, e, space, €, space) and the parcel is a
    // surrogate pair: 8 + 2 = 10 units, against 16 bytes of UTF-8.
    EXPECT_EQ(env->GetStringLength(java), 10);  // the parcel takes two UTF-16 units
    EXPECT_EQ(ORLN::jstring2string(env, java), text);
    EXPECT_EQ(ORLN::jstring2string(env, nullptr), "");
    jstring empty = ORLN::charToJstring(env, "");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(env->GetStringLength(empty), 0);
    const jchar withZero[] = {'a', 0, 'b'};
    // The explicit length carries the zero into the Java string. The conversion back must keep it
    // as one zero byte, neither stopping there nor returning the two-byte form of JNI's modified
    // UTF-8.
    jstring zero = env->NewString(withZero, 3);
    EXPECT_EQ(ORLN::jstring2string(env, zero), std::string("a\0b", 3));
    for (jobject ref : {java, empty, zero}) env->DeleteLocalRef(ref);
}

TEST(GlobalContext, IsTheApplicationObject) {
    JNIEnv* env = testEnv();
    jobject context = ORLN::getGlobalContext(env);
    ASSERT_NE(context, nullptr);
    jclass application = env->FindClass("android/app/Application");
    EXPECT_TRUE(env->IsInstanceOf(context, application));
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(application);
    env->DeleteLocalRef(context);
}

}  // namespace

namespace {

TEST(JniOnUnload, UnregistersTheNativesAndASecondLoggerSetUpChangesNothing) {
    JavaVM* vm = testJvm();
    auto logger = ORLN::log::current();
    ASSERT_NE(logger, nullptr);
    ORLN::gSDK.initLogger();
    EXPECT_EQ(ORLN::log::current(), logger);
    {
        LogCapture log;
        JNI_OnUnload(vm, nullptr);
        EXPECT_TRUE(log.contains(ORLN::log::SEV_INFO, "LabelPrinterSDK JNI_OnUnload 0 "))
            << log.dump();
    }
    JNIEnv* env = testEnv();
    jclass type = env->FindClass("com/orln/sdk/LabelPrinter");
    jmethodID feed = env->GetStaticMethodID(type, "FeedLabel", "(J)I");
    // The return value means nothing here, since a native without a binding raises an error in
    // Java. That error must be cleared before JNI_OnLoad makes JNI calls of its own.
    env->CallStaticIntMethod(type, feed, static_cast<jlong>(0x1234));
    EXPECT_TRUE(env->ExceptionCheck()) << "an unregistered native is not bound by registration";
    env->ExceptionClear();
    EXPECT_EQ(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_6);  // registered again for later cases
    // The method ID looked up before the unload still holds, because unregistering natives does
    // not unload the class; only the binding behind it changed.
    EXPECT_EQ(env->CallStaticIntMethod(type, feed, static_cast<jlong>(0x1234)), 13);
    env->DeleteLocalRef(type);
}

}  // namespace
