#include "transport/ConnectionFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "log/Log.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

namespace {

// The standard streams are borrowed, never closed. False when closing failed
// (for an output stream: buffered bytes were lost).
bool closeStream(FILE*& stream) {
    bool ok = true;
    if (stream && stream != stdout && stream != stdin) ok = std::fclose(stream) == 0;
    stream = nullptr;
    return ok;
}

// Opens the input without waiting: a FIFO with no writer yet would block a
// plain open for ever. Reads then take what is there and never wait either.
FILE* openInput(const char* path) {
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;  // a missing file serves no data
    FILE* stream = ::fdopen(fd, "rb");
    if (stream == nullptr) ::close(fd);
    return stream;
}

}  // namespace

std::string ConnectionFile::writeFailureSentence(const char* verb, int error) const {
    std::string why = error == ENOSPC ? "the disk is full" : system_reason(error);
    return std::string("cannot ") + verb + " the trace file " + outputPath_ + ": " + why;
}

ConnectionFile::~ConnectionFile() {
    closeStream(output_);
    closeStream(input_);
}

void ConnectionFile::open(PortInfo* portInfo) {
    if (portInfo == nullptr) throw ExceptionSDK(INVALID_PARAMETER);
    PortInfoFile& file = portInfo->file;
    // The paths must be terminated inside their fields.
    if (std::memchr(file.outputPath, 0, sizeof file.outputPath) == nullptr ||
        std::memchr(file.inputPath, 0, sizeof file.inputPath) == nullptr) {
        LOGE("ConnectionFile: connect-----INVALID_PARAMETER.");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    LOGD("ORLN::ConnectionFile::connect ", file.outputPath);
    checkRecordType(portInfo, LPSDK_PORT_FILE, "ConnectionFile");
    outputPath_ = file.outputPath;
    if (std::strcmp(file.outputPath, "stdout") == 0) {
        output_ = stdout;
    } else {
        output_ = std::fopen(file.outputPath, "w+be");
        if (output_ == nullptr) {
            const int error = errno;
            LOGE("ConnectionFile::connect fopen error ", file.outputPath, std::strerror(error));
            throw ExceptionSDK(OPEN_FILE_ERROR,
                               "cannot create the trace file " + outputPath_ + ": " +
                                   (error == ENOENT ? "no such directory" : system_reason(error)));
        }
    }
    if (file.inputPath[0] != '\0') {
        if (std::strcmp(file.inputPath, "stdin") == 0) {
            input_ = stdin;
        } else {
            input_ = openInput(file.inputPath);
        }
    }
}

void ConnectionFile::readSome(unsigned char* receive_buf, int need_read_len, int* real_read_len) {
    if (input_ == nullptr) return;
    if (receive_buf == nullptr) throw ExceptionSDK(INVALID_BUFFER);
    size_t wanted = need_read_len < 1 ? static_cast<size_t>(kQuietReadCapacity)
                                      : static_cast<size_t>(need_read_len);
    size_t count = std::fread(receive_buf, 1, wanted, input_);
    if (real_read_len) *real_read_len = static_cast<int>(count);
}

int ConnectionFile::receive(unsigned char* buffer, int capacity, int) {
    if (input_ == nullptr || capacity < 1) return kPeerClosed;
    size_t count = std::fread(buffer, 1, static_cast<size_t>(capacity), input_);
    return count == 0 ? kPeerClosed : static_cast<int>(count);
}

void ConnectionFile::send(const unsigned char* data, int data_len, int* real_write_len) {
    if (output_ == nullptr) throw ExceptionSDK(INVALID_HANDLE);
    if (data_len < 0 || (data == nullptr && data_len > 0)) throw ExceptionSDK(INVALID_PARAMETER);
    size_t count = data_len > 0 ? std::fwrite(data, 1, static_cast<size_t>(data_len), output_) : 0;
    LOGD("ConnectionFile::write ", count, " data_len=", data_len);
    if (real_write_len) *real_write_len = static_cast<int>(count);
    // Writes are buffered; once the file refused bytes (a full disk, a failing
    // device) the stream's error stays set, and this write and every later one
    // report it, as the disconnect does for bytes still buffered.
    if (count != static_cast<size_t>(data_len) || std::ferror(output_)) {
        const int error = errno;
        LOGE("ConnectionFile::write failed, written ", count, " of ", data_len,
             std::strerror(error));
        throw ExceptionSDK(COMMUNICATION_ERROR, writeFailureSentence("write", error));
    }
}

void ConnectionFile::writtenBytes(std::vector<unsigned char>& out) {
    if (output_ == nullptr) throw ExceptionSDK(INVALID_HANDLE);
    if (output_ == stdout) {
        LOGE(
            "ConnectionFile::writtenBytes the trace goes to standard output, which cannot be read "
            "back");
        throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
    }
    if (std::fflush(output_) != 0) {
        LOGE("ConnectionFile::writtenBytes flush failed ", std::strerror(errno));
        throw ExceptionSDK(FILE_OPERATE_ERROR);
    }
    const int fd = ::fileno(output_);
    unsigned char chunk[65536];
    off_t at = 0;
    for (;;) {
        ssize_t n = ::pread(fd, chunk, sizeof chunk, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            LOGE("ConnectionFile::writtenBytes read back failed ", std::strerror(errno));
            throw ExceptionSDK(FILE_OPERATE_ERROR);
        }
        if (n == 0) break;
        out.insert(out.end(), chunk, chunk + n);
        at += n;
    }
}

void ConnectionFile::close() {
    bool flushed = output_ == nullptr || std::fflush(output_) == 0;
    int flushError = errno;
    bool closed = closeStream(output_);
    int closeError = errno;
    closeStream(input_);
    connectedFlag = 0;
    if (!flushed || !closed) {
        LOGE("ConnectionFile::disconnect output not saved ",
             std::strerror(flushed ? closeError : flushError));
        throw ExceptionSDK(COMMUNICATION_ERROR,
                           writeFailureSentence("save", flushed ? closeError : flushError));
    }
}

}  // namespace ORLN
