// The desktop face: a window a person plays.
#pragma once

#include <string>

#include "engine/run/launcher.h"

namespace eng::sdl {

// Opens the window and runs the game until it ends. Returns the exit status.
int runDesktop(const LaunchOptions& options, const GameHooks& hooks);

}  // namespace eng::sdl
