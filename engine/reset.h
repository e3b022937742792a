// The engine's process-wide state back to its launch values in one call:
// the director (scenes, clock, view, frame interval), running actions,
// timers, listeners and the dispatcher switch, the texture cache and its
// density, the particle descriptions read, audio (no device, ids from 1), the settings store (in memory,
// empty), the host bridge and its vocabulary, the trace sink, both random
// generators, the asset root, the URL opener, the platform's frame and view
// hook, and the application object (deleted).
//
// The game's state goes with it in eng::resetProcess (run/launcher.h), the
// reset that every launch, fixture, tool and benchmark calls.
#pragma once

namespace eng {

void resetEngine();

}  // namespace eng
