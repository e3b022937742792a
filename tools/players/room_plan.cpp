/*
 * Turns a room's stage table into a plan made of node names, numbers and a task per stage, and
 * tells from a node's look whether its task is done. planOf() checks that the layer is a kit room,
 * then walks the table in order, letting stagePlan() collect the names and taskFor() choose the
 * task. A layer or stage that can't be planned leaves its reason in `unplayable`. The isDone()
 * pair works apart from the plan, on a node's current opacity and horizontal scale.
 */
#include "tools/players/room_plan.h"

#include "app/base/room_registry.h"
#include "app/base/screen.h"
#include "kit/Room.h"

namespace players {

namespace {

// The comma expression assigns `out` and then returns true. Custom work returns false and leaves
// `out` untouched.
bool taskFor(kit::Work work, Task& out) {
    switch (work) {
        case kit::Work::Rub:
            return out = Task::Rub, true;
        case kit::Work::Spray:
            return out = Task::Spray, true;
        case kit::Work::Grow:
            return out = Task::Grow, true;
        case kit::Work::Bin:
            return out = Task::Bin, true;
        case kit::Work::Place:
            return out = Task::Place, true;
        case kit::Work::Custom:
            break;
    }
    return false;
}

// "setSlot[2]" -> "setSlot".
std::string arrayOf(const std::string& entry) { return entry.substr(0, entry.find('[')); }

// The panel brings each stage's icon with the stage before it; the first
// icon is on the panel from the start.
std::string iconOf(const std::vector<kit::Stage>& stages, std::size_t k) {
    if (stages[k].callIn != kit::CallIn::Panel) return {};
    if (k == 0) return kit::kFirstIcon;
    // Stage index 2 takes its icon from index 1. A null nextIcon becomes an empty string, since a
    // std::string must not be built from a null pointer.
    return stages[k - 1].nextIcon != nullptr ? stages[k - 1].nextIcon : std::string();
}

StagePlan stagePlan(const std::vector<kit::Stage>& stages, std::size_t k) {
    const kit::Stage& stage = stages[k];
    StagePlan plan;
    plan.number = stage.number;
    plan.icon = iconOf(stages, k);
    if (stage.tool != nullptr) plan.tool = stage.tool->getName();
    plan.goal = stage.goal;
    plan.offset = stage.offset;
    plan.toolBox = stage.hit == kit::Hit::ToolBox;
    // The junk stage lists no targets of its own: junkItem 1..goal go to the bin.
    if (stage.work == kit::Work::Bin) {
        // Counts from 1 through the goal, so a goal of 3 gives items 1, 2 and 3.
        for (int i = 1; i <= stage.goal; ++i) plan.targets.push_back(entryName("junkItem", i));
        plan.dropOn = "dustbin";
    }
    for (const kit::Target& target : stage.targets) {
        if (target.sprite == nullptr) continue;
        plan.targets.push_back(target.sprite->getName());
        // Pushed right after the sprite's name, and skipped with it, so in a Place stage places[i]
        // belongs to targets[i]; an empty name keeps the position of a target without a slot.
        if (stage.work == kit::Work::Place) plan.places.push_back(target.slot ? target.slot->getName() : "");
    }
    // Only the first target's slot names the drop area: "setSlot[2]" there gives "setSlot" for the
    // whole stage.
    if (stage.work == kit::Work::Place && !stage.targets.empty() && stage.targets.front().slot != nullptr)
        plan.dropOn = arrayOf(stage.targets.front().slot->getName());
    return plan;
}

}  // namespace

RoomPlan planOf(const eng::Node* layer) {
    RoomPlan plan;
    const auto* room = dynamic_cast<const kit::Room*>(layer);
    if (room == nullptr) {
        plan.unplayable = layer == nullptr ? "no screen" : layer->getName() + " is not a room of the kit";
        return plan;
    }
    plan.screen = room->getName();
    if (const RoomInfo* info = findRoom(plan.screen)) plan.number = info->number;
    const std::vector<kit::Stage>& stages = room->stageTable();
    for (std::size_t k = 0; k < stages.size(); ++k) {
        StagePlan stage = stagePlan(stages, k);
        // Stages before a custom one stay in the plan, so a non-empty `stages` doesn't mean the
        // room can be played through; `unplayable` tells that.
        if (!taskFor(stages[k].work, stage.task)) {
            plan.unplayable = "stage " + std::to_string(stages[k].number) + " of " + plan.screen +
                              " works by the room's own rules";
            return plan;
        }
        plan.stages.push_back(std::move(stage));
    }
    if (plan.stages.empty()) plan.unplayable = plan.screen + " has no stages";
    return plan;
}

bool isDone(Task task, const eng::Node& n) { return isDone(task, n.getOpacity(), n.getScaleX()); }

bool isDone(Task task, int opacity, float scaleX) {
    switch (task) {
        case Task::Rub:
            return opacity == 0;
        case Task::Spray:
            // Any change from the untouched opacity counts, whereas rubbing must reach exactly 0.
            return opacity != kit::kUntouchedOpacity;
        case Task::Grow:
            return scaleX != 0;
        case Task::Bin:
        case Task::Place:
            return opacity == kit::kMarkedOpacity;
    }
    return false;
}

}  // namespace players
