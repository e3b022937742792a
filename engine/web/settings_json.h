// The browser keeps the settings store's values in localStorage as one JSON
// object of booleans: {"AllowApplovin":true}. Reading is strict: anything
// but such an object is damaged (and the store reads as empty), and a value
// that is not a boolean is skipped, so one bad entry costs only itself.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace eng::web {

struct StoredSettings {
    bool readable = false;  // an object of the right shape
    std::map<std::string, bool> values;
    std::vector<std::string> skipped;  // keys whose values are not true or false
    std::string why;                   // what is wrong when it is not readable
};

StoredSettings parseStoredSettings(const std::string& text);
std::string formatStoredSettings(const std::map<std::string, bool>& values);

}  // namespace eng::web
