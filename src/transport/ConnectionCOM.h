// Serial transport (port type 1): a printer on a tty device, driven through
// CCOMPort. Port names are completed to device paths ("S1" and "ttyS1" both
// open /dev/ttyS1); replies are collected by the transports' shared
// read-until-quiet loop over the input queue.
#pragma once

#include <memory>

#include "transport/CCOMPort.h"
#include "transport/Connection.h"

namespace ORLN {

// Longest device path the serial transport opens.
constexpr size_t kComPathMax = 29;

// Completes a port name to the device path: "" -> "/dev/tty", "/dev/..."
// unchanged, "tty..." -> "/dev/" + name, else "/dev/tty" + name. False (and
// `path` untouched) when the result is longer than kComPathMax.
bool com_device_path(const char* name, char (&path)[32]);

// VTIME (tenths of a second, low 8 bits) for a time-out of `ms`, which the
// caller has raised to at least 100. A value whose low 8 bits are 0 gives 255,
// since VTIME 0 with VMIN above 0 would let a read wait for ever.
unsigned char com_vtime(unsigned ms);

class ConnectionCOM : public Connection {
  public:
    // Most bytes one read-until-quiet keeps (the generators' reply buffer);
    // the rest of a longer reply is read and dropped with a warning.
    static constexpr int kReadUntilTimeoutCapacity = 10240;
    // Write block size; each block is waited for separately.
    static constexpr int kWriteBlock = 1024;
    // Waits the port gets at connect.
    static constexpr unsigned kConnectTimeoutMs = 3000;

    explicit ConnectionCOM(const tagPortInfoCOM* info);
    // The same over a port of the caller's (a subclass that watches the calls).
    ConnectionCOM(const tagPortInfoCOM* info, std::unique_ptr<CCOMPort> port);
    ~ConnectionCOM() override;

    // Receives what is waiting in the input queue, at most `capacity` bytes,
    // waiting up to `wait_ms` for the first byte (the queue is looked at at
    // least every 10 ms). Returns the count, 0 when nothing came; a line that
    // cannot report its queue (hung up) is code 3.
    int receive(unsigned char* buffer, int capacity, int wait_ms) override;

    CCOMPort* port() const { return port_.get(); }

  protected:
    void open(PortInfo* portInfo) override;
    void close() override;
    // In blocks of kWriteBlock bytes; a short block stops the write (code 3).
    // A length of 0 or below writes nothing.
    void send(const unsigned char* data, int length, int* sent) override;
    // The pieces joined into the port's write blocks: one port write for a
    // command that fits one block.
    void sendPieces(const Piece* pieces, size_t count, int* sent) override;
    // One port read: waits up to the port's read time-out for the first byte.
    void readSome(unsigned char* buffer, int need, int* count) override;
    int describe(char* text, size_t size) const override;
    // Also the port's wait for the first byte of a sized read.
    unsigned applyReadTimeout(unsigned ms) override;
    // Also the port's wait for each write block.
    unsigned applyWriteTimeout(unsigned ms) override;

  private:
    struct TimeoutMessages;
    // Shared body of the two time-out hooks: VTIME (and VMIN 0 for writes)
    // on the open line, then the port's wait; returns the value to store.
    unsigned applyTimeout(unsigned int ms, bool forRead, const TimeoutMessages& text);
    // One port write of at most kWriteBlock bytes, added to *real_write_len;
    // a short or failed write is code 3.
    void writeBlock(const char* data, int length, int* real_write_len);

    tagPortInfoCOM info_;
    std::unique_ptr<CCOMPort> port_;
    TimeoutConfigRec portTimeouts_{kConnectTimeoutMs, kConnectTimeoutMs, 0, 0};
};

}  // namespace ORLN
