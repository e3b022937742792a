// The small services a game asks of its platform: a debug log, opening a web
// address, a seedable random generator, ending the app, and where the asset
// files live.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace eng {

void log(const std::string& tag, const std::string& text);

// Opens a web address through the platform (traced).
void openURL(const std::string& url);
void setURLOpener(std::function<void(const std::string&)> opener);

// Uniform integer in [lo, hi]; the same seed gives the same sequence on
// every machine.
int randomInt(int lo, int hi);
void seedRandom(uint32_t seed);
// A second generator for visual noise (particles), so effects never shift
// the game's own random draws.
uint32_t effectRandom();
void seedEffectRandom(uint32_t seed);

void setAssetRoot(const std::string& dir);
const std::string& getAssetRoot();
// Full path of an asset file by its name.
std::string assetPath(const std::string& file);

// Called once for a file that could not be loaded: logs it the first time.
void reportBrokenAsset(const std::string& file, const std::string& why);
// Logs what was held back of a file that did load (a particle description
// asking for more than any needs), the first time for that file.
void reportCappedAsset(const std::string& file, const std::string& what);

// Both generators seeded 1, no asset root, no URL opener, no broken file
// reported yet (part of resetEngine).
void resetServices();

}  // namespace eng
