// Drawing on the processor: pictures and solid rectangles through any
// affine transform (turned, scaled, flipped, sheared) into 32-bit pixels,
// in one pass each, with no temporary surfaces.
//
// Pixels are 0xAARRGGBB; the target is opaque (its alpha is always written
// as 255). Pictures are stored with their colours premultiplied by their
// alpha. A target pixel belongs to a quad when its centre lies inside it,
// so quads that share an edge meet without a seam or an overlap; the
// picture is sampled at the nearest texel. Nothing is written outside the
// clip rectangle.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/draw_list.h"
#include "engine/geometry.h"

namespace eng::render {

// Half-open pixel rectangle: x0 <= x < x1, y0 <= y < y1, rows from the top.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    PixelRect intersect(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

struct PixelTarget {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int stride = 0;  // pixels from one row to the next
    uint32_t& at(int x, int y) const { return pixels[static_cast<std::ptrdiff_t>(y) * stride + x]; }
};

struct Picture {
    int width = 0, height = 0;
    bool opaque = false;
    std::vector<uint32_t> texels;  // premultiplied 0xAARRGGBB, rows from the top
    // Per row, the texels [start, end) outside which it is fully clear.
    std::vector<int> rowStart, rowEnd;
    // The texels outside which the whole picture is fully clear (x along a
    // row, y down the rows); empty when all of it is.
    PixelRect shape;
};

// From RGBA bytes (straight alpha), rows from the top.
Picture makePicture(const uint8_t* rgba, int width, int height);

// A rectangle of one colour (alpha blends it over what is there).
void fillRect(const PixelTarget& target, const PixelRect& clip, Rgba color);

// The left `fraction` of the picture over the local rectangle (0, 0)-(size),
// taken to target pixels (x right, y down) by `toPixels`; the picture's top
// row lies at local y = size.height. `tint` multiplies every texel (its
// alpha is the opacity).
void drawPicture(const PixelTarget& target, const PixelRect& clip, const Picture& picture,
                 const Transform& toPixels, Size size, float fraction, Rgba tint, Blend blend);

}  // namespace eng::render
