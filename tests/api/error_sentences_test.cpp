// lpsdk_LastError() as a person reads it: the common failures, each through
// the public functions, with the one sentence it gives; the internal line
// stays behind lpsdk_LastErrorDetail().
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "LabelPrinterSDK.h"
#include "support/FakeNetPrinter.h"

namespace {

// Each case provokes one failure through the public functions and compares the code and the
// complete sentence that lpsdk_LastError gives. Most cases go through withPrinter, which connects,
// runs one call and disconnects; expectSentence runs the case on its own thread and reads the
// error there, since the text belongs to the failing thread. Fake network printers and file traces
// stand in for devices. The unreachable network needs a child process, which sends its result back
// through a pipe.
std::string temp(const std::string& name) {
    // The process id keeps the files of test runs going on at the same time apart.
    return ::testing::TempDir() + "sentences-" + std::to_string(getpid()) + "-" + name;
}

// Connects (port type, port info, language), runs `work` on the handle and
// disconnects it; the work's code, or -1 when the connect failed.
int withPrinter(int type, const std::string& port, int language,
                const std::function<int(void*)>& work) {
    void* h = nullptr;
    // No case expects -1, so a failed connect cannot pass for the failure under test.
    if (ConnectPrinter(type, port.c_str(), language, &h) != LPSDK_OK) return -1;
    int rc = work(h);
    // The result of the disconnect is dropped. A successful one keeps the last error, so the
    // caller can still read the sentence that `work` caused.
    DisconnectPrinter(h);
    return rc;
}

int status(void* h) {
    PrinterStatus s{};
    // The record carries its own size, which is filled in before the call.
    s.size = sizeof s;
    return GetPrinterStatus(h, &s);
}

void writeFile(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

struct Case {
    const char* what;
    std::function<int()> call;
    int code;
    std::string sentence;
};

void expectSentence(const Case& c) {
    SCOPED_TRACE(c.what);
    // Each case on a thread of its own: its last error is its own.
    std::thread([&] {
        // The call must come first and on this thread, because the two texts read below are those
        // of the thread that failed.
        EXPECT_EQ(c.call(), c.code);
        EXPECT_EQ(std::string(lpsdk_LastError()), c.sentence);
        const std::string detail = lpsdk_LastErrorDetail();
        EXPECT_FALSE(detail.empty());
        // The detail has to be a different text, so the internal line cannot leak out as the
        // sentence.
        EXPECT_NE(detail, c.sentence);
    }).join();
}

TEST(ErrorSentences, TheCommonFailuresSayWhatFailedOnWhatAndWhy) {
    // This printer has no scripted answer, so a status request to it can only time out.
    lpsdk_test::FakeNetPrinter silent(lpsdk_test::FakeNetPrinter::loopback(81));
    lpsdk_test::FakeNetPrinter garbage(lpsdk_test::FakeNetPrinter::loopback(82));
    garbage.answer("~HS", lpsdk_test::Reply().send("HELLO"));
    const std::string trace = temp("t.prn");
    const std::string replies = temp("replies.bin");
    // This file becomes the input side of a trace, named after the "|" in the port info, so its
    // bytes are read as the printer's reply.
    writeFile(replies, "not a status");
    // Shared by the TCP and the file case: the sentence does not depend on the port the bad reply
    // came through.
    const std::string notAStatus =
        "the printer's answer to the status request is not one (is the printer set to the "
        "language this connection uses?)";

    const Case cases[] = {
        {"connection refused",
         [] {
             void* h = nullptr;
             return ConnectPrinter(LPSDK_PORT_NET, "127.250.251.252", LANGUAGE_VEXZ, &h);
         },
         LPSDK_ERR_INVALID_HANDLE,
         "cannot connect to 127.250.251.252:9100: connection refused (is the printer on and "
         "listening?)"},
        {"status time-out with the read time-out in force",
         [&] {
             return withPrinter(LPSDK_PORT_NET, silent.ip(), LANGUAGE_VEXZ, [](void* h) {
                 // The first value, 300, is the wait the sentence must quote, which shows that the
                 // time-out set here is the one in force.
                 TimeoutParams t{300, 2000, 0, 0};
                 SetPortTimeout(h, &t);
                 return status(h);
             });
         },
         LPSDK_ERR_COMMUNICATION,
         "the printer did not answer the status request within 300 ms (is it switched on, "
         "connected and not busy?)"},
        {"garbage status reply over TCP",
         [&] { return withPrinter(LPSDK_PORT_NET, garbage.ip(), LANGUAGE_VEXZ, status); },
         LPSDK_ERR_INVALID_DATA, notAStatus},
        {"garbage status reply from a trace's input file",
         [&] { return withPrinter(LPSDK_PORT_FILE, trace + "|" + replies, LANGUAGE_VEXZ, status); },
         LPSDK_ERR_INVALID_DATA, notAStatus},
        {"a handle never given out", [] { return CutPaper(reinterpret_cast<void*>(0x1234)); },
         LPSDK_ERR_DEVICE_NOT_INITIALIZED, "no printer handle 0x1234 (already disconnected?)"},
        {"a null handle", [] { return DisconnectPrinter(nullptr); },
         LPSDK_ERR_DEVICE_NOT_INITIALIZED,
         "no printer handle: the handle is null (did the connect succeed?)"},
        {"a coordinate too large",
         [&] {
             return withPrinter(LPSDK_PORT_FILE, trace, LANGUAGE_VEXZ, [](void* h) {
                 // Only x is outside 0 to 32000, so the sentence has to name x and not another
                 // argument.
                 return PrintText(h, 40000, 10, const_cast<char*>("0"), const_cast<char*>("A"),
                                  ROTATED_0, 30, 30, 0);
             });
         },
         LPSDK_ERR_INVALID_PARAMETER, "x 40000 is out of range (0 to 32000 dots)"},
        {"a negative coordinate",
         [&] {
             return withPrinter(LPSDK_PORT_FILE, trace, LANGUAGE_VEXZ,
                                [](void* h) { return PrintLine(h, 0, -5, 100, 5, 2); });
         },
         LPSDK_ERR_INVALID_PARAMETER, "startY -5 is out of range (0 to 32000 dots)"},
        {"a label too narrow",
         [&] {
             return withPrinter(LPSDK_PORT_FILE, trace, LANGUAGE_VEXZ,
                                [](void* h) { return SetLabelSize(h, 0, 100); });
         },
         LPSDK_ERR_INVALID_PARAMETER, "a label width of 0 dots is out of range (2 to 32000)"},
        {"a trace path too long for its field",
         [] {
             void* h = nullptr;
             // Seventy bytes is seven over the limit of 63, and the sentence still quotes the
             // whole path.
             const std::string path(70, 'p');
             return ConnectPrinter(LPSDK_PORT_FILE, path.c_str(), LANGUAGE_VEXZ, &h);
         },
         LPSDK_ERR_INVALID_PARAMETER,
         "the outputPath \"" + std::string(70, 'p') + "\" is too long (70 bytes, at most 63)"},
        {"a missing text",
         [&] {
             return withPrinter(LPSDK_PORT_FILE, trace, LANGUAGE_VEXZ, [](void* h) {
                 return PrintText(h, 10, 10, const_cast<char*>("0"), nullptr, ROTATED_0, 30, 30, 0);
             });
         },
         LPSDK_ERR_INVALID_PARAMETER, "PrintText needs a text, and it is missing (a null pointer)"},
        {"an unknown language",
         [&] {
             void* h = nullptr;
             // The trace path is a usable one, so the language 9 is the only thing to refuse.
             return ConnectPrinter(LPSDK_PORT_FILE, trace.c_str(), 9, &h);
         },
         LPSDK_ERR_INVALID_PARAMETER,
         "the language is not one of 2 VEXZ, 3 VEXE, 4 VEXC, 5 VEXT, 6 VEXA"},
        {"an unknown port type",
         [&] {
             void* h = nullptr;
             // An unknown port type gives the not-supported code, while an unknown language gives
             // the invalid-parameter one.
             return ConnectPrinter(9, trace.c_str(), LANGUAGE_VEXZ, &h);
         },
         LPSDK_ERR_NOT_SUPPORTED,
         "port type 9 is not one of 1 serial, 3 USB, 4 network, 7 Bluetooth, 8 file trace"},
        {"a trace in a missing directory",
         [] {
             void* h = nullptr;
             return ConnectPrinter(LPSDK_PORT_FILE, "/no/such/dir/x.prn", LANGUAGE_VEXZ, &h);
         },
         LPSDK_ERR_OPEN_FILE, "cannot create the trace file /no/such/dir/x.prn: no such directory"},
        {"a missing image file",
         [&] {
             return withPrinter(LPSDK_PORT_FILE, trace, LANGUAGE_VEXZ, [](void* h) {
                 return PrintImageFile(h, 10, 10, "/no/such/logo.png");
             });
         },
         LPSDK_ERR_OPEN_FILE,
         "cannot read the image file /no/such/logo.png: no such file or directory"},
        {"a full disk",
         [] {
             void* h = nullptr;
             // On Linux /dev/full opens normally and fails each write for lack of space. The small
             // label setup stays in the buffer, so the loss shows only when the disconnect writes
             // it out. That is why this case returns the disconnect's code itself and does not use
             // withPrinter, which drops it.
             if (ConnectPrinter(LPSDK_PORT_FILE, "/dev/full", LANGUAGE_VEXZ, &h) != 0) return -1;
             SetLabelSize(h, 400, 240);
             return DisconnectPrinter(h);
         },
         LPSDK_ERR_COMMUNICATION, "cannot save the trace file /dev/full: the disk is full"},
        {"a command the language lacks",
         [&] {
             return withPrinter(LPSDK_PORT_FILE, trace, LANGUAGE_VEXT,
                                [](void* h) { return SetLabelOffset(h, 10, 10); });
         },
         LPSDK_ERR_NOT_SUPPORTED,
         "VEXT printers do not support SetLabelOffset (the language has no such command)"},
    };
    // The cases run one after another, so those sharing the trace path never have it open
    // together.
    for (const Case& c : cases) expectSentence(c);

    // A handle that was disconnected names itself.
    std::thread([&] {
        void* h = nullptr;
        ASSERT_EQ(ConnectPrinter(LPSDK_PORT_FILE, trace.c_str(), LANGUAGE_VEXZ, &h), LPSDK_OK);
        DisconnectPrinter(h);
        EXPECT_EQ(PrintLabel(h, 1, 1), LPSDK_ERR_DEVICE_NOT_INITIALIZED);
        char expected[96];
        // The handle's value differs from run to run, so the expected sentence is built from it
        // here.
        std::snprintf(expected, sizeof expected, "no printer handle %p (already disconnected?)", h);
        EXPECT_STREQ(lpsdk_LastError(), expected);
    }).join();
    std::remove(trace.c_str());
    std::remove(replies.c_str());
}

TEST(ErrorSentences, AConnectThatNeverCompletesNamesTheWait) {
    const std::string ip = lpsdk_test::FakeNetPrinter::loopback(83);
    // The listener must stay alive until the connect gives up, so it is a local of the test and
    // outlives the call below.
    lpsdk_test::StalledListener stalled(ip);
    // The connect waits the full 5000 ms named in the sentence, so this test takes about five
    // seconds.
    expectSentence({"connect time-out",
                    [&] {
                        void* h = nullptr;
                        return ConnectPrinter(LPSDK_PORT_NET, ip.c_str(), LANGUAGE_VEXZ, &h);
                    },
                    LPSDK_ERR_INVALID_HANDLE,
                    "cannot connect to " + ip +
                        ":9100: no answer within 5000 ms (is the address right and the "
                        "printer on?)"});
}

// In a network namespace of its own whose loopback is down, no route leads
// anywhere: the connect fails at once, and no packet leaves the namespace.
TEST(ErrorSentences, AnUnreachableNetworkSaysSo) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // The fork keeps the namespace change inside the child; the test process keeps its own
    // network.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        // Making a namespace needs privileges. Exit code 77 tells the parent to skip the test, not
        // fail it.
        if (unshare(CLONE_NEWNET) != 0) _exit(77);
        void* h = nullptr;
        int rc = ConnectPrinter(LPSDK_PORT_NET, "127.0.0.1", LANGUAGE_VEXZ, &h);
        // The code and the sentence travel as one string, such as "1|cannot connect to ...",
        // because a check that failed in the child would not be counted in the parent.
        std::string text = std::to_string(rc) + "|" + lpsdk_LastError();
        if (write(pipeFds[1], text.data(), text.size()) < 0) _exit(2);
        // _exit leaves without running the exit handlers or flushing the output buffers copied
        // from the parent.
        _exit(0);
    }
    // The parent must close its own writing end, or the read loop would never see the end of the
    // pipe.
    close(pipeFds[1]);
    std::string got;
    char buf[512];
    ssize_t n;
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) got.append(buf, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    // Waiting comes after the pipe is drained, so the child cannot be stuck writing while the
    // parent waits for it.
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "cannot make a network namespace here (needs root)";
    EXPECT_EQ(got,
              "1|cannot connect to 127.0.0.1:9100: network unreachable (is this machine on the "
              "printer's network?)");
}

}  // namespace
