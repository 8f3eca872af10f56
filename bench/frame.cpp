// Cost of a log statement with no logger, and of writeCommand into the file
// trace (lock included) against a raw fwrite of the same bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "log/Log.h"
#include "log/Logger.h"
#include "printer/CommandMethord.h"
#include "printer/Printer.h"
#include "support/StubCommandMethord.h"
#include "transport/ConnectionFile.h"

namespace {

void BM_LogStatementWithoutLogger(benchmark::State& state) {
    // Removes any installed logger, so the loop measures what the statement costs when nothing
    // receives it.
    ORLN::log::uninstall();
    int value = 42;
    std::string text = "text";
    for (auto _ : state) {
        LOGI("CommandMethord::writeCommand in data:\r\n", value, text);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_LogStatementWithoutLogger);

const std::string kCommand = "^FO100,200^A0N,30,30^FDHello label^FS\r\n";  // 40 bytes

// The baseline: stdio buffers these small writes, so most iterations only copy into the buffer and
// few reach the device.
void BM_RawFwrite(benchmark::State& state) {
    FILE* f = std::fopen("/dev/null", "w+b");
    for (auto _ : state)
        benchmark::DoNotOptimize(std::fwrite(kCommand.data(), 1, kCommand.size(), f));
    std::fclose(f);
}
BENCHMARK(BM_RawFwrite);

void BM_WriteCommandIntoFileTrace(benchmark::State& state) {
    ORLN::log::uninstall();
    // Declared before the printer, which keeps a pointer to it, so it is destroyed after the
    // printer.
    ORLN::ConnectionFile connection;
    PortInfo record;
    // Clears the whole record, so the fields not set below hold zeros when connect reads it.
    std::memset(&record, 0, sizeof record);
    record.type = LPSDK_PORT_FILE;
    std::strcpy(record.file.outputPath, "/dev/null");
    connection.connect(&record);
    ORLN::Printer printer(&connection);
    // The generator needs the printer at construction and the printer is then given the generator,
    // hence the two steps.
    auto* generator = new lpsdk_test::StubCommandMethord(&printer);
    printer.setCommandMethord(generator);
    for (auto _ : state) benchmark::DoNotOptimize(generator->writeCommand(kCommand));
    connection.disconnect();
}
BENCHMARK(BM_WriteCommandIntoFileTrace);

}  // namespace

BENCHMARK_MAIN();
