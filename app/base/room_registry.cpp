/*
 * Holds a view of the registered rooms and one optional hook, and builds room scenes from them.
 * The span does not own the list, so the registered array must outlive its registration.
 */
#include "app/base/room_registry.h"

#include "app/base/screen.h"

namespace {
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
    // With a std::string on the left, == compares the text, not the pointers.
    for (const RoomInfo& room : rooms)
        if (className == room.className) return &room;
    return nullptr;
}

void setRoomPreparation(void (*prepare)(const RoomInfo& room)) { preparation = prepare; }

eng::Scene* createRoomScene(int number) {
    const RoomInfo* room = findRoom(number);
    if (room == nullptr) return nullptr;
    // Runs for a room without a factory too, but not for an unknown number.
    if (preparation != nullptr) preparation(*room);
    if (room->createScene != nullptr) return room->createScene();
    eng::Scene* scene = eng::Scene::create();
    eng::Layer* bare = eng::Layer::create();
    bare->setName(room->className);
    scene->addChild(bare, 0);
    return scene;
}
