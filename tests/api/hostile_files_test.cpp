// Files that are not what the caller meant: a full device, a FIFO, a directory,
// a huge sparse file, paths nobody can create. None of them blocks, and none of
// their failures is reported as success.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "LabelPrinterSDK.h"
#include "support/LogCapture.h"

namespace {

std::string tempPath(const std::string& name) {
    return "/tmp/lpsdk_hostile_" + std::to_string(getpid()) + "_" + name;
}

// A FIFO nobody writes to; removed at the end of the test.
struct Fifo {
    std::string path = tempPath("fifo");
    Fifo() {
        ::unlink(path.c_str());
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }
    ~Fifo() { ::unlink(path.c_str()); }
    // Opening the writing end lets a reader that blocked on the FIFO go on.
    void release() {
        int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
};

// Runs `call` on another thread and gives its result, or fails the test (after
// unblocking the FIFO) when it has not returned within a generous minute.
int withoutBlocking(Fifo& fifo, const std::function<int()>& call) {
    auto result = std::async(std::launch::async, call);
    if (result.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << "the call blocked on the FIFO";
        while (result.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
            fifo.release();
    }
    return result.get();
}

// The file trace buffers its writes: bytes the file refuses are reported by the
// write that reaches the file and by every later one, and bytes still buffered
// by the disconnect.
TEST(HostileFiles, FileTraceOnAFullDeviceReportsTheLostBytes) {
    void* h = nullptr;
    ASSERT_EQ(ConnectPrinter(LPSDK_PORT_FILE, "/dev/full", LANGUAGE_VEXZ, &h), 0);
    const std::string big(65536, 'x');  // more than any stream buffer holds
    int length = static_cast<int>(big.size());
    EXPECT_EQ(WritePort(h, big.c_str(), &length), LPSDK_ERR_COMMUNICATION);
    EXPECT_EQ(SetLabelSize(h, 400, 240), LPSDK_ERR_COMMUNICATION);
    EXPECT_EQ(PrintText(h, 10, 10, "0", "lost", 0, 30, 20, 0), LPSDK_ERR_COMMUNICATION);
    EXPECT_EQ(PrintLabel(h, 1, 1), LPSDK_ERR_COMMUNICATION);
    EXPECT_EQ(DisconnectPrinter(h), LPSDK_ERR_COMMUNICATION);

    // A small label fits the buffer; its loss is reported when the trace closes.
    ASSERT_EQ(ConnectPrinter(LPSDK_PORT_FILE, "/dev/full", LANGUAGE_VEXZ, &h), 0);
    EXPECT_EQ(SetLabelSize(h, 400, 240), 0);
    EXPECT_EQ(PrintLabel(h, 1, 1), 0);
    EXPECT_EQ(DisconnectPrinter(h), LPSDK_ERR_COMMUNICATION);
}

TEST(HostileFiles, FileTracePathsThatCannotBeCreatedAreCode5WithTheReason) {
    struct Case {
        std::string portInfo;
        std::string reason;
    };
    std::vector<Case> cases = {
        {"/nonexistent-lpsdk-dir/out.prn", "No such file or directory"},
        {tempPath("missing") + "/out.prn", "No such file or directory"},
    };
    if (::access("/sys", F_OK) == 0)  // sysfs refuses new files, even to root
        cases.push_back({"/sys/lpsdk-out.prn", "Permission denied"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.portInfo);
        lpsdk_test::LogCapture log;
        void* h = nullptr;
        EXPECT_EQ(ConnectPrinter(LPSDK_PORT_FILE, c.portInfo.c_str(), LANGUAGE_VEXZ, &h),
                  LPSDK_ERR_OPEN_FILE);
        EXPECT_TRUE(log.contains(ORLN::log::SEV_ERROR, c.reason)) << log.dump();
    }
}

TEST(HostileFiles, AFifoAsTraceInputDoesNotBlockTheConnect) {
    Fifo fifo;
    const std::string out = tempPath("fifo-out.prn");
    const std::string portInfo = out + "|" + fifo.path;
    void* h = nullptr;
    EXPECT_EQ(
        withoutBlocking(
            fifo,
            [&] { return ConnectPrinter(LPSDK_PORT_FILE, portInfo.c_str(), LANGUAGE_VEXZ, &h); }),
        0);
    if (h) {
        char buffer[16];
        int length = sizeof buffer;
        EXPECT_EQ(withoutBlocking(fifo, [&] { return ReadPort(h, buffer, &length); }), 0);
        EXPECT_EQ(length, 0);  // nothing written into the FIFO: nothing to read
        EXPECT_EQ(DisconnectPrinter(h), 0);
    }
    std::remove(out.c_str());
}

TEST(HostileFiles, ImagePathsMustBeRegularFiles) {
    Fifo fifo;
    const std::string out = tempPath("image-out.prn");
    void* h = nullptr;
    ASSERT_EQ(ConnectPrinter(LPSDK_PORT_FILE, out.c_str(), LANGUAGE_VEXZ, &h), 0);
    const std::vector<std::string> paths = {fifo.path, "/dev/zero", "/tmp", "/dev/null"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(withoutBlocking(fifo, [&] { return PrintImageFile(h, 0, 0, path.c_str()); }),
                  LPSDK_ERR_OPEN_FILE);
        EXPECT_EQ(
            withoutBlocking(fifo, [&] { return DownloadImageFile(h, path.c_str(), "R:LOGO.GRF"); }),
            LPSDK_ERR_OPEN_FILE);
        EXPECT_EQ(withoutBlocking(
                      fifo, [&] { return DownloadImage(h, path.c_str(), "R:LOGO.GRF", 2, 128); }),
                  LPSDK_ERR_OPEN_FILE);
    }
    EXPECT_EQ(DisconnectPrinter(h), 0);
    std::remove(out.c_str());
}

TEST(HostileFiles, AnImageFileOverTheInputLimitIsRefusedBeforeItIsRead) {
    const std::string big = tempPath("sparse.png");
    int fd = ::open(big.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, (1ll << 30)), 0);  // 1 GiB, sparse: no disk used
    ::close(fd);
    const std::string out = tempPath("big-out.prn");
    void* h = nullptr;
    ASSERT_EQ(ConnectPrinter(LPSDK_PORT_FILE, out.c_str(), LANGUAGE_VEXZ, &h), 0);
    lpsdk_test::LogCapture log;
    EXPECT_EQ(PrintImageFile(h, 0, 0, big.c_str()), LPSDK_ERR_MEMORY_OPERATION);
    EXPECT_TRUE(log.contains(ORLN::log::SEV_ERROR, "file too large")) << log.dump();
    EXPECT_EQ(DisconnectPrinter(h), 0);
    std::remove(big.c_str());
    std::remove(out.c_str());
}

}  // namespace
