/*
 * Turns a request for a burst into a timer, and the timer into a particle emitter. showParticle
 * notes the point and schedules one of two callbacks, and each callback passes its own file to
 * burst.
 */
#include "kit/Particle.h"

namespace {

constexpr const char* kEventBurst = "fruit.plist";
constexpr const char* kLevelBurst = "success (7).plist";
constexpr float kBurstSeconds = 0.5f;

}  // namespace

Particle* Particle::create() { return createLayer<Particle>("Particle"); }

bool Particle::init() {
    if (!eng::Layer::init()) return false;
    computeScaleFactors();
    TouchOn();
    return true;
}

void Particle::showParticle(eng::Vec2 const& pos, bool isLevel, float delay) {
    // Both kinds share this one point, which is read when the timer fires, so a level request also
    // moves an event burst that is still waiting.
    particlePos = pos;
    if (isLevel)
        scheduleOnce(&Particle::levelCompleteParticle, delay);
    else
        scheduleOnce(&Particle::eventCompleteParticle, delay);
}

void Particle::levelCompleteParticle() { burst(kLevelBurst); }

void Particle::eventCompleteParticle() { burst(kEventBurst); }

// The emitters stay as idle children until the room is left.
void Particle::burst(const char* file) {
    eng::ParticleEmitter* emitter = eng::ParticleEmitter::create(file);
    emitter->setName(file);
    emitter->setPosition(particlePos);
    emitter->setDuration(kBurstSeconds);
    addChild(emitter, 0);
}
