// The four rooms, by their number on the room selection screen (1 washroom,
// 2 playground, 3 classroom, 4 bedroom). The rooms register their scene
// factories at start-up, so the menus can open a room without knowing it.
#pragma once

#include "engine/node.h"

using RoomSceneFactory = eng::Scene* (*)();

void registerRoomScene(int room, RoomSceneFactory factory);
// A new scene of that room; a room not yet registered gives a bare layer
// named after its class, so the menus can be played on their own.
eng::Scene* createRoomScene(int room);
