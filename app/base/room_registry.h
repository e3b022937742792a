// The rooms as the room selection screen knows them: each one entry that
// says everything about it (its number and class, how its scene is made,
// its pictures and place on the screen, whether a reward opens it, where
// its scripted playthroughs are). The game registers its one list of rooms
// (app/rooms.cpp) when it is loaded, so the menus lay out and open the
// rooms without knowing any of them.
#pragma once

#include <span>
#include <string>

#include "engine/node.h"

using RoomSceneFactory = eng::Scene* (*)();

struct RoomInfo {
    // 1, 2, ... in the order of the list: the index of its icon, board and
    // sparkles in the room selection screen's node names ("roomIcons[2]").
    int number;
    const char* className;         // the class of its layer, as dumps and traces name it
    RoomSceneFactory createScene;  // null while the room is being built
    // Its short name, as people and files call it ("washroom"): its scripted
    // playthroughs are in tests/scripts/<name>/ (the whole room in full.txt).
    const char* name;
    // On the room selection screen: its icon (centre), its name board
    // (bottom centre, where it swings from), in design points, and the
    // seconds each puff of sparkles over the icon waits.
    const char* icon;
    eng::Vec2 iconAt;
    const char* board;
    eng::Vec2 boardAt;
    float sparkleWaitSeconds;
    // The badge it wears until the child watches a reward video, which
    // opens every room with a badge at once; null: always open.
    const char* lockBadge = nullptr;
};

void registerRooms(std::span<const RoomInfo> rooms);
// Forgets them (part of the game's reset).
void clearRooms();
std::span<const RoomInfo> registeredRooms();
// The room with that number or layer class, or null.
const RoomInfo* findRoom(int number);
const RoomInfo* findRoom(const std::string& className);

// The rooms a reward video opens are counted 1, 2, ... in the order of the
// list: that count is the room's element of `isVideoPlay` and its badge's
// index ("lockBadges[1]"). 0 for a room that is always open.
int rewardIndex(const RoomInfo& room);
// Whether the room waits for a reward video now.
bool isLocked(const RoomInfo& room);

// The rooms, one line each: number, class, "open" or "locked" (until a
// reward video), short name, as `roomclean --list-rooms` prints them.
std::string roomListing(std::span<const RoomInfo> rooms);

// Called with a room right before its scene is made (the browser waits
// there for the room's files to arrive); nothing by default.
void setRoomPreparation(void (*prepare)(const RoomInfo& room));

// A new scene of that room; null for a number with no room. A room still
// without a factory gives a bare layer named after its class, so the menus
// can be played before it is built.
eng::Scene* createRoomScene(int room);
