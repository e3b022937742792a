// roomclean: the desktop window, or the headless harness with --headless.
#include "app/GameApp.h"
#include "tools/players/autoplay.h"
#include "app/build_config.h"
#include "app/base/globals.h"
#include "app/base/room_registry.h"
#include "engine/native/run_engine.h"
#include "rooms/BedRoomview.h"
#include "rooms/ClassRoomView.h"
#include "rooms/PlayGround.h"
#include "rooms/WashRoomView.h"

int main(int argc, char** argv) {
    // Rooms register here as they are built, e.g.
    // registerRoomScene(2, PlayGround::createScene);
    registerRoomScene(1, WashRoomView::createScene);
    registerRoomScene(2, PlayGround::createScene);
    registerRoomScene(3, ClassRoomView::createScene);
    registerRoomScene(4, BedRoomview::createScene);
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
    return eng::runEngine(argc, argv, hooks);
}
