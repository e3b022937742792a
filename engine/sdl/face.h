// The desktop face (a window a person plays) and the renderer it shares with
// the harness's screenshots.
#pragma once

#include <string>

#include "engine/launcher.h"

namespace eng::sdl {

// Opens the window and runs the game until it ends. Returns the exit status.
int runDesktop(const LaunchOptions& options, const GameHooks& hooks);

// Draws the current frame offscreen (software renderer, the canvas at the
// given pixel size; 0 x 0: the view's frame, as the device shows it) and
// writes it as a PNG. False when it cannot.
bool saveScreenshot(const std::string& file, int width = 0, int height = 0);

}  // namespace eng::sdl
