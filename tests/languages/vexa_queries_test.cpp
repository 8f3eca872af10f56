// VEXA replies: the two status framings and their flags, the status retries
// with the read time-out restored, the directory listing (well formed and
// hostile), and the printer information texts.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "languages/vexa/VexaReplies.h"
#include "printer/PrinterQuery.h"
#include "support/LogCapture.h"
#include "vexa_support.h"
#include "vexz_support.h"

using namespace ORLN;
using vexa_test::VexaPrinter;
using vexz_test::codeOf;

namespace {

// Fills the struct with 0xff before setting size, so a flag the query forgets to write stays
// non-zero and cannot pass for a cleared one. size is set afterwards because the query compares it
// and refuses a mismatch, as the size of 52 further down shows.
PrinterStatus freshStatus() {
    PrinterStatus status;
    std::memset(&status, 0xff, sizeof status);
    status.size = sizeof status;
    return status;
}

// Expected flags in the order in which the test builds got from the PrinterStatus. Eight ints
// leave no padding, which is what allows the two structs to be compared with memcmp; a flag added
// here must be added to got in the same position.
struct Flags {
    int ready, paused, paperOut, headHot, headOpen, ribbonOut, cutter, busy;
};

TEST(VexaStatus, BothFramingsAndTheirFlags) {
    struct Case {
        const char* what;
        unsigned port;
        std::string reply;
        int code;
        Flags flags;
    };
    // The explicit length is needed because the reply starts with NUL bytes: built from the bare
    // literal, the string would be empty and the case would test a silent printer instead.
    const std::string clear("\0\0\r\n", 4);
    // In the line framing the first two bytes are A and B and a CR must follow; the LF may be
    // missing. The single-flag cases give A 0x40 paper out, 0x08 busy and 0x04 paused, and B 0x08
    // head open and 0x20 hot head. So 0x2C is 0x20 + 0x08 + 0x04, which leaves 0x20 in A for the
    // ribbon, and 0x24 in B leaves 0x04 for the cutter. Over the network, 01 20 00 04 has A = 0x04
    // and B = 0x20: paused with a hot head.
    const Case cases[] = {
        {"all clear", LPSDK_PORT_USB, clear, 0, {1, 0, 0, 0, 0, 0, 0, 0}},
        {"paper out and head open", LPSDK_PORT_USB, "\x40\x08\r\n", 0, {0, 0, 1, 0, 1, 0, 0, 0}},
        {"ribbon out, busy, paused; hot head, cutter",
         LPSDK_PORT_COM,
         "\x2C\x24\r",
         0,
         {0, 1, 0, 1, 0, 1, 1, 1}},
        {"busy alone is still ready",
         LPSDK_PORT_FILE,
         std::string("\x08\0\r\n", 4),
         0,
         {1, 0, 0, 0, 0, 0, 0, 1}},
        {"network framing: A from byte 3, B from byte 1",
         LPSDK_PORT_NET,
         std::string("\x01\x20\0\x04", 4),
         0,
         {0, 1, 0, 1, 0, 0, 0, 0}},
        {"network port also takes the line framing",
         LPSDK_PORT_NET,
         "\x40\x08\r\n",
         0,
         {0, 0, 1, 0, 1, 0, 0, 0}},
        {"network framing on a line port is invalid",
         LPSDK_PORT_USB,
         std::string("\x01\x20\0\x04", 4),
         INVALID_DATA,
         {}},
        {"two bytes", LPSDK_PORT_USB, "\x40\x08", INVALID_DATA, {}},
        {"two bytes over the network", LPSDK_PORT_NET, "\x40\x08", INVALID_DATA, {}},
        {"no CR after the two bytes", LPSDK_PORT_FILE, "\x40\x08\n\r", INVALID_DATA, {}},
        {"nothing", LPSDK_PORT_USB, "", COMMUNICATION_ERROR, {}},
    };
    for (const Case& c : cases) {
        VexaPrinter p(c.port);
        // Every attempt gets the same reply.
        p.connection.respondWith([&c](const std::string&) { return c.reply; });
        // A new struct for each case, so flags set by the previous reply cannot satisfy this one.
        PrinterStatus status = freshStatus();
        EXPECT_EQ(codeOf([&] { p.printer->getPrinterQuery()->getPrinterStatus(&status); }), c.code)
            << c.what;
        // Only the first write is compared, because an invalid or absent reply makes the query
        // send the same request again.
        EXPECT_EQ(p.connection.writes().front(), SOH "H\r\n") << c.what;
        // A failed query must still have written the ready flag: it started as 0xff bytes, so
        // reading 0 proves that it was cleared. The remaining flags have no expected values in
        // these cases.
        if (c.code != 0) {
            EXPECT_EQ(status.is_ready_to_print, 0) << c.what << ": never a ready printer";
            continue;
        }
        const Flags got = {status.is_ready_to_print, status.is_paused,      status.is_paper_out,
                           status.is_head_too_hot,   status.is_head_opened, status.is_ribbon_out,
                           status.is_cutter_error,   status.is_printer_busy};
        // The comparison is exact, so a set flag has to be 1. A masked bit stored as it is, such
        // as 0x40 for paper out, would fail here.
        EXPECT_EQ(std::memcmp(&got, &c.flags, sizeof got), 0) << c.what;
        // No case expects these four conditions, yet they have to be written as 0. Left at their
        // 0xff fill they would make the sum non-zero.
        EXPECT_EQ(status.is_paper_near_out + status.is_receive_buffer_full +
                      status.is_ribbon_near_out + status.has_other_error,
                  0)
            << c.what;
    }
}

TEST(VexaStatus, FourAttemptsAtAnEighthOfTheReadTimeoutThenTheLastCode) {
    // The shortened wait is an option of each attempt's exchange: the
    // connection's read time-out never changes, so no other caller sees it.
    VexaPrinter p(LPSDK_PORT_USB);
    p.connection.respondWith([](const std::string&) { return std::string("\x40\x08"); });
    PrinterStatus status = freshStatus();
    lpsdk_test::LogCapture log;
    EXPECT_EQ(codeOf([&] { p.printer->getPrinterQuery()->getPrinterStatus(&status); }),
              INVALID_DATA);
    EXPECT_EQ(p.connection.writes(), std::vector<std::string>(4, SOH "H\r\n"));
    const std::vector<unsigned> seen = p.connection.readTimeoutsSeen();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(std::set<unsigned>(seen.begin(), seen.end()), std::set<unsigned>{2000u})
        << "the connection's read time-out is left alone";
    EXPECT_GT(p.connection.longestReceiveWait(), 0);
    EXPECT_LE(p.connection.longestReceiveWait(), 250)
        << "every attempt waits at most an eighth of 2000 ms";
    EXPECT_EQ(p.connection.getReadTimeout(), 2000u);
    EXPECT_TRUE(
        log.contains(ORLN::log::SEV_ERROR, "CommandMethordVEXA::getPrinterStatus status error"))
        << log.dump();
}

TEST(VexaStatus, ALaterAttemptThatSucceedsEndsTheRetries) {
    VexaPrinter p(LPSDK_PORT_USB);
    // The answers are used up in order, one per attempt: silence, then a single byte, then a
    // complete reply. The first two fail in different ways and both must lead to another attempt.
    p.connection.answer("");
    p.connection.answer("\x01");
    p.connection.answer(std::string("\x40\0\r\n", 4));
    PrinterStatus status = freshStatus();
    p.printer->getPrinterQuery()->getPrinterStatus(&status);
    // Three requests where four are allowed: the loop stops at the first reply that can be read.
    EXPECT_EQ(p.connection.writes().size(), 3u);
    EXPECT_EQ(status.is_paper_out, 1);
    EXPECT_EQ(status.is_ready_to_print, 0);
    EXPECT_EQ(p.connection.getReadTimeout(), 2000u);

    PrinterStatus wrongSize = freshStatus();
    // Any size other than the one the library was built with counts as a different struct version.
    // The paper-out flag is checked below because it must be 0 even then, not the 0xff fill.
    wrongSize.size = 52;
    EXPECT_EQ(codeOf([&] { p.printer->getPrinterQuery()->getPrinterStatus(&wrongSize); }),
              VERSION_MISMATCH);
    EXPECT_EQ(wrongSize.is_paper_out, 0);
    EXPECT_EQ(codeOf([&] { p.printer->getPrinterQuery()->getPrinterStatus(nullptr); }),
              INVALID_PARAMETER);
}

// ---- Directory listing -------------------------------------------------------------

const char kListing[] =
    "MODULE: RAM\r\nLOGO\r\nAVAILABLE BYTES IN MODULE: 1000\r\n"
    "MODULE: FLASH\r\nFONT1\r\nAVAILABLE BYTES IN MODULE: 2000\r\n";

// The 0x5a fill makes count and both numbers nonsense until the parser sets them, so the cases
// that expect 0 or no names also prove initialisation. The length is passed separately, which lets
// a reply contain NUL bytes.
FILES_DATA parse(const std::string& reply) {
    FILES_DATA files;
    std::memset(&files, 0x5a, sizeof files);
    vexaParseListing(reply.data(), reply.size(), &files);
    return files;
}

std::vector<std::string> namesOf(const FILES_DATA& files) {
    std::vector<std::string> names;
    // Relies on count being within the names array and on each name being NUL-terminated, so a
    // parser that broke either rule would show up here.
    for (unsigned i = 0; i < files.count; ++i) names.push_back(files.names[i]);
    return names;
}

TEST(VexaListing, ModulesNamesAndFreeBytes) {
    struct Case {
        const char* what;
        std::string reply;
        std::vector<std::string> names;
        // ram is compared with firstNumber and flash with secondNumber; the query facade hands
        // them out in the opposite order.
        int ram, flash;
    };
    std::string longLine(400, 'X');
    // A free-byte figure belongs to the module last recognised, and RAM applies until one is. In
    // the flash case 7 is stored first, the unknown header leaves FLASH selected, and 9 replaces
    // the 7 while RAM stays 0. The cut at 299 bytes leaves "12" followed by X characters, which
    // reads as 12. The length 25 in the NUL case takes in the final LF, so AB counts as a complete
    // name, whereas "PAR" has no line end and is dropped.
    const Case cases[] = {
        {"both modules", kListing, {"LOGO", "FONT1"}, 1000, 2000},
        {"an unknown header keeps the module before (RAM first)",
         "MODULE: ROM\r\nA\r\nAVAILABLE BYTES IN MODULE: 5\r\n",
         {"A"},
         5,
         0},
        {"a flash block first",
         "MODULE: FLASH\r\nB\r\nAVAILABLE BYTES IN MODULE: 7\r\n"
         "MODULE: ???\r\nC\r\nAVAILABLE BYTES IN MODULE: 9\r\n",
         {"B", "C"},
         0,
         9},
        {"a long end line without the free bytes",
         "MODULE: RAM\r\nA\r\n" + longLine + "\r\nB\r\n",
         {"A"},
         0,
         0},
        {"a line of 400 bytes is read as its first 299",
         "MODULE: RAM\r\nAVAILABLE BYTES IN MODULE: 12" + longLine + "\r\n",
         {},
         12,
         0},
        {"a free-byte figure out of range is clamped",
         "MODULE: RAM\r\nAVAILABLE BYTES IN MODULE: 99999999999999999999\r\n"
         "MODULE: FLASH\r\nAVAILABLE BYTES IN MODULE: -5\r\n",
         {},
         INT32_MAX,
         0},
        {"a listing without its end keeps what was complete",
         "MODULE: RAM\r\nLOGO\r\nPAR",
         {"LOGO"},
         0,
         0},
        {"NUL and LF end a name; empty names are skipped",
         std::string("MODULE: RAM\r\nLO\0GO\r\n\r\nAB\n", 25),
         {"LO", "AB"},
         0,
         0},
        {"stray bytes", "\xff\xfe\r\n\x01\x02\r\n", {"\x01\x02"}, 0, 0},
        {"nothing", "", {}, 0, 0},
    };
    for (const Case& c : cases) {
        FILES_DATA files = parse(c.reply);
        EXPECT_EQ(namesOf(files), c.names) << c.what;
        EXPECT_EQ(files.firstNumber, c.ram) << c.what;
        EXPECT_EQ(files.secondNumber, c.flash) << c.what;
    }
}

TEST(VexaListing, KeepsAHundredNames) {
    std::string reply = "MODULE: RAM\r\n";
    // Names run from N0 to N149, so the last 50 do not fit and must be dropped without disturbing
    // those already stored.
    for (int i = 0; i < 150; ++i) reply += "N" + std::to_string(i) + "\r\n";
    FILES_DATA files = parse(reply);
    // An ASSERT, because the check of slot 99 has a meaning only when the table is exactly full.
    ASSERT_EQ(files.count, kFilesDataMaxNames);
    EXPECT_STREQ(files.names[99], "N99");
}

TEST(VexaListing, ImageFontNamesAndMemoryThroughTheQueryFacade) {
    VexaPrinter p;
    // Each request gets the same listing, so the image and font queries return equal names. What
    // tells them apart is the request they send, checked further down.
    p.connection.respondWith([](const std::string&) { return std::string(kListing); });
    PrinterQuery* query = p.printer->getPrinterQuery();

    tagFileName names[100];
    unsigned count = 0;
    unsigned bytes = 0;
    ASSERT_EQ(query->getImageFileName(names, &count, &bytes), 0);
    ASSERT_EQ(count, 2u);
    EXPECT_STREQ(names[0].fileName, "LOGO");
    EXPECT_STREQ(names[1].fileName, "FONT1");
    // The size is reported as 260 bytes per name found, not as the room in the caller's array of
    // 100.
    EXPECT_EQ(bytes, 2 * 260u);
    // With no array and no counter the call still reports the bytes needed, so a caller can ask
    // for the size first and allocate afterwards.
    ASSERT_EQ(query->getFontFileName(nullptr, nullptr, &bytes), 0);
    EXPECT_EQ(bytes, 2 * 260u);
    unsigned first = 0;
    unsigned second = 0;
    ASSERT_EQ(query->getRemainingMemory(&first, &second), 0);
    EXPECT_EQ(first, 2000u) << "FLASH first";
    EXPECT_EQ(second, 1000u) << "RAM second";
    // The memory query sends the same WF request as the font query, which is why it appears twice.
    // This comparison must come before the calls with null arguments if it is to cover just the
    // three successful ones.
    EXPECT_EQ(p.connection.writes(),
              (std::vector<std::string>{STX "WG\r\n", STX "WF\r\n", STX "WF\r\n"}));
    EXPECT_EQ(codeOf([&] { query->getImageFileName(names, &count, nullptr); }), INVALID_PARAMETER);
    EXPECT_EQ(codeOf([&] { query->getRemainingMemory(&first, nullptr); }), INVALID_PARAMETER);

    // A separate printer is needed, as the first one answers whatever it is sent. With nothing
    // queued here, the listing request gets no reply.
    VexaPrinter silent;
    EXPECT_EQ(
        codeOf([&] { silent.printer->getPrinterQuery()->getImageFileName(names, &count, &bytes); }),
        COMMUNICATION_ERROR);
}

// ---- Printer information -----------------------------------------------------------

TEST(VexaInformation, ModelNameFromTheIniEntryOrTheModelRequest) {
    const std::string modelRequest = "\x1dI\x99\r\n";
    struct Case {
        const char* what;
        unsigned port;
        std::vector<std::string> replies;
        int code;
        std::string name;
    };
    const Case cases[] = {
        {"the INI entry, trailing white space removed",
         LPSDK_PORT_NET,
         {"LP-A4 Plus \r\n"},
         0,
         "LP-A4 Plus"},
        {"a short INI reply over the network", LPSDK_PORT_NET, {"ok"}, COMMUNICATION_ERROR, ""},
        {"a silent network line", LPSDK_PORT_NET, {""}, COMMUNICATION_ERROR, ""},
        {"a short INI reply over USB falls back to the model name",
         LPSDK_PORT_USB,
         {"ok", "LP-A4 (203 dpi)\r\n"},
         0,
         "LP-A4 "},
        {"a model name without a bracket loses its last byte",
         LPSDK_PORT_USB,
         {"", "LPA4\r\n"},
         0,
         "LPA4\r"},
        {"no model name either", LPSDK_PORT_USB, {"", ""}, COMMUNICATION_ERROR, ""},
    };
    for (const Case& c : cases) {
        VexaPrinter p(c.port);
        for (const std::string& r : c.replies) p.connection.answer(r);
        char buffer[300];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(codeOf([&] { p.printer->getPrinterQuery()->getPrinterName(buffer); }), c.code)
            << c.what;
        if (c.code == 0) {
            EXPECT_EQ(std::string(buffer), c.name) << c.what;
        }
        std::vector<std::string> writes = p.connection.writes();
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes[0], "~WN00@ini,r,PrinterName\r\n") << c.what;
        if (writes.size() > 1) {
            EXPECT_EQ(writes[1], modelRequest) << c.what;
        }
    }
}

TEST(VexaInformation, TextsAreCutAtTheLineEndAndToTheCallersBuffer) {
    struct Case {
        const char* what;
        unsigned port;
        // A pointer to member lets one loop drive the three getters, which share the signature
        // char*(char*).
        char* (PrinterQuery::*get)(char*);
        std::string request;
        std::string reply;
        std::string expected;
    };
    const std::string longText(400, 'v');
    // The limits leave room for the terminator: 127 characters plus NUL fill 128 bytes, and 259
    // plus NUL fill 260. Callers must provide buffers of those sizes, since the getters take no
    // length.
    const Case cases[] = {
        {"firmware over USB", LPSDK_PORT_USB, &PrinterQuery::getFirmwareVersion, STX "v\r\n",
         "V1.23\r\nrest", "V1.23"},
        {"firmware over the network", LPSDK_PORT_NET, &PrinterQuery::getFirmwareVersion,
         STX "v\r\n", "V1.23\r\n", "V1.23"},
        {"a long firmware text keeps 127 characters", LPSDK_PORT_USB,
         &PrinterQuery::getFirmwareVersion, STX "v\r\n", longText, longText.substr(0, 127)},
        {"serial number", LPSDK_PORT_FILE, &PrinterQuery::getSerialNumber, STX "#Y\r\n",
         "SN-77\r\n", "SN-77"},
        {"a long serial number keeps 127 characters", LPSDK_PORT_FILE,
         &PrinterQuery::getSerialNumber, STX "#Y\r\n", longText, longText.substr(0, 127)},
        {"a long model name keeps 259 characters", LPSDK_PORT_NET, &PrinterQuery::getPrinterName,
         "~WN00@ini,r,PrinterName\r\n", longText, longText.substr(0, 259)},
    };
    for (const Case& c : cases) {
        VexaPrinter p(c.port);
        p.connection.answer(c.reply);
        // Larger than the 400-character reply, so a getter that ignored its limit would overwrite
        // 'x' bytes inside this array, not memory behind it.
        char buffer[450];
        std::memset(buffer, 'x', sizeof buffer);
        (p.printer->getPrinterQuery()->*c.get)(buffer);
        EXPECT_EQ(std::string(buffer), c.expected) << c.what;
        // Index size() holds the terminator, so the byte after it must be untouched. For the
        // 127-character texts that is buffer[128], the first byte beyond a 128-byte caller buffer.
        EXPECT_EQ(buffer[c.expected.size() + 1], 'x') << c.what << ": nothing beyond the text";
        EXPECT_EQ(p.connection.writes().front(), c.request) << c.what;
    }
    VexaPrinter p;
    EXPECT_EQ(codeOf([&] { p.printer->getPrinterQuery()->getFirmwareVersion(nullptr); }),
              INVALID_PARAMETER);
    EXPECT_EQ(codeOf([&] {
                  char buffer[128];
                  p.printer->getPrinterQuery()->getSerialNumber(buffer);
              }),
              COMMUNICATION_ERROR);
}

TEST(VexaInformation, SettingsQuestionsAreRefused) {
    VexaPrinter p;
    PrinterQuery* q = p.printer->getPrinterQuery();
    tagPrinterSetting setting{};
    setting.size = 696;
    char name[] = "X";
    unsigned n = 0;
    // Several calls pass null pointers and must still give REQUEST_NOT_SUPPORTED, not
    // INVALID_PARAMETER: the refusal comes before the arguments are looked at. Each call has its
    // own lambda so that one failure does not hide the next.
    const std::vector<std::function<void()>> refused = {
        [&] { q->getPrintSpeed(); },
        [&] { q->getPrintDensity(); },
        [&] { q->getPaperMode(); },
        [&] { q->getResolution(); },
        [&] { q->getSensorMode(); },
        [&] { q->getLabellength(); },
        [&] { q->getTearOffset(); },
        [&] { q->getPrintMode(); },
        [&] { q->getPrintMethod(); },
        [&] { q->getPrintVerticalOffset(); },
        [&] { q->getPrintHorizontalOffset(); },
        [&] { q->getPrintDirection(); },
        [&] { q->getPrintPcsNum(false); },
        [&] { q->readCount(nullptr, nullptr, nullptr); },
        [&] { q->getPrinterSetting(&setting); },
        [&] { q->getFormatFileName(nullptr, nullptr, &n); },
        [&] { q->getFormatFileContent(name, nullptr, nullptr, &n); },
        [&] { q->getPrinterStatusEX(nullptr); },
    };
    // The number in the message is the zero-based position in the list above; question 13, for
    // example, is readCount.
    for (size_t i = 0; i < refused.size(); ++i)
        EXPECT_EQ(codeOf(refused[i]), REQUEST_NOT_SUPPORTED) << "question " << i;
    // One check after the loop covers the whole list, since the connection keeps what was written
    // until it is cleared.
    EXPECT_EQ(p.connection.written(), "");

    // These two questions are answered although no reply is queued, so the values come from the
    // library and not from the printer.
    char version[16];
    q->getSDKVersion(version);
    EXPECT_STREQ(version, "V1.0");
    EXPECT_EQ(q->getPrinterLanguage(), LANGUAGE_VEXA);
}

}  // namespace
