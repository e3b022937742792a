// The stand-in host's advert and reward video, as every face shows them.
//
// Which advert requests show anything follows the store rules for
// children's apps, as a parent would accept them: no advert on the first
// request after launch (the first room entry), and at most one per three
// minutes of play, counted from launch. The game's own calls do not change;
// only what the host makes of them.
#pragma once

#include "engine/geometry.h"

namespace eng::standin {

// The two cards' pictures (game resources, with their 2x twins like every
// picture) and where they lie on the card sheet (1024 x 768 points, origin
// bottom-left, stretched over the window like the canvas). Each face writes
// the changing words over them.
inline constexpr const char* kAdvertPicture = "standin_advert.png";
inline constexpr const char* kRewardVideoPicture = "standin_video.png";
inline const Rect kVideoCardBox{212, 184, 600, 400};
inline const Rect kAdvertCardBox = kVideoCardBox;
// The part of the video's track already played fills this.
inline const Rect kRewardBarBox{262, 230, 500, 24};

// How long the stand-ins play: the advert closes itself after this (a click
// closes it sooner); the reward video cannot be skipped.
inline constexpr double kAdvertSeconds = 4;
inline constexpr double kRewardVideoSeconds = 3;

class AdRules {
public:
    static constexpr double kSecondsBetweenAdverts = 180;

    // Asked at each interstitial request with the seconds of play so far (the
    // time the game's frames have run, not the time it spent in the
    // background); true when an advert may show now.
    bool mayShowInterstitial(double playSeconds);

private:
    int requests_ = 0;
    double lastShownAt_ = 0;  // launch counts as the last advert
};

// A countdown a card shows while it plays: seconds left, as a whole number
// rounded up, and the part already played.
struct Countdown {
    double total = 0;
    double elapsed = 0;

    void advance(double seconds) { elapsed += seconds; }
    bool done() const { return elapsed >= total; }
    int secondsLeft() const;
    float fractionPlayed() const;
};

}  // namespace eng::standin
