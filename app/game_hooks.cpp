#include "app/game_hooks.h"

#include "app/GameApp.h"
#include "app/base/globals.h"
#include "app/base/room_registry.h"
#include "app/build_config.h"
<<<<<<< HEAD
#include "rooms/BedRoomview.h"
#include "rooms/ClassRoomView.h"
#include "rooms/PlayGround.h"
#include "rooms/WashRoomView.h"
#include "tools/players/autoplay.h"

eng::GameHooks roomcleanHooks() {
    // Rooms register here as they are built, e.g.
    // registerRoomScene(2, PlayGround::createScene);
    registerRoomScene(1, WashRoomView::createScene);
    registerRoomScene(2, PlayGround::createScene);
    registerRoomScene(3, ClassRoomView::createScene);
    registerRoomScene(4, BedRoomview::createScene);
=======
#include "host/AppActivity.h"
#include "tools/players/autoplay.h"

eng::GameHooks gameHooks() {
>>>>>>> main
    eng::GameHooks hooks;
    hooks.name = "roomclean";
    hooks.version = ROOMCLEAN_VERSION;
    hooks.installedResources = ROOMCLEAN_INSTALLED_RESOURCES;
    hooks.usage = kAutoplayUsage;
    hooks.entryPoint = nativeEntryPoint;
    hooks.flags = [] {
        return std::vector<std::pair<std::string, bool>>{{"isExitShow", isExitShow},
                                                         {"isEndPopShow", isEndPopShow},
                                                         {"isVideoPlay1", isVideoPlay[1]},
                                                         {"isVideoPlay2", isVideoPlay[2]},
                                                         {"isIphone5", isIphone5}};
    };
    hooks.autoplay = makeAutoplayer;
<<<<<<< HEAD
=======
    hooks.reset = [] {
        resetGlobals();
        clearRooms();
    };
    hooks.host = host::vocabulary();
>>>>>>> main
    return hooks;
}
