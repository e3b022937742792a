// The native program's main(): parses the command line (--help and
// --version first), finds the resources, seeds the generators, and runs the
// game in a desktop window, or in the headless harness with --headless.
// Where no display can show a window, it says so and has the game play
// itself through the harness instead (--autoplay, its trace and a picture
// of every step in out/), as scripts/play.sh does there.
#pragma once

#include "engine/run/launcher.h"

namespace eng {

// Returns the process exit status.
int runEngine(int argc, char** argv, const GameHooks& hooks);

}  // namespace eng
