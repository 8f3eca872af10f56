/*
 * Draws boxes, lines, ellipses, triangles and bitmaps on a page of one bit per dot. Rows are
 * packed into whole bytes with the leftmost dot in the highest bit, and a set bit is black. The
 * shapes are reduced to half-open row spans that Page::span clips and writes, while blit sets
 * single bits itself. Both report their rows through touch, and combine and clearDrawn work only
 * on the band between touchTop_ and touchBottom_. Frame turns an element's own coordinates into
 * page coordinates before it fills.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "preview/Page.h"

namespace ORLN {
namespace preview {

void Page::reset(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Rounds up to whole bytes: a width of 10 takes 2 bytes a row, the last 6 bits being padding.
    stride_ = (std::size_t(width_) + 7) / 8;
    bits_.assign(stride_ * std::size_t(height_), 0);
    // A top at or below the bottom edge marks an empty band, so combine and clearDrawn have
    // nothing to do.
    touchTop_ = height_;
    touchBottom_ = 0;
}

// Paints the dots from x0 up to but not including x1. Coordinates may lie outside the page; they
// are clipped here, and an empty span changes nothing.
void Page::span(long long y, long long x0, long long x1, bool black) {
    if (y < 0 || y >= height_) return;
    x0 = std::max<long long>(x0, 0);
    x1 = std::min<long long>(x1, width_);
    if (x0 >= x1) return;
    touch(y);
    std::uint8_t* r = bits_.data() + stride_ * std::size_t(y);
    std::size_t a = std::size_t(x0), b = std::size_t(x1);  // [a, b)
    std::size_t ba = a >> 3, bb = (b - 1) >> 3;
    // The masks cover the used part of the first and last byte. For dots 3 to 12 (x0 = 3, x1 =
    // 13), first is 0x1F in byte 0 and last is 0xF8 in byte 1.
    std::uint8_t first = std::uint8_t(0xFFu >> (a & 7));
    std::uint8_t last = std::uint8_t(0xFFu << (7 - ((b - 1) & 7)));
    auto put = [&](std::size_t i, std::uint8_t mask) {
        if (black)
            r[i] |= mask;
        else
            r[i] &= std::uint8_t(~mask);
    };
    // Within one byte both limits apply at once: x0 = 2 and x1 = 5 give 0x3F & 0xF8 = 0x38, which
    // is dots 2, 3 and 4.
    if (ba == bb) {
        put(ba, first & last);
        return;
    }
    put(ba, first);
    if (bb > ba + 1) std::memset(r + ba + 1, black ? 0xFF : 0x00, bb - ba - 1);
    put(bb, last);
}

void Page::fillRect(long long x0, long long y0, long long x1, long long y1, bool black) {
    // Clipping the rows first keeps a rectangle reaching far off the page from looping over rows
    // that span would reject.
    y0 = std::max<long long>(y0, 0);
    y1 = std::min<long long>(y1, height_);
    for (long long y = y0; y < y1; ++y) span(y, x0, x1, black);
}

// Adds the black dots of a packed bitmap; its white dots leave the page as it is.
void Page::blit(long long x, long long y, int width, int height, const std::uint8_t* bits,
                std::size_t stride) {
    for (int r = 0; r < height; ++r) {
        long long py = y + r;
        if (py < 0) continue;
        if (py >= height_) break;
        const std::uint8_t* src = bits + stride * std::size_t(r);
        std::uint8_t* dst = bits_.data() + stride_ * std::size_t(py);
        // The source columns that land on the page: with x = -3 the first is 3, and with x = 95 on
        // a page 100 wide the end is at most 5.
        int c0 = int(std::max<long long>(0, -x));
        int c1 = int(std::min<long long>(width, width_ - x));
        if (c0 < c1) touch(py);
        for (int c = c0; c < c1; ++c) {
            if (!((src[c >> 3] >> (7 - (c & 7))) & 1)) continue;
            long long px = x + c;
            dst[px >> 3] |= std::uint8_t(0x80u >> (px & 7));
        }
    }
}

// Merges the layer into this page and leaves the layer blank for its next use. Layers of another
// size are ignored and keep their content.
void Page::combine(Page& layer, Ink ink) {
    if (layer.width_ != width_ || layer.height_ != height_) return;
    const int top = std::max(layer.touchTop_, 0), bottom = std::min(layer.touchBottom_, height_);
    for (int y = top; y < bottom; ++y) {
        std::uint8_t* dst = bits_.data() + stride_ * std::size_t(y);
        std::uint8_t* src = layer.bits_.data() + stride_ * std::size_t(y);
        // The eight bytes are read with memcpy because src + i need not be aligned for a 64-bit
        // load.
        for (std::size_t i = 0; i < stride_; ++i) {
            // Eight white bytes at a time are passed over.
            std::uint64_t word = 0;
            while (i + 8 <= stride_ && (std::memcpy(&word, src + i, 8), word == 0)) i += 8;
            // Skipping can end exactly at the row's end: a blank row of 16 bytes leaves i at 16,
            // where src[i] would belong to the next row.
            if (i >= stride_) break;
            if (src[i] == 0) continue;
            if (ink == Ink::Xor)
                dst[i] ^= src[i];
            else if (ink == Ink::White)
                dst[i] &= std::uint8_t(~src[i]);
            else
                dst[i] |= src[i];
            // Blanking each used byte here saves a second pass over the layer, and lets its band
            // be marked empty below.
            src[i] = 0;
        }
        touch(y);
    }
    layer.touchTop_ = height_;
    layer.touchBottom_ = 0;
}

void Page::clearDrawn() {
    const int top = std::max(touchTop_, 0), bottom = std::min(touchBottom_, height_);
    // The test also protects the size calculation, as a negative height would turn into a huge
    // unsigned count.
    if (top < bottom)
        std::memset(bits_.data() + stride_ * std::size_t(top), 0,
                    stride_ * std::size_t(bottom - top));
    touchTop_ = height_;
    touchBottom_ = 0;
}

void Page::clearPadding() {
    // With a width divisible by 8 there is no padding, and the mask below would come out as 0 and
    // erase real dots.
    if (width_ % 8 == 0 || stride_ == 0) return;
    // Keeps the leftmost width_ % 8 bits: a width of 10 gives 0xC0.
    const std::uint8_t keep = std::uint8_t(0xFF << (8 - width_ % 8));
    for (int y = 0; y < height_; ++y) bits_[stride_ * std::size_t(y) + stride_ - 1] &= keep;
}

void Page::mirror() {
    // The mirrored row is built aside because the original is still being read.
    std::vector<std::uint8_t> row(stride_);
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* r = bits_.data() + stride_ * std::size_t(y);
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < width_; ++x)
            if ((r[x >> 3] >> (7 - (x & 7))) & 1) {
                // On a page 10 wide, dot 0 goes to dot 9, which is mask 0x40 in byte 1. Since m
                // stays below width_, padding remains zero.
                const int m = width_ - 1 - x;
                row[std::size_t(m >> 3)] |= std::uint8_t(0x80u >> (m & 7));
            }
        std::copy(row.begin(), row.end(), r);
    }
}

// A half turn is a left-right mirror followed by reversing the order of the rows; with an odd
// height the middle row stays in place.
void Page::turn() {
    mirror();
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(bits_.begin() + std::ptrdiff_t(stride_ * std::size_t(top)),
                         bits_.begin() + std::ptrdiff_t(stride_ * std::size_t(top + 1)),
                         bits_.begin() + std::ptrdiff_t(stride_ * std::size_t(bottom)));
}

void Page::invert() {
    for (std::uint8_t& b : bits_) b = std::uint8_t(~b);
    // Flipping whole bytes also sets the padding bits, which must go back to zero.
    clearPadding();
}

// With boxOrigin, x and y name the top left corner of the box as it appears on the page, so the
// origin moves to where the box's own (0, 0) falls. A 100 by 20 box at (50, 50) turned by R90 gets
// x_ = 70, and map then yields x 50 to 70 and y 50 to 150.
Frame::Frame(int x, int y, Rotation rotation, bool boxOrigin, long long boxWidth,
             long long boxHeight)
    : x_(x), y_(y), rotation_(rotation) {
    if (!boxOrigin) return;
    switch (rotation) {
        case Rotation::R90:
            x_ += boxHeight;
            break;
        case Rotation::R180:
            x_ += boxWidth;
            y_ += boxHeight;
            break;
        case Rotation::R270:
            y_ += boxWidth;
            break;
        default:
            break;
    }
}

// Converts a rectangle at (u, v) in the element's own axes to page corners, with x0 <= x1 and y0
// <= y1 for sizes that are not negative. Under R90 u runs down the page and v to the left; under
// R270 u runs up and v to the right.
void Frame::map(long long u, long long v, long long w, long long h, long long& x0, long long& y0,
                long long& x1, long long& y1) const {
    switch (rotation_) {
        case Rotation::R0:
            x0 = x_ + u, y0 = y_ + v, x1 = x_ + u + w, y1 = y_ + v + h;
            break;
        case Rotation::R90:
            x0 = x_ - v - h, y0 = y_ + u, x1 = x_ - v, y1 = y_ + u + w;
            break;
        case Rotation::R180:
            x0 = x_ - u - w, y0 = y_ - v - h, x1 = x_ - u, y1 = y_ - v;
            break;
        case Rotation::R270:
            x0 = x_ + v, y0 = y_ - u - w, x1 = x_ + v + h, y1 = y_ - u;
            break;
    }
}

void Frame::fill(Page& page, long long u, long long v, long long w, long long h, bool black) const {
    if (w <= 0 || h <= 0) return;
    long long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    map(u, v, w, h, x0, y0, x1, y1);
    page.fillRect(x0, y0, x1, y1, black);
}

void Frame::moveOrigin(long long u, long long v) {
    long long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // An empty rectangle maps to a single point, so only its first corner is needed. With R90 and
    // origin (70, 50), moving by (10, 5) gives (65, 60).
    map(u, v, 0, 0, x0, y0, x1, y1);
    x_ = x0;
    y_ = y0;
}

bool Frame::visible(const Page& page, long long u, long long v, long long w, long long h) const {
    if (w <= 0 || h <= 0) return false;
    long long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    map(u, v, w, h, x0, y0, x1, y1);
    // The far edges are exclusive, so a rectangle ending at x1 = 0 does not count as visible.
    return x1 > 0 && y1 > 0 && x0 < page.width() && y0 < page.height();
}

namespace {

// How far a rounded corner of radius r draws its row in from the side, for a
// row whose centre lies d dots inside the top or bottom edge.
double cornerInset(double r, double d) {
    // Rows at least r inside the edge are past the curve, where the side is straight.
    if (r <= 0 || d >= r) return 0;
    const double dy = r - d;
    // The circle equation gives the inset: with r = 10 and d = 0.5, dy is 9.5 and the result about
    // 6.9, which the caller rounds to 7.
    return r - std::sqrt(std::max(0.0, r * r - dy * dy));
}

void drawRoundedBox(Page& page, const BoxElement& b) {
    const long long x0 = b.x, y0 = b.y, x1 = x0 + b.width, y1 = y0 + b.height;
    const long long t = std::max(b.thickness, 1);
    // The radius is held to half the shorter side so that opposite corners cannot overlap. The
    // inner radius is smaller by the thickness, which keeps both curves around the same centre.
    const double r = std::min<double>(b.radius, std::min(b.width, b.height) / 2.0);
    const double ri = std::max(0.0, r - double(t));
    const long long iy0 = y0 + t, iy1 = y1 - t, ix0 = x0 + t, ix1 = x1 - t;
    const long long top = std::max<long long>(y0, 0),
                    bottom = std::min<long long>(y1, page.height());
    for (long long y = top; y < bottom; ++y) {
        // Distance from the row's centre to the nearer of the top and bottom edges, hence 0.5 for
        // the outermost rows.
        const double d = std::min(double(y - y0), double(y1 - 1 - y)) + 0.5;
        const long long in = (long long)std::lround(cornerInset(r, d));
        const long long ox0 = x0 + in, ox1 = x1 - in;
        // Rows in the top or bottom border, and boxes whose side borders meet, have no hollow and
        // need one span.
        if (y < iy0 || y >= iy1 || ix0 >= ix1) {
            page.span(y, ox0, ox1);
            continue;
        }
        const double di = std::min(double(y - iy0), double(iy1 - 1 - y)) + 0.5;
        const long long inner = (long long)std::lround(cornerInset(ri, di));
        page.span(y, ox0, std::max(ox0, ix0 + inner));
        page.span(y, std::min(ox1, ix1 - inner), ox1);
    }
}

}  // namespace

void drawBox(Page& page, const BoxElement& b) {
    if (b.width <= 0 || b.height <= 0) return;
    if (b.radius > 0) return drawRoundedBox(page, b);
    long long x0 = b.x, y0 = b.y, x1 = x0 + b.width, y1 = y0 + b.height;
    long long t = std::max(b.thickness, 1);
    // Borders that meet in the middle leave no hollow: a 30 by 8 box with thickness 4 is filled
    // whole.
    if (2 * t >= b.width || 2 * t >= b.height) {
        page.fillRect(x0, y0, x1, y1);
        return;
    }
    page.fillRect(x0, y0, x1, y0 + t);
    page.fillRect(x0, y1 - t, x1, y1);
    page.fillRect(x0, y0 + t, x0 + t, y1 - t);
    page.fillRect(x1 - t, y0 + t, x1, y1 - t);
}

namespace {

struct PointF {
    double x, y;
};

// Fills a convex polygon: every pixel whose centre lies inside.
void fillConvex(Page& page, const PointF* p, int n) {
    double top = p[0].y, bottom = p[0].y;
    for (int i = 1; i < n; ++i) {
        top = std::min(top, p[i].y);
        bottom = std::max(bottom, p[i].y);
    }
    long long y0 = std::max<long long>(0, (long long)std::floor(top));
    long long y1 = std::min<long long>(page.height(), (long long)std::ceil(bottom));
    for (long long y = y0; y < y1; ++y) {
        double cy = double(y) + 0.5;
        // lo starts above hi, so a row that no edge crosses is recognised by lo > hi.
        double lo = 1e300, hi = -1e300;
        for (int i = 0; i < n; ++i) {
            const PointF& a = p[i];
            const PointF& b = p[(i + 1) % n];
            // Skips edges that do not reach this row's centre, and level ones, which would divide
            // by zero; the edges joined to a level one supply the crossings.
            if ((cy < a.y && cy < b.y) || (cy > a.y && cy > b.y) || a.y == b.y) continue;
            // Where the edge meets the row's centre: from (0, 0) to (10, 4) at cy = 1.5, x is
            // 3.75.
            double x = a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y);
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        if (lo > hi) continue;
        // Pixels whose centre x + 0.5 lies in [lo, hi).
        page.span(y, (long long)std::ceil(lo - 0.5), (long long)std::ceil(hi - 0.5));
    }
}

}  // namespace

// Draws the line as a parallelogram that grows down from a flat line and right from a steep one.
// Thickness is thus measured along an axis: a diagonal of thickness 4 is only about 2.8 across.
void drawLine(Page& page, const LineElement& l) {
    double t = std::max(l.thickness, 1);
    double x1 = l.x1, y1 = l.y1, x2 = l.x2, y2 = l.y2;
    // Equal ends would give a polygon without area, so a square of the line's thickness is drawn.
    if (x1 == x2 && y1 == y2) {
        page.fillRect(l.x1, l.y1, (long long)l.x1 + (long long)t, (long long)l.y1 + (long long)t);
        return;
    }
    PointF q[4];
    if (std::fabs(x2 - x1) >= std::fabs(y2 - y1)) {
        q[0] = {x1, y1};
        q[1] = {x2, y2};
        q[2] = {x2, y2 + t};
        q[3] = {x1, y1 + t};
    } else {
        q[0] = {x1, y1};
        q[1] = {x1 + t, y1};
        q[2] = {x2 + t, y2};
        q[3] = {x2, y2};
    }
    fillConvex(page, q, 4);
}

void drawEllipse(Page& page, const EllipseElement& e) {
    if (e.width <= 0 || e.height <= 0) return;
    const double a = e.width / 2.0, b = e.height / 2.0;
    const double cx = e.x + a, cy = e.y + b;
    const double t = std::max(e.thickness, 1);
    const double ai = a - t, bi = b - t;
    long long y0 = std::max<long long>(0, e.y);
    long long y1 = std::min<long long>(page.height(), (long long)e.y + e.height);
    for (long long y = y0; y < y1; ++y) {
        // For a 10 by 10 ellipse at (0, 0) with thickness 2, row 0 has dy = -4.5 and ho of about
        // 2.18, so dots 3 to 6 are set. The inner half height is 3, so this row has no hollow.
        double dy = double(y) + 0.5 - cy;
        double ro = 1.0 - (dy * dy) / (b * b);
        if (ro <= 0) continue;
        double ho = a * std::sqrt(ro);
        // Stays negative when the row misses the inner ellipse or the border leaves none, which
        // selects the single span below.
        double hi = -1;
        if (ai > 0 && bi > 0 && std::fabs(dy) < bi)
            hi = ai * std::sqrt(1.0 - (dy * dy) / (bi * bi));
        // Rounds so that a dot is taken when its centre lies inside, the same rule fillConvex
        // uses.
        auto px = [](double x) { return (long long)std::ceil(x - 0.5); };
        if (hi <= 0) {
            page.span(y, px(cx - ho), px(cx + ho));
        } else {
            page.span(y, px(cx - ho), px(cx - hi));
            page.span(y, px(cx + hi), px(cx + ho));
        }
    }
}

// Draws the outline as three separate lines, so each side's thickness extends down or right from
// the corners as in drawLine.
void drawTriangle(Page& page, const TriangleElement& t) {
    for (int i = 0; i < 3; ++i) {
        const Point& a = t.corners[i];
        const Point& b = t.corners[(i + 1) % 3];
        drawLine(page, LineElement{a.x, a.y, b.x, b.y, t.thickness});
    }
}

void drawGraphic(Page& page, const GraphicElement& g) {
    if (g.width <= 0 || g.height <= 0) return;
    std::size_t stride = (std::size_t(g.width) + 7) / 8;
    // blit reads height rows of stride bytes without knowing the buffer's size, so a graphic with
    // too few bytes is not drawn at all.
    if (g.bits.size() < stride * std::size_t(g.height)) return;
    page.blit(g.x, g.y, g.width, g.height, g.bits.data(), stride);
}

}  // namespace preview
}  // namespace ORLN
