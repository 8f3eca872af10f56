#include "languages/CommandMethord.h"

#include <sys/time.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "log/Log.h"
#include "printer/Printer.h"
#include "transport/Connection.h"
#include "util/ExceptionSDK.h"
#include "util/TextUtil.h"

namespace ORLN {

namespace {

// Puts the connection's read time-out back when an exchange leaves early by an
// exception, so no other exchange ever sees a temporary value.
class ReadTimeoutRestore {
  public:
    explicit ReadTimeoutRestore(Connection* c) : c_(c), saved_(c->getReadTimeout()) {}
    ~ReadTimeoutRestore() {
        if (!armed_) return;
        try {
            c_->setReadTimeout(saved_);
        } catch (...) {
        }
    }
    unsigned saved() const { return saved_; }
    void dismiss() { armed_ = false; }

  private:
    Connection* c_;
    unsigned saved_;
    bool armed_ = true;
};

// A zeroed reply buffer with one spare byte, so it always holds a terminated text.
struct ReplyBuffer {
    char* data = static_cast<char*>(std::calloc(CommandMethord::kReplyBufferSize + 1, 1));
    ReplyBuffer() {
        if (!data) throw ExceptionSDK(MEMORY_OPERATE_ERROR);
    }
    ~ReplyBuffer() { std::free(data); }
    char* release() {
        char* d = data;
        data = nullptr;
        return d;
    }
    unsigned char* bytes() { return reinterpret_cast<unsigned char*>(data); }
};

// Brings a reported byte count into 0 to kReplyBufferSize before it is used as a length: -1
// becomes 0.
int clampCount(int n) {
    return std::max(0, std::min(n, CommandMethord::kReplyBufferSize));
}

// Bytes a polling loop may still read at `total` without filling the spare byte.
int roomFor(unsigned total) {
    int room = CommandMethord::kReplyBufferSize - static_cast<int>(total);
    return std::min(room, CommandMethord::kLoopReadSize);
}

bool expired(unsigned since, unsigned limit) {
    return GetTickCount() - since >= limit;
}

}  // namespace

CommandErrorCode CommandMethord::downloadBMP(unsigned char*, unsigned, char*) {
    return COMMAND_NOT_SUPPORTED;
}

CommandErrorCode CommandMethord::downloadGRF(const char*, unsigned, unsigned, unsigned char*) {
    return COMMAND_SUCCESS;
}

// Goes straight to the connection without draining or looking for an end of reply; what arrived is
// told by received, not by the returned code.
CommandErrorCode CommandMethord::read(unsigned char* buffer, int length, int* received) {
    printer_->getConnection()->read(buffer, length, received);
    return COMMAND_SUCCESS;
}

CommandErrorCode CommandMethord::write(unsigned char* data, int length, int* written) {
    printer_->getConnection()->write(data, length, written);
    return COMMAND_SUCCESS;
}

// Adds no terminator, so the text is valid only up to the received count. received may be null, in
// which case the log line shows no bytes.
void CommandMethord::readString(char* buffer, unsigned length, int* received) {
    printer_->getConnection()->read(reinterpret_cast<unsigned char*>(buffer),
                                    static_cast<int>(length), received);
    LOGV(printer_, "CommandMethord::readString ",
         byte_2_str_space(buffer, received ? clampCount(*received) : 0));
}

CommandErrorCode CommandMethord::writeString(const char* data, unsigned long length, int* written) {
    printer_->getConnection()->write(reinterpret_cast<unsigned char*>(const_cast<char*>(data)),
                                     static_cast<int>(length), written);
    return COMMAND_SUCCESS;
}

int CommandMethord::writeCommand(const std::string& command) {
    LOGV(printer_, "CommandMethord::writeCommand in data:\r\n", command);
    int written = 0;
    {
        std::lock_guard<std::mutex> lock(printer_->commandLock());
        // Transports never modify what they send.
        printer_->getConnection()->write(
            reinterpret_cast<unsigned char*>(const_cast<char*>(command.data())),
            static_cast<int>(command.size()), &written);
        LOGV("CommandMethord::writeCommand out real_len:", written);
    }
    return written;
}

int CommandMethord::writeCommandPieces(std::initializer_list<CommandPiece> pieces) {
    int total = 0;
    std::lock_guard<std::mutex> lock(printer_->commandLock());
    for (const CommandPiece& piece : pieces) {
        LOGV(printer_, "CommandMethord::writeCommandPieces piece of", piece.length);
        if (piece.length == 0) continue;
        int written = 0;
        printer_->getConnection()->write(
            reinterpret_cast<unsigned char*>(const_cast<char*>(piece.data)),
            static_cast<int>(piece.length), &written);
        total += written;
    }
    return total;
}

std::string CommandMethord::writeAndReadData(std::string command) {
    LOGV("CommandMethord::writeAndReadData in data:\r\n", command);
    std::lock_guard<std::mutex> lock(printer_->commandLock());
    Connection* connection = printer_->getConnection();
    int written = 0;
    connection->write(reinterpret_cast<unsigned char*>(&command[0]),
                      static_cast<int>(command.size()), &written);
    ReplyBuffer buffer;
    int received = 0;
    connection->read(buffer.bytes(), 0, &received);
    std::string reply(buffer.data, static_cast<size_t>(clampCount(received)));
    LOGV("CommandMethord::writeAndReadData out readData:\r\n", reply);
    return reply;
}

std::string CommandMethord::writeAndReadDataAfterClear(std::string command, int clearTimeout,
                                                       int readTimeout) {
    LOGV("CommandMethord::writeAndReadDataAfterClear in data:\r\n", command);
    std::lock_guard<std::mutex> lock(printer_->commandLock());
    Connection* connection = printer_->getConnection();
    ReplyBuffer buffer;
    ReadTimeoutRestore restore(connection);

    connection->setReadTimeout(static_cast<unsigned>(clearTimeout));
    int received = 0;
    connection->read(buffer.bytes(), 0, &received);
    if (received > 0) LOGD("CommandMethord::writeAndReadDataAfterClear clear length", received);

    connection->setReadTimeout(readTimeout >= 1 ? static_cast<unsigned>(readTimeout)
                                                : restore.saved());
    int written = 0;
    connection->write(reinterpret_cast<unsigned char*>(&command[0]),
                      static_cast<int>(command.size()), &written);
    LOGV("CommandMethord::writeAndReadDataAfterClear real write len ", written);

    std::memset(buffer.data, 0, kReplyBufferSize);
    received = 0;
    connection->read(buffer.bytes(), 0, &received);
    std::string reply(buffer.data, static_cast<size_t>(clampCount(received)));
    if (readTimeout >= 1) connection->setReadTimeout(restore.saved());
    restore.dismiss();
    LOGV("CommandMethord::writeAndReadDataAfterClear out readData:\r\n", reply);
    return reply;
}

std::string CommandMethord::readCommandTimeout(int timeout) {
    LOGV("CommandMethord::readCommandTimeout start, timeout=", timeout);
    std::lock_guard<std::mutex> lock(printer_->commandLock());
    Connection* connection = printer_->getConnection();
    ReplyBuffer buffer;
    ReadTimeoutRestore restore(connection);
    connection->setReadTimeout(static_cast<unsigned>(timeout));
    int received = 0;
    connection->read(buffer.bytes(), 0, &received);
    if (received > 0) LOGD("CommandMethord::readCommandTimeout read length", received);
    connection->setReadTimeout(restore.saved());
    restore.dismiss();
    std::string data(buffer.data, static_cast<size_t>(clampCount(received)));
    LOGV("CommandMethord::readCommandTimeout out readData:\r\n", data);
    return data;
}

int CommandMethord::getPortType() {
    return static_cast<int>(printer_->getConnection()->getPortType());
}

int CommandMethord::ReadFromEEP(const char* command) {
    writeCommand(command ? command : "");
    sleep_ms(50);
    ReplyBuffer buffer;
    int received = 0;
    readString(buffer.data, kLoopReadSize, &received);
    received = std::min(clampCount(received), kLoopReadSize);
    // The value is the last hexadecimal field of the reply.
    const char* from = received > 6 ? buffer.data + received - 6 : buffer.data;
    unsigned value = 0;
    if (std::sscanf(from, "%x", &value) != 1) return 0;
    return static_cast<int>(value);
}

char* CommandMethord::ReadStringData(const char* command, int* received) {
    writeCommand(command ? command : "");
    ReplyBuffer buffer;
    int count = 0;
    readString(buffer.data, 0, &count);
    count = clampCount(count);
    if (received) *received = count;
    if (count == 0) {
        LOGE("ReadStringData read length 0");
        throw ExceptionSDK(COMMUNICATION_ERROR);
    }
    return buffer.release();
}

char* CommandMethord::ReadStringToString(char* command, unsigned* received, char* terminator) {
    writeCommand(command ? command : "");
    sleep_ms(100);
    ReplyBuffer buffer;
    unsigned total = 0;
    unsigned since = GetTickCount();
    const char* end = terminator ? terminator : "";
    // A reply that fills the buffer without its terminator ends the loop; the
    // rest stays unread on the line.
    while (roomFor(total) > 0) {
        int count = 0;
        readString(buffer.data + total, static_cast<unsigned>(roomFor(total)), &count);
        count = std::max(0, std::min(count, roomFor(total)));
        if (count > 0) {
            total += static_cast<unsigned>(count);
            since = GetTickCount();
            if (std::strstr(buffer.data, end) != nullptr) break;
        } else {
            if (expired(since, replyLoopLimitMs_)) break;
            sleep_ms(1);  // nothing waiting: do not spin on a transport that returns at once
        }
    }
    if (received) *received = total;
    return buffer.release();
}

char* CommandMethord::ReadStringDataByExplain(char* command, unsigned* received) {
    const char* text = command ? command : "";
    int written = 0;
    printer_->getConnection()->write(reinterpret_cast<unsigned char*>(const_cast<char*>(text)),
                                     static_cast<int>(std::strlen(text)), &written);
    sleep_ms(100);
    ReplyBuffer buffer;
    unsigned total = 0;
    auto readMore = [&]() {
        int count = 0;
        printer_->getConnection()->read(buffer.bytes() + total, roomFor(total), &count);
        count = std::max(0, std::min(count, roomFor(total)));
        total += static_cast<unsigned>(count);
        if (count == 0) sleep_ms(1);
    };

    unsigned start = GetTickCount();
    while (std::strstr(buffer.data, "\r\n") == nullptr && roomFor(total) > 0 &&
           !expired(start, replyLoopLimitMs_))
        readMore();

    // The first line holds the number of lines that follow.
    char firstLine[100] = {0};
    int lines = 0;
    if (std::sscanf(buffer.data, "%99[^\r]", firstLine) == 1) std::sscanf(firstLine, "%d", &lines);

    start = GetTickCount();
    auto lineFeeds = [&]() {
        return static_cast<long>(std::count(buffer.data, buffer.data + total, '\n'));
    };
    while (lineFeeds() < static_cast<long>(lines) + 1 && roomFor(total) > 0 &&
           !expired(start, replyLoopLimitMs_))
        readMore();

    if (received) *received = total;
    return buffer.release();
}

// Splits a path such as E:\LOGO.GRF into drive E and name LOGO.GRF and returns 0; anything else
// returns 3. Either output may be null. drive needs two bytes, and name needs room for everything
// after the separator plus the terminator.
int CommandMethord::SplitPath(char* path, char* drive, char* name) {
    if (drive) drive[0] = '\0';
    if (name) name[0] = '\0';
    if (path == nullptr || path[0] == '\0' || path[1] == '\0' || path[1] != ':') return 3;
    // The drive is filled in before the separator is checked, so E:LOGO returns 3 with drive set
    // to E and name empty.
    if (drive) {
        drive[0] = path[0];
        drive[1] = '\0';
    }
    if (path[2] == '\\' || path[2] == '/') {
        if (name) std::strcpy(name, path + 3);
        return 0;
    }
    return 3;
}

// Checks the PCX signature byte, one bit per pixel and one colour plane, which together mean a
// two-colour image. The header must be at least 66 bytes long, as index 65 is read.
bool CommandMethord::IsBlackWhitePCX(unsigned char* header) {
    return header != nullptr && header[0] == 0x0A && header[3] == 1 && header[65] == 1;
}

// Accepts 1 to 8 bytes, extension included: LOGO.GRF has 8 and passes, LOGO1.GRF has 9 and fails.
// Slashes are refused because SplitPath treats them as the separator after the drive.
bool CommandMethord::CheckStoredName(char* name) {
    if (name == nullptr) return false;
    size_t length = std::strlen(name);
    if (length < 1 || length > 8) return false;
    return std::strpbrk(name, "/\\") == nullptr;
}

// Pairs are stored as rows, then columns, and the order counts: 8 by 18 is accepted, 18 by 8 is
// not. The pair 0, 0 is in the table and so is accepted too.
bool CommandMethord::ValidRowsColumnsDM(int rows, int columns) {
    static const int kSizes[][2] = {
        {8, 18},  {8, 32},  {12, 26},   {12, 36},   {16, 36},   {16, 48},   {10, 10}, {12, 12},
        {14, 14}, {16, 16}, {18, 18},   {20, 20},   {22, 22},   {24, 24},   {26, 26}, {32, 32},
        {36, 36}, {40, 40}, {44, 44},   {48, 48},   {52, 52},   {64, 64},   {72, 72}, {80, 80},
        {88, 88}, {96, 96}, {104, 104}, {120, 120}, {132, 132}, {144, 144}, {0, 0},
    };
    for (const auto& size : kSizes)
        if (size[0] == rows && size[1] == columns) return true;
    return false;
}

// Sleeps at least the given time even when signals arrive, since nanosleep writes the remaining
// time back and the loops continue with it.
void sleep_ms(unsigned ms) {
    if (ms == 0) return;
    if (ms >= 1000) {
        struct timespec whole = {static_cast<time_t>(ms / 1000), 0};
        while (nanosleep(&whole, &whole) != 0) {
        }
    }
    // Seconds are split off because nanosleep refuses a nanosecond field of 1000000000 or more,
    // and the loop would then never end. For 2500 ms the first part sleeps 2 s and this one
    // 500000000 ns.
    struct timespec rest = {0, static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&rest, &rest) != 0) {
    }
}

unsigned GetTickCount() {
    struct timeval now;
    gettimeofday(&now, nullptr);
    return static_cast<unsigned>(static_cast<unsigned long long>(now.tv_sec) * 1000ULL +
                                 static_cast<unsigned long long>(now.tv_usec) / 1000ULL);
}

// Both sides are char text, so this is a byte copy with no change of encoding. target must hold
// the whole source and its terminator; if either pointer is null nothing is copied.
void wchar2char(char* source, char* target, unsigned, unsigned*) {
    if (source && target) std::strcpy(target, source);
}

void char2wchar(char* source, char* target, unsigned, unsigned*) {
    if (source && target) std::strcpy(target, source);
}

}  // namespace ORLN
