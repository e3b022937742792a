#include "app/base/room_registry.h"

#include "app/base/screen.h"

namespace {

RoomSceneFactory factories[5] = {};
constexpr const char* kRoomClass[5] = {"", "WashRoomView", "PlayGround", "ClassRoomView", "BedRoomview"};

}  // namespace

void registerRoomScene(int room, RoomSceneFactory factory) {
    if (room >= 1 && room <= 4) factories[room] = factory;
}

eng::Scene* createRoomScene(int room) {
    if (room < 1 || room > 4) return nullptr;
    if (factories[room] != nullptr) return factories[room]();
    eng::Scene* scene = eng::Scene::create();
    eng::Layer* bare = eng::Layer::create();
    bare->setName(kRoomClass[room]);
    scene->addChild(bare, 0);
    return scene;
}
