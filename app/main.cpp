// roomclean: the desktop window, or the headless harness with --headless.
#include "app/game_hooks.h"
#include "engine/native/run_engine.h"

int main(int argc, char** argv) { return eng::runEngine(argc, argv, gameHooks()); }
