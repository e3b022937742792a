// The browser keeps the settings store's values in localStorage as one JSON
// object of booleans: {"AllowApplovin":true}. Reading is strict about the
// shape: anything but such an object is damaged (and the store reads as
// empty). Within it, one odd entry costs only itself: a value that is not a
// boolean is skipped, and so is a key that is no text (half of a surrogate
// pair, which JSON allows but no key of ours holds); a byte-order mark
// before the object is passed over.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace eng::web {

struct StoredSettings {
    bool readable = false;  // an object of the right shape
    std::map<std::string, bool> values;
    std::vector<std::string> skipped;  // keys whose values are not true or false
    int keysNotText = 0;               // entries skipped for their keys
    std::string why;                   // what is wrong when it is not readable
};

StoredSettings parseStoredSettings(const std::string& text);
std::string formatStoredSettings(const std::map<std::string, bool>& values);

}  // namespace eng::web
