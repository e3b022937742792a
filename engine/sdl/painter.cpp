#include "engine/sdl/painter.h"

#include <cctype>
#include <cmath>

#include "engine/pixel_font.h"
#include "engine/texture.h"

namespace eng::sdl {

namespace {

// Five squares and a gap per letter.
constexpr int kAdvance = 6;

// Whole-pixel edges, so neighbouring squares meet without seams at any scale.
SDL_FRect snapped(const SDL_FRect& r) {
    const float x0 = std::round(r.x), y0 = std::round(r.y);
    return {x0, y0, std::round(r.x + r.w) - x0, std::round(r.y + r.h) - y0};
}

}  // namespace

void Painter::picture(const char* file, const Rect& r) {
    scene_.drawPicture(TextureCache::instance().get(file), mapping_.toPixels(r));
}

void Painter::fill(const Rect& r, SDL_Color color) {
    const SDL_FRect px = snapped(mapping_.toPixels(r));
    SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &px);
}

void Painter::frame(const Rect& r, float t, SDL_Color color) {
    fill({r.minX(), r.minY(), r.size.width, t}, color);
    fill({r.minX(), r.maxY() - t, r.size.width, t}, color);
    fill({r.minX(), r.minY(), t, r.size.height}, color);
    fill({r.maxX() - t, r.minY(), t, r.size.height}, color);
}

float Painter::textWidth(const std::string& line, float cell) {
    return line.empty() ? 0 : (static_cast<float>(line.size()) * kAdvance - 1) * cell;
}

void Painter::text(const std::string& line, float cx, float cy, float cell, SDL_Color color) {
    const float left = cx - textWidth(line, cell) / 2;
    const float top = cy + 3.5f * cell;
    cells_.clear();
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Glyph* g = glyphFor(line[i]);
        if (g == nullptr) continue;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (g->rows[row] & (0x10 >> col)) {
                    const float x = left + (static_cast<float>(i) * kAdvance + col) * cell;
                    const float y = top - (row + 1) * cell;
                    cells_.push_back(snapped(mapping_.toPixels(Rect{x, y, cell, cell})));
                }
    }
    if (cells_.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectsF(renderer_, cells_.data(), static_cast<int>(cells_.size()));
}

}  // namespace eng::sdl
