// roomclean in the browser (engine/web/): the page fetches the menus' files
// before the game starts and each room's when the child picks it.
#include "app/base/room_registry.h"
#include "app/game_hooks.h"
#include "engine/web/face.h"
#include "engine/web/files.h"

int main(int argc, char** argv) {
    const eng::GameHooks hooks = gameHooks();
    // A room's scene is made once its files are here; until then the frame
    // that asked for it waits, with the loading picture up.
    setRoomPreparation([](const RoomInfo& room) { eng::web::awaitFiles(room.className); });
    return eng::web::runBrowser(argc, argv, hooks);
}
