#include "engine/run/cards.h"

#include <algorithm>
#include <cmath>

#include "engine/pixel_font.h"
#include "engine/texture.h"

namespace eng::standin {

namespace {

constexpr CardColor kDim{0, 0, 0, 170};
constexpr CardColor kWhite{255, 255, 255, 255};
constexpr CardColor kInk{59, 42, 32, 255};  // the outline colour of the game's art
constexpr CardColor kClock{255, 236, 150, 255};
constexpr CardColor kPlayed{255, 210, 63, 255};

const Rect kFullCanvas{0, 0, kCardSheet.width, kCardSheet.height};

// Words over a picture: a dark copy a little down and right, as the game's
// chunky letters have, then the letters.
void label(CardPainter& p, const std::string& line, float cx, float cy, float cell, CardColor color) {
    // The shift grows with the letters: at cell 5 the dark copy lies 2.5 points right and 2.5
    // down.
    p.text(line, cx + cell * 0.5f, cy - cell * 0.5f, cell, kInk);
    p.text(line, cx, cy, cell, color);
}

void drawCard(CardPainter& p, const char* picture, const Rect& box) {
    // The dimming covers the whole sheet at alpha 170 of 255, so about a third of the game's
    // brightness still shows around the card.
    p.fill(kFullCanvas, kDim);
    p.picture(picture, box);
}

}  // namespace

// ---- painter ----

namespace {

// Five squares and a gap per letter.
constexpr int kAdvance = 6;

}  // namespace

CardPainter::CardPainter(DrawList& frame, Size canvas)
    : frame_(frame),
      sheetToCanvas_(Transform::scaling(canvas.width / kCardSheet.width, canvas.height / kCardSheet.height)) {
}

void CardPainter::picture(const char* file, const Rect& r) {
    const Texture* texture = TextureCache::instance().get(file);
    // A picture without a texture is left out, and the rest of the card is still drawn.
    if (texture == nullptr || r.size.width <= 0 || r.size.height <= 0) return;
    DrawQuad q;
    q.texture = texture;
    // The translation applies first, in sheet points, then the scale. On a 512 x 384 canvas the
    // corner (212, 184) lands at (106, 92), while q.size stays in sheet points.
    q.toCanvas = sheetToCanvas_ * Transform::translation(r.minX(), r.minY());
    q.size = r.size;
    frame_.quads.push_back(q);
}

void CardPainter::fill(const Rect& r, CardColor color) {
    if (r.size.width <= 0 || r.size.height <= 0 || color.a == 0) return;
    DrawQuad q;
    q.toCanvas = sheetToCanvas_ * Transform::translation(r.minX(), r.minY());
    q.size = r.size;
    q.color = {color.r, color.g, color.b, color.a};
    frame_.quads.push_back(q);
}

// Squares side by side in a row make one rectangle: fewer quads to compare
// and draw, and no seams to miss.
void CardPainter::fillCells(const std::vector<Rect>& cells, CardColor color) {
    for (std::size_t i = 0; i < cells.size();) {
        Rect run = cells[i];
        std::size_t j = i + 1;
        // Rows must match exactly, which holds because text() computes y the same way for all
        // cells of a row. The x edges are sums of floats and so get a small tolerance. Only
        // neighbours in the list are joined, so the order of the cells matters.
        for (; j < cells.size() && cells[j].minY() == run.minY() && cells[j].size.height == run.size.height &&
               std::fabs(cells[j].minX() - run.maxX()) < 1e-3f;
             ++j)
            run.size.width += cells[j].size.width;
        fill(run, color);
        i = j;
    }
}

void CardPainter::frame(const Rect& r, float t, CardColor color) {
    // All four bars lie inside r, so a thicker frame does not grow outwards.
    fill({r.minX(), r.minY(), r.size.width, t}, color);
    fill({r.minX(), r.maxY() - t, r.size.width, t}, color);
    fill({r.minX(), r.minY(), t, r.size.height}, color);
    fill({r.maxX() - t, r.minY(), t, r.size.height}, color);
}

float CardPainter::textWidth(const std::string& line, float cell) {
    // The gap after the last letter is not counted: three letters at cell 4 are (3 * 6 - 1) * 4 =
    // 68 wide. Without the test an empty line would come out as minus one cell.
    return line.empty() ? 0 : (static_cast<float>(line.size()) * kAdvance - 1) * cell;
}

void CardPainter::text(const std::string& line, float cx, float cy, float cell, CardColor color) {
    const float left = cx - textWidth(line, cell) / 2;
    // Letters are seven cells high, so half of that above cy centres the line.
    const float top = cy + 3.5f * cell;
    cells_.clear();
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Glyph* g = glyphFor(line[i]);
        // A character without a glyph still takes up its place, because x is worked out from the
        // index i.
        if (g == nullptr) continue;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (g->rows[row] & (0x10 >> col)) {
                    const float x = left + (static_cast<float>(i) * kAdvance + col) * cell;
                    const float y = top - static_cast<float>(row + 1) * cell;
                    cells_.push_back(Rect{x, y, cell, cell});
                }
    }
    if (!cells_.empty()) fillCells(cells_, color);
}

// ---- advert ----

void AdCard::update(double dt) {
    countdown_.advance(dt);
    if (countdown_.done()) finish();
}

// The picture's banner carries the title, its green pill the way out, and
// the little clock the countdown (tools/assets/art_standin.py).
void AdCard::draw(CardPainter& p) const {
    drawCard(p, kAdvertPicture, kAdvertCardBox);
    // Words are placed from the card's top-left corner with y up, so going down means subtracting:
    // the title's centre is at (212 + 340, 584 - 44) = (552, 540).
    const float left = kAdvertCardBox.minX(), top = kAdvertCardBox.maxY();
    label(p, "ADVERTISEMENT", left + 340, top - 44, 5, kWhite);
    p.text("A STAND-IN FOR", left + 440, top - 160, 3, kInk);
    p.text("THE HOST'S AD", left + 440, top - 205, 3, kInk);
    // A touch anywhere closes it, as on every phone and tablet.
    label(p, "TAP TO CLOSE", left + 439, top - 340, 3, kWhite);
    p.text("CLOSES IN " + std::to_string(countdown_.secondsLeft()), left + 165, top - 352, 3, kInk);
}

// ---- reward video ----

void RewardCard::update(double dt) {
    // Keeps the reward from being given twice if a finished card is updated again.
    if (finished()) return;
    countdown_.advance(dt);
    if (!countdown_.done()) return;
    // The reward is granted before the card counts as finished, so the card is still in the stack
    // while the callback runs.
    if (earned_) earned_();
    finish();
}

// A player: the title in its header, the clock on its screen and the part
// played filling the track under it.
void RewardCard::draw(CardPainter& p) const {
    drawCard(p, kRewardVideoPicture, kVideoCardBox);
    const float top = kVideoCardBox.maxY(), middle = kVideoCardBox.centre().x;
    label(p, "REWARD VIDEO", middle, top - 38, 5, kWhite);
    // Minutes and two-digit seconds: 65 reads 1:05 and 3 reads 0:03.
    const int left = countdown_.secondsLeft();
    label(p,
          std::to_string(left / 60) + ":" + (left % 60 < 10 ? "0" : "") + std::to_string(left % 60) + " LEFT",
          middle, top - 180, 7, kClock);
    p.text("A STAND-IN FOR THE HOST'S VIDEO", middle, top - 290, 2, kWhite);
    // The bar grows from the left: half played fills 250 of its 500 points. At width 0, fill()
    // adds no quad.
    p.fill({kRewardBarBox.minX(), kRewardBarBox.minY(),
            kRewardBarBox.size.width * countdown_.fractionPlayed(), kRewardBarBox.size.height},
           kPlayed);
}

// ---- grown-up check ----

GrownUpCard::GrownUpCard(std::string url, std::function<void(const std::string&)> open, Question question)
    : url_(std::move(url)), open_(std::move(open)), check_(question) {}

void GrownUpCard::draw(CardPainter& p) const {
    drawCard(p, kGrownUpPicture, GrownUpCheck::cardBox());
    p.text("FOR GROWN-UPS", 512, 636, 4, kInk);

    const Vec2 firstSlot = GrownUpCheck::slotBox(0).centre();
    const Vec2 lastSlot = GrownUpCheck::slotBox(GrownUpCheck::kAnswerDigits - 1).centre();
    // Despite its name this is the middle of the row of answer slots; the question and the hint
    // are centred on it.
    const float left = (firstSlot.x + lastSlot.x) / 2;
    p.text(check_.question().text() + " =", left, 450, 8, kInk);
    for (int i = 0; i < GrownUpCheck::kAnswerDigits; ++i) {
        const Rect slot = GrownUpCheck::slotBox(i);
        p.picture(kSlotPicture, slot);
        if (i < static_cast<int>(check_.entered().size()))
            p.text(check_.entered().substr(static_cast<std::size_t>(i), 1), slot.centre().x, slot.centre().y,
                   10, kInk);
    }
    p.text("TYPE THE ANSWER", left, 170, 3, kInk);

    for (int digit = 0; digit <= 9; ++digit) {
        const Rect key = GrownUpCheck::keyBox(digit);
        p.picture(kKeyPicture, key);
        label(p, std::to_string(digit), key.centre().x, key.centre().y + 4, 7, kWhite);
    }
    p.picture(kClosePicture, GrownUpCheck::closeBox());
}

void GrownUpCard::press(Vec2 point) {
    // The press may settle the check, so the verdict is read after it. The address is opened only
    // on a pass, while any decision closes the card.
    check_.press(point);
    if (check_.verdict() == GrownUpCheck::Verdict::Passed && open_) open_(url_);
    if (check_.decided()) finish();
}

// ---- stack ----

void CardStack::dropFinished() {
    while (!cards_.empty() && cards_.front()->finished()) cards_.pop_front();
}

void CardStack::update(double dt) {
    // Dropping before the update keeps time from a card that has already finished; dropping after
    // it lets draw() show the next card at once. Time left over from dt is not passed on to that
    // card.
    dropFinished();
    if (!cards_.empty()) cards_.front()->update(dt);
    dropFinished();
}

void CardStack::draw(CardPainter& painter) const {
    if (!cards_.empty()) cards_.front()->draw(painter);
}

void CardStack::press(Vec2 point) {
    if (cards_.empty()) return;
    // A press that closes the front card is used up by it and does not reach the card behind.
    cards_.front()->press(point);
    dropFinished();
}

void CardStack::back() {
    if (cards_.empty()) return;
    cards_.front()->back();
    dropFinished();
}

void appendCards(const CardStack& cards, DrawList& frame, Size canvas) {
    // With no card up the frame's list stays as it was. Call this after the game's quads are in
    // the list, or the cards would lie under them.
    if (!cards.active()) return;
    CardPainter painter(frame, canvas);
    cards.draw(painter);
}

}  // namespace eng::standin
