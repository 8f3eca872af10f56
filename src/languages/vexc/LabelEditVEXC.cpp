/*
 * Checks the fields of a VEXC label and hands them to the command generator. The supported print
 * methods share one path: refuse or correct the arguments, then call getCommandMethord() inside a
 * column helper that supplies dx, the shift to the right for the copy being drawn. The checks
 * stand ahead of the helper, so an argument is judged once and not again for each column.
 * Operations the language lacks end in notSupported, which throws. The column settings in the
 * constructor and the limits from labelSizeRule feed the shared LabelEdit code.
 */
#include "languages/vexc/LabelEditVEXC.h"

#include <cstring>

#include "log/Log.h"
#include "printer/CommandMethord.h"
#include "printer/FacadeSupport.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

namespace {

// Marked noreturn so that methods declared to give a CommandErrorCode can end with this call and
// need no return statement after it.
[[noreturn]] void notSupported() {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

}  // namespace

LabelEditVEXC::LabelEditVEXC(Printer* printer, PrinterLanguage language)
    : LabelEdit(printer, language) {
    LOGV("LabelEditVEXC: LabelEditVEXC-----in.");
    // These three are inherited fields, so they are set in the body and not in the initializer
    // list. A new object starts with one column, no gap and a width of 0.
    columnGap_ = 0;
    columnCount_ = 1;
    columnWidth_ = 0;
    LOGV("LabelEditVEXC: LabelEditVEXC-----out.");
}

// Supplies the limits as data, so the size check itself stays in the base class. The rule is a
// function static: built once on the first call, in a thread-safe way, and still valid after the
// return, which the reference result needs.
const LabelEdit::LabelSizeRule& LabelEditVEXC::labelSizeRule() const {
    static const LabelSizeRule rule{kMaxPosition,
                                    kMaxPosition,
                                    "LabelEditVEXC::setLabelSize width param invalid",
                                    "LabelEditVEXC::setLabelSize width param invalid",
                                    "LabelEditVEXC::setLabelSize height param invalid",
                                    "LabelEditVEXC::setLabelSize height param invalid",
                                    true};
    return rule;
}

// Refuses bad arguments, then sends the text through the generator for each column. The length
// test uses strnlen bounded by textLength, so it reads no further than the caller's claimed
// length: for "ABC" with textLength 5 it finds 3, which is less than 5, and the call is refused,
// while textLength 2 passes and only "AB" is sent.
CommandErrorCode LabelEditVEXC::printText(unsigned x, unsigned y, char* fontName, char* text,
                                          unsigned textLength, ROTATED angle, unsigned hsize,
                                          unsigned vsize, int reverse) {
    // The null test must stay first: || stops there, so fontName[0] is read only through a real
    // pointer. The text check below relies on the same order.
    LPSDK_REFUSE_IF(fontName == nullptr || fontName[0] == '\0',
                    "LabelEditVEXC::printText font_name is invalid");
    LPSDK_REFUSE_IF(text == nullptr || text[0] == '\0', "LabelEditVEXC::printText text is invalid");
    LPSDK_REFUSE_IF(x > kMaxPosition, "LabelEditVEXC::printText x is invalid");
    LPSDK_REFUSE_IF(y > kMaxPosition, "LabelEditVEXC::printText y is invalid");
    // The generator sends textLength bytes: never more than the text holds.
    LPSDK_REFUSE_IF(textLength == 0 || strnlen(text, textLength) < textLength,
                    "LabelEditVEXC::printText text_len invalid", textLength);
    try {
        return forEachColumn([&](uint32_t dx) {
            // Only x moves with the column, y is the same for all of them. Note the argument
            // order: vsize is passed ahead of hsize, unlike in this method's own parameter list.
            return getCommandMethord()->printText(x + dx, y, fontName, text, textLength, angle,
                                                  vsize, hsize, static_cast<unsigned>(reverse));
        });
    } catch (const ExceptionSDK& e) {
        LOGE("LabelEditVEXC::printText error:", e.what());
        // Throws a new exception built from the code and sentence of the caught one, so the caller
        // still sees the same reason after the log line. Exceptions of other types are not caught
        // here and pass straight through.
        throw ExceptionSDK(static_cast<tagExceptionCommunicationValue>(e.GetErrorCode()),
                           e.sentence());
    }
}

// Validates position, height, narrow bar width and content, then draws per column. The hri,
// wideBarWidth, type and rotation values are handed on as given. Content must hold contentLength
// bytes before any NUL, so data with an embedded zero byte inside that length is refused.
CommandErrorCode LabelEditVEXC::printBarcode1D(unsigned x, unsigned y, BARCODETYPE type,
                                               ROTATED rotation, unsigned char* content,
                                               unsigned contentLength, unsigned height,
                                               unsigned hri, unsigned narrowBarWidth,
                                               unsigned wideBarWidth) {
    LPSDK_REFUSE_IF(x > kMaxPosition, "LabelEditVEXC::printBarcode1D x is invalid");
    LPSDK_REFUSE_IF(y > kMaxPosition, "LabelEditVEXC::printBarcode1D y is invalid");
    LPSDK_REFUSE_IF(height > 999, "LabelEditVEXC::printBarcode1D height is invalid");
    // Both ends are tested because 0 is a possible unsigned value: 1 and 10 pass, 0 and 11 are
    // refused.
    LPSDK_REFUSE_IF(narrowBarWidth < 1 || narrowBarWidth > 10,
                    "LabelEditVEXC::printBarcode1D narrow_bar_width is invalid");
    LPSDK_REFUSE_IF(content == nullptr, "LabelEditVEXC: printBarcode1D-----content is NULL.");
    // The generator sends contentLength bytes: never more than the text holds.
    LPSDK_REFUSE_IF(contentLength == 0 ||
                        strnlen(reinterpret_cast<char*>(content), contentLength) < contentLength,
                    "LabelEditVEXC: printBarcode1D-----content_len invalid", contentLength);
    return forEachColumn([&](uint32_t dx) {
        return getCommandMethord()->printBarcode1D(
            x + dx, y, static_cast<unsigned>(type), static_cast<unsigned>(rotation), content,
            contentLength, height, hri, narrowBarWidth, wideBarWidth);
    });
}

CommandErrorCode LabelEditVEXC::printStoredImage(unsigned, unsigned, char*) {
    notSupported();
}

CommandErrorCode LabelEditVEXC::printRectangle(unsigned x, unsigned y, unsigned width,
                                               unsigned height, unsigned thickness) {
    LPSDK_REFUSE_IF(x > kMaxPosition, "LabelEditVEXC::printRectangle x too large");
    LPSDK_REFUSE_IF(y > kMaxPosition, "LabelEditVEXC::printRectangle y too large");
    LPSDK_REFUSE_IF(width > kMaxPosition, "LabelEditVEXC::printRectangle width too large");
    LPSDK_REFUSE_IF(height > kMaxPosition, "LabelEditVEXC::printRectangle height too large");
    // A thickness out of range is corrected and logged, not refused, unlike the position and size
    // above: 10000 becomes 1, and 9999 is kept. A thickness of 0 passes on unchanged.
    if (thickness > kMaxPosition) {
        LOGE("LabelEditVEXC::printRectangle thickness invalid", thickness, ", set to default 1.");
        thickness = 1;
    }
    return forEachColumn([&](uint32_t dx) {
        return getCommandMethord()->PrintRectangle(x + dx, y, width, height, thickness);
    });
}

CommandErrorCode LabelEditVEXC::printEllipse(unsigned, unsigned, unsigned, unsigned, unsigned) {
    notSupported();
}

CommandErrorCode LabelEditVEXC::printLine(unsigned startX, unsigned startY, unsigned endX,
                                          unsigned endY, unsigned thickness) {
    LPSDK_REFUSE_IF(startX > kMaxPosition, "LabelEditVEXC::printLine start_x too large");
    LPSDK_REFUSE_IF(startY > kMaxPosition, "LabelEditVEXC::printLine start_y too large");
    LPSDK_REFUSE_IF(endX > kMaxPosition, "LabelEditVEXC::printLine end_x too large");
    LPSDK_REFUSE_IF(endY > kMaxPosition, "LabelEditVEXC::printLine end_y too large");
    // The limit here is far lower than for a rectangle: 7 is kept, 8 is drawn as 1. The label
    // still gets its line, and the log tells why it is thin.
    if (thickness > 7) {
        LOGE("LabelEditVEXC::printLine thickness invalid", thickness, ", set to default 1.");
        thickness = 1;
    }
    return forEachColumn([&](uint32_t dx) {
        // Both ends take the same shift, which keeps the length and slope of the line. From 10 to
        // 110 with dx 400 it runs from 410 to 510.
        return getCommandMethord()->PrintLine(startX + dx, startY, endX + dx, endY, thickness);
    });
}

CommandErrorCode LabelEditVEXC::clearPrintBuffer() {
    notSupported();
}

CommandErrorCode LabelEditVEXC::printBarcodePDF417(unsigned, unsigned, ROTATED, unsigned char*,
                                                   unsigned, unsigned, unsigned, unsigned, unsigned,
                                                   unsigned) {
    // Logged before the throw, since notSupported does not write a log line itself.
    LOGE("LabelEditVEXC::printBarcodePDF417 REQUEST_NOT_SUPPORTED");
    notSupported();
}

// Settles the content length and the error correction level first, then draws per column through
// the refusable variant of the column helper, which also takes the operation name. The module size
// and model are handed on without a check here.
CommandErrorCode LabelEditVEXC::printBarcodeQR(unsigned x, unsigned y, ROTATED rotation,
                                               unsigned char* content, unsigned contentLength,
                                               unsigned char ecc, unsigned moduleSize,
                                               unsigned model) {
    // Must come before the length is worked out, because strlen below reads through this pointer.
    LPSDK_REFUSE_IF(content == nullptr, "LabelEditVEXC::printBarcodeQR content is NULL");
    LPSDK_REFUSE_IF(x > kMaxPosition, "LabelEditVEXC::printBarcodeQR x too large");
    LPSDK_REFUSE_IF(y > kMaxPosition, "LabelEditVEXC::printBarcodeQR y too large");
    // 0 takes the content up to its NUL (below); a negative length is refused.
    checkContentLength("LabelEditVEXC::printBarcodeQR", contentLength, true);
    // With a length of 0 the content has to end in a NUL, or strlen runs past it. "HELLO" with
    // length 0 becomes 5.
    if (contentLength == 0) {
        contentLength = static_cast<unsigned>(std::strlen(reinterpret_cast<char*>(content)));
        LOGI("LabelEditVEXC::printBarcodeQR content_len is 0, set to strlen", contentLength);
    }
    // Catches the case left over from the step above: a length of 0 whose content starts with the
    // NUL is still 0 here.
    LPSDK_REFUSE_IF(contentLength == 0, "LabelEditVEXC::printBarcodeQR content is empty");
    // The comparison is case-sensitive, so 'h' is replaced by 'M' just as an unknown letter is.
    // The symbol is then drawn at that level and the call is not refused.
    if (ecc != 'H' && ecc != 'Q' && ecc != 'M' && ecc != 'L') {
        LOGW("LabelEditVEXC::printBarcodeQR ECC_lever invalid ", static_cast<char>(ecc),
             ", set to defalut 'M'.");
        ecc = 'M';
    }
    return forEachColumnRefusable("LabelEditVEXC::printBarcodeQR", [&](uint32_t dx) {
        return getCommandMethord()->printBarcodeQRCODE(x + dx, y, static_cast<unsigned>(rotation),
                                                       content, contentLength, ecc, moduleSize,
                                                       model);
    });
}

CommandErrorCode LabelEditVEXC::printBarcodeMaxiCode(unsigned, unsigned, unsigned char*, unsigned,
                                                     unsigned) {
    notSupported();
}

CommandErrorCode LabelEditVEXC::printBarcodeDataMatrix(unsigned, unsigned, ROTATED, unsigned char*,
                                                       unsigned, unsigned, unsigned, unsigned) {
    notSupported();
}

CommandErrorCode LabelEditVEXC::selectPrinterCodepage(int) {
    notSupported();
}

}  // namespace ORLN
