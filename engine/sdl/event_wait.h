// Waiting between frames for input. SDL's own wait reads the display's
// queue every time it is called, which on a window at rest costs more than
// the rest of the frame; on X11 the wait sleeps on the display's connection
// instead and events are read only when something arrived, after a frame
// that talked to the display (presenting reads replies, and events that
// came with them), and a few times a second for SDL's own events. Elsewhere
// it is SDL's wait.
#pragma once

#include <SDL.h>

namespace eng::sdl {

class EventWait {
public:
    explicit EventWait(SDL_Window* window);
    // Whether the events should be read before this frame.
    bool readNow() const;
    // The frame just drawn talked to the display.
    void displayUsed() { displayUsed_ = true; }
    // Sleeps at most `ms` milliseconds, less if something arrives. True when
    // there may be events to read.
    bool sleep(int ms);
    // The events were all read just now.
    void eventsRead();

private:
    int displayFd_ = -1;
    bool displayUsed_ = true;
    int framesSinceRead_ = 0;
};

}  // namespace eng::sdl
