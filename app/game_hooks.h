<<<<<<< HEAD
// The game as every program launches it (the native program, the browser):
// its rooms registered, its name and version, its flags and its player.
=======
// Everything the engine's faces, the players, the tests and the benchmarks
// need to know of the game, in one place.
>>>>>>> main
#pragma once

#include "engine/run/launcher.h"

<<<<<<< HEAD
eng::GameHooks roomcleanHooks();
=======
eng::GameHooks gameHooks();
>>>>>>> main
