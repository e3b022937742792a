/*
 * Changes nodes over time: moves, scales, turns, fades, picture series and call-backs, alone or
 * combined. An action is started on a node and then stepped with the frame's time; step returns a
 * negative number while it is still running, and otherwise the time it did not need. Sequence and
 * Repeat pass that remainder on, so chained actions do not drift with the frame length. Timed
 * actions share one clock, which turns elapsed time into a fraction and hands it to update. The
 * classes are private to this file, and the functions in act build them.
 */
#include "engine/action.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"
#include "engine/texture.h"

namespace eng {

namespace {
// Slack in seconds for rounding in summed frame times, so an action does not run a frame too long
// for being a hair short.
constexpr double kEpsilon = 1e-6;
}  // namespace

// Clears the clock so that the same object can run again, as Repeat needs. Subclasses call this
// first and then read their start values from the node.
void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

// With a duration of 0.3 and 0.29 elapsed, a step of 0.05 calls update(1) and returns 0.04. A
// finish within the slack returns 0, because a negative result would mean still running. A
// duration of 0 finishes on its first step.
double IntervalAction::step(double dt) {
    elapsed_ += dt;
    if (elapsed_ + kEpsilon >= duration_) {
        update(1.0f);
        const double left = elapsed_ - duration_;
        return left > 0 ? left : 0;
    }
    float t = static_cast<float>(elapsed_ * inverse_);
    // Each backOut around the action bends t once more. The result may exceed 1, so update has to
    // cope with that.
    for (int i = 0; i < backOuts_; ++i) t = backOutCurve(t);
    update(t);
    return -1;
}

// Starts at 0, overshoots to about 1.1 and settles at 1. At t = 0.5, u is -0.5 and the result is 1
// - 0.338 + 0.425, about 1.088.
float backOutCurve(float t) {
    if (t >= 1.0f) return 1.0f;
    const float s = 1.70158f;
    const float u = t - 1.0f;
    return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
}

namespace {

class Delay : public IntervalAction {
public:
    using IntervalAction::IntervalAction;
    // The base class's clock does all the waiting.
    void update(float) override {}
};

class MoveTo : public IntervalAction {
public:
    MoveTo(double d, Vec2 to, bool relative) : IntervalAction(d), to_(to), relative_(relative) {}
    // The end point is fixed here and not at construction, so a repeated moveBy goes on from
    // wherever the node stands at each start.
    void start(Node* target) override {
        IntervalAction::start(target);
        from_ = target->getPosition();
        if (relative_)
            end_ = from_ + to_;
        else
            end_ = to_;
    }
    // Exactly 1 lands on the target; an eased t past 1 overshoots it.
    void update(float t) override { target_->setPosition(t == 1.0f ? end_ : from_ + (end_ - from_) * t); }

private:
    Vec2 to_, from_, end_;
    bool relative_;
};

class ScaleTo : public IntervalAction {
public:
    ScaleTo(double d, float sx, float sy) : IntervalAction(d), toX_(sx), toY_(sy) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        fromX_ = target->getScaleX();
        fromY_ = target->getScaleY();
    }
    // The exact targets are set at the end, so rounding does not build up over many rounds.
    void update(float t) override {
        if (t == 1.0f)
            target_->setScale(toX_, toY_);
        else
            target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
    }

private:
    float toX_, toY_, fromX_ = 1, fromY_ = 1;
};

class RotateTo : public IntervalAction {
public:
    RotateTo(double d, float to) : IntervalAction(d), to_(to) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        // 370 becomes 10 and -370 becomes -10, which look the same. The turn then goes straight to
        // the target number, not the shorter way round: from 350 to 10 it turns back by 340
        // degrees.
        from_ = std::fmod(target->getRotation(), 360.0f);
        target->setRotation(from_);
    }
    void update(float t) override { target_->setRotation(t == 1.0f ? to_ : from_ + (to_ - from_) * t); }

private:
    float to_, from_ = 0;
};

// Leaves the angle unwrapped, so ten rounds of 90 from 0 end at 900. RotateTo wraps it when it
// next starts.
class RotateBy : public IntervalAction {
public:
    RotateBy(double d, float by) : IntervalAction(d), by_(by) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        from_ = target->getRotation();
    }
    void update(float t) override { target_->setRotation(from_ + by_ * t); }

private:
    float by_, from_ = 0;
};

class FadeTo : public IntervalAction {
public:
    FadeTo(double d, uint8_t to) : IntervalAction(d), to_(to) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        from_ = target->getOpacity();
    }
    void update(float t) override {
        // An eased fade that overshoots stays within 0..255.
        const float o = std::clamp(from_ + (to_ - from_) * t, 0.0f, 255.0f);
        // Without the clamp, a fade from 200 to 255 at t = 1.08 would give 259, which wraps to 3
        // in a uint8_t.
        target_->setOpacity(static_cast<uint8_t>(std::lround(o)));
    }

private:
    float to_, from_ = 255;
};

class Instant : public Action {
public:
    explicit Instant(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    // Uses no time, so the whole dt goes on to the next action in the same frame.
    double step(double dt) override {
        fn_(target_);
        return dt;
    }
    double duration() const override { return 0; }

private:
    std::function<void(Node*)> fn_;
};

class Sequence : public Action {
public:
    explicit Sequence(std::vector<ActionPtr> actions) : actions_(std::move(actions)) {
        for (auto& a : actions_) total_ += a->duration();
    }
    // Starts no child yet. Each one is started when its turn comes, so it reads the state the one
    // before it left behind.
    void start(Node* target) override {
        Action::start(target);
        index_ = 0;
        current_ = nullptr;
    }
    // If the first child needs 0.02 of a 0.05 step, the next gets 0.03. A remainder of 0 still
    // moves on, so a call-back fires in the frame its predecessor ends. An empty sequence returns
    // dt at once.
    double step(double dt) override {
        double left = dt;
        while (index_ < actions_.size()) {
            if (current_ == nullptr) {
                current_ = actions_[index_].get();
                current_->start(target_);
            }
            left = current_->step(left);
            // A child's step may run a call-back that stops this action, so that is checked before
            // anything else is started.
            if (left < 0 || stoppedWhileStepping()) return -1;
            ++index_;
            current_ = nullptr;
        }
        return left;
    }
    double duration() const override { return total_; }

private:
    std::vector<ActionPtr> actions_;
    std::size_t index_ = 0;
    Action* current_ = nullptr;  // started, the one being stepped
    double total_ = 0;
};

class Spawn : public Action {
public:
    explicit Spawn(std::vector<ActionPtr> actions) : actions_(std::move(actions)), done_(actions_.size()) {
        for (auto& a : actions_) longest_ = std::max(longest_, a->duration());
    }
    // All children start before any is stepped, so they read the same initial state. Clearing
    // done_ lets the group run again.
    void start(Node* target) override {
        Action::start(target);
        for (auto& a : actions_) a->start(target);
        std::fill(done_.begin(), done_.end(), false);
    }
    double step(double dt) override {
        bool all = true;
        double left = dt;
        for (std::size_t i = 0; i < actions_.size(); ++i) {
            if (done_[i]) continue;
            const double l = actions_[i]->step(dt);
            if (stoppedWhileStepping()) return -1;
            if (l < 0)
                all = false;
            else {
                done_[i] = true;
                // The child that finishes last leaves the least time, so remainders of 0.04 and
                // 0.01 give 0.01. Children done in earlier frames are skipped and do not count.
                left = std::min(left, l);
            }
        }
        return all ? left : -1;
    }
    double duration() const override { return longest_; }

private:
    std::vector<ActionPtr> actions_;
    std::vector<bool> done_;
    double longest_ = 0;
};

class Repeat : public Action {
public:
    // times < 0: forever.
    Repeat(ActionPtr inner, int times)
        : inner_(std::move(inner)),
          times_(times),
          zeroLength_(inner_->duration() >= 0 && inner_->duration() <= kEpsilon) {}
    void start(Node* target) override {
        Action::start(target);
        done_ = 0;
        inner_->start(target);
    }
    // An endless round of 0.1 s given 0.25 s runs twice and gets 0.05 s into the third. With
    // times_ = 2 it returns that 0.05 instead.
    double step(double dt) override {
        if (times_ == 0) return dt;
        double left = dt;
        for (;;) {
            left = inner_->step(left);
            if (left < 0 || stoppedWhileStepping()) return -1;
            ++done_;
            if (times_ >= 0 && done_ >= times_) return left;
            // Restarts before returning, so the next frame can step inner_ directly.
            inner_->start(target_);
            // A round of no length runs once per frame, never in a busy loop.
            if (zeroLength_ || left <= 0) return -1;
        }
    }
    double duration() const override { return times_ < 0 ? -1 : inner_->duration() * times_; }

private:
    ActionPtr inner_;
    int times_;
    // Must stay declared after inner_: members are initialised in declaration order, and the
    // constructor reads the duration through inner_. An endless inner action reports -1 and does
    // not count as having no length.
    bool zeroLength_;
    int done_ = 0;
};

class Animate : public IntervalAction {
public:
    // The base is initialised first, so it reads frames.size() before the vector is moved away.
    Animate(std::vector<std::string> frames, double perFrame)
        : IntervalAction(perFrame * static_cast<double>(frames.size())),
          frames_(std::move(frames)),
          perFrame_(perFrame) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        // No valid index, so the first update sets a picture even when a repeat begins at picture
        // 0.
        shown_ = static_cast<std::size_t>(-1);
    }
    // Picks the picture from the elapsed time, not from t, so easing does not alter the order.
    // With four pictures of 0.1 s, 0.25 s shows index 2, and the end, 0.4 s, gives 4 and is held
    // at 3.
    void update(float) override {
        if (frames_.empty()) return;
        std::size_t i =
            perFrame_ > 0 ? static_cast<std::size_t>((elapsed_ + kEpsilon) / perFrame_) : frames_.size();
        if (i >= frames_.size()) i = frames_.size() - 1;
        if (i == shown_) return;
        shown_ = i;
        // On a node that is not a Sprite the time passes with nothing shown.
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setTexture(frames_[i]);
    }

private:
    std::vector<std::string> frames_;
    double perFrame_;
    std::size_t shown_ = static_cast<std::size_t>(-1);
};

}  // namespace

namespace act {

ActionPtr delay(double seconds) { return std::make_unique<Delay>(seconds); }
ActionPtr moveTo(double seconds, Vec2 target) { return std::make_unique<MoveTo>(seconds, target, false); }
ActionPtr moveBy(double seconds, Vec2 delta) { return std::make_unique<MoveTo>(seconds, delta, true); }
ActionPtr scaleTo(double seconds, float scale) { return std::make_unique<ScaleTo>(seconds, scale, scale); }
ActionPtr scaleTo(double seconds, float sx, float sy) { return std::make_unique<ScaleTo>(seconds, sx, sy); }
ActionPtr rotateTo(double seconds, float degrees) { return std::make_unique<RotateTo>(seconds, degrees); }
ActionPtr rotateBy(double seconds, float degrees) { return std::make_unique<RotateBy>(seconds, degrees); }
ActionPtr fadeTo(double seconds, uint8_t opacity) { return std::make_unique<FadeTo>(seconds, opacity); }

// The curve is the timed action's own, not an action around it: one object
// and one call fewer per eased step.
ActionPtr backOut(ActionPtr inner) {
    // Only timed actions can carry the curve. Anything else, such as a sequence or a call-back, is
    // discarded with inner, and a delay of 0 takes its place.
    auto* timed = dynamic_cast<IntervalAction*>(inner.get());
    if (timed == nullptr) return std::make_unique<Delay>(0);
    timed->addBackOut();
    return inner;
}

ActionPtr place(Vec2 position) {
    return std::make_unique<Instant>([position](Node* n) { n->setPosition(position); });
}
ActionPtr show() {
    return std::make_unique<Instant>([](Node* n) { n->setVisible(true); });
}
ActionPtr hide() {
    return std::make_unique<Instant>([](Node* n) { n->setVisible(false); });
}
ActionPtr call(std::function<void()> fn) {
    return std::make_unique<Instant>([fn = std::move(fn)](Node*) { fn(); });
}
// Runs inside step, which is one reason the combining actions check for a stop after each child.
ActionPtr removeSelf() {
    return std::make_unique<Instant>([](Node* n) { n->removeFromParent(); });
}
ActionPtr sequence(std::vector<ActionPtr> actions) { return std::make_unique<Sequence>(std::move(actions)); }
ActionPtr spawn(std::vector<ActionPtr> actions) { return std::make_unique<Spawn>(std::move(actions)); }
// A negative count becomes 0, since Repeat takes a negative number to mean forever.
ActionPtr repeat(ActionPtr inner, int times) {
    return std::make_unique<Repeat>(std::move(inner), times < 0 ? 0 : times);
}
ActionPtr repeatForever(ActionPtr inner) { return std::make_unique<Repeat>(std::move(inner), -1); }
ActionPtr animate(std::vector<std::string> frames, double secondsPerFrame) {
    return std::make_unique<Animate>(std::move(frames), secondsPerFrame);
}

}  // namespace act

}  // namespace eng
