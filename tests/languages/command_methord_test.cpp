// The exchange operations and helpers every language shares.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "printer/CommandMethord.h"
#include "printer/Printer.h"
#include "support/FakeConnection.h"
#include "support/GeneratorSlots.h"
#include "support/LogCapture.h"
#include "support/StubCommandMethord.h"
#include "util/ExceptionSDK.h"

using namespace ORLN;
using lpsdk_test::FakeConnection;
using lpsdk_test::StubCommandMethord;

namespace {

// Checks the exchange primitives that the printer languages build on: writing a command,
// collecting its reply, and deciding when that reply is complete, broken or missing. Most cases
// wire a FakeConnection, a Printer and a StubCommandMethord together, script what the line
// delivers, and then inspect the result, the bytes written and the read time-outs seen. Failures
// arrive as ExceptionSDK codes, which codeOf() turns into plain numbers. The later cases cover the
// base class's refusals, the command lock under several threads, the small parsing helpers, and
// replies that have no defined end.
class GeneratorTest : public ::testing::Test {
  protected:
    // The order of these three members matters: each one takes the address of the one before it,
    // and destruction runs the other way, so the connection outlives the printer that points to
    // it.
    FakeConnection connection{LPSDK_PORT_NET};
    Printer printer{&connection};
    // Handed to the printer in SetUp; nothing in the tests deletes it.
    StubCommandMethord* generator = new StubCommandMethord(&printer);

    void SetUp() override {
        printer.setCommandMethord(generator);
        // A known value that the cases compare against later, to show that an exchange left the
        // connection's own time-out unchanged.
        connection.setReadTimeout(2000);
    }
};

// Returns 0 when the call did not throw. Only ExceptionSDK is turned into a code; another
// exception type escapes and fails the test.
int codeOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const ExceptionSDK& e) {
        return e.GetErrorCode();
    }
    return 0;
}

// Releases a reply buffer with free(), also when a check leaves the test early. One buffer belongs
// to exactly one Owned, since each destructor frees its pointer.
struct Owned {
    explicit Owned(char* p) : p(p) {}
    ~Owned() { std::free(p); }
    char* p;
};

TEST_F(GeneratorTest, WriteCommandSendsTheWholeCommandIncludingNulBytes) {
    // The length is given because the constructor would otherwise stop at the zero byte: ~, H, S,
    // NUL, X, CR and LF make 7.
    std::string command("~HS\0X\r\n", 7);
    EXPECT_EQ(generator->writeCommand(command), 7);
    EXPECT_EQ(connection.written(), command);
}

TEST_F(GeneratorTest, WriteAndReadDataReturnsTheReplyCutToItsLength) {
    connection.answer("REPLY");
    EXPECT_EQ(generator->writeAndReadData("~HI"), "REPLY");
    EXPECT_EQ(connection.written(), "~HI");
}

// The clear drops what was waiting before the request, so the reply is the
// answer to it; no exchange changes the connection's read time-out (the reply
// deadline is the exchange's own), so no other caller ever sees a temporary one.
TEST_F(GeneratorTest, AfterClearDrainsStaleInputAndLeavesTheReadTimeoutAlone) {
    for (int readTimeout : {0, 500}) {
        FakeConnection conn(LPSDK_PORT_NET);
        Printer p(&conn);
        StubCommandMethord* g = new StubCommandMethord(&p);
        p.setCommandMethord(g);
        conn.setReadTimeout(2000);
        // input() makes bytes available at once, before any request, while answer() holds a reply
        // back for a request. Only the first kind may be dropped by the clear.
        conn.input("stale");
        conn.answer("fresh");
        EXPECT_EQ(g->writeAndReadDataAfterClear("~HS", 300, readTimeout), "fresh") << readTimeout;
        // Looks at the time-out during every read, not just at the end, so a value that was
        // changed and then restored would be noticed too.
        for (unsigned seen : conn.readTimeoutsSeen()) EXPECT_EQ(seen, 2000u) << readTimeout;
        EXPECT_EQ(conn.getReadTimeout(), 2000u) << "read timeout " << readTimeout;
    }
}

TEST_F(GeneratorTest, AfterClearRestoresTheReadTimeoutWhenTheWriteFails) {
    // Only one write fails, which lets the last line of this case succeed on the same connection.
    connection.failNextWrite(COMMUNICATION_ERROR);
    try {
        generator->writeAndReadDataAfterClear("~HS", 300, 700);
        FAIL() << "no exception";
    } catch (const ExceptionSDK& e) {
        EXPECT_EQ(e.GetErrorCode(), 3);
    }
    EXPECT_EQ(connection.getReadTimeout(), 2000u);
    // The lock was released: a later exchange goes through.
    EXPECT_EQ(generator->writeCommand("X"), 1);
}

TEST_F(GeneratorTest, ReadCommandTimeoutReadsWithoutWritingOrChangingTheTimeout) {
    connection.input("late bytes");
    // 150 is the time this one read may take; the connection's own 2000 must stay as it was.
    EXPECT_EQ(generator->readCommandTimeout(150), "late bytes");
    EXPECT_EQ(connection.getReadTimeout(), 2000u);
    EXPECT_EQ(connection.written(), "");
}

TEST_F(GeneratorTest, ReadFromEepParsesTheLastSixBytesOfALongerReply) {
    // A register value is hexadecimal digits within the bits the request
    // names; anything else is invalid data (17), never a made-up setting.
    struct Case {
        std::string reply;
        const char* bits;
        int value;  // -17: code 17
    };
    // The last six bytes decide. "garbage\r\n0000FFF6" ends in "00FFF6", which gives 0xFFF6 and
    // fits bits 0 to 15. "000100" is 256, one more than 8 bits can hold, and "FFFFFF" is beyond 16
    // bits, so both are invalid data although their digits are fine.
    const Case cases[] = {
        {"000085", "0,7", 0x85},      // exactly 6 bytes: parsed from the first byte
        {"12340x0085", "0,7", 0x85},  // 10 bytes: only "0x0085" counts
        {"garbage\r\n0000FFF6", "0,15", 0xFFF6},
        {"0000FF\r\n", "0,7", 0xFF},
        {"zzzzzzzz", "0,7", -17},  // no hexadecimal digits
        {"hello world", "0,7", -17},
        {"-1", "0,7", -17},
        {"000100", "0,7", -17},  // beyond the 8 bits asked for
        {"FFFFFF", "0,15", -17},
        {"0x", "0,7", -17},
    };
    for (const Case& c : cases) {
        // A fresh connection for each case keeps unread bytes of one reply from turning up in the
        // next.
        FakeConnection conn;
        Printer p(&conn);
        StubCommandMethord* g = new StubCommandMethord(&p);
        p.setCommandMethord(g);
        conn.setReadTimeout(100);  // the silent case waits this long
        conn.answer(c.reply);
        const std::string request = std::string("~WN00@eep,r,0x18,") + c.bits + "~\r\n";
        // A negative value in the table marks an expected failure; it is never compared with a
        // register value.
        if (c.value >= 0)
            EXPECT_EQ(g->ReadFromEEP(request.c_str()), c.value) << c.reply;
        else
            EXPECT_EQ(codeOf([&] { g->ReadFromEEP(request.c_str()); }), 17) << c.reply;
        EXPECT_EQ(conn.written(), request);
    }
    // Nothing arrived: no value was read, which is a communication error.
    FakeConnection conn;
    Printer p(&conn);
    StubCommandMethord* g = new StubCommandMethord(&p);
    p.setCommandMethord(g);
    conn.setReadTimeout(100);
    // Silence gives 3, whereas a reply that cannot be parsed gives 17, so a caller can tell a dead
    // line from bad data.
    EXPECT_EQ(codeOf([&] { g->ReadFromEEP("~WN00@eep,r,0x18,0,7~\r\n"); }), 3);
}

TEST_F(GeneratorTest, ReadStringDataReturnsTheReplyOrFailsWithCode3) {
    connection.answer("ABC");
    int received = 0;
    Owned reply(generator->ReadStringData("~HI", &received));
    EXPECT_EQ(received, 3);
    EXPECT_STREQ(reply.p, "ABC");

    lpsdk_test::LogCapture log;
    try {
        // Only one answer was queued and the first call used it up, so this request meets a silent
        // line.
        Owned none(generator->ReadStringData("~HI", &received));
        FAIL() << "no exception";
    } catch (const ExceptionSDK& e) {
        EXPECT_EQ(e.GetErrorCode(), 3);
    }
    EXPECT_TRUE(log.has(ORLN::log::SEV_ERROR, "ReadStringData read length 0 ")) << log.dump();
}

TEST_F(GeneratorTest, ReadStringToStringCollectsPiecesUntilTheTerminator) {
    // The start byte stands in a literal of its own because the "f" of "first" is a hex digit and
    // would be drawn into the escape.
    const std::string pieces[] = {
        "\x02"
        "first,",
        "second,", "third\x03", "after"};
    // Leaves ample room for the feeder: the piece with the terminator is due after about 240 ms
    // and the last one after about 360 ms.
    generator->setReplyLoopLimit(2000);
    connection.answer(pieces[0]);
    // The rest of the reply trickles in while the loop is reading.
    std::thread feeder([&] {
        for (int i = 1; i < 4; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
            connection.input(pieces[i]);
        }
    });
    unsigned received = 0;
    char terminator[] = "\x03";
    char command[] = "^XA^HWR:^XZ";
    Owned reply(generator->ReadStringToString(command, &received, terminator));
    feeder.join();
    // The expected text ends with the terminator itself; "after", which arrives behind it, must
    // not be part of the reply.
    EXPECT_EQ(std::string(reply.p, received),
              "\x02"
              "first,second,third\x03");
}

TEST_F(GeneratorTest, AReplyTooLongForTheBufferIsCode3AndLeavesNothingBehind) {
    // 12000 bytes and no terminator: never success with a part of the reply,
    // never a write past the buffer, and the rest does not reach the next call.
    connection.answer(std::string(12000, 'A'));
    // Meant for the second request. It must come back exactly, without any of the surplus A bytes
    // in front of it.
    connection.answer("next\x03");
    generator->setReplyLoopLimit(1000);
    unsigned received = 0;
    char terminator[] = "\x03";
    char command[] = "^HW";
    EXPECT_EQ(
        codeOf([&] { std::free(generator->ReadStringToString(command, &received, terminator)); }),
        3);
    Owned next(generator->ReadStringToString(command, &received, terminator));
    EXPECT_EQ(std::string(next.p, received), "next\x03");
}

TEST_F(GeneratorTest, AReplyThatNeverEndsIsCode3AtTheDeadline) {
    generator->setReplyLoopLimit(100);
    char terminator[] = "\x03";
    char command[] = "^HW";
    unsigned received = 0;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(
        codeOf([&] { std::free(generator->ReadStringToString(command, &received, terminator)); }),
        3);
    // The lower bound shows that the call really waited for its 100 ms limit and did not give up
    // at the first empty read.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    // The line count form likewise.
    connection.answer("3\r\nonly one\r\n");
    // The first line announces 3 more lines, so four line feeds are needed. Only two arrive, and
    // the deadline turns the partial reply into code 3.
    EXPECT_EQ(codeOf([&] { std::free(generator->ReadStringDataByExplain(command, &received)); }),
              3);
}

TEST_F(GeneratorTest, ReadStringDataByExplainReadsTheAnnouncedLineCount) {
    // First line announces 2 lines; the reply is complete with 3 line feeds.
    connection.answer("2\r\nline one\r\n");
    std::thread feeder([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        // The wanted line and the surplus come in one piece, so the surplus may already have been
        // read when the third line feed is found.
        connection.input("line two\r\nnot wanted");
    });
    unsigned received = 0;
    char command[] = "~HQ";
    Owned reply(generator->ReadStringDataByExplain(command, &received));
    feeder.join();
    std::string text(reply.p, received);
    // Compares the announced part only: 3 bytes for "2\r\n" and 10 for each of the two lines make
    // 23. What may follow is left open.
    EXPECT_EQ(text.substr(0, 23), "2\r\nline one\r\nline two\r\n");
    EXPECT_EQ(connection.written(), "~HQ");
}

TEST_F(GeneratorTest, ReadStringDataByExplainIsBoundedByItsBuffer) {
    generator->setReplyLoopLimit(1000);
    // 9999 lines are announced, but the 20006 bytes hold a single line feed, so the count cannot
    // be reached and the size of the buffer has to end the read.
    connection.answer("9999\r\n" + std::string(20000, 'x'));
    unsigned received = 0;
    char command[] = "~HQ";
    EXPECT_EQ(codeOf([&] { std::free(generator->ReadStringDataByExplain(command, &received)); }),
              3);
}

TEST_F(GeneratorTest, EveryExchangeFailsWith13OnceTheConnectionIsMarkedDisconnected) {
    connection.setConnectedFlag(0);
    EXPECT_THROW(generator->writeCommand("X"), ExceptionSDK);
    try {
        generator->writeAndReadData("X");
    } catch (const ExceptionSDK& e) {
        EXPECT_EQ(e.GetErrorCode(), 13);
    }
    // The refusal comes before the write, so not a single byte reaches the port.
    EXPECT_EQ(connection.written(), "");
}

TEST_F(GeneratorTest, StatusQuestionsAnswerFalseWithoutTouchingThePort) {
    EXPECT_FALSE(generator->isPaperOut());
    EXPECT_FALSE(generator->isReadyToPrint());
    EXPECT_FALSE(generator->hasOtherError());
    EXPECT_EQ(connection.written(), "");
    // Reads are ruled out as well as writes: the base answers these questions without asking the
    // printer.
    EXPECT_TRUE(connection.readTimeoutsSeen().empty());
}

// A language that writes only its status and its name: every other operation
// is the base's refusal, so a new language starts from what it has.
class BareGenerator : public CommandMethord {
  public:
    using CommandMethord::CommandMethord;
    void getPrinterStatus(PrinterStatus*) override {}
    PrinterLanguage getPrinterLanguage() override { return LANGUAGE_VEXZ; }
};

TEST(BareGenerator, EveryOperationItLacksIsRefusedWithoutWriting) {
    FakeConnection connection{LPSDK_PORT_NET};
    Printer printer{&connection};
    auto* generator = new BareGenerator(&printer);
    printer.setCommandMethord(generator);
    std::set<std::string> all;
    // Collects the name of every defaulted slot, since BareGenerator overrides none of them and
    // each must therefore show the base's behaviour.
    for (const lpsdk_test::DefaultedSlot& slot : lpsdk_test::defaultedSlots())
        all.insert(slot.name);
    lpsdk_test::expectDefaults(*generator, connection, all);

    // Static, so that the lambdas in the table can use these buffers without capturing them; names
    // is an ordinary local and has to be captured.
    static char text[] = "ABC";
    static unsigned char data[] = "DATA";
    static char bits[] = "\xff\x00";
    tagFileNameANSII names[2];
    // Operations: code 2 (figures and counts zeroed); values: code 11.
    const struct {
        const char* operation;
        std::function<int(CommandMethord&)> call;
        int code;
    } cases[] = {
        {"print", [](CommandMethord& g) { return int(g.print(1, 1)); }, COMMAND_NOT_SUPPORTED},
        {"setLabelSize", [](CommandMethord& g) { return int(g.setLabelSize(400, 300)); },
         COMMAND_NOT_SUPPORTED},
        {"printText",
         [](CommandMethord& g) {
             return int(g.printText(1, 1, text, text, 3, ROTATED_0, 24, 24, 0));
         },
         COMMAND_NOT_SUPPORTED},
        {"printBarcode1D",
         [](CommandMethord& g) { return int(g.printBarcode1D(1, 1, 1, 0, data, 4, 50, 0, 2, 4)); },
         COMMAND_NOT_SUPPORTED},
        {"PrintImage", [](CommandMethord& g) { return int(g.PrintImage(1, 1, 1, 2, bits)); },
         COMMAND_NOT_SUPPORTED},
        {"PrintLine", [](CommandMethord& g) { return int(g.PrintLine(1, 1, 9, 9, 2)); },
         COMMAND_NOT_SUPPORTED},
        {"getImageFileName",
         [&names](CommandMethord& g) {
             // Both figures start above zero, so that zeroing them is visible. If either is left
             // as it was, the lambda returns -1, which matches no expected code.
             unsigned count = 2, bytes = 520;
             int code = g.getImageFileName(names, &count, &bytes);
             return count == 0 && bytes == 0 ? code : -1;
         },
         COMMAND_NOT_SUPPORTED},
        {"getRemainingMemory",
         [](CommandMethord& g) {
             unsigned first = 7, second = 7;
             int code = g.getRemainingMemory(&first, &second);
             return first == 0 && second == 0 ? code : -1;
         },
         COMMAND_NOT_SUPPORTED},
        {"getPrintSpeed", [](CommandMethord& g) { return codeOf([&] { g.getPrintSpeed(); }); },
         REQUEST_NOT_SUPPORTED},
        {"getPaperMode", [](CommandMethord& g) { return codeOf([&] { g.getPaperMode(); }); },
         REQUEST_NOT_SUPPORTED},
        {"getPrinterName",
         [](CommandMethord& g) {
             // A refused value must leave the caller's buffer alone, so the text has to survive
             // the call; otherwise -1 makes the case fail.
             char buffer[8] = "kept";
             int code = codeOf([&] { g.getPrinterName(buffer); });
             return std::string(buffer) == "kept" ? code : -1;
         },
         REQUEST_NOT_SUPPORTED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        connection.clearWritten();
        EXPECT_EQ(c.call(*generator), c.code);
        // The slot reports its own name, so the names in the table must match it letter for
        // letter, including the capital in "PrintImage".
        EXPECT_STREQ(generator->lastDefaultSlot(), c.operation);
        EXPECT_EQ(connection.written(), "");
    }
}

// Threads exchanging on one Printer never interleave command bytes, never
// take each other's replies and never change the read time-out.
TEST_F(GeneratorTest, TheCommandLockKeepsConcurrentExchangesApart) {
    // Each reply repeats its request, so a thread that received another thread's reply notices it
    // at once.
    connection.respondWith([](const std::string& request) { return "reply-to-" + request; });
    std::atomic<int> wrong{0};
    auto worker = [&](int id) {
        // Quiet replies wait out the quiet gap: fewer of them.
        const int rounds = id % 2 ? 10 : 200;
        for (int i = 0; i < rounds; ++i) {
            std::string request = "T" + std::to_string(id) + "-" + std::to_string(i) + ";";
            // Odd threads wait for the line to go quiet, even ones stop at the terminator. For
            // thread 2 in round 5 the request is "T2-5;" and the reply "reply-to-T2-5;", whose
            // only ";" is its last byte. The differing time-outs would show up below if one of
            // them leaked into the connection.
            std::string reply = id % 2
                                    ? generator->writeAndReadData(request)
                                    : generator->writeAndReadDataAfterClear(
                                          request, 10 + id, 1000 + id, ReplyEnd::terminator(";"));
            // The threads only count mismatches; the count is checked once, after all of them have
            // been joined.
            if (reply != "reply-to-" + request) ++wrong;
        }
    };
    std::vector<std::thread> threads;
    for (int id = 0; id < 4; ++id) threads.emplace_back(worker, id);
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
    // Each request ends in ";", so a command that was cut or mixed with another would show as a
    // write with a different last byte.
    for (const std::string& w : connection.writes()) EXPECT_EQ(w.back(), ';') << w;
    for (unsigned seen : connection.readTimeoutsSeen()) ASSERT_EQ(seen, 2000u);
    EXPECT_EQ(connection.getReadTimeout(), 2000u);
}

TEST(GeneratorHelpers, SplitPath) {
    struct Case {
        const char* path;
        int result;
        const char* drive;
        const char* name;
    };
    // Either slash may follow the colon. "E:LOGO.GRF" fails with 3, but its drive has been stored
    // by then, while a path without a colon leaves both outputs empty.
    const Case cases[] = {
        {"E:/LOGO.GRF", 0, "E", "LOGO.GRF"},
        {"R:\\FMT1.VXZ", 0, "R", "FMT1.VXZ"},
        {"E:LOGO.GRF", 3, "E", ""},  // no separator after the colon
        {"LOGO.GRF", 3, "", ""},     // no colon
        {"E", 3, "", ""},
        {"", 3, "", ""},
        {nullptr, 3, "", ""},
    };
    CommandMethord* g = nullptr;
    // The helpers work on their arguments alone, so no printer is needed behind the stub.
    StubCommandMethord stub(nullptr);
    g = &stub;
    for (const Case& c : cases) {
        // Filled with junk to show that a failed split also overwrites both outputs and does not
        // leave old text for the caller.
        char drive[8] = "junk";
        char name[64] = "junk";
        EXPECT_EQ(g->SplitPath(const_cast<char*>(c.path), drive, name), c.result)
            << (c.path ? c.path : "(null)");
        EXPECT_STREQ(drive, c.drive);
        EXPECT_STREQ(name, c.name);
    }
}

TEST(GeneratorHelpers, CheckStoredName) {
    StubCommandMethord g(nullptr);
    struct Case {
        const char* name;
        bool valid;
    };
    // Eight characters are the limit: "ABCDEFGH" passes and "ABCDEFGHI" does not. "LOGO.GRF" has
    // eight even with its dot. Path separators, an empty name and null are refused.
    const Case cases[] = {{"", false},          {"A", true},      {"ABCDEFGH", true},
                          {"ABCDEFGHI", false}, {"AB/CD", false}, {"AB\\CD", false},
                          {"LOGO.GRF", true},   {nullptr, false}};
    for (const Case& c : cases)
        EXPECT_EQ(g.CheckStoredName(const_cast<char*>(c.name)), c.valid)
            << (c.name ? c.name : "(null)");
}

TEST(GeneratorHelpers, ValidRowsColumnsDM) {
    StubCommandMethord g(nullptr);
    struct Case {
        int rows, columns;
        bool valid;
    };
    // Zero for both is accepted as well as real sizes. The order counts: 8 rows by 18 columns is
    // valid but 18 by 8 is not, and two sizes that are valid as squares do not make a valid pair,
    // as 10 by 12 shows.
    const Case cases[] = {{0, 0, true},   {10, 12, false}, {144, 140, false},
                          {8, 18, true},  {18, 8, false},  {144, 144, true},
                          {16, 48, true}, {10, 10, true},  {-1, -1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(g.ValidRowsColumnsDM(c.rows, c.columns), c.valid) << c.rows << "x" << c.columns;
}

TEST(GeneratorHelpers, IsBlackWhitePCX) {
    StubCommandMethord g(nullptr);
    // In a PCX header byte 0 is the format's signature, byte 3 the bits per pixel and byte 65 the
    // number of colour planes. Each step below spoils one of them and restores the others, so a
    // refusal can come only from that field.
    unsigned char header[128] = {0};
    header[0] = 0x0A;
    header[3] = 1;
    header[65] = 1;
    EXPECT_TRUE(g.IsBlackWhitePCX(header));
    header[3] = 8;
    EXPECT_FALSE(g.IsBlackWhitePCX(header));
    header[3] = 1;
    header[65] = 3;
    EXPECT_FALSE(g.IsBlackWhitePCX(header));
    header[65] = 1;
    header[0] = 0x0B;
    EXPECT_FALSE(g.IsBlackWhitePCX(header));
}

TEST(GeneratorHelpers, SleepMsSleepsWholeSecondsAndTheRest) {
    auto start = std::chrono::steady_clock::now();
    sleep_ms(0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    start = std::chrono::steady_clock::now();
    // One whole second plus 50 ms: leaving out either part would end the sleep before the bound.
    sleep_ms(1050);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1050));
}

TEST(GeneratorHelpers, TickCountAdvancesInMilliseconds) {
    unsigned before = GetTickCount();
    sleep_ms(30);
    // For example, with 32 bits, 0xFFFFFFF0 before and 0x0000000E after still give 30.
    unsigned elapsed = GetTickCount() - before;  // unsigned arithmetic survives the wrap
    EXPECT_GE(elapsed, 30u);
    EXPECT_LT(elapsed, 1000u);
}

TEST(GeneratorHelpers, WideAndNarrowNameCopiesAreByteCopies) {
    char source[] = "LOGO.GRF";
    char target[16] = {0};
    // Both functions take the source first and the target second, and both sides are plain char
    // arrays here. The targets of 16 bytes leave room for the 8 characters and the ending zero.
    wchar2char(source, target, 0, nullptr);
    EXPECT_STREQ(target, "LOGO.GRF");
    char back[16] = {0};
    char2wchar(target, back, 0, nullptr);
    EXPECT_STREQ(back, "LOGO.GRF");
}

}  // namespace

namespace {

// A line that sends `chunk` every `everyMs` for as long as it is read: an
// endless reply, or the rest of one still dripping in.
class DrippingLine : public FakeConnection {
  public:
    DrippingLine(std::string chunk, int everyMs)
        : FakeConnection(LPSDK_PORT_NET), chunk_(std::move(chunk)), everyMs_(everyMs) {}
    int receive(unsigned char* buffer, int capacity, int wait_ms) override {
        // A wait shorter than the interval ends before the next chunk would be due, so it is left
        // to the base class, which has only scripted input to offer.
        if (wait_ms < everyMs_) return FakeConnection::receive(buffer, capacity, wait_ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(everyMs_));
        // Never writes past the caller's capacity. What does not fit is dropped, because the next
        // call starts again at the beginning of the chunk.
        size_t n = std::min(chunk_.size(), static_cast<size_t>(capacity));
        std::memcpy(buffer, chunk_.data(), n);
        return static_cast<int>(n);
    }

  private:
    std::string chunk_;
    int everyMs_;
};

}  // namespace

TEST(ReplyWithoutEnd, IsAnAnswerOnlyOnceTheLineWentQuietWithinTheDeadlineAndItFits) {
    // Each case: what the line does after the request, and the code of a
    // query whose reply has no defined end (a name, say).
    struct Case {
        const char* what;
        // A factory, so that each connection is created only when its case runs; the loop below
        // takes ownership of the raw pointer.
        std::function<FakeConnection*()> line;
        int code;
        const char* reply;
    };
    const Case cases[] = {
        {"a reply, then quiet",
         [] {
             auto* c = new FakeConnection(LPSDK_PORT_NET);
             c->answer("NAME-1\r\n");
             return c;
         },
         0, "NAME-1\r\n"},
        {"20 KB, longer than the reply buffer",
         [] {
             auto* c = new FakeConnection(LPSDK_PORT_NET);
             c->answer(std::string(20000, 'n'));
             return c;
         },
         3, ""},
        {"nothing at all", [] { return new FakeConnection(LPSDK_PORT_NET); }, 3, ""},
        {"an endless stream, still arriving at the deadline",
         [] { return new DrippingLine("junk\r\n", 5); }, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the printer, so it is destroyed after the printer that points to it.
        std::unique_ptr<FakeConnection> line(c.line());
        Printer p(line.get());
        StubCommandMethord* g = new StubCommandMethord(&p);
        p.setCommandMethord(g);
        line->setReadTimeout(300);
        // Stays empty when the query throws, which is why the failing cases expect "": no partial
        // reply may be handed over.
        std::string reply;
        EXPECT_EQ(codeOf([&] {
                      int received = 0;
                      Owned r(g->ReadStringData("~WN00@ini,r,PrinterName~\r\n", &received));
                      // Copied by length while the buffer still exists; Owned frees it at the end
                      // of the lambda.
                      reply.assign(r.p, static_cast<size_t>(received));
                  }),
                  c.code);
        EXPECT_EQ(reply, c.reply);
    }
}

TEST(ReplyWithoutEnd, TheRestOfAnUnfinishedReplyStillArrivingFailsTheNextExchangeUnsent) {
    // A printer that answers one byte every 20 ms: the first query runs out
    // of time (3); the next finds the line still busy after the drain's
    // limit and fails with 3 without sending its request.
    DrippingLine line("s", 20);
    Printer p(&line);
    StubCommandMethord* g = new StubCommandMethord(&p);
    p.setCommandMethord(g);
    line.setReadTimeout(300);
    EXPECT_EQ(codeOf([&] { g->writeAndReadData("STATUS\r\n"); }), 3);
    // Forgets the first request, which was sent, so that the final check sees only what the second
    // call wrote.
    line.clearWritten();
    EXPECT_EQ(codeOf([&] { g->writeAndReadData("NAME\r\n"); }), 3);
    EXPECT_EQ(line.written(), "") << "nothing is sent into a reply still arriving";
}
