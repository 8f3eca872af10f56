/*
 * Turns a barcode element into dots on a page. zint is used only as an encoder for most
 * symbologies: it yields a grid of dark and light modules, and the code here sizes, places and
 * fills them from the element's own dimensions. drawSymbol sets up and encodes the symbol, then
 * hands it to one of three painters: bars, square or rectangular modules, or zint's own raster for
 * MaxiCode. Options must be set before encoding, and the painters read the encoded result from the
 * same zint_symbol. Linear symbols can also carry a readable line, rendered on a scratch page and
 * copied over.
 */
#include "preview/Symbols.h"

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "preview/TextRender.h"

namespace ORLN {
namespace preview {

namespace {

// Lets unique_ptr release the symbol on every return path of drawSymbol, along with the bitmap
// zint may have attached to it.
struct ZintDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using ZintSymbol = std::unique_ptr<zint_symbol, ZintDeleter>;

// How a symbology is encoded and painted: twoWidths changes how drawLinear measures a run, matrix
// sends the symbol to drawMatrix.
struct Kind {
    int zint;
    bool twoWidths;  // narrow and wide elements (the others are multiples of the module)
    bool matrix;     // two-dimensional
};

Kind kindOf(Symbology s) {
    switch (s) {
        case Symbology::Code128:
            return {BARCODE_CODE128, false, false};
        case Symbology::Code39:
            return {BARCODE_CODE39, true, false};
        case Symbology::Code93:
            return {BARCODE_CODE93, false, false};
        case Symbology::Code11:
            return {BARCODE_CODE11, true, false};
        case Symbology::Codabar:
            return {BARCODE_CODABAR, true, false};
        case Symbology::Interleaved2of5:
            return {BARCODE_C25INTER, true, false};
        case Symbology::Industrial2of5:
            return {BARCODE_C25IND, true, false};
        case Symbology::Standard2of5:
            return {BARCODE_C25STANDARD, true, false};
        case Symbology::Ean8:
            return {BARCODE_EANX, false, false};
        case Symbology::Ean13:
            return {BARCODE_EANX, false, false};
        case Symbology::UpcA:
            return {BARCODE_UPCA, false, false};
        case Symbology::UpcE:
            return {BARCODE_UPCE, false, false};
        case Symbology::Msi:
            return {BARCODE_MSI_PLESSEY, true, false};
        case Symbology::Plessey:
            return {BARCODE_PLESSEY, true, false};
        case Symbology::Postnet:
            return {BARCODE_POSTNET, false, false};
        case Symbology::Pdf417:
            return {BARCODE_PDF417, false, true};
        case Symbology::Qr:
            return {BARCODE_QRCODE, false, true};
        case Symbology::DataMatrix:
            return {BARCODE_DATAMATRIX, false, true};
        case Symbology::MaxiCode:
            return {BARCODE_MAXICODE, false, true};
        case Symbology::Aztec:
            return {BARCODE_AZTEC, false, true};
        case Symbology::MicroPdf417:
            return {BARCODE_MICROPDF417, false, true};
    }
    // Reached only by a value outside the enumerators, which is then drawn as Code 128.
    return {BARCODE_CODE128, false, false};
}

// zint's size numbers of the Data Matrix symbols, by rows x columns.
int dataMatrixSize(int rows, int columns) {
    // The position plus one is zint's number: 10 x 10 gives 1, 32 x 32 gives 10, 144 x 144 gives
    // 24. The order must therefore not change.
    static const int kSquare[] = {10, 12, 14, 16, 18, 20, 22, 24, 26,  32,  36,  40,
                                  44, 48, 52, 64, 72, 80, 88, 96, 104, 120, 132, 144};
    // Rows, columns, zint's number; the numbering carries on after the 24 squares.
    static const int kRect[][3] = {{8, 18, 25},  {8, 32, 26},  {12, 26, 27},
                                   {12, 36, 28}, {16, 36, 29}, {16, 48, 30}};
    if (rows == columns)
        for (int i = 0; i < 24; ++i)
            if (kSquare[i] == rows) return i + 1;
    for (const auto& r : kRect)
        if (r[0] == rows && r[1] == columns) return r[2];
    // No such size: the caller then leaves option_2 alone and zint chooses the size from the data.
    return 0;
}

// zint packs eight modules to a byte, least significant bit first: column 10 is bit 2 of byte 1.
bool moduleSet(const zint_symbol* z, int row, int column) {
    return (z->encoded_data[row][column >> 3] >> (column & 7)) & 1;
}

int clampDots(int v, int lo, int hi) {
    return std::max(lo, std::min(v, hi));
}

// The readable line: a cell about ten narrow bars high.
TextElement readableText(const std::string& text, int narrow) {
    TextElement t;
    // With narrow = 3 the cell is 30 high and 16 wide (30 * 11 / 20, rounded down). The limits
    // keep the text legible beside very thin bars and bounded beside thick ones.
    t.cellHeight = clampDots(narrow * 10, 14, 80);
    t.cellWidth = std::max(1, t.cellHeight * 11 / 20);
    t.text = text;
    return t;
}

void drawLinear(Page& page, const BarcodeElement& b, const Kind& kind, const zint_symbol* z,
                bool boxOrigin) {
    const int narrow = clampDots(b.narrow, 1, kMaxLabelDots);
    // A wide width that does not exceed the narrow one can't tell the elements apart, so twice the
    // narrow width replaces it: narrow 3 and wide 2 give 6.
    const int wide = clampDots(b.wide > narrow ? b.wide : narrow * 2, 1, kMaxLabelDots);
    // Two-width symbologies: a run of one module is narrow, a longer one wide.
    auto runWidth = [&](int run) -> long long {
        if (kind.twoWidths) return run == 1 ? narrow : wide;
        return (long long)run * narrow;
    };
    // The frame needs the full width before anything is drawn, so the first row's runs, light ones
    // included, are added up here with the same runWidth that paints them.
    long long total = 0;
    for (int c = 0; c < z->width;) {
        int run = 1;
        while (c + run < z->width && moduleSet(z, 0, c + run) == moduleSet(z, 0, c)) ++run;
        total += runWidth(run);
        c += run;
    }
    const int height = b.height > 0 ? std::min(b.height, kMaxLabelDots) : 10 * narrow;
    std::string hrt = reinterpret_cast<const char*>(z->text);
    // zint may leave its text empty; the element's data is shown then.
    if (hrt.empty()) hrt = b.data;
    TextElement line = readableText(hrt, narrow);
    const int gap = b.readable ? std::max(2, narrow * 2) : 0;
    const long long boxH = height + (b.readable ? gap + line.cellHeight : 0);
    const long long barsTop = b.readable && b.readableAbove ? line.cellHeight + gap : 0;
    Frame frame(b.x, b.y, b.rotation, boxOrigin && !b.bottomOrigin, total, boxH);
    // The origin moves to the foot of the bars, not of the whole box, so a readable line below
    // them hangs under b.y.
    if (b.bottomOrigin) frame.moveOrigin(0, -(barsTop + height));

    // Row heights in proportion to zint's (several rows: a bar-height code).
    double sum = 0;
    for (int r = 0; r < z->rows; ++r) sum += std::max(z->row_height[r], 0.0f);
    long long v = barsTop;
    for (int r = 0; r < z->rows; ++r) {
        long long rowH = z->rows == 1 || sum <= 0
                             ? height / z->rows
                             : (long long)std::lround(height * z->row_height[r] / sum);
        // The last row takes what rounding left over, so the rows always fill the height: 100 dots
        // over three equal rows become 33, 33 and 34.
        if (r == z->rows - 1) rowH = barsTop + height - v;
        long long u = 0;
        for (int c = 0; c < z->width;) {
            const bool dark = moduleSet(z, r, c);
            int run = 1;
            while (c + run < z->width && moduleSet(z, r, c + run) == dark) ++run;
            long long w = runWidth(run);
            if (dark) frame.fill(page, u, v, w, rowH);
            u += w;
            c += run;
        }
        v += rowH;
    }
    if (!b.readable) return;
    // The readable line, centred under (or over) the bars, in the same frame.
    const long long textW = textBoxWidth(line);
    // Negative when the text is wider than the bars, which lets it stick out equally on both
    // sides.
    const long long u0 = (total - textW) / 2;
    const long long v0 = b.readableAbove ? 0 : height + gap;
    // Place the line at its spot in the frame by drawing it in a frame of its own.
    Page scratch;
    // The page is as high as the cell because drawText limits a cell to the page's longer side; a
    // smaller page would shrink the characters.
    scratch.reset(int(std::min<long long>(std::max<long long>(textW, 1), kMaxLabelDots)),
                  line.cellHeight);
    drawText(scratch, line, false);
    for (int y = 0; y < scratch.height(); ++y)
        for (int x = 0; x < scratch.width();) {
            if (!scratch.black(x, y)) {
                ++x;
                continue;
            }
            // Each black run goes through the symbol's frame, so the text turns together with the
            // bars.
            int s = x;
            while (x < scratch.width() && scratch.black(x, y)) ++x;
            frame.fill(page, u0 + s, v0 + y, x - s, 1);
        }
}

void drawMatrix(Page& page, const BarcodeElement& b, const zint_symbol* z, bool boxOrigin) {
    long long mw, mh;
    if (b.type == Symbology::Pdf417 || b.type == Symbology::MicroPdf417) {
        // The stacked codes take the larger of the two width fields, and rows three modules high
        // unless a row height is given: width 2 gives 6.
        mw = clampDots(std::max(b.narrow, b.module), 1, 100);
        mh = b.rowHeight > 0 ? clampDots(b.rowHeight, 1, 1000) : 3 * mw;
    } else {
        mw = mh = clampDots(b.module, 1, 100);
    }
    Frame frame(b.x, b.y, b.rotation, boxOrigin && !b.bottomOrigin, mw * z->width, mh * z->rows);
    if (b.bottomOrigin) frame.moveOrigin(0, -mh * z->rows);
    for (int r = 0; r < z->rows; ++r)
        for (int c = 0; c < z->width;) {
            if (!moduleSet(z, r, c)) {
                ++c;
                continue;
            }
            // Neighbouring dark modules are filled as one rectangle, from s up to but not
            // including c.
            int s = c;
            while (c < z->width && moduleSet(z, r, c)) ++c;
            frame.fill(page, s * mw, r * mh, (c - s) * mw, mh);
        }
}

// MaxiCode has hexagonal modules: zint's own raster, scaled to the symbol's
// nominal width of 1.11 inch.
void drawMaxiCode(Page& page, const BarcodeElement& b, zint_symbol* z, int dpi) {
    const float atScaleOne = 299.0f;  // raster width of zint's MaxiCode at scale 1
    // Must be set before ZBarcode_Buffer, which sizes the raster by it. At 300 dpi: 300 * 1.11 /
    // 299, about 1.11.
    z->scale = std::max(0.2f, float(dpi) * 1.11f / atScaleOne);
    if (ZBarcode_Buffer(z, 0) >= ZINT_ERROR || z->bitmap == nullptr) return;
    const long long top = b.bottomOrigin ? (long long)b.y - z->bitmap_height : b.y;
    for (int y = 0; y < z->bitmap_height; ++y) {
        const unsigned char* row = z->bitmap + std::size_t(y) * std::size_t(z->bitmap_width) * 3;
        for (int x = 0; x < z->bitmap_width;) {
            // Three bytes per pixel; the first alone tells dark (below 128) from light.
            if (row[std::size_t(x) * 3] >= 128) {
                ++x;
                continue;
            }
            int s = x;
            while (x < z->bitmap_width && row[std::size_t(x) * 3] < 128) ++x;
            page.span(top + y, (long long)b.x + s, (long long)b.x + x);
        }
    }
}

}  // namespace

bool drawSymbol(Page& page, const BarcodeElement& b, int dpi, bool boxOrigin, std::string& why) {
    const Kind kind = kindOf(b.type);
    ZintSymbol z(ZBarcode_Create());
    if (!z) {
        why = "no memory for a symbol";
        return false;
    }
    z->symbology = kind.zint;
    // The bytes are encoded as they stand, without being read as UTF-8.
    z->input_mode = DATA_MODE;
    z->show_hrt = 1;
    switch (b.type) {
        case Symbology::Pdf417:
            // Values out of range are not passed on, which leaves the choice to zint.
            if (b.ecc >= 0 && b.ecc <= 8) z->option_1 = b.ecc;
            if (b.columns > 0 && b.columns <= 30) z->option_2 = b.columns;
            if (b.rows >= 3 && b.rows <= 90) z->option_3 = b.rows;
            break;
        case Symbology::Qr:
            // The element counts levels from 0, zint from 1: 0 becomes 1 (L), 3 becomes 4 (H).
            if (b.ecc >= 0 && b.ecc <= 3) z->option_1 = b.ecc + 1;
            break;
        case Symbology::DataMatrix: {
            int size = dataMatrixSize(b.rows, b.symbolColumns);
            if (size > 0) z->option_2 = size;
            break;
        }
        case Symbology::MaxiCode: {
            int mode = b.mode >= 2 && b.mode <= 6 ? b.mode : 4;
            z->option_1 = mode;
            break;
        }
        default:
            break;
    }
    std::string data = b.data;
    const bool extensible = b.type == Symbology::Ean13 || b.type == Symbology::Ean8 ||
                            b.type == Symbology::UpcA || b.type == Symbology::UpcE;
    // zint expects the add-on after a plus sign, as in 5901234123457+12. Empty data gets none, so
    // the check for missing content below still catches it.
    if (extensible && !b.addOn.empty() && !data.empty()) data += "+" + b.addOn;
    if (b.type == Symbology::MaxiCode && (z->option_1 == 2 || z->option_1 == 3)) {
        // The primary message (postcode, country, service class) leads the data.
        const std::size_t primary = z->option_1 == 2 ? 15 : 12;
        // Split only when something remains for the body: in mode 2, exactly 15 characters stay
        // whole in data. The second test keeps room for the terminator.
        if (data.size() > primary && primary < sizeof z->primary) {
            std::memcpy(z->primary, data.data(), primary);
            z->primary[primary] = '\0';
            data.erase(0, primary);
        }
    }
    if (data.empty()) {
        why = "a symbol without content";
        return false;
    }
    int rc = ZBarcode_Encode(z.get(), reinterpret_cast<const unsigned char*>(data.data()),
                             int(std::min<std::size_t>(data.size(), 1 << 20)));
    if (rc >= ZINT_ERROR && b.type == Symbology::Codabar) {
        // Codabar without its start and stop characters: the usual A ... A.
        std::string framed = "A" + data + "A";
        // Drops the failed attempt's output before encoding again; 1234 is retried as A1234A. If
        // that fails too, the error reported is the second one.
        ZBarcode_Clear(z.get());
        rc = ZBarcode_Encode(z.get(), reinterpret_cast<const unsigned char*>(framed.data()),
                             int(framed.size()));
    }
    // Codes below ZINT_ERROR are warnings, and the symbol is still drawn.
    if (rc >= ZINT_ERROR) {
        why = z->errtxt;
        return false;
    }
    // Tested before kind.matrix, which is also true for MaxiCode and would draw its hexagons as
    // rectangles.
    if (b.type == Symbology::MaxiCode)
        drawMaxiCode(page, b, z.get(), dpi);
    else if (kind.matrix)
        drawMatrix(page, b, z.get(), boxOrigin);
    else
        drawLinear(page, b, kind, z.get(), boxOrigin);
    return true;
}

}  // namespace preview
}  // namespace ORLN
