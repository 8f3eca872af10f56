// Command generator of the VEXZ caret-command language: a label is "^XA", one
// "^FO" field per element and "^XZ" (or a print quantity ending in "^XZ").
// Settings are read back from printer registers, stored files from the
// directory listing.
#pragma once

#include <memory>

#include "languages/CommandMethordRegisters.h"

namespace ORLN {

class CommandMethordVEXZ : public CommandMethordRegisters {
  public:
    explicit CommandMethordVEXZ(Printer* printer) : CommandMethordRegisters(printer) {}

    // setDensity sends a larger density as this one.
    static constexpr unsigned kMaxDensity = 30;

    // ---- Status ----
    void getPrinterStatus(PrinterStatus* status) override;
    void getPrinterStatusEX(PrinterStatus* status) override;
    PrinterLanguage getPrinterLanguage() override { return LANGUAGE_VEXZ; }

    // ---- Stored files and printer information ----
    // The name arrays must hold kFilesDataMaxNames (100) records: a listing
    // never yields more.
    CommandErrorCode getFormatFileName(tagFileNameANSII* names, unsigned* count,
                                       unsigned* bytes) override;
    CommandErrorCode getFormatFileContent(char* name, char* buffer, unsigned* length,
                                          unsigned* total) override;
    CommandErrorCode getImageFileName(tagFileNameANSII* names, unsigned* count,
                                      unsigned* bytes) override;
    CommandErrorCode getFontFileName(tagFileNameANSII* names, unsigned* count,
                                     unsigned* bytes) override;
    // first: the listing's second number; second: its first number.
    CommandErrorCode getRemainingMemory(unsigned* first, unsigned* second) override;
    // buffer holds kPrinterNameSize bytes.
    char* getPrinterName(char* buffer) override;
    // buffer holds kVersionTextSize bytes.
    char* getFirmwareVersion(char* buffer) override;
    char* getSerialNumber(char* buffer) override;
    // With noRequest true only a reply already on its way is read.
    int getPrintPcsNum(bool noRequest) override;

    // ---- Control ----
    CommandErrorCode print(unsigned count, unsigned copies) override;
    CommandErrorCode feedLabel() override;
    CommandErrorCode cut() override;
    CommandErrorCode calibrate() override;
    CommandErrorCode reboot() override;
    CommandErrorCode printSelfCheckingPage() override;
    CommandErrorCode printConfiguration() override;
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
    CommandErrorCode setTearOffset(int offset) override;
    CommandErrorCode setPrintPara(PrintMode mode, PrintMethod method) override;
    CommandErrorCode setPrintMode(PrintMode mode) override;
    CommandErrorCode setPrintMethod(PrintMethod method) override;
    CommandErrorCode setLabelOffset(int horizontal, int vertical) override;
    CommandErrorCode setPrintDirection(PrintDirection direction) override;
    CommandErrorCode setReference(unsigned x, unsigned y) override;
    CommandErrorCode StartingCounter(bool start) override;
    CommandErrorCode StopCounting() override;

    // ---- Downloads and stored formats ----
    CommandErrorCode downloadFormat(unsigned char* data, unsigned length, char* name) override;
    CommandErrorCode printStoredFormat(char* name, tagFormatKeyValueANSII* fields,
                                       unsigned count) override;
    CommandErrorCode downloadTTF(unsigned char* data, unsigned length, char* name) override;
    CommandErrorCode downloadBMP(unsigned char* data, unsigned length, char* name) override;
    CommandErrorCode downloadGRF(const char* name, unsigned total, unsigned bytesPerRow,
                                 unsigned char* bits) override;

    // ---- Label composition ----
    CommandErrorCode setLabelSize(unsigned width, unsigned height) override;
    CommandErrorCode printText(unsigned x, unsigned y, char* font, char* text, unsigned length,
                               ROTATED rotation, unsigned height, unsigned width,
                               unsigned reverse) override;
    CommandErrorCode printBarcode1D(unsigned x, unsigned y, unsigned type, unsigned rotation,
                                    unsigned char* content, unsigned length, unsigned height,
                                    unsigned hri, unsigned narrow, unsigned wide) override;
    CommandErrorCode printStoredImage(unsigned x, unsigned y, const char* name) override;
    CommandErrorCode PrintImage(unsigned x, unsigned y, unsigned bytesPerRow, unsigned rows,
                                char* bits) override;
    std::unique_ptr<ImageFieldEncoder> imageFieldEncoder() override;
    CommandErrorCode PrintRectangle(unsigned x, unsigned y, unsigned width, unsigned height,
                                    unsigned thickness) override;
    CommandErrorCode PrintEllipse(unsigned x, unsigned y, unsigned width, unsigned height,
                                  unsigned thickness) override;
    CommandErrorCode PrintLine(unsigned x1, unsigned y1, unsigned x2, unsigned y2,
                               unsigned thickness) override;
    CommandErrorCode endFormat() override;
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

    // ---- RFID encoding ----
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

    // Sends the listing request for `pattern` (such as "*:*.*") and parses the
    // reply into `files`, which this zeroes first.
    // Returns whether the listing carried both memory figures.
    bool HWCmdExplain(const char* pattern, FILES_DATA* files);

  protected:
    // Time the tag needs between the read command and the log request.
    unsigned rfidReadDelayMs_ = 5000;

  private:
    // Lists with `pattern` and keeps the names whose extension (from the first
    // '.') is one of `extensions` (null-terminated list; null: keep all).
    CommandErrorCode listNames(const char* pattern, const char* const* extensions,
                               tagFileNameANSII* names, unsigned* count, unsigned* bytes);
    // Copies the reply of an information request into `buffer` (capacity `size`).
    char* readInformation(const char* request, const char* failure, char* buffer, unsigned size);
    // Compresses packed rows into the GRF text.
    // The compressed graphic text of packed rows. The buffer is sized for the
    // worst case but left uninitialised, so only the bytes written take memory.
    struct CompressedRows {
        std::unique_ptr<char[]> data;
        size_t length = 0;
    };
    CompressedRows compressRows(const unsigned char* bits, unsigned total, unsigned bytesPerRow);
    // The worst-case buffer of compressRows for `total` bytes in rows of
    // `bytesPerRow` (code 2 when too large, 8 when it cannot be had).
    static std::unique_ptr<char[]> compressionBuffer(uint64_t total, uint64_t bytesPerRow);
    // The image command around compressed rows.
    void sendImage(unsigned x, unsigned y, unsigned total, unsigned bytesPerRow, const char* data,
                   size_t length);
    class CompressingFieldEncoder;
};

}  // namespace ORLN
