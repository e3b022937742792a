#include "app/base/room_registry.h"

#include "app/base/screen.h"

namespace {
<<<<<<< HEAD

RoomSceneFactory factories[5] = {};
void (*preparation)(int room) = nullptr;
constexpr const char* kRoomClass[5] = {"", "WashRoomView", "PlayGround", "ClassRoomView", "BedRoomview"};

=======
std::span<const RoomInfo> rooms;
>>>>>>> main
}  // namespace

void registerRooms(std::span<const RoomInfo> list) { rooms = list; }

void clearRooms() { rooms = {}; }

std::span<const RoomInfo> registeredRooms() { return rooms; }

const RoomInfo* findRoom(int number) {
    for (const RoomInfo& room : rooms)
        if (room.number == number) return &room;
    return nullptr;
}

<<<<<<< HEAD
eng::Scene* createRoomScene(int room) {
    if (room < 1 || room > 4) return nullptr;
    if (preparation != nullptr) preparation(room);
    if (factories[room] != nullptr) return factories[room]();
=======
const RoomInfo* findRoom(const std::string& className) {
    for (const RoomInfo& room : rooms)
        if (className == room.className) return &room;
    return nullptr;
}

eng::Scene* createRoomScene(int number) {
    const RoomInfo* room = findRoom(number);
    if (room == nullptr) return nullptr;
    if (room->createScene != nullptr) return room->createScene();
>>>>>>> main
    eng::Scene* scene = eng::Scene::create();
    eng::Layer* bare = eng::Layer::create();
    bare->setName(room->className);
    scene->addChild(bare, 0);
    return scene;
}

void setRoomPreparation(void (*prepare)(int room)) { preparation = prepare; }

const char* roomClassName(int room) { return room >= 1 && room <= 4 ? kRoomClass[room] : ""; }
