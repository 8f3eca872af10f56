// One device handle shared by nine threads over TCP: eight poll the status
// and read settings, a ninth prints. Every caller gets the answer to its own
// request, every time, and no print is split by a poll.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "LabelPrinterSDK.h"
#include "support/FakeNetPrinter.h"
#include "support/VexzOverTcp.h"

namespace {

using lpsdk_test::hostStatus;
using lpsdk_test::Reply;
using lpsdk_test::VexzOverTcp;

std::string formatOf(int thread) {
    return "^XA^DFE:T" + std::to_string(thread) + ".VXZ^FS^FO1,1^FDthread " +
           std::to_string(thread) + "^FS^XZ";
}

TEST(SharedHandle, EveryCallerGetsItsOwnReplyAndPrintsAreNeverSplit) {
    VexzOverTcp p(135);
    ASSERT_EQ(p.code, 0);
    // Paper out, paused, head open: a foreign reply parsed as status loses them.
    p.printer.answer("~HS\r\n", Reply().send(hostStatus("030,1,1,0,0,0,0,0,0,0,0,0",
                                                        "0,0,1,0,0,0,0,0,00000000,0,0")));
    for (int t = 4; t <= 5; ++t)
        p.printer.answer("^XA^HFE:T" + std::to_string(t) + ".VXZ^XZ\r\n",
                         Reply().send(formatOf(t)));
    lpsdk_test::answerRegisters(p.printer);
    p.printer.answer("~WN00@ini,r,PrinterName~\r\n", Reply().send("LP-7"));

    ASSERT_EQ(p.timeouts(3000), 0);
    std::atomic<int> wrong{0};
    std::atomic<int> exchanges{0};
    // A handle that mixes replies up would make every later exchange wait for
    // an answer taken by another: stop early once that is plain.
    auto enough = [&] { return wrong.load() > 20; };
    auto poller = [&](int thread) {
        for (int i = 0; i < 500 && !enough(); ++i, ++exchanges) {
            PrinterStatus s{};
            s.size = sizeof s;
            if (GetPrinterStatus(p.handle, &s) != 0 || s.is_paper_out != 1 || s.is_paused != 1 ||
                s.is_head_opened != 1)
                ++wrong;
        }
        (void)thread;
    };
    auto formatReader = [&](int thread) {
        std::string name = "E:T" + std::to_string(thread);
        for (int i = 0; i < 300 && !enough(); ++i, ++exchanges) {
            std::vector<char> buffer(256, 0);
            int length = static_cast<int>(buffer.size());
            if (GetFormatFileContent(p.handle, &name[0], buffer.data(), &length) != 0 ||
                std::string(buffer.data(), static_cast<size_t>(length)) != formatOf(thread))
                ++wrong;
        }
    };
    auto settingsReader = [&](int) {
        for (int i = 0; i < 4 && !enough(); ++i, exchanges += 13) {
            PrintParams params{};
            if (GetPrintParams(p.handle, &params) != 0 || params.printDensity != 10 ||
                params.labelLength != 480 || params.tearOffset != -5 ||
                params.horizontalOffset != 10)
                ++wrong;
        }
    };
    auto nameReader = [&](int) {
        for (int i = 0; i < 20 && !enough(); ++i, ++exchanges) {
            char name[128] = {0};
            if (GetPrinterInfo(p.handle, 1, name) != 0 || std::string(name) != "LP-7") ++wrong;
        }
    };
    // Labels far larger than a socket buffer, so each goes out in many sends.
    std::vector<std::string> labels;
    for (int i = 0; i < 6; ++i)
        labels.push_back("^XA^FDlabel " + std::to_string(i) + std::string(1 << 20, 'A') + "^XZ");
    std::atomic<int> printFailures{0};
    auto printer = [&] {
        for (const std::string& label : labels) {
            int length = static_cast<int>(label.size());
            if (WritePort(p.handle, label.data(), &length) != 0 ||
                length != static_cast<int>(label.size()))
                ++printFailures;
            if (PrintLabel(p.handle, 1, 1) != 0) ++printFailures;
        }
    };

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) threads.emplace_back(poller, t);
    for (int t = 4; t <= 5; ++t) threads.emplace_back(formatReader, t);
    threads.emplace_back(settingsReader, 6);
    threads.emplace_back(nameReader, 7);
    threads.emplace_back(printer);
    for (auto& t : threads) t.join();

    EXPECT_EQ(wrong.load(), 0) << "of " << exchanges.load() << " exchanges";
    EXPECT_EQ(printFailures.load(), 0);
    ASSERT_TRUE(p.printer.waitForBytes(6 * ((1 << 20) + 14), 10000));
    std::string received = p.printer.received();
    for (const std::string& label : labels)
        EXPECT_NE(received.find(label), std::string::npos) << label.substr(0, 14) << " was split";
}

}  // namespace
