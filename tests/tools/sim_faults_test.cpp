// The simulator's faults as the library meets them: every call returns, with
// the answer or a clear code, and the simulator serves on afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "LabelPrinterSDK.h"
#include "tools/SimFixture.h"

namespace {

using lpsdk_sim::Faults;
using lpsdk_sim::State;
using lpsdk_test::SimPrinter;

constexpr int kReadTimeoutMs = 1000;

int askStatus(void* h) {
    PrinterStatus s{};
    s.size = sizeof s;
    int code = GetPrinterStatus(h, &s);
    if (code != 0) return code;
    return s.is_paper_out ? 100 : s.is_head_opened ? 101 : s.is_ready_to_print ? 0 : 102;
}

int askName(void* h) {
    char name[260] = {0};
    int code = GetPrinterInfo(h, 1, name);
    if (code != 0) return code;
    return std::string(name) == "LPSDK-SIM" ? 0 : 103;
}

int askSpeed(void* h) {
    PrintParams p{};
    int code = GetPrintParams(h, &p);
    if (code != 0) return code;
    return p.printSpeed == 4 && p.labelLength == 480 ? 0 : 104;
}

int askFormats(void* h) {
    char buffer[1024] = {0};
    int length = sizeof buffer, count = 0;
    return GetFormatFileNameList(h, buffer, &length, &count);
}

// Results beyond the library's codes.
constexpr int kPaperOut = 100, kHeadOpen = 101, kOtherName = 103;

TEST(SimFaults, EachFaultGivesTheAnswerOrAClearCodeAndTheSimulatorServesOn) {
    struct Case {
        const char* fault;  // control command
        const char* query;
        std::function<int(void*)> ask;
        int code;        // what the call returns under the fault
        bool reconnect;  // the fault closed the connection
    };
    const Case cases[] = {
        {"paper-out on", "status", askStatus, kPaperOut, false},
        {"head-open on", "status", askStatus, kHeadOpen, false},
        {"delay 300", "status", askStatus, 0, false},
        {"delay 300", "name", askName, 0, false},
        {"delay 1500", "status", askStatus, LPSDK_ERR_COMMUNICATION, false},
        {"split 7", "status", askStatus, 0, false},
        {"split 3", "name", askName, 0, false},
        {"split 16", "file list", askFormats, 0, false},
        {"no-reply", "status", askStatus, LPSDK_ERR_COMMUNICATION, false},
        {"no-reply", "name", askName, LPSDK_ERR_COMMUNICATION, false},
        {"drop-mid-reply", "status", askStatus, LPSDK_ERR_COMMUNICATION, true},
        {"drop-mid-reply", "file list", askFormats, LPSDK_ERR_COMMUNICATION, true},
        // A name has no defined end: what came before the close is the answer.
        {"drop-mid-reply", "name", askName, kOtherName, true},
        {"long-reply", "status", askStatus, LPSDK_ERR_COMMUNICATION, false},
        {"long-reply", "file list", askFormats, LPSDK_ERR_COMMUNICATION, false},
        // A reply without an end that does not fit its buffer is no answer.
        {"long-reply", "name", askName, LPSDK_ERR_COMMUNICATION, false},
    };
    SimPrinter sim("vexz", LANGUAGE_VEXZ, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + " / " + c.query);
        ASSERT_EQ(sim.connect(), 0);
        ASSERT_EQ(sim.timeouts(kReadTimeoutMs), 0);
        std::string answer = sim.server().control(c.fault);
        ASSERT_EQ(answer.rfind("ok ", 0), 0u) << answer;
        EXPECT_EQ(c.ask(sim.handle), c.code);
        // Back to a sound printer: the next call is answered (on a new
        // connection when the fault dropped the old one).
        sim.locked([](State& s, Faults& f) {
            s.paperOut = s.headOpen = false;
            f = Faults();
            return 0;
        });
        if (c.reconnect) {
            ASSERT_EQ(sim.connect(), 0);
            ASSERT_EQ(sim.timeouts(kReadTimeoutMs), 0);
        }
        EXPECT_EQ(c.ask(sim.handle), 0) << "after the fault";
    }
}

// A register read that gets no answer is a communication error, and one that
// arrives late and in pieces is read whole: never a wrong setting reported as
// read.
TEST(SimFaults, ARegisterReadIsTheWholeValueOrAnError) {
    struct Case {
        std::vector<const char*> faults;
        int code;
    };
    const Case cases[] = {{{"no-reply"}, LPSDK_ERR_COMMUNICATION}, {{"delay 100", "split 1"}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults[0]);
        SimPrinter sim("vexz", LANGUAGE_VEXZ, 23);
        ASSERT_EQ(sim.timeouts(kReadTimeoutMs), 0);
        for (const char* fault : c.faults)
            ASSERT_EQ(sim.server().control(fault).rfind("ok", 0), 0u);
        EXPECT_EQ(askSpeed(sim.handle), c.code);
    }
}

// What one receive brings within 10 s ("" with *closed when the peer closed).
std::string readChunk(int fd, bool* closed) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 10000) != 1) return "";
    char buffer[4096];
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    *closed = n <= 0;
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : "";
}

// The bytes a raw client gets under each transport fault, next to the
// reply without it.
TEST(SimFaults, TheTransportFaultsShapeTheReplyAsTheySay) {
    SimPrinter sim("vexz", LANGUAGE_VEXZ, 24);
    sim.disconnect();
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = lpsdk_test::ipv4Address(sim.ip(), 9100);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // Sends a status request and reads its three framed lines (each ending in
    // ETX CR LF), or up to the close.
    auto ask = [&](bool* closed) {
        EXPECT_EQ(::send(fd, "~HS\r\n", 5, MSG_NOSIGNAL), 5);
        std::string got;
        *closed = false;
        auto complete = [&] {
            return std::count(got.begin(), got.end(), '\x03') == 3 && got.size() >= 2 &&
                   got.compare(got.size() - 2, 2, "\r\n") == 0;
        };
        while (!*closed && !complete()) {
            std::string more = readChunk(fd, closed);
            if (more.empty()) break;  // nothing for 10 s
            got += more;
        }
        return got;
    };
    bool closed = false;
    const std::string status = ask(&closed);
    ASSERT_FALSE(closed);
    ASSERT_EQ(status.substr(0, 1), "\x02");

    sim.server().control("split 5");
    EXPECT_EQ(ask(&closed), status);
    sim.server().control("split 0");

    sim.server().control("long-reply");
    std::string longReply = ask(&closed);
    EXPECT_GE(longReply.size(), lpsdk_sim::kLongReplyBytes);
    EXPECT_EQ(longReply.substr(longReply.size() - status.size()), status);

    sim.server().control("drop-mid-reply");
    EXPECT_EQ(ask(&closed), status.substr(0, status.size() / 2));
    EXPECT_TRUE(closed);
    close(fd);
}

TEST(SimFaults, AClientThatGoesAwayLeavesTheSimulatorServing) {
    SimPrinter sim("vexz", LANGUAGE_VEXZ, 21);
    ASSERT_EQ(SetPrintSpeed(sim.handle, 7), 0);
    // Gone in the middle of a label, in the middle of a download, then gone
    // without a word.
    ASSERT_EQ(SetLabelSize(sim.handle, 300, 200), 0);
    sim.disconnect();
    ASSERT_EQ(sim.connect(), 0);
    const std::string cut = "~DYR:HALF.BMP,B,B,100000,,BM";
    int length = static_cast<int>(cut.size());
    ASSERT_EQ(WritePort(sim.handle, cut.data(), &length), 0);
    sim.disconnect();
    {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = lpsdk_test::ipv4Address(sim.ip(), 9100);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        ASSERT_EQ(::send(fd, "~HS", 3, MSG_NOSIGNAL), 3);
        linger hard{1, 0};  // a reset, not a close
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        close(fd);
    }
    ASSERT_EQ(sim.connect(), 0);
    PrintParams p{};
    ASSERT_EQ(GetPrintParams(sim.handle, &p), 0);
    EXPECT_EQ(p.printSpeed, 7);
    EXPECT_EQ(askStatus(sim.handle), 0);
    EXPECT_TRUE(sim.locked([](State& s, Faults&) { return s.files.empty() && s.jobs == 0; }));
}

TEST(SimControl, CommandsAnswerOneLineAndSetTheFlags) {
    SimPrinter sim("vexz", LANGUAGE_VEXZ, 22);
    struct Case {
        const char* command;
        const char* answer;  // the start of the answer line
        std::function<bool(const State&, const Faults&)> effect;
    };
    const Case cases[] = {
        {"paper-out on", "ok paper-out on",
         [](const State& s, const Faults&) { return s.paperOut; }},
        {"paper-out off", "ok paper-out off",
         [](const State& s, const Faults&) { return !s.paperOut; }},
        {"head-open on", "ok head-open on",
         [](const State& s, const Faults&) { return s.headOpen; }},
        {"head-open  off ", "ok head-open off",
         [](const State& s, const Faults&) { return !s.headOpen; }},
        {"delay 250", "ok delay 250",
         [](const State&, const Faults& f) { return f.delayMs == 250; }},
        {"split 4", "ok split 4", [](const State&, const Faults& f) { return f.split == 4; }},
        {"no-reply", "ok no-reply", [](const State&, const Faults& f) { return f.noReply; }},
        {"drop-mid-reply", "ok drop-mid-reply",
         [](const State&, const Faults& f) { return f.dropMidReply; }},
        {"long-reply", "ok long-reply", [](const State&, const Faults& f) { return f.longReply; }},
        {"state", "ok language=vexz paper-out=off head-open=off", nullptr},
        {"quit", "ok quit", nullptr},
        {"", "error ", nullptr},
        {"paper-out maybe", "error ", nullptr},
        {"paper-out", "error ", nullptr},
        {"delay -5", "error ", nullptr},
        {"delay 99999999999", "error ", nullptr},
        {"split 1x", "error ", nullptr},
        {"no-reply now", "error ", nullptr},
        {"reboot", "error unknown command", nullptr},
    };
    for (const Case& c : cases) {
        std::string answer = sim.server().control(c.command);
        EXPECT_EQ(answer.rfind(c.answer, 0), 0u) << c.command << " -> " << answer;
        EXPECT_EQ(answer.find('\n'), std::string::npos) << c.command;
        if (c.effect) {
            EXPECT_TRUE(sim.locked([&](State& s, Faults& f) { return c.effect(s, f); }))
                << c.command;
        }
    }
    // The state line reflects what the printer went through.
    ASSERT_EQ(SetLabelSize(sim.handle, 100, 100), 0);
    ASSERT_EQ(PrintLabel(sim.handle, 1, 2), 0);
    ASSERT_EQ(sim.jobs(1).size(), 1u);
    std::string state = sim.server().control("state");
    EXPECT_NE(state.find(" jobs=1 labels=2 "), std::string::npos) << state;
}

TEST(SimServer, ListensOnLoopbackAddressesAndRefusesOthers) {
    struct Case {
        const char* address;
        bool loopback;
    };
    const Case cases[] = {
        {"127.0.0.1", true},        {"127.255.3.4", true}, {"::1", true},
        {"localhost", true},        {"0.0.0.0", false},    {"192.0.2.1", false},
        {"128.0.0.1", false},       {"::", false},         {"::ffff:10.0.0.1", false},
        {"printer.example", false}, {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lpsdk_sim::isLoopbackAddress(c.address), c.loopback) << c.address;
        if (c.loopback) continue;
        lpsdk_sim::ServerOptions o;
        o.address = c.address;
        o.port = 0;
        lpsdk_sim::Server server(lpsdk_sim::makeLanguageSim("vexz"), o);
        try {
            server.start();
            ADD_FAILURE() << "listened on " << c.address;
        } catch (const lpsdk_sim::ServerError& e) {
            EXPECT_NE(std::string(e.what()).find("loopback"), std::string::npos) << e.what();
        }
    }
    // Port 0 takes a free port, and the endpoint names it.
    lpsdk_sim::ServerOptions o;
    o.port = 0;
    lpsdk_sim::Server server(lpsdk_sim::makeLanguageSim("vexz"), o);
    server.start();
    EXPECT_GT(server.port(), 0);
    EXPECT_EQ(server.endpoint(), "127.0.0.1:" + std::to_string(server.port()));
    EXPECT_EQ(lpsdk_sim::makeLanguageSim("nope"), nullptr);

    // IPv6 loopback, where the machine has it: a status request is answered.
    o.address = "::1";
    lpsdk_sim::Server v6(lpsdk_sim::makeLanguageSim("vexz"), o);
    try {
        v6.start();
    } catch (const lpsdk_sim::ServerError& e) {
        GTEST_SKIP() << "no IPv6 loopback here: " << e.what();
    }
    EXPECT_EQ(v6.endpoint(), "[::1]:" + std::to_string(v6.port()));
    sockaddr_in6 a = lpsdk_test::ipv6Address("::1", static_cast<uint16_t>(v6.port()));
    int fd = socket(AF_INET6, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::send(fd, "~HS\r\n", 5, MSG_NOSIGNAL), 5);
    char reply[16] = {0};
    pollfd p{fd, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 10000), 1);
    EXPECT_GT(recv(fd, reply, sizeof reply, 0), 0);
    EXPECT_EQ(reply[0], '\x02');
    close(fd);
}

TEST(SimServer, SpeaksOnAPseudoTerminal) {
    lpsdk_sim::ServerOptions o;
    o.serial = true;
    lpsdk_sim::Server server(lpsdk_sim::makeLanguageSim("vexz"), o);
    server.start();
    const std::string path = server.endpoint();
    ASSERT_EQ(path.rfind("/dev/", 0), 0u) << path;
    server.locked([](State& s, Faults&) {
        s.headOpen = true;
        return 0;
    });
    // Two sessions one after the other: the line stays up in between.
    for (int session = 0; session < 2; ++session) {
        void* h = nullptr;
        ASSERT_EQ(ConnectPrinter(LPSDK_PORT_COM, (path + "|9600").c_str(), LANGUAGE_VEXZ, &h), 0);
        EXPECT_EQ(askStatus(h), kHeadOpen) << session;
        EXPECT_EQ(askName(h), 0) << session;
        ASSERT_EQ(SetLabelSize(h, 200, 100), 0);
        ASSERT_EQ(PrintLabel(h, 1, 1), 0);
        EXPECT_TRUE(server.waitFor([&](const State& s) { return s.jobs == session + 1; }, 10000));
        EXPECT_EQ(DisconnectPrinter(h), 0);
    }
}

}  // namespace
