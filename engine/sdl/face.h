// The desktop face: a window a person plays.
#pragma once

#include <string>

#include "engine/run/launcher.h"

namespace eng::sdl {

// What runDesktop returns where no display can show a window (the video
// system found none, or only its invisible stand-ins, which nobody asked
// for by name): nothing was opened or run.
inline constexpr int kNoDisplay = -1;

// Opens the window and runs the game until it ends. Returns the exit
// status, or kNoDisplay.
int runDesktop(const LaunchOptions& options, const GameHooks& hooks);

}  // namespace eng::sdl
