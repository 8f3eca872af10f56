// Label composition entry points: thin adapters onto the label editing and
// image facades of the handle's Printer. Value checks belong to the facades.
#include <cstring>
#include <stdexcept>
#include <string>

#include "LabelPrinterSDK.h"
#include "api/EntryPoint.h"
#include "printer/EnumArguments.h"
#include "printer/ImageAndFont.h"
#include "printer/LabelEdit.h"
#include "util/TextUtil.h"

using namespace ORLN;

namespace {

// Texts the entry points themselves must copy or measure: a null one is refused
// here, before anything reaches the facade.
bool refuseNull(const char* entryPoint, const char* argument, const void* value) {
    if (value != nullptr) return false;
    LOGE(entryPoint, argument, "is NULL");
    log::noteSentence(std::string(entryPoint) + " needs a " + argument +
                      ", and it is missing (a null pointer)");
    return true;
}

// The facade belongs to the printer, so the reference must not outlive the lambda that was handed
// the Printer.
LabelEdit& editor(Printer& p) {
    return *p.getLabelEdit();
}

// Changes the pointer type and drops const without copying, so the facade works on the caller's
// own buffer. A null pointer passes through as null.
unsigned char* bytes(const char* text) {
    return reinterpret_cast<unsigned char*>(const_cast<char*>(text));
}

}  // namespace

extern "C" {

LPSDK_API int SetLabelSize(void* hDev, int width, int height) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "width", width, "height", height);
    // The lambda captures the parameters by reference, so it has to run before onPrinter returns.
    // It yields no value itself; the int handed to the caller is the one onPrinter produces. The
    // other adapters here follow the same pattern.
    return entry.onPrinter(hDev, [&](Printer& p) { editor(p).setLabelSize(width, height); });
}

LPSDK_API int SetColumn(void* hDev, int columnNum, int space) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "columnNum", columnNum, "space", space);
    return entry.onPrinter(hDev, [&](Printer& p) { editor(p).setColumn(columnNum, space); });
}

LPSDK_API int PrintText(void* hDev, int x, int y, const char* fontName, const char* text, int angle,
                        int fontSizeH, int fontSizeV, int style) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "x", x, "y", y, "fontName", fontName, "text", text, "angle", angle,
                "fontSizeH", fontSizeH, "fontSizeV", fontSizeV, "style", style);
    // Must stay ahead of the lambda, because building a std::string from null is undefined. Since
    // onPrinter has not run yet, a null text gives the parameter error whatever the state of the
    // handle.
    if (refuseNull("PrintText", "text", text)) return LPSDK_ERR_INVALID_PARAMETER;
    return entry.onPrinter(hDev, [&](Printer& p) {
        // The facade gets a copy of the caller's text, never the caller's buffer.
        std::string copy(text);
        // The length is in bytes, not characters: an "é" stored as UTF-8 counts as 2. For an empty
        // text &copy[0] points at the terminator and the length is 0. The copy dies with the
        // lambda, so the pointer is valid for the duration of this call. fontName has no such copy
        // and goes on as the caller's pointer.
        editor(p).printText(x, y, const_cast<char*>(fontName), &copy[0],
                            static_cast<unsigned>(copy.size()), rotatedArgument(angle, "PrintText"),
                            fontSizeH, fontSizeV, style);
    });
}

LPSDK_API int PrintTrueTypeText(void* hDev, int x, int y, const char* fontName, int fontWidth,
                                int fontHeight, const char* text, int angle, int style) {
    LPSDK_ENTRY_AS(entry, log::SEV_INFO, StdException);
    entry.start(hDev, " x ", x, " y ", y, " fontName ", fontName, " fontWidth ", fontWidth,
                " fontHeight ", fontHeight, " text ", text, " angle ", angle, " style ", style);
    return entry.onPrinter(hDev, [&](Printer& p) {
        // These tests sit inside onPrinter, unlike in PrintText, so a handle that keeps the lambda
        // from running is answered first. The lambda returns nothing, which is why a refusal is
        // thrown. They must precede the UTF-8 checks and strlen below. If both texts are null, the
        // one logged is text.
        if (refuseNull("PrintTrueTypeText", "text", text) ||
            refuseNull("PrintTrueTypeText", "fontName", fontName))
            throw ExceptionSDK(INVALID_PARAMETER);
        // Only a check: the decoded texts are not used further.
        if (is_utf8_string(text) == 0 && is_utf8_string(fontName) == 0 &&
            (!utf8_decodes(fontName) || !utf8_decodes(text))) {
            // A failed decode does not stop the call: both texts are dumped as hex, whichever of
            // them failed, and printing goes on below with the original bytes.
            LOGE(" PrintTrueTypeText wstring_convert error. text hex ",
                 byte_2_str_space(text, static_cast<int>(std::strlen(text))), ", fontName hex ",
                 byte_2_str_space(fontName, static_cast<int>(std::strlen(fontName))));
        }
        LOGI(&p, "set font width to -1");
        // fontWidth is not forwarded; the facade gets -1 in its place. The three low bits of style
        // become separate 0 or 1 arguments, lowest bit first: style 5 gives 1, 0, 1. Higher bits
        // are dropped, so style 8 gives 0, 0, 0.
        editor(p).printTextFreeType(x, y, fontName, -1, fontHeight, text,
                                    rotatedArgument(angle, "PrintTrueTypeText"), style & 1,
                                    (style >> 1) & 1, (style >> 2) & 1);
    });
}

LPSDK_API int PrintBarcode1D(void* hDev, int x, int y, int barcodeType, int rotate,
                             const char* content, int height, int HRI, int narrowBarWidth,
                             int wideBarWidth) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "x", x, "y", y, "barcodeType", barcodeType, "rotate", rotate, "content",
                content, "height", height, "HRI", HRI, "narrowBarWidth", narrowBarWidth,
                "wideBarWidth", wideBarWidth);
    // Needed because strlen below must not see a null pointer; the barcode calls that take
    // contentLen do not measure the content and have no such check.
    if (refuseNull("PrintBarcode1D", "content", content)) return LPSDK_ERR_INVALID_PARAMETER;
    return entry.onPrinter(hDev, [&](Printer& p) {
        // The length comes from strlen, so the content ends at its first zero byte: "12345" is
        // passed with length 5. The two converters turn the caller's plain integers into the
        // argument types of the facade and receive the entry point's name along with the value.
        editor(p).printBarcode1D(x, y, barcodeTypeArgument(barcodeType, "PrintBarcode1D"),
                                 rotatedArgument(rotate, "PrintBarcode1D"), bytes(content),
                                 static_cast<unsigned>(std::strlen(content)), height, HRI,
                                 narrowBarWidth, wideBarWidth);
    });
}

LPSDK_API int PrintBarcodePDF417(void* hDev, int x, int y, int rotate, const char* content,
                                 int contentLen, int securityLevel, int moduleWidth,
                                 int moduleHeight, int row, int col) {
    LPSDK_ENTRY_AS(entry, log::SEV_INFO, StdException);
    entry.start(hDev, "x", x, "y", y, "rotate", rotate, "contentLen", contentLen, "securityLevel",
                securityLevel, "moduleWidth", moduleWidth, "moduleHeight", moduleHeight, "row", row,
                "col", col);
    return entry.onPrinter(hDev, [&](Printer& p) {
        // The content is left out of the start call above, so this is where it gets logged.
        LOGD(&p, "PrintBarcodePDF417  x ", x, " y ", y, ", content: ", content,
             ",contentLen:", contentLen, " SL ", securityLevel);
        // The length is the caller's contentLen, not a strlen, so the data may contain zero bytes.
        // The value is passed on as given, including zero or negative ones.
        editor(p).printBarcodePDF417(x, y, rotatedArgument(rotate, "PrintBarcodePDF417"),
                                     bytes(content), contentLen, securityLevel, moduleWidth,
                                     moduleHeight, row, col);
    });
}

LPSDK_API int PrintBarcodeQR(void* hDev, int x, int y, int rotate, const char* content,
                             int contentLen, char ECCLever, int cellWidth, int model) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "x", x, "y", y, "rotate", rotate, "contentLen", contentLen, "ECCLever",
                ECCLever, "cellWidth", cellWidth, "model", model);
    return entry.onPrinter(hDev, [&](Printer& p) {
        // The cast keeps the character's code, so 'M' goes on as 77. Content and contentLen are
        // handed over unchecked; a null content reaches the facade as null.
        editor(p).printBarcodeQR(x, y, rotatedArgument(rotate, "PrintBarcodeQR"), bytes(content),
                                 contentLen, static_cast<unsigned char>(ECCLever), cellWidth,
                                 model);
    });
}

LPSDK_API int PrintBarcodeMaxicode(void* hDev, int x, int y, const char* content, int contentLen,
                                   int model) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "x", x, "y", y, "contentLen", contentLen, "model", model);
    return entry.onPrinter(hDev, [&](Printer& p) {
        // This symbol takes no rotation, so unlike the other barcode calls there is no
        // rotatedArgument conversion here.
        editor(p).printBarcodeMaxiCode(x, y, bytes(content), contentLen, model);
    });
}

LPSDK_API int PrintBarcodeDatamatrix(void* hDev, int x, int y, int rotate, const char* content,
                                     int contentLen, int row, int col, int moduleSize) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "x", x, "y", y, "rotate", rotate, "contentLen", contentLen, "row", row, "col",
                col, "moduleSize", moduleSize);
    return entry.onPrinter(hDev, [&](Printer& p) {
        // Here row and col come before moduleSize, whereas PrintBarcodePDF417 passes its module
        // sizes first. They are all plain ints, so a swapped pair would still compile.
        editor(p).printBarcodeDataMatrix(x, y, rotatedArgument(rotate, "PrintBarcodeDatamatrix"),
                                         bytes(content), contentLen, row, col, moduleSize);
    });
}

LPSDK_API int PrintImageFile(void* hDev, int x, int y, const char* imagePath) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "x", x, "y", y, "imagePath", imagePath);
    // Three arguments select the printImage overload that takes a path; PrintImageData reaches the
    // in-memory one with four.
    return entry.onPrinter(hDev, [&](Printer& p) { editor(p).printImage(x, y, imagePath); });
}

LPSDK_API int PrintImageData(void* hDev, int x, int y, const char* data, int len) {
    LPSDK_ENTRY(entry);
    // The cast makes start receive a plain address instead of a text: image bytes may contain
    // zeros and need not end with one, so they must not be read as a string.
    entry.start(hDev, "x", x, "y", y, "data", static_cast<const void*>(data), "len", len);
    return entry.onPrinter(hDev, [&](Printer& p) {
        // The bytes are not copied here, so the caller's buffer has to stay valid until the call
        // returns. len is passed on unchecked.
        editor(p).printImage(x, y, reinterpret_cast<const unsigned char*>(data), len);
    });
}

LPSDK_API int PrintStoredImage(void* hDev, int x, int y, const char* imageName) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "x", x, "y", y, "imageName", imageName);
    // const_cast is there to fit the facade's char* parameter; the name is the caller's own
    // string, not a copy.
    return entry.onPrinter(
        hDev, [&](Printer& p) { editor(p).printStoredImage(x, y, const_cast<char*>(imageName)); });
}

LPSDK_API int PrintRectangle(void* hDev, int x, int y, int width, int height, int thickness) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "x", x, "y", y, "width", width, "height", height, "thickness", thickness);
    // Takes one point plus a width and a height, while PrintLine below takes two points.
    return entry.onPrinter(
        hDev, [&](Printer& p) { editor(p).printRectangle(x, y, width, height, thickness); });
}

LPSDK_API int PrintLine(void* hDev, int startX, int startY, int endX, int endY, int thickness) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "startX", startX, "startY", startY, "endX", endX, "endY", endY, "thickness",
                thickness);
    // Start and end are passed in the order given; they are not sorted or swapped here, even when
    // the end lies before the start.
    return entry.onPrinter(
        hDev, [&](Printer& p) { editor(p).printLine(startX, startY, endX, endY, thickness); });
}

LPSDK_API int SetPrinterCodepage(void* hDev, int codepage) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "codepage", codepage);
    // The number goes to the facade as it is, without a converter such as the one used for barcode
    // types.
    return entry.onPrinter(hDev, [&](Printer& p) { editor(p).selectPrinterCodepage(codepage); });
}

LPSDK_API int SetEnglishFontName(void* hDev, const char* fontName, int verticalOffset) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "fontName", fontName, "verticalOffset", verticalOffset);
    return entry.onPrinter(hDev, [&](Printer& p) {
        // fontName is not checked for null or copied on the way to the facade.
        editor(p).SetEnglishFontName(const_cast<char*>(fontName), verticalOffset);
    });
}

LPSDK_API int DownloadImage(void* hDev, const char* imagePath, const char* nameForStored,
                            int method, int customThreshold) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "imagePath", imagePath, "nameForStored", nameForStored, "method", method,
                "customThreshold", customThreshold);
    return entry.onPrinter(hDev, [&](Printer& p) {
        // The cast to unsigned wraps a negative threshold: with a 32-bit int, -1 arrives as
        // 4294967295, so the facade sees a very large value rather than a negative one.
        p.getImageFont()->downloadImage(imagePath, nameForStored, method,
                                        static_cast<unsigned>(customThreshold));
    });
}

LPSDK_API int DownloadImageFile(void* hDev, const char* imagePath, const char* nameForStored) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "imagePath", imagePath, "nameForStored", nameForStored);
    // Passes neither a method nor a threshold, so the conversion settings are left to the facade.
    return entry.onPrinter(
        hDev, [&](Printer& p) { p.getImageFont()->downloadImage(imagePath, nameForStored); });
}

LPSDK_API int SetImageBinaryMethod(void* hDev, int method, int threshold) {
    LPSDK_ENTRY(entry);
    return entry.onPrinter(
        hDev, [&](Printer& p) { p.getImageFont()->setBinaryMethod(method, threshold); });
}

}  // extern "C"

LPSDK_API int PrintEllipse(void* hDev, int x, int y, int radiusH, int radiusV, int thickness) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "x", x, "y", y, "radiusH", radiusH, "radiusV", radiusV, "thickness",
                thickness);
    return entry.onPrinter(
        hDev, [&](Printer& p) { editor(p).printEllipse(x, y, radiusH, radiusV, thickness); });
}

LPSDK_API int PrintTriangle(void* hDev, int x1, int y1, int x2, int y2, int x3, int y3,
                            int thickness) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "x1", x1, "y1", y1, "x2", x2, "y2", y2, "x3", x3, "y3", y3, "thickness",
                thickness);
    return entry.onPrinter(
        hDev, [&](Printer& p) { editor(p).printTriangle(x1, y1, x2, y2, x3, y3, thickness); });
}
