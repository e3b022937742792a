// Placeholder until the desktop face lands: no window, no screenshots.
#include "engine/sdl/face.h"

#include <cstdio>

namespace eng::sdl {

int runDesktop(const LaunchOptions&, const GameHooks&) {
    std::fprintf(stderr, "roomclean: the desktop window is not built yet; use --headless --script FILE\n");
    return 1;
}

bool saveScreenshot(const std::string&, int, int) { return false; }

}  // namespace eng::sdl
