// Label composition facade: argument checks with their messages, default
// substitutions, the column layout (every element repeated across labels
// side by side) and the image pipeline from a file or memory down to packed
// 1-bit rows. After its checks each operation calls one operation of the
// Printer's command generator.
//
// Every slot has a body here; a language subclass replaces only the
// operations its own rules change. A subclass that replaces one printImage
// form must add `using LabelEdit::printImage;` so the other stays visible.
// Replacements that place elements should lay them out with forEachColumn /
// forEachColumnRefusable, so the column rules stay in one place.
//
// Results: the generator's result of the last column placed (or of the one
// call made); code 2 for a refused argument, 11 for an operation the
// language lacks; transport failures pass through.
#pragma once

#include <cstdint>
#include <string>

#include "printer/CommandTypes.h"

namespace ORLN {

class Printer;
class CommandMethord;

// Groups of label operations that languages replace together, declared once:
// the base with (virtual, ), a language that replaces the whole group with
// (, override).
// The text, one-dimensional barcode and stored image fields.
#define LPSDK_LABEL_FIELDS(VIRTUAL, OVERRIDE)                                               \
    VIRTUAL CommandErrorCode printText(unsigned x, unsigned y, char* fontName, char* text,  \
                                       unsigned textLength, ROTATED angle, unsigned hsize,  \
                                       unsigned vsize, int reverse) OVERRIDE;               \
    VIRTUAL CommandErrorCode printBarcode1D(                                                \
        unsigned x, unsigned y, BARCODETYPE type, ROTATED rotation, unsigned char* content, \
        unsigned contentLength, unsigned height, unsigned hri, unsigned narrowBarWidth,     \
        unsigned wideBarWidth) OVERRIDE;                                                    \
    VIRTUAL CommandErrorCode printStoredImage(unsigned x, unsigned y, char* imageName) OVERRIDE;

// The drawn shapes.
#define LPSDK_LABEL_SHAPES(VIRTUAL, OVERRIDE)                                                      \
    VIRTUAL CommandErrorCode printRectangle(unsigned x, unsigned y, unsigned width,                \
                                            unsigned height, unsigned thickness) OVERRIDE;         \
    VIRTUAL CommandErrorCode printEllipse(unsigned x, unsigned y, unsigned width, unsigned height, \
                                          unsigned thickness) OVERRIDE;                            \
    VIRTUAL CommandErrorCode printLine(unsigned startX, unsigned startY, unsigned endX,            \
                                       unsigned endY, unsigned thickness) OVERRIDE;

// The two-dimensional symbols.
#define LPSDK_LABEL_SYMBOLS(VIRTUAL, OVERRIDE)                                                     \
    VIRTUAL CommandErrorCode printBarcodePDF417(                                                   \
        unsigned x, unsigned y, ROTATED rotation, unsigned char* content, unsigned contentLength,  \
        unsigned securityLevel, unsigned moduleWidth, unsigned moduleHeight, unsigned rows,        \
        unsigned columns) OVERRIDE;                                                                \
    VIRTUAL CommandErrorCode printBarcodeQR(                                                       \
        unsigned x, unsigned y, ROTATED rotation, unsigned char* content, unsigned contentLength,  \
        unsigned char ecc, unsigned moduleSize, unsigned model) OVERRIDE;                          \
    VIRTUAL CommandErrorCode printBarcodeMaxiCode(unsigned x, unsigned y, unsigned char* content,  \
                                                  unsigned contentLength, unsigned mode) OVERRIDE; \
    VIRTUAL CommandErrorCode printBarcodeDataMatrix(                                               \
        unsigned x, unsigned y, ROTATED rotation, unsigned char* content, unsigned contentLength,  \
        unsigned rows, unsigned columns, unsigned moduleSize) OVERRIDE;

class LabelEdit {
  public:
    // Coordinate and size limit of the placing operations.
    static constexpr unsigned kMaxCoordinate = 32000;
    // Label sizes, and the coordinates of ellipses.
    static constexpr unsigned kMaxLabelSize = 9999;

    LabelEdit(Printer* printer, PrinterLanguage language);
    LabelEdit(const LabelEdit&) = delete;
    LabelEdit& operator=(const LabelEdit&) = delete;
    virtual ~LabelEdit();

    // width 2..9999, height 1..9999. With two or more columns the generator
    // gets width * count + gap * (count - 1); the given width is stored as the
    // column width.
    virtual CommandErrorCode setLabelSize(unsigned width, unsigned height);
    // printText: takes the horizontal size before the vertical one; the generator gets them the
    //   other way round.
    LPSDK_LABEL_FIELDS(virtual, )
    // The three TrueType forms check their texts and then throw 11.
    virtual CommandErrorCode printTextUseTTF(int x, int y, const char* fontName, int width,
                                             int height, const char* text, ROTATED angle, int a,
                                             int b, int c);
    virtual CommandErrorCode printTextFreeType(int x, int y, const char* fontName, int width,
                                               int height, const char* text, ROTATED angle,
                                               int bold, int italic, int underline);
    virtual CommandErrorCode printTextUseTTFUnicode(int x, int y, const wchar_t* fontName,
                                                    int width, int height, const wchar_t* text,
                                                    ROTATED angle, int a, int b, int c);
    // Decodes the image file (code 5 when it cannot be opened; PNG and JPEG
    // are read in pieces, other formats whole) and places the packed rows as
    // the memory form does.
    virtual CommandErrorCode printImage(unsigned x, unsigned y, const char* imagePath);
    // Decodes and binarises a whole image file held in memory with the
    // method and threshold of the Printer's ImageAndFont facade.
    virtual CommandErrorCode printImage(unsigned x, unsigned y, const unsigned char* imageData,
                                        int length);
    // Packed 1-bit rows: bytesPerRow = (width + 7) / 8, most significant bit
    // leftmost, set bit = black dot; `bits` holds bytesPerRow * rows bytes.
    virtual CommandErrorCode printImageData(unsigned x, unsigned y, int bytesPerRow, int rows,
                                            unsigned char* bits);
    virtual CommandErrorCode endFormat();
    LPSDK_LABEL_SHAPES(virtual, )
    virtual CommandErrorCode printTriangle(unsigned x1, unsigned y1, unsigned x2, unsigned y2,
                                           unsigned x3, unsigned y3, unsigned thickness);
    // count 1..99 (else 1), gap 0..999 (else 0); nothing is sent.
    virtual CommandErrorCode setColumn(unsigned count, unsigned gap);
    virtual CommandErrorCode clearPrintBuffer();
    // printBarcodeQR: ecc is one of 'H', 'Q', 'M', 'L' (else 'M'); model 1 or 2 (else 2).
    LPSDK_LABEL_SYMBOLS(virtual, )
    virtual CommandErrorCode selectPrinterCodepage(int codepage);
    virtual CommandErrorCode SetEnglishFontName(char* fontName, int verticalOffset);

    // RFID encoding: code 11 here; only a language with RFID replaces them.
    virtual CommandErrorCode rfidLogData(unsigned char* buffer, unsigned* length);
    virtual CommandErrorCode rfidCalibrateTransponderPosition(unsigned char* a, unsigned char* b,
                                                              unsigned char* c, unsigned char* d,
                                                              unsigned char e);
    virtual CommandErrorCode rfidWriteFormat(unsigned char format, unsigned start, unsigned count,
                                             unsigned char bank, char* data, unsigned length);
    virtual CommandErrorCode rfidReadFormat(unsigned char format, unsigned start, unsigned count,
                                            unsigned char bank, unsigned char* buffer,
                                            unsigned* length);
    virtual CommandErrorCode rfidRetriesNum(unsigned retries);
    virtual CommandErrorCode rfidReadAndWritePowerLevel(unsigned readLevel, unsigned writeLevel);
    virtual CommandErrorCode rfidVerifyEncoding(unsigned char verify);
    virtual CommandErrorCode rfidLockOrUnlockTagMemory(unsigned char a, unsigned char b,
                                                       unsigned char c, unsigned char d);
    virtual CommandErrorCode rfidLockMemorySectionPermanently(unsigned a, unsigned b);
    virtual CommandErrorCode rfidSetUpParameters(unsigned a, unsigned char* b, unsigned c,
                                                 unsigned d, unsigned char e, unsigned char f,
                                                 unsigned g);

    Printer* getPrinter() const { return printer_; }
    CommandMethord* getCommandMethord() const;

    unsigned getColumnGap() const { return columnGap_; }
    unsigned getColumnCount() const { return columnCount_; }
    unsigned getColumnWidth() const { return columnWidth_; }

  protected:
    // ---- What a language varies in the shared rules ----
    // Label size limits and the error lines of a refused width or height
    // (the value follows the text when withValue is set).
    struct LabelSizeRule {
        unsigned maxWidth;
        unsigned maxHeight;
        const char* widthTooSmall;
        const char* widthTooLarge;
        const char* heightTooSmall;
        const char* heightTooLarge;
        bool withValue;
    };
    virtual const LabelSizeRule& labelSizeRule() const;
    // The facade's name at the head of its QR lines ("LabelEdit::printBarcodeQR ...").
    virtual const char* ruleOwner() const { return "LabelEdit"; }
    // The content of a two-dimensional symbol as the language sends it (base: unchanged).
    virtual std::string symbolContent(const unsigned char* content, unsigned length) const;

    // x offset of column i: i * (column width + gap), unsigned 32-bit.
    uint32_t columnOffset(uint32_t column) const { return column * (columnWidth_ + columnGap_); }
    // Calls place(dx) once per column with the column's x offset (once with 0
    // below two columns) and returns the last result.
    template <typename Place>
    CommandErrorCode forEachColumn(Place&& place) {
        uint32_t count = columnCount_ < 2 ? 1 : columnCount_;
        CommandErrorCode result = COMMAND_SUCCESS;
        for (uint32_t i = 0; i < count; ++i) result = place(columnOffset(i));
        return result;
    }
    // As forEachColumn, for the two-dimensional symbols: the first column the
    // generator refuses with COMMAND_INVALID_VALUE stops the loop with code 2
    // (columns already placed stay in the label).
    template <typename Place>
    CommandErrorCode forEachColumnRefusable(const char* operation, Place&& place) {
        return forEachColumn([&](uint32_t dx) {
            CommandErrorCode result = place(dx);
            if (result == COMMAND_INVALID_VALUE) refuseValue(operation);
            return result;
        });
    }
    [[noreturn]] static void refuseValue(const char* operation);
    // The generator's setLabelSize with the width of all columns (width *
    // count + gap * (count - 1) from two columns on); `width` becomes the
    // column width.
    CommandErrorCode sendLabelSize(unsigned width, unsigned height);
    // `ecc` when it is one of 'H', 'Q', 'M', 'L'; otherwise 'M' with the
    // warning "<operation> ECC_lever invalid <ecc>, set to defalut 'M'.".
    static unsigned char qrEccOrDefault(const char* operation, unsigned char ecc);
    // Code 2 for a content length the caller gave as a negative int (it
    // arrives here as a value above INT32_MAX), or 0 when `mayBeEmpty` is false.
    static void checkContentLength(const char* operation, unsigned length, bool mayBeEmpty);

    Printer* printer_;
    // Column layout; every language starts with gap 0, one column, width 0.
    uint32_t columnGap_ = 0;
    uint32_t columnCount_ = 1;
    uint32_t columnWidth_ = 0;
};

}  // namespace ORLN
