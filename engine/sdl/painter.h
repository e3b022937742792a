// Flat shapes and block letters on the canvas, for the desktop's own cards
// (stand-in adverts, the reward video, the grown-up check). No font files:
// each letter is a 5 x 7 grid of filled squares. What it paints goes into
// the frame's draw list, above the game.
#pragma once

#include <SDL.h>

#include <string>

#include "engine/draw_list.h"
#include "engine/geometry.h"

namespace eng::sdl {

class Painter {
public:
    // Shapes are laid out on a sheet of `sheet` points (origin bottom-left)
    // stretched over the whole canvas of `canvas` points.
    Painter(DrawList& out, Size sheet, Size canvas);

    // A rectangle in sheet points.
    void fill(const Rect& r, SDL_Color color);
    void frame(const Rect& r, float thickness, SDL_Color color);
    // One line of upper-case text centred on (cx, cy); `cell` is the size of
    // one letter square in sheet points.
    void text(const std::string& line, float cx, float cy, float cell, SDL_Color color);
    static float textWidth(const std::string& line, float cell);

private:
    DrawList& out_;
    Transform sheetToCanvas_;
};

}  // namespace eng::sdl
