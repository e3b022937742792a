// Timed actions: small objects a node runs, stepped once per frame.
//
// How a frame steps an action: step(dt) adds the frame's time; a timed action
// finishes in the first frame at which its elapsed time reaches its duration
// (within 1e-6) and hands back the time left over, which carries into the
// next action of a sequence or the next round of a repeat. Nothing executes
// when an action is started: the first step comes in the next frame, and the
// action reads its start state (position, scale, angle) at that first step.
// Instant actions (place, show, hide, call) act when a sequence reaches them;
// a call-back may stop or start actions, add or remove nodes, even remove its
// own node: the stepping loop checks after each call.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace eng {

class Node;

class Action {
public:
    virtual ~Action() = default;
    // Called when the action's first step comes (and again when a repeat
    // restarts it).
    virtual void start(Node* target) { target_ = target; }
    // Advances by dt seconds. Returns the unused time (>= 0) once the action
    // has finished, or a negative number while it goes on.
    virtual double step(double dt) = 0;
    // Total length in seconds; 0 for instant actions, -1 for endless ones.
    virtual double duration() const = 0;
    Node* target() const { return target_; }

    // True once the action being stepped has been stopped by a call-back of
    // its own; composite actions check it after each child so that nothing
    // of a stopped action runs on.
    static bool stoppedWhileStepping() { return steppingStopped_ != nullptr && *steppingStopped_; }
    static void setSteppingFlag(const bool* stopped) { steppingStopped_ = stopped; }

protected:
    Node* target_ = nullptr;

private:
    inline static const bool* steppingStopped_ = nullptr;
};

using ActionPtr = std::unique_ptr<Action>;

// An action over a duration, driven through update(t) with t in [0, 1],
// through its easing curve (none, or back-out applied one or more times).
class IntervalAction : public Action {
public:
    explicit IntervalAction(double duration)
        : duration_(duration < 0 ? 0 : duration), inverse_(duration_ > 0 ? 1.0 / duration_ : 0) {}
    void start(Node* target) override;
    double step(double dt) override;
    double duration() const override { return duration_; }
    virtual void update(float t) = 0;
    // Eases with the back-out curve, over whatever easing it has.
    void addBackOut() { ++backOuts_; }

protected:
    double duration_;
    double inverse_;
    double elapsed_ = 0;

private:
    int backOuts_ = 0;
};

// Back-out easing: overshoots a little, then settles. f(0) = 0, f(1) = 1.
float backOutCurve(float t);

namespace act {

ActionPtr delay(double seconds);
ActionPtr moveTo(double seconds, Vec2 target);
ActionPtr moveBy(double seconds, Vec2 delta);
ActionPtr scaleTo(double seconds, float scale);
ActionPtr scaleTo(double seconds, float scaleX, float scaleY);
// Reduces the start angle modulo 360 (keeping its sign), then turns linearly
// to the exact target.
ActionPtr rotateTo(double seconds, float degrees);
ActionPtr rotateBy(double seconds, float degrees);
ActionPtr fadeTo(double seconds, uint8_t opacity);
// Eases a timed action (move, scale, rotate, ...) with the back-out curve.
ActionPtr backOut(ActionPtr inner);
ActionPtr place(Vec2 position);
ActionPtr show();
ActionPtr hide();
ActionPtr call(std::function<void()> fn);
// Removes the node from its parent when reached.
ActionPtr removeSelf();
ActionPtr sequence(std::vector<ActionPtr> actions);
ActionPtr spawn(std::vector<ActionPtr> actions);
ActionPtr repeat(ActionPtr inner, int times);
ActionPtr repeatForever(ActionPtr inner);
// Shows the image files in order, each for secondsPerFrame, on a sprite.
ActionPtr animate(std::vector<std::string> frames, double secondsPerFrame);

template <class... A>
ActionPtr seq(A&&... actions) {
    std::vector<ActionPtr> v;
    (v.push_back(std::forward<A>(actions)), ...);
    return sequence(std::move(v));
}

template <class... A>
ActionPtr together(A&&... actions) {
    std::vector<ActionPtr> v;
    (v.push_back(std::forward<A>(actions)), ...);
    return spawn(std::move(v));
}

}  // namespace act

}  // namespace eng
