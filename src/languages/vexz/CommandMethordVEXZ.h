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
    // The name arrays of the lists must hold kFilesDataMaxNames (100) records: a listing
    //   never yields more.
    LPSDK_FORMAT_OPERATIONS(, override)
    // getRemainingMemory: first: the listing's second number; second: its first number.
    LPSDK_STORAGE_OPERATIONS(, override)
    // getPrinterName: buffer holds kPrinterNameSize bytes.
    // getFirmwareVersion: buffer holds kVersionTextSize bytes.
    LPSDK_IDENTITY_OPERATIONS(, override)
    // With noRequest true only a reply already on its way is read.
    int getPrintPcsNum(bool noRequest) override;

    // ---- Control ----
    LPSDK_CONTROL_OPERATIONS(, override)
    CommandErrorCode ContinuePrint() override;
    CommandErrorCode StopPrint() override;
    CommandErrorCode CancelAll() override;

    // ---- Settings and storage ----
    LPSDK_SETTING_OPERATIONS(, override)
    CommandErrorCode setClock(CLOCK clock) override;
    CommandErrorCode setTearOffset(int offset) override;
    CommandErrorCode setLabelOffset(int horizontal, int vertical) override;
    CommandErrorCode setReference(unsigned x, unsigned y) override;
    CommandErrorCode StartingCounter(bool start) override;
    CommandErrorCode StopCounting() override;

    // ---- Downloads and stored formats ----
    CommandErrorCode downloadTTF(unsigned char* data, unsigned length, char* name) override;
    CommandErrorCode downloadBMP(unsigned char* data, unsigned length, char* name) override;
    CommandErrorCode downloadGRF(const char* name, unsigned total, unsigned bytesPerRow,
                                 unsigned char* bits) override;

    // ---- Label composition ----
    LPSDK_ELEMENT_OPERATIONS(, override)
    std::unique_ptr<ImageFieldEncoder> imageFieldEncoder() override;
    CommandErrorCode PrintEllipse(unsigned x, unsigned y, unsigned width, unsigned height,
                                  unsigned thickness) override;
    CommandErrorCode endFormat() override;
    CommandErrorCode printBarcodeMAXICODE(unsigned x, unsigned y, unsigned char* content,
                                          unsigned length, unsigned mode) override;
    CommandErrorCode selectPrinterCodepage(int codepage) override;

    // ---- RFID encoding ----
    LPSDK_RFID_OPERATIONS(, override)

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
