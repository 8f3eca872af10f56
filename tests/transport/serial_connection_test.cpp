// The serial transport against a fake printer on the master side of a
// pseudo-terminal: connecting, raw bytes both ways, writes in blocks, sized
// reads and reads until quiet, time-outs, hang-ups and descriptors.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/ErrorCode.h"
#include "support/FakeSerialPrinter.h"
#include "support/LogCapture.h"
#include "transport/ConnectionCOM.h"

namespace {

using lpsdk_test::codeOf;
using lpsdk_test::FakeSerialPrinter;
using lpsdk_test::LogCapture;
using lpsdk_test::Reply;
using ORLN::ConnectionCOM;
using ORLN::log::SEV_ERROR;
using ORLN::log::SEV_WARNING;

// Stop bits and parity keep the 0 from memset. The defaults describe a line that connects, so a
// test passes just the value it wants to vary.
PortInfo comRecord(const std::string& name, int baud = 9600, int flowControl = 0) {
    PortInfo record;
    std::memset(&record, 0, sizeof record);
    record.type = LPSDK_PORT_COM;
    record.com.size = sizeof(PortInfoCOM);
    // Copying at most one byte less than the field leaves the last zero from memset in place, so
    // the name stays terminated even when it is cut.
    std::strncpy(record.com.portName, name.c_str(), sizeof record.com.portName - 1);
    record.com.baudrate = baud;
    record.com.dataBits = 8;
    record.com.flowControl = flowControl;
    return record;
}

// The count includes the descriptor that opendir itself holds. It is there in each call, so it
// cancels out when two counts are compared.
int openDescriptors() {
    int count = 0;
    DIR* dir = opendir("/proc/self/fd");
    while (dirent* entry = readdir(dir)) count += entry->d_name[0] != '.';
    closedir(dir);
    return count;
}

// The bytes run from 0 to 255 in order, so the text has a NUL in front and has to be handled by
// its size, not as a C string.
std::string allByteValues() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes;
}

// A fake printer and a transport connected to its line at 9600 baud.
struct Connected {
    explicit Connected(std::unique_ptr<CCOMPort> port = std::unique_ptr<CCOMPort>(new CCOMPort()))
        : record(comRecord(printer.slavePath())), com(&record.com, std::move(port)) {
        // A failed connect throws out of the constructor, so a test that holds a Connected starts
        // with an open line.
        com.connect(&record);
    }

    int send(const std::string& bytes) {
        // Starting at -1 makes a write that returns without setting its count visible in the
        // result. When the write throws, the count is lost, so tests of partial writes call
        // com.write themselves.
        int written = -1;
        com.write(reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())),
                  static_cast<int>(bytes.size()), &written);
        return written;
    }
    // A read-until-quiet into a buffer of exactly the generators' size, so that
    // the sanitizer build catches any write past it.
    std::string collect() {
        std::unique_ptr<unsigned char[]> buffer(
            new unsigned char[ConnectionCOM::kReadUntilTimeoutCapacity]);
        int count = -1;
        // Size 0 selects the read until quiet. The call does not tell the transport how large the
        // buffer is, so the caller must provide kReadUntilTimeoutCapacity bytes.
        com.read(buffer.get(), 0, &count);
        return std::string(reinterpret_cast<char*>(buffer.get()), static_cast<size_t>(count));
    }
    std::string readSized(int size) {
        std::string buffer(static_cast<size_t>(size), '\0');
        int count = -1;
        com.read(reinterpret_cast<unsigned char*>(&buffer[0]), size, &count);
        // A short read returns just the bytes that arrived, without the zero padding of the
        // buffer.
        return buffer.substr(0, static_cast<size_t>(count));
    }

    // The order of these members matters: record is built from the printer's path and com from
    // record. Destruction runs backwards, so the transport closes its device before the printer's
    // end goes away.
    FakeSerialPrinter printer;
    PortInfo record;
    ConnectionCOM com;
};

TEST(SerialConnection, ConnectFailuresLeaveNothingOpen) {
    FakeSerialPrinter printer;
    PortInfo net;
    std::memset(&net, 0, sizeof net);
    net.type = LPSDK_PORT_NET;
    // Code 2 marks a record refused for its contents, code 1 a device that could not be opened or
    // set up. A bare name is completed with "/dev/tty": "NoSuchPort9" is opened as
    // /dev/ttyNoSuchPort9, and 22 letters make 8 + 22 = 30 characters, which is too long.
    const struct {
        const char* what;
        PortInfo record;
        int code;
        const char* line;
    } cases[] = {
        {"record of another type", net, 2, "ConnectionCOM: connect-----INVALID_PARAMETER."},
        {"missing device", comRecord("NoSuchPort9"), 1,
         "CCOMPort::ConnectCOM open error  /dev/ttyNoSuchPort9 "},
        {"baud rate outside the table", comRecord(printer.slavePath(), 2400), 1,
         "ConnectionCOM: connect-----OpenPort failed.  1"},
        {"flow control 4", comRecord(printer.slavePath(), 9600, 4), 1,
         "ConnectionCOM: connect-----OpenPort failed.  1"},
        {"not a terminal", comRecord("/dev/null"), 1,
         "ConnectionCOM: connect-----OpenPort failed.  3"},
        {"completed path of 30 characters", comRecord(std::string(22, 'x')), 2,
         "ConnectionCOM: connect-----device path too long"},
    };
    // Taken after the fake printer exists, so its own descriptors are part of the baseline.
    const int before = openDescriptors();
    // The row is copied because the table is const, while the transport is given pointers into a
    // record it may modify.
    for (auto c : cases) {
        LogCapture log;
        ConnectionCOM com(&c.record.com);
        EXPECT_EQ(codeOf([&] { com.connect(&c.record); }), c.code) << c.what;
        EXPECT_EQ(com.getConnectedFlag(), 0u) << c.what;
        EXPECT_TRUE(log.contains(SEV_ERROR, c.line)) << c.what << "\n" << log.dump();
    }
    // The transports are already destroyed here, so the count covers the failed connect and the
    // destructor together.
    EXPECT_EQ(openDescriptors(), before);
}

// A second connect closes the first device before it opens the line again;
// destroying the transport closes what it holds.
TEST(SerialConnection, ReconnectAndDestructionCloseTheDevice) {
    const int before = openDescriptors();
    {
        Connected c;
        // Counted with the line open. Two more connects must leave this number unchanged, which
        // shows that each one released the descriptor before it.
        const int open = openDescriptors();
        c.com.connect(&c.record);
        c.com.connect(nullptr);  // the stored record again
        EXPECT_EQ(openDescriptors(), open);
        EXPECT_EQ(c.com.getConnectedFlag(), 1u);
        // The exchange shows that the reopened line really carries data; equal descriptor counts
        // alone would not prove that.
        c.printer.answer("ping", Reply().send("pong"));
        c.send("ping");
        EXPECT_EQ(c.collect(), "pong");
        c.com.disconnect();
        EXPECT_EQ(c.com.getConnectedFlag(), 0u);
        // An open transport holds exactly one descriptor.
        EXPECT_EQ(openDescriptors(), open - 1);
        c.com.disconnect();  // harmless when closed
        // The stored record survives a disconnect. The line is left open on purpose, so that the
        // count after the block tests the destructor.
        c.com.connect(nullptr);
    }
    EXPECT_EQ(openDescriptors(), before);
}

// Raw mode: no byte is translated, swallowed or echoed in either direction
// (CR, LF, the interrupt, flow-control and erase characters included).
TEST(SerialConnection, EveryByteValuePassesUnchangedBothWays) {
    Connected c;
    const std::string bytes = allByteValues();
    EXPECT_EQ(c.send(bytes), 256);
    // Write can return before the printer's side has read the bytes, so the test waits for all 256
    // before it compares.
    ASSERT_TRUE(c.printer.waitForBytes(256));
    EXPECT_EQ(c.printer.received(), bytes);

    c.printer.say(Reply().send(bytes));
    EXPECT_EQ(c.collect(), bytes);
}

// Records the size of every block the transport hands to the port; the
// block numbered `shortBlock` (1 = first) goes out only `shortBy` bytes short.
class WatchedPort : public CCOMPort {
  public:
    // The list belongs to the test and must outlive the port, so tests declare it before the
    // Connected that owns the port. With shortBlock 0 no block is cut, since numbering starts at
    // 1.
    WatchedPort(std::vector<long>* sizes, int shortBlock = 0, long shortBy = 0)
        : sizes_(sizes), shortBlock_(shortBlock), shortBy_(shortBy) {}
    int WritePort(const char* data, long length, long* count) override {
        // Recorded before the comparison below, so the size of the list is the number of the
        // current block.
        sizes_->push_back(length);
        if (static_cast<int>(sizes_->size()) != shortBlock_)
            return CCOMPort::WritePort(data, length, count);
        // The shortened block really goes out and count reports its true length, so the transport
        // sees a failure together with a partial count: 1024 - 24 = 1000 for a full block.
        CCOMPort::WritePort(data, length - shortBy_, count);
        return IO_FAILURE;
    }

  private:
    std::vector<long>* sizes_;
    int shortBlock_;
    long shortBy_;
};

TEST(SerialConnection, WritesGoOutInBlocksOf1024) {
    // 2500 splits into 1024 + 1024 + 452. An exact multiple such as 2048 must not be followed by
    // an empty block, and an empty write must not reach the port at all.
    const struct {
        int length;
        std::vector<long> blocks;
    } cases[] = {
        {2500, {1024, 1024, 452}},
        {2048, {1024, 1024}},
        {1, {1}},
        {0, {}},
    };
    for (const auto& c : cases) {
        std::vector<long> sizes;
        Connected line(std::unique_ptr<CCOMPort>(new WatchedPort(&sizes)));
        std::string data(static_cast<size_t>(c.length), '\0');
        // The pattern repeats after 26 bytes, which does not divide 1024, so the blocks of the
        // longest case start with 'a', 'k' and 'u'. A repeated or swapped block would show in the
        // comparison.
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('a' + i % 26);
        EXPECT_EQ(line.send(data), c.length);
        EXPECT_EQ(sizes, c.blocks) << c.length;
        ASSERT_TRUE(line.printer.waitForBytes(data.size()));
        EXPECT_EQ(line.printer.received(), data);
    }
}

TEST(SerialConnection, PiecesOfOneCommandAreJoinedIntoTheBlocks) {
    std::vector<long> sizes;
    Connected line(std::unique_ptr<CCOMPort>(new WatchedPort(&sizes)));
    const std::string middle(1500, 'm');
    // The lengths 6, 0, 1500, 3 and 2 add up to 1511, which makes blocks of 1024 and 487. The
    // empty piece must neither end the command nor cause a write of its own.
    const std::vector<std::string> texts = {"^FO1,2", "", middle, "^FS", "\r\n"};
    std::vector<ORLN::Connection::Piece> pieces;
    std::string expected;
    for (const std::string& text : texts) {
        // A piece holds a pointer into texts and not a copy, so texts has to stay alive and
        // unchanged until the last writePieces.
        pieces.push_back({text.data(), text.size()});
        expected += text;
    }
    int written = -1;
    line.com.writePieces(pieces.data(), pieces.size(), &written);
    EXPECT_EQ(written, static_cast<int>(expected.size()));
    EXPECT_EQ(sizes, (std::vector<long>{1024, static_cast<long>(expected.size()) - 1024}));
    ASSERT_TRUE(line.printer.waitForBytes(expected.size()));
    EXPECT_EQ(line.printer.received(), expected);

    // The port keeps appending to the same list, so the blocks of the first command are removed
    // before the second is measured.
    sizes.clear();
    line.com.writePieces(pieces.data(), 2, &written);  // a small command: one port write
    EXPECT_EQ(sizes, std::vector<long>{6});
}

TEST(SerialConnection, AShortBlockStopsTheWriteWithCode3) {
    // The 2500 bytes go out as 1024, 1024 and 452, and the chosen block loses 24. Cutting block 2
    // gives 1024 + 1000 = 2024 bytes and the message for a full block; cutting block 3 gives 2048
    // + 428 = 2476 and the message for the remainder.
    const struct {
        int shortBlock;
        int written;
        const char* line;
    } cases[] = {
        {2, 1024 + 1000, "ConnectionCOM: write-----real_write_len != BytesOnce."},
        {3, 2048 + 428, "ConnectionCOM: write-----real_write_len != Remain."},
    };
    for (const auto& c : cases) {
        LogCapture log;
        std::vector<long> sizes;
        Connected line(std::unique_ptr<CCOMPort>(new WatchedPort(&sizes, c.shortBlock, 24)));
        std::string data(2500, 'w');
        int written = -1;
        EXPECT_EQ(codeOf([&] {
                      line.com.write(reinterpret_cast<unsigned char*>(&data[0]), 2500, &written);
                  }),
                  3);
        // The count is set although the write throws, so a caller can tell how much of the data
        // went out.
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(static_cast<int>(sizes.size()), c.shortBlock) << "nothing is sent after it";
        EXPECT_TRUE(log.contains(SEV_ERROR, c.line)) << log.dump();
    }
    Connected line;
    int written = 0;
    EXPECT_EQ(codeOf([&] { line.com.write(nullptr, 4, &written); }), 2);
    unsigned char byte = 'x';
    EXPECT_EQ(codeOf([&] { line.com.write(&byte, 1, nullptr); }), 2);
}

// A printer that takes nothing in: the line fills up and the write ends at
// the write time-out with code 3 instead of blocking for ever.
TEST(SerialConnection, WriteTimeoutBoundsAStalledLine) {
    Connected c;
    c.com.setWriteTimeout(200);
    c.printer.holdInput(true);
    // 256 KiB is meant to be more than the line can buffer while the printer is not reading, so
    // the write has to stall part of the way.
    std::string data(256 * 1024, 'z');
    int written = -1;
    EXPECT_EQ(codeOf([&] {
                  c.com.write(reinterpret_cast<unsigned char*>(&data[0]),
                              static_cast<int>(data.size()), &written);
              }),
              3);
    // The bytes taken before the stall are still reported, and both bounds show that the write was
    // a partial one.
    EXPECT_GT(written, 0);
    EXPECT_LT(written, static_cast<int>(data.size()));
    c.printer.holdInput(false);
}

TEST(SerialConnection, ReadUntilQuietCollectsTheWholeReply) {
    const std::string forty(40, '4');
    // The pauses of 20 ms must not end the read between pieces. Silence is an empty result here
    // and not an error, unlike a sized read on a silent line, which is code 3.
    const struct {
        const char* what;
        Reply reply;
        std::string expected;
    } cases[] = {
        {"40 bytes at once", Reply().send(forty), forty},
        {"pieces closer than the quiet gap",
         Reply().send("first,").pause(20).send("second,").pause(20).send("third"),
         "first,second,third"},
        {"no answer", Reply(), ""},
    };
    for (const auto& c : cases) {
        Connected line;
        line.com.setReadTimeout(500);
        // The answer is scripted before the command goes out, so the printer already knows it when
        // "?" arrives.
        line.printer.answer("?", c.reply);
        line.send("?");
        EXPECT_EQ(line.collect(), c.expected) << c.what;
    }
}

// Only the generators' 10240 bytes are kept; the rest of the reply is read and
// dropped, with a warning, so that the next exchange gets its own reply.
TEST(SerialConnection, ReplyLongerThanTheBufferIsCutAndDrained) {
    LogCapture log;
    Connected c;
    std::string longReply(15000, '\0');
    // The letters repeat after 23 bytes, so a kept part that began at the wrong place or had a gap
    // would differ from the expected prefix.
    for (size_t i = 0; i < longReply.size(); ++i) longReply[i] = static_cast<char>('A' + i % 23);
    c.printer.answer("LIST", Reply().send(longReply));
    c.printer.answer("NEXT", Reply().send("next reply"));
    c.send("LIST");
    EXPECT_EQ(c.collect(), longReply.substr(0, ConnectionCOM::kReadUntilTimeoutCapacity));
    // 15000 bytes sent less 10240 kept leaves 4760 dropped.
    EXPECT_TRUE(log.contains(SEV_WARNING, "bytes dropped: 4760")) << log.dump();
    c.send("NEXT");
    // Had the tail of the long reply stayed in the line, it would come out here ahead of this
    // answer.
    EXPECT_EQ(c.collect(), "next reply");
}

// VMIN 25 / VTIME: one sized read gathers pieces that arrive within VTIME of
// each other (VTIME 20 after a read time-out of 2000 ms) until it has the size
// asked for, where a plain read would return the first piece alone.
TEST(SerialConnection, SizedReadGathersPiecesWithinVtime) {
    Connected c;
    c.com.setReadTimeout(2000);
    // VTIME counts tenths of a second, so 20 allows gaps of 2 s and the pause of 50 ms lies far
    // within it.
    c.printer.answer("R", Reply().send("abcde").pause(50).send("fghij"));
    c.send("R");
    EXPECT_EQ(c.readSized(10), "abcdefghij");
}

TEST(SerialConnection, SizedReadOnASilentLineIsCode3) {
    LogCapture log;
    Connected c;
    c.com.setReadTimeout(300);
    // A caller of a sized read expects data, so silence until the time-out is an error.
    EXPECT_EQ(codeOf([&] { c.readSized(10); }), 3);
    EXPECT_TRUE(log.contains(SEV_ERROR, "ConnectionCOM: read-----ReadFile failed.")) << log.dump();
    unsigned char buffer[4];
    int count = 0;
    // A missing buffer for a sized read is code 9, while a missing count is 2. The count is
    // required for a read until quiet (size 0) as well.
    EXPECT_EQ(codeOf([&] { c.com.read(nullptr, 4, &count); }), 9);
    EXPECT_EQ(codeOf([&] { c.com.read(buffer, 4, nullptr); }), 2);
    EXPECT_EQ(codeOf([&] { c.com.read(buffer, 0, nullptr); }), 2);
}

// A hung-up line (the printer's end closed) is code 3 for every operation,
// mid-reply too, and never a signal.
TEST(SerialConnection, HangUpIsCode3) {
    {
        Connected c;
        c.com.setReadTimeout(2000);
        // The line closes in the middle of the reply. The ten bytes that arrived are not returned
        // as if they were a complete answer; the read throws.
        c.printer.answer("Q", Reply().send("half a rep").close());
        c.send("Q");
        EXPECT_EQ(codeOf([&] { c.collect(); }), 3);
        EXPECT_EQ(codeOf([&] { c.send("after"); }), 3);
        EXPECT_EQ(codeOf([&] { c.readSized(4); }), 3);
    }
    Connected c;
    // Here the line is lost before any exchange, so the write is the first operation to notice it.
    c.printer.hangUp();
    EXPECT_EQ(codeOf([&] { c.send(std::string(3000, 'h')); }), 3);
    // Setting a time-out changes the device's terminal settings, so it fails on a dead line too.
    EXPECT_EQ(codeOf([&] { c.com.setReadTimeout(500); }), 3);
}

// O_NOCTTY: a session leader without a controlling terminal (a daemon, an app
// process) does not acquire the printer's line as its terminal by opening it.
TEST(SerialConnection, TheLineNeverBecomesTheControllingTerminal) {
    FakeSerialPrinter printer;
    PortInfo record = comRecord(printer.slavePath());
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // setsid fails for a process group leader. The forked child is not one, so it becomes a
        // session leader with no controlling terminal, the state in which opening a terminal
        // without O_NOCTTY could acquire it.
        setsid();
        ConnectionCOM com(&record.com);
        try {
            com.connect(&record);
        } catch (...) {
            // _exit ends the child without running the test framework's exit handlers or flushing
            // output buffers copied from the parent. Status 3 means that connecting failed, which
            // is told apart from the 2 below.
            _exit(3);
        }
        // /dev/tty stands for the controlling terminal of the calling process and cannot be opened
        // when there is none, so success here means the printer's line was acquired.
        int tty = open("/dev/tty", O_RDWR);
        _exit(tty >= 0 ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the line became the controlling terminal";
}

TEST(SerialConnection, TimeoutsSetVtimeAndTheFields) {
    // A time-out below 100 ms is raised to 100, and VTIME is the time-out in tenths of a second:
    // 2000 gives 20. For 30000 the field keeps the full value, while the one-byte VTIME holds 300
    // - 256 = 44. A read time-out sets VMIN to 25, a write time-out sets it to 0, so the later of
    // the two calls decides the line's settings.
    const struct {
        bool read;
        unsigned ms, stored;
        int vtime, vmin;
    } cases[] = {
        {true, 50, 100, 1, 25},     {true, 2000, 2000, 20, 25}, {true, 30000, 30000, 44, 25},
        {false, 3000, 3000, 30, 0}, {false, 10, 100, 1, 0},
    };
    for (const auto& c : cases) {
        Connected line;
        if (c.read)
            line.com.setReadTimeout(c.ms);
        else
            line.com.setWriteTimeout(c.ms);
        // Read back from the terminal itself, so the test sees what the line really uses and not
        // just what the transport stored.
        termios t = line.printer.slaveSettings();
        EXPECT_EQ(t.c_cc[VTIME], c.vtime) << c.ms;
        EXPECT_EQ(t.c_cc[VMIN], c.vmin) << c.ms;
        EXPECT_EQ(c.read ? line.com.getReadTimeout() : line.com.getWriteTimeout(), c.stored);
    }

    LogCapture log;
    Connected line;
    EXPECT_EQ(codeOf([&] { line.com.setReadTimeout(0); }), 2);
    EXPECT_EQ(codeOf([&] { line.com.setWriteTimeout(0); }), 2);
    // The refused 0 has left the initial value of 90000 ms in place.
    EXPECT_EQ(line.com.getReadTimeout(), 90000u);
    line.com.disconnect();
    // A valid time-out still needs an open device, so after a disconnect the code is 3 and not the
    // 2 of a bad value.
    EXPECT_EQ(codeOf([&] { line.com.setReadTimeout(1000); }), 3);
    EXPECT_EQ(codeOf([&] { line.com.setWriteTimeout(1000); }), 3);
    for (const char* text : {"ConnectionCOM: setReadTimeout-----timeout is invalid.",
                             "ConnectionCOM: setWriteTimeout-----timeout is invalid.",
                             "ConnectionCOM: setReadTimeout-----GetHandle failed.",
                             "ConnectionCOM: setWriteTimeout-----GetHandle failed."})
        EXPECT_TRUE(log.contains(SEV_ERROR, text)) << text << "\n" << log.dump();
    // The waits after reads and writes are plain fields: they can be set while the line is closed,
    // as it is here.
    line.com.setWaitTimeAfterRead(7);
    line.com.setWaitTimeAfterWrite(8);
    EXPECT_EQ(line.com.getWaitTimeAfterRead(), 7u);
    EXPECT_EQ(line.com.getWaitTimeAfterWrite(), 8u);
}

TEST(SerialConnection, ConnectionInfoNamesThePortAsGiven) {
    // This transport is never connected. The text comes from the record alone and shows "S1" as
    // given, without the completed device path.
    PortInfo record = comRecord("S1", 9600, 1);
    ConnectionCOM com(&record.com);
    const std::string expected =
        "PortName:S1, Baudrate:9600, Data bits:8, Stop bits:0, Parity:0, Flow control:1";
    char buffer[128];
    unsigned need = 0;
    com.getConnectionInfo(buffer, sizeof buffer, &need);
    EXPECT_EQ(std::string(buffer), expected);
    // The needed size includes the terminator.
    EXPECT_EQ(need, expected.size() + 1);

    need = 0;
    EXPECT_EQ(codeOf([&] {
                  // The buffer has room for the characters but not for the terminator, which is
                  // already too small. The call fails with 10 and still reports the full size, so
                  // a caller can allocate that much and try again.
                  com.getConnectionInfo(buffer, static_cast<unsigned>(expected.size()), &need);
              }),
              10);
    EXPECT_EQ(need, expected.size() + 1);
    EXPECT_EQ(codeOf([&] { com.getConnectionInfo(nullptr, 10, &need); }), 2);
    EXPECT_EQ(codeOf([&] { com.getConnectionInfo(buffer, 0, &need); }), 2);
    EXPECT_EQ(codeOf([&] { com.getConnectionInfo(buffer, 10, nullptr); }), 2);

    Connected c;
    c.com.getConnectionInfo(buffer, sizeof buffer, &need);
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the text and leaves the rest open.
    EXPECT_EQ(std::string(buffer).rfind("PortName:" + c.printer.slavePath() + ", Baudrate:9600", 0),
              0u)
        << buffer;
    char text[] = "text";
    // The write that takes just a text and the device discovery are not supported by this
    // transport; both give 11 even on an open line.
    EXPECT_EQ(codeOf([&] { c.com.write(text); }), 11);
    EXPECT_EQ(codeOf([&] { c.com.discoverDevice(buffer, sizeof buffer, &need); }), 11);
}

}  // namespace
