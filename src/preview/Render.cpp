#include "preview/Render.h"

#include <spng.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <variant>

#include "preview/OutputFile.h"
#include "preview/Symbols.h"
#include "preview/TextRender.h"

namespace ORLN {
namespace preview {

namespace {

// The default goes through the same limit as a given side: 6 inches at 600 dpi ask for 3600 dots,
// and the result is the smaller of that and kMaxLabelDots.
int side(int given, int inches, int dpi) {
    if (given <= 0) given = inches * dpi;
    return std::min(given, kMaxLabelDots);
}

// Lets unique_ptr free the encoder on every return path.
struct SpngDeleter {
    void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};

// The PNG encoder's memory. Its compressor takes a few blocks of 64 KiB for
// every picture; given back to the heap each time, they can make the heap
// shrink and grow again around every picture, which costs more than the
// encoding. Each thread keeps up to kKeptBlocks freed blocks of kKeptMin ..
// kKeptMax bytes for the next picture. A block carries its size ahead of it.
constexpr std::size_t kKeptBlocks = 8;
constexpr std::size_t kKeptMin = 16u << 10;
constexpr std::size_t kKeptMax = 1u << 20;
constexpr std::size_t kHeader = alignof(std::max_align_t) > sizeof(std::size_t)
                                    ? alignof(std::max_align_t)
                                    : sizeof(std::size_t);

struct KeptBlocks {
    void* blocks[kKeptBlocks] = {};
    std::size_t count = 0;
    ~KeptBlocks() {
        for (std::size_t i = 0; i < count; ++i) std::free(blocks[i]);
    }
};
thread_local KeptBlocks kept;

std::size_t& blockSize(void* block) {
    return *static_cast<std::size_t*>(block);
}

void* SPNG_CDECL pngMalloc(std::size_t size) {
    if (size > SIZE_MAX - kHeader) return nullptr;
    for (std::size_t i = 0; i < kept.count; ++i) {
        const std::size_t have = blockSize(kept.blocks[i]);
        if (have >= size && have / 2 <= size) {
            void* block = kept.blocks[i];
            kept.blocks[i] = kept.blocks[--kept.count];
            return static_cast<char*>(block) + kHeader;
        }
    }
    void* block = std::malloc(size + kHeader);
    if (block == nullptr) return nullptr;
    blockSize(block) = size;
    return static_cast<char*>(block) + kHeader;
}

void SPNG_CDECL pngFree(void* p) {
    if (p == nullptr) return;
    void* block = static_cast<char*>(p) - kHeader;
    const std::size_t size = blockSize(block);
    if (size >= kKeptMin && size <= kKeptMax && kept.count < kKeptBlocks) {
        kept.blocks[kept.count++] = block;
        return;
    }
    std::free(block);
}

void* SPNG_CDECL pngCalloc(std::size_t count, std::size_t size) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    void* p = pngMalloc(count * size);
    if (p != nullptr) std::memset(p, 0, count * size);
    return p;
}

void* SPNG_CDECL pngRealloc(void* p, std::size_t size) {
    if (p == nullptr) return pngMalloc(size);
    const std::size_t have = blockSize(static_cast<char*>(p) - kHeader);
    if (size <= have) return p;
    void* q = pngMalloc(size);
    if (q == nullptr) return nullptr;
    std::memcpy(q, p, have);
    pngFree(p);
    return q;
}

spng_ctx* newEncoder() {
    static spng_alloc alloc = {pngMalloc, pngRealloc, pngCalloc, pngFree};
    return spng_ctx_new2(&alloc, SPNG_CTX_ENCODER);
}

// Encodes the page row by row into ctx (file or buffer already set).
bool encodeRows(spng_ctx* ctx, const Page& page, std::string& why) {
    spng_ihdr ihdr{};
    // PNG has no image of zero width or height, so an empty side is written as 1.
    ihdr.width = std::uint32_t(std::max(page.width(), 1));
    ihdr.height = std::uint32_t(std::max(page.height(), 1));
    ihdr.bit_depth = 1;
    ihdr.color_type = SPNG_COLOR_TYPE_GRAYSCALE;
    int rc = spng_set_ihdr(ctx, &ihdr);
    // With the progressive flag this call only starts the image and takes no pixels; the rows
    // follow one at a time below. The finalize flag makes the encoder write the closing chunks
    // after the last row.
    if (rc == 0)
        rc = spng_encode_image(ctx, nullptr, 0, SPNG_FMT_PNG,
                               SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
    // PNG grey: 0 is black; the page's set bit is black.
    std::vector<std::uint8_t> row(std::max<std::size_t>(page.stride(), 1));
    for (std::uint32_t y = 0; rc == 0 && y < ihdr.height; ++y) {
        if (page.height() > 0 && page.width() > 0) {
            const std::uint8_t* src = page.row(int(y));
            // Inverts eight dots at a time: 0xF0, four black dots then four white, becomes 0x0F.
            // Unused bits at the row's end flip too, but PNG readers ignore them.
            for (std::size_t i = 0; i < page.stride(); ++i) row[i] = std::uint8_t(~src[i]);
        } else {
            row[0] = 0xFF;
        }
        rc = spng_encode_row(ctx, row.data(), row.size());
    }
    // The encoder answers the last row with SPNG_EOI, which here means the image is complete.
    if (rc == SPNG_EOI) rc = 0;
    if (rc != 0) {
        why = std::string("PNG encoding failed: ") + spng_strerror(rc);
        return false;
    }
    return true;
}

}  // namespace

int pageWidth(const Label& label, int dpi) {
    return side(label.width, 4, dpi);
}

int pageHeight(const Label& label, int dpi) {
    return side(label.height, 6, dpi);
}

namespace {

// What drawing one element needs besides the element: the page, the
// resolution, and where a symbol that was not drawn is told.
struct Canvas {
    Page& page;
    int dpi;
    std::vector<std::string>& warnings;
};

// One draw per element type; drawElement picks it by the element's type.
void draw(const Canvas& c, const TextElement& e) {
    drawText(c.page, e, e.boxOrigin);
}
void draw(const Canvas& c, const BarcodeElement& e) {
    std::string why;
    if (!drawSymbol(c.page, e, c.dpi, e.boxOrigin, why))
        c.warnings.push_back("a symbol at " + std::to_string(e.x) + "," + std::to_string(e.y) +
                             " was not drawn: " + why);
}
void draw(const Canvas& c, const BoxElement& e) {
    drawBox(c.page, e);
}
void draw(const Canvas& c, const LineElement& e) {
    drawLine(c.page, e);
}
void draw(const Canvas& c, const EllipseElement& e) {
    drawEllipse(c.page, e);
}
void draw(const Canvas& c, const TriangleElement& e) {
    drawTriangle(c.page, e);
}
void draw(const Canvas& c, const GraphicElement& e) {
    drawGraphic(c.page, e);
}

void drawElement(const Canvas& canvas, const Element& element) {
    std::visit([&](const auto& e) { draw(canvas, e); }, element);
}

Ink inkOf(const Element& element) {
    return std::visit([](const auto& e) { return e.ink; }, element);
}

}  // namespace

void renderLabel(const Label& label, int dpi, Page& page, std::vector<std::string>& warnings) {
    page.reset(pageWidth(label, dpi), pageHeight(label, dpi));
    const bool home = label.originX != 0 || label.originY != 0;
    // White and exclusive-or elements are drawn here first. It is kept for
    // the thread's next labels: a page allocated per label costs more than
    // the drawing.
    thread_local Page layer;
    bool layerReady = false;
    for (const Element& element : label.elements) {
        const Ink ink = inkOf(element);
        if (ink != Ink::Black && !layerReady) {
            if (layer.width() != page.width() || layer.height() != page.height())
                layer.reset(page.width(), page.height());
            else
                layer.clearDrawn();  // left over from a label that failed
            layerReady = true;
        }
        const Canvas canvas{ink == Ink::Black ? page : layer, dpi, warnings};
        if (home) {
            Element atHome = element;
            moveElement(atHome, label.originX, label.originY);
            drawElement(canvas, atHome);
        } else {
            drawElement(canvas, element);
        }
        if (ink != Ink::Black) page.combine(layer, ink);
    }
    if (label.turned) page.turn();
    if (label.mirrored) page.mirror();
    if (label.inverted) page.invert();
}

bool writePng(const Page& page, const std::string& path, std::string& why) {
    return writeReplacing(
        path,
        [&](std::FILE* f, std::string& reason) {
            std::unique_ptr<spng_ctx, SpngDeleter> ctx(newEncoder());
            if (!ctx) {
                reason = "no memory for the PNG encoder";
                return false;
            }
            if (spng_set_png_file(ctx.get(), f) != 0) {
                reason = "the PNG encoder takes no file";
                return false;
            }
            return encodeRows(ctx.get(), page, reason);
        },
        why);
}

bool encodePng(const Page& page, std::vector<std::uint8_t>& out, std::string& why) {
    std::unique_ptr<spng_ctx, SpngDeleter> ctx(newEncoder());
    if (!ctx) {
        why = "no memory for the PNG encoder";
        return false;
    }
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    if (!encodeRows(ctx.get(), page, why)) return false;
    std::size_t size = 0;
    int error = 0;
    void* png = spng_get_png_buffer(ctx.get(), &size, &error);
    if (png == nullptr) {
        why = std::string("PNG encoding failed: ") + spng_strerror(error);
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(png);
    out.insert(out.end(), bytes, bytes + size);
    pngFree(png);  // the encoder's allocator made it
    return true;
}

}  // namespace preview
}  // namespace ORLN
