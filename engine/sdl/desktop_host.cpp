#include "engine/sdl/desktop_host.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <memory>

#include "engine/director.h"
#include "engine/services.h"
#include "engine/settings.h"

extern char** environ;

namespace eng::sdl {

namespace {

std::vector<pid_t> browsers;

bool safeAddress(const std::string& url) {
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!web || url.size() > 2048) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

}  // namespace

DesktopHost::DesktopHost(CardStack& cards, Options options, std::function<void()> rewarded,
                         std::function<double()> playClock)
    : cards_(cards), options_(options), rewarded_(std::move(rewarded)), playClock_(std::move(playClock)) {
    if (!playClock_) playClock_ = [] { return Director::instance().getTotalTime(); };
}

bool DesktopHost::findStaticMethod(const std::string& classPath, const std::string& name,
                                   const std::string& signature, HostMethod& out) {
    if (options_.noHost || classPath.empty() || !Host::instance().vocabulary().has(name, signature))
        return false;
    out.classRef = this;
    out.methodRef = nullptr;
    out.name = name;
    return true;
}

void DesktopHost::callStaticVoid(const HostMethod& method) {
    if (method.classRef != this) return;
    const HostVocabulary& words = Host::instance().vocabulary();
    if (method.name == words.advert) {
        if (!options_.noAds && adRules_.mayShowInterstitial(playClock_()))
            cards_.push(std::make_unique<AdCard>());
    } else if (method.name == words.rewardVideo) {
        cards_.push(std::make_unique<RewardCard>([this] {
            grantRewardVideo();
            if (rewarded_) rewarded_();
        }));
    }
    // Any other call (fetching the next advert) has nothing to do on the desktop.
}

void DesktopHost::releaseClass(HostMethod& method) {
    method.classRef = nullptr;
    method.methodRef = nullptr;
}

bool openInBrowser(const std::string& url) {
    if (!safeAddress(url)) {
        log("desktop", "not opening an address that is not a plain web link: " + url);
        return false;
    }
    std::string program = "xdg-open";
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) {
        log("desktop", "could not start xdg-open for " + url);
        return false;
    }
    browsers.push_back(pid);
    log("desktop", "opening " + url);
    return true;
}

void reapBrowsers() {
    browsers.erase(std::remove_if(browsers.begin(), browsers.end(),
                                  [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                   browsers.end());
}

}  // namespace eng::sdl
