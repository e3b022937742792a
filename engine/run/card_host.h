// The stand-in for the phone's host activity on a face that shows cards
// (the desktop window, the browser): the calls of the game's host
// vocabulary (eng::Host::vocabulary) answer with cards over the game
// (adverts only when asked for, and then as the advert rules allow), and
// the reward video, once watched, is written to the settings as the host
// activity does. One reward at a time: while the one it granted waits for
// the game to take it (the settings' reward key still true), or a video is
// still to play, a request for the video plays none.
#pragma once

#include <functional>
#include <string>

#include "engine/host.h"
#include "engine/run/adverts.h"
#include "engine/run/cards.h"
#include "engine/run/options.h"

namespace eng::standin {

class CardHost : public HostBridge {
public:
    struct Options {
        bool noHost = false;  // every look-up fails
        bool ads = false;     // stand-in adverts (as the rules allow)

        static Options of(const LaunchOptions& launch) { return {launch.noHost, launch.showsAdverts()}; }
    };
    // `rewarded` runs once a stand-in reward video has been watched, after
    // the reward is written to the settings store. `playClock` reads the
    // seconds of play so far for the advert rules (default: the director's
    // clock, which stands still while the game is in the background).
    CardHost(CardStack& cards, Options options, std::function<void()> rewarded = {},
             std::function<double()> playClock = {});

    bool findStaticMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                          HostMethod& out) override;
    void callStaticVoid(const HostMethod& method) override;
    void releaseClass(HostMethod& method) override;

private:
    bool rewardWaiting() const;

    CardStack& cards_;
    Options options_;
    std::function<void()> rewarded_;
    std::function<double()> playClock_;
    AdRules adRules_;
};

// An http(s) address of no unusual length and without spaces or control
// bytes: the only kind a face opens once the grown-up check is passed.
bool isPlainWebAddress(const std::string& url);

}  // namespace eng::standin
