#include "engine/sdl/painter.h"

#include <cmath>

namespace eng::sdl {

namespace {

// Whole-pixel edges, so neighbouring squares meet without seams at any scale.
SDL_FRect snapped(const SDL_FRect& r) {
    const float x0 = std::round(r.x), y0 = std::round(r.y);
    return {x0, y0, std::round(r.x + r.w) - x0, std::round(r.y + r.h) - y0};
}

}  // namespace

void Painter::setColor(standin::CardColor color) {
    SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
}

void Painter::fill(const Rect& r, standin::CardColor color) {
    const SDL_FRect px = snapped(mapping_.toPixels(r));
    setColor(color);
    SDL_RenderFillRectF(renderer_, &px);
}

void Painter::fillCells(const std::vector<Rect>& cells, standin::CardColor color) {
    pixels_.clear();
    for (const Rect& cell : cells) pixels_.push_back(snapped(mapping_.toPixels(cell)));
    if (pixels_.empty()) return;
    setColor(color);
    SDL_RenderFillRectsF(renderer_, pixels_.data(), static_cast<int>(pixels_.size()));
}

void drawCards(const standin::CardStack& cards, SDL_Renderer* renderer,
               const render::CanvasMapping& mapping) {
    if (!cards.active()) return;
    render::CanvasMapping sheet = mapping;
    sheet.canvas = {1024, 768};
    Painter painter(renderer, sheet);
    cards.draw(painter);
}

}  // namespace eng::sdl
