// The harness built for node (the browser build's check that the engine in
// WebAssembly plays exactly as the native one) links the native command
// line, which can also open a window and take screenshots. In node there is
// neither: these stand in for the two. The window is declared as its face
// declares it (engine/sdl/face.h), a face the browser's may not include.
#include <cstdio>
#include <string>

#include "engine/render/screenshot.h"
#include "engine/run/launcher.h"

namespace eng::sdl {

int runDesktop(const LaunchOptions& options, const GameHooks& hooks);

int runDesktop(const LaunchOptions&, const GameHooks& hooks) {
    std::fprintf(stderr, "%s: this build has no window; use --headless\n", hooks.name.c_str());
    return 2;
}

}  // namespace eng::sdl

namespace eng::render {

bool saveScreenshot(const std::string&, int, int, std::string* why) {
    if (why != nullptr) *why = "this build draws no pictures";
    return false;
}

}  // namespace eng::render
