#include "engine/run/cards.h"

#include <algorithm>
#include <cmath>

#include "engine/pixel_font.h"

namespace eng::standin {

namespace {

constexpr CardColor kDim{0, 0, 0, 170};
constexpr CardColor kWhite{255, 255, 255, 255};
constexpr CardColor kInk{40, 40, 60, 255};
constexpr CardColor kAdPaper{255, 236, 150, 255};
constexpr CardColor kVideoPaper{40, 44, 70, 255};
constexpr CardColor kGatePaper{235, 242, 255, 255};
constexpr CardColor kButton{90, 140, 230, 255};
constexpr CardColor kAccent{230, 90, 70, 255};

const Rect kFullCanvas{0, 0, 1024, 768};
const Rect kCard{212, 184, 600, 400};
const Rect kRewardBar{262, 230, 500, 24};
constexpr CardColor kVideoTrack{80, 86, 120, 255};

void drawCardBase(CardPainter& p, const Rect& card, CardColor paper) {
    p.fill(kFullCanvas, kDim);
    p.fill(card, paper);
    p.frame(card, 6, kInk);
}

}  // namespace

// ---- painter ----

namespace {

// Five squares and a gap per letter.
constexpr int kAdvance = 6;

}  // namespace

void CardPainter::fillCells(const std::vector<Rect>& cells, CardColor color) {
    for (const Rect& cell : cells) fill(cell, color);
}

void CardPainter::frame(const Rect& r, float t, CardColor color) {
    fill({r.minX(), r.minY(), r.size.width, t}, color);
    fill({r.minX(), r.maxY() - t, r.size.width, t}, color);
    fill({r.minX(), r.minY(), t, r.size.height}, color);
    fill({r.maxX() - t, r.minY(), t, r.size.height}, color);
}

float CardPainter::textWidth(const std::string& line, float cell) {
    return line.empty() ? 0 : (static_cast<float>(line.size()) * kAdvance - 1) * cell;
}

void CardPainter::text(const std::string& line, float cx, float cy, float cell, CardColor color) {
    const float left = cx - textWidth(line, cell) / 2;
    const float top = cy + 3.5f * cell;
    cells_.clear();
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Glyph* g = glyphFor(line[i]);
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

void AdCard::draw(CardPainter& p) const {
    drawCardBase(p, kCard, kAdPaper);
    p.text("ADVERTISEMENT", 512, 520, 6, kInk);
    p.text("A STAND-IN FOR THE HOST'S AD", 512, 440, 3, kInk);
    p.text("CLICK TO CLOSE", 512, 330, 4, kAccent);
    p.text("CLOSES IN " + std::to_string(countdown_.secondsLeft()), 512, 240, 3, kInk);
}

// ---- reward video ----

void RewardCard::update(double dt) {
    if (finished()) return;
    countdown_.advance(dt);
    if (!countdown_.done()) return;
    if (earned_) earned_();
    finish();
}

void RewardCard::draw(CardPainter& p) const {
    drawCardBase(p, kCard, kVideoPaper);
    p.frame(kCard, 6, kWhite);
    p.text("REWARD VIDEO", 512, 520, 6, kWhite);
    p.text("A STAND-IN FOR THE HOST'S VIDEO", 512, 450, 3, kWhite);
    // A player's clock: how long the video has left, and the part played.
    const int left = countdown_.secondsLeft();
    p.text(
        std::to_string(left / 60) + ":" + (left % 60 < 10 ? "0" : "") + std::to_string(left % 60) + " LEFT",
        512, 350, 7, kAdPaper);
    p.fill(kRewardBar, kVideoTrack);
    p.fill({kRewardBar.minX(), kRewardBar.minY(), kRewardBar.size.width * countdown_.fractionPlayed(),
            kRewardBar.size.height},
           kButton);
}

// ---- grown-up check ----

GrownUpCard::GrownUpCard(std::string url, std::function<void(const std::string&)> open, Question question)
    : url_(std::move(url)), open_(std::move(open)), check_(question) {}

namespace {

Vec2 centre(const Rect& r) { return {r.minX() + r.size.width / 2, r.minY() + r.size.height / 2}; }

// A closed padlock: what the card guards, without words.
void drawPadlock(CardPainter& p, Vec2 at) {
    p.frame({at.x - 22, at.y, 44, 46}, 9, kInk);
    p.fill({at.x - 34, at.y - 40, 68, 52}, kAccent);
    p.fill({at.x - 5, at.y - 26, 10, 18}, kInk);
}

}  // namespace

void GrownUpCard::draw(CardPainter& p) const {
    const Rect card = GrownUpCheck::cardBox();
    drawCardBase(p, card, kGatePaper);
    drawPadlock(p, {190, 610});
    p.text("FOR GROWN-UPS", 512, 636, 4, kInk);

    const Vec2 firstSlot = centre(GrownUpCheck::slotBox(0));
    const Vec2 lastSlot = centre(GrownUpCheck::slotBox(GrownUpCheck::kAnswerDigits - 1));
    const float left = (firstSlot.x + lastSlot.x) / 2;
    p.text(check_.question().text() + " =", left, 450, 8, kInk);
    for (int i = 0; i < GrownUpCheck::kAnswerDigits; ++i) {
        const Rect slot = GrownUpCheck::slotBox(i);
        p.fill(slot, kWhite);
        p.frame(slot, 5, kInk);
        if (i < static_cast<int>(check_.entered().size()))
            p.text(check_.entered().substr(static_cast<std::size_t>(i), 1), centre(slot).x, centre(slot).y,
                   10, kInk);
    }
    p.text("TYPE THE ANSWER", left, 170, 3, kInk);

    for (int digit = 0; digit <= 9; ++digit) {
        const Rect key = GrownUpCheck::keyBox(digit);
        p.fill(key, kButton);
        p.text(std::to_string(digit), centre(key).x, centre(key).y, 7, kWhite);
    }
    const Rect close = GrownUpCheck::closeBox();
    p.fill(close, kAccent);
    p.text("X", centre(close).x, centre(close).y, 5, kWhite);
}

void GrownUpCard::press(Vec2 point) {
    check_.press(point);
    if (check_.verdict() == GrownUpCheck::Verdict::Passed && open_) open_(url_);
    if (check_.decided()) finish();
}

// ---- stack ----

void CardStack::dropFinished() {
    while (!cards_.empty() && cards_.front()->finished()) cards_.pop_front();
}

void CardStack::update(double dt) {
    dropFinished();
    if (!cards_.empty()) cards_.front()->update(dt);
    dropFinished();
}

void CardStack::draw(CardPainter& painter) const {
    if (!cards_.empty()) cards_.front()->draw(painter);
}

void CardStack::press(Vec2 point) {
    if (cards_.empty()) return;
    cards_.front()->press(point);
    dropFinished();
}

void CardStack::back() {
    if (cards_.empty()) return;
    cards_.front()->back();
    dropFinished();
}

}  // namespace eng::standin
