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
    // The least time between the last command sent on a line and the group
    // that opens a new label.
    static constexpr unsigned kNewLabelGapMs = 50;
    explicit CommandMethordVEXA(Printer* printer) : CommandMethord(printer) {}

    // Capacities of the buffers the query facade hands to getPrinterName and
    // to getFirmwareVersion / getSerialNumber; the generator stores at most
    // one byte less than these.
    static constexpr unsigned kPrinterNameSize = 260;
    static constexpr unsigned kVersionTextSize = 128;

    // ---- Status ----
    // Code 3 for an empty reply, 17 for a reply of neither status form.
    void getPrinterStatus(PrinterStatus* status) override;
    // The same exchange with its reply awaited at most `readTimeoutMs` (the
    // status retries' shortened wait): an option of this exchange alone, the
    // connection's read time-out stays as it is for every other caller.
    void getPrinterStatus(PrinterStatus* status, unsigned readTimeoutMs);
    PrinterLanguage getPrinterLanguage() override { return LANGUAGE_VEXA; }

    // ---- Stored files and printer information ----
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
    int getTearOffset() override;
    PrintMode getPrintMode() override;
    PrintMethod getPrintMethod() override;
    int getPrintVerticalOffset() override;
    int getprintHorizontalOffset() override;
    PrintDirection getPrintDirection() override;

    // ---- Control ----
    CommandErrorCode print(unsigned count, unsigned copies) override;
    CommandErrorCode feedLabel() override;
    CommandErrorCode cut() override;
    CommandErrorCode calibrate() override;
    CommandErrorCode reboot() override;
    CommandErrorCode printSelfCheckingPage() override;
    CommandErrorCode printConfiguration() override;

    // ---- Settings and storage ----
    CommandErrorCode restoreDefaults() override;
    CommandErrorCode deleteFile(char* name) override;
    CommandErrorCode formatFlash() override;
    CommandErrorCode setPrintSpeed(unsigned speed) override;
    CommandErrorCode setDensity(unsigned density) override;
    CommandErrorCode setPaperMode(PaperMode mode) override;
    CommandErrorCode setSensorMode(SensorMode mode) override;
    CommandErrorCode setPrintPara(PrintMode mode, PrintMethod method) override;
    CommandErrorCode setPrintMode(PrintMode mode) override;
    CommandErrorCode setPrintMethod(PrintMethod method) override;
    CommandErrorCode setPrintDirection(PrintDirection direction) override;
    CommandErrorCode setReference(unsigned x, unsigned y) override;

    // ---- Downloads and stored formats ----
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
    // type 1..9 (code 11 otherwise).
    CommandErrorCode printBarcode1D(unsigned x, unsigned y, unsigned type, unsigned rotation,
                                    unsigned char* content, unsigned length, unsigned height,
                                    unsigned hri, unsigned narrow, unsigned wide) override;
    CommandErrorCode printStoredImage(unsigned x, unsigned y, const char* name) override;
    // x and y below 10000, the dot width and the row count within 16 bits
    // (code 2 otherwise).
    CommandErrorCode PrintImage(unsigned x, unsigned y, unsigned bytesPerRow, unsigned rows,
                                char* bits) override;
    // The rows are collected behind room for the header, so that the command
    // is written from where they lie (the same one write as PrintImage).
    std::unique_ptr<ImageFieldEncoder> imageFieldEncoder() override;
    CommandErrorCode PrintRectangle(unsigned x, unsigned y, unsigned width, unsigned height,
                                    unsigned thickness) override;
    CommandErrorCode PrintLine(unsigned x1, unsigned y1, unsigned x2, unsigned y2,
                               unsigned thickness) override;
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
    // 0..999 (code 2 otherwise).
    CommandErrorCode TearModePostionSet(int position) override;
    // font: one digit or three characters; offset -999..999 (3 otherwise).
    CommandErrorCode SetEnglishFont(char* font, int offset) override;

    // Sends `command` and parses the directory listing it answers into
    // `result` (zeroed first). Code 3 when nothing arrives.
    virtual CommandErrorCode FileCmdExplain(const char* command, FILES_DATA* result);

    // The print mode and tear position that print and TearModePostionSet use.
    int32_t printModeState() const { return printMode_; }
    int32_t tearPositionState() const { return tearPosition_; }

  private:
    // The 20-byte header of an image command (code 2 when a value does not
    // fit its field).
    static std::string imageHeader(unsigned x, unsigned y, uint64_t bytesPerRow, uint64_t rows);
    class ImageCommandEncoder;
    CommandErrorCode listNames(const char* command, tagFileNameANSII* names, unsigned* count,
                               unsigned* bytes);
    bool onNetworkPort();

    int32_t printMode_ = PRINT_MODE_TEAR_OFF;
    int32_t tearPosition_ = 0;
};

}  // namespace ORLN
