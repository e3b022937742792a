/*
 * Carries the game's requests to the host activity by name and shares flags with it through the
 * settings store. Static calls are looked up afresh each time, and vocabulary() hands out the same
 * names as data.
 */
#include "host/AppActivity.h"

#include "engine/host.h"
#include "engine/services.h"
#include "engine/settings.h"

namespace host {

void callStatic(const char* method) {
    eng::Host& bridge = eng::Host::instance();
    eng::HostMethod found;
    // Only a successful look-up goes on to the call and the release.
    if (!bridge.findStaticMethod(kActivityClass, method, kVoidSignature, found)) return;
    bridge.callStaticVoid(found);
    bridge.releaseClass(found);
}

void writeFlag(const char* key, bool value) {
    eng::Settings::instance().setBool(key, value);
    eng::Settings::instance().flush();
}

// A key that was never written reads as false.
bool readFlag(const char* key) { return eng::Settings::instance().getBool(key, false); }

void openStorePage() { eng::openURL(kStorePageURL); }

eng::HostVocabulary vocabulary() {
    return {.signature = kVoidSignature,
            .methods = {kCacheInterstitial, kShowInterstitial, kApplovinInterstitial},
            .advert = kShowInterstitial,
            .rewardVideo = kApplovinInterstitial,
            .rewardKey = kKeyAllowApplovin};
}

}  // namespace host
