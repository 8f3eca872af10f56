// Base of the command generators: one per Printer, turning operations into the
// command text of one language. Languages implement the virtual operations;
// the exchange with the printer (lock, write, timed read, restore the read
// time-out, log) is written once here as non-virtual members.
#pragma once

#include <atomic>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "imaging/ImageDecode.h"
#include "printer/CommandTypes.h"
#include "transport/Connection.h"
#include "transport/ReplyReader.h"
#include "util/Clock.h"

namespace ORLN {

class Printer;
class CommandMethord;

// The command field of an image built from its packed rows while they are
// decoded (begin, then the rows), so that only the field is kept; place then
// sends or composes the image at one position (as PrintImage would with the
// same rows), as often as the caller needs. The default keeps the packed rows
// and places them with the generator's PrintImage.
class ImageFieldEncoder : public PackedRowSink {
  public:
    explicit ImageFieldEncoder(CommandMethord& generator) : generator_(generator) {}
    void begin(int width, int height) override;
    void row(const uint8_t* bits) override;
    virtual CommandErrorCode place(unsigned x, unsigned y);

  protected:
    // Bytes per row and rows of an image of width x height dots.
    void takeSize(int width, int height);
    CommandMethord& generator_;
    size_t bytesPerRow_ = 0;
    size_t rows_ = 0;

  private:
    std::vector<uint8_t> bits_;
};

// The generator's operations by capability. Each group is declared once here
// and used twice: by the base with (virtual, ), where every operation has a
// refusing default, and by a language that has the whole capability with
// (, override), which then defines each of them. A language that has only
// part of a capability declares those operations one by one.
//
// Stored files: deleteFile, formatFlash, and the image and font lists (names,
// count, bytes = count * 260; with names and count both null only bytes is
// set, so a caller can size its array first) and the free memory. Defaults:
// COMMAND_NOT_SUPPORTED, counts and figures zeroed.
#define LPSDK_STORAGE_OPERATIONS(VIRTUAL, OVERRIDE)                                          \
    VIRTUAL CommandErrorCode getImageFileName(tagFileNameANSII* names, unsigned* count,      \
                                              unsigned* bytes) OVERRIDE;                     \
    VIRTUAL CommandErrorCode getFontFileName(tagFileNameANSII* names, unsigned* count,       \
                                             unsigned* bytes) OVERRIDE;                      \
    VIRTUAL CommandErrorCode getRemainingMemory(unsigned* first, unsigned* second) OVERRIDE; \
    VIRTUAL CommandErrorCode deleteFile(char* name) OVERRIDE;                                \
    VIRTUAL CommandErrorCode formatFlash() OVERRIDE;

// Stored label formats: the download of a format, the print of a stored one
// with its field values, and the format list and contents (names, count,
// bytes as the file lists; name, buffer, length (may be null), total length).
// Defaults: COMMAND_SUCCESS for the first two, COMMAND_NOT_SUPPORTED with the
// counts zeroed for the others; nothing written.
#define LPSDK_FORMAT_OPERATIONS(VIRTUAL, OVERRIDE)                                            \
    VIRTUAL CommandErrorCode downloadFormat(unsigned char* data, unsigned length, char* name) \
        OVERRIDE;                                                                             \
    VIRTUAL CommandErrorCode printStoredFormat(char* name, tagFormatKeyValueANSII* fields,    \
                                               unsigned count) OVERRIDE;                      \
    VIRTUAL CommandErrorCode getFormatFileName(tagFileNameANSII* names, unsigned* count,      \
                                               unsigned* bytes) OVERRIDE;                     \
    VIRTUAL CommandErrorCode getFormatFileContent(char* name, char* buffer, unsigned* length, \
                                                  unsigned* total) OVERRIDE;

// The printer's texts, each copied into `buffer` and returned. Default: code
// 11 (ExceptionSDK), the buffer unchanged.
#define LPSDK_IDENTITY_OPERATIONS(VIRTUAL, OVERRIDE)         \
    VIRTUAL char* getPrinterName(char* buffer) OVERRIDE;     \
    VIRTUAL char* getFirmwareVersion(char* buffer) OVERRIDE; \
    VIRTUAL char* getSerialNumber(char* buffer) OVERRIDE;

// The settings read back from the printer. Default: code 11 (ExceptionSDK).
#define LPSDK_SETTING_QUERIES(VIRTUAL, OVERRIDE) \
    LPSDK_REPORTED_SETTINGS(VIRTUAL, OVERRIDE)   \
    VIRTUAL int getprintHorizontalOffset() OVERRIDE;

// print ends the label being composed and prints `count` labels, each
// `copies` times. Defaults: nothing written, COMMAND_NOT_SUPPORTED.
#define LPSDK_CONTROL_OPERATIONS(VIRTUAL, OVERRIDE)                           \
    VIRTUAL CommandErrorCode print(unsigned count, unsigned copies) OVERRIDE; \
    VIRTUAL CommandErrorCode feedLabel() OVERRIDE;                            \
    VIRTUAL CommandErrorCode cut() OVERRIDE;                                  \
    VIRTUAL CommandErrorCode calibrate() OVERRIDE;                            \
    VIRTUAL CommandErrorCode reboot() OVERRIDE;                               \
    VIRTUAL CommandErrorCode printSelfCheckingPage() OVERRIDE;                \
    VIRTUAL CommandErrorCode printConfiguration() OVERRIDE;

// The settings written to the printer. Defaults: nothing written,
// COMMAND_NOT_SUPPORTED.
#define LPSDK_SETTING_OPERATIONS(VIRTUAL, OVERRIDE)                                     \
    VIRTUAL CommandErrorCode restoreDefaults() OVERRIDE;                                \
    VIRTUAL CommandErrorCode setPrintSpeed(unsigned speed) OVERRIDE;                    \
    VIRTUAL CommandErrorCode setDensity(unsigned density) OVERRIDE;                     \
    VIRTUAL CommandErrorCode setPaperMode(PaperMode mode) OVERRIDE;                     \
    VIRTUAL CommandErrorCode setPrintPara(PrintMode mode, PrintMethod method) OVERRIDE; \
    VIRTUAL CommandErrorCode setPrintMode(PrintMode mode) OVERRIDE;                     \
    VIRTUAL CommandErrorCode setPrintMethod(PrintMethod method) OVERRIDE;               \
    VIRTUAL CommandErrorCode setPrintDirection(PrintDirection direction) OVERRIDE;

// The elements of a label. printText takes the character height before the
// width, printBarcodePDF417 the module height before the module width (the
// label facade takes width first); PrintImage's bits are packed 1-bit rows,
// most significant bit leftmost, set bit = black dot; the QR code's ecc is
// one of the letters L, M, Q, H. Defaults: nothing written,
// COMMAND_NOT_SUPPORTED.
#define LPSDK_ELEMENT_OPERATIONS(VIRTUAL, OVERRIDE)                                               \
    VIRTUAL CommandErrorCode setLabelSize(unsigned width, unsigned height) OVERRIDE;              \
    VIRTUAL CommandErrorCode printText(unsigned x, unsigned y, char* font, char* text,            \
                                       unsigned length, ROTATED rotation, unsigned height,        \
                                       unsigned width, unsigned reverse) OVERRIDE;                \
    VIRTUAL CommandErrorCode printBarcode1D(                                                      \
        unsigned x, unsigned y, unsigned type, unsigned rotation, unsigned char* content,         \
        unsigned length, unsigned height, unsigned hri, unsigned narrow, unsigned wide) OVERRIDE; \
    VIRTUAL CommandErrorCode printStoredImage(unsigned x, unsigned y, const char* name) OVERRIDE; \
    VIRTUAL CommandErrorCode PrintImage(unsigned x, unsigned y, unsigned bytesPerRow,             \
                                        unsigned rows, char* bits) OVERRIDE;                      \
    VIRTUAL CommandErrorCode PrintRectangle(unsigned x, unsigned y, unsigned width,               \
                                            unsigned height, unsigned thickness) OVERRIDE;        \
    VIRTUAL CommandErrorCode PrintLine(unsigned x1, unsigned y1, unsigned x2, unsigned y2,        \
                                       unsigned thickness) OVERRIDE;                              \
    VIRTUAL CommandErrorCode printBarcodePDF417(                                                  \
        unsigned x, unsigned y, unsigned rotation, unsigned char* content, unsigned length,       \
        unsigned security, unsigned moduleHeight, unsigned moduleWidth, unsigned rows,            \
        unsigned columns) OVERRIDE;                                                               \
    VIRTUAL CommandErrorCode printBarcodeQRCODE(                                                  \
        unsigned x, unsigned y, unsigned rotation, unsigned char* content, unsigned length,       \
        unsigned char ecc, unsigned moduleSize, unsigned model) OVERRIDE;                         \
    VIRTUAL CommandErrorCode printBarcodeDMATRIX(                                                 \
        unsigned x, unsigned y, unsigned rotation, unsigned char* content, unsigned length,       \
        unsigned rows, unsigned columns, unsigned moduleSize) OVERRIDE;

// RFID encoding. Defaults: nothing written, COMMAND_NOT_SUPPORTED.
#define LPSDK_RFID_OPERATIONS(VIRTUAL, OVERRIDE)                                                   \
    VIRTUAL CommandErrorCode rfidLogData() OVERRIDE;                                               \
    VIRTUAL CommandErrorCode rfidCalibrateTransponderPosition(                                     \
        unsigned char* a, unsigned char* b, unsigned char* c, unsigned char* d, unsigned char e)   \
        OVERRIDE;                                                                                  \
    VIRTUAL CommandErrorCode rfidWriteFormat(unsigned char format, unsigned start, unsigned count, \
                                             unsigned char bank, char* data, unsigned length)      \
        OVERRIDE;                                                                                  \
    VIRTUAL CommandErrorCode rfidReadFormat(unsigned char format, unsigned start, unsigned count,  \
                                            unsigned char bank) OVERRIDE;                          \
    VIRTUAL CommandErrorCode rfidRetriesNum(unsigned retries) OVERRIDE;                            \
    VIRTUAL CommandErrorCode rfidReadAndWritePowerLevel(unsigned read, unsigned write) OVERRIDE;   \
    VIRTUAL CommandErrorCode rfidVerifyEncoding(unsigned char verify) OVERRIDE;                    \
    VIRTUAL CommandErrorCode rfidLockOrUnlockTagMemory(unsigned char a, unsigned char b,           \
                                                       unsigned char c, unsigned char d) OVERRIDE; \
    VIRTUAL CommandErrorCode rfidLockMemorySectionPermanently(unsigned a, unsigned b) OVERRIDE;    \
    VIRTUAL CommandErrorCode rfidSetUpParameters(unsigned a, unsigned char* b, unsigned c,         \
                                                 unsigned d, unsigned char e, unsigned char f,     \
                                                 unsigned g) OVERRIDE;

class CommandMethord {
  public:
    explicit CommandMethord(Printer* printer) : printer_(printer) {}
    CommandMethord(const CommandMethord&) = delete;
    CommandMethord& operator=(const CommandMethord&) = delete;
    virtual ~CommandMethord() {}

    Printer* getPrinter() const { return printer_; }

    // Every operation has a default for a language that lacks it: it writes
    // nothing and returns COMMAND_SUCCESS, or COMMAND_NOT_SUPPORTED (the
    // capability groups above, endFormat, selectPrinterCodepage, downloadTTF,
    // downloadPCX, downloadBMP, SetEnglishFont, TearModePostionSet,
    // printBarcodeMAXICODE, setReference, StartingCounter, StopCounting and
    // the two format queries, which also zero their counts); a query of a
    // value the language cannot give throws code 11. Only the status and the
    // language are every language's own.
    // The name of the last slot answered by its default (for the tests).
    const char* lastDefaultSlot() const { return lastDefaultSlot_; }

    // Runs once the connection is open and its read time-out set, before the
    // handle is handed out: a language that must send something at connect
    // time (to one kind of port, say) does it here. `record` is the parsed
    // port record. Base: nothing.
    virtual void afterConnect(const PortInfo& record);

    // ---- Status -------------------------------------------------------------
    virtual void getPrinterStatus(PrinterStatus* status) = 0;
    virtual void getPrinterStatusEX(PrinterStatus* status);
    virtual PrinterLanguage getPrinterLanguage() = 0;
    // The twelve status questions: answered by the query facade itself, so the
    // generators never send anything for them.
    virtual bool isReadyToPrint() { return false; }
    virtual bool isPaused() { return false; }
    virtual bool isPaperOut() { return false; }
    virtual bool isPaperNearOut() { return false; }
    virtual bool isHeadTooHot() { return false; }
    virtual bool isHeadOpened() { return false; }
    virtual bool isReceiveBufferFull() { return false; }
    virtual bool isRibbonOut() { return false; }
    virtual bool isRibbonNearOut() { return false; }
    virtual bool isCutterError() { return false; }
    virtual bool isPrinterBusy() { return false; }
    virtual bool hasOtherError() { return false; }

    // ---- Stored files and printer information -------------------------------
    LPSDK_STORAGE_OPERATIONS(virtual, )
    LPSDK_IDENTITY_OPERATIONS(virtual, )
    LPSDK_SETTING_QUERIES(virtual, )
    LPSDK_FORMAT_OPERATIONS(virtual, )
    virtual CommandErrorCode getSDKVersion(char* buffer);
    virtual int getPrintPcsNum(bool reset);
    virtual CommandErrorCode readCount(int* first, int* second, Data_Status* status);

    // ---- Control ------------------------------------------------------------
    LPSDK_CONTROL_OPERATIONS(virtual, )
    virtual CommandErrorCode SelfCheck();
    virtual CommandErrorCode ContinuePrint();
    virtual CommandErrorCode StopPrint();
    virtual CommandErrorCode CancelAll();

    // ---- Settings -----------------------------------------------------------
    LPSDK_SETTING_OPERATIONS(virtual, )
    virtual CommandErrorCode setClock(CLOCK clock);
    virtual CommandErrorCode setSensorMode(SensorMode mode);
    virtual CommandErrorCode setTearOffset(int offset);
    virtual CommandErrorCode setLabelOffset(int horizontal, int vertical);
    virtual CommandErrorCode bindPrinter(char* text);
    virtual CommandErrorCode setReference(unsigned x, unsigned y);
    virtual CommandErrorCode StartingCounter(bool start);
    virtual CommandErrorCode StopCounting();

    // ---- Downloads and stored formats ---------------------------------------
    virtual CommandErrorCode downloadTTF(unsigned char* data, unsigned length, char* name);
    // Monochrome BMP file; only some languages store it.
    virtual CommandErrorCode downloadBMP(unsigned char* data, unsigned length, char* name);
    virtual CommandErrorCode downloadPCX(unsigned char* data, unsigned length, char* name);
    // Packed 1-bit rows; total = bytesPerRow * rows.
    virtual CommandErrorCode downloadGRF(const char* name, unsigned total, unsigned bytesPerRow,
                                         unsigned char* bits);

    // ---- Label composition ----------------------------------------------------
    LPSDK_ELEMENT_OPERATIONS(virtual, )
    virtual CommandErrorCode printTextUseTTF(unsigned x, unsigned y, char* font, float size,
                                             char* text, ROTATED rotation, unsigned a, unsigned b,
                                             unsigned c, unsigned d);
    virtual CommandErrorCode printBarcode(unsigned a, unsigned b, unsigned c, unsigned d,
                                          unsigned char* content, unsigned length);
    virtual CommandErrorCode PrintImagePure(unsigned x, unsigned y, unsigned bytesPerRow,
                                            unsigned rows, char* bits);
    // The encoder of a decoded image's field for PrintImage's command.
    virtual std::unique_ptr<ImageFieldEncoder> imageFieldEncoder();
    virtual CommandErrorCode PrintEllipse(unsigned x, unsigned y, unsigned width, unsigned height,
                                          unsigned thickness);
    // Base: the three sides through PrintLine, (1)-(2), (1)-(3), (2)-(3).
    virtual CommandErrorCode PrintTriangle(unsigned x1, unsigned y1, unsigned x2, unsigned y2,
                                           unsigned x3, unsigned y3, unsigned thickness);
    virtual CommandErrorCode endFormat();
    virtual CommandErrorCode setColumn(unsigned columns);
    virtual CommandErrorCode setMeasuringUnit(MeasuringUnit unit);
    virtual CommandErrorCode clearPrintBuffer();
    virtual CommandErrorCode vexclabelstart(unsigned a, unsigned b, unsigned c, unsigned d,
                                            unsigned e);
    virtual CommandErrorCode printBarcodeMAXICODE(unsigned x, unsigned y, unsigned char* content,
                                                  unsigned length, unsigned mode);
    virtual CommandErrorCode selectPrinterCodepage(int codepage);
    virtual CommandErrorCode TearModePostionSet(int position);
    virtual CommandErrorCode SetEnglishFont(char* font, int size);

    // ---- RFID encoding ----------------------------------------------------------
    LPSDK_RFID_OPERATIONS(virtual, )

    // ---- The exchange (not virtual) ----------------------------------------------
    // Every request and its reply pass through exchange(), which holds the
    // Printer's command lock from the drain of stale input to the end of the
    // reply, so that a caller always gets the answer to its own request.
    //
    // How long an exchange lasts, whatever the printer does: at most
    //   the connection's read time-out (draining, only after an earlier reply
    //   was left unfinished, until the line has been quiet for clearMs)
    //   + the connection's write time-out + settleMs
    //   + the read time-out (the option, else the connection's),
    // the last one capped by setReplyLoopLimit. The read time-out bounds the
    // whole reply, not the gap between two bytes.
    static constexpr unsigned kUseReadTimeout = ~0u;
    struct ReplyOptions {
        ReplyEnd end = ReplyEnd::quiet();
        // Longest wait for the whole reply; kUseReadTimeout: the connection's.
        unsigned readTimeoutMs = kUseReadTimeout;
        // Fixed wait between the request and the first read (protocol timing).
        unsigned settleMs = 0;
        // Input already waiting is always dropped before the request; after an
        // earlier reply was left unfinished the line is also waited on until it
        // has been quiet this long.
        unsigned clearMs = kQuietGapMs;
        bool drain = true;
        // Reply bytes kept; the buffer holds one more for the terminating zero.
        size_t capacity = kReplyBufferSize;
        // A reply without a defined end that never came (nothing by the
        // deadline) gives 0 bytes rather than code 3: for a request that some
        // printers leave unanswered, the caller deciding what that means.
        bool silenceIsAnswer = false;
    };
    // Writes `length` bytes of `request` (none when 0), then collects the reply
    // into `reply` until its end and terminates it; returns the bytes kept.
    // Code 3 when the request is not sent whole; when the rest of an earlier,
    // unfinished reply is still arriving once the drain's limit (the read
    // time-out) has passed (nothing is sent then); when any reply does not fit
    // the buffer; when the peer closes before the reply is complete (or
    // before any byte of a reply without a defined end); when a reply with a
    // defined end is cut short or not complete by the deadline; and when a
    // reply without a defined end is empty or still arriving at the deadline
    // (it is an answer only once the line went quiet after it). A silent
    // line gives 0 bytes for a first-receive reply, and for a quiet one with
    // silenceIsAnswer: the callers decide what that means.
    size_t exchange(const char* request, size_t length, char* reply, const ReplyOptions& options);
    std::string exchange(const std::string& request, const ReplyOptions& options);
    // The command lock, for a language that must keep several writes and
    // reads together (it is recursive: the exchange may be called inside).
    std::recursive_mutex& exchangeLock();

    // ---- Shared exchange helpers (each a short call of the exchange) ------------
    // One read from the connection, no lock, no log.
    CommandErrorCode read(unsigned char* buffer, int length, int* received);
    // One write to the connection under the command lock, no log.
    CommandErrorCode write(unsigned char* data, int length, int* written);
    // One read with a verbose hexadecimal trace of what arrived (no lock).
    void readString(char* buffer, unsigned length, int* received);
    // One write of text under the command lock, no trace.
    CommandErrorCode writeString(const char* data, unsigned long length, int* written);
    // Writes the whole command under the command lock; returns the bytes written.
    int writeCommand(const std::string& command);
    // One command sent as consecutive pieces under one hold of the command
    // lock (a large field is written from where it lies, not copied into the
    // command first); returns the bytes written in all.
    using CommandPiece = Connection::Piece;
    int writeCommandPieces(std::initializer_list<CommandPiece> pieces);
    int writeCommandPieces(const CommandPiece* pieces, size_t count);
    // Request, then the reply until the line goes quiet (code 3 when it is
    // still arriving at the read time-out; a silent line gives "", which the
    // callers refuse).
    std::string writeAndReadData(std::string command);
    // The same after stale input is cleared (waiting up to clearTimeout ms for
    // it only when an earlier reply was left unfinished); the reply is read
    // within readTimeout ms (the connection's read time-out when below 1) and
    // ends where `end` says.
    std::string writeAndReadDataAfterClear(std::string command, int clearTimeout, int readTimeout);
    std::string writeAndReadDataAfterClear(const std::string& command, int clearTimeout,
                                           int readTimeout, const ReplyEnd& end);
    // Collects for `timeout` ms without writing.
    std::string readCommandTimeout(int timeout);
    int getPortType();
    // Waits until `ms` have passed since the generator last sent a command on
    // this line (at once when they have): a language's minimum gap between
    // commands, never an unconditional sleep.
    void waitSinceLastSend(unsigned ms);
    // Sends a register request and parses the hexadecimal value of the reply
    // (six digits, awaited until they are in; a shorter reply ends when the
    // line goes quiet). No reply: code 3; a reply that is not one to six
    // hexadecimal digits within the bits the request names: code 17.
    int ReadFromEEP(const char* command);
    // The caller frees the returned buffers with free().
    // Reply until quiet; nothing received is code 3.
    char* ReadStringData(const char* command, int* received);
    // The same for a reply that ends where `end` says.
    char* ReadStringData(const char* command, int* received, const ReplyEnd& end);
    // Reply up to and including `terminator`.
    char* ReadStringToString(char* command, unsigned* received, char* terminator);
    // Reply whose first line gives the count of the lines that follow.
    char* ReadStringDataByExplain(char* command, unsigned* received);
    // "D:/NAME" -> drive "D", name "NAME"; returns 0, or 3 for a malformed path.
    // `drive` holds at least 2 bytes; `name` must hold the path's length.
    int SplitPath(char* path, char* drive, char* name);
    bool IsBlackWhitePCX(unsigned char* header);
    bool CheckStoredName(char* name);
    bool ValidRowsColumnsDM(int rows, int columns);

    // Size of every reply buffer, and the largest register reply.
    static constexpr int kReplyBufferSize = 10240;
    static constexpr int kLoopReadSize = 3000;
    // Upper bound of every reply's deadline.
    static constexpr unsigned kReplyLoopLimitMs = 90000;
    // Shortens the bound (tests use it; printers need the default).
    void setReplyLoopLimit(unsigned ms) { replyLoopLimitMs_ = ms; }

    // Sentences for people of a query that failed: "the printer did not answer
    // the <request> within <ms> ms (...)" with the read time-out in force, and
    // "the printer's answer to the <request> is not one (...)".
    std::string noAnswerSentence(const char* request) const;
    std::string notAReplySentence(const char* request) const;

  private:
    Printer* printer_;
    unsigned replyLoopLimitMs_ = kReplyLoopLimitMs;
    CommandErrorCode notInLanguage(const char* slot, CommandErrorCode result);

    // When the generator last sent something (monotonic nanoseconds).
    void noteSent();
    std::atomic<unsigned long long> lastSentNs_{0};
    // An earlier exchange ended before its reply did (guarded by the command lock).
    bool replyUnfinished_ = false;
    std::atomic<const char*> lastDefaultSlot_{nullptr};
};

// Both copy the NUL-terminated `source` into `target`; the last two arguments are unused.
void wchar2char(char* source, char* target, unsigned size, unsigned* length);
void char2wchar(char* source, char* target, unsigned size, unsigned* length);

}  // namespace ORLN
