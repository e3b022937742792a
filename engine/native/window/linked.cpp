// The window face linked into this program (engine/native/window.h).
#include "engine/native/window.h"
#include "engine/sdl/face.h"

namespace eng {

int runWindow(int, char**, const LaunchOptions& options, const GameHooks& hooks) {
    return sdl::runDesktop(options, hooks);
}

}  // namespace eng
