// Pictures, flat shapes and block letters on the canvas, for the desktop's
// own cards (stand-in adverts, the reward video, the grown-up check). No font
// files: each letter is a 5 x 7 grid of filled squares.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace eng::sdl {

class Painter {
public:
    Painter(render::SceneRenderer& scene, const render::CanvasMapping& mapping)
        : scene_(scene), renderer_(scene.sdl()), mapping_(mapping) {}

    // A picture from the game's resources stretched over a rectangle in
    // canvas points (at the screen's density, like the scene's pictures); a
    // missing one draws nothing.
    void picture(const char* file, const Rect& r);
    // A rectangle in canvas points (origin bottom-left).
    void fill(const Rect& r, SDL_Color color);
    void frame(const Rect& r, float thickness, SDL_Color color);
    // One line of upper-case text centred on (cx, cy); `cell` is the size of
    // one letter square in canvas points.
    void text(const std::string& line, float cx, float cy, float cell, SDL_Color color);
    static float textWidth(const std::string& line, float cell);

private:
    render::SceneRenderer& scene_;
    SDL_Renderer* renderer_;
    render::CanvasMapping mapping_;
    std::vector<SDL_FRect> cells_;
};

}  // namespace eng::sdl
