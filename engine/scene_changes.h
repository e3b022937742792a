// A count of the changes to anything a frame shows: node properties and
// children, sprites' pictures, progress bars, live particles, the running
// scene and its fade, the canvas and the pictures' density. A face that
// finds the count where it was after its last frame knows that the frame
// would draw the same (engine/draw_list.h) and need not gather it again.
// Whatever changes what a frame shows counts itself here.
#pragma once

#include <cstdint>

namespace eng {

namespace detail {
inline uint64_t sceneChangeCount = 0;
}

inline void countSceneChange() { ++detail::sceneChangeCount; }
inline uint64_t sceneChanges() { return detail::sceneChangeCount; }

}  // namespace eng
