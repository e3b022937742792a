#include "engine/run/card_host.h"

#include <algorithm>
#include <memory>

#include "engine/director.h"
#include "engine/settings.h"

namespace eng::standin {

CardHost::CardHost(CardStack& cards, Options options, std::function<void()> rewarded,
                   std::function<double()> playClock)
    : cards_(cards), options_(options), rewarded_(std::move(rewarded)), playClock_(std::move(playClock)) {
    // The member is tested because the parameter has already been moved from.
    if (!playClock_) playClock_ = [] { return Director::instance().getTotalTime(); };
}

bool CardHost::findStaticMethod(const std::string& classPath, const std::string& name,
                                const std::string& signature, HostMethod& out) {
    if (options_.noHost || classPath.empty() || !Host::instance().vocabulary().has(name, signature))
        return false;
    out.classRef = this;
    out.methodRef = nullptr;
    out.name = name;
    return true;
}

void CardHost::callStaticVoid(const HostMethod& method) {
    if (method.classRef != this) return;
    const HostVocabulary& words = Host::instance().vocabulary();
    if (method.name == words.advert) {
        if (options_.ads && adRules_.mayShowInterstitial(playClock_()))
            cards_.push(std::make_unique<AdCard>());
    } else if (method.name == words.rewardVideo && !rewardWaiting()) {
        cards_.push(std::make_unique<RewardCard>([this] {
            grantRewardVideo();
            if (rewarded_) rewarded_();
        }));
    }
    // Any other call (fetching the next advert) has nothing to show.
}

// A second video would earn nothing: the reward is there for the game to
// take (the title's video button earns it, the room selection takes it), or
// the video that earns it is still up or waiting its turn.
bool CardHost::rewardWaiting() const {
    return cards_.holds<RewardCard>() ||
           Settings::instance().getBool(Host::instance().vocabulary().rewardKey);
}

void CardHost::releaseClass(HostMethod& method) {
    method.classRef = nullptr;
    method.methodRef = nullptr;
}

bool isPlainWebAddress(const std::string& url) {
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!web || url.size() > 2048) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

}  // namespace eng::standin
