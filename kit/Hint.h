// The hint overlay: a pulsing ring around a spot, or a hand that slides,
// swings or presses. Both wait far off-screen when not in use; hiding a hint
// stops its animation and parks it there. It never receives touches.
#pragma once

#include "app/base/screen.h"

class Hint : public GameLayer {
public:
    static Hint* create();
    bool init() override;

    // Points are in the room's coordinates (the layer sits at its origin).
    void ShowRoundHint(float delay, eng::Vec2 pos);
    void HideRoundHint();
    void OneWayHint(float delay, eng::Vec2 from, eng::Vec2 to);
    void TwoWayHint(float delay, eng::Vec2 from, eng::Vec2 to);
    void pressHint(float delay, eng::Vec2 pos);
    void HideHandHint();

    eng::Sprite* roundHintSprite = nullptr;
    eng::Sprite* handHintSprite = nullptr;

private:
    eng::Vec2 parkingPoint() const { return designPoint(100000, 100000); }
    void handLoop(float delay, eng::Vec2 from, eng::Vec2 to, float backSeconds);
};
