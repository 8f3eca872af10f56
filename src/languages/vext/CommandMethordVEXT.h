// Command generator of the VEXT line language: a label is "SIZE", one keyword
// line per element and "PRINT". Every line is formatted into a 300-byte buffer;
// texts, barcode contents, image bits and file bytes follow as writes of their
// own length, so they may hold any byte the field allows (NUL included). The
// writes of one command are kept together under the printer's command lock
// (writeCommandPieces).
// Settings are read back from the printer registers (CommandMethordRegisters);
// the slots the language lacks keep the base's defaults.
#pragma once

#include <cstddef>

#include "languages/CommandMethordRegisters.h"

namespace ORLN {

class CommandMethordVEXT : public CommandMethordRegisters {
  public:
    explicit CommandMethordVEXT(Printer* printer) : CommandMethordRegisters(printer) {}

    // Size of the buffer every command line is formatted into; a line that
    // would not fit is refused with code 2.
    static constexpr size_t kCommandSize = 300;
    // Size of the buffer of a download header.
    static constexpr size_t kHeaderSize = 100;

    // ---- Status ----
    // A reply that is not STX, four status bytes, ETX leaves the record as it
    // was and throws code 17; an accepted one zeroes the whole record (size
    // included) before the flags are set.
    void getPrinterStatus(PrinterStatus* status) override;
    PrinterLanguage getPrinterLanguage() override { return LANGUAGE_VEXT; }

    // ---- Stored files and printer information ----
    // getImageFileName: the name arrays must hold kFilesDataMaxNames (100) records: a list never
    //   yields more.
    // getRemainingMemory: first: free flash bytes; second: free DRAM bytes.
    // deleteFile: a name holding "F," is written bare (the caller supplies its quotes), any other
    //   in quotes.
    LPSDK_STORAGE_OPERATIONS(, override)
    // getPrinterName: the reply copied unchanged, cut to kPrinterNameSize - 1 characters.
    // getFirmwareVersion: the reply copied unchanged, cut to kVersionTextSize - 1 characters.
    LPSDK_IDENTITY_OPERATIONS(, override)
    // Writes the generator's own version text.
    CommandErrorCode getSDKVersion(char* buffer) override;

    // ---- Control ----
    // print: a label count of 0 (or one above the signed range) writes nothing and returns
    //   COMMAND_INVALID_VALUE; copies 0 leaves the copies out.
    LPSDK_CONTROL_OPERATIONS(, override)

    // ---- Settings and storage ----
    // Every setting: a value that has no command in the language is refused with code 2 and an
    //   error line before anything is written.
    // setPrintPara: the mode line, then the method line; a 0 half is left unchanged (the settings
    //   record uses 0 for "not given"). Both halves are checked before either is written.
    LPSDK_SETTING_OPERATIONS(, override)
    CommandErrorCode setClock(CLOCK clock) override;
    CommandErrorCode setSensorMode(SensorMode mode) override;
    CommandErrorCode setTearOffset(int offset) override;
    CommandErrorCode setLabelOffset(int horizontal, int vertical) override;
    CommandErrorCode setReference(unsigned x, unsigned y) override;

    // ---- Downloads and stored formats ----
    // path "R:/NAME" or "E:/NAME" (1..8 characters, no byte that ends the
    // header field); the file bytes follow the header as one write. Refusals
    // return COMMAND_INVALID_VALUE (or SplitPath's result) with nothing written.
    CommandErrorCode downloadTTF(unsigned char* data, unsigned length, char* path) override;
    // As downloadTTF, for a 1-bit, one-plane PCX file.
    CommandErrorCode downloadPCX(unsigned char* data, unsigned length, char* path) override;

    // ---- Label composition ----
    // printBarcode1D: a type outside 1..9 leaves the symbology name empty.
    // printStoredImage: ".PCX" or ".BMP" in the name picks the command; neither: code 2.
    // printBarcodeDMATRIX: module size outside 1..40 or an unlisted rows x columns pair: code 2.
    LPSDK_ELEMENT_OPERATIONS(, override)
    CommandErrorCode PrintEllipse(unsigned x, unsigned y, unsigned width, unsigned height,
                                  unsigned thickness) override;
    CommandErrorCode PrintTriangle(unsigned x1, unsigned y1, unsigned x2, unsigned y2, unsigned x3,
                                   unsigned y3, unsigned thickness) override;
    CommandErrorCode clearPrintBuffer() override;
    // Code 11: the language has no MaxiCode, and a label must not lose an
    // element silently.
    CommandErrorCode printBarcodeMAXICODE(unsigned x, unsigned y, unsigned char* content,
                                          unsigned length, unsigned mode) override;
    CommandErrorCode selectPrinterCodepage(int codepage) override;

  private:
    // A formatted line followed by the quoted content: the quote byte, the
    // content, the quote byte, CR LF; all five writes under one hold of the
    // command lock (writeCommandPieces), so no other exchange comes between.
    void sendQuoted(const char* operation, const char* line, size_t lineLength,
                    const unsigned char* content, unsigned length, bool mayBeEmpty);
    CommandErrorCode storeFile(const char* operation, const char* headerTemplate,
                               unsigned char* data, unsigned length, char* path);
    // The file list, keeping the names `keep` accepts.
    CommandErrorCode listFiles(bool (*keep)(const char*), tagFileNameANSII* names, unsigned* count,
                               unsigned* bytes);
    char* readText(const char* request, char* buffer, unsigned size);
};

}  // namespace ORLN
