// The one list of the game's rooms, in the order a child meets them on the
// room selection screen. Adding a room is its file in rooms/, one line in
// app/rooms.cpp, and its scripted playthrough in tests/scripts/<room>/full.txt;
// the players learn its stages from its own table.
#pragma once

#include <span>

#include "app/base/room_registry.h"

std::span<const RoomInfo> gameRooms();
