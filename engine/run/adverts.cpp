/*
 * Limits interstitials by seconds of play and turns a countdown into the numbers a card shows.
 */
#include "engine/run/adverts.h"

#include <algorithm>
#include <cmath>

namespace eng::standin {

bool AdRules::mayShowInterstitial(double playSeconds) {
    if (++requests_ == 1) return false;
    if (playSeconds - lastShownAt_ < kSecondsBetweenAdverts) return false;
    lastShownAt_ = playSeconds;
    return true;
}

int Countdown::secondsLeft() const {
    // Without the 1e-9, rounding residue such as 2.0000000001 seconds left would show as 3.
    return std::max(0, static_cast<int>(std::ceil(total - elapsed - 1e-9)));
}

float Countdown::fractionPlayed() const {
    return total <= 0 ? 1.0f : static_cast<float>(std::clamp(elapsed / total, 0.0, 1.0));
}

}  // namespace eng::standin
