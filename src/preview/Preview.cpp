/*
 * Checks a request, has the interpreter of its language fill a Document, then draws the labels one
 * after another onto one reused page and writes each as a PNG. An error in the stream, or a stream
 * without labels, ends the call before anything is written. Failures come back as a result code
 * with their reason in errorText, which on success carries the warnings instead. Exceptions of the
 * drawing and of memory allocation are turned into result codes at the end, so neither leaves the
 * call.
 */
#include "preview/Preview.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "LabelPrinterSDK.h"
#include "preview/Interpreter.h"
#include "preview/Render.h"
#include "preview/TextRender.h"

namespace ORLN {
namespace preview {

namespace {

// At most this many pages are written for one stream; the labels past it
// are counted and named in the result's text.
constexpr std::size_t kMaxPages = 1000;

// "<stem>-k<ext>" for label k > 1 ("out/a.png" -> "out/a-2.png").
std::string pagePath(const std::string& path, std::size_t k) {
    if (k == 1) return path;
    std::size_t slash = path.find_last_of('/');
    std::size_t dot = path.find_last_of('.');
    // A dot counts as the start of an extension only inside the last path component and not as its
    // first character. For k = 2, "out.d/a" becomes "out.d/a-2" and "out/.png" becomes
    // "out/.png-2".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot == (slash == std::string::npos ? 0 : slash + 1))
        return path + "-" + std::to_string(k);
    return path.substr(0, dot) + "-" + std::to_string(k) + path.substr(dot);
}

// The resolutions the renderer draws at.
constexpr int kResolutions[] = {LPSDK_PREVIEW_RESOLUTIONS};

bool drawsAt(int dpi) {
    return std::find(std::begin(kResolutions), std::end(kResolutions), dpi) !=
           std::end(kResolutions);
}

// "203, 300 or 600".
std::string resolutionNames() {
    const std::size_t n = std::size(kResolutions);
    std::string text = std::to_string(kResolutions[0]);
    // Only the last resolution fails i + 1 < n, so it alone is joined with " or ".
    for (std::size_t i = 1; i < n; ++i)
        text += (i + 1 < n ? ", " : " or ") + std::to_string(kResolutions[i]);
    return text;
}

// The fallback text for an error whose Document carries no text of its own.
const char* errorName(StreamError e) {
    switch (e) {
        case StreamError::Truncated:
            return "the stream ends inside a command";
        case StreamError::TooLarge:
            return "the stream asks for more than the preview allows";
        case StreamError::BadArgument:
            return "the stream holds a number that cannot be right";
        default:
            return "";
    }
}

}  // namespace

int renderStreamToPng(int language, const std::uint8_t* data, std::size_t size, int dpi,
                      const std::string& pngPath, PreviewResult& result) {
    // Clears what an earlier call left, so the refusals below report zero counts and no files.
    result = PreviewResult();
    if (!drawsAt(dpi)) {
        result.errorText = "dpi " + std::to_string(dpi) + " is not " + resolutionNames();
        return LPSDK_ERR_INVALID_PARAMETER;
    }
    InterpretFn interpret = findInterpreter(language);
    if (interpret == nullptr) {
        result.errorText = "language " + std::to_string(language) + " has no preview";
        return LPSDK_ERR_INVALID_PARAMETER;
    }
    if (pngPath.empty()) {
        result.errorText = "no PNG path given";
        return LPSDK_ERR_INVALID_PARAMETER;
    }
    // A null pointer with size 0 passes; the size test of the next check then keeps data from
    // being read.
    if (data == nullptr && size > 0) {
        result.errorText = "no command data given";
        return LPSDK_ERR_INVALID_PARAMETER;
    }
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        data += 3;
        size -= 3;
    }
    try {
        Document doc;
        InterpretOptions options;
        options.dpi = dpi;
        interpret(data, size, options, doc);
        // Copied before the error checks, so a failed stream still reports its counts. This is the
        // number of labels printed, which may exceed the pages written.
        result.labels = int(doc.labels.size());
        result.unknownCount = doc.unknownCount;
        result.firstUnknown = doc.firstUnknown;
        // Short enough for the report's message (255 bytes) beside a warning.
        result.unknownList = unknownList(doc, 180);
        const std::string notUnderstood =
            doc.unknownCount > 0 ? "not understood: " + result.unknownList : std::string();
        // Labels completed before the error are not drawn either.
        if (doc.error != StreamError::None) {
            result.errorText = doc.errorText.empty() ? errorName(doc.error) : doc.errorText;
            if (!notUnderstood.empty()) result.errorText += "; " + notUnderstood;
            return LPSDK_ERR_INVALID_DATA;
        }
        if (doc.labels.empty()) {
            result.errorText = "the stream prints no label";
            if (!notUnderstood.empty()) result.errorText += "; " + notUnderstood;
            return LPSDK_ERR_INVALID_DATA;
        }
        std::vector<std::string> warnings;
        Page page;
        const std::size_t pages = std::min(doc.labels.size(), kMaxPages);
        for (std::size_t k = 0; k < pages; ++k) {
            renderLabel(doc.labels[k], dpi, page, warnings);
            std::string path = pagePath(pngPath, k + 1);
            std::string why;
            // The first file that fails ends the run. Files written before it stay on disk and
            // remain listed in result, so a failure at label 3 leaves pages at 2.
            if (!writePng(page, path, why)) {
                result.errorText = why;
                return LPSDK_ERR_OPEN_FILE;
            }
            result.files.push_back(path);
            result.pages++;
        }
        // Goes to the front because only the first warning reaches errorText; at the back, a
        // symbol that was not drawn would hide it. With 1200 labels, labels is 1200 and pages is
        // 1000.
        if (doc.labels.size() > pages)
            warnings.insert(warnings.begin(),
                            "the stream prints " + std::to_string(doc.labels.size()) +
                                " labels; the first " + std::to_string(kMaxPages) + " were drawn");
        result.errorText = notUnderstood;
        if (!warnings.empty())
            result.errorText += (result.errorText.empty() ? "" : "; ") + warnings.front();
        return LPSDK_OK;
    } catch (const RenderError& e) {
        // Replaces any text set so far; the counts and the files already written stay in result.
        result.errorText = e.what();
        return e.code();
    } catch (const std::bad_alloc&) {
        result.errorText = "no memory to render the stream";
        return LPSDK_ERR_MEMORY_OPERATION;
    }
}

}  // namespace preview
}  // namespace ORLN
