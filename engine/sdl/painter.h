// The desktop's card painter (engine/run/cards.h): the card's pictures and
// flat rectangles go into the frame's draw list, over the game, and are
// drawn (and compared with the last frame's) like everything else.
#pragma once

#include <vector>

#include "engine/draw_list.h"
#include "engine/geometry.h"
#include "engine/run/cards.h"

namespace eng::sdl {

class Painter : public standin::CardPainter {
public:
    // The card sheet (1024 x 768 points) stretched over a canvas of `canvas` points.
    Painter(DrawList& frame, Size canvas);

    void picture(const char* file, const Rect& r) override;
    void fill(const Rect& r, standin::CardColor color) override;
    void fillCells(const std::vector<Rect>& cells, standin::CardColor color) override;

private:
    DrawList& frame_;
    Transform sheetToCanvas_;
};

// Appends the front card of the stack (if any) to the frame.
void drawCards(const standin::CardStack& cards, DrawList& frame, Size canvas);

}  // namespace eng::sdl
