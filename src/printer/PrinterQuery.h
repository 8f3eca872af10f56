// Status, settings, stored-file lists and printer information.
//
// The base implements the status path (zeroing, size check, the
// generator's request, the ready rule, the change log). Every other slot is
// abstract; PrinterQueryForwarding supplies all of them with the handling
// that every language shares, and the protected helpers below carry the
// pieces that languages vary (buffer sizes, how a reply text is cut, stored
// extensions, their own messages).
#pragma once

#include <cstdint>
#include <mutex>

#include "printer/CommandTypes.h"

namespace ORLN {

class Printer;
class CommandMethord;

// How a text from the printer is cleaned before it reaches the caller.
enum class TextCut {
    None,
    // Cut at the first CR when longer than 1 character and holding CR LF.
    AtLineEnd,
    // Cut at the first '.' (stored names without their extension).
    AtFirstDot,
};

// The settings and counters read back through the query facade, declared
// once: the base with (virtual, = 0), a facade that answers them all with
// (, override).
#define LPSDK_QUERY_SETTINGS(VIRTUAL, OVERRIDE)          \
    LPSDK_REPORTED_SETTINGS(VIRTUAL, OVERRIDE)           \
    VIRTUAL int getPrintHorizontalOffset() OVERRIDE;     \
    VIRTUAL int getPrintPcsNum(bool noRequest) OVERRIDE; \
    VIRTUAL CommandErrorCode readCount(int* first, int* second, Data_Status* status) OVERRIDE;

class PrinterQuery {
  public:
    // Byte count of PrinterStatus and of tagPrinterSetting, as callers set them.
    static constexpr int32_t kStatusSize = 56;
    static constexpr uint32_t kSettingSize = 696;
    // Texts the facade collects from the generator: model name, and
    // firmware version / serial number / SDK version.
    static constexpr unsigned kNameTextSize = 260;
    static constexpr unsigned kVersionTextSize = 128;
    // Names a file-list query can deliver: the most a generator's listing keeps.
    static constexpr unsigned kMaxListedNames = kFilesDataMaxNames;

    PrinterQuery(Printer* printer, PrinterLanguage language);
    PrinterQuery(const PrinterQuery&) = delete;
    PrinterQuery& operator=(const PrinterQuery&) = delete;
    virtual ~PrinterQuery();

    // `status->size` must be 56 (code 15 otherwise, flags already zeroed);
    // null: code 2. Flags the language cannot read stay 0.
    virtual void getPrinterStatus(PrinterStatus* status);
    // Base: code 11.
    virtual void getPrinterStatusEX(PrinterStatus* status);
    virtual PrinterLanguage getPrinterLanguage() = 0;
    // Each asks the printer once and returns one flag; no ready rule, no log.
    virtual bool isReadyToPrint() = 0;
    virtual bool isPaused() = 0;
    virtual bool isPaperOut() = 0;
    virtual bool isPaperNearOut() = 0;
    virtual bool isHeadTooHot() = 0;
    virtual bool isHeadOpened() = 0;
    virtual bool isReceiveBufferFull() = 0;
    virtual bool isRibbonOut() = 0;
    virtual bool isRibbonNearOut() = 0;
    virtual bool isCutterError() = 0;
    virtual bool isPrinterBusy() = 0;
    virtual bool hasOtherError() = 0;
    // names (at least kMaxListedNames records when given), count, bytes
    // (count * 260). bytes is required; with names and count both null only
    // bytes is reported.
    virtual CommandErrorCode getFormatFileName(tagFileName* names, unsigned* count,
                                               unsigned* bytes) = 0;
    // name, buffer (kReplyBufferSize bytes when given), length (may be null),
    // total length (required). With buffer and length null only total is set.
    virtual CommandErrorCode getFormatFileContent(char* name, char* buffer, unsigned* length,
                                                  unsigned* total) = 0;
    virtual CommandErrorCode getImageFileName(tagFileName* names, unsigned* count,
                                              unsigned* bytes) = 0;
    virtual CommandErrorCode getFontFileName(tagFileName* names, unsigned* count,
                                             unsigned* bytes) = 0;
    // Both pointers required; which figure goes where is fixed per language.
    virtual CommandErrorCode getRemainingMemory(unsigned* first, unsigned* second) = 0;
    // `setting->size` must be 696 (code 15); null: code 2.
    virtual void getPrinterSetting(tagPrinterSetting* setting) = 0;
    // The text buffers take kNameTextSize (name) or kVersionTextSize bytes.
    virtual char* getPrinterName(char* buffer) = 0;
    LPSDK_QUERY_SETTINGS(virtual, = 0)
    virtual char* getFirmwareVersion(char* buffer) = 0;
    // Base: code 11.
    virtual char* getSerialNumber(char* buffer);
    virtual CommandErrorCode getSDKVersion(char* buffer) = 0;
    // Logs the status text at info severity when any of paused, paper out,
    // head too hot, head opened, receive buffer full, ribbon out, cutter
    // error or busy differs from the last record reported, and then keeps the
    // record as the last one. Null: code 2.
    virtual void setPrinterStatus(PrinterStatus* status);
    // is_ready_to_print = 1 unless one of the fault flags (everything except
    // busy and ribbon near out) is 1. Null: code 2.
    virtual void checkIsReadyToPrint(PrinterStatus* status);

    Printer* getPrinter() const { return printer_; }
    CommandMethord* getCommandMethord() const;
    PrinterStatus getLastStatus() const;

  protected:
    using TextGetter = char* (CommandMethord::*)(char*);
    using FileListGetter = CommandErrorCode (CommandMethord::*)(tagFileNameANSII*, unsigned*,
                                                                unsigned*);

    // Null `buffer`: `nullMessage` at error severity, code 2. Otherwise the
    // generator fills a zeroed reply-sized buffer, the text is limited to
    // capacity - 1 characters, cut as asked and copied with its terminator
    // into `buffer` (which holds `capacity` bytes). Returns `buffer`.
    char* queryText(char* buffer, unsigned capacity, TextGetter getter, TextCut cut,
                    const char* nullMessage);
    // File lists. Null `bytes`: `nullMessage`, code 2. With names or count
    // given, the generator fills a temporary array of kMaxListedNames records
    // and each listed name (cut as asked) is copied into `names`; the count
    // is stored when asked for. Otherwise the generator gets two nulls and
    // only sets `bytes`.
    CommandErrorCode queryFileNames(FileListGetter getter, tagFileName* names, unsigned* count,
                                    unsigned* bytes, TextCut cut, const char* nullMessage);
    // Stored format content, asked for by `name` + `storedExtension`. Null
    // name or total: code 2. With a buffer or length given the content is
    // fetched into a reply-sized temporary buffer and at most
    // kReplyBufferSize bytes are copied into `buffer`.
    CommandErrorCode queryFormatContent(char* name, const char* storedExtension, char* buffer,
                                        unsigned* length, unsigned* total);
    // Writes a fixed version text (null buffer: `nullMessage`, code 2).
    CommandErrorCode answerSDKVersion(char* buffer, const char* version, const char* nullMessage);
    // The status path of getPrinterStatus with a language's own messages for a
    // null record and a wrong size: zeroes the flags, checks the size, asks
    // requestStatus, applies the ready rule and the change log.
    void queryStatus(PrinterStatus* status, const char* nullMessage, const char* mismatchMessage);
    // One status request; a language replaces it to retry or to change the
    // exchange around it. Here: the generator's getPrinterStatus.
    virtual void requestStatus(PrinterStatus* status);
    // A zeroed record filled by the generator's getPrinterStatus; one flag of it.
    bool queryStatusFlag(int32_t PrinterStatus::*flag);

    Printer* printer_;

  private:
    mutable std::mutex lastStatusLock_;
    PrinterStatus lastStatus_{};
};

}  // namespace ORLN
