// The headless harness built to WebAssembly for node: the browser build's
// proof that the engine plays there exactly as natively, and the run that
// tells the site which files each room opens (engine/web/tools/make_site.mjs).
#include "app/base/room_registry.h"
#include "app/game_hooks.h"
#include "engine/native/run_engine.h"
#include "engine/web/files.h"

int main(int argc, char** argv) {
    const eng::GameHooks hooks = gameHooks();
    setRoomPreparation([](const RoomInfo& room) { eng::web::awaitFiles(room.className); });
    return eng::runEngine(argc, argv, hooks);
}
