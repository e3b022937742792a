// The harness built for node (the browser build's check that the engine in
// WebAssembly plays exactly as the native one) links the native command
// line, which can also open a window and take screenshots. In node there is
// neither: these stand in for the two. The window is declared as the
// command line declares it (engine/native/window.h), a folder the browser's
// may not include.
#include <cstdio>
#include <string>

#include "engine/render/screenshot.h"
#include "engine/run/launcher.h"

namespace eng {

int runWindow(int argc, char** argv, const LaunchOptions& options, const GameHooks& hooks);

int runWindow(int, char**, const LaunchOptions&, const GameHooks& hooks) {
    std::fprintf(stderr, "%s: this build has no window; use --headless\n", hooks.name.c_str());
    return 2;
}

}  // namespace eng

namespace eng::render {

bool saveScreenshot(const std::string&, int, int, std::string* why) {
    if (why != nullptr) *why = "this build draws no pictures";
    return false;
}

}  // namespace eng::render
