// What the window shows. Each frame the face hands over the whole frame as
// a draw list; the screen draws and presents only when something visible
// changed, and on the processor only the parts that changed.
#pragma once

#include <SDL.h>

#include <memory>

#include "engine/draw_list.h"
#include "engine/render/renderer.h"

namespace eng::sdl {

class WindowScreen {
public:
    virtual ~WindowScreen() = default;
    // Drawing on the processor into the window's own pixels where there is
    // no graphics card (or SDL's software renderer was asked for), through
    // SDL's accelerated renderer otherwise. Null when neither works.
    static std::unique_ptr<WindowScreen> open(SDL_Window* window);

    // Draws and presents what differs from the frame shown last. False when
    // nothing visible changed (and nothing was drawn).
    virtual bool show(const DrawList& frame) = 0;
    // The window lost what it showed (uncovered, resized): the next frame
    // is drawn whole.
    virtual void invalidate() = 0;
    virtual const char* name() const = 0;
};

}  // namespace eng::sdl
