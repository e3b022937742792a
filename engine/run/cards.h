// Cards a face draws over the game in place of the phone's host activity: a
// stand-in advert, a stand-in reward video, and the grown-up check in front
// of every link out. What they decide is in adverts.h and grown_up_check.h;
// what they show is here, put into the frame's draw list by a CardPainter
// over the game, so every face draws it (and compares it with the last
// frame's) like everything else. While a card is up the game hears no
// input; cards queue and show one at a time. Their callbacks run from the
// face's loop, never from inside a game handler.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/geometry.h"
#include "engine/run/adverts.h"
#include "engine/run/grown_up_check.h"

namespace eng::standin {

struct CardColor {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// The sheet every card lays out on, in points, whatever the game's canvas
// (constant, so ready before any file's own constants are built from it).
inline constexpr Size kCardSheet{1024, 768};

// Flat shapes and block letters on the card sheet (origin bottom-left,
// stretched over the canvas like the scene). No font files: each letter is
// a 5 x 7 grid of filled squares (engine/pixel_font.h).
class CardPainter {
public:
    // The card sheet stretched over a canvas of `canvas` points.
    CardPainter(DrawList& frame, Size canvas);

    void fill(const Rect& r, CardColor color);
    // A picture from the game's resources (with its 2x twin on a dense
    // screen, like the scene's) stretched over a rectangle.
    void picture(const char* file, const Rect& r);
    void frame(const Rect& r, float thickness, CardColor color);
    // One line of upper-case text centred on (cx, cy); `cell` is the size of
    // one letter square in points.
    void text(const std::string& line, float cx, float cy, float cell, CardColor color);
    static float textWidth(const std::string& line, float cell);

private:
    void fillCells(const std::vector<Rect>& cells, CardColor color);

    DrawList& frame_;
    Transform sheetToCanvas_;
    std::vector<Rect> cells_;
};

class Card {
public:
    virtual ~Card() = default;
    // Seconds while this card is the one on screen.
    virtual void update(double dt) { (void)dt; }
    virtual void draw(CardPainter& painter) const = 0;
    // A click or tap, in points of the card sheet.
    virtual void press(Vec2 point) { (void)point; }
    virtual void back() {}
    bool finished() const { return finished_; }

protected:
    void finish() { finished_ = true; }

private:
    bool finished_ = false;
};

// Clearly labelled stand-in advert: any click closes it, or it closes itself.
class AdCard : public Card {
public:
    void update(double dt) override;
    void draw(CardPainter& painter) const override;
    void press(Vec2) override { finish(); }
    void back() override { finish(); }

private:
    Countdown countdown_{kAdvertSeconds};
};

// Stand-in reward video: it shows how long it has left, then the reward is
// earned. It cannot be skipped.
class RewardCard : public Card {
public:
    explicit RewardCard(std::function<void()> earned) : earned_(std::move(earned)) {}
    void update(double dt) override;
    void draw(CardPainter& painter) const override;

private:
    std::function<void()> earned_;
    Countdown countdown_{kRewardVideoSeconds};
};

// The grown-up check before the game may open a web page, so a child's tap
// never lands in a browser. The right product opens the page; a wrong one
// or the close box closes the card with nothing opened.
class GrownUpCard : public Card {
public:
    GrownUpCard(std::string url, std::function<void(const std::string&)> open, Question question);
    void draw(CardPainter& painter) const override;
    void press(Vec2 point) override;
    void back() override { finish(); }

    const GrownUpCheck& check() const { return check_; }

private:
    std::string url_;
    std::function<void(const std::string&)> open_;
    GrownUpCheck check_;
};

class CardStack {
public:
    void push(std::unique_ptr<Card> card) { cards_.push_back(std::move(card)); }
    bool active() const { return !cards_.empty(); }
    std::size_t size() const { return cards_.size(); }
    Card* front() const { return cards_.empty() ? nullptr : cards_.front().get(); }
    // Whether a card of this kind is up or waiting its turn.
    template <class Kind>
    bool holds() const {
        return std::any_of(cards_.begin(), cards_.end(), [](const std::unique_ptr<Card>& c) {
            return dynamic_cast<const Kind*>(c.get()) != nullptr;
        });
    }
    void update(double dt);
    void draw(CardPainter& painter) const;
    void press(Vec2 point);
    void back();
    void clear() { cards_.clear(); }

private:
    void dropFinished();
    std::deque<std::unique_ptr<Card>> cards_;
};

// Appends the front card of the stack (if any) to the frame.
void appendCards(const CardStack& cards, DrawList& frame, Size canvas);

}  // namespace eng::standin
