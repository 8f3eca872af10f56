// The VEXZ command generator: the exact bytes of every command, and the
// queries answered over a scripted connection.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "languages/vexz/CommandMethordVEXZ.h"
#include "printer/Printer.h"
#include "support/FakeConnection.h"
#include "support/LogCapture.h"
#include "util/ExceptionSDK.h"
#include "vexz_support.h"

using namespace ORLN;
using lpsdk_test::FakeConnection;
using lpsdk_test::LogCapture;
using vexz_test::bytes;
using vexz_test::chars;
using vexz_test::codeOf;
using vexz_test::hostStatus;
using vexz_test::QuickVEXZ;

namespace {

// Google Test builds a new fixture for each TEST_F, so recorded writes, queued replies and
// generator state do not carry from one test to the next. Inside one test they do accumulate,
// which is why the table loops clear the written bytes at the start of a row.
class VexzGenerator : public ::testing::Test {
  protected:
    // Declaration order matters here: the printer takes the address of the connection and the
    // generator the address of the printer. Members are constructed top to bottom and destroyed in
    // reverse, so neither pointer outlives the object it points to.
    FakeConnection connection{LPSDK_PORT_FILE};
    Printer printer{&connection};
    QuickVEXZ gen{&printer};

    // Several tests query without scripting a reply and expect the silence to be noticed. The read
    // limit has to be in place before the first query, so it is set here and not in the individual
    // tests.
    void SetUp() override { connection.setReadTimeout(50); }
};

// One row of the command table: a closure that makes a single generator call, the complete output
// that call must produce, and the code it must return. Output and code are checked separately
// because a call can write bytes and still return a failure code, as the RFID set-up row does.
struct CommandCase {
    const char* what;
    std::function<int(CommandMethordVEXZ&)> call;
    // Held as std::string so that a zero byte can be part of the expected output. Rows with such a
    // byte must pass an explicit length (31 for the QR row, 25 for the BMP row), since
    // construction from a plain literal would stop at the zero.
    std::string expected;
    int result;
};

// The rows run in order against the same generator, so a call that left state behind could affect
// the rows after it. An empty expected string is a real assertion too: it states that the call
// sends nothing, whether it succeeds or reports COMMAND_NOT_SUPPORTED or COMMAND_INVALID_VALUE.
TEST_F(VexzGenerator, WritesEachCommandByteForByte) {
    const std::vector<CommandCase> cases = {
        // Composition.
        {"label start", [](CommandMethordVEXZ& g) { return g.setLabelSize(400, 240); },
         "^XA^PW400^LL240", 0},
        {"code 128 rotated 90",
         [](CommandMethordVEXZ& g) {
             // After the data come its length 3, height 50, readable-line choice 1, narrow 2 and
             // wide 5. The bar ratio is wide over narrow, 5 / 2 = 2.5, printed with one fraction
             // digit for Code 128. Choice 1 yields Y,N, a readable line that is not above the
             // bars.
             return g.printBarcode1D(10, 20, BARCODE_CODE128, ROTATED_90, bytes("ABC"), 3, 50, 1, 2,
                                     5);
         },
         "^FO10,20^BY2,2.5^BCR,50,Y,N^FH_^FDABC^FS", 0},
        {"code 128 readable line above",
         [](CommandMethordVEXZ& g) {
             // Choice 4 turns both flags on (Y,Y), which moves the readable line above the bars.
             // All other arguments match the row before, so a failure here points to the
             // readable-line mapping.
             return g.printBarcode1D(10, 20, BARCODE_CODE128, ROTATED_90, bytes("ABC"), 3, 50, 4, 2,
                                     5);
         },
         "^FO10,20^BY2,2.5^BCR,50,Y,Y^FH_^FDABC^FS", 0},
        {"code 128 no readable line",
         [](CommandMethordVEXZ& g) {
             return g.printBarcode1D(10, 20, BARCODE_CODE128, ROTATED_90, bytes("ABC"), 3, 50, 0, 2,
                                     5);
         },
         "^FO10,20^BY2,2.5^BCR,50,N,N^FH_^FDABC^FS", 0},
        {"narrow 0 falls back to module 2",
         [](CommandMethordVEXZ& g) {
             // The substitution happens before the ratio is worked out: wide 6 over the
             // replacement module 2 gives 3.0. Dividing by the narrow value as passed would mean
             // dividing by zero.
             return g.printBarcode1D(0, 0, BARCODE_CODE128, ROTATED_0, bytes("1"), 1, 40, 1, 0, 6);
         },
         "^FO0,0^BY2,3.0^BCN,40,Y,N^FH_^FD1^FS", 0},
        {"narrow 11 falls back to module 2, six fraction digits for code 39",
         [](CommandMethordVEXZ& g) {
             // 11 lies just past the accepted range, while the UPC-E row shows that 10 is still
             // taken as it is. The ratio again uses the replacement module, 5 / 2, and Code 39
             // prints it as 2.500000 where Code 128 would print 2.5.
             return g.printBarcode1D(0, 0, BARCODE_CODE39, ROTATED_180, bytes("12"), 2, 40, 1, 11,
                                     5);
         },
         "^FO0,0^BY2,2.500000^B3I,,40,Y,N^FH_^FD12^FS", 0},
        {"codabar carries the fixed N field, wide 0 gives ratio 0",
         [](CommandMethordVEXZ& g) {
             // Narrow 3 is in range and stays, so the ratio is 0 / 3 = 0.000000. A wide value of 0
             // gets no default, unlike a narrow value of 0.
             return g.printBarcode1D(1, 2, BARCODE_CODABAR, ROTATED_270, bytes("A1B"), 3, 30, 0, 3,
                                     0);
         },
         "^FO1,2^BY3,0.000000^BKB,N,30,N,N^FH_^FDA1B^FS", 0},
        {"upc-e",
         [](CommandMethordVEXZ& g) {
             // A rotation of 45 matches none of the four quarter turns and comes out as N, the
             // unrotated letter, instead of being refused. Narrow 10 is kept, giving the ratio 30
             // / 10 = 3.000000.
             return g.printBarcode1D(1, 2, BARCODE_UPCE, 45, bytes("0123"), 4, 30, 0, 10, 30);
         },
         "^FO1,2^BY10,3.000000^B9N,30,N,N^FH_^FD0123^FS", 0},
        {"reversed text",
         [](CommandMethordVEXZ& g) {
             // The font command goes out ahead of the field origin, so ^A@ precedes ^FO in the
             // expected bytes. The last argument is a bit set: with bit 0 on, ^FR is placed
             // between ^FH_ and the data.
             return g.printText(30, 40, chars("0"), chars("Hi"), 2, ROTATED_0, 30, 20, 1);
         },
         "^A@N,30,20,0^FO30,40^FH_^FR^FDHi^FS", 0},
        {"reverse bit 0 clear",
         [](CommandMethordVEXZ& g) {
             // The value 2 is non-zero but has bit 0 clear, so no ^FR appears. Testing the
             // argument for mere non-zero would fail this row.
             return g.printText(30, 40, chars("0"), chars("Hi"), 2, ROTATED_0, 30, 20, 2);
         },
         "^A@N,30,20,0^FO30,40^FH_^FDHi^FS", 0},
        {"horizontal line drawn from its left end",
         [](CommandMethordVEXZ& g) { return g.PrintLine(100, 50, 10, 50, 3); },
         "^FO10,50^GB90,3,3,B,0^FS", 0},
        {"line rising to the right",
         [](CommandMethordVEXZ& g) { return g.PrintLine(10, 100, 110, 0, 3); },
         "^FO10,0^GD100,100,3,B,R^FS", 0},
        {"line falling to the right",
         [](CommandMethordVEXZ& g) { return g.PrintLine(10, 0, 110, 100, 3); },
         "^FO10,0^GD100,100,3,B,L^FS", 0},
        {"vertical line", [](CommandMethordVEXZ& g) { return g.PrintLine(7, 90, 7, 10, 2); },
         "^FO7,10^GB2,80,2,B,0^FS", 0},
        {"triangle is three lines",
         [](CommandMethordVEXZ& g) { return g.PrintTriangle(0, 0, 10, 0, 0, 10, 1); },
         "^FO0,0^GB10,1,1,B,0^FS^FO0,0^GB1,10,1,B,0^FS^FO0,0^GD10,10,1,B,R^FS", 0},
        {"rectangle", [](CommandMethordVEXZ& g) { return g.PrintRectangle(1, 2, 30, 40, 5); },
         "^FO1,2^GB30,40,5^FS", 0},
        {"ellipse", [](CommandMethordVEXZ& g) { return g.PrintEllipse(1, 2, 30, 40, 5); },
         "^FO1,2^GE30,40,5,B^FS", 0},
        {"stored graphic",
         [](CommandMethordVEXZ& g) { return g.printStoredImage(1, 2, "R:LOGO.GRF"); },
         "^FO1,2^XGR:LOGO.GRF,1,1^FS", 0},
        {"stored image",
         [](CommandMethordVEXZ& g) { return g.printStoredImage(1, 2, "E:LOGO.BMP"); },
         "^FO1,2^IME:LOGO.BMP^FS", 0},
        {"pdf417 out-of-range values take their defaults",
         [](CommandMethordVEXZ& g) {
             // Each of the five trailing values is outside its range and is replaced on its own: 9
             // becomes security level 0, row height 0 becomes 10, module width 11 becomes 2, and 2
             // rows and 31 columns become empty fields. None of them makes the call fail.
             return g.printBarcodePDF417(10, 20, ROTATED_0, bytes("ABC"), 3, 9, 0, 11, 2, 31);
         },
         "^FO10,20^BY2^B7N,10,0,,,N^FH_^FDABC^FS", 0},
        {"pdf417 in range: columns before rows",
         [](CommandMethordVEXZ& g) {
             // The call passes 10 rows and then 4 columns, but the command wants them the other
             // way round, hence 4,10. Likewise security level 5 is passed before row height 6 and
             // written after it.
             return g.printBarcodePDF417(10, 20, ROTATED_90, bytes("ABC"), 3, 5, 6, 3, 10, 4);
         },
         "^FO10,20^BY3^B7R,6,5,4,10,N^FH_^FDABC^FS", 0},
        {"qr sends exactly the given bytes",
         [](CommandMethordVEXZ& g) {
             // The length 3 covers the zero byte in the middle of the data, so the generator must
             // copy by length and not stop at a terminator. Magnification 11 is out of range and
             // leaves its field empty. The level letter M is followed by a fixed A and a comma
             // ahead of the data.
             return g.printBarcodeQRCODE(10, 20, ROTATED_90, bytes("a\0b"), 3, 'M', 11, 2);
         },
         std::string("^FO10,20^BQR,2,^FH_^FDMA,a\0b^FS", 31), 0},
        {"qr magnification",
         [](CommandMethordVEXZ& g) {
             // The data has three bytes but the length says 2, so z must not be sent. Model 1 and
             // magnification 4 are in range and land in the second and third fields.
             return g.printBarcodeQRCODE(0, 0, ROTATED_0, bytes("xyz"), 2, 'H', 4, 1);
         },
         "^FO0,0^BQN,1,4^FH_^FDHA,xy^FS", 0},
        {"maxicode",
         [](CommandMethordVEXZ& g) { return g.printBarcodeMAXICODE(1, 2, bytes("XYZ"), 3, 2); },
         "^FO1,2^BD2,1,1^FH_^FDXYZ^FS", 0},
        {"data matrix of a listed square size",
         [](CommandMethordVEXZ& g) {
             // A listed size fills both dimension fields, and equal sides give the closing value
             // 1. The doubled backslash in the literal is a single backslash on the wire.
             return g.printBarcodeDMATRIX(0, 0, ROTATED_0, bytes("ABC"), 3, 10, 10, 5);
         },
         "^FO0,0^BXN,5,200,10,10,,\\,1^FH_^FDABC^FS", 0},
        {"data matrix of an unlisted size",
         [](CommandMethordVEXZ& g) {
             // When the pair is not in the size table, both dimension fields are left empty and
             // the call still succeeds. The closing value continues to reflect the requested
             // shape: 10 by 12 is not square, so it is 2.
             return g.printBarcodeDMATRIX(0, 0, ROTATED_0, bytes("ABC"), 3, 10, 12, 5);
         },
         "^FO0,0^BXN,5,200,,,,\\,2^FH_^FDABC^FS", 0},
        {"data matrix rectangle: columns before rows",
         [](CommandMethordVEXZ& g) {
             // The arguments are 8 rows and 18 columns, and the command carries 18,8. The square
             // row cannot reveal a swap of the two, so this row is the one that pins the order.
             return g.printBarcodeDMATRIX(3, 4, ROTATED_270, bytes("A"), 1, 8, 18, 2);
         },
         "^FO3,4^BXB,2,200,18,8,,\\,2^FH_^FDA^FS", 0},
        {"code page utf-8", [](CommandMethordVEXZ& g) { return g.selectPrinterCodepage(-65282); },
         "^CI28", 0},
        {"code page default", [](CommandMethordVEXZ& g) { return g.selectPrinterCodepage(-65281); },
         "^CI0", 0},
        {"code page 1255", [](CommandMethordVEXZ& g) { return g.selectPrinterCodepage(-65291); },
         "^CI36", 0},
        {"printer's own code page",
         [](CommandMethordVEXZ& g) { return g.selectPrinterCodepage(850); }, "^CI850", 0},
        {"end format", [](CommandMethordVEXZ& g) { return g.endFormat(); }, "^XZ", 0},
        {"english font", [](CommandMethordVEXZ& g) { return g.SetEnglishFont(chars("A"), 1); }, "",
         COMMAND_NOT_SUPPORTED},
        {"tear position", [](CommandMethordVEXZ& g) { return g.TearModePostionSet(3); }, "",
         COMMAND_NOT_SUPPORTED},
        {"clear buffer writes nothing", [](CommandMethordVEXZ& g) { return g.clearPrintBuffer(); },
         "", 0},
        // Control.
        {"print", [](CommandMethordVEXZ& g) { return g.print(1, 0); }, "^PQ1,,0^XZ\r\n", 0},
        {"print counts", [](CommandMethordVEXZ& g) { return g.print(999, 99999999); },
         "^PQ999,,99999999^XZ\r\n", 0},
        {"feed", [](CommandMethordVEXZ& g) { return g.feedLabel(); }, "~PH", 0},
        {"cut", [](CommandMethordVEXZ& g) { return g.cut(); }, "^XA^CN1^XZ\r\n", 0},
        {"calibrate", [](CommandMethordVEXZ& g) { return g.calibrate(); }, "~JC", 0},
        {"reboot", [](CommandMethordVEXZ& g) { return g.reboot(); }, "~JR", 0},
        {"continue", [](CommandMethordVEXZ& g) { return g.ContinuePrint(); }, "~PS", 0},
        {"stop", [](CommandMethordVEXZ& g) { return g.StopPrint(); }, "~PP", 0},
        {"cancel", [](CommandMethordVEXZ& g) { return g.CancelAll(); }, "~JA", 0},
        {"self-check page", [](CommandMethordVEXZ& g) { return g.printSelfCheckingPage(); }, "~WC",
         0},
        {"configuration page", [](CommandMethordVEXZ& g) { return g.printConfiguration(); }, "~WC",
         0},
        {"self check writes nothing", [](CommandMethordVEXZ& g) { return g.SelfCheck(); }, "", 0},
        // Settings.
        {"restore defaults", [](CommandMethordVEXZ& g) { return g.restoreDefaults(); },
         "^XA^JUF^XZ\r\n", 0},
        {"delete file", [](CommandMethordVEXZ& g) { return g.deleteFile(chars("E:A.GRF")); },
         "^XA^IDE:A.GRF^XZ\r\n", 0},
        {"format flash", [](CommandMethordVEXZ& g) { return g.formatFlash(); }, "^XA^JBE^XZ\r\n",
         0},
        {"clock",
         [](CommandMethordVEXZ& g) {
             // The six members are written in the order they are initialised here, month first and
             // year third. They come out as plain decimal numbers separated by commas.
             return g.setClock(CLOCK{12, 31, 2024, 23, 59, 58});
         },
         "^XA^ST12,31,2024,23,59,58^XZ\r\n", 0},
        {"speed", [](CommandMethordVEXZ& g) { return g.setPrintSpeed(4); }, "^XA^PR4^XZ\r\n", 0},
        {"density", [](CommandMethordVEXZ& g) { return g.setDensity(29); }, "~SD29\r\n", 0},
        {"density above 30", [](CommandMethordVEXZ& g) { return g.setDensity(45); }, "~SD30\r\n",
         0},
        {"paper gap", [](CommandMethordVEXZ& g) { return g.setPaperMode(PAPER_MODE_GAP); },
         "^XA^JSA^MNW^XZ\r\n", 0},
        {"paper continuous",
         [](CommandMethordVEXZ& g) { return g.setPaperMode(PAPER_MODE_CONTINUOUS); },
         "^XA^JSA^MNN^XZ\r\n", 0},
        {"paper black mark",
         [](CommandMethordVEXZ& g) { return g.setPaperMode(PAPER_MODE_BLACK_MARK); },
         "^XA^JSA^MNM^XZ\r\n", 0},
        {"paper unknown", [](CommandMethordVEXZ& g) { return g.setPaperMode(PaperMode(7)); },
         "^XA^JSA^MNW^XZ\r\n", 0},
        {"sensor mode writes nothing",
         [](CommandMethordVEXZ& g) { return g.setSensorMode(SENSOR_MODE_GAP); }, "", 0},
        {"tear offset negative", [](CommandMethordVEXZ& g) { return g.setTearOffset(-10); },
         "~TA-010", 0},
        {"tear offset positive", [](CommandMethordVEXZ& g) { return g.setTearOffset(5); },
         "~TA+005", 0},
        {"tear offset zero", [](CommandMethordVEXZ& g) { return g.setTearOffset(0); }, "~TA+000",
         0},
        {"print mode peel",
         [](CommandMethordVEXZ& g) { return g.setPrintMode(PRINT_MODE_PEEL_OFF); },
         "^XA^MMP^XZ\r\n", 0},
        {"print mode cutter",
         [](CommandMethordVEXZ& g) { return g.setPrintMode(PRINT_MODE_CUTTER); }, "^XA^MMC^XZ\r\n",
         0},
        {"print mode rewind",
         [](CommandMethordVEXZ& g) { return g.setPrintMode(PRINT_MODE_REWIND); }, "^XA^MMR^XZ\r\n",
         0},
        {"print mode unknown", [](CommandMethordVEXZ& g) { return g.setPrintMode(PrintMode(9)); },
         "^XA^MMT^XZ\r\n", 0},
        {"method transfer",
         [](CommandMethordVEXZ& g) { return g.setPrintMethod(PRINT_METHOD_THERMAL_TRANSFER); },
         "^XA^MTT^XZ\r\n", 0},
        {"method other", [](CommandMethordVEXZ& g) { return g.setPrintMethod(PrintMethod(0)); },
         "^XA^MTD^XZ\r\n", 0},
        {"print para mode 9 method 2",
         [](CommandMethordVEXZ& g) {
             // An unknown mode falls back to T just as it does in setPrintMode, and both settings
             // share a single ^XA ... ^XZ frame.
             return g.setPrintPara(PrintMode(9), PRINT_METHOD_THERMAL_TRANSFER);
         },
         "^XA^MMT^MTT^XZ\r\n", 0},
        {"print para peel, direct thermal",
         [](CommandMethordVEXZ& g) {
             // With a known method the ^MT part is present. Method 0 is treated differently here
             // than in setPrintMethod: that call writes ^MTD for it, whereas the print para row
             // with method 0 expects no ^MT at all, so the two methods cannot share one fallback.
             return g.setPrintPara(PRINT_MODE_PEEL_OFF, PRINT_METHOD_DIRECT_THERMAL);
         },
         "^XA^MMP^MTD^XZ\r\n", 0},
        {"print para without a method keeps the printer's method",
         [](CommandMethordVEXZ& g) { return g.setPrintPara(PRINT_MODE_CUTTER, PrintMethod(0)); },
         "^XA^MMC^XZ\r\n", 0},
        {"label offset", [](CommandMethordVEXZ& g) { return g.setLabelOffset(15, -20); },
         "^XA^LS-15^LT-20^XZ\r\n", 0},
        {"direction inverted",
         [](CommandMethordVEXZ& g) { return g.setPrintDirection(PRINT_DIRECTION_INVERTED); },
         "^XA^POI^XZ\r\n", 0},
        {"direction other",
         [](CommandMethordVEXZ& g) { return g.setPrintDirection(PrintDirection(5)); },
         "^XA^PON^XZ\r\n", 0},
        {"reference", [](CommandMethordVEXZ& g) { return g.setReference(12, 34); },
         "^XA^LH12,34^XZ\r\n", 0},
        {"bind writes nothing", [](CommandMethordVEXZ& g) { return g.bindPrinter(chars("x")); }, "",
         0},
        {"counter start", [](CommandMethordVEXZ& g) { return g.StartingCounter(true); },
         "~wn25@printpcs,s,a", 0},
        {"counter without start", [](CommandMethordVEXZ& g) { return g.StartingCounter(false); },
         "~wn25@printpcs,s", 0},
        {"counter stop", [](CommandMethordVEXZ& g) { return g.StopCounting(); }, "~wn25@printpcs,t",
         0},
        // Downloads.
        {"bmp download",
         [](CommandMethordVEXZ& g) {
             // The size 4 appears in the header and also governs how many raw bytes follow it,
             // including the zero byte. Nothing is added after the data, because the receiver
             // counts bytes from the header.
             return g.downloadBMP(bytes("BM\0x"), 4, chars("R:LOGO.BMP"));
         },
         std::string("~DYR:LOGO.BMP,B,B,4,,BM\0x", 25), 0},
        {"font download",
         [](CommandMethordVEXZ& g) { return g.downloadTTF(bytes("xyz"), 3, chars("E:/ARIAL")); },
         "~DYE:ARIAL,b,T,3,,xyz", 0},
        {"font on another drive",
         [](CommandMethordVEXZ& g) { return g.downloadTTF(bytes("xyz"), 3, chars("B:/ARIAL")); },
         "", COMMAND_INVALID_VALUE},
        {"font without separator",
         [](CommandMethordVEXZ& g) { return g.downloadTTF(bytes("xyz"), 3, chars("E:ARIAL")); }, "",
         COMMAND_INVALID_VALUE},
        {"font base name of 9",
         [](CommandMethordVEXZ& g) {
             // The base name after the drive and slash has nine characters and is refused, while
             // the five of ARIAL are accepted. Like the other rejected font arguments, this one is
             // reported through the return code and not by an exception, and no header is written
             // first.
             return g.downloadTTF(bytes("xyz"), 3, chars("R:/ABCDEFGHI"));
         },
         "", COMMAND_INVALID_VALUE},
        {"font without data",
         [](CommandMethordVEXZ& g) { return g.downloadTTF(bytes("xyz"), 0, chars("R:/ARIAL")); },
         "", COMMAND_INVALID_VALUE},
        {"font with null name",
         [](CommandMethordVEXZ& g) { return g.downloadTTF(bytes("xyz"), 3, nullptr); }, "",
         COMMAND_INVALID_VALUE},
        {"pcx",
         [](CommandMethordVEXZ& g) { return g.downloadPCX(bytes("x"), 1, chars("R:A.PCX")); }, "",
         COMMAND_NOT_SUPPORTED},
        {"format definition sent as is",
         [](CommandMethordVEXZ& g) {
             // 16 is the exact length of the definition: 3 for ^XA, 10 for ^DFE:F.VXZ and 3 for
             // ^XZ. The name may be null because the definition already carries its own, and no
             // frame or line end is added around it.
             return g.downloadFormat(bytes("^XA^DFE:F.VXZ^XZ"), 16, nullptr);
         },
         "^XA^DFE:F.VXZ^XZ", 0},
        // RFID.
        {"rfid log", [](CommandMethordVEXZ& g) { return g.rfidLogData(); }, "~HL", 0},
        {"rfid calibrate",
         [](CommandMethordVEXZ& g) {
             // The first four values are text and the fifth is a single character, all joined by
             // commas. This command ends at ^XZ without the CR LF that the settings commands
             // append.
             return g.rfidCalibrateTransponderPosition(bytes("a"), bytes("b"), bytes("c"),
                                                       bytes("d"), 'e');
         },
         "^XA^HRa,b,c,d,e^XZ", 0},
        {"rfid write format writes nothing",
         [](CommandMethordVEXZ& g) { return g.rfidWriteFormat('H', 0, 8, '1', chars("AB"), 2); },
         "", 0},
        {"rfid read", [](CommandMethordVEXZ& g) { return g.rfidReadFormat('H', 2, 8, '1'); },
         "^RFR,H,2,8,1^XZ~HL", 0},
        {"rfid retries", [](CommandMethordVEXZ& g) { return g.rfidRetriesNum(3); }, "^RR3", 0},
        {"rfid power", [](CommandMethordVEXZ& g) { return g.rfidReadAndWritePowerLevel(10, 20); },
         "^RW10,20", 0},
        {"rfid verify", [](CommandMethordVEXZ& g) { return g.rfidVerifyEncoding('Y'); }, "^WVY", 0},
        {"rfid lock",
         [](CommandMethordVEXZ& g) { return g.rfidLockOrUnlockTagMemory('U', 'U', 'L', 'O'); },
         "^RLM,U,U,L,O", 0},
        {"rfid lock permanently",
         [](CommandMethordVEXZ& g) { return g.rfidLockMemorySectionPermanently(1, 2); }, "^RLB,1,2",
         0},
        {"rfid set-up is written but reported unsupported",
         [](CommandMethordVEXZ& g) {
             // The command has an empty field between W and the final 3 that has no matching
             // argument. A caller must not read COMMAND_NOT_SUPPORTED as proof that nothing was
             // sent: here the whole command has gone out before the code is returned.
             return g.rfidSetUpParameters(8, bytes("A"), 1, 2, 'R', 'W', 3);
         },
         "^RS8,A,1,2,R,W,,3", COMMAND_NOT_SUPPORTED},
    };
    // The checks are EXPECT and not ASSERT, so a failing row is reported and the remaining rows
    // still run. An exception that escapes a row, however, ends the whole test.
    for (const CommandCase& c : cases) {
        // Adds the row's label to any failure message in this scope. Without it, every failure
        // would point to the same two check lines below.
        SCOPED_TRACE(c.what);
        // Must come before the call: written() returns everything since the last clear, so bytes
        // from the previous row would otherwise be compared again.
        connection.clearWritten();
        EXPECT_EQ(c.call(gen), c.result);
        EXPECT_EQ(connection.written(), c.expected);
    }
}

// The table above compares the joined output and cannot see where one write ends and the next
// begins. This test fixes the boundary: the opening frame goes with the mode, and the method goes
// with the closing frame and line end.
TEST_F(VexzGenerator, SplitsPrintParaIntoTwoWrites) {
    gen.setPrintPara(PrintMode(9), PRINT_METHOD_THERMAL_TRANSFER);
    EXPECT_EQ(connection.writes(), (std::vector<std::string>{"^XA^MMT", "^MTT^XZ\r\n"}));
}

// The closures return nothing, so the codes compared here cannot be return values; they come from
// exceptions raised inside the calls. That sets these refusals apart from the rejected font
// downloads, which hand back COMMAND_INVALID_VALUE normally.
TEST_F(VexzGenerator, RefusesValuesTheLanguageLacksWithoutWriting) {
    // Barcode types 0 and 10 are both refused. The check has to run before the field origin is
    // written, otherwise a stray ^FO would reach the printer and the final check of this test
    // would fail.
    EXPECT_EQ(codeOf([&] { gen.printBarcode1D(0, 0, 0, ROTATED_0, bytes("1"), 1, 10, 0, 2, 4); }),
              REQUEST_NOT_SUPPORTED);
    EXPECT_EQ(codeOf([&] { gen.printBarcode1D(0, 0, 10, ROTATED_0, bytes("1"), 1, 10, 0, 2, 4); }),
              REQUEST_NOT_SUPPORTED);
    // MaxiCode modes 7 and 1 are both turned down, while the command table shows mode 2 being
    // accepted. There is no fallback here, in contrast to the out-of-range PDF417 values, which
    // are quietly replaced.
    EXPECT_EQ(codeOf([&] { gen.printBarcodeMAXICODE(0, 0, bytes("1"), 1, 7); }), INVALID_PARAMETER);
    EXPECT_EQ(codeOf([&] { gen.printBarcodeMAXICODE(0, 0, bytes("1"), 1, 1); }), INVALID_PARAMETER);
    // The table accepts -65291 as ^CI36, and the next number down has no entry. Negative
    // identifiers are looked up and can be refused, whereas a positive number such as 850 goes
    // straight into ^CI.
    EXPECT_EQ(codeOf([&] { gen.selectPrinterCodepage(-65292); }), INVALID_PARAMETER);
    // Nothing is cleared between the five calls, so this one comparison covers them all.
    EXPECT_EQ(connection.written(), "");
}

TEST_F(VexzGenerator, LogsTheSubstitutedDefaults) {
    // The capture has to exist before the setters run, since the warnings are produced during
    // those calls.
    LogCapture cap;
    // Both setters succeed with a default, so the log is the one place where a caller can learn
    // that the requested value was not used. The expected texts name the rejected value and the
    // letter sent instead, W for paper and T for print mode, with their doubled spaces kept
    // exactly.
    gen.setPaperMode(PaperMode(7));
    gen.setPrintMode(PrintMode(9));
    EXPECT_TRUE(
        cap.has(ORLN::log::SEV_WARNING, "VEXZ setPaperMode  7  not support, use default value  W "))
        << cap.dump();
    EXPECT_TRUE(cap.has(ORLN::log::SEV_WARNING,
                        "VEXZ setPrintMode print_mode not support  9  use default value  T "))
        << cap.dump();
}

// Field numbers come from the position in the array, starting at 0, and not from the key, which
// stays empty here. Header, value and closing ^FS are separate writes, so a value is passed on
// without being merged into a command string. No ^XZ follows: the format stays open until
// endFormat sends it.
TEST_F(VexzGenerator, WritesStoredFormatFieldsInSeparateWrites) {
    std::vector<tagFormatKeyValueANSII> fields(2);
    std::memset(fields.data(), 0, fields.size() * sizeof(fields[0]));
    std::strcpy(fields[0].value, "first");
    std::strcpy(fields[1].value, "2nd");
    gen.printStoredFormat(chars("E:SHIP.VXZ"), fields.data(), 2);
    EXPECT_EQ(connection.writes(),
              (std::vector<std::string>{"^XA^XFE:SHIP.VXZ^FS", "^FN0^FD", "first", "^FS", "^FN1^FD",
                                        "2nd", "^FS"}));
}

TEST_F(VexzGenerator, SendsAFieldValueThatFillsItsWholeRecord) {
    // A full value has no terminator inside the record; the next record's key
    // must not be read as part of it.
    std::vector<tagFormatKeyValueANSII> fields(2);
    // Every byte of the value is used, leaving no room for a terminator. The generator therefore
    // has to limit its search for the end of the text to kFormatValueSize.
    std::memset(fields[0].value, 'v', kFormatValueSize);
    // A visible filler in the second record: if the read ran on past the first value, letters K
    // would show up in the output and break the comparison.
    std::memset(fields[1].key, 'K', kFormatKeySize);
    std::strcpy(fields[1].value, "x");
    // The count is 1 although the array has two records, so the second one may not contribute
    // anything, not even an empty field.
    gen.printStoredFormat(chars("F.VXZ"), fields.data(), 1);
    EXPECT_EQ(connection.written(),
              "^XA^XFF.VXZ^FS^FN0^FD" + std::string(kFormatValueSize, 'v') + "^FS");
}

// In the first row, FF becomes HF, where H stands for two of the digit that follows, and 0F stays
// as two digits; CR LF ends the row. The second row equals the first and shrinks to a single colon
// with no line end. The header numbers 4,4,2 count uncompressed bytes, 2 x 2 in total and 2 per
// row, not the characters sent.
TEST_F(VexzGenerator, EmbedsCompressedImageRows) {
    const unsigned char rows[] = {0xFF, 0x0F, 0xFF, 0x0F};
    gen.PrintImage(5, 6, 2, 2, reinterpret_cast<char*>(const_cast<unsigned char*>(rows)));
    EXPECT_EQ(connection.written(), "^FO5,6^GFA,4,4,2,HF0F\r\n:^FS");
    connection.clearWritten();
    // The same rows must compress to the same text here. The arguments differ, though: this call
    // takes the total byte count 4 and then the row width 2, while PrintImage takes the width and
    // the number of rows. A download also has no closing ^FS.
    gen.downloadGRF("R:LOGO.GRF", 4, 2, const_cast<unsigned char*>(rows));
    EXPECT_EQ(connection.written(), "~DGR:LOGO.GRF,4,2,HF0F\r\n:");
}

// Neighbouring rows differ, so the colon shortcut never applies. The 64 image bytes become 64 x 4
// = 256 characters, more than the 192 that a buffer of three characters per byte would hold. The
// output buffer must be sized for this worst case, which occurs with the narrowest rows.
TEST_F(VexzGenerator, CompressesOneByteRowsThatOutgrowThreeCharactersEach) {
    // Each distinct one-byte row takes two digits and CR LF: four characters
    // per byte of image.
    std::vector<unsigned char> rows;
    std::string expected;
    for (int i = 0; i < 64; ++i) {
        rows.push_back(i % 2 ? 0x0F : 0xF0);
        expected += i % 2 ? "0F\r\n" : "F0\r\n";
    }
    gen.PrintImage(0, 0, 1, 64, reinterpret_cast<char*>(rows.data()));
    EXPECT_EQ(connection.written(), "^FO0,0^GFA,64,64,1," + expected + "^FS");
}

// Both calls describe zero bytes of image, one through a width of 0 and the other through a total
// of 0. The data pointer is null, so the refusal must happen before any row is read, and also
// before the command header is written.
TEST_F(VexzGenerator, RefusesAnImageWithoutRows) {
    EXPECT_EQ(codeOf([&] { gen.PrintImage(0, 0, 0, 5, nullptr); }), INVALID_PARAMETER);
    EXPECT_EQ(codeOf([&] { gen.downloadGRF("R:A.GRF", 0, 1, nullptr); }), INVALID_PARAMETER);
    EXPECT_EQ(connection.written(), "");
}

// ---- Replies ----------------------------------------------------------------------------

struct RegisterCase {
    const char* what;
    std::function<int(CommandMethordVEXZ&)> get;
    // A list because a getter may need more than one exchange. The label length getter first asks
    // for the media type and then picks the register to read: reply 0, continuous media, leads to
    // 0x1E, and reply 2 leads to 0x1B.
    std::vector<std::string> requests;
    // Queued in the order in which the getter asks, so the first entry answers the first request.
    // For label length the media type has to come first.
    std::vector<std::string> replies;
    int expected;
};

// Replies are hexadecimal text without a prefix. Speed is stored in mm/s and returned in tenths of
// an inch per second: 0x66 is 102, 102 / 25.4 is about 4.02, giving 40; 0x72 is 114, about 4.49,
// giving 45. Resolution turns dots per mm into dots per inch and drops the fraction: 12 x 25.4 =
// 304.8 gives 304, not 305.
TEST_F(VexzGenerator, DecodesRegisterValues) {
    // The offsets use two different sign schemes. Tear and vertical offsets are sign and magnitude
    // in one byte: 0x85 has the top bit set and 5 below it, so -5, and 0xFF is -127, not -1. The
    // horizontal offset is 16-bit two's complement with its sign reversed: 0xFFF6 is -10 and is
    // returned as 10. That reversal mirrors setLabelOffset, which writes 15 as ^LS-15.
    const std::vector<RegisterCase> cases = {
        {"speed 102 mm/s is 4 in/s",
         [](CommandMethordVEXZ& g) { return g.getPrintSpeed(); },
         {"~WN00@eep,r,0x0f,0,15~\r\n"},
         {"66"},
         40},
        {"speed 114 mm/s rounds to 4.5",
         [](CommandMethordVEXZ& g) { return g.getPrintSpeed(); },
         {"~WN00@eep,r,0x0f,0,15~\r\n"},
         {"72"},
         45},
        {"speed 152 mm/s rounds up to 6",
         [](CommandMethordVEXZ& g) { return g.getPrintSpeed(); },
         {"~WN00@eep,r,0x0f,0,15~\r\n"},
         {"98"},
         60},
        {"density",
         [](CommandMethordVEXZ& g) { return g.getPrintDensity(); },
         {"~WN00@eep,r,12,0,7~\r\n"},
         {"1e"},
         30},
        {"paper continuous",
         [](CommandMethordVEXZ& g) { return int(g.getPaperMode()); },
         {"~WN00@eep,r,1C,0,2~\r\n"},
         {"0"},
         PAPER_MODE_CONTINUOUS},
        {"paper black mark",
         [](CommandMethordVEXZ& g) { return int(g.getPaperMode()); },
         {"~WN00@eep,r,1C,0,2~\r\n"},
         {"1"},
         PAPER_MODE_BLACK_MARK},
        {"paper gap",
         [](CommandMethordVEXZ& g) { return int(g.getPaperMode()); },
         {"~WN00@eep,r,1C,0,2~\r\n"},
         {"2"},
         PAPER_MODE_GAP},
        {"resolution 8 dots/mm",
         [](CommandMethordVEXZ& g) { return g.getResolution(); },
         {"~WN00@eep,r,0x18,0,7~\r\n"},
         {"8"},
         203},
        {"resolution 12 dots/mm",
         [](CommandMethordVEXZ& g) { return g.getResolution(); },
         {"~WN00@eep,r,0x18,0,7~\r\n"},
         {"c"},
         304},
        {"sensor gap",
         [](CommandMethordVEXZ& g) { return int(g.getSensorMode()); },
         {"~WN00@eep,r,0x2B,0,2~\r\n"},
         {"3"},
         SENSOR_MODE_GAP},
        {"sensor black mark",
         [](CommandMethordVEXZ& g) { return int(g.getSensorMode()); },
         {"~WN00@eep,r,0x2B,0,2~\r\n"},
         {"0"},
         SENSOR_MODE_BLACK_MARK},
        {"label length of continuous media",
         [](CommandMethordVEXZ& g) { return g.getLabellength(); },
         {"~WN00@eep,r,0x1C,0,2~\r\n", "~WN00@eep,r,0x1E,0,15~\r\n"},
         {"0", "320"},
         0x320},
        {"label length of labels",
         [](CommandMethordVEXZ& g) { return g.getLabellength(); },
         {"~WN00@eep,r,0x1C,0,2~\r\n", "~WN00@eep,r,0x1B,0,15~\r\n"},
         {"2", "f0"},
         240},
        {"tear offset 0x85",
         [](CommandMethordVEXZ& g) { return g.getTearOffset(); },
         {"~WN00@eep,r,0x01,0,7~\r\n"},
         {"85"},
         -5},
        {"tear offset 0x05",
         [](CommandMethordVEXZ& g) { return g.getTearOffset(); },
         {"~WN00@eep,r,0x01,0,7~\r\n"},
         {"05"},
         5},
        {"vertical offset 0xFF",
         [](CommandMethordVEXZ& g) { return g.getPrintVerticalOffset(); },
         {"~WN00@eep,r,0x01,8,15~\r\n"},
         {"ff"},
         -127},
        {"horizontal offset 0xFFF6",
         [](CommandMethordVEXZ& g) { return g.getprintHorizontalOffset(); },
         {"~WN00@eep,r,0x0C,0,15~\r\n"},
         {"fff6"},
         10},
        {"horizontal offset 0x000A",
         [](CommandMethordVEXZ& g) { return g.getprintHorizontalOffset(); },
         {"~WN00@eep,r,0x0C,0,15~\r\n"},
         {"000a"},
         -10},
        {"print mode rewind",
         [](CommandMethordVEXZ& g) { return int(g.getPrintMode()); },
         {"~WN00@eep,r,0x1C,4,7~\r\n"},
         {"0"},
         PRINT_MODE_REWIND},
        {"print mode tear-off",
         [](CommandMethordVEXZ& g) { return int(g.getPrintMode()); },
         {"~WN00@eep,r,0x1C,4,7~\r\n"},
         {"1"},
         PRINT_MODE_TEAR_OFF},
        {"print mode peel-off",
         [](CommandMethordVEXZ& g) { return int(g.getPrintMode()); },
         {"~WN00@eep,r,0x1C,4,7~\r\n"},
         {"2"},
         PRINT_MODE_PEEL_OFF},
        {"print mode cutter",
         [](CommandMethordVEXZ& g) { return int(g.getPrintMode()); },
         {"~WN00@eep,r,0x1C,4,7~\r\n"},
         {"3"},
         PRINT_MODE_CUTTER},
        {"method transfer",
         [](CommandMethordVEXZ& g) { return int(g.getPrintMethod()); },
         {"~WN00@eep,r,0x0D,0,1~\r\n"},
         {"1"},
         PRINT_METHOD_THERMAL_TRANSFER},
        {"method direct",
         [](CommandMethordVEXZ& g) { return int(g.getPrintMethod()); },
         {"~WN00@eep,r,0x0D,0,1~\r\n"},
         {"0"},
         PRINT_METHOD_DIRECT_THERMAL},
        {"direction inverted",
         [](CommandMethordVEXZ& g) { return int(g.getPrintDirection()); },
         {"~WN00@eep,r,0x48,0,1~\r\n"},
         {"1"},
         PRINT_DIRECTION_INVERTED},
        {"direction normal",
         [](CommandMethordVEXZ& g) { return int(g.getPrintDirection()); },
         {"~WN00@eep,r,0x48,0,1~\r\n"},
         {"0"},
         PRINT_DIRECTION_NORMAL},
    };
    for (const RegisterCase& c : cases) {
        SCOPED_TRACE(c.what);
        connection.clearWritten();
        // Replies are scripted before the getter runs, because it sends its request and reads the
        // answer within the same call.
        for (const std::string& reply : c.replies) connection.answer(reply);
        EXPECT_EQ(c.get(gen), c.expected);
        // Compares the list of writes and not the joined text, so an extra request, a missing one
        // or one split in two fails the row.
        EXPECT_EQ(connection.writes(), c.requests);
    }
}

// 3 and 4 are the first values past the ones decoded in the table above, which end at 2 for paper
// and 3 for print mode. Reading an unknown mode is an error, while setting one falls back to a
// default.
TEST_F(VexzGenerator, RefusesModeRegistersOutsideTheirTables) {
    connection.answer("3");
    EXPECT_EQ(codeOf([&] { gen.getPaperMode(); }), INVALID_DATA);
    connection.answer("4");
    EXPECT_EQ(codeOf([&] { gen.getPrintMode(); }), INVALID_DATA);
}

// The flags come from fixed positions in the comma-separated lists. Paper out is the second field
// of the first list, and head open and ribbon out are the third and fourth fields of the second.
// The eleventh and twelfth fields of the first list both report head temperature and raise the
// same flag, so the head too cold row expects the same member as the row before it.
TEST_F(VexzGenerator, ReadsTheHostStatusFlags) {
    struct Case {
        const char* what;
        std::string reply;
        PrinterStatus expected;  // size and reserved stay as given
    };
    const std::vector<Case> cases = {
        {"paper out",
         hostStatus("030,1,0,0812,000,0,0,0,000,0,0,0", "000,0,0,0,0,2,4,0,00000000,1,000"),
         {56, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"paused, busy, buffer full, both head temperatures",
         hostStatus("030,0,1,0812,003,1,0,0,000,0,1,0", "000,0,0,0,0,2,4,0,00000000,1,000"),
         {56, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0}},
        {"head too cold",
         hostStatus("030,0,0,0812,000,0,0,0,000,0,0,1", "000,0,0,0,0,2,4,0,00000000,1,000"),
         {56, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"head open and ribbon out",
         hostStatus("030,0,0,0812,000,0,0,0,000,0,0,0", "000,0,1,1,0,2,4,0,00000000,1,000"),
         {56, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connection.clearWritten();
        connection.answer(c.reply);
        PrinterStatus status{};
        // The caller fills in the size, and the expected records contain 56 as well, so the method
        // has to leave this member as it found it. getPrinterStatusEX behaves differently and
        // resets it to 0.
        status.size = 56;
        gen.getPrinterStatus(&status);
        EXPECT_EQ(connection.written(), "~HS\r\n");
        // Comparing the whole record also catches a flag that is raised by mistake, which checks
        // on single members would miss. The message prints only some of the members, so a mismatch
        // elsewhere shows no differing value there.
        EXPECT_EQ(0, std::memcmp(&status, &c.expected, sizeof(status)))
            << "paper_out " << status.is_paper_out << " paused " << status.is_paused << " busy "
            << status.is_printer_busy << " full " << status.is_receive_buffer_full << " hot "
            << status.is_head_too_hot << " open " << status.is_head_opened << " ribbon "
            << status.is_ribbon_out;
    }
}

TEST_F(VexzGenerator, KeepsAnOverlongStatusTextInItsField) {
    // The first two strings are well formed and have just the paper-out field set; a third string
    // with 5000 characters follows. The long text must be cut to the room available, and the flag
    // decoded from the first string must survive it.
    connection.answer(hostStatus("0,1,0,0,0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0,0,0,0") + "\x02" +
                      std::string(5000, 'T') + ",7\x03\r\n");
    PrinterStatus status{};
    status.size = 56;
    gen.getPrinterStatus(&status);
    EXPECT_EQ(status.is_paper_out, 1);
}

// No replies are scripted, so each of the four queries reads nothing. Silence has to be reported
// as an exception and logged under the name of the method concerned, not passed off as an empty
// name or an all-clear status.
TEST_F(VexzGenerator, FailsOnEmptyInformationReplies) {
    LogCapture cap;
    PrinterStatus status{};
    char buffer[260] = {0};
    EXPECT_EQ(codeOf([&] { gen.getPrinterStatus(&status); }), COMMUNICATION_ERROR);
    EXPECT_EQ(codeOf([&] { gen.getPrinterName(buffer); }), COMMUNICATION_ERROR);
    EXPECT_EQ(codeOf([&] { gen.getFirmwareVersion(buffer); }), COMMUNICATION_ERROR);
    EXPECT_EQ(codeOf([&] { gen.getSerialNumber(buffer); }), COMMUNICATION_ERROR);
    EXPECT_TRUE(
        cap.has(ORLN::log::SEV_ERROR, "CommandMethordVEXZ::getPrinterStatus read nothing "));
    EXPECT_TRUE(cap.has(ORLN::log::SEV_ERROR, "CommandMethordVEXZ::getPrinterName read nothing "));
    EXPECT_TRUE(
        cap.has(ORLN::log::SEV_ERROR, "CommandMethordVEXZ::getFirmwareVersion read nothing "));
    EXPECT_TRUE(cap.has(ORLN::log::SEV_ERROR, "CommandMethordVEXZ::getSerialNumber read nothing "));
    // The requests still went out, once each and in call order: a missing reply leads to neither a
    // retry nor an early stop before writing.
    EXPECT_EQ(connection.writes(),
              (std::vector<std::string>{"~HS\r\n", "~WN00@ini,r,PrinterName~\r\n",
                                        "~WN01@version~\r\n", "~WN00@ini,r,Serial0~\r\n"}));
}

// Both replies are longer than the space their callers provide: 400 characters for the name and
// 200 for the version. The methods receive just a pointer, so callers must supply at least the
// size given by the matching constant.
TEST_F(VexzGenerator, StoresInformationRepliesWithinTheirBuffers) {
    connection.answer(std::string(400, 'N'));
    connection.answer(std::string(200, 'F'));
    // Eight extra bytes with a known filler lie beyond the size the method may use. If a write
    // goes past the limit, the first of them changes.
    std::vector<char> name(CommandMethordVEXZ::kPrinterNameSize + 8, '#');
    std::vector<char> version(CommandMethordVEXZ::kVersionTextSize + 8, '#');
    gen.getPrinterName(name.data());
    gen.getFirmwareVersion(version.data());
    // 259 characters plus the terminator make 260, and 127 plus the terminator make 128. Building
    // the string from a plain pointer also proves that the terminator is there, since a missing
    // one would let the filler into the text. These literals must be changed together with the
    // size constants.
    EXPECT_EQ(std::string(name.data()), std::string(259, 'N'));
    EXPECT_EQ(name[260], '#');
    EXPECT_EQ(std::string(version.data()), std::string(127, 'F'));
    EXPECT_EQ(version[128], '#');
}

// The first byte of the reply is a set of bits and the text after it is ignored. 0x0F raises all
// four conditions, 0x02 raises head open alone, and ready is reported just for a byte of 0, so it
// is derived from the absence of conditions and has no bit of its own.
TEST_F(VexzGenerator, ReadsTheSecondStatusForm) {
    struct Case {
        char first;
        int ready, hot, open, other, nearOut;
    };
    for (const Case& c :
         {Case{'\0', 1, 0, 0, 0, 0}, Case{'\x0f', 0, 1, 1, 1, 1}, Case{'\x02', 0, 0, 1, 0, 0}}) {
        // The byte is added through the count-and-character constructor because one case is a zero
        // byte, which would vanish if it were treated as C text.
        connection.answer(std::string(1, c.first) + "rest");
        PrinterStatus status;
        // The record starts out full of non-zero bytes so that a member the method fails to set is
        // noticed. This is what gives the checks for size 0 and paper out 0 their force.
        std::memset(&status, 0x55, sizeof(status));
        gen.getPrinterStatusEX(&status);
        EXPECT_EQ(status.size, 0);
        EXPECT_EQ(status.is_ready_to_print, c.ready);
        EXPECT_EQ(status.is_head_too_hot, c.hot);
        EXPECT_EQ(status.is_head_opened, c.open);
        EXPECT_EQ(status.has_other_error, c.other);
        EXPECT_EQ(status.is_paper_near_out, c.nearOut);
        EXPECT_EQ(status.is_paper_out, 0);
    }
    // Nothing is cleared inside the loop, so the three passes leave three writes. The request
    // carries no line end, unlike the ~HS query.
    EXPECT_EQ(connection.writes(), std::vector<std::string>(3, "~HQES"));
}

TEST_F(VexzGenerator, ReadsThePrintedLabelCounter) {
    connection.answer("PrintPcsNum=1234");
    // Passing false makes the method send its request before reading. The number is decimal here,
    // not hexadecimal as in the register replies: 1234 stays 1234.
    EXPECT_EQ(gen.getPrintPcsNum(false), 1234);
    EXPECT_EQ(connection.written(), "~wn25@printpcs,r");

    // No reply at all.
    EXPECT_EQ(gen.getPrintPcsNum(false), 0);

    // Without a request only what is already waiting is read; the number
    // after the last '=' counts.
    connection.clearWritten();
    // Placed in the connection as input that has already arrived, with no request to trigger it.
    // The text contains two equals signs, so taking the number after the first one would give 1
    // instead of 77.
    connection.input("x=1,PrintPcsNum=77");
    EXPECT_EQ(gen.getPrintPcsNum(true), 77);
    connection.input("no counter here");
    // Text without an equals sign counts as 0 and raises nothing. Together with the silent case
    // above, this means a caller cannot tell a counter at 0 from a missing answer.
    EXPECT_EQ(gen.getPrintPcsNum(true), 0);
    EXPECT_EQ(connection.written(), "");
}

// The listing of the worked example: a heading dash line, two files and the
// two numbers.
const std::string kListing =
    "\x02\r\n"
    "- DIR R:*.*\r\n"
    "* R:LOGO.GRF        1024\r\n"
    "* E:ARIAL.TTF     204800\r\n"
    "-  51200 bytes free R:RAM\r\n"
    "-  1024000 bytes free E:ONBOARD FLASH\r\n"
    "\x03";

TEST_F(VexzGenerator, ListsStoredFilesByKind) {
    struct Case {
        const char* what;
        std::function<CommandErrorCode(CommandMethordVEXZ&, tagFileNameANSII*, unsigned*,
                                       unsigned*)>
            list;
        std::string request;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"images",
         [](CommandMethordVEXZ& g, tagFileNameANSII* n, unsigned* c, unsigned* b) {
             return g.getImageFileName(n, c, b);
         },
         "^XA^HW*:*.*^XZ\r\n",
         {"R:LOGO.GRF"}},
        {"fonts",
         [](CommandMethordVEXZ& g, tagFileNameANSII* n, unsigned* c, unsigned* b) {
             return g.getFontFileName(n, c, b);
         },
         "^XA^HW*:*.*^XZ\r\n",
         {"E:ARIAL.TTF"}},
        {"formats: every listed name",
         [](CommandMethordVEXZ& g, tagFileNameANSII* n, unsigned* c, unsigned* b) {
             return g.getFormatFileName(n, c, b);
         },
         "^XA^HW*:*.VXZ^XZ\r\n",
         {"R:LOGO.GRF", "E:ARIAL.TTF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connection.clearWritten();
        connection.answer(kListing);
        // The getter is not told how many records the array holds, so the caller has to provide
        // room for kFilesDataMaxNames.
        std::vector<tagFileNameANSII> names(kFilesDataMaxNames);
        // Starting at 99 shows that both outputs are really assigned, as no row expects that
        // value.
        unsigned count = 99, total = 99;
        EXPECT_EQ(c.list(gen, names.data(), &count, &total), COMMAND_SUCCESS);
        EXPECT_EQ(connection.written(), c.request);
        // An ASSERT, because the name comparison below makes no sense with the wrong count. It
        // leaves the whole test, so later rows are not run after a failure here.
        ASSERT_EQ(count, c.names.size());
        // The total is in bytes at 260 per name record: 260 for one name and 520 for two.
        EXPECT_EQ(total, c.names.size() * 260);
        for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(names[i].fileName, c.names[i]);

        // Size mode: only the byte count.
        connection.answer(kListing);
        total = 0;
        // With a null array and a null count the method still queries the printer, which is why
        // the listing is scripted a second time. A caller can use the result to size its buffer
        // and then call again.
        EXPECT_EQ(c.list(gen, nullptr, nullptr, &total), COMMAND_SUCCESS);
        EXPECT_EQ(total, c.names.size() * 260);
    }
}

// Two of the six files qualify. B.bmp fails on case, and C.X.PNG fails because its extension is
// read from the first dot as .X.PNG. The font file and the name without a dot are skipped as well.
// The two matches keep their listing order.
TEST_F(VexzGenerator, MatchesExtensionsFromTheFirstDotCaseSensitively) {
    connection.answer(
        "\x02- x\r\n* R:A.BMP 1\r\n* R:B.bmp 1\r\n* R:C.X.PNG 1\r\n* E:D.PCX 1\r\n* E:E.FNT 1\r\n"
        "* E:NODOT 1\r\n\x03");
    std::vector<tagFileNameANSII> names(kFilesDataMaxNames);
    unsigned count = 0, total = 0;
    gen.getImageFileName(names.data(), &count, &total);
    ASSERT_EQ(count, 2u);
    EXPECT_STREQ(names[0].fileName, "R:A.BMP");
    EXPECT_STREQ(names[1].fileName, "E:D.PCX");
}

// The results are in the opposite order to the listing: the first output receives the E: figure
// 1024000, which is printed last, and the second receives the R: figure 51200. The heading also
// begins with a dash, so it must not be mistaken for one of the number lines, and the file sizes
// must be passed over.
TEST_F(VexzGenerator, ReportsRemainingMemoryFromTheListingNumbers) {
    connection.answer(kListing);
    unsigned first = 0, second = 0;
    EXPECT_EQ(gen.getRemainingMemory(&first, &second), COMMAND_SUCCESS);
    EXPECT_EQ(connection.written(), "^XA^HW*:A.FNT^XZ\r\n");
    EXPECT_EQ(first, 1024000u);
    EXPECT_EQ(second, 51200u);
}

// A printer that does not answer a listing is a failure, not an empty list.
TEST_F(VexzGenerator, ASilentListingIsCode3) {
    std::vector<tagFileNameANSII> names(kFilesDataMaxNames);
    // Non-zero starting values make it possible to see that a failed call leaves its outputs
    // alone. An implementation that zeroed them before reading would look like an empty printer to
    // a caller that ignores the error.
    unsigned count = 5, total = 5, first = 5, second = 5;
    EXPECT_EQ(codeOf([&] { gen.getImageFileName(names.data(), &count, &total); }), 3);
    EXPECT_EQ(codeOf([&] { gen.getRemainingMemory(&first, &second); }), 3);
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(first, 5u);
}

TEST_F(VexzGenerator, CollectsFormatContentUpToItsEnd) {
    const std::string content = "^XA^DFE:SHIP.VXZ^FO10,10^FN1^FS^XZ";
    connection.answer(content);
    // The method takes no capacity argument, so the caller's buffer has to be as large as a full
    // reply may be.
    std::vector<char> buffer(CommandMethord::kReplyBufferSize, 0);
    unsigned length = 0, total = 0;
    EXPECT_EQ(gen.getFormatFileContent(chars("E:SHIP.VXZ"), buffer.data(), &length, &total),
              COMMAND_SUCCESS);
    EXPECT_EQ(connection.written(), "^XA^HFE:SHIP.VXZ^XZ\r\n");
    // The text is rebuilt from the returned length, not from a terminator. Length and total are
    // both the 34 characters of the content, with nothing added for a terminator.
    EXPECT_EQ(std::string(buffer.data(), length), content);
    EXPECT_EQ(total, content.size());

    // Size mode reports only the total.
    connection.answer(content);
    total = 0;
    // Null buffer and length are allowed as long as the total is wanted. The printer is asked
    // again, so the content is scripted a second time, and the total is reset first so that the
    // earlier result cannot satisfy the check.
    EXPECT_EQ(gen.getFormatFileContent(chars("E:SHIP.VXZ"), nullptr, nullptr, &total),
              COMMAND_SUCCESS);
    EXPECT_EQ(total, content.size());
}

}  // namespace
