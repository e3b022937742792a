// The bridge to the host activity: advertisements, the reward video and the
// store page of our other apps.
#pragma once

#include <string>

#include "engine/host.h"

namespace host {

// The host activity's class and the signature of its three static calls.
inline constexpr const char* kActivityClass = "com/brimwellstudio/BrimwellKids/AppActivity";
inline constexpr const char* kVoidSignature = "()V";

// Settings keys shared with the host.
// Game to host: an exit pop-up is on screen.
inline constexpr const char* kKeyRectAds = "rectads";
// Host to game: the reward video was earned.
inline constexpr const char* kKeyAllowApplovin = "AllowApplovin";

// Our developer page on the app store, opened by every more-apps button.
inline constexpr const char* kStorePageURL =
    "https://play.google.com/store/apps/developer?id=Brimwell+Studio";

// Looks the static method up; if found, calls it and releases the class.
// A failed look-up leaves the game running as if the call had been made.
void callStatic(const char* method);
inline constexpr const char* kCacheInterstitial = "cacheInterstitial";        // fetch the next advert
inline constexpr const char* kShowInterstitial = "showInterstitial";          // show it full-screen
inline constexpr const char* kApplovinInterstitial = "ApplovinInterstitial";  // play the reward video
inline void cacheInterstitial() { callStatic(kCacheInterstitial); }
inline void showInterstitial() { callStatic(kShowInterstitial); }
inline void ApplovinInterstitial() { callStatic(kApplovinInterstitial); }

// Writes a bool to the settings store and flushes it.
void writeFlag(const char* key, bool value);
bool readFlag(const char* key);

void openStorePage();

// The calls and the reward key above, for the stand-in hosts of the window
// and the harness (GameHooks::host).
eng::HostVocabulary vocabulary();

}  // namespace host
