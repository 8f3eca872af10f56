#include "preview/TextRender.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "LabelPrinterSDK.h"

namespace ORLN {
namespace preview {

namespace {

const char* const kFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
// The proportional face: a condensed sans, else the plain one.
const char* const kProportionalFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// Characters of a text in the order drawn: UTF-8 sequences decoded, any
// other byte taken as its Latin-1 character.
std::vector<std::uint32_t> characters(const std::string& s) {
    std::vector<std::uint32_t> out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        unsigned c = p[i];
        // The lead byte tells how many continuation bytes follow. C3 A9 decodes to 0xE9, and a
        // lone E9 at the end of the text gives the same character through Latin-1.
        int extra = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : 0;
        // Needed because bytes from F5 up fail the first test above but pass the one for E0.
        if (c >= 0xF5) extra = 0;
        bool ok = extra > 0 && i + std::size_t(extra) < n;
        std::uint32_t cp = extra == 3 ? c & 7 : extra == 2 ? c & 15 : c & 31;
        for (int k = 1; ok && k <= extra; ++k) {
            // A byte that is no continuation spoils the sequence; then only the lead byte is
            // consumed and the next ones are examined afresh.
            if ((p[i + std::size_t(k)] & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (p[i + std::size_t(k)] & 0x3F);
        }
        if (ok) {
            out.push_back(cp);
            i += std::size_t(extra) + 1;
        } else {
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

// left and top place the bitmap relative to the pen position and the baseline, top counting
// upwards. A character without dots is cached as well, with empty bits, so it is not loaded again.
struct Glyph {
    int left = 0, top = 0, width = 0, rows = 0, pitch = 0, advance = 0;
    std::vector<std::uint8_t> bits;  // 1-bit rows, most significant bit first
};

// One face and the glyphs drawn so far, shared by every render (guarded by
// its mutex). The cache is emptied when it grows past its bound.
class FontCache {
  public:
    static FontCache& instance(bool proportional) {
        static FontCache fixed(false), varying(true);
        return proportional ? varying : fixed;
    }
    std::mutex& lock() { return lock_; }

    // Loads the face on first use or when the font path changed.
    void ensureFace() {
        std::string path = proportional_ ? proportionalFontPath() : previewFontPath();
        if (face_ && path == path_) return;
        dropFace();
        struct stat st;
        if (path.empty() || ::stat(path.c_str(), &st) != 0)
            throw RenderError(LPSDK_ERR_OPEN_FILE,
                              "the preview font " + (path.empty() ? std::string("(none)") : path) +
                                  " does not exist (set LPSDK_PREVIEW_FONT to a TrueType file)");
        if (!library_ && FT_Init_FreeType(&library_) != 0)
            throw RenderError(LPSDK_ERR_UNEXPECTED, "FreeType cannot start");
        if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) {
            face_ = nullptr;
            throw RenderError(LPSDK_ERR_FILE_OPERATION,
                              "the preview font " + path + " is not a font FreeType can read");
        }
        if (!FT_IS_SCALABLE(face_)) {
            dropFace();
            throw RenderError(LPSDK_ERR_FILE_OPERATION,
                              "the preview font " + path + " is not an outline font");
        }
        path_ = path;
        const int upem = face_->units_per_EM;
        lineUnits_ = face_->ascender - face_->descender;
        if (lineUnits_ <= 0) lineUnits_ = upem;
        advanceUnits_ = upem / 2;
        if (FT_Load_Char(face_, '0', FT_LOAD_NO_SCALE) == 0 && face_->glyph->advance.x > 0)
            advanceUnits_ = int(face_->glyph->advance.x);
        sizeW_ = sizeH_ = -1;
    }

    // Pixel em sizes and baseline of a cell.
    struct Scale {
        int emW, emH, baseline;
    };
    // A proportional face takes cellWidth / cellHeight as its width scale.
    Scale scale(int cellWidth, int cellHeight) const {
        const double upem = face_->units_per_EM;
        Scale s;
        s.emH = std::max(1, int(std::lround(cellHeight * upem / lineUnits_)));
        s.emW = proportional_
                    ? std::max(1, int(std::lround(double(s.emH) * cellWidth / cellHeight)))
                    : std::max(1, int(std::lround(cellWidth * upem / advanceUnits_)));
        s.emW = std::min(s.emW, 0xFFFF);
        s.baseline = int(std::lround(double(face_->ascender) * s.emH / upem));
        return s;
    }

    const Glyph* glyph(std::uint32_t cp, int emW, int emH) {
        // Each size has 16 bits in the key below; a larger one would run into its neighbour and
        // name another glyph.
        if (emW > 0xFFFF || emH > 0xFFFF) return nullptr;
        std::uint64_t key =
            (std::uint64_t(cp) << 32) | (std::uint64_t(emW) << 16) | std::uint64_t(emH);
        auto it = glyphs_.find(key);
        if (it != glyphs_.end()) return &it->second;
        // The returned pointer therefore holds only until the next call, which may empty the
        // cache. drawText finishes one glyph before asking for another.
        if (glyphs_.size() >= kMaxGlyphs || glyphBytes_ > kMaxGlyphBytes) {
            glyphs_.clear();
            glyphBytes_ = 0;
        }
        if (sizeW_ != emW || sizeH_ != emH) {
            if (FT_Set_Pixel_Sizes(face_, FT_UInt(emW), FT_UInt(emH)) != 0) return nullptr;
            sizeW_ = emW;
            sizeH_ = emH;
        }
        Glyph g;
        if (FT_Load_Char(face_, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) ==
            0) {
            FT_GlyphSlot slot = face_->glyph;
            const FT_Bitmap& b = slot->bitmap;
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            // FreeType counts advances in 1/64 pixel: 640 is 10 pixels.
            g.advance = int(slot->advance.x >> 6);
            if (b.pixel_mode == FT_PIXEL_MODE_MONO && b.buffer && b.rows > 0 && b.width > 0) {
                g.width = int(b.width);
                g.rows = int(b.rows);
                // Rows are stored without FreeType's padding: 13 dots take 2 bytes.
                g.pitch = (g.width + 7) / 8;
                g.bits.resize(std::size_t(g.pitch) * std::size_t(g.rows));
                for (int r = 0; r < g.rows; ++r) {
                    // A negative pitch means the bottom row comes first in memory: with 3 rows and
                    // pitch -2, the top row is at offset 4.
                    const unsigned char* src =
                        b.buffer + (b.pitch >= 0 ? r * b.pitch : (g.rows - 1 - r) * -b.pitch);
                    std::copy(src, src + g.pitch, g.bits.begin() + std::ptrdiff_t(r) * g.pitch);
                }
            }
        }
        // The structure itself is counted too, so glyphs without dots also use up the budget.
        glyphBytes_ += g.bits.size() + sizeof g;
        return &glyphs_.emplace(key, std::move(g)).first->second;
    }

  private:
    // The cache is emptied when it holds this many glyphs or bytes.
    static constexpr std::size_t kMaxGlyphs = 4096;
    static constexpr std::size_t kMaxGlyphBytes = 16u << 20;

    explicit FontCache(bool proportional) : proportional_(proportional) {}
    ~FontCache() {
        dropFace();
        if (library_) FT_Done_FreeType(library_);
    }
    void dropFace() {
        if (face_) FT_Done_Face(face_);
        face_ = nullptr;
        path_.clear();
        glyphs_.clear();
        glyphBytes_ = 0;
    }

    const bool proportional_;
    std::mutex lock_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    std::string path_;
    // Both are in font units and serve as divisors in scale, so they must not be zero.
    long lineUnits_ = 1;
    int advanceUnits_ = 1;
    int sizeW_ = -1, sizeH_ = -1;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::size_t glyphBytes_ = 0;
};

// A missing cell side follows the other one (a printer cell is about 0.6 as
// wide as it is high); both missing: 10 x 16 dots.
void cellOf(const TextElement& t, int& w, int& h) {
    w = t.cellWidth;
    h = t.cellHeight;
    if (h <= 0 && w <= 0) {
        w = 10;
        h = 16;
    } else if (h <= 0) {
        // A width of 12 alone gives a height of 20, and a height of 20 alone a width of 12.
        h = std::max(1, int(std::lround(w / 0.6)));
    } else if (w <= 0) {
        w = std::max(1, int(std::lround(h * 0.6)));
    }
    w = std::min(w, kMaxLabelDots);
    h = std::min(h, kMaxLabelDots);
}

// Where each character of a text stands: the lines of a block, wrapped and
// justified, with the local position of every character.
struct Placed {
    std::uint32_t cp;
    long long u, v;  // the cell's top-left corner
};
struct Layout {
    std::vector<Placed> chars;
    long long width = 0, height = 0;  // the text box
};

constexpr std::size_t kKeptChars = 4096;

bool isBlock(const TextElement& t) {
    return t.blockWidth > 0 || t.maxLines > 0;
}

// Lays the text out in a cell of cw x ch dots (the font's lock held for a
// proportional face), into the thread's scratch layout: its buffers are kept
// for the next text, so that a render allocates nothing per text, unless a
// long text grew them past kKeptChars.
const Layout& layOut(const TextElement& t, const std::vector<std::uint32_t>& chars, int cw, int ch,
                     FontCache* face, const FontCache::Scale& s) {
    const long long spacing = std::max(t.charSpacing, 0);
    auto advance = [&](std::uint32_t cp) -> long long {
        if (!t.proportional || face == nullptr) return cw + spacing;
        const Glyph* g = face->glyph(cp, s.emW, s.emH);
        return (g ? g->advance : 0) + spacing;
    };
    struct Line {
        std::size_t begin, end;
        long long width;
        bool last;  // of its paragraph: not spread out
    };
    thread_local std::vector<Line> lines;
    thread_local std::vector<long long> adv;
    thread_local Layout out;
    if (adv.capacity() > kKeptChars) {
        std::vector<Line>().swap(lines);
        std::vector<long long>().swap(adv);
        std::vector<Placed>().swap(out.chars);
    }
    lines.clear();
    const bool block = isBlock(t);
    const long long limit = t.blockWidth > 0 ? t.blockWidth : 0;
    adv.assign(chars.size(), 0);
    for (std::size_t i = 0; i < chars.size(); ++i)
        adv[i] = chars[i] == '\n' ? 0 : advance(chars[i]);
    std::size_t i = 0;
    while (i <= chars.size()) {
        // One paragraph: up to the next line break.
        std::size_t stop = i;
        while (stop < chars.size() && !(block && chars[stop] == '\n')) ++stop;
        std::size_t begin = i;
        while (begin <= stop) {
            std::size_t end = begin;
            long long width = 0;
            std::size_t breakAt = std::string::npos;
            while (end < stop) {
                if (limit > 0 && width + adv[end] > limit && end > begin) break;
                if (chars[end] == ' ') breakAt = end;
                width += adv[end++];
            }
            if (end < stop && chars[end] != ' ' && breakAt != std::string::npos && breakAt > begin)
                end = breakAt;  // wrap at the last space that fits
            std::size_t trimmed = end;
            while (trimmed > begin && chars[trimmed - 1] == ' ' && limit > 0) --trimmed;
            long long w = 0;
            for (std::size_t k = begin; k < trimmed; ++k) w += adv[k];
            lines.push_back(Line{begin, trimmed, w, end >= stop});
            while (end < stop && chars[end] == ' ' && limit > 0) ++end;  // the spaces at the wrap
            if (end >= stop) break;
            begin = end;
        }
        i = stop + 1;
        if (!block) break;
    }
    if (t.maxLines > 0 && lines.size() > std::size_t(t.maxLines))
        lines.resize(std::size_t(t.maxLines));
    out.chars.clear();
    out.width = out.height = 0;
    const long long pitch = (long long)ch + std::max(t.lineSpacing, 0);
    for (const Line& l : lines) out.width = std::max(out.width, l.width);
    if (limit > 0) out.width = limit;
    out.height = lines.empty() ? ch : (long long)lines.size() * pitch - std::max(t.lineSpacing, 0);
    out.chars.reserve(chars.size());
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& l = lines[n];
        long long u = 0, gap = 0, spaces = 0;
        if (limit > 0) {
            const long long room = std::max<long long>(0, limit - l.width);
            if (t.justify == Justify::Center) u = room / 2;
            if (t.justify == Justify::Right) u = room;
            if (t.justify == Justify::Full && !l.last) {
                for (std::size_t k = l.begin; k < l.end; ++k) spaces += chars[k] == ' ';
                gap = room;
            }
        }
        long long spread = 0, seen = 0;
        for (std::size_t k = l.begin; k < l.end; ++k) {
            out.chars.push_back(Placed{chars[k], u + spread, (long long)n * pitch});
            u += adv[k];
            if (chars[k] == ' ' && spaces > 0) spread = gap * ++seen / spaces;
        }
    }
    return out;
}

}  // namespace

namespace {

// $LPSDK_PREVIEW_FONT when set, else the first of the files that exists.
template <std::size_t N>
const char* firstFont(const char* const (&files)[N]) {
    const char* env = std::getenv("LPSDK_PREVIEW_FONT");
    if (env && *env) return env;
    struct stat st;
    for (const char* f : files)
        if (::stat(f, &st) == 0) return f;
    return nullptr;
}

}  // namespace

std::string previewFontPath() {
    const char* f = firstFont(kFonts);
    return f ? f : kFonts[0];
}

std::string proportionalFontPath() {
    const char* f = firstFont(kProportionalFonts);
    return f ? f : previewFontPath();
}

namespace {

// The cell of the text, no side larger than the page: what shows of a
// larger one is a few strokes, and no glyph is rasterised larger than that.
void pageCell(const TextElement& t, int pageSide, int& cw, int& ch) {
    cellOf(t, cw, ch);
    cw = std::min(cw, pageSide);
    ch = std::min(ch, pageSide);
}

}  // namespace

long long textBoxWidth(const TextElement& t) {
    int cw, ch;
    cellOf(t, cw, ch);
    const std::vector<std::uint32_t> chars = characters(t.text);
    if (!t.proportional && !isBlock(t))
        return ((long long)cw + std::max(t.charSpacing, 0)) * (long long)chars.size();
    if (!t.proportional) return layOut(t, chars, cw, ch, nullptr, FontCache::Scale{}).width;
    FontCache& cache = FontCache::instance(true);
    std::lock_guard<std::mutex> hold(cache.lock());
    cache.ensureFace();
    return layOut(t, chars, cw, ch, &cache, cache.scale(cw, ch)).width;
}

void drawText(Page& page, const TextElement& t, bool boxOrigin) {
    if (t.text.empty()) return;
    int cw, ch;
    pageCell(t, std::max(1, std::max(page.width(), page.height())), cw, ch);
    const std::vector<std::uint32_t> chars = characters(t.text);

    FontCache& cache = FontCache::instance(t.proportional);
    std::lock_guard<std::mutex> hold(cache.lock());
    cache.ensureFace();
    const FontCache::Scale s = cache.scale(cw, ch);
    const Layout& layout = layOut(t, chars, cw, ch, &cache, s);
    Frame frame(t.x, t.y, t.rotation, boxOrigin && !t.baselineOrigin, layout.width, layout.height);
    if (t.baselineOrigin) frame.moveOrigin(0, -s.baseline);
    if (t.reverse) frame.fill(page, 0, 0, layout.width, layout.height, true);
    const bool ink = !t.reverse;
    const long long bold = std::max(t.bold, 0);
    for (const Placed& c : layout.chars) {
        if (c.cp == ' ') continue;
        const Glyph* g = cache.glyph(c.cp, s.emW, s.emH);
        if (g == nullptr || g->bits.empty()) continue;
        const long long u0 = t.proportional ? c.u + g->left : c.u + (cw - g->advance) / 2 + g->left;
        const long long v0 = c.v + s.baseline - g->top;
        if (!frame.visible(page, u0, v0, g->width + bold, g->rows)) continue;  // off the page
        for (int r = 0; r < g->rows; ++r) {
            const std::uint8_t* bits = g->bits.data() + std::size_t(r) * std::size_t(g->pitch);
            int col = 0;
            while (col < g->width) {
                if (!((bits[col >> 3] >> (7 - (col & 7))) & 1)) {
                    ++col;
                    continue;
                }
                int start = col;
                while (col < g->width && ((bits[col >> 3] >> (7 - (col & 7))) & 1)) ++col;
                frame.fill(page, u0 + start, v0 + r, col - start + bold, 1, ink);
            }
        }
    }
}

}  // namespace preview
}  // namespace ORLN
