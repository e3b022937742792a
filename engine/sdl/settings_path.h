// Where the desktop keeps the settings store between launches.
#pragma once

#include <string>

namespace eng::sdl {

// $XDG_DATA_HOME/roomclean/settings.txt, else ~/.local/share/roomclean/settings.txt,
// else settings.txt in the current folder.
std::string userSettingsPath();

}  // namespace eng::sdl
