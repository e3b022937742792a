// The rooms as the room selection screen knows them: by their number (the
// icon that opens them: 1 washroom, 2 playground, 3 classroom, 4 bedroom).
// The game registers its one list of rooms (app/rooms.cpp) when it is
// loaded, so the menus open a room without knowing it.
#pragma once

#include <span>
#include <string>

#include "engine/node.h"

using RoomSceneFactory = eng::Scene* (*)();

struct RoomInfo {
    int number;                    // its icon on the room selection screen
    const char* className;         // the class of its layer, as dumps and traces name it
    RoomSceneFactory createScene;  // null while the room is being built
};

void registerRooms(std::span<const RoomInfo> rooms);
// Forgets them (part of the game's reset).
void clearRooms();
std::span<const RoomInfo> registeredRooms();
// The room with that number or layer class, or null.
const RoomInfo* findRoom(int number);
const RoomInfo* findRoom(const std::string& className);

// Called with a room right before its scene is made (the browser waits
// there for the room's files to arrive); nothing by default.
void setRoomPreparation(void (*prepare)(const RoomInfo& room));

// A new scene of that room; null for a number with no room. A room still
// without a factory gives a bare layer named after its class, so the menus
// can be played before it is built.
eng::Scene* createRoomScene(int room);
