// The serial transport over a pseudo-terminal, against the fake serial
// printer on its master side:
// - a 100 KiB job written by the transport, against a plain write() loop of
//   1024-byte blocks into the same line (target: at most 1.2 times its time);
// - one status query (target: the protocol's own waits plus at most 15 ms;
//   compare with BM_GetPrinterStatus of bench_net_vexz);
// - a read until quiet of a 40-byte answer (expected: the 100 ms quiet gap
//   plus a few milliseconds).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "LabelPrinterSDK.h"
#include "status_poll.h"
#include "support/FakeSerialPrinter.h"
#include "transport/ConnectionCOM.h"

namespace {

using lpsdk_test::FakeSerialPrinter;
using lpsdk_test::Reply;

constexpr size_t kJobBytes = 100 * 1024;

std::string job() {
    std::string bytes(kJobBytes, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('A' + i % 26);
    return bytes;
}

PortInfo comRecord(const std::string& path) {
    PortInfo record;
    std::memset(&record, 0, sizeof record);
    record.type = LPSDK_PORT_COM;
    record.com.size = sizeof(PortInfoCOM);
    std::strncpy(record.com.portName, path.c_str(), sizeof record.com.portName - 1);
    record.com.baudrate = 115200;
    record.com.dataBits = 8;
    return record;
}

// Waits until the fake has taken in everything written so far.
void waitForAll(FakeSerialPrinter& printer, size_t total, benchmark::State& state) {
    if (!printer.waitForBytes(total, 10000)) state.SkipWithError("the fake did not get the job");
}

void BM_SerialJob100KiB(benchmark::State& state) {
    FakeSerialPrinter printer;
    printer.keepReceived(false);
    PortInfo record = comRecord(printer.slavePath());
    ORLN::ConnectionCOM com(&record.com);
    com.connect(&record);
    std::string bytes = job();
    size_t total = 0;
    for (auto _ : state) {
        int written = 0;
        com.write(reinterpret_cast<unsigned char*>(&bytes[0]), static_cast<int>(bytes.size()),
                  &written);
        total += static_cast<size_t>(written);
        waitForAll(printer, total, state);
    }
    state.SetBytesProcessed(static_cast<int64_t>(total));
    com.disconnect();
}
BENCHMARK(BM_SerialJob100KiB)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The baseline: the same line, raw, written with write() in 1024-byte blocks.
void BM_PlainWriteLoop100KiB(benchmark::State& state) {
    FakeSerialPrinter printer;
    printer.keepReceived(false);
    int fd = open(printer.slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios t;
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    std::string bytes = job();
    size_t total = 0;
    for (auto _ : state) {
        for (size_t at = 0; at < bytes.size(); at += 1024) {
            size_t block = std::min<size_t>(1024, bytes.size() - at);
            if (write(fd, bytes.data() + at, block) != static_cast<ssize_t>(block))
                state.SkipWithError("write failed");
        }
        total += bytes.size();
        waitForAll(printer, total, state);
    }
    state.SetBytesProcessed(static_cast<int64_t>(total));
    close(fd);
}
BENCHMARK(BM_PlainWriteLoop100KiB)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_SerialReadUntilQuiet40Bytes(benchmark::State& state) {
    FakeSerialPrinter printer;
    printer.keepReceived(false);
    printer.answer("?", Reply().send(std::string(40, 'r')));
    PortInfo record = comRecord(printer.slavePath());
    ORLN::ConnectionCOM com(&record.com);
    com.connect(&record);
    unsigned char question = '?';
    unsigned char reply[ORLN::ConnectionCOM::kReadUntilTimeoutCapacity];
    for (auto _ : state) {
        int count = 0;
        com.write(&question, 1, &count);
        com.read(reply, 0, &count);
        if (count != 40) state.SkipWithError("the answer did not come whole");
    }
    com.disconnect();
}
BENCHMARK(BM_SerialReadUntilQuiet40Bytes)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_SerialGetPrinterStatus(benchmark::State& state) {
    FakeSerialPrinter printer;
    printer.keepReceived(false);
    printer.answer("~HS\r\n", Reply().send(lpsdk_bench::kReadyHostStatus));
    void* h = nullptr;
    if (ConnectPrinter(LPSDK_PORT_COM, (printer.slavePath() + "|115200").c_str(), LANGUAGE_VEXZ,
                       &h) != 0) {
        state.SkipWithError("ConnectPrinter failed");
        return;
    }
    lpsdk_bench::pollStatus(h, state);
}
BENCHMARK(BM_SerialGetPrinterStatus)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
