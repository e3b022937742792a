// The one list of the game's rooms, in the order a child meets them on the
// room selection screen; each entry holds everything about its room
// (app/base/room_registry.h). Adding a room is its .h and .cpp in rooms/,
// one entry here, and its scripted playthrough in
// tests/scripts/<room>/full.txt (README: "Adding a room"); the room
// selection, the players, the tests and the tools learn the rest from the
// list and from the room's own tables.
#pragma once

#include <span>

#include "app/base/room_registry.h"

std::span<const RoomInfo> gameRooms();
