// Replies whose end the language defines end their exchange the moment they
// are complete, in every language: a printer that answers at once is
// answered at once, with no quiet gap waited after the reply.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "printer/FactoryPrinter.h"
#include "printer/Printer.h"
#include "printer/PrinterQuery.h"
#include "support/FakeConnection.h"

namespace {

using lpsdk_test::FakeConnection;

TEST(DefinedEnds, ACompleteReplyEndsItsExchangeWithoutWaitingForQuiet) {
    struct Case {
        const char* what;
        PrinterLanguage language;
        std::function<std::string(const std::string&)> reply;
        std::function<void(ORLN::PrinterQuery&)> ask;
        int questions;  // each awaits its reply once, and nothing more
    };
    auto status = [](ORLN::PrinterQuery& q) {
        PrinterStatus s{};
        s.size = sizeof s;
        q.getPrinterStatus(&s);
    };
    auto memory = [](ORLN::PrinterQuery& q) {
        unsigned first = 0, second = 0;
        q.getRemainingMemory(&first, &second);
    };
    const std::string vexzStatus =
        "\x02"
        "030,0,0,0,0,0,0,0,0,0,0,0\x03\r\n\x02"
        "000,0,0,0,0,0,0,0,00000000,0,0\x03\r\n\x02"
        "1234,0\x03\r\n";
    const Case cases[] = {
        {"VEXZ status", LANGUAGE_VEXZ, [&](const std::string&) { return vexzStatus; }, status, 1},
        {"VEXZ register read", LANGUAGE_VEXZ, [](const std::string&) { return "7F\r\n"; },
         [](ORLN::PrinterQuery& q) { q.getPrintDensity(); }, 1},
        {"VEXA status", LANGUAGE_VEXA,
         [](const std::string&) { return std::string("\x40\x08\r\n", 4); }, status, 1},
        {"VEXE status", LANGUAGE_VEXE, [](const std::string&) { return "11\r\n"; }, status, 1},
        {"VEXE memory", LANGUAGE_VEXE, [](const std::string&) { return "UM8192,10.5,4096,KB\r\n"; },
         memory, 1},
        {"VEXT status", LANGUAGE_VEXT, [](const std::string&) { return "\x02@@@@\x03"; }, status,
         1},
        {"VEXT memory", LANGUAGE_VEXT, [](const std::string&) { return "DRAM:512\rFLASH:2048\r"; },
         memory, 1},
        {"VEXT register read", LANGUAGE_VEXT, [](const std::string&) { return "00000C"; },
         [](ORLN::PrinterQuery& q) { q.getPrintDensity(); }, 1},
        {"VEXC status, two questions", LANGUAGE_VEXC,
         [](const std::string&) { return std::string(1, '\0'); }, status, 2},
        {"VEXC media question", LANGUAGE_VEXC,
         [](const std::string&) { return std::string(1, '\x01'); },
         [](ORLN::PrinterQuery& q) { q.getPaperMode(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeConnection connection(LPSDK_PORT_NET);
        connection.setReadTimeout(2000);
        ORLN::FactoryPrinter factory;
        ORLN::Printer* printer = factory.createPrinter(&connection, c.language);
        ASSERT_NE(printer, nullptr);
        connection.respondWith(c.reply);
        connection.takeWaitingReceives();
        ASSERT_NO_THROW(c.ask(*printer->getPrinterQuery()));
        EXPECT_EQ(connection.takeWaitingReceives(), c.questions);
    }
}

}  // namespace
