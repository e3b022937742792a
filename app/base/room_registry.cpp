/*
 * Holds the registered room list and answers the menus' questions about it by walking it from the
 * front. Lookups hand out pointers into the caller's array, and lock state combines an entry's
 * badge position with the reward flags. Before registerRooms, or after clearRooms, lookups find
 * nothing.
 */
#include "app/base/room_registry.h"

#include <iterator>

#include "app/base/globals.h"
#include "app/base/screen.h"

namespace {
// A view, not a copy: the registered array must outlive its use here.
std::span<const RoomInfo> rooms;
void (*preparation)(const RoomInfo& room) = nullptr;
}  // namespace

void registerRooms(std::span<const RoomInfo> list) { rooms = list; }

void clearRooms() { rooms = {}; }

std::span<const RoomInfo> registeredRooms() { return rooms; }

const RoomInfo* findRoom(int number) {
    for (const RoomInfo& room : rooms)
        if (room.number == number) return &room;
    return nullptr;
}

const RoomInfo* findRoom(const std::string& className) {
    for (const RoomInfo& room : rooms)
        if (className == room.className) return &room;
    return nullptr;
}

// Entries are matched by address, so pass one from the registered list; a copy gives 0. With
// badges on rooms 2 and 4, room 4 gives 2.
int rewardIndex(const RoomInfo& room) {
    if (room.lockBadge == nullptr) return 0;
    int index = 0;
    for (const RoomInfo& r : rooms) {
        if (r.lockBadge != nullptr) ++index;
        if (&r == &room) return index;
    }
    return 0;
}

bool isLocked(const RoomInfo& room) {
    const int index = rewardIndex(room);
    // A room past the flags' end (no list has that many) stays shut.
    if (index >= static_cast<int>(std::size(isVideoPlay))) return true;
    return index > 0 && !isVideoPlay[index];
}

std::string roomListing(std::span<const RoomInfo> list) {
    std::string text;
    for (const RoomInfo& room : list)
        text += std::to_string(room.number) + " " + room.className +
                (room.lockBadge ? " locked " : " open ") + room.name + "\n";
    return text;
}

void setRoomPreparation(void (*prepare)(const RoomInfo& room)) { preparation = prepare; }

eng::Scene* createRoomScene(int number) {
    const RoomInfo* room = findRoom(number);
    if (room == nullptr) return nullptr;
    // Runs after the lookup, so an unknown number prepares nothing, and before either kind of
    // scene is made.
    if (preparation != nullptr) preparation(*room);
    if (room->createScene != nullptr) return room->createScene();
    eng::Scene* scene = eng::Scene::create();
    eng::Layer* bare = eng::Layer::create();
    bare->setName(room->className);
    scene->addChild(bare, 0);
    return scene;
}
