// A printer on a port of its own: the simulator on a free loopback port,
// reached through the C interface as "127.0.0.1:PORT" and "[::1]:PORT".
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <string>

#include "LabelPrinterSDK.h"
#include "Server.h"

namespace {

struct PortCase {
    const char* address;  // the simulator's listening address
    const char* form;     // the port-info text, with %d for the port
};

// Printed by its form, so that the test's listed name is the same on every
// build (the default prints the pointers' bytes).
void PrintTo(const PortCase& c, std::ostream* out) {
    *out << c.form;
}

class SimOnOtherPort : public ::testing::TestWithParam<PortCase> {};

TEST_P(SimOnOtherPort, StatusAndALabelReachThePrinter) {
    const PortCase& c = GetParam();
    lpsdk_sim::ServerOptions options;
    options.address = c.address;
    options.port = 0;
    lpsdk_sim::Server server(lpsdk_sim::makeLanguageSim("vexz"), options);
    std::mutex mutex;
    std::condition_variable changed;
    long jobs = 0;
    server.onJob([&](const lpsdk_sim::Job&) {
        std::lock_guard<std::mutex> lock(mutex);
        ++jobs;
        changed.notify_all();
    });
    try {
        server.start();
    } catch (const lpsdk_sim::ServerError& e) {
        GTEST_SKIP() << "cannot listen on " << c.address << ": " << e.what();
    }
    ASSERT_NE(server.port(), 9100);
    char text[64];
    std::snprintf(text, sizeof text, c.form, server.port());

    void* h = nullptr;
    ASSERT_EQ(ConnectPrinter(LPSDK_PORT_NET, text, LANGUAGE_VEXZ, &h), LPSDK_OK)
        << text << ": " << lpsdk_LastError();
    PrinterStatus status{};
    status.size = sizeof status;
    EXPECT_EQ(GetPrinterStatus(h, &status), LPSDK_OK) << lpsdk_LastError();
    EXPECT_EQ(status.is_ready_to_print, 1);
    EXPECT_EQ(SetLabelSize(h, 400, 200), LPSDK_OK);
    EXPECT_EQ(PrintLine(h, 10, 10, 300, 10, 3), LPSDK_OK);
    EXPECT_EQ(PrintLabel(h, 1, 1), LPSDK_OK);
    {
        std::unique_lock<std::mutex> lock(mutex);
        EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return jobs == 1; }))
            << "the simulator printed no label";
    }
    EXPECT_EQ(DisconnectPrinter(h), LPSDK_OK);
    server.stop();

    // Nothing listens there any more: refused, with the address and port named.
    h = nullptr;
    EXPECT_EQ(ConnectPrinter(LPSDK_PORT_NET, text, LANGUAGE_VEXZ, &h), LPSDK_ERR_INVALID_HANDLE);
    EXPECT_NE(std::string(lpsdk_LastError()).find(std::to_string(server.port())), std::string::npos)
        << lpsdk_LastError();
}

INSTANTIATE_TEST_SUITE_P(Forms, SimOnOtherPort,
                         ::testing::Values(PortCase{"127.0.0.1", "127.0.0.1:%d"},
                                           PortCase{"::1", "[::1]:%d"}),
                         [](const ::testing::TestParamInfo<PortCase>& info) {
                             return info.index == 0 ? std::string("IPv4") : std::string("IPv6");
                         });

}  // namespace
