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

    // The input file is read without waiting: what it holds is there at once,
    // and its end is the end of every reply (kPeerClosed), so an exchange
    // without an input file, or past its end, ends at once.
    int receive(unsigned char* buffer, int capacity, int wait_ms) override;
    // The input file holds the replies: nothing in it is stale.
    bool dropsStaleInput() const override { return false; }
    // Appends to `out` every byte written so far (the buffered ones flushed
    // first), reading the output file back without moving its position.
    // Throws 11 when the output is standard output, which cannot be read back.
    void writtenBytes(std::vector<unsigned char>& out);

  protected:
    void open(PortInfo* portInfo) override;
    // Flushes and closes the streams; the trace is closed (connectedFlag 0)
    // also when bytes were lost, which is code 3.
    void close() override;
    // Without an output stream: code 1. A count below 0, or no data for a
    // count above 0: code 2; the count pointer may be null.
    void send(const unsigned char* data, int length, int* sent) override;
    // Without an input file: returns at once and leaves *count as it is.
    // Otherwise at most `need` bytes (kQuietReadCapacity for need < 1) of it.
    void readSome(unsigned char* buffer, int need, int* count) override;
    // A file has no port description: the caller's buffer and count stay.
    int describe(char*, size_t) const override { return -1; }
    // The time-outs are only stored (nothing waits on a file), within range.
    unsigned applyReadTimeout(unsigned ms) override {
        checkTimeoutRange(ms, "ConnectionFile: setReadTimeout-----");
        return ms;
    }
    unsigned applyWriteTimeout(unsigned ms) override {
        checkTimeoutRange(ms, "ConnectionFile: setWriteTimeout-----");
        return ms;
    }

  private:
    std::string writeFailureSentence(const char* verb, int error) const;

    FILE* input_ = nullptr;
    FILE* output_ = nullptr;
    std::string outputPath_;  // for the sentences of failures
};

}  // namespace ORLN
