// The serial port class on a pseudo-terminal, and the pure rules of the serial
// transport: the baud-rate table, the completion of port names to device
// paths and the VTIME arithmetic. A pseudo-terminal keeps the speed, the stop
// bits, the flow-control flag, the raw-mode flags and VMIN/VTIME it is given
// (not the character size or parity), so those are what is read back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>

#include <cstring>
#include <string>

#include "support/FakeSerialPrinter.h"
#include "transport/CCOMPort.h"
#include "transport/ConnectionCOM.h"

namespace {

using lpsdk_test::FakeSerialPrinter;

// Takes a full device path: at this level names are not completed, that is the transport's part.
ComPortParams params(const std::string& path, int baud, int dataBits = 8, int stopBits = 0,
                     int parity = 0, int flowControl = 0) {
    ComPortParams p;
    std::memset(&p, 0, sizeof p);
    // The last byte stays the zero set by memset, so the path is terminated even when it is cut.
    std::strncpy(p.path, path.c_str(), sizeof p.path - 1);
    p.baudrate = baud;
    p.dataBits = dataBits;
    p.stopBits = stopBits;
    p.parity = parity;
    p.flowControl = flowControl;
    return p;
}

TEST(SerialRules, BaudRateTable) {
    CCOMPort port;
    // A speed of 0 is the refusal. It is also the value of B0, which asks a terminal to hang up,
    // so it must not be passed on as a speed. 2400 is a usual rate but lies outside this table.
    const struct {
        int rate;
        speed_t speed;
    } cases[] = {{4800, B4800},   {9600, B9600},     {19200, B19200}, {38400, B38400},
                 {57600, B57600}, {115200, B115200}, {2400, 0},       {230400, 0},
                 {0, 0},          {-9600, 0}};
    for (const auto& c : cases) EXPECT_EQ(port.CheckBaudrate(c.rate), c.speed) << c.rate;
}

TEST(SerialRules, PortNamesCompleteToDevicePaths) {
    // A name with a leading /dev/ stays as it is, one with a leading tty gets /dev/ in front, and
    // others get /dev/tty. The limit applies to the completed path: "/dev/" + "tty" + 21 is 29 and
    // passes, one more is 30 and is refused. A null path means that acceptance and length alone
    // are checked.
    const struct {
        std::string name;
        bool accepted;
        const char* path;
    } cases[] = {
        {"S1", true, "/dev/ttyS1"},
        {"ttyS1", true, "/dev/ttyS1"},
        {"ttyUSB0", true, "/dev/ttyUSB0"},
        {"/dev/ttyS3", true, "/dev/ttyS3"},
        {"/dev/pts/7", true, "/dev/pts/7"},
        {"", true, "/dev/tty"},
        {"USB0", true, "/dev/ttyUSB0"},
        {std::string(21, 'x'), true, nullptr},   // "/dev/tty" + 21 = 29 characters
        {std::string(22, 'x'), false, nullptr},  // 30
        {"tty" + std::string(21, 'x'), true, nullptr},
        {"tty" + std::string(22, 'x'), false, nullptr},
        {"/dev/" + std::string(25, 'x'), false, nullptr},
    };
    for (const auto& c : cases) {
        char path[32];
        // Filled with a mark so that a write to the buffer can be seen after a refusal.
        std::memset(path, '#', sizeof path);
        EXPECT_EQ(ORLN::com_device_path(c.name.c_str(), path), c.accepted) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(path[0], '#') << "a refused name leaves the path alone: " << c.name;
            continue;
        }
        EXPECT_LE(std::strlen(path), ORLN::kComPathMax) << c.name;
        if (c.path) {
            EXPECT_STREQ(path, c.path) << c.name;
        }
    }
}

TEST(SerialRules, VtimeIsTenthsOfASecondInEightBits) {
    const struct {
        // Milliseconds are divided by 100 and rounded down, so 199 gives 1, and the low 8 bits are
        // kept. A result of 0 becomes 255: 25600 gives 256 and 51200 gives 512, both 0 in 8 bits.
        unsigned ms;
        unsigned vtime;
    } cases[] = {{100, 1},     {199, 1},     {2000, 20},
                 {3000, 30},   {25500, 255}, {30000, 44},  // 300 kept to 8 bits
                 {25600, 255},  // 256 would be VTIME 0: a read without time limit
                 {51200, 255}};
    for (const auto& c : cases) EXPECT_EQ(ORLN::com_vtime(c.ms), c.vtime) << c.ms;
}

TEST(SerialPort, RefusesWhatItCannotOpen) {
    // One port takes all the refusals in turn, so a failed attempt must leave it fit for the next.
    CCOMPort port;
    FakeSerialPrinter printer;
    EXPECT_EQ(port.OpenPort(nullptr), CCOMPort::INVALID_ARGUMENT);
    ComPortParams slow = params(printer.slavePath(), 2400);
    EXPECT_EQ(port.OpenPort(&slow), CCOMPort::INVALID_ARGUMENT);
    ComPortParams flow = params(printer.slavePath(), 9600, 8, 0, 0, 4);
    EXPECT_EQ(port.OpenPort(&flow), CCOMPort::INVALID_ARGUMENT);
    ComPortParams missing = params("/dev/ttyNoSuchDevice9", 9600);
    EXPECT_EQ(port.OpenPort(&missing), CCOMPort::IO_FAILURE);
    // /dev/null can be opened but has no terminal settings, so this failure comes after a
    // descriptor exists and has to be given back.
    ComPortParams notATerminal = params("/dev/null", 9600);
    EXPECT_EQ(port.OpenPort(&notATerminal), CCOMPort::IO_FAILURE);
    // Starts at 0 so that the -1 has to come from GetHandle.
    long fd = 0;
    EXPECT_EQ(port.GetHandle(&fd), CCOMPort::OK);
    EXPECT_EQ(fd, -1) << "a failed set-up closes the device again";
    EXPECT_EQ(port.CheckInit(), 0);
}

TEST(SerialPort, OperationsOnAClosedPortOrWithBadArguments) {
    CCOMPort port;
    char buffer[8];
    // The counts start at 7 to show that a refused call resets them to 0.
    int count = 7;
    long written = 7;
    EXPECT_EQ(port.ReadPort(buffer, sizeof buffer, &count), CCOMPort::NOT_OPEN);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(port.WritePort("x", 1, &written), CCOMPort::NOT_OPEN);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(port.GetComReadCount(&count), CCOMPort::NOT_OPEN);
    EXPECT_EQ(port.SetTimeouts(TimeoutConfigRec{100, 100, 0, 0}), CCOMPort::NOT_OPEN);
    // The port is still closed, so these results show that arguments are checked before the open
    // state.
    EXPECT_EQ(port.ReadPort(nullptr, 1, &count), CCOMPort::INVALID_ARGUMENT);
    EXPECT_EQ(port.ReadPort(buffer, 0, &count), CCOMPort::INVALID_ARGUMENT);
    EXPECT_EQ(port.WritePort(nullptr, 1, &written), CCOMPort::INVALID_ARGUMENT);
    EXPECT_EQ(port.WritePort("x", 1, nullptr), CCOMPort::INVALID_ARGUMENT);
    EXPECT_EQ(port.GetComReadCount(nullptr), CCOMPort::INVALID_ARGUMENT);
    EXPECT_EQ(port.GetHandle(nullptr), CCOMPort::INVALID_ARGUMENT);
    EXPECT_EQ(port.ClosePort(), CCOMPort::OK);
}

// The line is set up raw whatever state it was left in: cooked, echoing,
// translating line ends, with hardware flow control.
TEST(SerialPort, OpenSetsTheLineUp) {
    const struct {
        int baud, stopBits, flowControl;
        speed_t speed;
    } cases[] = {{9600, 0, 0, B9600}, {115200, 1, 3, B115200}, {4800, 0, 2, B4800}};
    for (const auto& c : cases) {
        FakeSerialPrinter printer;
        // Changing the settings read from the line, and not a blank structure, keeps the fields
        // that the test does not name.
        termios cooked = printer.slaveSettings();
        cooked.c_lflag |= ICANON | ECHO | ECHOE | ISIG;
        cooked.c_iflag |= ICRNL | IXON | INLCR | BRKINT;
        cooked.c_oflag |= OPOST;
        cooked.c_cflag |= CRTSCTS;
        // Receiving is switched off and the modem lines are heeded, so opening has to turn CREAD
        // and CLOCAL on and cannot just find them set.
        cooked.c_cflag &= ~(CREAD | CLOCAL);
        ASSERT_EQ(tcsetattr(printer.slave(), TCSANOW, &cooked), 0);

        CCOMPort port;
        ComPortParams p = params(printer.slavePath(), c.baud, 8, c.stopBits, 0, c.flowControl);
        ASSERT_EQ(port.OpenPort(&p), CCOMPort::OK) << c.baud;
        // The printer's descriptor sees the same line, so this reads what the port has set and not
        // what it remembers.
        termios t = printer.slaveSettings();
        EXPECT_EQ(cfgetispeed(&t), c.speed) << c.baud;
        EXPECT_EQ(cfgetospeed(&t), c.speed) << c.baud;
        // A stopBits of 0 leaves CSTOPB clear, which is one stop bit; 1 sets it, which is two.
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.stopBits != 0) << c.baud;
        EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL), tcflag_t(CREAD | CLOCAL));
        EXPECT_EQ(t.c_cflag & CRTSCTS, 0u) << "flow control is stored, not applied";
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ECHOE | ISIG | IEXTEN), 0u);
        EXPECT_EQ(t.c_iflag & (BRKINT | INPCK | ISTRIP | INLCR | IGNCR | ICRNL | IXON), 0u);
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        EXPECT_EQ(t.c_cc[VMIN], 25);
        // The unit is a tenth of a second, so the line starts with 100 ms until a time-out is set.
        EXPECT_EQ(t.c_cc[VTIME], 1);

        long fd = -1;
        ASSERT_EQ(port.GetHandle(&fd), CCOMPort::OK);
        EXPECT_NE(fcntl(static_cast<int>(fd), F_GETFD) & FD_CLOEXEC, 0) << "no child inherits it";
        EXPECT_EQ(port.CheckInit(), 1);
    }
}

TEST(SerialPort, CloseLeavesTheLineRawWithoutHardwareFlowControl) {
    FakeSerialPrinter printer;
    CCOMPort port;
    ComPortParams p = params(printer.slavePath(), 9600);
    ASSERT_EQ(port.OpenPort(&p), CCOMPort::OK);
    termios t = printer.slaveSettings();
    // The flags are set behind the port's back while it is open, so closing must clear them
    // itself; finding them clear from the opening would prove nothing.
    t.c_cflag |= CRTSCTS;
    t.c_lflag |= ICANON | ECHO;
    ASSERT_EQ(tcsetattr(printer.slave(), TCSANOW, &t), 0);
    EXPECT_EQ(port.ClosePort(), CCOMPort::OK);
    t = printer.slaveSettings();
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
    // Starts at 0, a valid descriptor number, so that the -1 below is known to have been written.
    long fd = 0;
    port.GetHandle(&fd);
    EXPECT_EQ(fd, -1);
}

// Opening again closes the device held before, and destroying the port
// closes the one it holds: no descriptor is left behind.
TEST(SerialPort, NoDescriptorOutlivesThePort) {
    FakeSerialPrinter printer;
    ComPortParams p = params(printer.slavePath(), 9600);
    long first = -1, second = -1;
    {
        CCOMPort port;
        ASSERT_EQ(port.OpenPort(&p), CCOMPort::OK);
        port.GetHandle(&first);
        // Opened without closing first, so the port has to give up the first device by itself.
        ASSERT_EQ(port.OpenPort(&p), CCOMPort::OK);
        port.GetHandle(&second);
        // The system hands out the lowest free number, so the second descriptor often gets the
        // number of the first. Then the number is in use again and the check would fail although
        // the old device was closed.
        if (second != first) {
            EXPECT_EQ(fcntl(static_cast<int>(first), F_GETFD), -1);
        }
    }
    // After the block the port is gone; fcntl fails on a number that is no longer open.
    EXPECT_EQ(fcntl(static_cast<int>(second), F_GETFD), -1);
}

}  // namespace
