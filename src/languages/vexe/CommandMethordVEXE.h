// Command generator of the VEXE line language: short commands of one or two
// letters and comma-separated parameters, each ended by CR LF, with texts and
// barcode data in double quotes. Every element goes to the printer as it is
// placed; the printer builds the label in its image buffer ("N" clears it,
// "P" prints it). Settings are read back from printer registers.
//
// Caller data never ends its field: the language has no escape, so a double
// quote, CR or LF in a quoted text, content or name, and CR or LF in a line of
// its own, are refused with code 2 before anything is written. An element
// made of several writes (header, data, trailer) is written under one hold of
// the command lock, so no other exchange on the printer lands inside it.
// Slots the language lacks are the base's defaults.
#pragma once

#include <cstddef>

#include "languages/CommandMethordRegisters.h"

namespace ORLN {

class CommandMethordVEXE : public CommandMethordRegisters {
  public:
    explicit CommandMethordVEXE(Printer* printer) : CommandMethordRegisters(printer) {}

    // ---- Status ----
    // One request "^ee"; the code sets the fields of its table (see
    // vexeApplyStatusCode); the record is not zeroed. Code 3 for an empty
    // reply, 17 for one that does not begin with a hexadecimal digit.
    void getPrinterStatus(PrinterStatus* status) override;
    PrinterLanguage getPrinterLanguage() override { return LANGUAGE_VEXE; }

    // ---- Stored files and printer information ----
    // The name arrays of the lists hold kFilesDataMaxNames (100) records; count is the
    //   number of names delivered, bytes = count * 260.
    LPSDK_FORMAT_OPERATIONS(, override)
    // getRemainingMemory: first: the free memory in bytes; second: 0. Code 17 for a reply not of
    //   the form "UM<n>,<decimal>,<free kilobytes>...".
    // deleteFile: deletes the name as form, as font and as graphic (three writes).
    LPSDK_STORAGE_OPERATIONS(, override)
    // getPrinterName: the whole reply; buffer holds kReplyBufferSize + 1 bytes. Code 3 when
    //   nothing arrives.
    LPSDK_IDENTITY_OPERATIONS(, override)
    // "FV1.000.00"; buffer holds at least 11 bytes.
    CommandErrorCode getSDKVersion(char* buffer) override;

    // ---- Control ----
    LPSDK_CONTROL_OPERATIONS(, override)

    // ---- Settings and storage ----
    // setDensity: the density step nearest to `density` (ties to the lower step).
    // setPaperMode, setPrintPara, setPrintMode, setPrintMethod, setPrintDirection: a value
    //   outside the language's table is refused with code 2.
    // setPrintPara: "O", the mode command ("JF" for a mode outside 1..4), and "OD" for direct
    //   thermal: separate writes.
    LPSDK_SETTING_OPERATIONS(, override)
    CommandErrorCode setClock(CLOCK clock) override;
    CommandErrorCode setReference(unsigned x, unsigned y) override;

    // ---- Downloads and stored formats ----
    // COMMAND_INVALID_VALUE for missing data, a name that is not a valid
    // stored name, or data that is not a 1-bit single-plane PCX file.
    CommandErrorCode downloadPCX(unsigned char* data, unsigned length, char* name) override;

    // ---- Label composition ----
    // printText: exactly `length` bytes of text; the font is its name's first character.
    // printBarcode1D: code 2 for a type outside BARCODE_CODE128..BARCODE_UPCE.
    // PrintRectangle: four filled bars; the thickness is at most the width and the height.
    // PrintLine: drawn from the end with the smaller x.
    // printBarcodeDMATRIX: code 2 for a module size outside 1..40 or a size pair the symbol does
    //   not have.
    LPSDK_ELEMENT_OPERATIONS(, override)
    // PrintTriangle: the base's three lines.
    CommandErrorCode clearPrintBuffer() override;
    // Code 2 for a mode other than 2, 3, 4 or 6.
    CommandErrorCode printBarcodeMAXICODE(unsigned x, unsigned y, unsigned char* content,
                                          unsigned length, unsigned mode) override;
    // Code 2 for a selector outside the language's table (UTF-8 included).
    CommandErrorCode selectPrinterCodepage(int codepage) override;

    // ---- RFID encoding: not in this language ----

    // Sends a listing request ("UF", "UG" or "UE" with CR LF) and parses the
    // reply into `files`, which this zeroes first: at most 100 names, each
    // shorter than 260 bytes (what is dropped is logged at warning severity).
    virtual void FileCmdExplain(const char* command, FILES_DATA* files);

  private:
    void send(const char* command);
    // Header, caller data and the closing quote with CR LF: one quoted element.
    void sendQuoted(const char* header, size_t headerLength, const unsigned char* data,
                    size_t length);
    CommandErrorCode listNames(const char* command, tagFileNameANSII* names, unsigned* count,
                               unsigned* bytes);
    char* readInformation(const char* request, char* buffer);
};

}  // namespace ORLN
