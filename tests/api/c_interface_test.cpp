// The C-only additions: result texts, the per-thread last error, run-time log
// control with a callback, and the buffer form of the status text.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LabelPrinterSDK.h"
#include "log/Log.h"
#include "log/Logger.h"

namespace {

// These tests exercise the public C calls that turn codes, failures, log records and a printer
// status into text. The error tests run inside onFreshThread, so each begins with an empty last
// error and can show that a nested thread's failure leaves the outer text alone. The logging tests
// use the LogControl fixture, because the logger belongs to the whole process: it is saved,
// removed and later restored. Their callback, collect, fills a Collected record that the test body
// reads under the same mutex.
TEST(ResultText, EveryCodeHasItsFixedMessage) {
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {0, "Success"},
        {1, "Invalid handle"},
        {2, "Invalid parameter"},
        {3, "Communication error"},
        {10, "Insufficient buffer"},
        {13, "The device or printer is not initialize"},
        {17, "Return invalid data"},
        {18, "USB or Bluetooth port failed to close"},
        {19, "Text conversion failure"},
        {153, "Unexpected failure"},
        {-1, "Unknown result code"},
        {20, "Unknown result code"},
        {154, "Unknown result code"},
    };
    for (const Case& c : cases) EXPECT_STREQ(lpsdk_ResultText(c.code), c.text) << c.code;
}

// Each case runs on a thread of its own, whose last error starts empty.
template <typename Body>
void onFreshThread(Body body) {
    std::thread t(body);
    // Joining here means a nested thread has finished failing before the outer one compares its
    // own text again.
    t.join();
}

TEST(LastError, FailuresSetItSuccessesKeepItThreadsDoNotShareIt) {
    onFreshThread([] {
        // Before any failure the text is an empty string, not a null pointer.
        EXPECT_STREQ(lpsdk_LastError(), "");
        void* handle = nullptr;
        // A missing directory: the error line names the path and the reason.
        EXPECT_EQ(ConnectPrinter(LPSDK_PORT_FILE, "/nonexistent-dir/x.prn", LANGUAGE_VEXZ, &handle),
                  LPSDK_ERR_OPEN_FILE);
        // Copied into a string, so the later comparisons use the text of this moment, whatever the
        // returned pointer shows afterwards.
        const std::string failed = lpsdk_LastError();
        EXPECT_EQ(failed, "cannot create the trace file /nonexistent-dir/x.prn: no such directory");
        // The internal line stays available, with the system's own reason.
        const std::string detail = lpsdk_LastErrorDetail();
        EXPECT_NE(detail.find("/nonexistent-dir/x.prn"), std::string::npos) << detail;
        EXPECT_NE(detail.find("No such file or directory"), std::string::npos) << detail;

        // A success leaves it as it was.
        char version[16];
        EXPECT_EQ(GetSDKVersion(version), LPSDK_OK);
        EXPECT_EQ(lpsdk_LastError(), failed);

        // Another thread's failure is its own.
        onFreshThread([] {
            // This value never came from ConnectPrinter, so the call fails and sets the inner
            // thread's text. The two checks after the join then show that the outer thread's
            // sentence and detail are unchanged.
            EXPECT_EQ(CutPaper(reinterpret_cast<void*>(0x1234)), LPSDK_ERR_DEVICE_NOT_INITIALIZED);
            EXPECT_STRNE(lpsdk_LastError(), "");
        });
        EXPECT_EQ(lpsdk_LastError(), failed);
        EXPECT_EQ(lpsdk_LastErrorDetail(), detail);

        // A failure whose site gives no sentence names the function and the code.
        EXPECT_EQ(lpsdk_SetLogLevel(99), LPSDK_ERR_INVALID_PARAMETER);
        // The sentence is built from the function name, the fixed message of code 2 and the code
        // itself.
        EXPECT_STREQ(lpsdk_LastError(), "lpsdk_SetLogLevel failed: Invalid parameter (code 2)");
        EXPECT_NE(std::string(lpsdk_LastErrorDetail()).find("severity out of range 99"),
                  std::string::npos)
            << lpsdk_LastErrorDetail();
    });
}

TEST(LastError, RefusedConnectionNamesTheSystemReason) {
    onFreshThread([] {
        void* handle = nullptr;
        // Nothing listens on this loopback address.
        EXPECT_NE(ConnectPrinter(LPSDK_PORT_NET, "127.250.251.252", LANGUAGE_VEXZ, &handle),
                  LPSDK_OK);
        // The caller gave no port, yet the sentence names 9100, the one that was tried.
        EXPECT_STREQ(lpsdk_LastError(),
                     "cannot connect to 127.250.251.252:9100: connection refused (is the printer "
                     "on and listening?)");
        const std::string detail = lpsdk_LastErrorDetail();
        EXPECT_NE(detail.find("Connection refused"), std::string::npos) << detail;
        EXPECT_NE(detail.find("127.250.251.252"), std::string::npos) << detail;
    });
}

// The mutex is needed because the callback can run on several logging threads at once while the
// test thread reads the records.
struct Collected {
    std::mutex mutex;
    std::vector<std::pair<int, std::string>> records;
};

void collect(int severity, const char* text, void* user) {
    auto* c = static_cast<Collected*>(user);
    std::lock_guard<std::mutex> lock(c->mutex);
    // The text is copied into the record, so nothing depends on how long the logger keeps its
    // pointer.
    c->records.emplace_back(severity, text);
}

// Puts the logging state of the process back as it was.
class LogControl : public ::testing::Test {
  protected:
    void SetUp() override {
        // The logger and its severity must be read before uninstall, which starts the test with no
        // logger in place.
        previous_ = ORLN::log::current();
        previousSeverity_ = ORLN::log::g_maxSeverity.load();
        ORLN::log::uninstall();
    }
    void TearDown() override {
        // A null previous_ means no logger was installed before the test, so whatever the test
        // left behind is removed instead.
        if (previous_)
            ORLN::log::install(previous_, previousSeverity_);
        else
            ORLN::log::uninstall();
    }

  private:
    std::shared_ptr<spdlog::logger> previous_;
    int previousSeverity_ = 0;
};

// The fixture's TearDown runs after the local collector is gone, so the body itself must remove
// the callback before it ends.
TEST_F(LogControl, CallbackGetsRecordsUpToTheLevel) {
    Collected c;
    ASSERT_EQ(lpsdk_SetLogCallback(collect, &c), LPSDK_OK);
    ASSERT_EQ(lpsdk_SetLogLevel(LPSDK_LOG_WARNING), LPSDK_OK);
    LOGE("an error", 1);
    LOGW("a warning");
    LOGI("an info line");
    {
        // The lock lasts only for this block: collect takes the same mutex, so logging while
        // holding it could hang the test.
        std::lock_guard<std::mutex> lock(c.mutex);
        ASSERT_EQ(c.records.size(), 2u);
        // Each logged argument is followed by a space, hence "an error 1 " with a trailing one.
        EXPECT_EQ(c.records[0], std::make_pair(int(LPSDK_LOG_ERROR), std::string("an error 1 ")));
        EXPECT_EQ(c.records[1].first, LPSDK_LOG_WARNING);
    }
    ASSERT_EQ(lpsdk_SetLogLevel(LPSDK_LOG_OFF), LPSDK_OK);
    LOGE("while off");
    ASSERT_EQ(lpsdk_SetLogLevel(LPSDK_LOG_VERBOSE), LPSDK_OK);
    LOGV("verbose now");
    ASSERT_EQ(lpsdk_SetLogCallback(nullptr, nullptr), LPSDK_OK);
    LOGE("after removal");
    std::lock_guard<std::mutex> lock(c.mutex);
    // Two records from the warning level plus the verbose one; the lines logged while off and
    // after removal add nothing.
    ASSERT_EQ(c.records.size(), 3u);
    EXPECT_EQ(c.records[2].second, "verbose now ");
    EXPECT_EQ(lpsdk_SetLogLevel(-1), LPSDK_ERR_INVALID_PARAMETER);
    EXPECT_EQ(lpsdk_SetLogLevel(7), LPSDK_ERR_INVALID_PARAMETER);
}

TEST_F(LogControl, ChangingTheCallbackWhileOtherThreadsLog) {
    Collected a, b;
    std::atomic<bool> stop{false};
    std::vector<std::thread> loggers;
    for (int i = 0; i < 4; ++i)
        loggers.emplace_back([&] {
            while (!stop) LOGI("busy", 42);
        });
    for (int i = 0; i < 200; ++i) {
        // Odd rounds install a and even ones b, so the user pointer changes under load; every
        // third round, starting with 0, also switches logging off.
        ASSERT_EQ(lpsdk_SetLogCallback(collect, i % 2 ? &a : &b), LPSDK_OK);
        ASSERT_EQ(lpsdk_SetLogLevel(i % 3 ? LPSDK_LOG_INFO : LPSDK_LOG_OFF), LPSDK_OK);
    }
    // Removed while the four threads are still logging, so removal is tested under load too.
    ASSERT_EQ(lpsdk_SetLogCallback(nullptr, nullptr), LPSDK_OK);
    stop = true;
    for (auto& t : loggers) t.join();
    std::lock_guard<std::mutex> lock(a.mutex);
    // How many records arrive depends on timing, so only their text is checked: a torn or mixed
    // record would differ.
    for (const auto& r : a.records) EXPECT_EQ(r.second, "busy 42 ");
}

TEST(StatusText, BufferFormSizesRefusesAndCopies) {
    PrinterStatus status;
    std::memset(&status, 0, sizeof status);
    status.size = sizeof status;
    status.is_ready_to_print = true;
    const std::string expected = printerStatusToString(&status);
    // The needed size counts the terminator: a text of 40 characters needs 41.
    const int needed = static_cast<int>(expected.size()) + 1;

    int length = 0;
    EXPECT_EQ(lpsdk_PrinterStatusToString(&status, nullptr, &length),
              LPSDK_ERR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(length, needed);

    // Eight spare bytes beyond the needed size reveal a write past the stated capacity.
    std::vector<char> buffer(static_cast<size_t>(needed) + 8, 'x');
    length = needed - 1;  // no room for the terminator
    EXPECT_EQ(lpsdk_PrinterStatusToString(&status, buffer.data(), &length),
              LPSDK_ERR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(length, needed);
    // A refused copy leaves the buffer untouched, without even a partial text.
    EXPECT_EQ(buffer[0], 'x');

    length = needed;
    EXPECT_EQ(lpsdk_PrinterStatusToString(&status, buffer.data(), &length), LPSDK_OK);
    // On success the length becomes that of the text without its terminator, one less than the
    // capacity passed in.
    EXPECT_EQ(length, needed - 1);
    EXPECT_EQ(std::string(buffer.data()), expected);
    // The terminator sits at needed - 1, so this is the first byte the call must not touch.
    EXPECT_EQ(buffer[static_cast<size_t>(needed)], 'x');

    EXPECT_EQ(lpsdk_PrinterStatusToString(nullptr, buffer.data(), &length),
              LPSDK_ERR_INVALID_PARAMETER);
    EXPECT_EQ(lpsdk_PrinterStatusToString(&status, buffer.data(), nullptr),
              LPSDK_ERR_INVALID_PARAMETER);
}

}  // namespace
