// The 1-bit page a label is drawn on and the drawing primitives of the
// renderer. Every primitive clips to the page: an element partly outside
// draws its inside part, one wholly outside draws nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "preview/LabelModel.h"

namespace ORLN {
namespace preview {

// Rows of (width + 7) / 8 bytes, most significant bit first, a set bit is a
// black dot (the layout of GraphicElement).
class Page {
  public:
    void reset(int width, int height);  // all white
    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t stride() const { return stride_; }
    const std::uint8_t* row(int y) const { return bits_.data() + stride_ * std::size_t(y); }
    std::size_t bytes() const { return bits_.size(); }
    bool black(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
        return (row(y)[x >> 3] >> (7 - (x & 7))) & 1;
    }

    // The half-open rectangle [x0, x1) x [y0, y1), black or white.
    void fillRect(long long x0, long long y0, long long x1, long long y1, bool black = true);
    // Pixels [x0, x1) of row y.
    void span(long long y, long long x0, long long x1, bool black = true);
    // ORs a packed 1-bit picture in with its top-left corner at (x, y).
    void blit(long long x, long long y, int width, int height, const std::uint8_t* bits,
              std::size_t stride);

    // Draws what layer holds onto this page of the same size, in ink, and
    // clears layer for the next element. Only the rows drawn on layer since
    // it was last cleared are visited.
    void combine(Page& layer, Ink ink);
    // All white again: only the rows drawn on since the last clear are visited.
    void clearDrawn();
    // The whole page turned 180 degrees, mirrored left to right, or with
    // black and white swapped.
    void turn();
    void mirror();
    void invert();

  private:
    void touch(long long y) {
        if (y < touchTop_) touchTop_ = int(y);
        if (y >= touchBottom_) touchBottom_ = int(y) + 1;
    }
    // The dots past the width in each row's last byte stay white.
    void clearPadding();

    int width_ = 0;
    int height_ = 0;
    std::size_t stride_ = 0;
    std::vector<std::uint8_t> bits_;
    int touchTop_ = 0, touchBottom_ = 0;  // rows drawn on: [top, bottom)
};

// The frame of a rotated element: local coordinates (u right, v down, in
// dots) of the unrotated drawing, turned clockwise about the origin. With
// boxOrigin the origin is instead the top-left corner of the turned box of
// boxWidth x boxHeight dots.
class Frame {
  public:
    Frame(int x, int y, Rotation rotation, bool boxOrigin, long long boxWidth, long long boxHeight);
    // The local rectangle [u, u + w) x [v, v + h).
    void fill(Page& page, long long u, long long v, long long w, long long h,
              bool black = true) const;
    // Whether any dot of that local rectangle falls on the page.
    bool visible(const Page& page, long long u, long long v, long long w, long long h) const;
    // Moves the origin to the local point (u, v).
    void moveOrigin(long long u, long long v);

  private:
    // The page rectangle [x0, x1) x [y0, y1) of a local one.
    void map(long long u, long long v, long long w, long long h, long long& x0, long long& y0,
             long long& x1, long long& y1) const;

    long long x_, y_;
    Rotation rotation_;
};

// Outline of the box, thickness dots inside its edges (solid when the
// thickness reaches the middle); rounded corners are quarter rings of the
// same thickness.
void drawBox(Page& page, const BoxElement& box);
// A line of thickness dots: below the segment when it is nearer horizontal,
// to its right when it is nearer vertical; a horizontal line from x1 to x2
// covers [min, max) x [y, y + thickness).
void drawLine(Page& page, const LineElement& line);
void drawEllipse(Page& page, const EllipseElement& ellipse);
void drawTriangle(Page& page, const TriangleElement& triangle);
void drawGraphic(Page& page, const GraphicElement& graphic);

}  // namespace preview
}  // namespace ORLN
