/*
 * Turns rectangles, borders and pixel-font text, given in sheet points with y growing upward, into
 * quads on a draw list. Borders and text are broken into plain rectangles and passed to fill, the
 * one place that scales to the canvas and appends, so quads land in call order.
 */
#include "engine/sdl/painter.h"

#include <cctype>

#include "engine/pixel_font.h"

namespace eng::sdl {

namespace {

// Five squares and a gap per letter.
constexpr int kAdvance = 6;
constexpr int kGlyphColumns = 5, kGlyphRows = 7;

}  // namespace

// Each axis scales on its own, and a sheet side of zero or less gives scale 1 instead of a
// division by zero.
Painter::Painter(DrawList& out, Size sheet, Size canvas)
    : out_(out),
      sheetToCanvas_(Transform::scaling(sheet.width > 0 ? canvas.width / sheet.width : 1,
                                        sheet.height > 0 ? canvas.height / sheet.height : 1)) {}

void Painter::fill(const Rect& r, SDL_Color color) {
    if (r.size.width <= 0 || r.size.height <= 0 || color.a == 0) return;
    DrawQuad q;
    q.toCanvas = sheetToCanvas_ * Transform::translation(r.minX(), r.minY());
    q.size = r.size;
    q.color = {color.r, color.g, color.b, color.a};
    out_.quads.push_back(q);
}

void Painter::frame(const Rect& r, float t, SDL_Color color) {
    fill({r.minX(), r.minY(), r.size.width, t}, color);
    fill({r.minX(), r.maxY() - t, r.size.width, t}, color);
    // The side bars leave out the corners, which a translucent colour would otherwise darken
    // twice: height 10 with t 2 gives bars 6 high.
    fill({r.minX(), r.minY() + t, t, r.size.height - 2 * t}, color);
    fill({r.maxX() - t, r.minY() + t, t, r.size.height - 2 * t}, color);
}

float Painter::textWidth(const std::string& line, float cell) {
    // The last letter has no gap after it, so three letters span 3 * 6 - 1 = 17 cells.
    return line.empty() ? 0 : (static_cast<float>(line.size()) * kAdvance - 1) * cell;
}

void Painter::text(const std::string& line, float cx, float cy, float cell, SDL_Color color) {
    const float left = cx - textWidth(line, cell) / 2;
    const float top = cy + 3.5f * cell;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Glyph* g = glyphFor(line[i]);
        // A character without a glyph still leaves a blank, since x comes from its index.
        if (g == nullptr) continue;
        // Each run of filled squares in a row is one rectangle.
        for (int row = 0; row < kGlyphRows; ++row)
            for (int col = 0; col < kGlyphColumns;) {
                // Bit 0x10 is the leftmost column; a row of 01110 gives one rectangle from column
                // 1, three cells wide.
                if (!(g->rows[row] & (0x10 >> col))) {
                    ++col;
                    continue;
                }
                int end = col;
                while (end < kGlyphColumns && (g->rows[row] & (0x10 >> end))) ++end;
                const float x = left + (static_cast<float>(i) * kAdvance + col) * cell;
                fill({x, top - (row + 1) * cell, (end - col) * cell, cell}, color);
                col = end;
            }
    }
}

}  // namespace eng::sdl
