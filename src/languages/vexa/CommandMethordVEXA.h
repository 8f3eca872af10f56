// Command generator of the VEXA line language. Every command ends with CR LF;
// system commands start with SOH or STX. A label is opened by the label-size
// group, holds one field record per element (rotation digit, field type,
// fixed-width parameters, row, column, data, CR LF) and is closed and printed
// by print. Settings are written as system commands and cannot be read back.
#pragma once

#include <cstdint>

#include "printer/CommandMethord.h"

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
    // getImageFileName: the name arrays hold kFilesDataMaxNames (100) records: a listing never
    //   yields more.
    // getRemainingMemory: first: free bytes of FLASH; second: free bytes of RAM.
    LPSDK_STORAGE_OPERATIONS(, override)
    // getPrinterName: buffer holds kPrinterNameSize bytes.
    // getFirmwareVersion: buffer holds kVersionTextSize bytes.
    LPSDK_IDENTITY_OPERATIONS(, override)
    LPSDK_SETTING_QUERIES(, override)

    // ---- Control ----
    LPSDK_CONTROL_OPERATIONS(, override)

    // ---- Settings and storage ----
    LPSDK_SETTING_OPERATIONS(, override)
    CommandErrorCode setSensorMode(SensorMode mode) override;
    CommandErrorCode setReference(unsigned x, unsigned y) override;

    // ---- Downloads and stored formats ----
    // name: "A:" or "B:", 1 to 8 characters, ".BMP" (code 2 otherwise).
    CommandErrorCode downloadBMP(unsigned char* data, unsigned length, char* name) override;
    // name: drive R or E, a separator, a stored name of 1 to 8 characters;
    // the data a 1-bit single-plane PCX file (3 otherwise).
    CommandErrorCode downloadPCX(unsigned char* data, unsigned length, char* name) override;

    // ---- Label composition ----
    // printText: font: one digit, or a three-character name (code 2 otherwise).
    // printBarcode1D: type 1..9 (code 11 otherwise).
    // PrintImage: x and y below 10000, the dot width and the row count within 16 bits (code 2
    //   otherwise).
    LPSDK_ELEMENT_OPERATIONS(, override)
    // The rows are collected behind room for the header, so that the command
    // is written from where they lie (the same one write as PrintImage).
    std::unique_ptr<ImageFieldEncoder> imageFieldEncoder() override;
    CommandErrorCode printBarcodeMAXICODE(unsigned x, unsigned y, unsigned char* content,
                                          unsigned length, unsigned mode) override;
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
