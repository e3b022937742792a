/*
 * Answers the game's host calls by queuing cards. A look-up succeeds for names in the current
 * vocabulary and hands out this object as the class reference; the later call checks that
 * reference, then compares the name with the vocabulary again to choose a card. Adverts must also
 * pass the advert rules.
 */
#include "engine/run/card_host.h"

#include <algorithm>
#include <memory>

#include "engine/director.h"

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
        // With noAds set the rules are not asked, so such requests are not counted.
        if (!options_.noAds && adRules_.mayShowInterstitial(playClock_()))
            cards_.push(std::make_unique<AdCard>());
    } else if (method.name == words.rewardVideo) {
        // The callback captures the host, so the host must outlive any reward card still queued.
        cards_.push(std::make_unique<RewardCard>([this] {
            grantRewardVideo();
            if (rewarded_) rewarded_();
        }));
    }
    // Any other call (fetching the next advert) has nothing to show.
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
