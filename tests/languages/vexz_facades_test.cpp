// The VEXZ printer as the factory assembles it: facade rules and the bytes
// that reach the connection.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "languages/FactoryPrinter.h"
#include "languages/vexz/CommandMethordVEXZ.h"
#include "languages/vexz/ImageAndFontVEXZ.h"
#include "languages/vexz/LabelEditVEXZ.h"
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
#include "vexz_support.h"

using namespace ORLN;
using lpsdk_test::FakeConnection;
using lpsdk_test::LogCapture;
using ORLN::log::SEV_ERROR;
using ORLN::log::SEV_WARNING;
using vexz_test::bytes;
using vexz_test::chars;
using vexz_test::codeOf;
using vexz_test::hostStatus;
using vexz_test::QuickVEXZ;

namespace {

// Drives the printer that FactoryPrinter builds for LANGUAGE_VEXZ through its facades and compares
// the bytes the fake connection recorded, the error codes thrown and the messages logged. The
// fixture gives its tests a fresh connection, printer and QuickVEXZ generator, reached through
// edit(), query() and the accessors beside them. A query needs its reply queued with answer()
// before the call. Written bytes pile up across calls, so a test either clears them between steps
// or expects the whole concatenation.
class VexzPrinter : public ::testing::Test {
  protected:
    // Declared before the factory, so it is destroyed after it and the address passed to
    // createPrinter stays valid while the factory is torn down.
    FakeConnection connection{LPSDK_PORT_FILE};
    FactoryPrinter factory;
    Printer* printer = nullptr;

    void SetUp() override {
        // Several tests let a query run without an answer on purpose; the short timeout keeps
        // those waits small.
        connection.setReadTimeout(50);
        printer = factory.createPrinter(&connection, LANGUAGE_VEXZ);
        // Same generator, without the waits a real tag and a real listing need.
        delete printer->getCommandMethord();
        // Until this call the printer still points at the generator just deleted, so nothing may
        // use the printer's generator between the two statements.
        printer->setCommandMethord(new QuickVEXZ(printer));
    }
    LabelEdit& edit() { return *printer->getLabelEdit(); }
    PrinterQuery& query() { return *printer->getPrinterQuery(); }
    PrinterControl& control() { return *printer->getPrinterControl(); }
    PrinterConfigure& configure() { return *printer->getPrinterConfigure(); }
    LabelFormat& format() { return *printer->getLabelFormat(); }
    // The cast goes to a reference, so a factory that built another type makes the test fail with
    // std::bad_cast instead of handing on a null pointer. The derived type is needed for calls
    // such as check_store_name.
    ImageAndFontVEXZ& images() { return dynamic_cast<ImageAndFontVEXZ&>(*printer->getImageFont()); }
};

TEST(VexzFactory, BuildsTheVexzPartsForLanguage2) {
    FakeConnection connection;
    FactoryPrinter factory;
    Printer* printer = factory.createPrinter(&connection, LANGUAGE_VEXZ);
    EXPECT_NE(dynamic_cast<LabelEditVEXZ*>(printer->getLabelEdit()), nullptr);
    EXPECT_NE(dynamic_cast<ImageAndFontVEXZ*>(printer->getImageFont()), nullptr);
    EXPECT_EQ(printer->getCommandMethord()->getPrinterLanguage(), LANGUAGE_VEXZ);
    EXPECT_EQ(printer->getPrinterQuery()->getPrinterLanguage(), LANGUAGE_VEXZ);
    // Assembling the printer must leave the caller's connection open.
    EXPECT_EQ(connection.disconnectCalls(), 0);
}

// ---- Label composition ---------------------------------------------------------------

struct RefusalCase {
    const char* what;
    // Takes the facade as an argument so that the table's lambdas capture nothing; the loop passes
    // in the fixture's edit().
    std::function<void(LabelEdit&)> call;
    int code;
    const char* message;  // logged at error severity
};

// The upper bounds are probed with 32001, one past the largest label size that the next test
// accepts. Label sizes also have a lower bound: width 1 and height 0 are both refused.
TEST_F(VexzPrinter, RefusesLabelArgumentsWithTheirMessages) {
    const std::vector<RefusalCase> cases = {
        {"width 1", [](LabelEdit& e) { e.setLabelSize(1, 100); }, 2,
         "LabelEditVEXZ::setLabelSize width param too small  "},
        {"width 32001", [](LabelEdit& e) { e.setLabelSize(32001, 100); }, 2,
         "LabelEditVEXZ::setLabelSize width param too large "},
        {"height 0", [](LabelEdit& e) { e.setLabelSize(100, 0); }, 2,
         "LabelEditVEXZ::setLabelSize height param too small "},
        {"height 32001", [](LabelEdit& e) { e.setLabelSize(100, 32001); }, 2,
         "LabelEditVEXZ::setLabelSize height param too large "},
        {"pdf417 null",
         [](LabelEdit& e) { e.printBarcodePDF417(0, 0, ROTATED_0, nullptr, 0, 0, 2, 10, 0, 0); }, 2,
         "LabelEditVEXZ::printBarcodePDF417 content is NULL  "},
        {"pdf417 x",
         [](LabelEdit& e) {
             e.printBarcodePDF417(32001, 0, ROTATED_0, bytes("a"), 1, 0, 2, 10, 0, 0);
         },
         2, "LabelEditVEXZ::printBarcodePDF417 x too large "},
        {"pdf417 y",
         [](LabelEdit& e) {
             e.printBarcodePDF417(0, 32001, ROTATED_0, bytes("a"), 1, 0, 2, 10, 0, 0);
         },
         2, "LabelEditVEXZ::printBarcodePDF417 y too large "},
        {"qr null", [](LabelEdit& e) { e.printBarcodeQR(0, 0, ROTATED_0, nullptr, 0, 'M', 4, 2); },
         2, "LabelEditVEXZ::printBarcodeQR content is NULL  "},
        {"qr x",
         [](LabelEdit& e) { e.printBarcodeQR(32001, 0, ROTATED_0, bytes("a"), 1, 'M', 4, 2); }, 2,
         "LabelEditVEXZ::printBarcodeQR x too large "},
        {"qr y",
         [](LabelEdit& e) { e.printBarcodeQR(0, 32001, ROTATED_0, bytes("a"), 1, 'M', 4, 2); }, 2,
         "LabelEditVEXZ::printBarcodeQR y too large "},
        {"data matrix null",
         [](LabelEdit& e) { e.printBarcodeDataMatrix(0, 0, ROTATED_0, nullptr, 0, 0, 0, 5); }, 2,
         "LabelEditVEXZ::printBarcodeDataMatrix content is NULL "},
        {"data matrix x",
         [](LabelEdit& e) {
             e.printBarcodeDataMatrix(32001, 0, ROTATED_0, bytes("a"), 1, 0, 0, 5);
         },
         2, "LabelEditVEXZ::printBarcodeDataMatrix x too large "},
        {"data matrix y",
         [](LabelEdit& e) {
             e.printBarcodeDataMatrix(0, 32001, ROTATED_0, bytes("a"), 1, 0, 0, 5);
         },
         2, "LabelEditVEXZ::printBarcodeDataMatrix y too large "},
        {"data matrix module",
         [](LabelEdit& e) {
             e.printBarcodeDataMatrix(0, 0, ROTATED_0, bytes("a"), 1, 0, 0, 32001);
         },
         2, "LabelEditVEXZ::printBarcodeDataMatrix module_size too large "},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each row keeps a message logged by an earlier row from satisfying
        // this one.
        LogCapture cap;
        EXPECT_EQ(codeOf([&] { c.call(edit()); }), c.code);
        EXPECT_TRUE(cap.has(SEV_ERROR, c.message)) << cap.dump();
    }
    // Checked once after all rows: a refusal must come before the first byte, or a stray ^XA would
    // leave the printer inside an open format.
    EXPECT_EQ(connection.written(), "");
}

TEST_F(VexzPrinter, AcceptsLabelsUpTo32000Dots) {
    edit().setLabelSize(400, 240);
    EXPECT_EQ(connection.written(), "^XA^PW400^LL240");
    connection.clearWritten();
    edit().setLabelSize(32000, 32000);
    EXPECT_EQ(connection.written(), "^XA^PW32000^LL32000");
}

// With 3 columns and a gap of 16, the label width becomes 3 * 200 + 2 * 16 = 632 and the columns
// repeat every 200 + 16 = 216 dots. The rectangle at x 10 is therefore sent at 10, 226 and 442.
TEST_F(VexzPrinter, LaysOutColumnsAcrossTheLabel) {
    // The column settings must come before setLabelSize, which uses them for the width it sends,
    // and they stay in force for the elements that follow.
    edit().setColumn(3, 16);
    edit().setLabelSize(200, 100);
    edit().printRectangle(10, 5, 50, 40, 2);
    EXPECT_EQ(connection.written(),
              "^XA^PW632^LL100^FO10,5^GB50,40,2^FS^FO226,5^GB50,40,2^FS^FO442,5^GB50,40,2^FS");
    connection.clearWritten();
    // The layout outlasts clearWritten, which empties only the recorded bytes, so the QR code is
    // also sent three times, at 0, 216 and 432.
    edit().printBarcodeQR(0, 0, ROTATED_0, bytes("q"), 1, 'L', 3, 2);
    EXPECT_EQ(connection.written(),
              "^FO0,0^BQN,2,3^FH_^FDLA,q^FS^FO216,0^BQN,2,3^FH_^FDLA,q^FS"
              "^FO432,0^BQN,2,3^FH_^FDLA,q^FS");
}

TEST_F(VexzPrinter, EscapesFieldDataOfTheTwoDimensionalSymbols) {
    struct Case {
        const char* what;
        std::function<void(LabelEdit&)> call;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"qr",
         [](LabelEdit& e) { e.printBarcodeQR(1, 2, ROTATED_0, bytes("a_b^c"), 5, 'Q', 4, 2); },
         "^FO1,2^BQN,2,4^FH_^FDQA,a_5Fb_5Ec^FS"},
        {"qr tilde and an escape-looking text",
         [](LabelEdit& e) { e.printBarcodeQR(1, 2, ROTATED_0, bytes("~_5E"), 4, 'Q', 4, 2); },
         "^FO1,2^BQN,2,4^FH_^FDQA,_7E_5F5E^FS"},
        {"qr takes exactly the given length",
         [](LabelEdit& e) { e.printBarcodeQR(1, 2, ROTATED_0, bytes("abcdef"), 3, 'Q', 4, 2); },
         "^FO1,2^BQN,2,4^FH_^FDQA,abc^FS"},
        {"pdf417",
         [](LabelEdit& e) {
             e.printBarcodePDF417(1, 2, ROTATED_0, bytes("x^y~z_"), 6, 1, 3, 8, 0, 0);
         },
         "^FO1,2^BY3^B7N,8,1,,,N^FH_^FDx_5Ey_7Ez_5F^FS"},
        {"data matrix",
         [](LabelEdit& e) {
             e.printBarcodeDataMatrix(1, 2, ROTATED_0, bytes("a_b^c"), 5, 0, 0, 4);
         },
         "^FO1,2^BXN,4,200,0,0,,\\,1^FH_^FDa_5Fb_5Ec^FS"},
        {"data matrix takes exactly the given length",
         [](LabelEdit& e) {
             unsigned char unterminated[3] = {'a', '^', 'c'};
             e.printBarcodeDataMatrix(1, 2, ROTATED_0, unterminated, 2, 0, 0, 4);
         },
         "^FO1,2^BXN,4,200,0,0,,\\,1^FH_^FDa_5E^FS"},
        {"data matrix of length 0 takes the text up to its NUL",
         [](LabelEdit& e) { e.printBarcodeDataMatrix(1, 2, ROTATED_0, bytes("ab"), 0, 0, 0, 4); },
         "^FO1,2^BXN,4,200,0,0,,\\,1^FH_^FDab^FS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connection.clearWritten();
        c.call(edit());
        EXPECT_EQ(connection.written(), c.expected);
    }
}

// Bad QR options do not stop the label: the lower-case m is replaced by M and model 3 by 2, each
// with its own warning, and the symbol is still sent.
TEST_F(VexzPrinter, SubstitutesQrDefaultsWithWarnings) {
    LogCapture cap;
    edit().printBarcodeQR(0, 0, ROTATED_90, bytes("q"), 1, 'm', 5, 3);
    EXPECT_EQ(connection.written(), "^FO0,0^BQR,2,5^FH_^FDMA,q^FS");
    EXPECT_TRUE(cap.has(
        SEV_WARNING, "LabelEditVEXZ::printBarcodeQR ECC_lever invalid  m , set to defalut 'M'. "))
        << cap.dump();
    EXPECT_TRUE(
        cap.has(SEV_WARNING, "LabelEditVEXZ::printBarcodeQR model invalid  3 , set to defalut 2. "))
        << cap.dump();
}

TEST_F(VexzPrinter, ComposesTextAndBarcodesThroughTheBaseRules) {
    edit().printText(30, 40, chars("0"), chars("Hi"), 2, ROTATED_0, 20, 30, 1);
    edit().printBarcode1D(10, 20, BARCODE_CODE128, ROTATED_90, bytes("ABC"), 3, 50, 1, 2, 5);
    edit().printLine(100, 50, 10, 50, 0);
    edit().selectPrinterCodepage(-65282);
    EXPECT_EQ(codeOf([&] { edit().selectPrinterCodepage(-65292); }), INVALID_PARAMETER);
    EXPECT_EQ(connection.written(),
              "^A@N,30,20,0^FO30,40^FH_^FR^FDHi^FS^FO10,20^BY2,2.5^BCR,50,Y,N^FH_^FDABC^FS"
              "^FO10,50^GB90,1,1,B,0^FS^CI28");
    EXPECT_EQ(codeOf([&] {
                  edit().printBarcode1D(0, 0, BARCODETYPE(12), ROTATED_0, bytes("1"), 1, 10, 0, 2,
                                        4);
              }),
              REQUEST_NOT_SUPPORTED);
    EXPECT_EQ(codeOf([&] { edit().printBarcodeMaxiCode(0, 0, bytes("1"), 1, 7); }),
              INVALID_PARAMETER);
}

// A write error is logged by the facade and then reaches the caller with its own code,
// COMMUNICATION_ERROR.
TEST_F(VexzPrinter, EndsAFormatAndReportsItsFailure) {
    edit().endFormat();
    EXPECT_EQ(connection.written(), "^XZ");
    LogCapture cap;
    // Arms the failure for one write only, which is why the successful endFormat has to run first.
    connection.failNextWrite(COMMUNICATION_ERROR);
    EXPECT_EQ(codeOf([&] { edit().endFormat(); }), COMMUNICATION_ERROR);
    EXPECT_TRUE(cap.has(SEV_ERROR, "LabelEditVEXZ: endFormat-----endFormat failed. "));
    EXPECT_EQ(codeOf([&] { edit().clearPrintBuffer(); }), REQUEST_NOT_SUPPORTED);
}

// ---- RFID -------------------------------------------------------------------------------

TEST_F(VexzPrinter, ReadsRfidDataIntoTheCallersBuffer) {
    // Both operations share one contract for the buffer and its length, so one loop checks them;
    // they differ in the request and in how many writes precede the reply.
    struct Case {
        const char* what;
        std::function<CommandErrorCode(LabelEdit&, unsigned char*, unsigned*)> read;
        std::string request;
        int writesBeforeTheLog;  // the reply follows the last write, "~HL"
    };
    const std::vector<Case> cases = {
        {"log", [](LabelEdit& e, unsigned char* b, unsigned* n) { return e.rfidLogData(b, n); },
         "~HL", 0},
        {"read format",
         [](LabelEdit& e, unsigned char* b, unsigned* n) {
             return e.rfidReadFormat('H', 0, 8, '1', b, n);
         },
         "^RFR,H,0,8,1^XZ~HL", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unsigned char buffer[16];
        // The fill character shows later which bytes the call touched.
        std::memset(buffer, '#', sizeof(buffer));

        // The reply fits.
        connection.clearWritten();
        // Read format writes twice, ^RFR and then ~HL. The empty answer is used up by the first
        // write, so the tag data lines up with the second.
        for (int i = 0; i < c.writesBeforeTheLog; ++i) connection.answer("");
        connection.answer("E2801160");
        // The length goes in as the capacity of the buffer and comes out as the number of bytes
        // that arrived, so it has to be set again before each read.
        unsigned length = sizeof(buffer);
        EXPECT_EQ(c.read(edit(), buffer, &length), COMMAND_SUCCESS);
        EXPECT_EQ(connection.written(), c.request);
        EXPECT_EQ(length, 8u);
        // Nine characters are compared for an eight-byte reply: the # that survives at index 8
        // shows that no terminator is added and nothing is written past the data.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 9), "E2801160#");

        // Too small a buffer: 18, the length says what arrived, nothing copied.
        for (int i = 0; i < c.writesBeforeTheLog; ++i) connection.answer("");
        connection.answer("0123456789");
        // Ten bytes against a capacity of 4: the caller learns the size it needs, 10, and can try
        // again with a larger buffer.
        length = 4;
        std::memset(buffer, '#', sizeof(buffer));
        EXPECT_EQ(codeOf([&] { c.read(edit(), buffer, &length); }), 18);
        EXPECT_EQ(length, 10u);
        EXPECT_EQ(buffer[0], '#');

        // Nothing arrives: 18 and a length of 0.
        length = sizeof(buffer);
        EXPECT_EQ(codeOf([&] { c.read(edit(), buffer, &length); }), 18);
        EXPECT_EQ(length, 0u);

        // No buffer: 9, nothing sent.
        connection.clearWritten();
        // The pointers are checked before the request goes out; otherwise the printer would send a
        // reply that nobody collects.
        EXPECT_EQ(codeOf([&] { c.read(edit(), nullptr, &length); }), INVALID_BUFFER);
        EXPECT_EQ(codeOf([&] { c.read(edit(), buffer, nullptr); }), INVALID_BUFFER);
        EXPECT_EQ(connection.written(), "");
    }
}

// A null buffer leaves two error lines, the cause and then the failed operation. A write error is
// checked for the operation's line alone.
TEST_F(VexzPrinter, LogsRfidFailuresByOperation) {
    LogCapture cap;
    unsigned length = 4;
    EXPECT_EQ(codeOf([&] { edit().rfidLogData(nullptr, &length); }), INVALID_BUFFER);
    EXPECT_TRUE(cap.has(SEV_ERROR, "LabelEditVEXZ: rfidLogData-----receive_buf is NULL. "));
    EXPECT_TRUE(cap.has(SEV_ERROR, "LabelEditVEXZ: rfidLogData-----rfidLogData failed. "));
    connection.failNextWrite(COMMUNICATION_ERROR);
    EXPECT_EQ(codeOf([&] { edit().rfidRetriesNum(3); }), COMMUNICATION_ERROR);
    EXPECT_TRUE(cap.has(SEV_ERROR, "LabelEditVEXZ: rfidRetriesNum-----rfidRetriesNum failed. "));
}

TEST_F(VexzPrinter, PassesTheOtherRfidOperationsToTheGenerator) {
    EXPECT_EQ(edit().rfidRetriesNum(3), COMMAND_SUCCESS);
    EXPECT_EQ(edit().rfidReadAndWritePowerLevel(10, 20), COMMAND_SUCCESS);
    EXPECT_EQ(edit().rfidVerifyEncoding('Y'), COMMAND_SUCCESS);
    EXPECT_EQ(edit().rfidLockOrUnlockTagMemory('U', 'U', 'L', 'O'), COMMAND_SUCCESS);
    EXPECT_EQ(edit().rfidLockMemorySectionPermanently(1, 2), COMMAND_SUCCESS);
    EXPECT_EQ(edit().rfidCalibrateTransponderPosition(bytes("a"), bytes("b"), bytes("c"),
                                                      bytes("d"), 'e'),
              COMMAND_SUCCESS);
    EXPECT_EQ(edit().rfidWriteFormat('H', 0, 8, '1', chars("AB"), 2), COMMAND_SUCCESS);
    // The return code does not tell whether bytes were sent: this call returns
    // COMMAND_NOT_SUPPORTED, yet its ^RS8,A,1,2,R,W,,3 ends the expected text.
    EXPECT_EQ(edit().rfidSetUpParameters(8, bytes("A"), 1, 2, 'R', 'W', 3), COMMAND_NOT_SUPPORTED);
    // One comparison covers all the calls above, so it also fixes their order; a call inserted
    // between them needs its bytes added at the same place.
    EXPECT_EQ(connection.written(),
              "^RR3^RW10,20^WVY^RLM,U,U,L,O^RLB,1,2^XA^HRa,b,c,d,e^XZ^RS8,A,1,2,R,W,,3");
}

// ---- Control and settings -----------------------------------------------------------------

TEST_F(VexzPrinter, ChecksThePrintCounts) {
    LogCapture cap;
    // The first argument must lie between 1 and 999. The second may be 0 and goes up to 99999999;
    // one more is refused.
    EXPECT_EQ(codeOf([&] { control().print(0, 1); }), INVALID_PARAMETER);
    EXPECT_EQ(codeOf([&] { control().print(1000, 1); }), INVALID_PARAMETER);
    EXPECT_TRUE(cap.has(SEV_ERROR, "PrinterControlVEXZ::print label_num invalid "));
    EXPECT_EQ(codeOf([&] { control().print(1, 100000000); }), INVALID_PARAMETER);
    EXPECT_TRUE(cap.has(SEV_ERROR, "PrinterControlVEXZ::print copy_num invalid "));
    EXPECT_EQ(connection.written(), "");
    // These calls sit on the accepted edges of both ranges. The second argument lands in the third
    // field of ^PQ, with the field between left empty.
    control().print(1, 0);
    control().print(999, 99999999);
    EXPECT_EQ(connection.written(), "^PQ1,,0^XZ\r\n^PQ999,,99999999^XZ\r\n");
}

// The calls map to the expected text in order: ~PH, the cut block, ~JC, ~JR, ~WC twice, ~PP, ~PS
// and ~JA. The self-checking page and the configuration page share ~WC, and only the cut is
// wrapped in a format of its own.
TEST_F(VexzPrinter, ControlsThePrinter) {
    control().feedLabel();
    control().cut();
    control().calibrate();
    control().reboot();
    control().printSelfCheckingPage();
    control().printConfiguration();
    control().StopPrint();
    control().ContinuePrint();
    control().CancelAll();
    EXPECT_EQ(connection.written(), "~PH^XA^CN1^XZ\r\n~JC~JR~WC~WC~PP~PS~JA");
    // Unlike printSelfCheckingPage, this call is refused.
    EXPECT_EQ(codeOf([&] { control().SelfCheck(); }), REQUEST_NOT_SUPPORTED);
}

// Out-of-range values are treated differently by each setter: speed is refused with code 2 and
// sends nothing, density is lowered to 30, and a tear offset falls back to 0. Label offsets fall
// back to 0 one axis at a time, so 10000 with 240 sends ^LS0^LT240.
TEST_F(VexzPrinter, AppliesTheSettingRanges) {
    struct Case {
        const char* what;
        std::function<void(PrinterConfigure&)> call;
        std::string expected;
        int code;
        int severity;         // of the message, when one is expected
        const char* message;  // null: none
    };
    // The horizontal label offset changes its sign on the way out: 15 is sent as ^LS-15 and -9999
    // as ^LS9999. The vertical one keeps its sign. Tear offsets are padded to three digits behind
    // an explicit sign, so 5 becomes +005.
    const std::vector<Case> cases = {
        {"speed 1", [](PrinterConfigure& c) { c.setPrintSpeed(1); }, "", 2, SEV_WARNING,
         "PrinterConfigureVEXZ::setPrintSpeed print_speed  1  out of bound 2-14 "},
        {"speed 15", [](PrinterConfigure& c) { c.setPrintSpeed(15); }, "", 2, SEV_WARNING,
         "PrinterConfigureVEXZ::setPrintSpeed print_speed  15  out of bound 2-14 "},
        {"speed 14", [](PrinterConfigure& c) { c.setPrintSpeed(14); }, "^XA^PR14^XZ\r\n", 0, 0,
         nullptr},
        {"density 45", [](PrinterConfigure& c) { c.setDensity(45); }, "~SD30\r\n", 0, SEV_WARNING,
         "PrinterConfigureVEXZ::setDensity print_density  45  out of bound 0-30, set to 30 "},
        {"density 30", [](PrinterConfigure& c) { c.setDensity(30); }, "~SD30\r\n", 0, 0, nullptr},
        {"tear -10", [](PrinterConfigure& c) { c.setTearOffset(-10); }, "~TA-010", 0, 0, nullptr},
        {"tear 5", [](PrinterConfigure& c) { c.setTearOffset(5); }, "~TA+005", 0, 0, nullptr},
        {"tear 121", [](PrinterConfigure& c) { c.setTearOffset(121); }, "~TA+000", 0, SEV_WARNING,
         "PrinterConfigureVEXZ::setTearOffset offset  121  out of bound -120-120, set to default "
         "0 "},
        {"tear -120", [](PrinterConfigure& c) { c.setTearOffset(-120); }, "~TA-120", 0, 0, nullptr},
        {"label offset", [](PrinterConfigure& c) { c.setLabelOffset(15, -20); },
         "^XA^LS-15^LT-20^XZ\r\n", 0, 0, nullptr},
        {"horizontal offset too large", [](PrinterConfigure& c) { c.setLabelOffset(10000, 240); },
         "^XA^LS0^LT240^XZ\r\n", 0, SEV_ERROR,
         "PrinterConfigureVEXZ::setLabelOffset HorizontalOffset  10000 out of bound, set to 0.  "},
        {"vertical offset too small", [](PrinterConfigure& c) { c.setLabelOffset(-9999, -241); },
         "^XA^LS9999^LT0^XZ\r\n", 0, SEV_ERROR,
         "PrinterConfigureVEXZ::setLabelOffset VerticalOffset  -241 out of bound, set to 0.  "},
        {"print para drops its third argument",
         [](PrinterConfigure& c) {
             // PrintMode(5) is sent as ^MMT, and the 7 appears nowhere in the expected bytes.
             c.setPrintPara(PrintMode(5), PRINT_METHOD_THERMAL_TRANSFER, 7);
         },
         "^XA^MMT^MTT^XZ\r\n", 0, 0, nullptr},
        {"print mode with a tear position",
         [](PrinterConfigure& c) { c.setPrintMode(PRINT_MODE_PEEL_OFF, 5); }, "^XA^MMP^XZ\r\n", 0,
         0, nullptr},
        {"method", [](PrinterConfigure& c) { c.setPrintMethod(PRINT_METHOD_DIRECT_THERMAL); },
         "^XA^MTD^XZ\r\n", 0, 0, nullptr},
        {"paper", [](PrinterConfigure& c) { c.setPaperMode(PAPER_MODE_BLACK_MARK); },
         "^XA^JSA^MNM^XZ\r\n", 0, 0, nullptr},
        {"direction", [](PrinterConfigure& c) { c.setPrintDirection(PRINT_DIRECTION_INVERTED); },
         "^XA^POI^XZ\r\n", 0, 0, nullptr},
        {"bind sends nothing", [](PrinterConfigure& c) { c.bindPrinter(chars("x")); }, "", 0, 0,
         nullptr},
        {"delete", [](PrinterConfigure& c) { c.deleteFile(chars("E:SHIP.VXZ")); },
         "^XA^IDE:SHIP.VXZ^XZ\r\n", 0, 0, nullptr},
        {"delete without a name", [](PrinterConfigure& c) { c.deleteFile(chars("")); }, "", 2, 0,
         nullptr},
        {"restore, format, clock, counters",
         [](PrinterConfigure& c) {
             c.restoreDefaults();
             c.formatFlash();
             // The clock fields go out in the order they are listed here and without padding:
             // 1,2,2025,3,4,5.
             c.setClock(CLOCK{1, 2, 2025, 3, 4, 5});
             c.StartingCounter(true);
             c.StopCounting();
         },
         "^XA^JUF^XZ\r\n^XA^JBE^XZ\r\n^XA^ST1,2,2025,3,4,5^XZ\r\n~wn25@printpcs,s,a~wn25@printpcs,"
         "t",
         0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connection.clearWritten();
        LogCapture cap;
        EXPECT_EQ(codeOf([&] { c.call(configure()); }), c.code);
        EXPECT_EQ(connection.written(), c.expected);
        // A null message skips the log check; it does not demand that the log stayed empty.
        if (c.message) {
            EXPECT_TRUE(cap.has(c.severity, c.message)) << cap.dump();
        }
    }
}

// Zero in a field means that the setting is left alone, so an all-zero struct sends nothing. A
// real value of 0 therefore cannot be requested through this call.
TEST_F(VexzPrinter, AppliesOnlyTheNonZeroPrintParams) {
    PrintParams params{};
    configure().setPrintParams(&params);
    EXPECT_EQ(connection.written(), "");

    params.printMode = PRINT_MODE_CUTTER;  // method left 0: the printer's method stays
    params.verticalOffset = 12;
    params.printSpeed = 4;
    configure().setPrintParams(&params);
    // The blocks come in the order speed, mode, offsets, whatever order the fields were set in.
    // Both offsets share one block, so the untouched horizontal one goes out as ^LS0 once the
    // vertical one is set.
    EXPECT_EQ(connection.written(), "^XA^PR4^XZ\r\n^XA^MMC^XZ\r\n^XA^LS0^LT12^XZ\r\n");
}

// ---- Queries -------------------------------------------------------------------------------

TEST_F(VexzPrinter, ReportsStatusWithTheReadyRule) {
    // Busy alone does not clear the ready flag, while missing paper does. A caller that must wait
    // for an idle printer has to look at is_printer_busy as well.
    struct Case {
        const char* what;
        std::string reply;
        int ready, paperOut, busy;
    };
    const std::vector<Case> cases = {
        {"paper out",
         hostStatus("030,1,0,0812,000,0,0,0,000,0,0,0", "000,0,0,0,0,2,4,0,00000000,1,000"), 0, 1,
         0},
        {"busy only",
         hostStatus("030,0,0,0812,002,0,0,0,000,0,0,0", "000,0,0,0,0,2,4,0,00000000,1,000"), 1, 0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connection.answer(c.reply);
        // Zeroed anew in each row, so that a flag set by the first reply cannot pass for a result
        // of the second.
        PrinterStatus status{};
        status.size = 56;
        query().getPrinterStatus(&status);
        EXPECT_EQ(status.is_ready_to_print, c.ready);
        EXPECT_EQ(status.is_paper_out, c.paperOut);
        EXPECT_EQ(status.is_printer_busy, c.busy);
    }
    // Nothing at all: code 3; a reply that is no status: code 17.
    PrinterStatus status{};
    status.size = 56;
    // No answer is queued here, and the loop has used up its own, so the query runs into the read
    // timeout.
    EXPECT_EQ(codeOf([&] { query().getPrinterStatus(&status); }), COMMUNICATION_ERROR);
    connection.answer("junk");
    EXPECT_EQ(codeOf([&] { query().getPrinterStatus(&status); }), INVALID_DATA);
}

TEST_F(VexzPrinter, CutsInformationTextsAtTheirLineEnd) {
    LogCapture cap;
    char name[260];
    char version[128];
    char serial[128];
    char sdk[128];
    // The three answers are queued together and used up in call order, so the queries below must
    // keep this order. The first is cut at its CR, which drops the text behind it, and the last
    // has no line end and is taken whole.
    connection.answer("VX420\r\nmore");
    connection.answer("V4.70.1\r\n");
    connection.answer("X");
    query().getPrinterName(name);
    query().getFirmwareVersion(version);
    query().getSerialNumber(serial);
    // Needs no queued answer, as the three above are already spent.
    query().getSDKVersion(sdk);
    EXPECT_STREQ(name, "VX420");
    EXPECT_STREQ(version, "V4.70.1");
    EXPECT_STREQ(serial, "X");
    EXPECT_STREQ(sdk, "V1.0");
    EXPECT_EQ(codeOf([&] { query().getPrinterName(nullptr); }), INVALID_PARAMETER);
    EXPECT_TRUE(cap.has(SEV_ERROR, "PrinterQueryVEXZ: getPrinterName-----printer_name is NULL. "));
}

TEST_F(VexzPrinter, ReportsSpeedInWholeInches) {
    // The reply is hexadecimal: 98 is 152, and 152 / 25.4 is about 5.98, so the result of 6 comes
    // from rounding; cutting off the fraction would give 5.
    connection.answer("98");  // 152 mm/s
    EXPECT_EQ(query().getPrintSpeed(), 6);
    // Read as a signed 16-bit value, fff6 is -10. The query turns the sign round, which matches
    // setLabelOffset sending 15 as ^LS-15.
    connection.answer("fff6");
    EXPECT_EQ(query().getPrintHorizontalOffset(), 10);
}

// One framed listing serves the image, font, format and memory queries. It holds one file for each
// kind of name, plus the free-space lines of both devices, with R: ahead of E:.
const std::string kListing =
    "\x02\r\n- DIR R:*.*\r\n"
    "* R:LOGO.GRF        1024\r\n"
    "* E:ARIAL.TTF     204800\r\n"
    "* E:SHIP.VXZ        300\r\n"
    "-  51200 bytes free R:RAM\r\n"
    "-  1024000 bytes free E:ONBOARD FLASH\r\n\x03";

TEST_F(VexzPrinter, ListsStoredFiles) {
    std::vector<tagFileName> names(100);
    unsigned count = 0, total = 0;
    // Queued again before each query, because a query uses up the listing it reads.
    connection.answer(kListing);
    query().getImageFileName(names.data(), &count, &total);
    ASSERT_EQ(count, 1u);
    EXPECT_STREQ(names[0].fileName, "R:LOGO.GRF");
    // The byte total is the count times 260, so one name gives 260.
    EXPECT_EQ(total, 260u);

    connection.answer(kListing);
    query().getFontFileName(names.data(), &count, &total);
    ASSERT_EQ(count, 1u);
    EXPECT_STREQ(names[0].fileName, "E:ARIAL.TTF");

    // Format names come back without their extension.
    connection.clearWritten();
    connection.answer(kListing);
    query().getFormatFileName(names.data(), &count, &total);
    EXPECT_EQ(connection.written(), "^XA^HW*:*.VXZ^XZ\r\n");
    // All three files come back, not only the .VXZ one: the selection lies in the request, and the
    // names in the reply are not filtered again by extension.
    ASSERT_EQ(count, 3u);
    EXPECT_STREQ(names[0].fileName, "R:LOGO");
    EXPECT_STREQ(names[2].fileName, "E:SHIP");

    // Size mode; a null byte count is refused.
    connection.answer(kListing);
    total = 0;
    // With null for both the names and the count, the call reports only the space needed, 3 * 260
    // = 780 bytes.
    query().getFormatFileName(nullptr, nullptr, &total);
    EXPECT_EQ(total, 3u * 260u);
    EXPECT_EQ(codeOf([&] { query().getFormatFileName(names.data(), &count, nullptr); }),
              INVALID_PARAMETER);

    connection.answer(kListing);
    unsigned first = 0, second = 0;
    // The first result is the space on E: and the second that on R:, the reverse of their order in
    // the listing.
    query().getRemainingMemory(&first, &second);
    EXPECT_EQ(first, 1024000u);
    EXPECT_EQ(second, 51200u);
    EXPECT_EQ(codeOf([&] { query().getRemainingMemory(&first, nullptr); }), INVALID_PARAMETER);
}

TEST_F(VexzPrinter, DeliversEveryListedNameBeyondThirtyNine) {
    // 60 names fit into the array and must all arrive; 130 exceed it and must be cut to 100.
    for (int total : {60, 130}) {
        SCOPED_TRACE(total);
        std::string listing = "\x02- DIR\r\n";
        for (int i = 0; i < total; ++i) listing += "* R:IMG" + std::to_string(i) + ".BMP 1\r\n";
        connection.answer(listing + "\x03");
        std::vector<tagFileName> names(100);
        unsigned count = 0, bytesNeeded = 0;
        // The count goes in as 0 and no capacity is passed, so the callee's own limit of 100 names
        // protects the array. A smaller array would be overrun by a long listing.
        query().getImageFileName(names.data(), &count, &bytesNeeded);
        unsigned kept = total < 100 ? total : 100;
        ASSERT_EQ(count, kept);
        EXPECT_EQ(bytesNeeded, kept * 260);
        // The last kept name, R:IMG59.BMP or R:IMG99.BMP, shows that the first entries are kept in
        // listing order without gaps.
        EXPECT_EQ(std::string(names[kept - 1].fileName),
                  "R:IMG" + std::to_string(kept - 1) + ".BMP");
    }
}

TEST_F(VexzPrinter, FetchesFormatContentUnderItsStoredName) {
    const std::string content = "^XA^DFE:SHIP.VXZ^FO10,10^FN0^FS^XZ";
    connection.answer(content);
    // No capacity is passed to the query, so the buffer has the size of the reply buffer constant.
    std::vector<char> buffer(CommandMethord::kReplyBufferSize, 0);
    unsigned length = 0, total = 0;
    // The caller passes the name without its extension, the form getFormatFileName returns, and
    // .VXZ is added for the request.
    query().getFormatFileContent(chars("E:SHIP"), buffer.data(), &length, &total);
    EXPECT_EQ(connection.written(), "^XA^HFE:SHIP.VXZ^XZ\r\n");
    EXPECT_EQ(std::string(buffer.data(), length), content);
    EXPECT_EQ(total, content.size());
}

// ---- Formats and images --------------------------------------------------------------------

TEST_F(VexzPrinter, PrintsStoredFormatsUnderTheirStoredName) {
    std::vector<tagFormatKeyValue> fields(3);
    std::memset(fields.data(), 0, fields.size() * sizeof(tagFormatKeyValue));
    // The empty value sits in the middle, so a check of the first entry alone would miss it.
    std::strcpy(fields[0].value, "ACME");
    std::strcpy(fields[1].value, "");
    std::strcpy(fields[2].value, "42");
    EXPECT_EQ(codeOf([&] { format().printStoredFormat(chars("E:SHIP"), fields.data(), 3); }),
              INVALID_PARAMETER);
    EXPECT_EQ(codeOf([&] { format().printStoredFormat(chars(""), fields.data(), 1); }),
              INVALID_PARAMETER);
    EXPECT_EQ(codeOf([&] { format().printStoredFormat(chars("E:SHIP"), fields.data(), 0); }),
              INVALID_PARAMETER);
    // The values are checked before anything is sent; a refusal halfway through would leave the
    // printer with a recalled format and only part of its fields.
    EXPECT_EQ(connection.written(), "");
    std::strcpy(fields[1].value, "B");
    format().printStoredFormat(chars("E:SHIP"), fields.data(), 3);
    // The field numbers ^FN0 to ^FN2 follow the position in the array, as nothing but the values
    // was filled in. The text stops after the last field: ^XZ is not part of this call.
    EXPECT_EQ(connection.written(), "^XA^XFE:SHIP.VXZ^FS^FN0^FDACME^FS^FN1^FDB^FS^FN2^FD42^FS");
}

TEST_F(VexzPrinter, SendsFormatTextsToTheConnection) {
    EXPECT_EQ(codeOf([&] { format().downloadFormat(chars("")); }), INVALID_PATH);
    EXPECT_EQ(codeOf([&] { format().downloadFormat(nullptr); }), INVALID_PATH);
    // The transports refuse the text form of write.
    EXPECT_EQ(codeOf([&] { format().downloadFormat(chars("^XA^DFE:F.VXZ^XZ")); }),
              REQUEST_NOT_SUPPORTED);
}

TEST_F(VexzPrinter, ChecksStoredImageNames) {
    struct Case {
        const char* name;
        bool accepted;
        const char* warning;
    };
    // The length counts the characters between the drive and the extension, so ABCDEFGH passes
    // with 8 and ABCDEFGHI fails with 9. Drive and extension are case-sensitive. A null name is
    // answered with the length warning.
    const std::vector<Case> cases = {
        {"R:A.BMP", true, nullptr},
        {"E:ABCDEFGH.GRF", true, nullptr},
        {"R:.BMP", false, "file name length should between 1 and 8 "},
        {"E:ABCDEFGHI.GRF", false, "file name length should between 1 and 8 "},
        {"C:LOGO.BMP", false, " should store in E: or R:  "},
        {"LOGO.BMP", false, " should store in E: or R:  "},
        {"r:LOGO.BMP", false, " should store in E: or R:  "},
        {"R:LOGO.PNG", false, "  should format as .BMP or .GRF "},
        {"R:LOGO.bmp", false, "  should format as .BMP or .GRF "},
        {nullptr, false, "file name length should between 1 and 8 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "null");
        LogCapture cap;
        EXPECT_EQ(images().check_store_name(c.name), c.accepted);
        if (c.warning) {
            EXPECT_TRUE(cap.has(SEV_WARNING, c.warning)) << cap.dump();
        }
    }
}

// The path does not exist, so the error code shows which check came first: a bad stored name gives
// INVALID_PARAMETER, and only a good one gets as far as OPEN_FILE_ERROR.
TEST_F(VexzPrinter, RefusesImageDownloadsBeforeReadingTheFile) {
    LogCapture cap;
    EXPECT_EQ(codeOf([&] { images().downloadImage("/no/such.png", "LOGO.BMP"); }),
              INVALID_PARAMETER);
    EXPECT_TRUE(cap.has(SEV_WARNING, " should store in E: or R:  "));
    EXPECT_TRUE(
        cap.has(SEV_ERROR, "ImageAndFontVEXZ::downloadImage name_for_stored param invalid  "));
    EXPECT_EQ(codeOf([&] { images().downloadImage(nullptr, "R:LOGO.BMP"); }), INVALID_PARAMETER);
    EXPECT_EQ(codeOf([&] { images().downloadImage("/no/such.png", "R:LOGO.BMP"); }),
              OPEN_FILE_ERROR);
    EXPECT_TRUE(cap.contains(SEV_ERROR, "ImageAndFontVEXZ: downloadImage  ExceptionSDK "));
    // The four-argument form reaches the same checks after storing the method.
    EXPECT_EQ(codeOf([&] { images().downloadImage("/no/such.png", "R:LOGO.GRF", 9, 300); }),
              OPEN_FILE_ERROR);
    // The 9 passed above does not stay: the method reads 2 afterwards, although the download
    // itself failed.
    EXPECT_EQ(images().getBinaryMethod(), 2);
    EXPECT_EQ(codeOf([&] { images().downloadTTF(chars("a.ttf"), chars("E:/A")); }),
              REQUEST_NOT_SUPPORTED);
    EXPECT_EQ(codeOf([&] { images().downloadPCX(chars("a.pcx"), chars("E:A.PCX")); }),
              REQUEST_NOT_SUPPORTED);
    // Covers every attempt above, the refused font and PCX downloads included: none may send a
    // byte.
    EXPECT_EQ(connection.written(), "");
}

}  // namespace
