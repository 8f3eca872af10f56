#include "languages/vexa/LabelEditVEXA.h"

#include <cstring>
#include <string>

#include "log/Log.h"
#include "printer/CommandMethord.h"
#include "printer/FacadeSupport.h"
#include "util/ExceptionSDK.h"
#include "util/TextUtil.h"

namespace ORLN {

namespace {

// The noreturn attribute lets methods that return CommandErrorCode consist of this call alone,
// with no unreachable return statement after it.
[[noreturn]] void notSupported() {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

// The content length, or the length up to the NUL when the caller gave 0.
unsigned contentLengthOf(const char* operation, const unsigned char* content, unsigned length) {
    // An explicit length is taken as it is, so content with embedded NUL bytes is not cut short.
    if (length != 0) return length;
    // Reached only with length 0, where content must be non-null and NUL-terminated; callers test
    // for null first. Empty content gives 0 again, so a caller that cannot accept that has to
    // check the result.
    length = static_cast<unsigned>(std::strlen(reinterpret_cast<const char*>(content)));
    LOGI(operation, "content_len is 0, set to strlen ", length);
    return length;
}

}  // namespace

// Only upper bounds are tested here, so a width or height of 0 goes on to sendLabelSize.
CommandErrorCode LabelEditVEXA::setLabelSize(unsigned width, unsigned height) {
    LPSDK_REFUSE_IF(width > kMaxField, "LabelEditVEXA::setLabelSize width param invalid ");
    LPSDK_REFUSE_IF(height > kMaxField, "LabelEditVEXA::setLabelSize height param invalid ");
    return sendLabelSize(width, height);
}

// Unlike the two-dimensional barcodes, text needs an explicit length: 0 is refused rather than
// measured with strlen.
CommandErrorCode LabelEditVEXA::printText(unsigned x, unsigned y, char* fontName, char* text,
                                          unsigned textLength, ROTATED angle, unsigned hsize,
                                          unsigned vsize, int reverse) {
    LPSDK_REFUSE_IF(fontName == nullptr || fontName[0] == '\0',
                    "LabelEditVEXA::printText font_name is invalid ");
    LPSDK_REFUSE_IF(text == nullptr || text[0] == '\0' || textLength == 0,
                    "LabelEditVEXA::printText text is invalid ");
    checkContentLength("LabelEditVEXA::printText", textLength, false);
    LPSDK_REFUSE_IF(x > kMaxField, "LabelEditVEXA::printText x is invalid ");
    LPSDK_REFUSE_IF(y > kMaxField, "LabelEditVEXA::printText y is invalid ");
    return forEachColumn([&](uint32_t dx) {
        // The generator takes height before width, so vsize is passed ahead of hsize. Keeping this
        // method's own parameter order here would compile without complaint and swap the two
        // scales.
        return getCommandMethord()->printText(x + dx, y, fontName, text, textLength, angle, vsize,
                                              hsize, static_cast<unsigned>(reverse));
    });
}

// The barcode type is not checked here; the generator accepts 1 to 9 and answers with an error
// code for others. Content length has no strlen fallback, so the caller must supply it.
CommandErrorCode LabelEditVEXA::printBarcode1D(unsigned x, unsigned y, BARCODETYPE type,
                                               ROTATED rotation, unsigned char* content,
                                               unsigned contentLength, unsigned height,
                                               unsigned hri, unsigned narrowBarWidth,
                                               unsigned wideBarWidth) {
    LPSDK_REFUSE_IF(content == nullptr, "LabelEditVEXA::printBarcode1D content is NULL ");
    checkContentLength("LabelEditVEXA::printBarcode1D", contentLength, false);
    LPSDK_REFUSE_IF(x > kMaxField, "LabelEditVEXA::printBarcode1D x is invalid ");
    LPSDK_REFUSE_IF(y > kMaxField, "LabelEditVEXA::printBarcode1D y is invalid ");
    // A height of 0 passes. A negative value converted by the caller arrives as a huge unsigned
    // number, for example -1 as 4294967295, and is refused by the same test.
    LPSDK_REFUSE_IF(height > 999, "LabelEditVEXA::printBarcode1D height is invalid ");
    LPSDK_REFUSE_IF(narrowBarWidth < 1 || narrowBarWidth > 24,
                    "LabelEditVEXA::printBarcode1D narrow_bar_width is invalid ");
    LPSDK_REFUSE_IF(wideBarWidth < 1 || wideBarWidth > 24,
                    "LabelEditVEXA::printBarcode1D wide_bar_width is invalid ");
    return forEachColumn([&](uint32_t dx) {
        return getCommandMethord()->printBarcode1D(
            x + dx, y, static_cast<unsigned>(type), static_cast<unsigned>(rotation), content,
            contentLength, height, hri, narrowBarWidth, wideBarWidth);
    });
}

CommandErrorCode LabelEditVEXA::printStoredImage(unsigned x, unsigned y, char* imageName) {
    try {
        LPSDK_REFUSE_IF(imageName == nullptr || imageName[0] == '\0',
                        "LabelEditVEXA::printStoredImage image_name is invalid ");
        LPSDK_REFUSE_IF(x > kMaxField, "LabelEditVEXA::printStoredImage x is invalid ");
        LPSDK_REFUSE_IF(y > kMaxField, "LabelEditVEXA::printStoredImage y is invalid ");
        std::string name = imageName;
        if (str_starts_with(name, "A:") || str_starts_with(name, "B:")) name.erase(0, 2);
        if (str_ends_with(name, ".BMP")) name.erase(name.size() - 4);
        if (name.empty() || name.size() > 8) {
            LOGW("LabelEditVEXA::printStoredImage file name length should between 1 and 8",
                 imageName);
            throw ExceptionSDK(INVALID_PARAMETER);
        }
        return forEachColumn([&](uint32_t dx) {
            return getCommandMethord()->printStoredImage(x + dx, y, name.c_str());
        });
    } catch (const ExceptionSDK& e) {
        LOGE("LabelEditVEXA::printStoredImage-----printStoredImage failed.");
        throw ExceptionSDK(static_cast<tagExceptionCommunicationValue>(e.GetErrorCode()),
                           e.sentence());
    }
}

CommandErrorCode LabelEditVEXA::printRectangle(unsigned x, unsigned y, unsigned width,
                                               unsigned height, unsigned thickness) {
    LPSDK_REFUSE_IF(x > kMaxField, "LabelEditVEXA::printRectangle x too large");
    LPSDK_REFUSE_IF(y > kMaxField, "LabelEditVEXA::printRectangle y too large");
    LPSDK_REFUSE_IF(width > kMaxField, "LabelEditVEXA::printRectangle width too large");
    LPSDK_REFUSE_IF(height > kMaxField, "LabelEditVEXA::printRectangle height too large");
    // An oversized thickness does not stop the rectangle, in contrast to the position and size
    // checks above; it is drawn with thickness 1. A thickness of 0 is passed on unchanged.
    if (thickness > kMaxField) {
        LOGW("LabelEditVEXA::printRectangle thickness invalid ", thickness, ", set to default 1.");
        thickness = 1;
    }
    return forEachColumn([&](uint32_t dx) {
        return getCommandMethord()->PrintRectangle(x + dx, y, width, height, thickness);
    });
}

CommandErrorCode LabelEditVEXA::printEllipse(unsigned, unsigned, unsigned, unsigned, unsigned) {
    notSupported();
}

CommandErrorCode LabelEditVEXA::printLine(unsigned startX, unsigned startY, unsigned endX,
                                          unsigned endY, unsigned thickness) {
    LPSDK_REFUSE_IF(startX > kMaxField, "LabelEditVEXA::printLine start_x too large");
    LPSDK_REFUSE_IF(startY > kMaxField, "LabelEditVEXA::printLine start_y too large");
    LPSDK_REFUSE_IF(endX > kMaxField, "LabelEditVEXA::printLine end_x too large");
    LPSDK_REFUSE_IF(endY > kMaxField, "LabelEditVEXA::printLine end_y too large");
    // The line record holds its thickness in three digits.
    if (thickness > kMaxLineThickness) {
        LOGE("LabelEditVEXA::printLine thickness invalid ", thickness, ", set to default 1.");
        thickness = 1;
    }
    return forEachColumn([&](uint32_t dx) {
        // Both ends move by the same dx, so length and slope are kept: with dx 400, a line from x
        // 10 to x 60 runs from 410 to 460.
        return getCommandMethord()->PrintLine(startX + dx, startY, endX + dx, endY, thickness);
    });
}

CommandErrorCode LabelEditVEXA::printBarcodePDF417(unsigned x, unsigned y, ROTATED rotation,
                                                   unsigned char* content, unsigned contentLength,
                                                   unsigned securityLevel, unsigned moduleWidth,
                                                   unsigned moduleHeight, unsigned rows,
                                                   unsigned columns) {
    LPSDK_REFUSE_IF(content == nullptr, "LabelEditVEXA::printBarcodePDF417 content is NULL ");
    LPSDK_REFUSE_IF(x > kMaxField, "LabelEditVEXA::printBarcodePDF417 x too large");
    LPSDK_REFUSE_IF(y > kMaxField, "LabelEditVEXA::printBarcodePDF417 y too large");
    // The length is checked twice around the strlen fallback. The first call passes true because 0
    // still means "measure it"; the second passes false because the measured length is final and
    // may be 0 for empty content. The null test must stay ahead of both, since strlen reads the
    // content.
    checkContentLength("LabelEditVEXA::printBarcodePDF417", contentLength, true);
    contentLength = contentLengthOf("LabelEditVEXA::printBarcodePDF417", content, contentLength);
    checkContentLength("LabelEditVEXA::printBarcodePDF417", contentLength, false);
    // Levels 0 to 8 are kept; a level of 9, for example, is logged and becomes 0 instead of
    // failing the barcode.
    if (securityLevel > 8) {
        LOGW(" printBarcodePDF417 security_evel param invalid ", securityLevel,
             " set to default 0");
        securityLevel = 0;
    }
    return forEachColumnRefusable("LabelEditVEXA::printBarcodePDF417", [&](uint32_t dx) {
        return getCommandMethord()->printBarcodePDF417(x + dx, y, static_cast<unsigned>(rotation),
                                                       content, contentLength, securityLevel,
                                                       moduleHeight, moduleWidth, rows, columns);
    });
}

CommandErrorCode LabelEditVEXA::printBarcodeQR(unsigned x, unsigned y, ROTATED rotation,
                                               unsigned char* content, unsigned contentLength,
                                               unsigned char ecc, unsigned moduleSize,
                                               unsigned model) {
    LPSDK_REFUSE_IF(content == nullptr, "LabelEditVEXA::printBarcodeQR content is NULL ");
    LPSDK_REFUSE_IF(x > kMaxField, "LabelEditVEXA::printBarcodeQR x too large");
    LPSDK_REFUSE_IF(y > kMaxField, "LabelEditVEXA::printBarcodeQR y too large");
    checkContentLength("LabelEditVEXA::printBarcodeQR", contentLength, true);
    // Content and error correction level are settled once before the column loop, so every column
    // prints the same symbol.
    contentLength = contentLengthOf("LabelEditVEXA::printBarcodeQR", content, contentLength);
    ecc = qrEccOrDefault("LabelEditVEXA::printBarcodeQR", ecc);
    return forEachColumnRefusable("LabelEditVEXA::printBarcodeQR", [&](uint32_t dx) {
        return getCommandMethord()->printBarcodeQRCODE(x + dx, y, static_cast<unsigned>(rotation),
                                                       content, contentLength, ecc, moduleSize,
                                                       model);
    });
}

// There is no rotation argument, because the generator's MaxiCode command takes none. Length
// handling follows printBarcodePDF417, with a second check after the fallback.
CommandErrorCode LabelEditVEXA::printBarcodeMaxiCode(unsigned x, unsigned y, unsigned char* content,
                                                     unsigned contentLength, unsigned mode) {
    LPSDK_REFUSE_IF(content == nullptr, "LabelEditVEXA::printBarcodeMaxiCode content is NULL ");
    LPSDK_REFUSE_IF(x > kMaxField, "LabelEditVEXA::printBarcodeMaxiCode x too large");
    LPSDK_REFUSE_IF(y > kMaxField, "LabelEditVEXA::printBarcodeMaxiCode y too large");
    checkContentLength("LabelEditVEXA::printBarcodeMaxiCode", contentLength, true);
    contentLength = contentLengthOf("LabelEditVEXA::printBarcodeMaxiCode", content, contentLength);
    checkContentLength("LabelEditVEXA::printBarcodeMaxiCode", contentLength, false);
    return forEachColumnRefusable("LabelEditVEXA::printBarcodeMaxiCode", [&](uint32_t dx) {
        return getCommandMethord()->printBarcodeMAXICODE(x + dx, y, content, contentLength, mode);
    });
}

// Refused at this level, so the generator's printBarcodeDMATRIX is not reached through this
// method.
CommandErrorCode LabelEditVEXA::printBarcodeDataMatrix(unsigned, unsigned, ROTATED, unsigned char*,
                                                       unsigned, unsigned, unsigned, unsigned) {
    notSupported();
}

CommandErrorCode LabelEditVEXA::selectPrinterCodepage(int) {
    notSupported();
}

CommandErrorCode LabelEditVEXA::printImagePure(unsigned, unsigned, char*) {
    notSupported();
}

CommandErrorCode LabelEditVEXA::SetEnglishFontName(char* fontName, int verticalOffset) {
    LPSDK_REFUSE_IF(fontName == nullptr || fontName[0] == '\0',
                    "LabelEditVEXA::SetEnglishFontName fontName is invalid");
    LPSDK_REFUSE_IF(verticalOffset < -999 || verticalOffset > 999,
                    "LabelEditVEXA::SetEnglishFontName verticalOffset is invalid");
    CommandErrorCode result;
    try {
        result = getCommandMethord()->SetEnglishFont(fontName, verticalOffset);
    } catch (const ExceptionSDK& e) {
        LOGE("LabelEditVEXA: SetEnglishFontName-----SetEnglishFont failed.");
        throw ExceptionSDK(static_cast<tagExceptionCommunicationValue>(e.GetErrorCode()),
                           e.sentence());
    }
    // A name the printer cannot take was not sent: that is not a success.
    LPSDK_REFUSE_IF(result == COMMAND_INVALID_VALUE,
                    "LabelEditVEXA::SetEnglishFontName fontName should be one digit or three "
                    "characters ",
                    fontName);
    return result;
}

}  // namespace ORLN
