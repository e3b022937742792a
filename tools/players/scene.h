// Reading the running scene the way both players do: by node names, boxes,
// visibility and the canvas, never by a game field.
#pragma once

#include <string>

#include "engine/director.h"
#include "engine/node.h"

namespace players {

// A scene's screen: its first layer, named after its class; null for none.
eng::Node* screenOf(const eng::Scene* scene);
// The running screen once it has settled (no fade, no switch pending), or null.
eng::Node* settledScreen();

// The first node called `name` below `root`, depth first in drawing order.
eng::Node* findBelow(const eng::Node* root, const std::string& name);

// It and every parent are visible.
bool isShown(const eng::Node* n);
// On the canvas, edges included.
bool onCanvas(eng::Vec2 p);

}  // namespace players
