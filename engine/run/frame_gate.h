// When a face gathers its frame again: only when something in it may have
// changed. The scene counts its own changes (engine/scene_changes.h); a card
// is drawn over the game on every frame it is up, and the frame after its
// last one shows the game again; and the face itself knows when the screen
// lost what it held (a window exposed or resized, a context given back).
#pragma once

#include <cstdint>

#include "engine/scene_changes.h"

namespace eng::run {

class FrameGate {
public:
    // True when this frame must be gathered; it then counts as gathered.
    bool open(bool cardUp) {
        const uint64_t changes = sceneChanges();
        if (!due_ && !cardUp && changes == gathered_) return false;
        gathered_ = changes;
        due_ = cardUp;  // the frame after a card's last one shows the game again
        return true;
    }
    // The next frame is gathered whatever the count says.
    void redraw() { due_ = true; }

private:
    uint64_t gathered_ = 0;  // the scene changes counted when the frame was last gathered
    bool due_ = true;        // the first frame is always gathered
};

}  // namespace eng::run
