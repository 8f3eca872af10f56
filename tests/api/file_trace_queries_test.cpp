// Queries over a file trace: the input file holds the printer's replies, and
// its end ends every reply at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "LabelPrinterSDK.h"

namespace {

// Each test calls connect once to open a VEXZ printer on a file port, runs its queries through
// handle, and leaves the cleanup to TearDown, which disconnects before it deletes the files. The
// file names carry the process id, so test processes running side by side do not share them.
class FileTrace : public ::testing::Test {
  protected:
    std::string out = "/tmp/lpsdk-file-queries-" + std::to_string(getpid()) + ".prn";
    std::string in = "/tmp/lpsdk-file-queries-" + std::to_string(getpid()) + ".in";
    void* handle = nullptr;

    void connect(const std::string& replies, bool withInput = true) {
        // The unnamed stream dies at the end of this statement, which flushes and closes the file
        // before ConnectPrinter gets its path.
        if (withInput) std::ofstream(in, std::ios::binary) << replies;
        std::string portInfo = withInput ? out + "|" + in : out;
        ASSERT_EQ(ConnectPrinter(LPSDK_PORT_FILE, portInfo.c_str(), LANGUAGE_VEXZ, &handle), 0);
    }
    void TearDown() override {
        if (handle) DisconnectPrinter(handle);
        std::remove(out.c_str());
        std::remove(in.c_str());
    }
};

TEST_F(FileTrace, AQueryIsAnsweredFromTheInputFileAndItsEndIsCode3) {
    // Second field of the first line is 1, so paper is out; third field of the second line is 1,
    // so the head is open.
    connect(
        "\x02"
        "030,1,0,0,0,0,0,0,0,0,0,0\x03\r\n\x02"
        "000,0,1,0,0,0,0,0,00000000,0,0\x03\r\n\x02"
        "1234,0\x03\r\n");
    PrinterStatus status{};
    status.size = sizeof status;
    ASSERT_EQ(GetPrinterStatus(handle, &status), 0);
    EXPECT_EQ(status.is_paper_out, 1u);
    EXPECT_EQ(status.is_head_opened, 1u);
    // Nothing left in the file: the next query ends at once with 3.
    EXPECT_EQ(GetPrinterStatus(handle, &status), LPSDK_ERR_COMMUNICATION);
}

TEST_F(FileTrace, WithoutAnInputFileAListingIsCode3) {
    connect("", false);
    char names[256];
    int length = sizeof names, count = 0;
    EXPECT_EQ(GetFormatFileNameList(handle, names, &length, &count), LPSDK_ERR_COMMUNICATION);
    int first = 0, second = 0;
    EXPECT_EQ(GetRemainingMemory(handle, &first, &second), LPSDK_ERR_COMMUNICATION);
}

}  // namespace
