// How the native program opens its window: the window face (engine/sdl/)
// linked into the program itself (the window program, the tests and the
// tools), or in a program of its own that the game's program starts only
// when a window is asked for, so that `roomclean --headless` loads nothing
// of SDL, its sound or its image libraries. Each is a file under window/;
// a program links one of them.
#pragma once

#include "engine/run/launcher.h"

namespace eng {

// Runs the game in a window, as sdl::runDesktop does (engine/sdl/face.h),
// for the command line `argv` that gave `options`. May not return (the
// window program takes the process over).
int runWindow(int argc, char** argv, const LaunchOptions& options, const GameHooks& hooks);

}  // namespace eng
