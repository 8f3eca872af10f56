// Command generator of the VEXC keyword language. A label is a block of text
// lines: a header line starting with "!", the page size, one line per element
// and PRINT. The element lines are collected in a VexcLabelBuffer while the
// caller composes and the whole label goes out in one write when it is
// printed; settings, stored files and utility commands ("! U1 ...") are
// written at once.
#pragma once

#include <atomic>

#include "languages/CommandMethordRegisters.h"
#include "languages/vexc/VexcLabelBuffer.h"
#include "languages/vexc/VexcReplies.h"

namespace ORLN {

// The printing settings are read from the printer's registers as the shared
// register getters read them; density and paper mode are the language's own.
// The slots the language has no command for (RFID, MaxiCode, code pages,
// counters, stored-format contents, ...) are the base's, which write nothing.
class CommandMethordVEXC : public CommandMethordRegisters {
  public:
    explicit CommandMethordVEXC(Printer* printer) : CommandMethordRegisters(printer) {}
    // Horizontal and vertical resolution fields of the label header.
    static constexpr unsigned kHeaderResolution = 200;

    // ---- Status ----
    // Two one-byte replies; empty: code 3, of another length: code 17.
    void getPrinterStatus(PrinterStatus* status) override;
    PrinterLanguage getPrinterLanguage() override { return LANGUAGE_VEXC; }
    // A USB printer chosen without a number (usbNo 0) gets GS a 0 right
    // after connecting.
    void afterConnect(const PortInfo& record) override;

    // ---- Stored files and printer information ----
    // The name arrays must hold kFilesDataMaxNames (100) records: a listing
    // never yields more.
    CommandErrorCode getFormatFileName(tagFileNameANSII* names, unsigned* count,
                                       unsigned* bytes) override;
    // getRemainingMemory: first: flash free, second: RAM free, in bytes.
    LPSDK_STORAGE_OPERATIONS(, override)
    // getPrinterName: buffer holds kPrinterNameSize bytes.
    // getFirmwareVersion: buffer holds kVersionTextSize bytes.
    LPSDK_IDENTITY_OPERATIONS(, override)
    // Always 2: the printer does not report its density.
    int getPrintDensity() override;
    // Asks the printer which media it has; the answer is kept for the next print.
    PaperMode getPaperMode() override;
    CommandErrorCode getSDKVersion(char* buffer) override;

    // ---- Control ----
    // print: sends the label: header, lines, FORM (not on continuous media), PRINT.
    LPSDK_CONTROL_OPERATIONS(, override)
    CommandErrorCode SelfCheck() override;

    // ---- Settings and storage ----
    // setPrintMethod: code 11: the language cannot change the print method.
    LPSDK_SETTING_OPERATIONS(, override)
    CommandErrorCode setClock(CLOCK clock) override;
    CommandErrorCode setSensorMode(SensorMode mode) override;
    CommandErrorCode setTearOffset(int offset) override;
    // Only the horizontal offset is used: it goes into the next label header.
    CommandErrorCode setLabelOffset(int horizontal, int vertical) override;
    CommandErrorCode bindPrinter(char* text) override;

    // ---- Downloads and stored formats ----
    CommandErrorCode downloadFormat(unsigned char* data, unsigned length, char* name) override;
    CommandErrorCode printStoredFormat(char* name, tagFormatKeyValueANSII* fields,
                                       unsigned count) override;
    CommandErrorCode downloadTTF(unsigned char* data, unsigned length, char* name) override;
    // A 1-bit single-plane PCX file stored as name + ".PCX"; 3 for no data, a
    // refused name or another kind of file.
    CommandErrorCode downloadPCX(unsigned char* data, unsigned length, char* name) override;

    // ---- Label composition ----
    LPSDK_ELEMENT_OPERATIONS(, override)
    CommandErrorCode PrintEllipse(unsigned x, unsigned y, unsigned width, unsigned height,
                                  unsigned thickness) override;
    CommandErrorCode PrintTriangle(unsigned x1, unsigned y1, unsigned x2, unsigned y2, unsigned x3,
                                   unsigned y3, unsigned thickness) override;
    CommandErrorCode clearPrintBuffer() override;
    // Sets the header line "! offset horizontal vertical height quantity"
    // that goes in front of the label's lines.
    CommandErrorCode vexclabelstart(unsigned offset, unsigned horizontal, unsigned vertical,
                                    unsigned height, unsigned quantity) override;

    // Ratio code of the barcode line from the narrow and wide bar widths.
    static unsigned VexcRatioChange(unsigned narrow, unsigned wide);
    // Name of a one-dimensional symbology in the barcode line; code 2 for a
    // type outside 1..9.
    static const char* VexcBarTypeChangeStr(unsigned type);

    // Keeps a large image's raster once, shared by the label, however often
    // it is placed.
    std::unique_ptr<ImageFieldEncoder> imageFieldEncoder() override;

    // The label being composed (tests and benchmarks look at it).
    const VexcLabelBuffer& label() const { return label_; }

    // How caller data may sit in a command: a Line runs to the line end, a
    // Word is one blank-separated field of a line.
    enum class Field { Line, Word };
    // Code 2 with an error line naming `operation` and `what` when `data`
    // holds a byte that would end its field early (CR or LF, and for a Word
    // also a space or tab): the language has no escape for them.
    static void refuseFieldEnd(const char* operation, const char* what, const void* data,
                               size_t length, Field field);

  private:
    // A one-byte reply to `request` (status, paper mode). On the file trace
    // the input file holds the replies in order, so exactly one byte is read;
    // elsewhere stale input is drained for `clearMs` first when it is not 0.
    std::string askForByte(const char* request, unsigned length, int clearMs);
    // Lists the stored files and keeps the names of one kind.
    CommandErrorCode listNames(VexcFileKind kind, tagFileNameANSII* names, unsigned* count,
                               unsigned* bytes);
    // Copies the reply of an information request into `buffer` (capacity `size`).
    char* readInformation(const char* request, char* buffer, unsigned size);
    // Writes a command at once, untraced.
    void writeNow(const std::string& command);
    // The CISDF store of a file: header lines, then the data.
    void storeFile(const char* templ, unsigned char* data, unsigned length, const char* name);

    VexcLabelBuffer label_;
    // The last label's text, its storage reused by the next print up to this size.
    static constexpr size_t kKeptPrintTextBytes = 64 * 1024;
    std::string printText_;
    std::atomic<int> paperMode_{0};
};

}  // namespace ORLN
