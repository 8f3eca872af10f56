// The log statements: item formatting, severity filtering, no evaluation when
// disabled, and the environment switches.
#include "log/Log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "log/Logger.h"
#include "support/LogCapture.h"

using lpsdk_test::LogCapture;
namespace lg = ORLN::log;

namespace {

// Checks the log macros from the statement down to the sinks. Most tests install a capturing
// logger for their own scope and read back its records, while a counter used as a log argument
// shows whether a disabled statement still evaluates its items. Tests that change the environment
// or install host and platform sinks run in a child process and report through its exit code.
// Severities are numbers that grow with detail, so a statement passes when its number is not above
// the maximum.
int evaluations = 0;
int counted() {
    return ++evaluations;
}

TEST(LogItems, EachItemIsFollowedByOneSpace) {
    LogCapture log;
    const char* none = nullptr;
    void* address = reinterpret_cast<void*>(0xabc0);
    std::string text = "text";
    enum Colour { RED = 7 };
    // The literal ends in a space of its own and the item adds another, hence the two spaces
    // before the address in the expected text.
    LOGE("findDeviceHandle not get dev ", address);
    // Covers the kinds of item that could go wrong: a null string prints as (null), an enum as its
    // number and true as 1.
    LOGI("a", 1, -2, 3u, none, text, RED, 'c', true);
    LOGW("");
    auto records = log.records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].message, "findDeviceHandle not get dev  0xabc0 ");
    EXPECT_EQ(records[0].severity, lg::SEV_ERROR);
    EXPECT_EQ(records[1].message, "a 1 -2 3 (null) text 7 c 1 ");
    EXPECT_EQ(records[2].message, " ");
}

TEST(LogItems, RecordsCarryTheFullSignatureAndTheLine) {
    LogCapture log;
    // The LOGD must stay on the very next line, or the expected number is off.
    int line = __LINE__ + 1;
    LOGD("here");
    auto records = log.records();
    ASSERT_EQ(records.size(), 1u);
    // The spelling {anonymous} is how GCC writes an unnamed namespace in a full signature. The
    // search stops after the suite name because gtest generates the rest of the class name.
    EXPECT_NE(records[0].function.find("virtual void {anonymous}::LogItems_"), std::string::npos)
        << records[0].function;
    EXPECT_EQ(records[0].line, line);
}

TEST(LogFiltering, NothingIsEvaluatedWithoutALoggerOrAboveTheMaximum) {
    // A logger left installed by something earlier would evaluate the first statement and spoil
    // the count.
    lg::uninstall();
    evaluations = 0;
    LOGE("x", counted());
    EXPECT_EQ(evaluations, 0);
    {
        // The maximum is 3 here, so info (4) and verbose (6) are skipped before their arguments
        // run, and only the warning and the fatal statement raise the counter to 2.
        LogCapture log(lg::SEV_WARNING);
        LOGI("filtered", counted());
        LOGV("filtered", counted());
        LOGW("kept", counted());
        LOGF("kept", counted());
        EXPECT_EQ(evaluations, 2);
        EXPECT_EQ(log.records().size(), 2u);
    }
    // The capture ended with its scope and took its logger with it, so the counter must stay at 2.
    LOGE("after", counted());
    EXPECT_EQ(evaluations, 2);
}

TEST(LogSeverityNames, EnvironmentWords) {
    struct Case {
        const char* name;
        int severity;
    };
    // Capitals are accepted, and an unknown word such as "loud" gives 0, the same number as fatal.
    const Case cases[] = {{"verbose", 6}, {"debug", 5}, {"INFO", 4}, {"warning", 3},
                          {"error", 2},   {"fatal", 0}, {"", 0},     {"loud", 0}};
    for (const Case& c : cases) EXPECT_EQ(lg::severityFromName(c.name), c.severity) << c.name;
}

// Runs in a child process so that the parent's logger stays as it is.
TEST(LogEnvironment, LevelAndFileConfigureAHostLogger) {
    std::string path = "/tmp/lpsdk_log_env_" + std::to_string(getpid()) + ".log";
    // Clears a leftover of an earlier process with the same id, whose lines could otherwise
    // satisfy the check below.
    std::remove(path.c_str());
    EXPECT_EXIT(
        {
            setenv("LABELPRINTER_LOG_LEVEL", "info", 1);
            setenv("LABELPRINTER_LOG_FILE", path.c_str(), 1);
            lg::uninstall();
            lg::installFromEnvironment();
            LOGI("visible", 42);
            LOGD("hidden");
            std::exit(lg::enabled(lg::SEV_INFO) && !lg::enabled(lg::SEV_DEBUG) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // EXPECT_EXIT has waited for the child to end, so the file is complete when the parent reads
    // it.
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_NE(s.str().find("visible 42 "), std::string::npos) << s.str();
    EXPECT_EQ(s.str().find("hidden"), std::string::npos);
    std::remove(path.c_str());
}

// The platform sinks of a Java VM: the Android log at warning unless the
// environment or lpsdk_SetLogLevel says otherwise, the trace module (which
// filters by its own configuration) at every severity, as long as logging is on.
TEST(LogPlatformSinks, QuietUnlessAskedAndTheTraceModuleGetsEverything) {
    EXPECT_EXIT(
        {
            auto android = std::make_shared<lpsdk_test::RecordingSink>();
            auto trace = std::make_shared<lpsdk_test::RecordingSink>();
            auto count = [](const std::shared_ptr<lpsdk_test::RecordingSink>& sink) {
                // Counts add up over the whole child run. The Android sink goes 1, 2, 2, 2 and the
                // trace sink 2, 3, 4, 4: the warning sent at maximum error reaches only the trace
                // sink, and SEV_NONE stops both.
                return static_cast<int>(sink->records().size());
            };
            auto check = [](bool ok, int code) {
                // Every step has its own exit code, 2 to 6, so the status gtest prints names the
                // step that failed. In the last step no trace sink is installed, which is why a
                // warning then counts as disabled altogether.
                if (!ok) std::exit(code);
            };
            lg::uninstall();
            lg::installPlatformSinks({android}, {trace});
            LOGI("info");
            LOGW("warning");
            check(count(android) == 1 && count(trace) == 2, 2);  // no call, no variable
            lg::setMaxSeverity(lg::SEV_DEBUG);
            LOGD("debug");
            check(count(android) == 2 && count(trace) == 3, 3);
            lg::setMaxSeverity(lg::SEV_ERROR);
            LOGW("warning");
            check(count(android) == 2 && count(trace) == 4, 4);
            lg::setMaxSeverity(lg::SEV_NONE);
            LOGE("off");
            check(count(android) == 2 && count(trace) == 4, 5);

            // The environment's level holds for the Android log too.
            setenv("LABELPRINTER_LOG_LEVEL", "error", 1);
            setenv("LABELPRINTER_LOG_FILE", "/dev/null", 1);
            lg::uninstall();
            lg::installFromEnvironment();
            auto android2 = std::make_shared<lpsdk_test::RecordingSink>();
            lg::installPlatformSinks({android2});
            LOGW("warning");
            LOGE("error");
            check(count(android2) == 1 && !lg::enabled(lg::SEV_WARNING), 6);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
