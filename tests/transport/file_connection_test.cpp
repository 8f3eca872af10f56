// The file trace transport and the connection factory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "support/LogCapture.h"
#include "transport/ConnectionFile.h"
#include "transport/FactoryConnection.h"
#include "util/ExceptionSDK.h"

using namespace ORLN;

namespace {

// The process id keeps test programs running side by side apart; within one process the same name
// gives the same path.
std::string tempPath(const std::string& name) {
    return "/tmp/lpsdk_file_" + std::to_string(getpid()) + "_" + name;
}

// Reads in binary, so zero bytes and line ends come back unchanged. A file that cannot be opened
// also gives an empty string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Builds a file port record. It is cleared first so that unset bytes are zero, and snprintf cuts
// an overlong path but still terminates it.
PortInfo fileRecord(const std::string& output, const std::string& input = "") {
    PortInfo record;
    std::memset(&record, 0, sizeof record);
    record.type = LPSDK_PORT_FILE;
    record.file.size = sizeof(PortInfoFile);
    std::snprintf(record.file.outputPath, sizeof record.file.outputPath, "%s", output.c_str());
    std::snprintf(record.file.inputPath, sizeof record.file.inputPath, "%s", input.c_str());
    return record;
}

// Turns a thrown ExceptionSDK into its code, and a normal return into 0. Exceptions of other types
// pass through and fail the test.
int codeOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ExceptionSDK& e) {
        return e.GetErrorCode();
    }
    return 0;
}

class FileConnectionTest : public ::testing::Test {
  protected:
    std::string out = tempPath("out.prn");
    std::string in = tempPath("in.bin");
    ConnectionFile connection;
    // Disconnects before removing the files. Some tests have disconnected already, so a repeated
    // disconnect must do no harm.
    void TearDown() override {
        connection.disconnect();
        std::remove(out.c_str());
        std::remove(in.c_str());
    }
};

TEST_F(FileConnectionTest, WritesEverythingToTheOutputFileOnDisconnect) {
    PortInfo record = fileRecord(out);
    connection.connect(&record);
    EXPECT_EQ(connection.getConnectedFlag(), 1u);
    unsigned char first[] = "^XA";
    unsigned char second[] = {0x00, 0x1B, 0xFF};
    int written = -1;
    connection.write(first, 3, &written);
    EXPECT_EQ(written, 3);
    // The count is optional: a null pointer is accepted.
    connection.write(second, 3, nullptr);
    connection.disconnect();
    EXPECT_EQ(connection.getConnectedFlag(), 0u);
    // The explicit length of 6 (3 bytes from each write) is needed because the data holds a zero
    // byte, at which a plain C string would end.
    EXPECT_EQ(slurp(out), std::string("^XA\x00\x1B\xFF", 6));
}

TEST_F(FileConnectionTest, ReconnectTruncatesTheOutput) {
    PortInfo record = fileRecord(out);
    connection.connect(&record);
    unsigned char data[] = "old data";
    connection.write(data, 8, nullptr);
    connection.connect(&record);  // disconnects first, then opens again with "w+b"
    connection.disconnect();
    EXPECT_EQ(slurp(out), "");
}

TEST_F(FileConnectionTest, ReadsAreServedFromTheInputFile) {
    // The temporary stream is destroyed at the end of this statement, so the file is complete
    // before the connection opens it.
    std::ofstream(in, std::ios::binary) << "HELLO WORLD";
    PortInfo record = fileRecord(out, in);
    connection.connect(&record);
    unsigned char buffer[32] = {0};
    int got = -1;
    connection.read(buffer, 5, &got);
    EXPECT_EQ(got, 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 5), "HELLO");
    // A read "until quiet" takes the rest, bounded by the reply buffer size.
    connection.read(buffer, 0, &got);
    // 11 bytes in the file less the 5 already taken: reads continue where the last one stopped.
    EXPECT_EQ(got, 6);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 6), " WORLD");
    connection.read(buffer, 10, &got);
    // At the end of an existing file the count is set to 0, unlike with a missing file, where it
    // is left alone.
    EXPECT_EQ(got, 0);
}

TEST_F(FileConnectionTest, QuietReadNeverTakesMoreThanTheReplyBuffer) {
    std::ofstream(in, std::ios::binary) << std::string(15000, 'R');
    PortInfo record = fileRecord(out, in);
    connection.connect(&record);
    // A length of 0 tells the transport nothing about the buffer, so the caller must provide
    // kQuietReadCapacity bytes. The 15000 bytes in the file have to exceed that for the check to
    // mean anything.
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[ConnectionFile::kQuietReadCapacity]);
    int got = 0;
    connection.read(buffer.get(), 0, &got);
    EXPECT_EQ(got, ConnectionFile::kQuietReadCapacity);
}

TEST_F(FileConnectionTest, MissingInputFileServesNothingAndLeavesTheCount) {
    PortInfo record = fileRecord(out, tempPath("does-not-exist"));
    connection.connect(&record);
    unsigned char buffer[8];
    // A marker value: the read raises no error and does not touch the count, so a caller must
    // initialise it to notice that nothing came.
    int got = 77;
    connection.read(buffer, 8, &got);
    EXPECT_EQ(got, 77);
}

TEST_F(FileConnectionTest, FailuresAndTheirCodes) {
    // Has to exist before the failing calls, as their log lines are checked as well as their
    // codes.
    lpsdk_test::LogCapture log;
    PortInfo wrongType = fileRecord(out);
    wrongType.type = LPSDK_PORT_NET;
    EXPECT_EQ(codeOf([&] { connection.connect(&wrongType); }), 2);
    EXPECT_TRUE(log.has(ORLN::log::SEV_ERROR, "ConnectionFile: connect-----INVALID_PARAMETER. "));

    // The directory does not exist, so the open fails with code 5, and the log line carries the
    // path and the system's error text.
    PortInfo badDir = fileRecord("/nonexistent-dir/x.prn");
    EXPECT_EQ(codeOf([&] { connection.connect(&badDir); }), 5);
    EXPECT_TRUE(log.has(ORLN::log::SEV_ERROR,
                        "ConnectionFile::connect fopen error  "
                        "/nonexistent-dir/x.prn No such file or directory "))
        << log.dump();
    EXPECT_EQ(connection.getConnectedFlag(), 0u);

    unsigned char data[] = "x";
    // A write without an open output gives 1, whereas the three calls below, the text write,
    // readUntilTimeout and discoverDevice, give 11.
    EXPECT_EQ(codeOf([&] { connection.write(data, 1, nullptr); }), 1);  // no output stream
    char text[] = "text";
    EXPECT_EQ(codeOf([&] { connection.write(text); }), 11);
    EXPECT_EQ(codeOf([&] {
                  int n;
                  connection.readUntilTimeout(data, &n, 10);
              }),
              11);
    EXPECT_EQ(codeOf([&] {
                  unsigned need;
                  connection.discoverDevice(text, 4, &need);
              }),
              11);
}

TEST_F(FileConnectionTest, StandardOutputIsUsedAndNotClosed) {
    // The name "stdout" selects the process's standard output instead of a file called that.
    PortInfo record = fileRecord("stdout");
    connection.connect(&record);
    testing::internal::CaptureStdout();
    unsigned char data[] = "to-stdout";
    connection.write(data, 9, nullptr);
    connection.disconnect();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "to-stdout");
    EXPECT_NE(std::fputs("", stdout), EOF);  // still open
}

// Four different values, so a setter that stores into another's field shows.
TEST_F(FileConnectionTest, TimeoutSettersStoreTheValues) {
    connection.setReadTimeout(11);
    connection.setWriteTimeout(22);
    connection.setWaitTimeAfterRead(33);
    connection.setWaitTimeAfterWrite(44);
    TimeoutParams t = connection.getTimeouts();
    EXPECT_EQ(t.read_timeout, 11u);
    EXPECT_EQ(t.write_timeout, 22u);
    EXPECT_EQ(t.wait_time_after_read, 33u);
    EXPECT_EQ(t.wait_time_after_write, 44u);
}

// No connect and no setter is called, so these are the values from construction alone.
TEST(ConnectionDefaults, FreshTransportHasTheDocumentedTimeouts) {
    ConnectionFile c;
    EXPECT_EQ(c.getReadTimeout(), 90000u);
    EXPECT_EQ(c.getWriteTimeout(), 3000u);
    EXPECT_EQ(c.getWaitTimeAfterRead(), 0u);
    EXPECT_EQ(c.getWaitTimeAfterWrite(), 0u);
    EXPECT_EQ(c.getDiscoverDeviceTimeout(), 3000u);
    EXPECT_EQ(c.getConnectedFlag(), 0u);
}

TEST(FactoryConnectionTest, TypesSizesAndPlaceholders) {
    struct Case {
        uint32_t type;
        uint32_t size;
        int code;
    };
    // Columns are type, size and expected code. Only type 8 yields a connection. Type 5 shows two
    // outcomes: size 72 gives 11, size 0 gives 15; type 6 likewise gives 11 for 68 and 15 for 72.
    const Case cases[] = {
        {8, 0, 0},    {0, 0, 11},  {2, 0, 11}, {9, 0, 11},  {5, 72, 11}, {6, 68, 11},
        {3, 267, 15}, {4, 71, 15}, {5, 0, 15}, {6, 72, 15}, {7, 0, 15},  {1, 56, 11},
    };
    for (const Case& c : cases) {
        FactoryConnection factory;
        PortInfo record;
        std::memset(&record, 0, sizeof record);
        record.type = c.type;
        // Written through the net record whatever the type, which relies on the size lying at the
        // same place in every type's record.
        record.net.size = c.size;
        Connection* made = nullptr;
        EXPECT_EQ(codeOf([&] { made = factory.createConnection(&record); }), c.code)
            << "type " << c.type << " size " << c.size;
        // Holds on failure too: made stays null when createConnection throws, so the factory must
        // then report null.
        EXPECT_EQ(factory.getConnection(), made);
        if (made) {
            EXPECT_EQ(made->getPortType(), c.type);
        }
    }
}

}  // namespace
