#include "transport/ConnectionFile.h"

#include <cstring>

#include "log/Log.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

namespace {

// The standard streams are borrowed, never closed.
void closeStream(FILE*& stream) {
    if (stream && stream != stdout && stream != stdin) std::fclose(stream);
    stream = nullptr;
}

}  // namespace

void ConnectionFile::connect(PortInfo* portInfo) {
    if (connectedFlag == 1) disconnect();
    if (portInfo == nullptr) throw ExceptionSDK(INVALID_PARAMETER);
    PortInfoFile& file = portInfo->file;
    // The paths must be terminated inside their fields.
    if (std::memchr(file.outputPath, 0, sizeof file.outputPath) == nullptr ||
        std::memchr(file.inputPath, 0, sizeof file.inputPath) == nullptr) {
        LOGE("ConnectionFile: connect-----INVALID_PARAMETER.");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    LOGD("ORLN::ConnectionFile::connect ", file.outputPath);
    if (portInfo->type != LPSDK_PORT_FILE) {
        LOGE("ConnectionFile: connect-----INVALID_PARAMETER.");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    if (std::strcmp(file.outputPath, "stdout") == 0) {
        output_ = stdout;
    } else {
        output_ = std::fopen(file.outputPath, "w+b");
        if (output_ == nullptr) {
            LOGW("ConnectionFile::connect fopen error ", file.outputPath);
            throw ExceptionSDK(COMMUNICATION_ERROR);
        }
    }
    if (file.inputPath[0] != '\0') {
        if (std::strcmp(file.inputPath, "stdin") == 0) {
            input_ = stdin;
        } else {
            input_ = std::fopen(file.inputPath, "rb");  // a missing file serves no data
        }
    }
    connectedFlag = 1;
}

void ConnectionFile::read(unsigned char* receive_buf, int need_read_len, int* real_read_len) {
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

void ConnectionFile::write(unsigned char* data, int data_len, int* real_write_len) {
    if (output_ == nullptr) throw ExceptionSDK(INVALID_HANDLE);
    if (data_len < 0 || (data == nullptr && data_len > 0)) throw ExceptionSDK(INVALID_PARAMETER);
    size_t count = data_len > 0 ? std::fwrite(data, 1, static_cast<size_t>(data_len), output_) : 0;
    LOGD("ConnectionFile::write ", count, " data_len=", data_len);
    if (real_write_len) *real_write_len = static_cast<int>(count);
}

void ConnectionFile::disconnect() {
    if (output_ == stdout) std::fflush(stdout);
    closeStream(output_);
    closeStream(input_);
    connectedFlag = 0;
}

}  // namespace ORLN
