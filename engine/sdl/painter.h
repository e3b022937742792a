// Flat shapes and block letters on the canvas, for the desktop's own cards
// (stand-in adverts, the reward video, the grown-up check). No font files:
// each letter is a 5 x 7 grid of filled squares.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace eng::sdl {

class Painter {
public:
    Painter(SDL_Renderer* renderer, const render::CanvasMapping& mapping)
        : renderer_(renderer), mapping_(mapping) {}

    // A rectangle in canvas points (origin bottom-left).
    void fill(const Rect& r, SDL_Color color);
    void frame(const Rect& r, float thickness, SDL_Color color);
    // One line of upper-case text centred on (cx, cy); `cell` is the size of
    // one letter square in canvas points.
    void text(const std::string& line, float cx, float cy, float cell, SDL_Color color);
    static float textWidth(const std::string& line, float cell);

private:
    SDL_Renderer* renderer_;
    render::CanvasMapping mapping_;
    std::vector<SDL_FRect> cells_;
};

}  // namespace eng::sdl
