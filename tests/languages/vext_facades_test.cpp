// The VEXT printer as the factory assembles it: facade rules and the bytes
// that reach the connection.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "languages/FactoryPrinter.h"
#include "languages/vext/CommandMethordVEXT.h"
#include "languages/vext/LabelEditVEXT.h"
#include "languages/vext/PrinterQueryVEXT.h"
#include "printer/ImageAndFont.h"
#include "printer/LabelEdit.h"
#include "printer/LabelFormat.h"
#include "printer/Printer.h"
#include "printer/PrinterConfigure.h"
#include "printer/PrinterControl.h"
#include "printer/PrinterQuery.h"
#include "support/FakeConnection.h"
#include "support/LogCapture.h"
#include "util/ExceptionSDK.h"
#include "vext_support.h"

using namespace ORLN;
using lpsdk_test::FakeConnection;
using lpsdk_test::LogCapture;
using vext_test::bytes;
using vext_test::chars;
using vext_test::codeOf;
using vext_test::fileList;
using vext_test::statusReply;
using vext_test::Writes;

namespace {

// Fixture for the tests that need one assembled printer. SetUp builds it anew for each test, and
// the accessors dereference the parts without a null check, so they depend on the factory having
// supplied all six.
class VextPrinter : public ::testing::Test {
  protected:
    // Declared before the factory, so it is destroyed after it. The printer gets this object's
    // address and must not outlive it.
    FakeConnection connection{LPSDK_PORT_FILE};
    FactoryPrinter factory;
    Printer* printer = nullptr;

    void SetUp() override {
        // Short limits keep a test from waiting long when it has queued no answer or an incomplete
        // one.
        connection.setReadTimeout(50);
        printer = factory.createPrinter(&connection, LANGUAGE_VEXT);
        printer->getCommandMethord()->setReplyLoopLimit(200);
    }
    LabelEdit& edit() { return *printer->getLabelEdit(); }
    PrinterQuery& query() { return *printer->getPrinterQuery(); }
    PrinterControl& control() { return *printer->getPrinterControl(); }
    PrinterConfigure& configure() { return *printer->getPrinterConfigure(); }
    LabelFormat& format() { return *printer->getLabelFormat(); }
    ImageAndFont& images() { return *printer->getImageFont(); }
};

TEST(VextFactory, BuildsTheVextPartsForLanguage5) {
    FakeConnection connection;
    FactoryPrinter factory;
    Printer* printer = factory.createPrinter(&connection, LANGUAGE_VEXT);
    EXPECT_NE(dynamic_cast<CommandMethordVEXT*>(printer->getCommandMethord()), nullptr);
    EXPECT_NE(dynamic_cast<LabelEditVEXT*>(printer->getLabelEdit()), nullptr);
    EXPECT_NE(dynamic_cast<PrinterQueryVEXT*>(printer->getPrinterQuery()), nullptr);
    // The language stores images and PCX files as every language does.
    ImageAndFont* images = printer->getImageFont();
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(typeid(*images), typeid(ImageAndFont));
    EXPECT_EQ(printer->getPrinterQuery()->getPrinterLanguage(), LANGUAGE_VEXT);
}

TEST_F(VextPrinter, AppliesTheCommonLabelRules) {
    // With three columns and a gap of 16, the label size becomes 3 * 200 + 2 * 16 = 632 dots.
    // Later elements repeat every 200 + 16 = 216 dots, so the box at x 10 also appears at 226 and
    // 442.
    edit().setColumn(3, 16);
    edit().setLabelSize(200, 100);
    // BOX takes corners rather than sizes: a width of 0 counts as 1 and gives right edge 11, and y
    // 20 plus height 50 gives 70.
    edit().printRectangle(10, 20, 0, 50, 0);  // width and thickness take their defaults
    edit().printText(5, 6, chars("3"), chars("AB"), 2, ROTATED_0, 1, 2, 0);
    // The list compares write boundaries as well as bytes. One text takes five writes (head,
    // quote, content, quote, line end), so joining them would fail here even though the printer
    // would receive the same stream.
    EXPECT_EQ(
        connection.writes(),
        (Writes{"SIZE 632 dot,100 dot\r\n", "BOX 10,20,11,70,1\r\n", "BOX 226,20,227,70,1\r\n",
                "BOX 442,20,443,70,1\r\n",
                // hsize 1, vsize 2: the generator writes the horizontal size first
                "TEXT 5,6,\"3\",0,1,2,0,", "\"", "AB", "\"", "\r\n", "TEXT 221,6,\"3\",0,1,2,0,",
                "\"", "AB", "\"", "\r\n", "TEXT 437,6,\"3\",0,1,2,0,", "\"", "AB", "\"", "\r\n"}));
}

TEST_F(VextPrinter, ReportsWhatTheLabelCannotHold) {
    struct Case {
        const char* what;
        std::function<void(LabelEdit&)> call;
        int code;
    };
    const std::vector<Case> cases = {
        {"code page 437", [](LabelEdit& e) { e.selectPrinterCodepage(437); }, INVALID_PARAMETER},
        {"stored image without extension",
         [](LabelEdit& e) { e.printStoredImage(0, 0, chars("LOGO")); }, INVALID_PARAMETER},
        {"maxicode", [](LabelEdit& e) { e.printBarcodeMaxiCode(0, 0, bytes("M"), 1, 2); },
         REQUEST_NOT_SUPPORTED},
        {"data matrix 10 x 12",
         [](LabelEdit& e) { e.printBarcodeDataMatrix(0, 0, ROTATED_0, bytes("D"), 1, 10, 12, 4); },
         INVALID_PARAMETER},
        {"end format", [](LabelEdit& e) { e.endFormat(); }, REQUEST_NOT_SUPPORTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(codeOf([&] { c.call(edit()); }), c.code);
    }
    // Checked once after the loop, which is enough: a single byte sent by any of the refused calls
    // would still be in the list.
    EXPECT_TRUE(connection.writes().empty());
    // An accepted code page after the refusals shows that they left the editor usable.
    EXPECT_EQ(edit().selectPrinterCodepage(-65285), COMMAND_SUCCESS);
    EXPECT_EQ(connection.written(), "CODEPAGE 850\r\n");
}

TEST_F(VextPrinter, ControlsThePrinter) {
    // A second argument of 0 is left out of the command, while 3 is written after a comma.
    EXPECT_EQ(control().print(1, 0), COMMAND_SUCCESS);
    EXPECT_EQ(control().print(2, 3), COMMAND_SUCCESS);
    EXPECT_EQ(control().feedLabel(), COMMAND_SUCCESS);
    EXPECT_EQ(control().CancelAll(), COMMAND_SUCCESS);
    // Four calls succeed but three writes are expected, so COMMAND_SUCCESS alone does not prove
    // that something was sent.
    EXPECT_EQ(connection.writes(), (Writes{"PRINT 1\r\n", "PRINT 2,3\r\n", "\x1b!F\r\n"}));
    connection.clearWritten();
    // Nothing printed is never reported as printed.
    EXPECT_EQ(codeOf([&] { control().print(0, 1); }), INVALID_PARAMETER);
    // The cast gives the largest unsigned value, as a caller passing -1 would; it is refused like
    // 0 instead of being sent as a huge count.
    EXPECT_EQ(codeOf([&] { control().print(static_cast<unsigned>(-1), 1); }), INVALID_PARAMETER);
    EXPECT_EQ(codeOf([&] { control().SelfCheck(); }), REQUEST_NOT_SUPPORTED);
    EXPECT_TRUE(connection.writes().empty());
}

TEST_F(VextPrinter, ForwardsSettingsAndRefusesWhatTheLanguageLacks) {
    // Value initialization zeroes the fields that are not set below, so the test does not depend
    // on stack contents.
    PrintParams params{};
    params.printMode = PRINT_MODE_TEAR_OFF;  // method 0: left as it is
    params.printSpeed = 4;
    configure().setPrintParams(&params);
    // The 30 here and the 99 in the next call are accepted, but neither number shows up in the
    // expected writes.
    EXPECT_EQ(configure().setPrintMode(PRINT_MODE_PEEL_OFF, 30), COMMAND_SUCCESS);
    EXPECT_EQ(configure().setPrintPara(PRINT_MODE_REWIND, PRINT_METHOD_DIRECT_THERMAL, 99),
              COMMAND_SUCCESS);
    EXPECT_EQ(configure().deleteFile(chars("LOGO")), COMMAND_SUCCESS);
    // Succeeds without sending: the last expected write is the KILL from deleteFile.
    EXPECT_EQ(configure().bindPrinter(chars("x")), COMMAND_SUCCESS);
    EXPECT_EQ(connection.writes(),
              (Writes{"SPEED 4\r\n", "SET TEAR ON\r\n", "SET PEEL ON\r\n", "SET TEAR OFF\r\n",
                      "SET RIBBON OFF\r\n", "KILL \"LOGO\"\r\n"}));
    connection.clearWritten();

    struct Case {
        const char* what;
        std::function<void(PrinterConfigure&)> call;
        int code;
    };
    const std::vector<Case> cases = {
        {"label offset", [](PrinterConfigure& c) { c.setLabelOffset(1, 2); },
         REQUEST_NOT_SUPPORTED},
        {"counter start", [](PrinterConfigure& c) { c.StartingCounter(true); },
         REQUEST_NOT_SUPPORTED},
        {"counter stop", [](PrinterConfigure& c) { c.StopCounting(); }, REQUEST_NOT_SUPPORTED},
        {"delete without a name", [](PrinterConfigure& c) { c.deleteFile(nullptr); },
         INVALID_PARAMETER},
        {"delete an empty name", [](PrinterConfigure& c) { c.deleteFile(chars("")); },
         INVALID_PARAMETER},
        {"paper mode 4", [](PrinterConfigure& c) { c.setPaperMode(static_cast<PaperMode>(4)); },
         INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(codeOf([&] { c.call(configure()); }), c.code);
    }
    EXPECT_TRUE(connection.writes().empty());
}

// On a network port an empty write is refused by the transport; the file trace
// would take it silently. Both now refuse the value before writing.
TEST(VextPaperMode, Mode4IsRefusedOnTheNetworkAndOnTheFileTrace) {
    for (unsigned portType : {LPSDK_PORT_NET, LPSDK_PORT_FILE}) {
        SCOPED_TRACE(portType);
        // Built inside the loop so that each port type starts with an empty write list.
        FakeConnection connection(portType);
        FactoryPrinter factory;
        Printer* printer = factory.createPrinter(&connection, LANGUAGE_VEXT);
        EXPECT_EQ(codeOf([&] {
                      printer->getPrinterConfigure()->setPaperMode(static_cast<PaperMode>(4));
                  }),
                  INVALID_PARAMETER);
        EXPECT_TRUE(connection.writes().empty());
    }
}

TEST_F(VextPrinter, ReportsTheStatusTheGeneratorRead) {
    PrinterStatus status{};
    // The caller sets size before the call. The test expects 56 to be accepted and 52 refused, and
    // success to overwrite it with 0, so it must be set again before the structure is reused.
    status.size = 56;
    // The reply has to be queued before the query reads it. 'A' is 0x41, one bit above the '@'
    // (0x40) in the other places, and that bit is what reports paper out.
    connection.answer(statusReply("@@@A"));
    query().getPrinterStatus(&status);
    // No ready rule: ready and paper out together, as the printer said.
    EXPECT_EQ(status.is_ready_to_print, 1);
    EXPECT_EQ(status.is_paper_out, 1);
    EXPECT_EQ(status.size, 0);
    // The stored last status is never updated.
    PrinterStatus last = query().getLastStatus();
    EXPECT_EQ(last.is_paper_out, 0);

    // A reply of another form: code 17, the flags as the facade zeroed them.
    status.size = 56;
    // Set to 1 beforehand so that the 0 expected below proves the flag was cleared, not that it
    // was never touched.
    status.is_paused = 1;
    connection.answer("\x02@@@@\x04");
    EXPECT_EQ(codeOf([&] { query().getPrinterStatus(&status); }), INVALID_DATA);
    EXPECT_EQ(status.is_paused, 0);
    EXPECT_EQ(status.is_ready_to_print, 0);
    // On failure size keeps the caller's value, unlike the 0 left by a successful call.
    EXPECT_EQ(status.size, 56);

    PrinterStatus small{};
    small.size = 52;
    small.is_paper_out = 1;
    EXPECT_EQ(codeOf([&] { query().getPrinterStatus(&small); }), VERSION_MISMATCH);
    // The flags are cleared even when the size is refused, so a caller who ignores the error does
    // not see old values.
    EXPECT_EQ(small.is_paper_out, 0);
    EXPECT_EQ(codeOf([&] { query().getPrinterStatus(nullptr); }), INVALID_PARAMETER);

    // 'P' is 0x50, which differs from '@' by bit 0x10 in the first place; this is enough to count
    // as busy.
    connection.answer(statusReply("P@@@"));
    EXPECT_TRUE(query().isPrinterBusy());
    connection.clearWritten();
    query().getPrinterStatusEX(&status);
    // The EX variant sends no request, so it succeeds here without a queued answer.
    EXPECT_TRUE(connection.writes().empty());
}

TEST_F(VextPrinter, ReadsSettingsThroughTheSharedRegisters) {
    // Replies are hexadecimal: 0x7F is 127, and 127 / 25.4 gives 5 inches per second.
    connection.answer("00007F");  // 127 mm/s
    EXPECT_EQ(query().getPrintSpeed(), 5);
    // 0x85 is read as a sign bit (0x80) and a magnitude of 5, hence -5. Two's complement would
    // give -123.
    connection.answer("000085");
    EXPECT_EQ(query().getTearOffset(), -5);
    EXPECT_EQ(connection.writes(),
              (Writes{"~WN00@eep,r,0x0f,0,15~\r\n", "~WN00@eep,r,0x01,0,7~\r\n"}));
}

TEST_F(VextPrinter, CutsInformationTextsToTheirBuffers) {
    char name[260];
    char version[128];
    connection.answer("MODEL X\r\nrest");
    EXPECT_STREQ(query().getPrinterName(name), "MODEL X");
    // The reply is longer than the buffer on purpose: 127 characters are kept and the last of the
    // 128 bytes holds the terminator. The call receives no length, so the caller must supply a
    // large enough buffer.
    connection.answer(std::string(500, 'v'));
    query().getFirmwareVersion(version);
    EXPECT_EQ(std::strlen(version), 127u);
    connection.answer("SN1\r\n");
    EXPECT_STREQ(query().getSerialNumber(version), "SN1");
    EXPECT_EQ(query().getSDKVersion(version), COMMAND_SUCCESS);
    EXPECT_STREQ(version, "V1.0");
    EXPECT_EQ(codeOf([&] { query().getPrinterName(nullptr); }), INVALID_PARAMETER);
}

TEST_F(VextPrinter, ListsStoredFilesAndRefusesWhatTheLanguageLacks) {
    // The listing call is not told the array's capacity, so the array must have kMaxListedNames
    // entries.
    tagFileName names[PrinterQuery::kMaxListedNames];
    unsigned count = 0, bytesOut = 0;
    connection.answer(fileList({"A.BMP", "B.TTF", "C.PCX", "a.bmp"}));
    query().getImageFileName(names, &count, &bytesOut);
    // Of the four names, B.TTF is no image and a.bmp is not listed beside A.BMP. ASSERT stops the
    // test before unfilled entries are read. The byte count below is 2 entries * 260 = 520.
    ASSERT_EQ(count, 2u);
    EXPECT_STREQ(names[0].fileName, "A.BMP");
    EXPECT_STREQ(names[1].fileName, "C.PCX");
    EXPECT_EQ(bytesOut, 520u);
    EXPECT_EQ(codeOf([&] { query().getFontFileName(names, &count, nullptr); }), INVALID_PARAMETER);

    unsigned flash = 0, dram = 0;
    // Values are matched by label, not position: DRAM comes first in the reply but second in the
    // arguments. Both are scaled by 1024.
    connection.answer("DRAM:1\rFLASH:2\r");
    query().getRemainingMemory(&flash, &dram);
    EXPECT_EQ(flash, 2048u);
    EXPECT_EQ(dram, 1024u);

    struct Case {
        const char* what;
        std::function<void(PrinterQuery&)> call;
    };
    // Several cases pass null pointers and still expect REQUEST_NOT_SUPPORTED, so the refusal must
    // not give way to an argument error.
    const std::vector<Case> refused = {
        {"format names", [&](PrinterQuery& q) { q.getFormatFileName(names, &count, &bytesOut); }},
        {"format content",
         [&](PrinterQuery& q) { q.getFormatFileContent(chars("F"), nullptr, nullptr, &count); }},
        {"printed count", [](PrinterQuery& q) { q.getPrintPcsNum(false); }},
        {"read count", [](PrinterQuery& q) { q.readCount(nullptr, nullptr, nullptr); }},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(codeOf([&] { c.call(query()); }), REQUEST_NOT_SUPPORTED);
    }
}

// Keeps a file on disk for as long as the object lives, so it is removed even when an assertion
// leaves the test early.
class TempFile {
  public:
    // The process id keeps test processes running at the same time apart. Two objects in one
    // process would share the same path.
    explicit TempFile(const std::string& bytes)
        : path_("/tmp/lpsdk_vext_" + std::to_string(getpid()) + ".pcx") {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the path is handed out.
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    ~TempFile() { std::remove(path_.c_str()); }
    // Gives the char* the download calls take; it is valid while this object exists.
    char* path() { return &path_[0]; }

  private:
    std::string path_;
};

TEST_F(VextPrinter, StoresPcxFilesAndRefusesFontsAndFormats) {
    // A bare 128-byte PCX header without image data, with just the marker byte, one bit per pixel
    // and one plane filled in.
    std::string pcx(128, '\0');
    pcx[0] = 0x0A;
    pcx[3] = 1;
    pcx[65] = 1;
    TempFile file(pcx);
    images().downloadPCX(file.path(), chars("E:/LOGO"));
    // The slash after the drive is dropped, and 128 is the file's length in bytes. The content
    // follows as its own write, compared in full including its zero bytes.
    EXPECT_EQ(connection.writes(), (Writes{"~DYE:LOGO,B,X,128,,", pcx}));
    connection.clearWritten();

    struct Case {
        const char* what;
        std::function<void()> call;
        int code;
    };
    const std::vector<Case> cases = {
        {"pcx without a path", [&] { images().downloadPCX(nullptr, chars("E:/LOGO")); },
         INVALID_PATH},
        {"pcx without a name", [&] { images().downloadPCX(file.path(), chars("")); },
         INVALID_PARAMETER},
        {"pcx name the printer refuses",
         [&] { images().downloadPCX(file.path(), chars("E:/A,B")); }, INVALID_PARAMETER},
        {"font", [&] { images().downloadTTF(file.path(), chars("E:/FONT")); },
         REQUEST_NOT_SUPPORTED},
        {"format", [&] { format().downloadFormat(chars("FORMAT")); }, REQUEST_NOT_SUPPORTED},
        {"stored format", [&] { format().printStoredFormat(chars("F"), nullptr, 1); },
         REQUEST_NOT_SUPPORTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(codeOf(c.call), c.code);
    }
    EXPECT_TRUE(connection.writes().empty());
}

}  // namespace
