// Small pieces the menu screens share: how their sprites are made and how
// their buttons pulse, bounce and sparkle.
#pragma once

#include <string>

#include "engine/engine.h"

namespace menus {

// A printf-style file name with a 1-based index ("title_obj_%d.png").
std::string indexedFile(const char* format, int i);

// A sprite named `name` at `at`, scaled to (sx, sy), added to `parent` at z.
eng::Sprite* addSprite(eng::Node* parent, const std::string& name, const std::string& file, eng::Vec2 at,
                       float sx, float sy, int z = 0);
// An endless emitter named after its file, at `at`, added at z.
eng::ParticleEmitter* addEmitter(eng::Node* parent, const std::string& name, const std::string& file,
                                 eng::Vec2 at, int z = 0);

// A press: scale to `low` in 0.2 s, then to `high` in 0.2 s (plain scales).
eng::ActionPtr bounce(float low, float high);
// The idle pulse of a button, repeated forever: wait, 0.9 and back to 1 in
// 0.3 s each (times `avg`).
eng::ActionPtr pulse(float wait, float avg);
// Sparkles now and then, repeated forever: wait, restart, 0.5 s, stop (live
// particles fade out).
eng::ActionPtr puffs(eng::ParticleEmitter* emitter, float wait);

}  // namespace menus
