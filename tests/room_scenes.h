// A fixture for tests that look at rooms right after their set-up, built in
// this process as the room selection would open them (no game launched).
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "app/base/room_registry.h"
#include "app/game_hooks.h"
#include "app/rooms.h"
#include "engine/engine.h"
#include "engine/run/launcher.h"
#include "tools/players/scene.h"

class RoomScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::resetForScenes(ROOMCLEAN_RESOURCES, gameHooks());
        registerRooms(gameRooms());
    }
    void TearDown() override {
        for (eng::Scene* s : scenes) s->release();
        eng::resetProcess(gameHooks());
    }
    // A new room's layer, as the room selection would open it.
    eng::Node* open(const RoomInfo& room) {
        eng::Scene* scene = createRoomScene(room.number);
        scene->retain();
        scenes.push_back(scene);
        return players::screenOf(scene);
    }
    std::vector<eng::Scene*> scenes;
};
