// roomclean: the desktop window, or the headless harness with --headless.
#include "app/game_hooks.h"
#include "app/window_icon.h"
#include "engine/native/run_engine.h"

int main(int argc, char** argv) {
    eng::GameHooks hooks = gameHooks();
    hooks.icon = kWindowIcon;
    return eng::runEngine(argc, argv, hooks);
}
