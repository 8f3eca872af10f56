// The Java log listener inside a real Java VM: records logged on native
// threads, which are attached for the call and detached afterwards; a
// listener that throws; an exception pending before a record; detaching while
// other threads log.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "LabelPrinterSDK.h"
#include "jni/JvmFixture.h"
#include "platform/JvmAccess.h"

// Drives the path from an SDK call to a Java log listener and checks what it leaves behind on the
// calling thread. The fixture attaches a recording listener, someCalls() produces log records on
// whichever thread runs it, and take() fetches what the listener stored since the last fetch. The
// listener's flag and its records are static on the Java side and outlive a case, so set-up and
// tear-down both reset them. The fixture's JNIEnv belongs to the main thread; the spawned threads
// go through someCalls() and never touch it.
extern "C" JNIEXPORT jint JNICALL Java_com_orln_sdk_LabelPrinter_SetLogListener(JNIEnv*, jclass,
                                                                                jobject);

using lpsdk_test::testEnv;
using lpsdk_test::testJvm;

namespace {

class LogListener : public ::testing::Test {
  protected:
    void SetUp() override {
        testJvm();
        env_ = testEnv();
        type_ = env_->FindClass("com/orln/sdk/standin/RecordingListener");
        ASSERT_NE(type_, nullptr);
        jobject listener = env_->NewObject(type_, env_->GetMethodID(type_, "<init>", "()V"));
        ASSERT_NE(listener, nullptr);
        ASSERT_FALSE(env_->ExceptionCheck());
        // The flag and the stored records are reset before the listener is attached, so a case
        // starts without leftovers from the one before it.
        setThrowing(false);
        take();
        ASSERT_EQ(Java_com_orln_sdk_LabelPrinter_SetLogListener(env_, nullptr, listener), LPSDK_OK);
        // The local reference can go at once: the cases still receive records afterwards, so the
        // SDK does not depend on this reference.
        env_->DeleteLocalRef(listener);
        ASSERT_EQ(lpsdk_SetLogLevel(LPSDK_LOG_INFO), LPSDK_OK);
    }
    void TearDown() override {
        // Detaching comes first, so that records logged later cannot refill the store that take()
        // empties below.
        EXPECT_EQ(Java_com_orln_sdk_LabelPrinter_SetLogListener(env_, nullptr, nullptr), LPSDK_OK);
        setThrowing(false);
        take();
        env_->DeleteLocalRef(type_);
    }

    void setThrowing(bool on) {
        env_->SetStaticBooleanField(type_, env_->GetStaticFieldID(type_, "throwing", "Z"),
                                    on ? JNI_TRUE : JNI_FALSE);
    }
    // The records since the last call.
    std::vector<std::string> take() {
        // A Java exception here is cleared and reported as a test failure with an empty result, so
        // it cannot spoil the JNI calls that follow. A null array also gives an empty result.
        auto array = static_cast<jobjectArray>(env_->CallStaticObjectMethod(
            type_, env_->GetStaticMethodID(type_, "take", "()[Ljava/lang/String;")));
        std::vector<std::string> records;
        if (env_->ExceptionCheck()) {
            env_->ExceptionClear();
            ADD_FAILURE() << "RecordingListener.take threw";
            return records;
        }
        for (jsize i = 0; array && i < env_->GetArrayLength(array); ++i) {
            auto text = static_cast<jstring>(env_->GetObjectArrayElement(array, i));
            records.push_back(ORLN::jstring2string(env_, text));
            // Released in each round, because a long list of records would otherwise pile up local
            // references until the native frame ends.
            env_->DeleteLocalRef(text);
        }
        if (array) env_->DeleteLocalRef(array);
        return records;
    }
    static bool any(const std::vector<std::string>& records, const std::string& a,
                    const std::string& b) {
        // Both parts must occur in the same record; a match spread over two records does not
        // count.
        for (const auto& r : records)
            if (r.find(a) != std::string::npos && r.find(b) != std::string::npos) return true;
        return false;
    }

    JNIEnv* env_ = nullptr;
    jclass type_ = nullptr;
};

// Connects a file trace on /dev/null, feeds one label and disconnects.
int someCalls() {
    void* h = nullptr;
    int code = ConnectPrinter(LPSDK_PORT_FILE, "/dev/null", LANGUAGE_VEXZ, &h);
    if (code != LPSDK_OK) return code;
    code = FeedLabel(h);
    // The disconnect runs even when the feed failed, so the handle is not left open. The bitwise
    // or keeps a nonzero code from either call: 13 | 0 is 13.
    return code | DisconnectPrinter(h);
}

TEST_F(LogListener, ANativeThreadIsAttachedForEachRecordAndDetachedAfterwards) {
    int code = -1;
    // Starts as JNI_OK, the opposite of what is expected, so the check passes only if the query
    // below really ran and found the thread detached.
    jint attachedAfter = JNI_OK;
    std::thread native([&] {
        code = someCalls();
        JNIEnv* env = nullptr;
        // The VM's own GetEnv only asks whether the thread is attached. ORLN::GetEnv would attach
        // it and so destroy the evidence.
        attachedAfter = testJvm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    });
    native.join();
    EXPECT_EQ(code, LPSDK_OK);
    EXPECT_EQ(attachedAfter, JNI_EDETACHED);
    std::vector<std::string> records = take();
    EXPECT_TRUE(any(records, "INFO LabelPrinterSDK log ", "FeedLabel start")) << records.size();
}

TEST_F(LogListener, AThrowingListenerLosesItsRecordsAndNothingElse) {
    setThrowing(true);
    int code = -1;
    std::thread native([&] { code = someCalls(); });
    native.join();
    EXPECT_EQ(code, LPSDK_OK);
    // The same calls on the main thread, which stays attached. Here an exception left by the
    // listener would remain pending, which the next check rules out.
    EXPECT_EQ(someCalls(), LPSDK_OK);
    EXPECT_FALSE(env_->ExceptionCheck());
    // Finding the record shows that the listener was really called while it was throwing.
    EXPECT_TRUE(any(take(), "INFO ", "FeedLabel start"));
}

TEST_F(LogListener, AnExceptionPendingBeforeARecordIsStillPendingAfterIt) {
    jclass error = env_->FindClass("java/lang/IllegalArgumentException");
    ASSERT_EQ(env_->ThrowNew(error, "pending before"), 0);
    // ExceptionOccurred returns a reference and leaves the exception pending, so someCalls() runs
    // with it in place.
    jthrowable before = env_->ExceptionOccurred();
    EXPECT_EQ(someCalls(), LPSDK_OK);  // logs, and the listener runs
    jthrowable after = env_->ExceptionOccurred();
    // Cleared before the comparison, because IsSameObject is not among the JNI functions allowed
    // while an exception is pending.
    env_->ExceptionClear();
    // Compares identity, not type: a new exception with the same class and message would fail.
    EXPECT_TRUE(env_->IsSameObject(before, after));
    EXPECT_TRUE(any(take(), "INFO ", "FeedLabel start"));
    env_->DeleteLocalRef(before);
    env_->DeleteLocalRef(after);
    env_->DeleteLocalRef(error);
}

TEST_F(LogListener, DetachingAndAttachingWhileFourThreadsLogIsSafe) {
    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    std::vector<std::thread> loggers;
    for (int t = 0; t < 4; ++t)
        loggers.emplace_back([&] {
            while (!stop)
                if (someCalls() != LPSDK_OK) ++failures;
        });
    jobject listener = env_->NewObject(type_, env_->GetMethodID(type_, "<init>", "()V"));
    // Each round detaches and then attaches, so records meet both states while the loop always
    // ends with the listener attached.
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(Java_com_orln_sdk_LabelPrinter_SetLogListener(env_, nullptr, nullptr), LPSDK_OK);
        EXPECT_EQ(Java_com_orln_sdk_LabelPrinter_SetLogListener(env_, nullptr, listener), LPSDK_OK);
    }
    stop = true;
    // The loggers capture stop and failures by reference, so they must be joined before these go
    // out of scope and before the count is read.
    for (auto& t : loggers) t.join();
    EXPECT_EQ(failures.load(), 0);
    // The listener left attached still receives records (the loggers may not
    // have run at all while it was swapped on a loaded machine).
    EXPECT_EQ(someCalls(), LPSDK_OK);
    env_->DeleteLocalRef(listener);
    EXPECT_FALSE(take().empty());
}

}  // namespace
