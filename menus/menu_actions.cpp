/*
 * Makes the menus' sprites and emitters, named, placed and already parented, and builds the
 * one-shot and looping actions that callers run on them.
 */
#include "menus/menu_actions.h"

#include <cstdio>

namespace menus {

using namespace eng::act;

// The format must hold exactly one int conversion: "Setting_%d.png" with 3 gives "Setting_3.png".
// A name past 127 characters is cut off.
std::string indexedFile(const char* format, int i) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, i);
    return buf;
}

eng::Sprite* addSprite(eng::Node* parent, const std::string& name, const std::string& file, eng::Vec2 at,
                       float sx, float sy, int z) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    sprite->setName(name);
    sprite->setPosition(at);
    sprite->setScale(sx, sy);
    parent->addChild(sprite, z);
    return sprite;
}

eng::ParticleEmitter* addEmitter(eng::Node* parent, const std::string& name, const std::string& file,
                                 eng::Vec2 at, int z) {
    eng::ParticleEmitter* emitter = eng::ParticleEmitter::create(file);
    emitter->setName(name);
    emitter->setPosition(at);
    emitter->setDuration(-1);
    parent->addChild(emitter, z);
    return emitter;
}

eng::ActionPtr bounce(float low, float high) { return seq(scaleTo(0.2, low), scaleTo(0.2, high)); }

// One round lasts wait + 0.6 s; with avg 0.5 the scale dips to 0.45 and returns to 0.5.
eng::ActionPtr pulse(float wait, float avg) {
    return repeatForever(seq(delay(wait), scaleTo(0.3, 0.9f * avg), scaleTo(0.3, 1.0f * avg)));
}

// The lambdas keep the bare pointer, so the emitter has to outlive the running action.
eng::ActionPtr puffs(eng::ParticleEmitter* emitter, float wait) {
    return repeatForever(seq(delay(wait), call([emitter] { emitter->restart(); }), delay(0.5),
                             call([emitter] { emitter->stop(); })));
}

}  // namespace menus
