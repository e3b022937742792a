// The faces' card painter (cards.h): the card's pictures and flat
// rectangles go into the frame's draw list, over the game, and are drawn
// (and compared with the last frame's) like everything else.
#pragma once

#include <vector>

#include "engine/draw_list.h"
#include "engine/geometry.h"
#include "engine/run/cards.h"

namespace eng::standin {

class DrawListPainter : public CardPainter {
public:
    // The card sheet (1024 x 768 points) stretched over a canvas of `canvas` points.
    DrawListPainter(DrawList& frame, Size canvas);

    void picture(const char* file, const Rect& r) override;
    void fill(const Rect& r, CardColor color) override;
    void fillCells(const std::vector<Rect>& cells, CardColor color) override;

private:
    DrawList& frame_;
    Transform sheetToCanvas_;
};

// Appends the front card of the stack (if any) to the frame.
void appendCards(const CardStack& cards, DrawList& frame, Size canvas);

}  // namespace eng::standin
