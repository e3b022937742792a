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
inline uint64_t shapeChangeCount = 0;
}

inline void countSceneChange() { ++detail::sceneChangeCount; }
inline uint64_t sceneChanges() { return detail::sceneChangeCount; }

// A count of the changes to the scene graph's shape: a child added or
// removed, a new z-order, a node entering or leaving the running scene or
// given a name, a listener added or removed. What follows from the shape
// alone (the order listeners hear in, a node found by its name) holds while
// the count stands still, as it does through most frames.
inline void countShapeChange() { ++detail::shapeChangeCount; }
inline uint64_t shapeChanges() { return detail::shapeChangeCount; }

}  // namespace eng
