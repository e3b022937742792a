// The players learn each room from the room's own stage table
// (tools/players/room_plan.h). These tests hold every room of the one list
// to what that reading takes for granted, so a room whose table drifts from
// what the players can follow fails here, by name, and not somewhere in the
// middle of an autoplay.
#include <gtest/gtest.h>

#include <string>

#include "app/base/room_registry.h"
#include "app/base/screen.h"
#include "app/game_hooks.h"
#include "app/rooms.h"
#include "engine/engine.h"
#include "engine/texture.h"
#include "kit/Room.h"
#include "room_scenes.h"
#include "tools/players/room_plan.h"
#include "tools/players/scene.h"

namespace {

using players::RoomPlan;
using players::StagePlan;
using players::Task;

using RoomPlanTest = RoomScenesTest;

// The piece's place: the entry of the stage's place array with its tag.
const eng::Node* placeFor(const eng::Node* layer, const StagePlan& stage, const eng::Node& piece) {
    for (int i = 1; i < kit::kArrayCapacity; ++i) {
        const eng::Node* place = players::findBelow(layer, entryName(stage.dropOn.c_str(), i));
        if (place != nullptr && place->getTag() == piece.getTag()) return place;
    }
    return nullptr;
}

TEST_F(RoomPlanTest, EveryListedRoomIsFollowedFromItsOwnTable) {
    for (const RoomInfo& room : gameRooms()) {
        SCOPED_TRACE(room.className);
        const eng::Node* layer = open(room);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getName(), room.className);
        const RoomPlan plan = players::planOf(layer);
        ASSERT_EQ(plan.unplayable, "");
        EXPECT_EQ(plan.screen, room.className);
        EXPECT_EQ(plan.number, room.number);
        ASSERT_EQ(plan.stages.size(), dynamic_cast<const kit::Room*>(layer)->stageTable().size());

        // The panel shows the first icon from the start.
        const auto* icon = dynamic_cast<const eng::Sprite*>(players::findBelow(layer, "toolIcon"));
        ASSERT_NE(icon, nullptr);
        for (const StagePlan& stage : plan.stages)
            if (!stage.icon.empty()) {
                EXPECT_EQ(icon->getImageFile(), stage.icon) << "the first icon the child taps";
                break;
            }

        for (const StagePlan& stage : plan.stages) {
            SCOPED_TRACE("stage " + std::to_string(stage.number));
            // Each target is finished once: the goal is the number of targets.
            EXPECT_EQ(static_cast<int>(stage.targets.size()), stage.goal);
            if (!stage.icon.empty()) {
                EXPECT_NE(eng::TextureCache::instance().get(stage.icon), nullptr);
            }
            if (!stage.tool.empty()) {
                EXPECT_NE(players::findBelow(layer, stage.tool), nullptr) << stage.tool;
            }
            if (stage.task == Task::Bin) {
                EXPECT_NE(players::findBelow(layer, stage.dropOn), nullptr);
            }
            if (stage.task == Task::Place) {
                EXPECT_EQ(stage.places.size(), stage.targets.size());
            }
            for (std::size_t k = 0; k < stage.targets.size(); ++k) {
                const std::string& target = stage.targets[k];
                // The random player looks for targets among the layer's own children.
                const eng::Node* n = layer->getChildByName(target);
                ASSERT_NE(n, nullptr) << target << " is not a child of the room's layer";
                EXPECT_FALSE(players::isDone(stage.task, *n)) << target << " is done before the child begins";
                if (stage.task == Task::Place) {
                    const eng::Node* place = placeFor(layer, stage, *n);
                    ASSERT_NE(place, nullptr) << target;
                    EXPECT_EQ(place->getName(), stage.places[k])
                        << "the place the room's table gives " << target;
                }
            }
        }
    }
}

// A room whose stage works by its own rules, and a screen that is no room.
class OwnRulesRoom : public kit::Room {
public:
    static OwnRulesRoom* create() { return createLayer<OwnRulesRoom>("OwnRulesRoom"); }
    bool init() override {
        if (!beginSetUp(1)) return false;
        stages = {{.number = 1, .work = kit::Work::Custom, .goal = 1}};
        endSetUp();
        return true;
    }
};

TEST_F(RoomPlanTest, WhatThePlayersCannotFollowIsSaid) {
    OwnRulesRoom* room = OwnRulesRoom::create();
    room->retain();
    EXPECT_EQ(players::planOf(room).unplayable, "stage 1 of OwnRulesRoom works by the room's own rules");
    room->release();
    eng::Layer* bare = eng::Layer::create();
    bare->setName("WashRoomView");
    EXPECT_EQ(players::planOf(bare).unplayable, "WashRoomView is not a room of the kit");
    EXPECT_EQ(players::planOf(nullptr).unplayable, "no screen");
}

}  // namespace
