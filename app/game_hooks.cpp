/*
 * Bundles the game's identity, start-up, state readout, autoplayer and reset into one struct, so
 * the engine can run the game through callbacks. Each call builds a fresh struct, which callers
 * may adjust before running it.
 */
#include "app/game_hooks.h"

#include <cstdio>

#include "app/GameApp.h"
#include "app/base/globals.h"
#include "app/base/room_registry.h"
#include "app/build_config.h"
#include "app/rooms.h"
#include "host/AppActivity.h"
#include "tools/players/autoplay.h"

eng::GameHooks gameHooks() {
    eng::GameHooks hooks;
    hooks.name = "roomclean";
    hooks.title = "Room Clean";
    hooks.version = ROOMCLEAN_VERSION;
    hooks.installedResources = ROOMCLEAN_INSTALLED_RESOURCES;
    hooks.windowProgram = ROOMCLEAN_WINDOW_PROGRAM;
    hooks.installedWindowProgram = ROOMCLEAN_INSTALLED_WINDOW_PROGRAM;
    hooks.usage = kAutoplayUsage;
    hooks.commands = {{.name = "--list-rooms",
                       .help = "print the rooms, one a line: number, class, open or locked\n"
                               "(until a reward video), short name; and stop",
                       .run = [] {
                           // Reads the list itself, not the registry, which stays empty until the
                           // entry point has run.
                           std::fputs(roomListing(gameRooms()).c_str(), stdout);
                           return 0;
                       }}};
    hooks.entryPoint = nativeEntryPoint;
    // Reads the globals anew at each call. Elements 1 and 2 match the two rooms with badges; a
    // third such room would need its own line here.
    hooks.flags = [] {
        return std::vector<std::pair<std::string, bool>>{{"isExitShow", isExitShow},
                                                         {"isEndPopShow", isEndPopShow},
                                                         {"isVideoPlay1", isVideoPlay[1]},
                                                         {"isVideoPlay2", isVideoPlay[2]},
                                                         {"isIphone5", isIphone5}};
    };
    hooks.autoplay = makeAutoplayer;
    hooks.picturesInto = autoplayShotsInto;
    // Leaves the room preparation callback in place; the rooms return when the entry point
    // registers them again.
    hooks.reset = [] {
        resetGlobals();
        clearRooms();
    };
    hooks.host = host::vocabulary();
    return hooks;
}
