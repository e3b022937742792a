// The desktop's stand-in for the phone's host activity: its three static
// calls answer with cards over the game (adverts only as the advert rules
// allow), and links open in the desktop's browser only after the grown-up
// check.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/run/adverts.h"
#include "engine/sdl/cards.h"

namespace eng::sdl {

class DesktopHost : public HostBridge {
public:
    struct Options {
        bool noHost = false;  // every look-up fails
        bool noAds = false;   // no stand-in adverts
    };
    // `rewarded` runs once a stand-in reward video has been watched, after
    // the reward is written to the settings store. `playClock` reads the
    // seconds of play so far for the advert rules (default: the director's
    // clock, which stands still while the game is in the background).
    DesktopHost(CardStack& cards, Options options, std::function<void()> rewarded = {},
                std::function<double()> playClock = {});

    bool findStaticMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                          HostMethod& out) override;
    void callStaticVoid(const HostMethod& method) override;
    void releaseClass(HostMethod& method) override;

private:
    CardStack& cards_;
    Options options_;
    std::function<void()> rewarded_;
    std::function<double()> playClock_;
    standin::AdRules adRules_;
};

// Starts the desktop's browser on an http(s) address, without a shell.
// False (and a log line) for any other address or when it cannot start.
bool openInBrowser(const std::string& url);
// Collects browser launchers that have exited (call now and then).
void reapBrowsers();

}  // namespace eng::sdl
