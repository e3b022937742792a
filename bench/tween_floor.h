// The floor for tweened nodes: the engine's tweens (the same steps,
// durations, easing, carried-over time and call-backs) over a flat array of
// plain structs, with no nodes, no action objects and no virtual calls. The
// engine's time per running action is judged against this one's
// (build/engine_bench, bench/peer/run.sh).
//
// Each of n tweens loops: eased move, scale and rotate, a delay, a call-back,
// then move, scale and rotate back (eased too when `easedBack`).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/action.h"
#include "engine/geometry.h"

namespace bench {

class FlatTweens {
public:
    FlatTweens(int n, bool easedBack) : tweens_(n), steps_(n) {
        for (int i = 0; i < n; ++i) {
            const float x = static_cast<float>(i % 1024), y = static_cast<float>(i % 768);
            steps_[i] = {{{Move, true, 0.3, 1 / 0.3, x + 20, y + 40},
                          {Scale, true, 0.2, 1 / 0.2, 1.2f, 0},
                          {Rotate, true, 0.25, 1 / 0.25, 15, 0},
                          {Wait, false, 0.1, 1 / 0.1, 0, 0},
                          {Call, false, 0, 0, 0, 0},
                          {Move, easedBack, 0.3, 1 / 0.3, x, y},
                          {Scale, easedBack, 0.2, 1 / 0.2, 1.0f, 0},
                          {Rotate, easedBack, 0.25, 1 / 0.25, 0, 0}}};
        }
    }

    // One frame of dt seconds for every tween.
    void step(double dt) {
        for (std::size_t i = 0; i < tweens_.size(); ++i) {
            Tween& t = tweens_[i];
            double left = dt;
            for (;;) {
                const Step& s = steps_[i][t.step];
                if (!t.started) {
                    t.started = true;
                    t.elapsed = 0;
                    if (s.kind == Move) t.fromPosition = t.position;
                    if (s.kind == Scale) t.from = t.scale;
                    if (s.kind == Rotate) t.from = t.rotation = std::fmod(t.rotation, 360.0f);
                }
                if (s.kind == Call) {
                    ++calls_;
                } else {
                    t.elapsed += left;
                    const bool done = t.elapsed + 1e-6 >= s.seconds;
                    float f = done ? 1.0f : static_cast<float>(t.elapsed * s.inverse);
                    if (s.eased && !done) f = eng::backOutCurve(f);
                    if (s.kind == Move)
                        t.position = done ? eng::Vec2{s.x, s.y}
                                          : t.fromPosition + (eng::Vec2{s.x, s.y} - t.fromPosition) * f;
                    else if (s.kind == Scale)
                        t.scale = t.from + (s.x - t.from) * f;
                    else if (s.kind == Rotate)
                        t.rotation = t.from + (s.x - t.from) * f;
                    if (!done) break;
                    left = std::max(0.0, t.elapsed - s.seconds);
                }
                t.started = false;
                t.step = static_cast<uint8_t>((t.step + 1) % 8);
                if (left <= 0) break;
            }
        }
    }
    const void* data() const { return tweens_.data(); }
    long calls() const { return calls_; }

private:
    enum Kind : uint8_t { Move, Scale, Rotate, Wait, Call };
    struct Step {
        Kind kind;
        bool eased;
        double seconds, inverse;
        float x, y;  // target: position, or scale / angle in x
    };
    struct Tween {
        eng::Vec2 position;
        float scale = 1, rotation = 0;
        eng::Vec2 fromPosition;
        float from = 0;
        uint8_t step = 0;
        bool started = false;
        double elapsed = 0;
    };
    std::vector<Tween> tweens_;
    std::vector<std::array<Step, 8>> steps_;
    long calls_ = 0;
};

}  // namespace bench
