// The platform appenders and the trace-module configuration: the INI file the
// SDK writes, the trace-module appender over a recording module and over the
// real one, and what a missing library leaves.
#include "log/Appenders.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <spdlog/logger.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "IniProfile.h"
#include "TraceModule.h"
#include "log/Log.h"
#include "log/Logger.h"
#include "support/LogCapture.h"

namespace {

// Runs the logging back end against things that can be inspected afterwards: files in a temporary
// folder, a library that records its calls, captured log records and captured stderr. The INI and
// real trace module tests share the fixture that makes and removes the folder, and compare what
// they read back from disk. The appender tests feed in hand-made records or a small logger and
// compare the text that arrives at the other end. A file that cannot be opened reads as an empty
// string here, and the rotation checks count on that.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// getline drops the newline that ends a line, so a file ending in one gives no extra empty entry,
// while a blank line in the middle is kept and breaks a comparison.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);) out.push_back(line);
    return out;
}

// Gives every test a folder of its own. The aliases below let several suites use this one class
// under separate suite names.
class TempDir : public ::testing::Test {
  protected:
    std::string dir;
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/lpsdk-log-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf " + dir).c_str()); }
};

using CreateLogIni = TempDir;

TEST_F(CreateLogIni, WritesTheTwelveKeysInOrderOnceAndNeverTouchesAnExistingFile) {
    std::string path = ORLN::log::createLogINI(dir, LPSDK_INI_LIBRARY);
    const std::string folder = dir + "/logs/labelprintersdk";
    EXPECT_EQ(path, folder + "/LogConfigLabelPrinter.ini");
    // One section header and twelve keys. The whole list is compared, so a changed order, a
    // repeated key or an extra line fails as well; the size limit is 20 * 1024 * 1024 = 20971520
    // bytes.
    const std::vector<std::string> expected = {"[log_mode_labelprintersdk]",
                                               "encrypt=0",
                                               "PidAndTid=%N%P",
                                               "module_name=[LabelPrinterSDK]",
                                               "SysConfFormat=%N%O",
                                               "format=%D%T%E%F%L%N",
                                               "flush_size=0",
                                               "max_file_size=20971520",
                                               "mode=Log_Mode_Date",
                                               "level=Log_Level_Info",
                                               "max_backup_index=1",
                                               "time_span=5",
                                               "file_name=" + folder + "/LabelPrinterSDK.log"};
    EXPECT_EQ(lines(slurp(path)), expected);

    { std::ofstream(path, std::ios::trunc) << "user's own\n"; }
    // The second call still returns the path. The replaced content is nothing the SDK would write
    // itself, so a rewrite or an appended key would show.
    EXPECT_EQ(ORLN::log::createLogINI(dir, LPSDK_INI_LIBRARY), path);
    EXPECT_EQ(slurp(path), "user's own\n");
}

TEST_F(CreateLogIni, AMissingLibraryOrFunctionWritesNothingAndTellsOnlyAtDebug) {
    lpsdk_test::LogCapture log;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ORLN::log::createLogINI(dir, "libNoSuchIniProfile.so"), "");
    // This library does load but has no WriteConfigFileString, which takes the second failure path
    // and its own message.
    EXPECT_EQ(ORLN::log::createLogINI(dir, LPSDK_RECORDING_TRACE_MODULE), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(log.has(ORLN::log::SEV_DEBUG,
                        "LabelPrinterSDKInitialize createLogINI load dll failed "
                        "libNoSuchIniProfile.so "))
        << log.dump();
    EXPECT_TRUE(log.has(ORLN::log::SEV_DEBUG,
                        "LabelPrinterSDKInitialize createLogINI load dll failed "
                        "WriteConfigFileString == NULL "))
        << log.dump();
    // stat has to fail: not even the logs folder may be created before the writer function has
    // been found.
    struct stat st {};
    EXPECT_NE(stat((dir + "/logs").c_str(), &st), 0);
}

using IniProfile = TempDir;

TEST_F(IniProfile, ReplacesKeysInPlaceAndKeepsOtherSections) {
    const std::string path = dir + "/a/b/c.ini";
    ASSERT_EQ(WriteConfigFileString("one", "k", "1", path.c_str()), 0);
    ASSERT_EQ(WriteConfigFileString("two", "k", "2", path.c_str()), 0);
    ASSERT_EQ(WriteConfigFileString("one", "j", "3", path.c_str()), 0);
    ASSERT_EQ(WriteConfigFileString("one", "k", "4", path.c_str()), 0);
    // The last write changed k where it stood instead of adding a second one, and j went to the
    // end of section one, not to the end of the file, where it would have fallen into section two.
    EXPECT_EQ(slurp(path), "[one]\nk=4\nj=3\n[two]\nk=2\n");
    EXPECT_EQ(WriteConfigFileString(nullptr, "k", "1", path.c_str()), -1);
    // Folders cannot be created under /proc, even by root, so the write fails whoever runs the
    // test.
    EXPECT_EQ(WriteConfigFileString("s", "k", "1", "/proc/no/such/file"), -1);
}

// Builds a record as the logger hands it to its sinks.
spdlog::details::log_msg record(spdlog::level::level_enum level, const char* text) {
    // A log_msg only refers to its text and source strings, so callers must pass text that
    // outlives the record; the literals used here do. The constructor also fills in the thread id
    // that the expectations read back.
    return spdlog::details::log_msg(spdlog::source_loc{"", 12, "void f()"}, "LabelPrinterSDK",
                                    level, text);
}

TEST(TraceModuleAppender, CallsTheSeverityFunctionWithPercentSAndTheBareText) {
    // Opening the same library again yields the instance the appender uses, so this function sees
    // the appender's calls.
    auto recorded = reinterpret_cast<const char* (*)()>(
        dlsym(dlopen(LPSDK_RECORDING_TRACE_MODULE, RTLD_LAZY), "RecordedCalls"));
    ASSERT_NE(recorded, nullptr);
    // Reading the recorded calls also clears them; this drops whatever was left before the
    // appender exists.
    recorded();
    plog::ORLNTraceModuleAppender<plog::NoNewLineFormatter> appender("/cfg.ini",
                                                                     LPSDK_RECORDING_TRACE_MODULE);
    ASSERT_TRUE(appender.active());
    // Construction alone makes two calls: the initialisation with file and section, then one debug
    // line that reports success.
    EXPECT_EQ(std::string(recorded()),
              "INIT|/cfg.ini|log_mode_labelprintersdk\nLOG_DEBUG|LOG_MODULE_INIT SUCCESS|\n");
    struct Case {
        spdlog::level::level_enum level;
        const char* function;  // null: the module lacks it, nothing is called
    };
    // Critical goes to LOG_FATAL. Warn and off have no function to go to, so for them the
    // recording must stay empty.
    const Case cases[] = {
        {spdlog::level::trace, "LOG_TRACE"}, {spdlog::level::debug, "LOG_DEBUG"},
        {spdlog::level::info, "LOG_INFO"},   {spdlog::level::warn, nullptr},
        {spdlog::level::err, "LOG_ERROR"},   {spdlog::level::critical, "LOG_FATAL"},
        {spdlog::level::off, nullptr}};
    for (const Case& c : cases) {
        auto r = record(c.level, "100% done\n");
        appender.write(r);
        std::string expected;
        if (c.function)
            expected =
                std::string(c.function) + "|%s|[" + std::to_string(r.thread_id) + "] 100% done\n\n";
        // The text travels as the argument of a fixed "%s", so the percent sign in it is never
        // read as a conversion. On thread 42 an error gives "LOG_ERROR|%s|[42] 100% done" and two
        // newlines: one from the text, one that ends the recorded entry.
        EXPECT_EQ(std::string(recorded()), expected) << c.level;
    }
    auto verbose = record(spdlog::level::trace, "x");
    EXPECT_EQ(plog::NoNewLineFormatter::format(verbose),
              "[" + std::to_string(verbose.thread_id) + "] x");
}

TEST(TraceModuleAppender, AMissingLibraryIsReportedAtDebugAndEveryRecordDropped) {
    lpsdk_test::LogCapture log;
    testing::internal::CaptureStderr();
    plog::ORLNTraceModuleAppender<plog::NoNewLineFormatter> appender("", "libNoSuchTrace.so");
    // With no module behind it, write has to return quietly.
    appender.write(record(spdlog::level::err, "dropped"));
    EXPECT_FALSE(appender.active());
    // Here the real library loads, but its initialisation refuses the configuration path; the last
    // message below carries the code 2.
    plog::ORLNTraceModuleAppender<plog::NoNewLineFormatter> refused("/no/such.ini",
                                                                    LPSDK_TRACE_MODULE);
    EXPECT_FALSE(refused.active());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    for (const char* line : {"ORLNTraceModuleAppender load dll failed libNoSuchTrace.so ",
                             "ORLN_LOG_MODULE_INIT NULL ", "ORLN_LOG_MODULE_INIT call failed: 2 "})
        EXPECT_TRUE(log.has(ORLN::log::SEV_DEBUG, line)) << line << "\n" << log.dump();
}

using RealTraceModule = TempDir;

TEST_F(RealTraceModule, FiltersByLevelAndRotatesIntoBackups) {
    const std::string config = dir + "/t.ini";
    const std::string log = dir + "/logs/out.log";
    // Every pair must come out as two const char pointers, or the braced list has no single type
    // to deduce; hence c_str() on the log path.
    for (auto kv :
         {std::make_pair("level", "Log_Level_Warn"), std::make_pair("file_name", log.c_str()),
          std::make_pair("max_file_size", "300"), std::make_pair("max_backup_index", "2"),
          std::make_pair("module_name", "[M]")})
        WriteConfigFileString("s", kv.first, kv.second, config.c_str());
    void* module = nullptr;
    ASSERT_EQ(LOG_MODULE_INIT(config.c_str(), "s", &module), 0);
    // An unknown section is refused with 2. The same handle variable is passed in, and the calls
    // below rely on it still holding the first module.
    EXPECT_EQ(LOG_MODULE_INIT(config.c_str(), "other", &module), 2);
    // A line dropped by the level still counts as success.
    EXPECT_EQ(LOG_INFO(module, "%s", "filtered"), 0);
    for (int i = 0; i < 30; ++i) LOG_ERROR(module, "%s %02d", "line", i);
    // The files are read while the module is still open, so buffered lines must reach the disk
    // first.
    LOG_MSG_FLUSH(module);
    std::string current = slurp(log), first = slurp(log + ".1"), second = slurp(log + ".2");
    EXPECT_EQ(slurp(log + ".3"), "");
    for (const std::string* file : {&current, &first, &second}) {
        // Also catches a backup that was never made, since a missing file reads as empty.
        EXPECT_FALSE(file->empty());
        EXPECT_LE(file->size(), 300u);
    }
    EXPECT_EQ(current.find("filtered"), std::string::npos);
    EXPECT_NE(current.find(" ERROR [M] line 29\n"), std::string::npos) << current;
    EXPECT_EQ((current + first + second).find("line 00"), std::string::npos);  // rotated out
    EXPECT_EQ(LOG_MODULE_DESTORY(module), 0);
}

TEST(AndroidAppender, WritesThroughTheAndroidLogLibrary) {
    plog::AndroidAppender appender("LabelPrinterSDK");
    testing::internal::CaptureStderr();
    // The logger wants a shared pointer but the appender lives on the stack, so the deleter does
    // nothing. The appender is declared first and therefore outlives the logger.
    auto logger = std::make_shared<spdlog::logger>(
        "t", std::shared_ptr<plog::AndroidAppender>(&appender, [](auto*) {}));
    logger->set_level(spdlog::level::trace);
    logger->log(spdlog::source_loc{"", 7, "int ConnectPrinter()"}, spdlog::level::err, "boom");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("LabelPrinterSDK"), std::string::npos) << err;
    // Function and line number are put in front of the message as one bracketed prefix.
    EXPECT_NE(err.find("[int ConnectPrinter()@7] boom"), std::string::npos) << err;
}

}  // namespace
