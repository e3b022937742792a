// roomclean in the browser (engine/web/): the page fetches the menus' files
// before the game starts and each room's when the child picks it.
#include "app/base/room_registry.h"
#include "app/game_hooks.h"
#include "engine/web/face.h"
#include "engine/web/files.h"
#include "rooms/BedRoomview.h"
#include "rooms/ClassRoomView.h"
#include "rooms/PlayGround.h"
#include "rooms/WashRoomView.h"

namespace {

// A room's scene is made once its files are here; until then the frame that
// asked for it waits, with the loading picture up.
template <int Room, eng::Scene* (*Create)()>
eng::Scene* onceItsFilesArrive() {
    eng::web::awaitFiles(roomClassName(Room));
    return Create();
}

}  // namespace

int main(int argc, char** argv) {
    const eng::GameHooks hooks = roomcleanHooks();
    registerRoomScene(1, onceItsFilesArrive<1, WashRoomView::createScene>);
    registerRoomScene(2, onceItsFilesArrive<2, PlayGround::createScene>);
    registerRoomScene(3, onceItsFilesArrive<3, ClassRoomView::createScene>);
    registerRoomScene(4, onceItsFilesArrive<4, BedRoomview::createScene>);
    return eng::web::runBrowser(argc, argv, hooks);
}
