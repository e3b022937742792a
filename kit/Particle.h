// The celebration particles: short bursts over a room, a small one for each
// finished target and a big one for a finished room. A request waits its
// delay, then an emitter shows at the latest requested point.
#pragma once

#include "app/base/screen.h"

class Particle : public GameLayer {
public:
    static Particle* create();
    bool init() override;

    // Bursts of one kind do not queue: while one is pending a new request
    // only moves it; the pending one fires at its first due time.
    void showParticle(eng::Vec2 const& pos, bool isLevel, float delay);
    void levelCompleteParticle();
    void eventCompleteParticle();

    eng::Vec2 particlePos;

private:
    void burst(const char* file);
};
