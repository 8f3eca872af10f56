// The transport contract. Every byte the library exchanges with a printer goes
// through one Connection. Failures are thrown as ExceptionSDK; no operation
// except discoverDevice returns a value. Times are milliseconds.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "LabelPrinterSDK.h"

namespace ORLN {

class Connection {
  public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    // Does not disconnect: the owner calls disconnect() first where it must.
    virtual ~Connection() {}

    // Fills `port_info` (of `port_info_bytes` bytes) with the devices found and
    // stores the bytes needed in *need_bytes; returns the count found. Blocks up
    // to the discovery time-out. Base: not supported (code 11).
    virtual int discoverDevice(char* port_info, unsigned int port_info_bytes,
                               unsigned int* need_bytes);
    // Opens the device described by the member record of `portInfo`. Connects
    // again after disconnect() when already connected. A record of another
    // port type is refused with code 2; a failure leaves connectedFlag 0.
    virtual void connect(PortInfo* portInfo) = 0;
    // Reads up to `need_read_len` bytes into `receive_buf` and stores the count
    // in *real_read_len. need_read_len < 1 collects until the line goes quiet
    // or the read time-out passes (the callers pass 10240-byte buffers).
    virtual void read(unsigned char* receive_buf, int need_read_len, int* real_read_len) = 0;
    // Sends `data_len` bytes and stores the count sent in *real_write_len.
    virtual void write(unsigned char* data, int data_len, int* real_write_len) = 0;
    // Bytes of one command that lie in several places (header, caller data,
    // trailer); empty pieces are skipped.
    struct Piece {
        const char* data;
        size_t length;
    };
    // Sends the pieces in order, as one write of their joined bytes would, and
    // stores the count sent in *real_write_len. Base: one write() per piece (so
    // a file trace keeps its writes); the socket and serial transports hand
    // them to the line in one go.
    virtual void writePieces(const Piece* pieces, size_t count, int* real_write_len);
    // Text form of write; no transport supports it (code 11).
    virtual void write(char* text);
    // One-line description of the open port; *need_bytes = length + 1. A null
    // buffer or count, or size 0: code 2; a short buffer: code 10 after the
    // count is set.
    virtual void getConnectionInfo(char* buffer, unsigned int size, unsigned int* need_bytes) = 0;
    virtual void setReadTimeout(unsigned int ms) = 0;
    virtual void setWriteTimeout(unsigned int ms) = 0;
    virtual void setWaitTimeAfterRead(unsigned int ms) = 0;
    virtual void setWaitTimeAfterWrite(unsigned int ms) = 0;
    virtual void setDiscoverDeviceTimeout(unsigned int ms);
    // Closes the device if open and sets connectedFlag to 0; harmless when closed.
    virtual void disconnect() = 0;
    // Collects into `buffer` until the line goes quiet or `timeout_ms` passes;
    // stores the count in *read_len. Base: not supported (code 11).
    virtual void readUntilTimeout(unsigned char* buffer, int* read_len, int timeout_ms);

    // The one primitive the shared reply loop (transport/ReplyReader.h) needs:
    // receives at most `capacity` (>= 1) bytes of what arrives within `wait_ms`
    // (0: only what is already there). Returns the count, 0 when nothing came
    // within the wait, or kPeerClosed once the peer has closed or the input
    // has ended. Port failures throw 3. Base: one sized read(), which for a
    // transport without a wait of its own returns at once.
    static constexpr int kPeerClosed = -1;
    virtual int receive(unsigned char* buffer, int capacity, int wait_ms);
    // Whether input waiting before a request is stale (left over from an
    // earlier exchange) and is dropped before the request is written. Not for
    // a source whose input is the replies themselves, read in order.
    virtual bool dropsStaleInput() const { return true; }

    // Largest read or write time-out: the time arithmetic of the platform
    // (signed 32-bit milliseconds) holds nothing longer.
    static constexpr unsigned int kMaxTimeoutMs = 0x7FFFFFFFu;
    // Throws 2 (after an error line naming `who`) for a time-out of 2^31 ms or more.
    static void checkTimeoutRange(unsigned int ms, const char* who);

    void setConnectedFlag(unsigned int flag) { connectedFlag = flag; }
    unsigned int getConnectedFlag() const { return connectedFlag; }
    void setPortType(unsigned int type) { portType = type; }
    unsigned int getPortType() const { return portType; }
    unsigned int getReadTimeout() const { return readTimeout; }
    unsigned int getWriteTimeout() const { return writeTimeout; }
    unsigned int getWaitTimeAfterRead() const { return waitTimeAfterRead; }
    unsigned int getWaitTimeAfterWrite() const { return waitTimeAfterWrite; }
    unsigned int getDiscoverDeviceTimeout() const { return discoverDeviceTimeout; }
    // The four time-outs in the order of the public TimeoutParams record.
    TimeoutParams getTimeouts() const;

  protected:
    // The getConnectionInfo rule for `text`: checks the arguments (code 2),
    // sets *need_bytes to the length + 1, refuses a short buffer (code 10) and
    // copies. Log lines start with `transport` ("ConnectionNet").
    static void copyConnectionInfo(const char* transport, const char* text, char* buffer,
                                   unsigned int size, unsigned int* need_bytes);

    unsigned int portType = 0;
    unsigned int connectedFlag = 0;
    // These four lie in the order of TimeoutParams; setters store what they
    // accept. Settings are atomic: SetPortTimeout may change them while an
    // exchange on another thread reads them.
    std::atomic<unsigned int> readTimeout{90000};
    std::atomic<unsigned int> writeTimeout{3000};
    std::atomic<unsigned int> waitTimeAfterRead{0};
    std::atomic<unsigned int> waitTimeAfterWrite{0};
    std::atomic<unsigned int> discoverDeviceTimeout{3000};
};

}  // namespace ORLN
