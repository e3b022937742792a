// Particle emitters loaded from particle-designer property lists (.plist).
//
// The emitter simulates its particles every frame while it is in a running
// scene. restart() begins emitting anew (live particles cleared); stop()
// ends emission while live particles finish their lives. Particles live on
// the canvas once emitted, so moving the emitter leaves them behind. A
// missing or malformed description gives an emitter that emits nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/node.h"

namespace eng {

struct ParticleDescription {
    bool valid = false;
    int emitterType = 0;  // 0 gravity, 1 radial
    int maxParticles = 0;
    float duration = -1;
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;
    float speed = 0, speedVar = 0;
    Vec2 gravity;
    Vec2 sourcePosition, sourcePositionVar;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    float startSize = 10, startSizeVar = 0, endSize = -1, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    float startColor[4] = {1, 1, 1, 1}, startColorVar[4] = {0, 0, 0, 0};
    float endColor[4] = {1, 1, 1, 0}, endColorVar[4] = {0, 0, 0, 0};
    float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, minRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    int blendSource = 770, blendDestination = 771;
    std::string textureFile;
};

// Parses a description; returns an invalid one (and a log line) on failure.
ParticleDescription loadParticleDescription(const std::string& file);
// The same, read once per file: emitters of a file made again and again (a
// sparkle at every rub) share its first reading. resetEngine forgets them.
const ParticleDescription& particleDescription(const std::string& file);
void forgetParticleDescriptions();

struct Particle {
    Vec2 pos;  // canvas point
    Vec2 dir;
    Vec2 startPos;
    float radialAccel, tangentialAccel;
    float size, deltaSize;
    float rotation, deltaRotation;
    float color[4], deltaColor[4];
    float timeToLive;
    // radial mode
    float angle, degreesPerSecond, radius, deltaRadius;
};

class ParticleEmitter : public Node {
public:
    static ParticleEmitter* create(const std::string& file);
    const char* kind() const override { return "emitter"; }
    const std::string& getFile() const { return file_; }
    const ParticleDescription& getDescription() const { return desc_; }
    const Texture* getTexture() const { return texture_; }

    // Seconds of emission; -1 for endless.
    void setDuration(float seconds) { desc_.duration = seconds; }
    float getDuration() const { return desc_.duration; }
    void restart();
    void stop();
    bool isActive() const { return active_; }
    std::size_t getParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& getParticles() const { return particles_; }

    void onEnter() override;
    void update(float dt) override;

private:
    void emitOne();
    std::string file_;
    ParticleDescription desc_;
    const Texture* texture_ = nullptr;
    std::vector<Particle> particles_;
    bool active_ = true;
    float elapsed_ = 0;
    float emitCounter_ = 0;
};

}  // namespace eng
