// The game as every program launches it (the native program, the browser):
// its rooms registered, its name and version, its flags and its player.
#pragma once

#include "engine/run/launcher.h"

eng::GameHooks roomcleanHooks();
