// File trace: writes the command stream into a file (or standard output) and
// serves reads from an optional input file (or standard input).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "transport/Connection.h"

namespace ORLN {

class ConnectionFile : public Connection {
  public:
    // A read that asks for "until quiet" (length below 1) takes at most this many
    // bytes of the input file: the size of the reply buffers the callers pass.
    static constexpr int kQuietReadCapacity = 10240;

    ConnectionFile() = default;
    // Closes streams still open (a connect that failed later on), quietly.
    ~ConnectionFile() override;

    void connect(PortInfo* portInfo) override;
    void read(unsigned char* receive_buf, int need_read_len, int* real_read_len) override;
    void write(unsigned char* data, int data_len, int* real_write_len) override;
    using Connection::write;
    // Leaves the caller's buffer and count untouched: a file has no port description.
    void getConnectionInfo(char*, unsigned int, unsigned int*) override {}
    // The input file is read without waiting: what it holds is there at once,
    // and its end is the end of every reply (kPeerClosed), so an exchange
    // without an input file, or past its end, ends at once.
    int receive(unsigned char* buffer, int capacity, int wait_ms) override;
    // The input file holds the replies: nothing in it is stale.
    bool dropsStaleInput() const override { return false; }
    void setReadTimeout(unsigned int ms) override {
        checkTimeoutRange(ms, "ConnectionFile: setReadTimeout-----");
        readTimeout = ms;
    }
    void setWriteTimeout(unsigned int ms) override {
        checkTimeoutRange(ms, "ConnectionFile: setWriteTimeout-----");
        writeTimeout = ms;
    }
    void setWaitTimeAfterRead(unsigned int ms) override { waitTimeAfterRead = ms; }
    void setWaitTimeAfterWrite(unsigned int ms) override { waitTimeAfterWrite = ms; }
    void setDiscoverDeviceTimeout(unsigned int ms) override { discoverDeviceTimeout = ms; }
    void disconnect() override;
    // Appends to `out` every byte written so far (the buffered ones flushed
    // first), reading the output file back without moving its position.
    // Throws 11 when the output is standard output, which cannot be read back.
    void writtenBytes(std::vector<unsigned char>& out);

  private:
    std::string writeFailureSentence(const char* verb, int error) const;

    FILE* input_ = nullptr;
    FILE* output_ = nullptr;
    std::string outputPath_;  // for the sentences of failures
};

}  // namespace ORLN
