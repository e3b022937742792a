// The desktop face (a window a person plays) and the renderer it shares with
// the harness's screenshots.
#pragma once

#include <string>

#include "engine/run/launcher.h"

namespace eng::sdl {

// Opens the window and runs the game until it ends. Returns the exit status.
int runDesktop(const LaunchOptions& options, const GameHooks& hooks);

// Draws the current frame offscreen (software renderer, 1024 x 768 canvas at
// the given pixel size) and writes it as a PNG. False when it cannot.
bool saveScreenshot(const std::string& file, int width = 1024, int height = 768);

}  // namespace eng::sdl
