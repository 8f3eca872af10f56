// Replies whose end the language defines end their exchange the moment they
// are complete, in every language: a printer that answers at once is
// answered at once, with no quiet gap waited after the reply.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "languages/FactoryPrinter.h"
#include "printer/CommandMethord.h"
#include "printer/Printer.h"
#include "printer/PrinterQuery.h"
#include "support/FakeConnection.h"
#include "util/ExceptionSDK.h"

namespace {

using lpsdk_test::FakeConnection;

TEST(DefinedEnds, ACompleteReplyEndsItsExchangeWithoutWaitingForQuiet) {
    struct Case {
        const char* what;
        PrinterLanguage language;
        std::function<std::string(const std::string&)> reply;
        std::function<void(ORLN::Printer&)> ask;
        int questions;  // each awaits its reply once, and nothing more
    };
    auto status = [](ORLN::Printer& p) {
        PrinterStatus s{};
        s.size = sizeof s;
        p.getPrinterQuery()->getPrinterStatus(&s);
    };
    auto memory = [](ORLN::Printer& p) {
        unsigned first = 0, second = 0;
        p.getPrinterQuery()->getRemainingMemory(&first, &second);
    };
    const std::string vexzStatus =
        "\x02"
        "030,0,0,0,0,0,0,0,0,0,0,0\x03\r\n\x02"
        "000,0,0,0,0,0,0,0,00000000,0,0\x03\r\n\x02"
        "1234,0\x03\r\n";
    const Case cases[] = {
        {"VEXZ status", LANGUAGE_VEXZ, [&](const std::string&) { return vexzStatus; }, status, 1},
        {"VEXZ flags byte", LANGUAGE_VEXZ, [](const std::string&) { return "\x02"; },
         [](ORLN::Printer& p) {
             PrinterStatus s{};
             p.getCommandMethord()->getPrinterStatusEX(&s);
         },
         1},
        {"VEXZ register read", LANGUAGE_VEXZ, [](const std::string&) { return "7F\r\n"; },
         [](ORLN::Printer& p) { p.getPrinterQuery()->getPrintDensity(); }, 1},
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
         [](ORLN::Printer& p) { p.getPrinterQuery()->getPrintDensity(); }, 1},
        {"VEXC status, two questions", LANGUAGE_VEXC,
         [](const std::string&) { return std::string(1, '\0'); }, status, 2},
        {"VEXC memory, two questions", LANGUAGE_VEXC, [](const std::string&) { return "\"4096\""; },
         memory, 2},
        {"VEXC media question", LANGUAGE_VEXC,
         [](const std::string&) { return std::string(1, '\x01'); },
         [](ORLN::Printer& p) { p.getPrinterQuery()->getPaperMode(); }, 1},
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
        ASSERT_NO_THROW(c.ask(*printer));
        EXPECT_EQ(connection.takeWaitingReceives(), c.questions);
    }
}

}  // namespace

namespace {

TEST(GarbageReplies, RegisterAndMemoryRepliesThatAreNoValueAreInvalidData) {
    // A printer answering with text, a sign or a value beyond the register's
    // bits gives no setting: 17, in every language that reads them.
    struct Case {
        const char* what;
        PrinterLanguage language;
        const char* reply;
        std::function<void(ORLN::PrinterQuery&)> ask;
    };
    auto resolution = [](ORLN::PrinterQuery& q) { q.getResolution(); };
    auto memory = [](ORLN::PrinterQuery& q) {
        unsigned first = 0, second = 0;
        q.getRemainingMemory(&first, &second);
    };
    const Case cases[] = {
        {"VEXZ resolution, text", LANGUAGE_VEXZ, "hello world", resolution},
        {"VEXZ resolution, -1", LANGUAGE_VEXZ, "-1", resolution},
        {"VEXZ resolution, beyond 8 bits", LANGUAGE_VEXZ, "0001FF", resolution},
        {"VEXT resolution, text", LANGUAGE_VEXT, "hello world", resolution},
        {"VEXE resolution, -1", LANGUAGE_VEXE, "-1\r\n", resolution},
        {"VEXC resolution, text", LANGUAGE_VEXC, "hello world", resolution},
        {"VEXZ memory, text", LANGUAGE_VEXZ, "hello world\x03", memory},
        {"VEXZ memory, a listing without figures", LANGUAGE_VEXZ,
         "\x02\r\n- DIR R:*.*\r\n* R:A.GRF 100\r\n\x03\r\n", memory},
        {"VEXT memory, text", LANGUAGE_VEXT, "hello world", memory},
        {"VEXT memory, one figure", LANGUAGE_VEXT, "DRAM:512\r", memory},
        {"VEXA memory, text", LANGUAGE_VEXA, "hello world\r\n", memory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeConnection connection(LPSDK_PORT_NET);
        connection.setReadTimeout(300);
        ORLN::FactoryPrinter factory;
        ORLN::Printer* printer = factory.createPrinter(&connection, c.language);
        ASSERT_NE(printer, nullptr);
        const std::string reply = c.reply;
        connection.respondWith([&](const std::string&) { return reply; });
        int code = 0;
        try {
            c.ask(*printer->getPrinterQuery());
        } catch (const ORLN::ExceptionSDK& e) {
            code = e.GetErrorCode();
        }
        EXPECT_EQ(code, 17);
    }
}

}  // namespace
