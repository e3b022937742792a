/*
 * Draws and runs the cards shown over the game: an advert, a reward video and a grown-up check.
 * CardStack is a queue whose front card alone gets time, presses and drawing; the others wait with
 * their clocks untouched. A card ends by calling finish(), and the stack then removes it, which
 * brings up the next one.
 */
#include "engine/sdl/cards.h"

#include <algorithm>
#include <cmath>

namespace eng::sdl {

namespace {

constexpr SDL_Color kDim{0, 0, 0, 170};
constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kInk{40, 40, 60, 255};
constexpr SDL_Color kAdPaper{255, 236, 150, 255};
constexpr SDL_Color kVideoPaper{40, 44, 70, 255};
constexpr SDL_Color kGatePaper{235, 242, 255, 255};
constexpr SDL_Color kButton{90, 140, 230, 255};
constexpr SDL_Color kAccent{230, 90, 70, 255};

const Rect kFullCanvas{0, 0, 1024, 768};
const Rect kCard{212, 184, 600, 400};

// Rounds up, so 1.8 seconds left shows as 2. The 1e-9 keeps a rounding error just above 3 from
// showing as 4, and time past the end shows as 0.
int secondsLeft(double total, double elapsed) {
    return std::max(0, static_cast<int>(std::ceil(total - elapsed - 1e-9)));
}

void drawCardBase(Painter& p, SDL_Color paper) {
    p.fill(kFullCanvas, kDim);
    p.fill(kCard, paper);
    p.frame(kCard, 6, kInk);
}

}  // namespace

// ---- advert ----

void AdCard::update(double dt) {
    elapsed_ += dt;
    if (elapsed_ >= kShowSeconds) finish();
}

void AdCard::draw(Painter& p) const {
    drawCardBase(p, kAdPaper);
    p.text("ADVERTISEMENT", 512, 520, 6, kInk);
    p.text("A STAND-IN FOR THE HOST'S AD", 512, 440, 3, kInk);
    p.text("CLICK TO CLOSE", 512, 330, 4, kAccent);
    p.text("CLOSES IN " + std::to_string(secondsLeft(kShowSeconds, elapsed_)), 512, 240, 3, kInk);
}

// ---- reward video ----

void RewardCard::update(double dt) {
    // Without this, an update after the end would call earned_ again and grant a second reward.
    if (finished()) return;
    elapsed_ += dt;
    if (elapsed_ < kPlaySeconds) return;
    if (earned_) earned_();
    finish();
}

void RewardCard::draw(Painter& p) const {
    drawCardBase(p, kVideoPaper);
    p.text("REWARD VIDEO", 512, 520, 6, kWhite);
    p.text("A STAND-IN FOR THE HOST'S VIDEO", 512, 450, 3, kWhite);
    p.text(std::to_string(secondsLeft(kPlaySeconds, elapsed_)), 512, 350, 12, kAdPaper);
    const float done = static_cast<float>(std::clamp(elapsed_ / kPlaySeconds, 0.0, 1.0));
    p.fill({262, 230, 500, 24}, kInk);
    p.fill({262, 230, 500 * done, 24}, kButton);
}

// ---- grown-up check ----

GrownUpCheck::GrownUpCheck(std::string url, std::function<void(const std::string&)> open, uint32_t seed)
    : url_(std::move(url)), open_(std::move(open)) {
    // Its own generator: the game's random draws must not shift.
    std::mt19937 rng(seed);
    a_ = std::uniform_int_distribution<int>(6, 9)(rng);
    b_ = std::uniform_int_distribution<int>(5, 9)(rng);
    const int sum = a_ + b_;
    // One offset is 0, one is -1 to -3 and one is 1 to 3, so the choices differ and one is right:
    // 7 + 8 with -2 and 3 offers 13, 15 and 18. A further choice would need its own offset, since
    // a slot left at 0 repeats the answer.
    int offsets[kChoices] = {0, -(1 + static_cast<int>(rng() % 3)), 1 + static_cast<int>(rng() % 3)};
    std::shuffle(std::begin(offsets), std::end(offsets), rng);
    for (int i = 0; i < kChoices; ++i) choices_[i] = sum + offsets[i];
}

// Used by both draw and press, so what is seen is what is hit. The boxes start at x 262, 442 and
// 622, with gaps of 40, and are centred on 512.
Rect GrownUpCheck::choiceBox(int i) { return {262.0f + 180 * i, 230, 140, 100}; }

Rect GrownUpCheck::closeBox() { return {742, 514, 60, 60}; }

void GrownUpCheck::draw(Painter& p) const {
    drawCardBase(p, kGatePaper);
    p.text("ASK A GROWN-UP", 512, 530, 5, kInk);
    p.text("TO OPEN THE STORE PAGE, SOLVE:", 512, 470, 3, kInk);
    p.text(std::to_string(a_) + " + " + std::to_string(b_) + " = ?", 512, 400, 7, kInk);
    for (int i = 0; i < kChoices; ++i) {
        const Rect box = choiceBox(i);
        p.fill(box, kButton);
        p.text(std::to_string(choices_[i]), box.minX() + box.size.width / 2, box.minY() + box.size.height / 2,
               6, kWhite);
    }
    const Rect close = closeBox();
    p.fill(close, kAccent);
    p.text("X", close.minX() + close.size.width / 2, close.minY() + close.size.height / 2, 5, kWhite);
}

void GrownUpCheck::press(Vec2 point) {
    if (closeBox().containsPoint(point)) {
        finish();
        return;
    }
    for (int i = 0; i < kChoices; ++i) {
        // A press outside the boxes leaves the card up; a wrong choice closes it without opening
        // the page, so there is no second try.
        if (!choiceBox(i).containsPoint(point)) continue;
        if (choices_[i] == answer() && open_) open_(url_);
        finish();
        return;
    }
}

// ---- stack ----

void CardStack::dropFinished() {
    while (!cards_.empty() && cards_.front()->finished()) cards_.pop_front();
}

void CardStack::update(double dt) {
    // Dropping before the update keeps time from a card that has already finished; dropping after
    // it keeps a card that has just ended from being drawn.
    dropFinished();
    if (!cards_.empty()) cards_.front()->update(dt);
    dropFinished();
}

void CardStack::draw(DrawList& frame, Size canvas) const {
    if (cards_.empty()) return;
    // Cards lay out on a fixed 1024 x 768 sheet, whatever the game's canvas.
    Painter painter(frame, {1024, 768}, canvas);
    cards_.front()->draw(painter);
}

// The point is passed on unconverted, so it must already be in the 1024 x 768 sheet that draw lays
// out on. A press that closes one card does not reach the next.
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

}  // namespace eng::sdl
