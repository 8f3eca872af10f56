// Command generator of the VEXA line language. Every command ends with CR LF;
// system commands start with SOH or STX. A label is opened by the label-size
// group, holds one field record per element (rotation digit, field type,
// fixed-width parameters, row, column, data, CR LF) and is closed and printed
// by print. Settings are written as system commands and cannot be read back.
#pragma once

#include <cstdint>

#include "languages/CommandMethord.h"

namespace ORLN {

class CommandMethordVEXA : public CommandMethord {
  public:
    explicit CommandMethordVEXA(Printer* printer) : CommandMethord(printer) {}

    // Capacities of the buffers the query facade hands to getPrinterName and
    // to getFirmwareVersion / getSerialNumber; the generator stores at most
    // one byte less than these.
    static constexpr unsigned kPrinterNameSize = 260;
    static constexpr unsigned kVersionTextSize = 128;

    // ---- Status ----
    // Code 3 for an empty reply, 17 for a reply of neither status form.
    void getPrinterStatus(PrinterStatus* status) override;
    void getPrinterStatusEX(PrinterStatus* status) override;
    PrinterLanguage getPrinterLanguage() override { return LANGUAGE_VEXA; }

    // ---- Stored files and printer information ----
    CommandErrorCode getFormatFileName(tagFileNameANSII* names, unsigned* count,
                                       unsigned* bytes) override;
    CommandErrorCode getFormatFileContent(char* name, char* buffer, unsigned* length,
                                          unsigned* total) override;
    // The name arrays hold kFilesDataMaxNames (100) records: a listing never
    // yields more.
    CommandErrorCode getImageFileName(tagFileNameANSII* names, unsigned* count,
                                      unsigned* bytes) override;
    CommandErrorCode getFontFileName(tagFileNameANSII* names, unsigned* count,
                                     unsigned* bytes) override;
    // first: free bytes of FLASH; second: free bytes of RAM.
    CommandErrorCode getRemainingMemory(unsigned* first, unsigned* second) override;
    // buffer holds kPrinterNameSize bytes.
    char* getPrinterName(char* buffer) override;
    int getPrintSpeed() override;
    int getPrintDensity() override;
    PaperMode getPaperMode() override;
    int getResolution() override;
    SensorMode getSensorMode() override;
    int getLabellength() override;
    // buffer holds kVersionTextSize bytes.
    char* getFirmwareVersion(char* buffer) override;
    char* getSerialNumber(char* buffer) override;
    CommandErrorCode getSDKVersion(char* buffer) override;
    int getTearOffset() override;
    PrintMode getPrintMode() override;
    PrintMethod getPrintMethod() override;
    int getPrintVerticalOffset() override;
    int getprintHorizontalOffset() override;
    PrintDirection getPrintDirection() override;
    int getPrintPcsNum(bool noRequest) override;
    CommandErrorCode readCount(int* first, int* second, Data_Status* status) override;

    // ---- Control ----
    CommandErrorCode print(unsigned count, unsigned copies) override;
    CommandErrorCode feedLabel() override;
    CommandErrorCode cut() override;
    CommandErrorCode calibrate() override;
    CommandErrorCode reboot() override;
    CommandErrorCode printSelfCheckingPage() override;
    CommandErrorCode printConfiguration() override;
    CommandErrorCode SelfCheck() override;
    CommandErrorCode ContinuePrint() override;
    CommandErrorCode StopPrint() override;
    CommandErrorCode CancelAll() override;

    // ---- Settings and storage ----
    CommandErrorCode restoreDefaults() override;
    CommandErrorCode deleteFile(char* name) override;
    CommandErrorCode formatFlash() override;
    CommandErrorCode setClock(CLOCK clock) override;
    CommandErrorCode setPrintSpeed(unsigned speed) override;
    CommandErrorCode setDensity(unsigned density) override;
    CommandErrorCode setPaperMode(PaperMode mode) override;
    CommandErrorCode setSensorMode(SensorMode mode) override;
    CommandErrorCode setTearOffset(int offset) override;
    CommandErrorCode setPrintPara(PrintMode mode, PrintMethod method) override;
    CommandErrorCode setPrintMode(PrintMode mode) override;
    CommandErrorCode setPrintMethod(PrintMethod method) override;
    CommandErrorCode setLabelOffset(int horizontal, int vertical) override;
    CommandErrorCode setPrintDirection(PrintDirection direction) override;
    CommandErrorCode bindPrinter(char* text) override;
    CommandErrorCode setReference(unsigned x, unsigned y) override;
    CommandErrorCode StartingCounter(bool start) override;
    CommandErrorCode StopCounting() override;

    // ---- Downloads and stored formats ----
    CommandErrorCode downloadFormat(unsigned char* data, unsigned length, char* name) override;
    CommandErrorCode printStoredFormat(char* name, tagFormatKeyValueANSII* fields,
                                       unsigned count) override;
    CommandErrorCode downloadTTF(unsigned char* data, unsigned length, char* name) override;
    // name: "A:" or "B:", 1 to 8 characters, ".BMP" (code 2 otherwise).
    CommandErrorCode downloadBMP(unsigned char* data, unsigned length, char* name) override;
    // name: drive R or E, a separator, a stored name of 1 to 8 characters;
    // the data a 1-bit single-plane PCX file (3 otherwise).
    CommandErrorCode downloadPCX(unsigned char* data, unsigned length, char* name) override;

    // ---- Label composition ----
    CommandErrorCode setLabelSize(unsigned width, unsigned height) override;
    // font: one digit, or a three-character name (code 2 otherwise).
    CommandErrorCode printText(unsigned x, unsigned y, char* font, char* text, unsigned length,
                               ROTATED rotation, unsigned height, unsigned width,
                               unsigned reverse) override;
    CommandErrorCode printTextUseTTF(unsigned x, unsigned y, char* font, float size, char* text,
                                     ROTATED rotation, unsigned a, unsigned b, unsigned c,
                                     unsigned d) override;
    CommandErrorCode printBarcode(unsigned a, unsigned b, unsigned c, unsigned d,
                                  unsigned char* content, unsigned length) override;
    // type 1..9 (code 11 otherwise).
    CommandErrorCode printBarcode1D(unsigned x, unsigned y, unsigned type, unsigned rotation,
                                    unsigned char* content, unsigned length, unsigned height,
                                    unsigned hri, unsigned narrow, unsigned wide) override;
    CommandErrorCode printStoredImage(unsigned x, unsigned y, const char* name) override;
    // x and y below 10000, the dot width and the row count within 16 bits
    // (code 2 otherwise).
    CommandErrorCode PrintImage(unsigned x, unsigned y, unsigned bytesPerRow, unsigned rows,
                                char* bits) override;
    CommandErrorCode PrintImagePure(unsigned x, unsigned y, unsigned bytesPerRow, unsigned rows,
                                    char* bits) override;
    CommandErrorCode PrintRectangle(unsigned x, unsigned y, unsigned width, unsigned height,
                                    unsigned thickness) override;
    CommandErrorCode PrintEllipse(unsigned x, unsigned y, unsigned width, unsigned height,
                                  unsigned thickness) override;
    CommandErrorCode PrintLine(unsigned x1, unsigned y1, unsigned x2, unsigned y2,
                               unsigned thickness) override;
    CommandErrorCode PrintTriangle(unsigned x1, unsigned y1, unsigned x2, unsigned y2, unsigned x3,
                                   unsigned y3, unsigned thickness) override;
    CommandErrorCode endFormat() override;
    CommandErrorCode setColumn(unsigned columns) override;
    CommandErrorCode setMeasuringUnit(MeasuringUnit unit) override;
    CommandErrorCode clearPrintBuffer() override;
    CommandErrorCode vexclabelstart(unsigned a, unsigned b, unsigned c, unsigned d,
                                    unsigned e) override;
    CommandErrorCode printBarcodePDF417(unsigned x, unsigned y, unsigned rotation,
                                        unsigned char* content, unsigned length, unsigned security,
                                        unsigned moduleHeight, unsigned moduleWidth, unsigned rows,
                                        unsigned columns) override;
    CommandErrorCode printBarcodeQRCODE(unsigned x, unsigned y, unsigned rotation,
                                        unsigned char* content, unsigned length, unsigned char ecc,
                                        unsigned moduleSize, unsigned model) override;
    CommandErrorCode printBarcodeMAXICODE(unsigned x, unsigned y, unsigned char* content,
                                          unsigned length, unsigned mode) override;
    CommandErrorCode printBarcodeDMATRIX(unsigned x, unsigned y, unsigned rotation,
                                         unsigned char* content, unsigned length, unsigned rows,
                                         unsigned columns, unsigned moduleSize) override;
    CommandErrorCode selectPrinterCodepage(int codepage) override;
    // 0..999 (code 2 otherwise).
    CommandErrorCode TearModePostionSet(int position) override;
    // font: one digit or three characters; offset -999..999 (3 otherwise).
    CommandErrorCode SetEnglishFont(char* font, int offset) override;

    // ---- RFID encoding: not in this language ----
    CommandErrorCode rfidLogData() override;
    CommandErrorCode rfidCalibrateTransponderPosition(unsigned char* a, unsigned char* b,
                                                      unsigned char* c, unsigned char* d,
                                                      unsigned char e) override;
    CommandErrorCode rfidWriteFormat(unsigned char format, unsigned start, unsigned count,
                                     unsigned char bank, char* data, unsigned length) override;
    CommandErrorCode rfidReadFormat(unsigned char format, unsigned start, unsigned count,
                                    unsigned char bank) override;
    CommandErrorCode rfidRetriesNum(unsigned retries) override;
    CommandErrorCode rfidReadAndWritePowerLevel(unsigned read, unsigned write) override;
    CommandErrorCode rfidVerifyEncoding(unsigned char verify) override;
    CommandErrorCode rfidLockOrUnlockTagMemory(unsigned char a, unsigned char b, unsigned char c,
                                               unsigned char d) override;
    CommandErrorCode rfidLockMemorySectionPermanently(unsigned a, unsigned b) override;
    CommandErrorCode rfidSetUpParameters(unsigned a, unsigned char* b, unsigned c, unsigned d,
                                         unsigned char e, unsigned char f, unsigned g) override;

    // Sends `command` and parses the directory listing it answers into
    // `result` (zeroed first). Code 3 when nothing arrives.
    virtual CommandErrorCode FileCmdExplain(const char* command, FILES_DATA* result);

    // The print mode and tear position that print and TearModePostionSet use.
    int32_t printModeState() const { return printMode_; }
    int32_t tearPositionState() const { return tearPosition_; }

  private:
    CommandErrorCode listNames(const char* command, tagFileNameANSII* names, unsigned* count,
                               unsigned* bytes);
    bool onNetworkPort();

    int32_t printMode_ = PRINT_MODE_TEAR_OFF;
    int32_t tearPosition_ = 0;
};

}  // namespace ORLN
