// What the autoplayer knows of each room: its stages as a child learns them
// by looking, named by the nodes on screen (`toolIcon`, `brushDirt[3]`,
// `setSlot[2]`). Knowledge only: the player still finds every node in the
// running scene and acts through touches and keys alone.
#pragma once

#include <string>
#include <vector>

#include "engine/geometry.h"

namespace autoplay {

enum class Task {
    Rub,    // carry the tool over each target until it is gone (opacity 0)
    Spray,  // touch each target once with the tool (opacity leaves 255)
    Grow,   // bring the tool over each bare target until it grows (scale leaves 0)
    Bin,    // drag each junk item into the dustbin (opacity 250)
    Place,  // drag each piece onto the place with its tag (opacity 250)
};

struct StagePlan {
    int number = 0;
    Task task = Task::Rub;
    const char* icon = nullptr;  // the panel icon that starts the stage; null: it starts by itself
    const char* tool = nullptr;  // the tool the finger carries; null: the junk or the pieces themselves
    std::vector<std::string> targets;
    eng::Vec2 offset{};            // the tool is drawn at the finger plus this
    bool toolBox = false;          // the tool's box must meet the target, not the finger
    const char* places = nullptr;  // Place: the array whose entry with the piece's tag takes it
};

enum class Leave {
    Panel,    // the settings panel's room-list button, then the exit pop-up's yes
    BackKey,  // the back key, then the exit pop-up's yes
};

struct RoomPlan {
    const char* screen;  // the room layer's class name
    int icon;            // its icon on the room selection screen
    Leave leave;
    std::vector<StagePlan> stages;
};

// The four rooms in the order the child visits them.
const std::vector<RoomPlan>& roomPlans();

// "brushDirt[1]" .. "brushDirt[last]".
std::vector<std::string> entries(const char* array, int first, int last);

}  // namespace autoplay
