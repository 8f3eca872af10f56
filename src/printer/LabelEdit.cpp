#include "printer/LabelEdit.h"

#include <memory>
#include <string>
#include <vector>

#include "log/Log.h"
#include "printer/CommandMethord.h"
#include "printer/FacadeSupport.h"
#include "printer/ImageAndFont.h"
#include "printer/Printer.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

namespace {

// Being noreturn, this lets functions that must return a CommandErrorCode end with the call and no
// return statement.
[[noreturn]] void notSupported() {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

// The three TrueType forms: no language draws TrueType text.
[[noreturn]] void noTrueType() {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED,
                       "TrueType text is not drawn in any printer language (use PrintText with a "
                       "printer font)");
}

ExceptionSDK sameCode(const ExceptionSDK& e) {
    return ExceptionSDK(static_cast<tagExceptionCommunicationValue>(e.GetErrorCode()),
                        e.sentence());
}

}  // namespace

// The language argument is not used at this level. The printer pointer is kept but not owned, so
// the Printer must outlive this object's use of it.
LabelEdit::LabelEdit(Printer* printer, PrinterLanguage) : printer_(printer) {}

LabelEdit::~LabelEdit() {}

// The generator is asked for at each use and not cached, so a call made before the Printer has one
// cannot leave a stale pointer here.
CommandMethord* LabelEdit::getCommandMethord() const {
    return printer_->getCommandMethord();
}

void LabelEdit::refuseValue(const char* operation) {
    LOGE(operation, "value refused by the printer language");
    throw ExceptionSDK(INVALID_PARAMETER);
}

// The upper bound catches negative lengths passed as unsigned: -1 arrives as 4294967295 and is
// refused, and the cast back to int makes the log show -1 again. Zero passes only when the caller
// sets mayBeEmpty.
void LabelEdit::checkContentLength(const char* operation, unsigned length, bool mayBeEmpty) {
    LPSDK_REFUSE_IF(length > static_cast<unsigned>(INT32_MAX) || (length == 0 && !mayBeEmpty),
                    operation, "content_len param invalid ", static_cast<int>(length));
}

const LabelEdit::LabelSizeRule& LabelEdit::labelSizeRule() const {
    // Static storage keeps the returned reference valid after the call; setLabelSize reads its
    // limits and log texts through it.
    static const LabelSizeRule rule{kMaxLabelSize,
                                    kMaxLabelSize,
                                    "LabelEdit::setLabelSize width param invalid ",
                                    "LabelEdit::setLabelSize width param invalid ",
                                    "LabelEdit::setLabelSize height param invalid ",
                                    "LabelEdit::setLabelSize height param invalid ",
                                    true};
    return rule;
}

// Copies by explicit length, so zero bytes inside the content are kept. The copy also gives
// callers a writable buffer that is separate from the caller's content.
std::string LabelEdit::symbolContent(const unsigned char* content, unsigned length) const {
    return std::string(reinterpret_cast<const char*>(content), length);
}

namespace {

[[noreturn]] void refuseSize(const char* text, bool withValue, unsigned value, const char* side,
                             unsigned min, unsigned max) {
    if (withValue)
        LOGE(text, value);
    else
        LOGE(text);
    throw ExceptionSDK(INVALID_PARAMETER, std::string("a label ") + side + " of " +
                                              std::to_string(static_cast<int>(value)) +
                                              " dots is out of range (" + std::to_string(min) +
                                              " to " + std::to_string(max) + ")");
}

}  // namespace

CommandErrorCode LabelEdit::setLabelSize(unsigned width, unsigned height) {
    const LabelSizeRule& rule = labelSizeRule();
    if (width < 2) refuseSize(rule.widthTooSmall, rule.withValue, width, "width", 2, rule.maxWidth);
    if (width > rule.maxWidth)
        refuseSize(rule.widthTooLarge, rule.withValue, width, "width", 2, rule.maxWidth);
    if (height < 1)
        refuseSize(rule.heightTooSmall, rule.withValue, height, "height", 1, rule.maxHeight);
    if (height > rule.maxHeight)
        refuseSize(rule.heightTooLarge, rule.withValue, height, "height", 1, rule.maxHeight);
    return sendLabelSize(width, height);
}

CommandErrorCode LabelEdit::sendLabelSize(unsigned width, unsigned height) {
    uint32_t sent = width;
    if (columnCount_ >= 2) sent = width * columnCount_ + columnGap_ * (columnCount_ - 1);
    CommandErrorCode result = getCommandMethord()->setLabelSize(sent, height);
    columnWidth_ = width;
    return result;
}

unsigned char LabelEdit::qrEccOrDefault(const char* operation, unsigned char ecc) {
    if (ecc == 'H' || ecc == 'Q' || ecc == 'M' || ecc == 'L') return ecc;
    LOGW(std::string(operation) + " ECC_lever invalid ", static_cast<char>(ecc),
         ", set to defalut 'M'.");
    return 'M';
}

CommandErrorCode LabelEdit::printText(unsigned x, unsigned y, char* fontName, char* text,
                                      unsigned textLength, ROTATED angle, unsigned hsize,
                                      unsigned vsize, int reverse) {
    LPSDK_REFUSE_IF(fontName == nullptr, "LabelEdit::printText font_name param invalid ");
    LPSDK_REFUSE_IF(text == nullptr, "LabelEdit::printText text param invalid ");
    LPSDK_REFUSE_ABOVE(x, kMaxCoordinate, "x", "LabelEdit::printText x too large");
    LPSDK_REFUSE_ABOVE(y, kMaxCoordinate, "y", "LabelEdit::printText y too large");
    LPSDK_REFUSE_ABOVE(hsize, kMaxCoordinate, "the font width",
                       "LabelEdit::printText font_size_horizontal too large");
    LPSDK_REFUSE_ABOVE(vsize, kMaxCoordinate, "the font height",
                       "LabelEdit::printText font_size_vertical too large");
    return forEachColumn([&](uint32_t dx) {
        return getCommandMethord()->printText(x + dx, y, fontName, text, textLength, angle, vsize,
                                              hsize, static_cast<unsigned>(reverse));
    });
}

CommandErrorCode LabelEdit::printTextUseTTF(int, int, const char* fontName, int, int,
                                            const char* text, ROTATED, int, int, int) {
    LPSDK_REFUSE_IF(fontName == nullptr, "LabelEdit::printTextUseTTF font_name is invalid ");
    LPSDK_REFUSE_IF(text == nullptr, "LabelEdit::printTextUseTTF text param invalid ");
    noTrueType();
}

CommandErrorCode LabelEdit::printTextFreeType(int, int, const char* fontName, int, int,
                                              const char* text, ROTATED, int, int, int) {
    LPSDK_REFUSE_IF(fontName == nullptr, "LabelEdit::printTextFreeType font_name is invalid");
    LPSDK_REFUSE_IF(text == nullptr, "LabelEdit::printTextFreeType text param invalid ");
    LOGE("LabelEdit: printTextFreeType REQUEST_NOT_SUPPORTED.");
    noTrueType();
}

CommandErrorCode LabelEdit::printTextUseTTFUnicode(int, int, const wchar_t* fontName, int, int,
                                                   const wchar_t* text, ROTATED, int, int, int) {
    LPSDK_REFUSE_IF(fontName == nullptr, "LabelEdit::printTextUseTTFUnicode font_name is invalid ");
    LPSDK_REFUSE_IF(text == nullptr, "LabelEdit::printTextUseTTFUnicode text param invalid ");
    noTrueType();
}

CommandErrorCode LabelEdit::printBarcode1D(unsigned x, unsigned y, BARCODETYPE type,
                                           ROTATED rotation, unsigned char* content,
                                           unsigned contentLength, unsigned height, unsigned hri,
                                           unsigned narrowBarWidth, unsigned wideBarWidth) {
    LPSDK_REFUSE_IF(content == nullptr, "LabelEdit::printBarcode1D content param invalid ");
    LPSDK_REFUSE_IF(height == 0 || height > kMaxCoordinate,
                    "LabelEdit::printBarcode1D height param invalid ");
    LPSDK_REFUSE_ABOVE(x, kMaxCoordinate, "x", "LabelEdit::printBarcode1D x too large");
    LPSDK_REFUSE_ABOVE(y, kMaxCoordinate, "y", "LabelEdit::printBarcode1D y too large");
    return forEachColumn([&](uint32_t dx) {
        return getCommandMethord()->printBarcode1D(
            x + dx, y, static_cast<unsigned>(type), static_cast<unsigned>(rotation), content,
            contentLength, height, hri, narrowBarWidth, wideBarWidth);
    });
}

CommandErrorCode LabelEdit::printStoredImage(unsigned x, unsigned y, char* imageName) {
    LPSDK_REFUSE_IF(imageName == nullptr || imageName[0] == '\0',
                    "LabelEdit::printStoredImage image_name is invalid ");
    // The name check stays outside the try block, so a refused name is logged once; only failures
    // from the column calls get the second log line and are rethrown with the same code.
    try {
        return forEachColumn([&](uint32_t dx) {
            return getCommandMethord()->printStoredImage(x + dx, y, imageName);
        });
    } catch (const ExceptionSDK& e) {
        LOGE("LabelEdit: printStoredImage-----printStoredImage failed.");
        throw sameCode(e);
    }
}

CommandErrorCode LabelEdit::printImage(unsigned x, unsigned y, const char* imagePath) {
    LPSDK_REFUSE_IF(imagePath == nullptr, "LabelEdit::printImage image_name param invalid ");
    // The language's field is built while the file decodes; the packed
    // raster is never held whole.
    std::unique_ptr<ImageFieldEncoder> field = getCommandMethord()->imageFieldEncoder();
    printer_->getImageFont()->decodeImageFileRows(
        imagePath, "LabelEdit: printImage-----open BMP failed. ", *field);
    LPSDK_REFUSE_ABOVE(x, kMaxCoordinate, "x", "LabelEdit::printImageData x too large");
    LPSDK_REFUSE_ABOVE(y, kMaxCoordinate, "y", "LabelEdit::printImageData y too large");
    try {
        return forEachColumn([&](uint32_t dx) { return field->place(x + dx, y); });
    } catch (const ExceptionSDK& e) {
        LOGE("LabelEdit::printImageData-----PrintImage failed.");
        throw sameCode(e);
    }
}

// Takes a whole encoded image file held in memory, not raw pixels; ready-made 1-bit rows belong in
// printImageData.
CommandErrorCode LabelEdit::printImage(unsigned x, unsigned y, const unsigned char* imageData,
                                       int length) {
    LPSDK_REFUSE_IF(imageData == nullptr, "LabelEdit::printImage imageData param invalid ");
    LPSDK_REFUSE_IF(length <= 0, "LabelEdit::printImage length param invalid ", length);
    std::vector<unsigned char> bits;
    int width = 0;
    int height = 0;
    printer_->getImageFont()->imageDecode(imageData, length, bits, width, height);
    return printImageData(x, y, (width + 7) / 8, height, bits.data());
}

CommandErrorCode LabelEdit::printImageData(unsigned x, unsigned y, int bytesPerRow, int rows,
                                           unsigned char* bits) {
    LPSDK_REFUSE_ABOVE(x, kMaxCoordinate, "x", "LabelEdit::printImageData x too large");
    LPSDK_REFUSE_ABOVE(y, kMaxCoordinate, "y", "LabelEdit::printImageData y too large");
    LPSDK_REFUSE_IF(bits == nullptr, "LabelEdit::printImageData data param invalid ");
    LPSDK_REFUSE_IF(bytesPerRow < 1, "LabelEdit::printImageData bytes_per_row param invalid ",
                    bytesPerRow);
    LPSDK_REFUSE_IF(rows < 1, "LabelEdit::printImageData rows param invalid ", rows);
    try {
        return forEachColumn([&](uint32_t dx) {
            return getCommandMethord()->PrintImage(x + dx, y, static_cast<unsigned>(bytesPerRow),
                                                   static_cast<unsigned>(rows),
                                                   reinterpret_cast<char*>(bits));
        });
    } catch (const ExceptionSDK& e) {
        LOGE("LabelEdit::printImageData-----PrintImage failed.");
        throw sameCode(e);
    }
}

// The base version refuses the call with code 11 and sends nothing.
CommandErrorCode LabelEdit::endFormat() {
    notSupported();
}

CommandErrorCode LabelEdit::printRectangle(unsigned x, unsigned y, unsigned width, unsigned height,
                                           unsigned thickness) {
    LPSDK_REFUSE_ABOVE(x, kMaxCoordinate, "x", "LabelEdit::printRectangle x too large");
    LPSDK_REFUSE_ABOVE(y, kMaxCoordinate, "y", "LabelEdit::printRectangle y too large");
    if (thickness == 0 || thickness > kMaxCoordinate) {
        LOGE("LabelEdit::printRectangle thickness invalid ", thickness, ", set to default 1.");
        thickness = 1;
    }
    if (width > kMaxCoordinate || width < thickness) {
        LOGE("LabelEdit::printRectangle width invalid ", width, ", set to default t=", thickness);
        width = thickness;
    }
    if (height > kMaxCoordinate || height < thickness) {
        LOGE("LabelEdit::printRectangle height invalid ", height, ", set to default t=", thickness);
        height = thickness;
    }
    return forEachColumn([&](uint32_t dx) {
        return getCommandMethord()->PrintRectangle(x + dx, y, width, height, thickness);
    });
}

CommandErrorCode LabelEdit::printEllipse(unsigned x, unsigned y, unsigned width, unsigned height,
                                         unsigned thickness) {
    LPSDK_REFUSE_ABOVE(x, kMaxLabelSize, "x", "PrintText x param invalid ", x);
    LPSDK_REFUSE_ABOVE(y, kMaxLabelSize, "y", "PrintText y param invalid ", y);
    LPSDK_REFUSE_ABOVE(width, kMaxCoordinate, "width", "LabelEdit::printEllipse width too large ",
                       width);
    LPSDK_REFUSE_ABOVE(height, kMaxCoordinate, "height",
                       "LabelEdit::printEllipse height too large ", height);
    LPSDK_REFUSE_ABOVE(thickness, kMaxCoordinate, "thickness",
                       "LabelEdit::printEllipse thickness too large ", thickness);
    return forEachColumn([&](uint32_t dx) {
        return getCommandMethord()->PrintEllipse(x + dx, y, width, height, thickness);
    });
}

CommandErrorCode LabelEdit::printLine(unsigned startX, unsigned startY, unsigned endX,
                                      unsigned endY, unsigned thickness) {
    LPSDK_REFUSE_ABOVE(startX, kMaxCoordinate, "startX", "LabelEdit::printLine start_x too large");
    LPSDK_REFUSE_ABOVE(startY, kMaxCoordinate, "startY", "LabelEdit::printLine start_y too large");
    LPSDK_REFUSE_ABOVE(endX, kMaxCoordinate, "endX", "LabelEdit::printLine end_x too large");
    LPSDK_REFUSE_ABOVE(endY, kMaxCoordinate, "endY", "LabelEdit::printLine end_y too large");
    if (thickness == 0 || thickness > kMaxCoordinate) {
        LOGE("LabelEdit::printLine thickness invalid ", thickness, ", set to default 1.");
        thickness = 1;
    }
    return forEachColumn([&](uint32_t dx) {
        return getCommandMethord()->PrintLine(startX + dx, startY, endX + dx, endY, thickness);
    });
}

CommandErrorCode LabelEdit::printTriangle(unsigned x1, unsigned y1, unsigned x2, unsigned y2,
                                          unsigned x3, unsigned y3, unsigned thickness) {
    LPSDK_REFUSE_ABOVE(x1, kMaxCoordinate, "x1", "LabelEdit::printTriangle x1 too large");
    LPSDK_REFUSE_ABOVE(y1, kMaxCoordinate, "y1", "LabelEdit::printTriangle y1 too large");
    LPSDK_REFUSE_ABOVE(x2, kMaxCoordinate, "x2", "LabelEdit::printTriangle x2 too large");
    LPSDK_REFUSE_ABOVE(y2, kMaxCoordinate, "y2", "LabelEdit::printTriangle y2 too large");
    LPSDK_REFUSE_ABOVE(x3, kMaxCoordinate, "x3", "LabelEdit::printTriangle x3 too large");
    LPSDK_REFUSE_ABOVE(y3, kMaxCoordinate, "y3", "LabelEdit::printTriangle y3 too large");
    LPSDK_REFUSE_ABOVE(thickness, kMaxCoordinate, "thickness",
                       "LabelEdit::printTriangle thickness too large");
    return forEachColumn([&](uint32_t dx) {
        return getCommandMethord()->PrintTriangle(x1 + dx, y1, x2 + dx, y2, x3 + dx, y3, thickness);
    });
}

// Only stores the settings; nothing is sent to the printer. A label size set earlier is not sent
// again, so call setLabelSize afterwards to have the new total width take effect.
CommandErrorCode LabelEdit::setColumn(unsigned count, unsigned gap) {
    // Read as signed so that a negative count passed as unsigned is caught: 4294967295 becomes -1
    // and is set to 1. Accepted counts are 1 to 99.
    int signedCount = static_cast<int>(count);
    if (signedCount <= 0 || signedCount >= 100) {
        LOGE("LabelEdit::setColumn column_num", signedCount, " out of bound, set to 1");
        count = 1;
    }
    // Accepted gaps are 0 to 999; 1000 becomes 0. The count and gap are judged separately, so one
    // bad value does not discard the other.
    if (gap >= 1000) {
        LOGE("LabelEdit::setColumn space", gap, " out of bound, set to 0");
        gap = 0;
    }
    columnGap_ = gap;
    columnCount_ = count;
    // Success is returned even when a value was replaced; the log is the only sign of it.
    return COMMAND_SUCCESS;
}

// Sent once and not per column, since it has no position to shift.
CommandErrorCode LabelEdit::clearPrintBuffer() {
    return getCommandMethord()->clearPrintBuffer();
}

CommandErrorCode LabelEdit::printBarcodePDF417(unsigned x, unsigned y, ROTATED rotation,
                                               unsigned char* content, unsigned contentLength,
                                               unsigned securityLevel, unsigned moduleWidth,
                                               unsigned moduleHeight, unsigned rows,
                                               unsigned columns) {
    const std::string operation = std::string(ruleOwner()) + "::printBarcodePDF417";
    LPSDK_REFUSE_IF(content == nullptr, operation + " content is NULL ");
    checkContentLength(operation.c_str(), contentLength, false);
    LPSDK_REFUSE_ABOVE(x, kMaxCoordinate, "x", operation + " x too large");
    LPSDK_REFUSE_ABOVE(y, kMaxCoordinate, "y", operation + " y too large");
    std::string data = symbolContent(content, contentLength);
    return forEachColumnRefusable(operation.c_str(), [&](uint32_t dx) {
        return getCommandMethord()->printBarcodePDF417(
            x + dx, y, static_cast<unsigned>(rotation), reinterpret_cast<unsigned char*>(&data[0]),
            static_cast<unsigned>(data.size()), securityLevel, moduleHeight, moduleWidth, rows,
            columns);
    });
}

CommandErrorCode LabelEdit::printBarcodeQR(unsigned x, unsigned y, ROTATED rotation,
                                           unsigned char* content, unsigned contentLength,
                                           unsigned char ecc, unsigned moduleSize, unsigned model) {
    const std::string operation = std::string(ruleOwner()) + "::printBarcodeQR";
    LPSDK_REFUSE_IF(content == nullptr, operation + " content is NULL ");
    checkContentLength(operation.c_str(), contentLength, false);
    LPSDK_REFUSE_ABOVE(x, kMaxCoordinate, "x", operation + " x too large");
    LPSDK_REFUSE_ABOVE(y, kMaxCoordinate, "y", operation + " y too large");
    ecc = qrEccOrDefault(operation.c_str(), ecc);
    if (model != 1 && model != 2) {
        LOGW(operation + " model invalid ", model, ", set to defalut 2.");
        model = 2;
    }
    std::string data = symbolContent(content, contentLength);
    return forEachColumnRefusable(operation.c_str(), [&](uint32_t dx) {
        return getCommandMethord()->printBarcodeQRCODE(
            x + dx, y, static_cast<unsigned>(rotation), reinterpret_cast<unsigned char*>(&data[0]),
            static_cast<unsigned>(data.size()), ecc, moduleSize, model);
    });
}

CommandErrorCode LabelEdit::printBarcodeMaxiCode(unsigned x, unsigned y, unsigned char* content,
                                                 unsigned contentLength, unsigned mode) {
    if (content == nullptr) throw ExceptionSDK(INVALID_PARAMETER);
    checkContentLength("LabelEdit::printBarcodeMaxiCode", contentLength, true);
    LPSDK_REFUSE_ABOVE(x, kMaxCoordinate, "x", "PrintText x param invalid ", x);
    LPSDK_REFUSE_ABOVE(y, kMaxCoordinate, "y", "PrintText y param invalid ", y);
    return forEachColumnRefusable("LabelEdit::printBarcodeMaxiCode", [&](uint32_t dx) {
        return getCommandMethord()->printBarcodeMAXICODE(x + dx, y, content, contentLength, mode);
    });
}

CommandErrorCode LabelEdit::printBarcodeDataMatrix(unsigned x, unsigned y, ROTATED rotation,
                                                   unsigned char* content, unsigned contentLength,
                                                   unsigned rows, unsigned columns,
                                                   unsigned moduleSize) {
    LPSDK_REFUSE_IF(content == nullptr, "LabelEdit::printBarcodeDMATRIX content is NULL ");
    checkContentLength("LabelEdit::printBarcodeDMATRIX", contentLength, true);
    LPSDK_REFUSE_ABOVE(x, kMaxCoordinate, "x", "LabelEdit::printBarcodeDMATRIX x too large");
    LPSDK_REFUSE_ABOVE(y, kMaxCoordinate, "y", "LabelEdit::printBarcodeDMATRIX y too large");
    return forEachColumnRefusable("LabelEdit::printBarcodeDMATRIX", [&](uint32_t dx) {
        return getCommandMethord()->printBarcodeDMATRIX(x + dx, y, static_cast<unsigned>(rotation),
                                                        content, contentLength, rows, columns,
                                                        moduleSize);
    });
}

// The number is passed on without a range check, and the generator's result code goes back to the
// caller unchanged, so a refusal shows up as a return value unless the generator throws.
CommandErrorCode LabelEdit::selectPrinterCodepage(int codepage) {
    LOGD("LabelEdit::selectPrinterCodepage codepage:", codepage);
    return getCommandMethord()->selectPrinterCodepage(codepage);
}

// Refused with code 11 whatever the arguments are.
CommandErrorCode LabelEdit::SetEnglishFontName(char*, int) {
    notSupported();
}

// This and the other RFID methods below throw code 11 without looking at their arguments, so even
// null pointers give that code and not code 2. Callers must expect an exception, not a returned
// COMMAND_NOT_SUPPORTED.
CommandErrorCode LabelEdit::rfidLogData(unsigned char*, unsigned*) {
    notSupported();
}
CommandErrorCode LabelEdit::rfidCalibrateTransponderPosition(unsigned char*, unsigned char*,
                                                             unsigned char*, unsigned char*,
                                                             unsigned char) {
    notSupported();
}
CommandErrorCode LabelEdit::rfidWriteFormat(unsigned char, unsigned, unsigned, unsigned char, char*,
                                            unsigned) {
    notSupported();
}
// The throw comes before the data buffer or the length is touched, so the caller's variables keep
// their old contents.
CommandErrorCode LabelEdit::rfidReadFormat(unsigned char, unsigned, unsigned, unsigned char,
                                           unsigned char*, unsigned*) {
    notSupported();
}
CommandErrorCode LabelEdit::rfidRetriesNum(unsigned) {
    notSupported();
}
CommandErrorCode LabelEdit::rfidReadAndWritePowerLevel(unsigned, unsigned) {
    notSupported();
}
CommandErrorCode LabelEdit::rfidVerifyEncoding(unsigned char) {
    notSupported();
}
CommandErrorCode LabelEdit::rfidLockOrUnlockTagMemory(unsigned char, unsigned char, unsigned char,
                                                      unsigned char) {
    notSupported();
}
CommandErrorCode LabelEdit::rfidLockMemorySectionPermanently(unsigned, unsigned) {
    notSupported();
}
// Like its neighbours it sends nothing, so a refused setup leaves the printer's state unchanged.
CommandErrorCode LabelEdit::rfidSetUpParameters(unsigned, unsigned char*, unsigned, unsigned,
                                                unsigned char, unsigned char, unsigned) {
    notSupported();
}

}  // namespace ORLN
