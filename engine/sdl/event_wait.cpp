#include "engine/sdl/event_wait.h"

#include <SDL_syswm.h>
#include <poll.h>

namespace eng::sdl {

namespace {
// SDL's own events (a quit signal, devices coming and going) wait at most
// this many frames.
constexpr int kFramesBetweenReads = 6;
}  // namespace

EventWait::EventWait(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (window != nullptr && SDL_GetWindowWMInfo(window, &wm) && wm.subsystem == SDL_SYSWM_X11)
        displayFd_ = ConnectionNumber(wm.info.x11.display);
#else
    (void)window;
#endif
}

bool EventWait::readNow() const {
    return displayFd_ < 0 || displayUsed_ || framesSinceRead_ >= kFramesBetweenReads;
}

bool EventWait::sleep(int ms) {
    if (displayFd_ < 0) return SDL_WaitEventTimeout(nullptr, ms) != 0;
    pollfd p{displayFd_, POLLIN, 0};
    return poll(&p, 1, ms) != 0;  // an error (a signal) reads the events too
}

void EventWait::eventsRead() {
    displayUsed_ = false;
    framesSinceRead_ = 0;
}

}  // namespace eng::sdl
