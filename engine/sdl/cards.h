// Cards the desktop draws over the game in place of the phone's host
// activity: a stand-in advert, a stand-in reward video, and the grown-up
// check in front of every link out. What they decide is in engine/run/,
// the same on every face; here is how the desktop draws them. While a card
// is up the game hears no input; cards queue and show one at a time. Their
// callbacks run from the desktop loop, never from inside a game handler.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/geometry.h"
#include "engine/run/adverts.h"
#include "engine/run/grown_up_check.h"
#include "engine/sdl/painter.h"

namespace eng::sdl {

class Card {
public:
    virtual ~Card() = default;
    // Seconds of real time while this card is the one on screen.
    virtual void update(double dt) { (void)dt; }
    virtual void draw(Painter& painter) const = 0;
    // A click or tap, in points of the card sheet (1024 x 768, origin
    // bottom-left, stretched over the window like the canvas).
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
    void draw(Painter& painter) const override;
    void press(Vec2) override { finish(); }
    void back() override { finish(); }

private:
    standin::Countdown countdown_{standin::kAdvertSeconds};
};

// Stand-in reward video: it shows how long it has left, then the reward is
// earned. It cannot be skipped.
class RewardCard : public Card {
public:
    explicit RewardCard(std::function<void()> earned) : earned_(std::move(earned)) {}
    void update(double dt) override;
    void draw(Painter& painter) const override;

private:
    std::function<void()> earned_;
    standin::Countdown countdown_{standin::kRewardVideoSeconds};
};

// The grown-up check (engine/run/grown_up_check.h) before the game may
// open a web page, so a child's tap never lands in a browser. The right
// product opens the page; a wrong one or the close box closes the card with
// nothing opened.
class GrownUpCard : public Card {
public:
    GrownUpCard(std::string url, std::function<void(const std::string&)> open, standin::Question question);
    void draw(Painter& painter) const override;
    void press(Vec2 point) override;
    void back() override { finish(); }

    const standin::GrownUpCheck& check() const { return check_; }

private:
    std::string url_;
    std::function<void(const std::string&)> open_;
    standin::GrownUpCheck check_;
};

class CardStack {
public:
    void push(std::unique_ptr<Card> card) { cards_.push_back(std::move(card)); }
    bool active() const { return !cards_.empty(); }
    std::size_t size() const { return cards_.size(); }
    Card* front() const { return cards_.empty() ? nullptr : cards_.front().get(); }
    void update(double dt);
    void draw(SDL_Renderer* renderer, const render::CanvasMapping& mapping) const;
    void press(Vec2 point);
    void back();
    void clear() { cards_.clear(); }

private:
    void dropFinished();
    std::deque<std::unique_ptr<Card>> cards_;
};

}  // namespace eng::sdl
