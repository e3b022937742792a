/*
 * Builds the settings path from the environment on each call, passing over a relative
 * XDG_DATA_HOME or an empty HOME, and creates no folder.
 */
#include "engine/sdl/settings_path.h"

#include <cstdlib>

namespace eng::sdl {

std::string userSettingsPath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') return std::string(data) + "/roomclean/settings.txt";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/roomclean/settings.txt";
    return "settings.txt";
}

}  // namespace eng::sdl
