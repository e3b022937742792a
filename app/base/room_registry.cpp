#include "app/base/room_registry.h"

#include "app/base/screen.h"

namespace {

RoomSceneFactory factories[5] = {};
void (*preparation)(int room) = nullptr;
constexpr const char* kRoomClass[5] = {"", "WashRoomView", "PlayGround", "ClassRoomView", "BedRoomview"};

}  // namespace

void registerRoomScene(int room, RoomSceneFactory factory) {
    if (room >= 1 && room <= 4) factories[room] = factory;
}

eng::Scene* createRoomScene(int room) {
    if (room < 1 || room > 4) return nullptr;
    if (preparation != nullptr) preparation(room);
    if (factories[room] != nullptr) return factories[room]();
    eng::Scene* scene = eng::Scene::create();
    eng::Layer* bare = eng::Layer::create();
    bare->setName(kRoomClass[room]);
    scene->addChild(bare, 0);
    return scene;
}

void setRoomPreparation(void (*prepare)(int room)) { preparation = prepare; }

const char* roomClassName(int room) { return room >= 1 && room <= 4 ? kRoomClass[room] : ""; }
