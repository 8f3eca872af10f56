#include "printer/PrinterQuery.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "log/Log.h"
#include "printer/CommandMethord.h"
#include "printer/FacadeSupport.h"
#include "printer/Printer.h"
#include "printer/PrinterStatusText.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

namespace {

// Applies a TextCut to a terminated text in place.
void cutText(char* text, TextCut cut) {
    switch (cut) {
        case TextCut::AtLineEnd:
            // The pair may stand anywhere, but the cut falls on the first CR: "V1.2\r\nOK" becomes
            // "V1.2".
            if (std::strlen(text) > 1 && std::strstr(text, "\r\n") != nullptr)
                *std::strchr(text, '\r') = '\0';
            break;
        case TextCut::AtFirstDot:
            // Later dots play no part: "a.b.fmt" becomes "a", and a text without a dot stays
            // whole.
            if (char* dot = std::strchr(text, '.')) *dot = '\0';
            break;
        case TextCut::None:
            break;
    }
}

// The eight flags whose change is logged.
bool sameReportedFlags(const PrinterStatus& a, const PrinterStatus& b) {
    // Readiness, both near-out flags and the other-error flag are not compared, so a change in
    // these alone is neither logged nor stored by setPrinterStatus.
    return a.is_paused == b.is_paused && a.is_paper_out == b.is_paper_out &&
           a.is_head_too_hot == b.is_head_too_hot && a.is_head_opened == b.is_head_opened &&
           a.is_receive_buffer_full == b.is_receive_buffer_full &&
           a.is_ribbon_out == b.is_ribbon_out && a.is_cutter_error == b.is_cutter_error &&
           a.is_printer_busy == b.is_printer_busy;
}

}  // namespace

// The language argument is not stored, and the printer stays owned by others: the destructor does
// not delete it.
PrinterQuery::PrinterQuery(Printer* printer, PrinterLanguage) : printer_(printer) {}

PrinterQuery::~PrinterQuery() {}

CommandMethord* PrinterQuery::getCommandMethord() const {
    return printer_->getCommandMethord();
}

PrinterStatus PrinterQuery::getLastStatus() const {
    std::lock_guard<std::mutex> lock(lastStatusLock_);
    return lastStatus_;
}

void PrinterQuery::getPrinterStatus(PrinterStatus* status) {
    queryStatus(status, "PrinterQuery::getPrinterStatus-----printer_status is NULL.",
                "PrinterQuery::getPrinterStatus-----SDK_VERSION_NOT_MATCH self_size ");
}

void PrinterQuery::queryStatus(PrinterStatus* status, const char* nullMessage,
                               const char* mismatchMessage) {
    LOGV("PrinterQuery::getPrinterStatus-----in.");
    LPSDK_REFUSE_IF(status == nullptr, nullMessage);
    // The size is saved because the memset below wipes it, and it is put back so that the check,
    // the generator and the caller still see it.
    int32_t size = status->size;
    std::memset(status, 0, sizeof(*status));
    status->size = size;
    if (size != kStatusSize) {
        LOGE(mismatchMessage, size, " sizeof ", kStatusSize);
        throw ExceptionSDK(VERSION_MISMATCH);
    }
    // The order matters: the ready rule needs the flags just requested, and the logged text and
    // stored record include its answer.
    requestStatus(status);
    checkIsReadyToPrint(status);
    setPrinterStatus(status);
    LOGV("PrinterQuery::getPrinterStatus-----out.");
}

void PrinterQuery::requestStatus(PrinterStatus* status) {
    getCommandMethord()->getPrinterStatus(status);
}

void PrinterQuery::getPrinterStatusEX(PrinterStatus*) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

char* PrinterQuery::getSerialNumber(char*) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

void PrinterQuery::checkIsReadyToPrint(PrinterStatus* status) {
    LPSDK_REFUSE_IF(status == nullptr, "PrinterQuery::checkIsReadyToPrint printer_status is NULL.");
    // Flags count as faults at exactly 1. The result replaces any readiness value that the
    // generator wrote.
    bool fault = status->is_paused == 1 || status->is_paper_out == 1 ||
                 status->is_paper_near_out == 1 || status->is_head_too_hot == 1 ||
                 status->is_head_opened == 1 || status->is_receive_buffer_full == 1 ||
                 status->is_ribbon_out == 1 || status->is_cutter_error == 1 ||
                 status->has_other_error == 1;
    status->is_ready_to_print = fault ? 0 : 1;
}

void PrinterQuery::setPrinterStatus(PrinterStatus* status) {
    LPSDK_REFUSE_IF(status == nullptr, "PrinterQuery::setPrinterStatus printer_status is NULL.");
    // Held across the comparison and the store, so two threads bringing the same change cannot
    // both log it. The mutex is not recursive: code run from here must not call getLastStatus.
    std::lock_guard<std::mutex> lock(lastStatusLock_);
    if (sameReportedFlags(*status, lastStatus_)) return;
    LOGI(printer_, "PrinterQuery::setPrinterStatus changed ", printerStatusText(status));
    lastStatus_ = *status;
}

char* PrinterQuery::queryText(char* buffer, unsigned capacity, TextGetter getter, TextCut cut,
                              const char* nullMessage) {
    LPSDK_REFUSE_IF(buffer == nullptr, nullMessage);
    // Reply-sized, so a generator that copies a whole reply cannot overrun it.
    std::vector<char> text(CommandMethord::kReplyBufferSize + 1, '\0');
    (getCommandMethord()->*getter)(text.data());
    // Limits the text before the cut, so a line end beyond the limit has no effect. With capacity
    // 260 the terminator lands at index 259, leaving 259 characters; a huge capacity stops at the
    // last element of the temporary.
    text[std::min<size_t>(capacity ? capacity - 1 : 0, CommandMethord::kReplyBufferSize)] = '\0';
    cutText(text.data(), cut);
    std::memcpy(buffer, text.data(), std::strlen(text.data()) + 1);
    return buffer;
}

CommandErrorCode PrinterQuery::queryFileNames(FileListGetter getter, tagFileName* names,
                                              unsigned* count, unsigned* bytes, TextCut cut,
                                              const char* nullMessage) {
    LPSDK_REFUSE_IF(bytes == nullptr, nullMessage);
    CommandMethord* generator = getCommandMethord();
    // Size-only request: the generator sees the same two nulls and no temporary list is built.
    if (names == nullptr && count == nullptr) return (generator->*getter)(nullptr, nullptr, bytes);

    std::vector<tagFileNameANSII> listed(kMaxListedNames);
    std::memset(listed.data(), 0, listed.size() * sizeof(tagFileNameANSII));
    unsigned listedCount = 0;
    CommandErrorCode result = (generator->*getter)(listed.data(), &listedCount, bytes);
    // Clamped before the loop, since listed has no records beyond kMaxListedNames. The byte figure
    // in `bytes` is not adjusted to match.
    if (listedCount > kMaxListedNames) {
        LOGW("PrinterQuery file list holds ", listedCount, " names, keeping ", kMaxListedNames);
        listedCount = kMaxListedNames;
    }
    for (unsigned i = 0; names != nullptr && i < listedCount; ++i) {
        char* name = listed[i].fileName;
        // cutText searches for the terminator, so one is forced into the last position even when
        // the record came back full.
        name[kFileNameSize - 1] = '\0';
        cutText(name, cut);
        char2wchar(name, names[i].fileName, kFileNameSize, nullptr);
    }
    // Names and count are delivered whatever the result code is, so a caller must check the code
    // before relying on them.
    if (count != nullptr) *count = listedCount;
    return result;
}

CommandErrorCode PrinterQuery::queryFormatContent(char* name, const char* storedExtension,
                                                  char* buffer, unsigned* length, unsigned* total) {
    LPSDK_REFUSE_IF(name == nullptr, "PrinterQuery::getFormatFileContent file_name param invalid ");
    LPSDK_REFUSE_IF(total == nullptr,
                    "PrinterQuery::getFormatFileContent total_len param invalid ");
    std::string stored = std::string(name) + (storedExtension ? storedExtension : "");
    // A writable copy, because the generator takes a plain char pointer; the caller's own name
    // stays as it was.
    std::vector<char> storedName(stored.begin(), stored.end());
    storedName.push_back('\0');
    CommandMethord* generator = getCommandMethord();
    if (buffer == nullptr && length == nullptr)
        return generator->getFormatFileContent(storedName.data(), nullptr, nullptr, total);

    std::vector<char> content(CommandMethord::kReplyBufferSize + 1, '\0');
    unsigned contentLength = 0;
    CommandErrorCode result =
        generator->getFormatFileContent(storedName.data(), content.data(), &contentLength, total);
    // Keeps the copy within the temporary. The content is copied by length with no terminator
    // added, and `total` keeps the generator's figure, so it can exceed `length`.
    contentLength = std::min<unsigned>(contentLength, CommandMethord::kReplyBufferSize);
    if (buffer != nullptr) std::memcpy(buffer, content.data(), contentLength);
    if (length != nullptr) *length = contentLength;
    return result;
}

CommandErrorCode PrinterQuery::answerSDKVersion(char* buffer, const char* version,
                                                const char* nullMessage) {
    LPSDK_REFUSE_IF(buffer == nullptr, nullMessage);
    std::memcpy(buffer, version, std::strlen(version) + 1);
    return COMMAND_SUCCESS;
}

bool PrinterQuery::queryStatusFlag(int32_t PrinterStatus::*flag) {
    // Starts zeroed, so a flag that the generator leaves alone reads as false. The call below
    // bypasses requestStatus, so a language's override of that does not affect single-flag
    // queries.
    PrinterStatus status{};
    status.size = kStatusSize;
    getCommandMethord()->getPrinterStatus(&status);
    return status.*flag != 0;
}

}  // namespace ORLN
