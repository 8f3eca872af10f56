// The label preview: a command stream, a command file or a file trace's bytes
// rendered to PNG files.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "LabelPrinterSDK.h"
#include "api/EntryPoint.h"
#include "log/LastError.h"
#include "log/Log.h"
#include "log/ParameterChecks.h"
#include "preview/Preview.h"
#include "printer/Printer.h"
#include "transport/ConnectionFile.h"

namespace {

// A command file larger than this is refused before it is read.
constexpr long kMaxCommandFile = 64L * 1024 * 1024;

// Copies text into a field of `capacity` bytes; a longer text ends at the
// last whole UTF-8 character that fits (these are diagnostics, not data).
void copyText(char* field, std::size_t capacity, const std::string& text) {
    // One byte is kept for the terminator, so capacity must be at least 1. With capacity 8 and six
    // ASCII letters followed by a two-byte character, n starts at 7, lands on the continuation
    // byte and steps back to 6, dropping the split character.
    std::size_t n = std::min(text.size(), capacity - 1);
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// The report's size must be the caller's sizeof.
void checkReport(const PreviewReport* report, const char* function) {
    // A null report is allowed. A wrong size has to throw before anything else is written, since
    // the caller's structure may be smaller than the one clearReport would zero.
    if (report != nullptr && report->size != sizeof(PreviewReport)) {
        LOGE(function, "report size", report->size, "is not", sizeof(PreviewReport));
        throw ORLN::ExceptionSDK(ORLN::INVALID_PARAMETER);
    }
}

void clearReport(PreviewReport* report) {
    if (report == nullptr) return;
    // Skips the leading size member, which the caller set, and zeroes the rest. A call that fails
    // early thus returns zero counts and empty texts.
    std::memset(reinterpret_cast<char*>(report) + sizeof report->size, 0,
                sizeof *report - sizeof report->size);
}

// Renders and fills the report; a failure's text becomes the error line (and
// so the last error).
int preview(const char* function, int language, const std::uint8_t* data, std::size_t size, int dpi,
            const char* pngPath, PreviewReport* report) {
    ORLN::preview::PreviewResult result;
    int code = ORLN::preview::renderStreamToPng(language, data, size, dpi, pngPath, result);
    // Filled before the code is examined, so a failed rendering still hands back its counts and
    // its message.
    if (report != nullptr) {
        report->labels = result.labels;
        report->pages = result.pages;
        // The count is clamped to the int range: 3,000,000,000 would be reported as 2,147,483,647.
        report->unknownCommands =
            static_cast<int>(std::min<std::size_t>(result.unknownCount, 0x7FFFFFFF));
        copyText(report->firstUnknown, sizeof report->firstUnknown, result.firstUnknown);
        copyText(report->message, sizeof report->message, result.errorText);
    }
    if (code != LPSDK_OK) {
        LOGE(function, result.errorText);
        ORLN::log::noteSentence(result.errorText);
    } else {
        // A successful rendering can still carry a text; it is logged as a warning and does not
        // become the last error.
        if (!result.errorText.empty()) LOGW(function, result.errorText);
        LOGI(function, "wrote", result.pages, "page(s) from", result.labels, "label(s)");
    }
    return code;
}

}  // namespace

extern "C" {

LPSDK_API int lpsdk_PreviewData(int language, const char* data, int len, int dpi,
                                const char* pngPath, PreviewReport* report) {
    LPSDK_ENTRY(entry);
    entry.start("language", language, "len", len, "dpi", dpi);
    return entry.run([&]() -> int {
        // The order matters here: the size is verified before clearReport writes, and the report
        // is cleared before the argument checks, so a refused argument does not leave old results
        // in it.
        checkReport(report, "lpsdk_PreviewData");
        clearReport(report);
        ORLN::check_parameter_invalid(pngPath == nullptr, "lpsdk_PreviewData pngPath is NULL");
        ORLN::check_parameter_invalid(len < 0, "lpsdk_PreviewData len is negative");
        // Null data is accepted together with a length of 0, which passes an empty stream to the
        // renderer.
        ORLN::check_parameter_invalid(data == nullptr && len > 0, "lpsdk_PreviewData data is NULL");
        return preview("lpsdk_PreviewData", language, reinterpret_cast<const std::uint8_t*>(data),
                       static_cast<std::size_t>(len), dpi, pngPath, report);
    });
}

LPSDK_API int lpsdk_PreviewFile(int language, const char* commandFile, int dpi, const char* pngPath,
                                PreviewReport* report) {
    LPSDK_ENTRY(entry);
    entry.start("language", language, "file", commandFile, "dpi", dpi);
    return entry.run([&]() -> int {
        checkReport(report, "lpsdk_PreviewFile");
        clearReport(report);
        ORLN::check_parameter_invalid(pngPath == nullptr, "lpsdk_PreviewFile pngPath is NULL");
        ORLN::check_parameter_invalid(commandFile == nullptr,
                                      "lpsdk_PreviewFile commandFile is NULL");
        // Binary mode, because command streams may hold arbitrary bytes that text mode would
        // translate on Windows.
        std::FILE* f = std::fopen(commandFile, "rb");
        if (f == nullptr) {
            std::string text = std::string("the command file ") + commandFile + " cannot be opened";
            // This path returns a code instead of throwing, so the report, the log and the last
            // error are each given the text here.
            if (report) copyText(report->message, sizeof report->message, text);
            LOGE("lpsdk_PreviewFile", text);
            ORLN::log::noteSentence(text);
            return LPSDK_ERR_OPEN_FILE;
        }
        std::vector<std::uint8_t> bytes;
        std::uint8_t chunk[65536];
        std::size_t n;
        bool tooLarge = false;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
            // Tested before the chunk is appended, so the vector never grows past the limit. A
            // file of exactly 67,108,864 bytes passes; one more byte makes the next read trip the
            // test.
            if (bytes.size() + n > static_cast<std::size_t>(kMaxCommandFile)) {
                tooLarge = true;
                break;
            }
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        // fread returns 0 both at the end of the file and on an error, and only ferror tells them
        // apart. It has to be asked before fclose ends the stream's life.
        const bool readError = std::ferror(f) != 0;
        std::fclose(f);
        if (tooLarge || readError) {
            std::string text = std::string("the command file ") + commandFile +
                               (tooLarge ? " is larger than 64 MiB" : " cannot be read");
            if (report) copyText(report->message, sizeof report->message, text);
            LOGE("lpsdk_PreviewFile", text);
            ORLN::log::noteSentence(text);
            // The size limit takes precedence over a read error, in the code as in the text above.
            return tooLarge ? LPSDK_ERR_INVALID_DATA : LPSDK_ERR_FILE_OPERATION;
        }
        return preview("lpsdk_PreviewFile", language, bytes.data(), bytes.size(), dpi, pngPath,
                       report);
    });
}

// Renders what a file-trace handle has written so far. The language comes from the handle, as
// stored by ConnectPrinter, not from the caller.
LPSDK_API int lpsdk_PreviewTrace(void* hDev, int dpi, const char* pngPath, PreviewReport* report) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "dpi", dpi);
    return entry.onHandle(hDev, [&](ORLN::ORLNLabelPrinter& handle) -> int {
        checkReport(report, "lpsdk_PreviewTrace");
        clearReport(report);
        ORLN::check_parameter_invalid(pngPath == nullptr, "lpsdk_PreviewTrace pngPath is NULL");
        ORLN::Connection* connection = handle.getConnection();
        auto* file = dynamic_cast<ORLN::ConnectionFile*>(connection);
        // Two tests are needed: the cast gives null for any other connection class, and line()
        // turns away a ConnectionFile that serves something other than a file.
        if (file == nullptr || file->line() != ORLN::Connection::Line::File) {
            LOGE("lpsdk_PreviewTrace the handle is not a file trace (port type 8)");
            ORLN::log::noteSentence(
                "only a file trace can be previewed: this handle is not one (port type 8)");
            if (report)
                copyText(report->message, sizeof report->message,
                         "the handle is not a file trace (port type 8)");
            return LPSDK_ERR_NOT_SUPPORTED;
        }
        std::vector<std::uint8_t> bytes;
        try {
            // Waits for a command in progress under this lock, so the copy does not end halfway
            // through it. The lock covers only the copying; rendering works on the private bytes
            // and does not hold up other commands.
            std::lock_guard<std::recursive_mutex> hold(handle.getPrinter()->commandLock());
            file->writtenBytes(bytes);
        } catch (const ORLN::ExceptionSDK& e) {
            // Caught only to put a readable reason into the report. The bare throw below passes
            // the same exception on, so the entry still derives the return code from it.
            if (report)
                copyText(report->message, sizeof report->message,
                         e.GetErrorCode() == LPSDK_ERR_NOT_SUPPORTED
                             ? "the trace goes to standard output, which cannot be read back"
                             : "the trace cannot be read back");
            throw;
        }
        return preview("lpsdk_PreviewTrace", handle.getLanguage(), bytes.data(), bytes.size(), dpi,
                       pngPath, report);
    });
}

}  // extern "C"
