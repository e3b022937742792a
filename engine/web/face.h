// The browser face: the game in a page, drawn with WebGL, heard through Web
// Audio, its settings in localStorage, the stand-in host's cards over it.
//
// main() (app/web_main.cpp) launches it with the options the page turns its
// query into (the command line's options: --seed, --ads, --no-ads, --autoplay,
// --trace, --record). From then on the page drives it: before each display
// frame it hands over the input that arrived and the number of 1/60 s
// frames due (roomclean_frame), and the face delivers the input, steps the
// frames and draws. A whole frame at a time, so a browser run replays
// exactly in the harness.
#pragma once

#include "engine/run/launcher.h"

namespace eng::web {

// Launches the game. Returns 0 once it runs (the page drives it from then
// on), or the exit status for options it cannot run with.
int runBrowser(int argc, char** argv, const GameHooks& hooks);

}  // namespace eng::web
