// What the desktop adds to the stand-in host (engine/run/card_host.h): links
// open in the desktop's browser, only after the grown-up check.
#pragma once

#include <string>

namespace eng::sdl {

// Starts the desktop's browser on an http(s) address, without a shell.
// False (and a log line) for any other address or when it cannot start.
bool openInBrowser(const std::string& url);
// Collects browser launchers that have exited (call now and then).
void reapBrowsers();

}  // namespace eng::sdl
