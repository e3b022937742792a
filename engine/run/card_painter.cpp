/*
 * Converts card-sheet rectangles into quads appended to the frame's draw list. A quad keeps its
 * size in sheet points, and its transform carries both the position and the stretch to the canvas.
 */
#include "engine/run/card_painter.h"

#include <cmath>

#include "engine/texture.h"

namespace eng::standin {

namespace {
const Size kSheet{1024, 768};
}  // namespace

DrawListPainter::DrawListPainter(DrawList& frame, Size canvas)
    : frame_(frame),
      sheetToCanvas_(Transform::scaling(canvas.width / kSheet.width, canvas.height / kSheet.height)) {}

void DrawListPainter::picture(const char* file, const Rect& r) {
    const Texture* texture = TextureCache::instance().get(file);
    // A picture that is not found is skipped; the rest of the card still draws.
    if (texture == nullptr || r.size.width <= 0 || r.size.height <= 0) return;
    DrawQuad q;
    q.texture = texture;
    q.toCanvas = sheetToCanvas_ * Transform::translation(r.minX(), r.minY());
    q.size = r.size;
    frame_.quads.push_back(q);
}

void DrawListPainter::fill(const Rect& r, CardColor color) {
    if (r.size.width <= 0 || r.size.height <= 0 || color.a == 0) return;
    DrawQuad q;
    q.toCanvas = sheetToCanvas_ * Transform::translation(r.minX(), r.minY());
    q.size = r.size;
    q.color = {color.r, color.g, color.b, color.a};
    frame_.quads.push_back(q);
}

// Squares side by side in a row make one rectangle: fewer quads to compare
// and draw, and no seams to miss.
void DrawListPainter::fillCells(const std::vector<Rect>& cells, CardColor color) {
    // Joins list neighbours only. Cells 3 wide at x 10, 13 and 19 give two runs, 10 to 16 and 19
    // to 22; the cell that ends a run starts the next.
    for (std::size_t i = 0; i < cells.size();) {
        Rect run = cells[i];
        std::size_t j = i + 1;
        // Row and height must match exactly; x gets a tolerance for rounding in the summed widths.
        for (; j < cells.size() && cells[j].minY() == run.minY() && cells[j].size.height == run.size.height &&
               std::fabs(cells[j].minX() - run.maxX()) < 1e-3f;
             ++j)
            run.size.width += cells[j].size.width;
        fill(run, color);
        i = j;
    }
}

void appendCards(const CardStack& cards, DrawList& frame, Size canvas) {
    if (!cards.active()) return;
    DrawListPainter painter(frame, canvas);
    cards.draw(painter);
}

}  // namespace eng::standin
