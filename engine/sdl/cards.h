// Cards the desktop draws over the game in place of the phone's host
// activity: a stand-in advert, a stand-in reward video, and the grown-up
// check in front of every link out. While a card is up the game hears no
// input; cards queue and show one at a time. Their callbacks run from the
// desktop loop, never from inside a game handler.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "engine/geometry.h"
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
    static constexpr double kShowSeconds = 4;
    void update(double dt) override;
    void draw(Painter& painter) const override;
    void press(Vec2) override { finish(); }
    void back() override { finish(); }

private:
    double elapsed_ = 0;
};

// Stand-in reward video: a short countdown, then the reward is earned.
class RewardCard : public Card {
public:
    static constexpr double kPlaySeconds = 3;
    explicit RewardCard(std::function<void()> earned) : earned_(std::move(earned)) {}
    void update(double dt) override;
    void draw(Painter& painter) const override;

private:
    std::function<void()> earned_;
    double elapsed_ = 0;
};

// A small sum a grown-up solves before the game may open a web page, so a
// child's tap never lands in a browser. A wrong answer or the close box
// closes it with nothing opened.
class GrownUpCheck : public Card {
public:
    static constexpr int kChoices = 3;
    GrownUpCheck(std::string url, std::function<void(const std::string&)> open, uint32_t seed);
    void draw(Painter& painter) const override;
    void press(Vec2 point) override;
    void back() override { finish(); }

    int answer() const { return a_ + b_; }
    int choice(int i) const { return choices_[i]; }
    static Rect choiceBox(int i);
    static Rect closeBox();

private:
    std::string url_;
    std::function<void(const std::string&)> open_;
    int a_ = 0, b_ = 0;
    int choices_[kChoices] = {};
};

class CardStack {
public:
    void push(std::unique_ptr<Card> card) { cards_.push_back(std::move(card)); }
    bool active() const { return !cards_.empty(); }
    std::size_t size() const { return cards_.size(); }
    Card* front() const { return cards_.empty() ? nullptr : cards_.front().get(); }
    void update(double dt);
    // Appends the card on screen (if any) to the frame, over the game.
    void draw(DrawList& frame, Size canvas) const;
    void press(Vec2 point);
    void back();
    void clear() { cards_.clear(); }

private:
    void dropFinished();
    std::deque<std::unique_ptr<Card>> cards_;
};

}  // namespace eng::sdl
