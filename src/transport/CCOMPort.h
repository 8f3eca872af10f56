// A serial line on a tty device: the descriptor, its termios set-up, the
// supported baud rates and a mutex that serialises the virtual operations.
// Operations return plain result codes (CCOMPort::Result); nothing throws.
#pragma once

#include <termios.h>

#include <cstdint>
#include <map>
#include <mutex>

// Read and write waits of the port in milliseconds; the last two values are
// kept and not used.
struct TimeoutConfigRec {
    uint32_t readTimeout;
    uint32_t writeTimeout;
    uint32_t reserved1;
    uint32_t reserved2;
};

// What OpenPort needs: the device path and the line parameters.
struct ComPortParams {
    char path[32];
    int32_t baudrate;
    int32_t dataBits;     // 8, anything else gives 7
    int32_t stopBits;     // 0 one stop bit, 1 two
    int32_t parity;       // 1 odd, 2 even, other none
    int32_t flowControl;  // 0..3, stored only: hardware flow control stays off
};

class CCOMPort {
  public:
    enum Result : int {
        OK = 0,
        INVALID_ARGUMENT = 1,  // or a parameter the port does not support
        NOT_OPEN = 2,
        IO_FAILURE = 3,   // open, termios, short write, read of nothing
        WAIT_FAILED = 4,  // the device did not become ready in time
    };

    CCOMPort();
    CCOMPort(const CCOMPort&) = delete;
    CCOMPort& operator=(const CCOMPort&) = delete;
    // Closes the device if it is still open.
    virtual ~CCOMPort();

    // `params` is a ComPortParams. Refuses a null record, a baud rate outside
    // the table and a flow control of 4 or more with 1; else ConnectCOM().
    virtual int OpenPort(void* params);
    // Writes `length` bytes within the write wait. *count = the bytes written;
    // 0 when all went out, 4 when the line took none in time, else 3.
    virtual int WritePort(const char* data, long length, long* count);
    // Waits up to the read wait for input, then one read of at most `size`
    // bytes, in which the line's VMIN/VTIME apply. 4 on silence, 3 when the
    // read brings nothing (a hung-up line).
    virtual int ReadPort(char* buffer, long size, int* count);
    // Stores the waits; 2 when no device is open.
    virtual int SetTimeouts(TimeoutConfigRec timeouts);
    // Bytes waiting in the input queue; 3 when the line cannot tell (hung up).
    virtual int GetComReadCount(int* count);
    virtual int SetHandle(long fd);
    // The descriptor, -1 while closed.
    virtual int GetHandle(long* fd);
    // Leaves the line raw without hardware flow control and closes it; always 0.
    virtual int ClosePort();

    void InitBaudrateMap();
    // The termios speed constant of `rate`, or 0 when the table lacks it.
    speed_t CheckBaudrate(int rate) const;
    // Closes a device still held, opens the path and sets the line up.
    int ConnectCOM();
    // Raw mode, speed, size, stop bits, parity, receiver on, modem lines
    // ignored, VMIN 25 / VTIME 1, applied at once; 3 when that fails.
    int SetPortPar();
    // ClosePort without the mutex.
    int CloseCOM();
    // Drops pending input.
    void ClearPort();
    // 1 when flow control is on, else whether the line shows CTS.
    int DeviceOnline();
    int CheckInit() const { return fd_ >= 0; }
    int SetPortTimeout() { return OK; }

  private:
    // Waits until `events` are possible, at most `ms`: >0 ready, 0 time-out, <0 failure.
    int waitFor(short events, int ms) const;

    int fd_ = -1;
    char path_[32] = {0};
    int baudrate_ = 57600;
    int dataBits_ = 8;
    int stopBits_ = 0;
    int parity_ = 0;
    int flowControl_ = 3;
    TimeoutConfigRec timeouts_{2000, 4000, 0, 0};
    std::map<int, speed_t> baudrates_;
    std::mutex mutex_;
};
