// The desktop's card painter (engine/run/cards.h): flat rectangles drawn with
// the window's SDL renderer, letters' squares snapped to whole pixels.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/render/renderer.h"
#include "engine/run/cards.h"

namespace eng::sdl {

class Painter : public standin::CardPainter {
public:
    Painter(SDL_Renderer* renderer, const render::CanvasMapping& mapping)
        : renderer_(renderer), mapping_(mapping) {}

    void fill(const Rect& r, standin::CardColor color) override;
    void fillCells(const std::vector<Rect>& cells, standin::CardColor color) override;

private:
    void setColor(standin::CardColor color);
    SDL_Renderer* renderer_;
    render::CanvasMapping mapping_;
    std::vector<SDL_FRect> pixels_;
};

// Draws the front card of the stack over what the renderer holds; the cards
// lay out on a fixed 1024 x 768 sheet, whatever the game's canvas.
void drawCards(const standin::CardStack& cards, SDL_Renderer* renderer, const render::CanvasMapping& mapping);

}  // namespace eng::sdl
