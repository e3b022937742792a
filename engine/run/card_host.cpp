#include "engine/run/card_host.h"

#include <algorithm>
#include <memory>

#include "engine/director.h"
#include "engine/settings.h"

namespace eng::standin {

namespace {

// The host activity's methods, each static "()V".
constexpr const char* kMethods[] = {"cacheInterstitial", "showInterstitial", "ApplovinInterstitial"};
constexpr const char* kVoidSignature = "()V";
// The key the host sets once the reward video has been earned.
constexpr const char* kRewardKey = "AllowApplovin";

}  // namespace

CardHost::CardHost(CardStack& cards, Options options, std::function<void()> rewarded,
                   std::function<double()> playClock)
    : cards_(cards), options_(options), rewarded_(std::move(rewarded)), playClock_(std::move(playClock)) {
    if (!playClock_) playClock_ = [] { return Director::instance().getTotalTime(); };
}

bool CardHost::findStaticMethod(const std::string& classPath, const std::string& name,
                                const std::string& signature, HostMethod& out) {
    if (options_.noHost || classPath.empty() || signature != kVoidSignature) return false;
    for (const char* method : kMethods) {
        if (name != method) continue;
        out.classRef = this;
        out.methodRef = const_cast<char*>(method);
        out.name = name;
        return true;
    }
    return false;
}

void CardHost::callStaticVoid(const HostMethod& method) {
    if (method.classRef != this) return;
    if (method.name == "showInterstitial") {
        if (!options_.noAds && adRules_.mayShowInterstitial(playClock_()))
            cards_.push(std::make_unique<AdCard>());
    } else if (method.name == "ApplovinInterstitial") {
        cards_.push(std::make_unique<RewardCard>([this] {
            grantRewardVideo();
            if (rewarded_) rewarded_();
        }));
    }
    // cacheInterstitial: nothing to fetch on the desktop.
}

void CardHost::releaseClass(HostMethod& method) {
    method.classRef = nullptr;
    method.methodRef = nullptr;
}

void grantRewardVideo() {
    Settings& settings = Settings::instance();
    settings.setBool(kRewardKey, true);
    settings.flush();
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
