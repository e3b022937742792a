#include "engine/sdl/cards.h"

#include <algorithm>
#include <cmath>

namespace eng::sdl {

namespace {

constexpr SDL_Color kDim{0, 0, 0, 170};
constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kInk{59, 42, 32, 255};  // the outline colour of the game's art
constexpr SDL_Color kClock{255, 236, 150, 255};
constexpr SDL_Color kPlayed{255, 210, 63, 255};

const Rect kFullCanvas{0, 0, 1024, 768};

// Words over a picture: a dark copy a little down and right, as the game's
// chunky letters have, then the letters.
void label(Painter& p, const std::string& line, float cx, float cy, float cell, SDL_Color color) {
    p.text(line, cx + cell * 0.5f, cy - cell * 0.5f, cell, kInk);
    p.text(line, cx, cy, cell, color);
}

void drawCard(Painter& p, const char* picture, const Rect& box) {
    p.fill(kFullCanvas, kDim);
    p.picture(picture, box);
}

Vec2 centre(const Rect& r) { return {r.minX() + r.size.width / 2, r.minY() + r.size.height / 2}; }

}  // namespace

// ---- advert ----

void AdCard::update(double dt) {
    countdown_.advance(dt);
    if (countdown_.done()) finish();
}

// The picture's banner carries the title, its green pill the way out, and
// the little clock the countdown (tools/assets/art_standin.py).
void AdCard::draw(Painter& p) const {
    using standin::kAdvertCardBox;
    drawCard(p, standin::kAdvertPicture, kAdvertCardBox);
    const float left = kAdvertCardBox.minX(), top = kAdvertCardBox.maxY();
    label(p, "ADVERTISEMENT", left + 340, top - 44, 5, kWhite);
    p.text("A STAND-IN FOR", left + 440, top - 160, 3, kInk);
    p.text("THE HOST'S AD", left + 440, top - 205, 3, kInk);
    label(p, "CLICK TO CLOSE", left + 439, top - 340, 3, kWhite);
    p.text("CLOSES IN " + std::to_string(countdown_.secondsLeft()), left + 165, top - 352, 3, kInk);
}

// ---- reward video ----

void RewardCard::update(double dt) {
    if (finished()) return;
    countdown_.advance(dt);
    if (!countdown_.done()) return;
    if (earned_) earned_();
    finish();
}

// A player: the title in its header, the clock on its screen and the part
// played filling the track under it.
void RewardCard::draw(Painter& p) const {
    using standin::kVideoCardBox;
    drawCard(p, standin::kRewardVideoPicture, kVideoCardBox);
    const float top = kVideoCardBox.maxY(), middle = centre(kVideoCardBox).x;
    label(p, "REWARD VIDEO", middle, top - 38, 5, kWhite);
    const int left = countdown_.secondsLeft();
    label(p,
          std::to_string(left / 60) + ":" + (left % 60 < 10 ? "0" : "") + std::to_string(left % 60) + " LEFT",
          middle, top - 180, 7, kClock);
    p.text("A STAND-IN FOR THE HOST'S VIDEO", middle, top - 290, 2, kWhite);
    const Rect& bar = standin::kRewardBarBox;
    p.fill({bar.minX(), bar.minY(), bar.size.width * countdown_.fractionPlayed(), bar.size.height}, kPlayed);
}

// ---- grown-up check ----

GrownUpCard::GrownUpCard(std::string url, std::function<void(const std::string&)> open,
                         standin::Question question)
    : url_(std::move(url)), open_(std::move(open)), check_(question) {}

void GrownUpCard::draw(Painter& p) const {
    using standin::GrownUpCheck;
    drawCard(p, standin::kGrownUpPicture, GrownUpCheck::cardBox());
    p.text("FOR GROWN-UPS", 512, 636, 4, kInk);

    const Vec2 firstSlot = centre(GrownUpCheck::slotBox(0));
    const Vec2 lastSlot = centre(GrownUpCheck::slotBox(GrownUpCheck::kAnswerDigits - 1));
    const float left = (firstSlot.x + lastSlot.x) / 2;
    p.text(check_.question().text() + " =", left, 450, 8, kInk);
    for (int i = 0; i < GrownUpCheck::kAnswerDigits; ++i) {
        const Rect slot = GrownUpCheck::slotBox(i);
        p.picture(standin::kSlotPicture, slot);
        if (i < static_cast<int>(check_.entered().size()))
            p.text(check_.entered().substr(static_cast<std::size_t>(i), 1), centre(slot).x, centre(slot).y,
                   10, kInk);
    }
    p.text("TYPE THE ANSWER", left, 170, 3, kInk);

    for (int digit = 0; digit <= 9; ++digit) {
        const Rect key = GrownUpCheck::keyBox(digit);
        p.picture(standin::kKeyPicture, key);
        label(p, std::to_string(digit), centre(key).x, centre(key).y + 4, 7, kWhite);
    }
    p.picture(standin::kClosePicture, GrownUpCheck::closeBox());
}

void GrownUpCard::press(Vec2 point) {
    check_.press(point);
    if (check_.verdict() == standin::GrownUpCheck::Verdict::Passed && open_) open_(url_);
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

void CardStack::draw(render::SceneRenderer& scene) const {
    if (cards_.empty()) return;
    // Cards lay out on a fixed 1024 x 768 sheet, whatever the game's canvas.
    render::CanvasMapping sheet = scene.mapping();
    sheet.canvas = {1024, 768};
    Painter painter(scene, sheet);
    cards_.front()->draw(painter);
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

}  // namespace eng::sdl
