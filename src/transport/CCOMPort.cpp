/*
 * Drives one serial line: it stores the line parameters, opens the tty, puts it into raw mode and
 * moves bytes with bounded waits. OpenPort leads through ConnectCOM to SetPortPar, which works
 * from the stored parameters; reads and writes then share the descriptor fd_, where -1 means
 * closed. The public operations hold mutex_ while they run, and helpers such as ConnectCOM and
 * CloseCOM take no lock. The mutex is not recursive, so code that already holds it must call the
 * helpers, not the public operations.
 */
#include "transport/CCOMPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "log/Log.h"
#include "transport/SocketFunctions.h"
#include "util/Clock.h"

namespace {

// The descriptor stays non-blocking, so that no write can outlast the write
// wait; a read switches it to blocking for its one call, so that the line's
// VMIN/VTIME decide how much one read gathers.
bool setBlocking(int fd, bool blocking) {
    int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0) return false;
    flags = blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK;
    return fcntl(fd, F_SETFL, flags) == 0;
}

}  // namespace

CCOMPort::CCOMPort() {
    InitBaudrateMap();
}

CCOMPort::~CCOMPort() {
    CloseCOM();
}

void CCOMPort::InitBaudrateMap() {
    baudrates_ = {{4800, B4800},   {9600, B9600},   {19200, B19200},
                  {38400, B38400}, {57600, B57600}, {115200, B115200}};
}

// 0 can stand for a missing rate because it is the value of B0, which the table does not hold.
speed_t CCOMPort::CheckBaudrate(int rate) const {
    auto found = baudrates_.find(rate);
    return found == baudrates_.end() ? 0 : found->second;
}

int CCOMPort::OpenPort(void* params) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (params == nullptr) return INVALID_ARGUMENT;
    const ComPortParams& p = *static_cast<const ComPortParams*>(params);
    // These checks come before anything is stored, so a refused call leaves the former parameters
    // and a device still open as they were.
    if (CheckBaudrate(p.baudrate) == 0 || p.flowControl >= 4) return INVALID_ARGUMENT;
    std::memcpy(path_, p.path, sizeof path_);
    path_[sizeof path_ - 1] = '\0';
    baudrate_ = p.baudrate;
    dataBits_ = p.dataBits;
    stopBits_ = p.stopBits;
    parity_ = p.parity;
    flowControl_ = p.flowControl;
    return ConnectCOM();
}

int CCOMPort::ConnectCOM() {
    CloseCOM();
    // O_NOCTTY: a printer's tty must never become the controlling terminal of
    // the process (its hang-up would then signal the process). O_CLOEXEC: no
    // child inherits the line. O_NONBLOCK: the open does not wait for a carrier.
    int fd = open(path_, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        LOGE("CCOMPort::ConnectCOM open error ", path_, strerror(errno));
        return IO_FAILURE;
    }
    fd_ = fd;
    int result = SetPortPar();
    if (result != OK) {
        ::close(fd_);
        fd_ = -1;
        return result;
    }
    ClearPort();
    return OK;
}

int CCOMPort::SetPortPar() {
    termios t;
    if (tcgetattr(fd_, &t) != 0) {
        LOGE("CCOMPort::SetPortPar tcgetattr failed ", strerror(errno));
        return IO_FAILURE;
    }
    cfmakeraw(&t);
    speed_t speed = CheckBaudrate(baudrate_);
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    // The size bits are a field, not single flags, and cfmakeraw has just set CS8. Without
    // clearing them first, adding CS7 would leave the line at 8 bits.
    t.c_cflag &= ~CSIZE;
    t.c_cflag |= dataBits_ == 8 ? CS8 : CS7;
    if (stopBits_ != 0)
        t.c_cflag |= CSTOPB;
    else
        t.c_cflag &= ~CSTOPB;
    if (parity_ == 2) {
        t.c_cflag |= PARENB;
        t.c_cflag &= ~PARODD;
    } else if (parity_ == 1) {
        t.c_cflag |= PARENB | PARODD;
    } else {
        t.c_cflag &= ~PARENB;
    }
    t.c_cflag |= CREAD | CLOCAL;
    t.c_cflag &= ~CRTSCTS;
    t.c_iflag &= ~(BRKINT | INPCK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    t.c_lflag &= ~(ISIG | ICANON | ECHO | ECHOE);
    t.c_oflag &= ~OPOST;
    // With both values above 0, a blocking read returns once it has 25 bytes or its full request,
    // or when 0.1 s passes after the last byte. The timer starts only with the first byte, which
    // is why ReadPort polls for input before it reads.
    t.c_cc[VMIN] = 25;
    t.c_cc[VTIME] = 1;
    if (tcsetattr(fd_, TCSANOW, &t) != 0) {
        LOGE("CCOMPort::SetPortPar tcsetattr failed ", strerror(errno));
        return IO_FAILURE;
    }
    return OK;
}

int CCOMPort::SetTimeouts(TimeoutConfigRec timeouts) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fd_ < 0) return NOT_OPEN;
    timeouts_ = timeouts;
    return OK;
}

int CCOMPort::waitFor(short events, int ms) const {
    return ORLN::net::wait_for(fd_, events, ms);
}

int CCOMPort::ReadPort(char* buffer, long size, int* count) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (buffer == nullptr || count == nullptr || size <= 0) return INVALID_ARGUMENT;
    *count = 0;
    if (fd_ < 0) return NOT_OPEN;
    if (waitFor(POLLIN, static_cast<int>(timeouts_.readTimeout)) <= 0) return WAIT_FAILED;
    if (!setBlocking(fd_, true)) return IO_FAILURE;
    ssize_t n;
    do {
        n = ::read(fd_, buffer, static_cast<size_t>(size));
    } while (n < 0 && errno == EINTR);
    // Back to non-blocking whatever the read gave, since WritePort relies on write returning at
    // once when the line is full.
    setBlocking(fd_, false);
    if (n <= 0) return IO_FAILURE;
    *count = static_cast<int>(n);
    return OK;
}

int CCOMPort::WritePort(const char* data, long length, long* count) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (data == nullptr || count == nullptr || length <= 0) return INVALID_ARGUMENT;
    *count = 0;
    if (fd_ < 0) return NOT_OPEN;
    // The block may go out in pieces as the line takes them in, all within
    // one write wait.
    const ORLN::Deadline deadline(timeouts_.writeTimeout);
    long written = 0;
    while (written < length) {
        ssize_t n = ::write(fd_, data + written, static_cast<size_t>(length - written));
        if (n > 0) {
            written += n;
            continue;
        }
        // A full line (EAGAIN) or a signal (EINTR) is no failure: both fall through to the wait,
        // which gets only what is left of the shared deadline.
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            LOGE("CCOMPort::WritePort write failed ", strerror(errno));
            break;
        }
        // The line holds no more for now: wait until it takes bytes again.
        if (waitFor(POLLOUT, static_cast<int>(deadline.remainingMs())) <= 0) break;
    }
    *count = written;
    // A partial write is a failure, but *count still tells how far it got: 600 of 1024 bytes gives
    // IO_FAILURE with a count of 600.
    if (written == length) return OK;
    return written == 0 ? WAIT_FAILED : IO_FAILURE;
}

int CCOMPort::GetComReadCount(int* count) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (count == nullptr) return INVALID_ARGUMENT;
    if (fd_ < 0) return NOT_OPEN;
    int waiting = 0;
    if (ioctl(fd_, FIONREAD, &waiting) != 0) return IO_FAILURE;
    *count = waiting;
    return OK;
}

int CCOMPort::GetHandle(long* fd) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A closed port also answers OK, with -1 in *fd, so callers must test the descriptor as well
    // as the result.
    if (fd == nullptr) return INVALID_ARGUMENT;
    *fd = fd_;
    return OK;
}

int CCOMPort::SetHandle(long fd) {
    std::lock_guard<std::mutex> lock(mutex_);
    fd_ = static_cast<int>(fd);
    return OK;
}

int CCOMPort::ClosePort() {
    std::lock_guard<std::mutex> lock(mutex_);
    return CloseCOM();
}

int CCOMPort::CloseCOM() {
    if (fd_ < 0) return OK;
    termios t;
    // A line whose settings cannot be read, such as one that has hung up, skips the reset but is
    // still closed.
    if (tcgetattr(fd_, &t) == 0) {
        cfmakeraw(&t);
        t.c_cflag &= ~CRTSCTS;
        tcsetattr(fd_, TCSANOW, &t);
    }
    ::close(fd_);
    fd_ = -1;
    return OK;
}

void CCOMPort::ClearPort() {
    tcflush(fd_, TCIFLUSH);
}

int CCOMPort::DeviceOnline() {
    if (flowControl_ != 0) return 1;
    int lines = 0;
    if (ioctl(fd_, TIOCMGET, &lines) != 0) return 0;
    return (lines & TIOCM_CTS) != 0;
}
