// The browser fetches the game's files in groups: the menus' before the
// first frame, each room's when the child picks it. A group is named after
// the screen that opens its files (files.json, made when the site is built,
// lists them).
#pragma once

#include <string>

namespace eng::web {

// Returns once the group's files are in the engine's file system, with the
// page's loading picture up meanwhile. No frame passes and no input is
// heard while it waits, so the game cannot tell a slow network from a fast
// one.
void awaitFiles(const std::string& group);

}  // namespace eng::web
