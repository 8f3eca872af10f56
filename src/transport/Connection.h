// The transport contract. Every byte the library exchanges with a printer goes
// through one Connection. Failures are thrown as ExceptionSDK; no operation
// except discoverDevice returns a value. Times are milliseconds.
//
// The public operations are written once here: they check the arguments and
// the state, log the refusals, keep the time-out fields and sleep the waits
// after a read or write. A transport implements only the protected hooks
// (open, close, send, readSome, describe) and the receive primitive, which
// make its own system calls; the optional ones default to what most lines
// need. A subclass cannot forget a check or a wait. Exchanges on one
// connection are serialised by the printer's command lock; the time-out
// setters may run beside one (the fields are atomic), so a hook that applies a
// time-out to the device guards what a read depends on itself.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "LabelPrinterSDK.h"

namespace ORLN {

class Connection {
  public:
    // What kind of line a connection is, for the few commands that differ by
    // line (a trace file needs no pause, a network line frames some replies).
    enum class Line { Unknown, Network, Serial, File, Java };

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    // Does not disconnect: the owner calls disconnect() first where it must.
    virtual ~Connection() {}

    // Fills `port_info` (of `port_info_bytes` bytes) with the devices found and
    // stores the bytes needed in *need_bytes; returns the count found. Blocks up
    // to the discovery time-out. Optional: by default not supported (code 11).
    virtual int discoverDevice(char* port_info, unsigned int port_info_bytes,
                               unsigned int* need_bytes);
    // Opens the device described by the member record of `portInfo` (open());
    // disconnects first when already connected. A record of another port type
    // is refused with code 2; a failure leaves connectedFlag 0.
    void connect(PortInfo* portInfo);
    // Reads up to `need_read_len` bytes into `receive_buf` and stores the count
    // in *real_read_len, then sleeps the wait after a read. need_read_len < 1
    // collects until the line goes quiet or the read time-out passes, on the
    // lines that have that form (the callers pass 10240-byte buffers); on the
    // others it is the line's own read of what is there (readSome).
    void read(unsigned char* receive_buf, int need_read_len, int* real_read_len);
    // Sends `data_len` bytes, stores the count sent in *real_write_len, then
    // sleeps the wait after a write.
    void write(unsigned char* data, int data_len, int* real_write_len);
    // Bytes of one command that lie in several places (header, caller data,
    // trailer); empty pieces are skipped.
    struct Piece {
        const char* data;
        size_t length;
    };
    // Sends the pieces in order, as one write of their joined bytes would, and
    // stores the count sent in *real_write_len; one wait after the whole.
    void writePieces(const Piece* pieces, size_t count, int* real_write_len);
    // Text form of write; no transport supports it (code 11).
    void write(char* text);
    // One-line description of the open port; *need_bytes = length + 1. A null
    // buffer or count, or size 0: code 2; a short buffer: code 10 after the
    // count is set. A line without a description leaves all three untouched.
    void getConnectionInfo(char* buffer, unsigned int size, unsigned int* need_bytes);
    // Apply the time-out to the device where the line can, then store it.
    void setReadTimeout(unsigned int ms);
    void setWriteTimeout(unsigned int ms);
    // Store the value; any value, 0 included.
    void setWaitTimeAfterRead(unsigned int ms) { waitTimeAfterRead = ms; }
    void setWaitTimeAfterWrite(unsigned int ms) { waitTimeAfterWrite = ms; }
    void setDiscoverDeviceTimeout(unsigned int ms);
    // Closes the device if open (close()) and sets connectedFlag to 0; harmless
    // when closed. A close that fails keeps the flag unless the line says
    // otherwise.
    void disconnect();
    // Collects into `buffer` until the line goes quiet or `timeout_ms` passes;
    // stores the count in *read_len. Lines without that form: code 11.
    void readUntilTimeout(unsigned char* buffer, int* read_len, int timeout_ms);

    // The one primitive the shared reply loop (transport/ReplyReader.h) needs:
    // receives at most `capacity` (>= 1) bytes of what arrives within `wait_ms`
    // (0: only what is already there). Returns the count, 0 when nothing came
    // within the wait, or kPeerClosed once the peer has closed or the input
    // has ended. Port failures throw 3. Called under the command lock by the
    // exchange and by the reads above; may block up to wait_ms.
    static constexpr int kPeerClosed = -1;
    virtual int receive(unsigned char* buffer, int capacity, int wait_ms) = 0;
    // Whether input waiting before a request is stale (left over from an
    // earlier exchange) and is dropped before the request is written. Not for
    // a source whose input is the replies themselves, read in order.
    virtual bool dropsStaleInput() const { return true; }

    // The kind of line of the port type this connection was built for.
    Line line() const;

    // The waits after a read and after a write, slept when not 0.
    void waitAfterRead() const;
    void waitAfterWrite() const;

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

    // What the public operations check before they call a hook, and the
    // first word of their error lines. Without a name (a trace file, a test
    // double) they check nothing, wait nothing and leave it to the hooks.
    struct Checks {
        const char* name = nullptr;  // "ConnectionNet"
        // The line of a refused operation on a closed port (code 1); null:
        // no such check (the port itself reports a closed line).
        const char* readNotOpen = nullptr;
        const char* writeNotOpen = nullptr;
        const char* piecesNotOpen = nullptr;
        const char* setReadNotOpen = nullptr;
        const char* setWriteNotOpen = nullptr;
        bool emptyWriteRefused = false;    // a write of no bytes is code 2
        bool negativeReadRefused = false;  // a read size below 0 is code 2
        bool timeoutRangeChecked = false;  // a time-out of 2^31 ms or more is code 2
        // Above 0: a read of size below 1 collects until quiet into at most
        // this many bytes (the rest of a longer reply is read and dropped).
        int quietReadCapacity = 0;
    };

  protected:
    explicit Connection(const Checks& checks);
    Connection();

    // ---- hooks ----
    // Takes the member record (null: the one kept) and opens the device; a
    // record of another type is code 2. Called with the port closed.
    virtual void open(PortInfo* portInfo) = 0;
    // Closes the device if open; never called concurrently with I/O.
    virtual void close() = 0;
    // Sends `length` bytes (the arguments checked) and stores the count sent
    // in *sent, also when it throws.
    virtual void send(const unsigned char* data, int length, int* sent) = 0;
    // The pieces as one send would take their joined bytes. Default: one
    // send() per non-empty piece (a trace file keeps its writes).
    virtual void sendPieces(const Piece* pieces, size_t count, int* sent);
    // The line's own read of `need` bytes (the arguments checked), and of
    // size below 1 on a line without the quiet form; stores the count.
    virtual void readSome(unsigned char* buffer, int need, int* count) = 0;
    // The description text (snprintf's result); below 0: the line has none.
    virtual int describe(char* text, size_t size) const = 0;
    // Applies an accepted time-out to the device and returns the value to
    // store (a line may raise it). Default: nothing to apply.
    virtual unsigned applyReadTimeout(unsigned ms) { return ms; }
    virtual unsigned applyWriteTimeout(unsigned ms) { return ms; }

    // Code 2 after the line "<transport>: connect-----INVALID_PARAMETER." for a
    // record (not null) of a port type other than `type`.
    static void checkRecordType(const PortInfo* portInfo, uint32_t type, const char* transport);
    // Code 1 after the error line `text` while not connected (no-op for null).
    void requireOpen(const char* text) const;
    // The checks of a read: open, buffer (9), count and size (2).
    void checkReadArguments(const unsigned char* buffer, const int* count, int size) const;
    const Checks& checks() const { return checks_; }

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

  private:
    void setTimeout(unsigned int ms, bool forRead);
    // The read-until-quiet form into at most Checks::quietReadCapacity bytes.
    void collectUntilQuiet(unsigned char* buffer, int* count, int timeout_ms);

    Checks checks_;
};

}  // namespace ORLN
