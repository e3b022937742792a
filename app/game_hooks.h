// Everything the engine's faces, the players, the tests and the benchmarks
// need to know of the game, in one place.
#pragma once

#include "engine/run/launcher.h"

eng::GameHooks gameHooks();
