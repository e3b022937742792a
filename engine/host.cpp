/*
 * Passes look-ups, calls and releases on to whichever bridge is installed. With no bridge a
 * look-up fails and the other two do nothing, so callers need no check of their own.
 */
#include "engine/host.h"

#include <algorithm>

#include "engine/settings.h"
#include "engine/trace.h"

namespace eng {

bool HostVocabulary::has(const std::string& name, const std::string& sig) const {
    return sig == signature && std::find(methods.begin(), methods.end(), name) != methods.end();
}

Host& Host::instance() {
    static Host host;
    return host;
}

bool Host::findStaticMethod(const std::string& classPath, const std::string& name,
                            const std::string& signature, HostMethod& out) {
    // The result is traced whether or not a bridge exists, so a failed look-up shows up in the
    // trace as well.
    const bool found = bridge_ != nullptr && bridge_->findStaticMethod(classPath, name, signature, out);
    trace("host", {{"method", name}, {"found", found}});
    return found;
}

void Host::callStaticVoid(const HostMethod& method) {
    if (bridge_ != nullptr) bridge_->callStaticVoid(method);
}

void Host::releaseClass(HostMethod& method) {
    if (bridge_ != nullptr) bridge_->releaseClass(method);
}

// The key comes from the vocabulary, which must therefore have been set before a reward is
// granted.
void grantRewardVideo() {
    Settings& settings = Settings::instance();
    settings.setBool(Host::instance().vocabulary().rewardKey, true);
    settings.flush();
}

}  // namespace eng
