// A command generator that writes nothing and records every virtual call as
// "name(arg,arg,...)" (numbers in decimal, texts as they are, other pointers as
// "ptr" or "null"). Tests subclass it to script results or capture data.
// It overrides every command slot of CommandMethord, also those with a default, so
// that a test sees each call; a slot added to the base is added here by hand.
#pragma once

#include <string>
#include <vector>

#include "printer/CommandMethord.h"

namespace lpsdk_test {

// Turns calls of generator slots into lines of text and gives back fixed answers, so a test can
// compare what was called with plain strings. An override hands its name and arguments to
// record(), which has an arg() overload turn each argument into text and appends the finished line
// to calls. Slots that return a command code answer with the shared result, number queries with 0,
// enum queries with the value 1, and text queries that return a pointer with the caller's own
// buffer. Output parameters are left as they came, so a test that needs data in them overrides the
// slot in a subclass.
class StubCommandMethord : public ORLN::CommandMethord {
  public:
    using CommandErrorCode = ORLN::CommandErrorCode;
    // The printer goes straight to the base class; the overrides here do not use it. The language
    // decides only what getPrinterLanguage() answers.
    explicit StubCommandMethord(ORLN::Printer* printer, PrinterLanguage language = LANGUAGE_VEXZ)
        : ORLN::CommandMethord(printer), language_(language) {}

    // Lines stand in the order of the calls and pile up until the test clears them. Nothing here
    // empties the vector, so a test that checks one step should clear it first or compare only the
    // tail.
    std::vector<std::string> calls;
    // Result of every operation that returns a CommandErrorCode.
    CommandErrorCode result = ORLN::COMMAND_SUCCESS;

    // Copies up to the terminator, whatever length was passed as a separate argument, so the text
    // must be terminated. A null pointer and the text "null" give the same output, and commas
    // inside a text are not escaped.
    static std::string arg(const char* s) { return s ? std::string(s) : "null"; }
    // Forwards to the overload above, so writable and constant texts are recorded alike.
    static std::string arg(char* s) { return arg(static_cast<const char*>(s)); }
    // Byte data may hold zeros or lack a terminator, so its contents are not read; only whether a
    // pointer was given is recorded.
    static std::string arg(const unsigned char* p) { return p ? "ptr" : "null"; }
    static std::string arg(unsigned char* p) { return arg(static_cast<const unsigned char*>(p)); }
    // Takes the remaining pointer types, such as counters, status structures and name arrays.
    // Without it they would convert to bool and be recorded as "1" or "0".
    static std::string arg(const void* p) { return p ? "ptr" : "null"; }
    // Records the character's code, not the letter: 'M' becomes "77" and 'Y' becomes "89".
    // Expected strings in tests must use the number.
    static std::string arg(unsigned char c) { return std::to_string(static_cast<unsigned>(c)); }
    // The words true and false never appear: a flag reads like the number 1 or 0.
    static std::string arg(bool b) { return b ? "1" : "0"; }
    // std::to_string writes six decimals, so 12.0f is recorded as "12.000000".
    static std::string arg(float f) { return std::to_string(f); }
    static std::string arg(int v) { return std::to_string(v); }
    // Kept apart from int so that large values stay positive: 4294967295 is recorded as such and
    // not as -1.
    static std::string arg(unsigned v) { return std::to_string(v); }
    // Numbers are not padded: month 1, day 2, year 2026 at 3:04:05 gives "1/2/2026 3:4:5".
    static std::string arg(const ORLN::CLOCK& c) {
        return std::to_string(c.month) + "/" + std::to_string(c.day) + "/" +
               std::to_string(c.year) + " " + std::to_string(c.hour) + ":" +
               std::to_string(c.minute) + ":" + std::to_string(c.second);
    }
    // Takes part only for enum types, so other types still go to the overloads above. It covers
    // scoped enums too, which do not convert to int by themselves.
    template <typename E, typename = std::enable_if_t<std::is_enum<E>::value>>
    static std::string arg(E e) {
        // The numeric value is recorded, not the enumerator's name, so renumbering an enum changes
        // the expected strings.
        return std::to_string(static_cast<long long>(e));
    }

    // The name is passed by hand in each override and the compiler does not compare it with the
    // method, so a copied override needs its string changed as well. A call without arguments
    // gives "cut()".
    template <typename... A>
    void record(const char* name, const A&... a) {
        std::string s = std::string(name) + "(";
        // Keeps the comma away from the first argument. The fold below runs left to right, and for
        // each argument adds the separator, then the text, then clears this flag. For 400 and 300
        // the line grows from "setLabelSize(" to "setLabelSize(400" and then
        // "setLabelSize(400,300".
        bool first = true;
        ((s += (first ? "" : ","), s += arg(a), first = false), ...);
        // The line owns copies of the texts, so a caller may change or free its buffers afterwards
        // without altering the record.
        calls.push_back(s + ")");
    }

    // Leaves the structure as the caller prepared it; the record shows just "ptr" or "null". To
    // simulate a printer state, override this and fill the structure.
    void getPrinterStatus(ORLN::PrinterStatus* status) override {
        record("getPrinterStatus", status);
    }
    // Recorded under its own name, so a test can tell which of the two status queries was used.
    // The size the caller set in the structure does not show in the record.
    void getPrinterStatusEX(ORLN::PrinterStatus* status) override {
        record("getPrinterStatusEX", status);
    }
    // Answers without recording, so asking for the language adds no line to calls.
    PrinterLanguage getPrinterLanguage() override { return language_; }
    // The record shows that pointers were given, not the values behind them. With result at
    // success the caller finds its count unchanged, as if that many names had been delivered, so
    // tests that use the names should override this.
    CommandErrorCode getFormatFileName(ORLN::tagFileNameANSII* names, unsigned* count,
                                       unsigned* bytes) override {
        record("getFormatFileName", names, count, bytes);
        return result;
    }
    // Both name and buffer are char pointers and are recorded as text, so the buffer must already
    // hold a terminated string when the call arrives, even though it is meant for output.
    CommandErrorCode getFormatFileContent(char* name, char* buffer, unsigned* length,
                                          unsigned* total) override {
        record("getFormatFileContent", name, buffer, length, total);
        return result;
    }
    CommandErrorCode getImageFileName(ORLN::tagFileNameANSII* names, unsigned* count,
                                      unsigned* bytes) override {
        record("getImageFileName", names, count, bytes);
        return result;
    }
    CommandErrorCode getFontFileName(ORLN::tagFileNameANSII* names, unsigned* count,
                                     unsigned* bytes) override {
        record("getFontFileName", names, count, bytes);
        return result;
    }
    // Neither number is set, so the caller sees the values it put there itself.
    CommandErrorCode getRemainingMemory(unsigned* first, unsigned* second) override {
        record("getRemainingMemory", first, second);
        return result;
    }
    // The buffer's contents on entry are recorded as text, so it must be terminated. An empty one
    // gives "getPrinterName()", which looks like a call without arguments. The same pointer is
    // returned, null included.
    char* getPrinterName(char* buffer) override {
        record("getPrinterName", buffer);
        return buffer;
    }
    // Number queries like this one do not look at result; a test that needs another value or a
    // failure overrides the method.
    int getPrintSpeed() override {
        record("getPrintSpeed");
        return 0;
    }
    int getPrintDensity() override {
        record("getPrintDensity");
        return 0;
    }
    // Enum queries answer with the value 1 whatever result says, and whichever enumerator that is.
    ORLN::PaperMode getPaperMode() override {
        record("getPaperMode");
        return static_cast<PaperMode>(1);
    }
    int getResolution() override {
        record("getResolution");
        return 0;
    }
    ORLN::SensorMode getSensorMode() override {
        record("getSensorMode");
        return static_cast<SensorMode>(1);
    }
    int getLabellength() override {
        record("getLabellength");
        return 0;
    }
    // Follows the same rule as getPrinterName: terminated text on entry, the same pointer back,
    // nothing filled in.
    char* getFirmwareVersion(char* buffer) override {
        record("getFirmwareVersion", buffer);
        return buffer;
    }
    char* getSerialNumber(char* buffer) override {
        record("getSerialNumber", buffer);
        return buffer;
    }
    // Unlike the other text queries this one returns result, so a test can make it fail without a
    // subclass. The buffer is still read as text and not filled.
    CommandErrorCode getSDKVersion(char* buffer) override {
        record("getSDKVersion", buffer);
        return result;
    }
    int getTearOffset() override {
        record("getTearOffset");
        return 0;
    }
    ORLN::PrintMode getPrintMode() override {
        record("getPrintMode");
        return static_cast<PrintMode>(1);
    }
    ORLN::PrintMethod getPrintMethod() override {
        record("getPrintMethod");
        return static_cast<PrintMethod>(1);
    }
    int getPrintVerticalOffset() override {
        record("getPrintVerticalOffset");
        return 0;
    }
    int getprintHorizontalOffset() override {
        record("getprintHorizontalOffset");
        return 0;
    }
    ORLN::PrintDirection getPrintDirection() override {
        record("getPrintDirection");
        return static_cast<PrintDirection>(1);
    }
    // The flag is visible as a digit: a call that does not reset gives "getPrintPcsNum(0)".
    int getPrintPcsNum(bool reset) override {
        record("getPrintPcsNum", reset);
        return 0;
    }
    // The status pointer may be null; such a call is recorded as "readCount(ptr,ptr,null)". The
    // two counters are not touched.
    CommandErrorCode readCount(int* first, int* second, ORLN::Data_Status* status) override {
        record("readCount", first, second, status);
        return result;
    }
    // The count comes before the copies, so two labels in three copies read "print(2,3)".
    CommandErrorCode print(unsigned count, unsigned copies) override {
        record("print", count, copies);
        return result;
    }
    CommandErrorCode feedLabel() override {
        record("feedLabel");
        return result;
    }
    CommandErrorCode cut() override {
        record("cut");
        return result;
    }
    CommandErrorCode calibrate() override {
        record("calibrate");
        return result;
    }
    CommandErrorCode reboot() override {
        record("reboot");
        return result;
    }
    CommandErrorCode printSelfCheckingPage() override {
        record("printSelfCheckingPage");
        return result;
    }
    CommandErrorCode printConfiguration() override {
        record("printConfiguration");
        return result;
    }
    CommandErrorCode SelfCheck() override {
        record("SelfCheck");
        return result;
    }
    CommandErrorCode ContinuePrint() override {
        record("ContinuePrint");
        return result;
    }
    CommandErrorCode StopPrint() override {
        record("StopPrint");
        return result;
    }
    CommandErrorCode CancelAll() override {
        record("CancelAll");
        return result;
    }
    CommandErrorCode restoreDefaults() override {
        record("restoreDefaults");
        return result;
    }
    CommandErrorCode deleteFile(char* name) override {
        record("deleteFile", name);
        return result;
    }
    CommandErrorCode formatFlash() override {
        record("formatFlash");
        return result;
    }
    // The clock arrives by value and is recorded as one piece of text with slashes, a space and
    // colons, not as six arguments separated by commas.
    CommandErrorCode setClock(ORLN::CLOCK clock) override {
        record("setClock", clock);
        return result;
    }
    CommandErrorCode setPrintSpeed(unsigned speed) override {
        record("setPrintSpeed", speed);
        return result;
    }
    CommandErrorCode setDensity(unsigned density) override {
        record("setDensity", density);
        return result;
    }
    CommandErrorCode setPaperMode(ORLN::PaperMode mode) override {
        record("setPaperMode", mode);
        return result;
    }
    CommandErrorCode setSensorMode(ORLN::SensorMode mode) override {
        record("setSensorMode", mode);
        return result;
    }
    // The offset is signed, so moving the other way shows as "setTearOffset(-5)".
    CommandErrorCode setTearOffset(int offset) override {
        record("setTearOffset", offset);
        return result;
    }
    // Recorded as a single call. It does not go on to setPrintMode or setPrintMethod, so those
    // lines appear only when they are called themselves.
    CommandErrorCode setPrintPara(ORLN::PrintMode mode, ORLN::PrintMethod method) override {
        record("setPrintPara", mode, method);
        return result;
    }
    CommandErrorCode setPrintMode(ORLN::PrintMode mode) override {
        record("setPrintMode", mode);
        return result;
    }
    CommandErrorCode setPrintMethod(ORLN::PrintMethod method) override {
        record("setPrintMethod", method);
        return result;
    }
    CommandErrorCode setLabelOffset(int horizontal, int vertical) override {
        record("setLabelOffset", horizontal, vertical);
        return result;
    }
    CommandErrorCode setPrintDirection(ORLN::PrintDirection direction) override {
        record("setPrintDirection", direction);
        return result;
    }
    CommandErrorCode bindPrinter(char* text) override {
        record("bindPrinter", text);
        return result;
    }
    CommandErrorCode setReference(unsigned x, unsigned y) override {
        record("setReference", x, y);
        return result;
    }
    CommandErrorCode StartingCounter(bool start) override {
        record("StartingCounter", start);
        return result;
    }
    CommandErrorCode StopCounting() override {
        record("StopCounting");
        return result;
    }
    // The data shows only as "ptr": four bytes stored as E:NAME.VXZ give
    // "downloadFormat(ptr,4,E:NAME.VXZ)". A test that checks the bytes must copy them in an
    // override while the call runs.
    CommandErrorCode downloadFormat(unsigned char* data, unsigned length, char* name) override {
        record("downloadFormat", data, length, name);
        return result;
    }
    // The keys and values of the fields are not recorded, only how many there are. A count of 0
    // with a valid pointer ends in "ptr,0)".
    CommandErrorCode printStoredFormat(char* name, ORLN::tagFormatKeyValueANSII* fields,
                                       unsigned count) override {
        record("printStoredFormat", name, fields, count);
        return result;
    }
    CommandErrorCode downloadTTF(unsigned char* data, unsigned length, char* name) override {
        record("downloadTTF", data, length, name);
        return result;
    }
    CommandErrorCode downloadPCX(unsigned char* data, unsigned length, char* name) override {
        record("downloadPCX", data, length, name);
        return result;
    }
    CommandErrorCode setLabelSize(unsigned width, unsigned height) override {
        record("setLabelSize", width, height);
        return result;
    }
    // The length is recorded but does not cut the text: "ABC" with length 2 still reads "ABC,2".
    // Font and text must both be terminated.
    CommandErrorCode printText(unsigned x, unsigned y, char* font, char* text, unsigned length,
                               ORLN::ROTATED rotation, unsigned height, unsigned width,
                               unsigned reverse) override {
        record("printText", x, y, font, text, length, rotation, height, width, reverse);
        return result;
    }
    // The size stands between font and text and carries six decimals, so a size of 12 appears as
    // "12.000000".
    CommandErrorCode printTextUseTTF(unsigned x, unsigned y, char* font, float size, char* text,
                                     ORLN::ROTATED rotation, unsigned a, unsigned b, unsigned c,
                                     unsigned d) override {
        record("printTextUseTTF", x, y, font, size, text, rotation, a, b, c, d);
        return result;
    }
    CommandErrorCode printBarcode(unsigned a, unsigned b, unsigned c, unsigned d,
                                  unsigned char* content, unsigned length) override {
        record("printBarcode", a, b, c, d, content, length);
        return result;
    }
    // The content is a byte pointer and is not shown, unlike the text of printText. Arguments 10,
    // 10, 1, 0, data, 4, 50, 0, 2, 4 give "printBarcode1D(10,10,1,0,ptr,4,50,0,2,4)".
    CommandErrorCode printBarcode1D(unsigned x, unsigned y, unsigned type, unsigned rotation,
                                    unsigned char* content, unsigned length, unsigned height,
                                    unsigned hri, unsigned narrow, unsigned wide) override {
        record("printBarcode1D", x, y, type, rotation, content, length, height, hri, narrow, wide);
        return result;
    }
    CommandErrorCode printStoredImage(unsigned x, unsigned y, const char* name) override {
        record("printStoredImage", x, y, name);
        return result;
    }
    // The pixels come as a char pointer and are therefore recorded as text up to the first zero
    // byte, not as "ptr". The data needs a zero byte at its end, and rows times bytesPerRow does
    // not limit what is read.
    CommandErrorCode PrintImage(unsigned x, unsigned y, unsigned bytesPerRow, unsigned rows,
                                char* bits) override {
        record("PrintImage", x, y, bytesPerRow, rows, bits);
        return result;
    }
    // The pixels are recorded in the same way as in PrintImage; only the name tells the two apart.
    CommandErrorCode PrintImagePure(unsigned x, unsigned y, unsigned bytesPerRow, unsigned rows,
                                    char* bits) override {
        record("PrintImagePure", x, y, bytesPerRow, rows, bits);
        return result;
    }
    CommandErrorCode PrintRectangle(unsigned x, unsigned y, unsigned width, unsigned height,
                                    unsigned thickness) override {
        record("PrintRectangle", x, y, width, height, thickness);
        return result;
    }
    CommandErrorCode PrintEllipse(unsigned x, unsigned y, unsigned width, unsigned height,
                                  unsigned thickness) override {
        record("PrintEllipse", x, y, width, height, thickness);
        return result;
    }
    // The second pair is the end point, while PrintRectangle takes a width and a height there. The
    // same five numbers therefore mean different shapes, and the recorded name is what
    // distinguishes them.
    CommandErrorCode PrintLine(unsigned x1, unsigned y1, unsigned x2, unsigned y2,
                               unsigned thickness) override {
        record("PrintLine", x1, y1, x2, y2, thickness);
        return result;
    }
    CommandErrorCode PrintTriangle(unsigned x1, unsigned y1, unsigned x2, unsigned y2, unsigned x3,
                                   unsigned y3, unsigned thickness) override {
        record("PrintTriangle", x1, y1, x2, y2, x3, y3, thickness);
        return result;
    }
    CommandErrorCode endFormat() override {
        record("endFormat");
        return result;
    }
    CommandErrorCode setColumn(unsigned columns) override {
        record("setColumn", columns);
        return result;
    }
    CommandErrorCode setMeasuringUnit(ORLN::MeasuringUnit unit) override {
        record("setMeasuringUnit", unit);
        return result;
    }
    CommandErrorCode clearPrintBuffer() override {
        record("clearPrintBuffer");
        return result;
    }
    CommandErrorCode vexclabelstart(unsigned a, unsigned b, unsigned c, unsigned d,
                                    unsigned e) override {
        record("vexclabelstart", a, b, c, d, e);
        return result;
    }
    CommandErrorCode printBarcodePDF417(unsigned x, unsigned y, unsigned rotation,
                                        unsigned char* content, unsigned length, unsigned security,
                                        unsigned moduleHeight, unsigned moduleWidth, unsigned rows,
                                        unsigned columns) override {
        record("printBarcodePDF417", x, y, rotation, content, length, security, moduleHeight,
               moduleWidth, rows, columns);
        return result;
    }
    // The error correction level is recorded as a code, so 'M' gives
    // "printBarcodeQRCODE(1,1,0,ptr,4,77,4,2)".
    CommandErrorCode printBarcodeQRCODE(unsigned x, unsigned y, unsigned rotation,
                                        unsigned char* content, unsigned length, unsigned char ecc,
                                        unsigned moduleSize, unsigned model) override {
        record("printBarcodeQRCODE", x, y, rotation, content, length, ecc, moduleSize, model);
        return result;
    }
    CommandErrorCode printBarcodeMAXICODE(unsigned x, unsigned y, unsigned char* content,
                                          unsigned length, unsigned mode) override {
        record("printBarcodeMAXICODE", x, y, content, length, mode);
        return result;
    }
    CommandErrorCode printBarcodeDMATRIX(unsigned x, unsigned y, unsigned rotation,
                                         unsigned char* content, unsigned length, unsigned rows,
                                         unsigned columns, unsigned moduleSize) override {
        record("printBarcodeDMATRIX", x, y, rotation, content, length, rows, columns, moduleSize);
        return result;
    }
    // The codepage is signed, and negative values such as -65282 are recorded with their sign.
    CommandErrorCode selectPrinterCodepage(int codepage) override {
        record("selectPrinterCodepage", codepage);
        return result;
    }
    CommandErrorCode TearModePostionSet(int position) override {
        record("TearModePostionSet", position);
        return result;
    }
    CommandErrorCode SetEnglishFont(char* font, int size) override {
        record("SetEnglishFont", font, size);
        return result;
    }
    CommandErrorCode rfidLogData() override {
        record("rfidLogData");
        return result;
    }
    // The four pointers show as "ptr" and the last argument as its code: with 'Y' the line ends in
    // "ptr,89)".
    CommandErrorCode rfidCalibrateTransponderPosition(unsigned char* a, unsigned char* b,
                                                      unsigned char* c, unsigned char* d,
                                                      unsigned char e) override {
        record("rfidCalibrateTransponderPosition", a, b, c, d, e);
        return result;
    }
    // The data is a char pointer here, so it is recorded as text and must be terminated. 'H', 0,
    // 1, '1', "ABC", 3 gives "rfidWriteFormat(72,0,1,49,ABC,3)".
    CommandErrorCode rfidWriteFormat(unsigned char format, unsigned start, unsigned count,
                                     unsigned char bank, char* data, unsigned length) override {
        record("rfidWriteFormat", format, start, count, bank, data, length);
        return result;
    }
    CommandErrorCode rfidReadFormat(unsigned char format, unsigned start, unsigned count,
                                    unsigned char bank) override {
        record("rfidReadFormat", format, start, count, bank);
        return result;
    }
    CommandErrorCode rfidRetriesNum(unsigned retries) override {
        record("rfidRetriesNum", retries);
        return result;
    }
    CommandErrorCode rfidReadAndWritePowerLevel(unsigned read, unsigned write) override {
        record("rfidReadAndWritePowerLevel", read, write);
        return result;
    }
    CommandErrorCode rfidVerifyEncoding(unsigned char verify) override {
        record("rfidVerifyEncoding", verify);
        return result;
    }
    // Four letters become four codes: 'U' in each place gives
    // "rfidLockOrUnlockTagMemory(85,85,85,85)".
    CommandErrorCode rfidLockOrUnlockTagMemory(unsigned char a, unsigned char b, unsigned char c,
                                               unsigned char d) override {
        record("rfidLockOrUnlockTagMemory", a, b, c, d);
        return result;
    }
    CommandErrorCode rfidLockMemorySectionPermanently(unsigned a, unsigned b) override {
        record("rfidLockMemorySectionPermanently", a, b);
        return result;
    }
    // Mixes three forms in one line: 1, data, 1, 1, 'Y', 'Y', 1 gives
    // "rfidSetUpParameters(1,ptr,1,1,89,89,1)".
    CommandErrorCode rfidSetUpParameters(unsigned a, unsigned char* b, unsigned c, unsigned d,
                                         unsigned char e, unsigned char f, unsigned g) override {
        record("rfidSetUpParameters", a, b, c, d, e, f, g);
        return result;
    }

  private:
    // Set once by the constructor and private, so a subclass that wants to change the language
    // later must override getPrinterLanguage().
    PrinterLanguage language_;
};

}  // namespace lpsdk_test
