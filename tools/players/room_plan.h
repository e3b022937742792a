// What the players know of a room: its stages as a child learns them by
// looking, named by the nodes on screen (`toolIcon`, `brushDirt[3]`,
// `setSlot[2]`), read from the room's own stage table when the room is on
// screen, so that no copy of a room's stages lives anywhere else. Knowledge
// only: the players still find every node in the running scene and act
// through touches and keys alone.
#pragma once

#include <string>
#include <vector>

#include "engine/geometry.h"

namespace eng {
class Node;
}

namespace players {

// What a stage asks of each of its targets, and how the target shows it is done.
enum class Task {
    Rub,    // carry the tool over it until it is gone: opacity 0
    Spray,  // touch it once with the tool: opacity below 255
    Grow,   // bring the tool over it while it is bare: scale no longer 0
    Bin,    // drag it into the dustbin: opacity 250 (then hidden in the bin)
    Place,  // drag it onto the place with its tag: opacity 250 (then resting there)
};

struct StagePlan {
    int number = 0;
    Task task = Task::Rub;
    std::string icon;  // the panel icon that calls the stage in; empty: it starts by itself
    std::string tool;  // the tool the finger carries; empty: the junk or the pieces themselves
    std::vector<std::string> targets;
    std::vector<std::string> places;  // Place: where each target goes, one per target; empty otherwise
    int goal = 0;                     // targets to finish
    eng::Vec2 offset{};               // the tool is drawn at the finger plus this
    bool toolBox = false;             // the tool's box must meet the target, not the finger
    std::string dropOn;  // Bin: the dustbin; Place: the array whose entry with the piece's tag takes it
};

struct RoomPlan {
    std::string screen;  // the room layer's class name
    int number = 0;      // its icon on the room selection screen
    std::vector<StagePlan> stages;
    // Why the players cannot play this room, when they cannot; empty otherwise.
    std::string unplayable;
};

// The plan of the room whose layer this is; `unplayable` says why there is
// none (not a room of the kit, a stage whose work is the room's own).
RoomPlan planOf(const eng::Node* layer);

// Whether a target shows that the stage's task is done on it: as it is
// now, or as it would with this opacity and scale.
bool isDone(Task task, const eng::Node& target);
bool isDone(Task task, int opacity, float scaleX);

}  // namespace players
